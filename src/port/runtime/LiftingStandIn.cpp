#include "port/runtime/Overlays.h"

#include <cstdint>

// The pointer-lifting module converts data images into host records; until it is part of the
// program the data stays as the ROM image holds it, so re-lifting has nothing to redo.
extern "C" void Port_BuildLiftImages(std::int32_t) {
}
