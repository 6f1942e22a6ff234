#pragma once

#include "port/cartlink/RegionTranslation.h"

namespace Port::Detail {

// What the opening asks in place of port_CartlinkDetectGen2Kind while the second-generation
// translation is not built: always 0 (used as stored), with a line for a cartridge it would present.
std::int32_t Gen2KindAtOpening(const std::uint8_t* rom, std::size_t size);

} // namespace Port::Detail
