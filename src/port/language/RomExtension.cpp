#include "port/language/RomExtension.h"

#include <cstdint>

extern "C" bool Lang_ReadRomExtension(std::uint64_t, void*, std::uint64_t) {
    // No other region's image can be loaded yet, so every request reads the game's own image.
    return false;
}
