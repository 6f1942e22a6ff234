// Stand-in for the second-generation save translation until it is built: a Japanese or Korean
// second-generation cartridge is used exactly as stored (rather than through an empty presented
// image), with one line saying so.

#include "RegionTranslationStandIn.h"

#include <cstdio>

namespace Port::Detail {

std::int32_t Gen2KindAtOpening(const std::uint8_t* rom, std::size_t size) {
    const std::int32_t kind = port_CartlinkDetectGen2Kind(rom, size);
    if (kind != 0) {
        std::fprintf(stderr,
                     "[lumopak] this build cannot present %s cartridges as western ones yet; the cartridge "
                     "is used as stored\n",
                     port_CartlinkRegionKindName(kind));
    }
    return 0;
}

} // namespace Port::Detail

void port_CartlinkBuildBoxList(std::int32_t /*kind*/, const LumoBytes& /*ram*/, LumoBytes& /*presented*/,
                               Gen2TranslationState& /*state*/) {}

void port_CartlinkDecodeSaveChanges(const LumoBytes& /*presented*/, LumoBytes& /*ram*/,
                                    Gen2TranslationState& /*state*/) {}
