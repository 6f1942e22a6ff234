// Other regions' announcers, the name orders, the comment lists and the handheld character tables
// are not built yet: the announcer is the game's own English one (choosing another says so), and
// the game's name orders and tables stay as its data has them. The options rows' current language
// lives here until their file takes it. The code that builds each replaces its lines.

#include "port/language/Announcer.h"
#include "port/language/Language.h"
#include "port/language/NameOrders.h"
#include "port/language/Translation.h"

std::string Lang_LoadAnnouncer(const std::string& code) {
    return code == "en" ? std::string() : std::string("not provided");
}

AnnouncerSlotBytes Lang_AnnouncerSlot(int /*slot*/) {
    return {nullptr, 0};
}

void Lang_RemapAnnouncerComments(uint8_t* /*table*/) {}

void Lang_ApplyNameOrders() {}

void Lang_SelectHandheldCharTable() {}

std::string Lang_GetTextLanguage() {
    if (const LanguageRomRecord* record = Lang_LoadedRomRecord()) {
        return record->code;
    }
    return Lang_TextLanguageCode().empty() ? "en" : Lang_TextLanguageCode();
}

// The game's own announcer: nothing to patch, never a switch.
extern "C" void Lang_PatchAnnouncerTables(void* /*fontTable*/, void* /*sampleBankTable*/) {}

extern "C" int32_t Lang_TakeAnnouncerSwitch(uint32_t* /*fontAddress*/, uint32_t* /*fontSize*/,
                                            uint32_t* /*bankAddress*/, uint32_t* /*bankSize*/) {
    return 0;
}
