// Other regions' ROMs, translation tables and the announcer choice are not built yet: the game
// stays in English, and asking for anything else says so. The language code replaces this file.

#include "port/language/Language.h"

std::string Lang_LoadLanguageRom(const std::string& /*path*/) {
    return "this build cannot read other regions' ROMs yet";
}

void Lang_SetUpAnnouncer(const std::string& /*romPath*/) {}

bool Lang_LanguageRomActive() {
    return false;
}

std::string Lang_SetTextLanguage(const std::string& language) {
    return language.empty() ? std::string() : std::string("this build has no translations yet");
}

void Lang_ApplyToGameData() {}

extern "C" void Lang_PatchRomAssetTable(std::uint32_t* /*table*/, std::uint32_t /*count*/) {
    // No other region's ROM supplies the text: the table stays as the game's own ROM gives it.
}

// The game's own announcer: nothing to patch, never a switch.
void Lang_PatchAnnouncerTables(void* /*fontTable*/, void* /*sampleBankTable*/) {}

int32_t Lang_TakeAnnouncerSwitch(uint32_t* /*fontAddress*/, uint32_t* /*fontSize*/, uint32_t* /*bankAddress*/,
                                 uint32_t* /*bankSize*/) {
    return 0;
}
