// Stand-in for the region translation until it is built: every cartridge counts as western and is
// used exactly as stored. A cartridge whose header says it is not western gets one line saying so.

#include "port/cartlink/RegionTranslation.h"

#include <cstdio>

namespace {

void NoteNotWestern(const std::uint8_t* rom, std::size_t size) {
    static const std::uint8_t* sNoted = nullptr;
    if (size >= 0x150 && rom[0x14A] == 0 && rom != sNoted) {
        sNoted = rom;
        std::fprintf(stderr,
                     "[lumopak] this build cannot present Japanese or Korean cartridges as western ones "
                     "yet; the cartridge is used as stored\n");
    }
}

} // namespace

bool port_CartlinkIsJapaneseGen1(const std::uint8_t* rom, std::size_t size) {
    NoteNotWestern(rom, size);
    return false;
}

LumoBytes port_CartlinkPresentGen1Rom(const LumoBytes& rom) {
    return rom;
}

std::int32_t port_CartlinkDetectGen2Kind(const std::uint8_t* rom, std::size_t size) {
    NoteNotWestern(rom, size);
    return 0;
}

LumoBytes port_CartlinkPresentGen2Rom(const LumoBytes& rom) {
    return rom;
}

const char* port_CartlinkRegionKindName(std::int32_t /*kind*/) {
    return "western";
}

void port_CartlinkBuildGen1Image(const LumoBytes& /*ram*/, LumoBytes& /*presented*/,
                                 Gen1TranslationState& /*state*/) {}

void port_CartlinkBuildBoxList(std::int32_t /*kind*/, const LumoBytes& /*ram*/, LumoBytes& /*presented*/,
                               Gen2TranslationState& /*state*/) {}

void port_CartlinkDecodeGen1Changes(const LumoBytes& /*presented*/, LumoBytes& /*ram*/,
                                    Gen1TranslationState& /*state*/) {}

void port_CartlinkDecodeSaveChanges(const LumoBytes& /*presented*/, LumoBytes& /*ram*/,
                                    Gen2TranslationState& /*state*/) {}
