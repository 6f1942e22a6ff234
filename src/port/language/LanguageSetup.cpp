// The language set-up of a run: the start-up's order of the language image, the image list, the
// announcer and the text language, and the step over the game's lifted data before it boots.

#include "LanguageDetail.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/language/Announcer.h"
#include "port/language/CommentLists.h"
#include "port/language/NameOrders.h"
#include "port/language/PortText.h"
#include "port/language/Translation.h"
#include "port/runtime/Lifting.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kCommentListAddress = 0x80091B90;
constexpr std::size_t kCommentListBytes = kCommentListTableBytes;

LanguageRomList sRomList;
// The US comment lists as the game's data first held them; never changed once taken.
std::vector<std::uint8_t> sUsCommentLists;

// The host runtime answers an address that is no lifted data with the address itself.
void* LiftFromRuntime(std::uint32_t address) {
    void* host = Port_LiftPointer(address);
    return reinterpret_cast<std::uintptr_t>(host) > 0xFFFFFFFFu ? host : nullptr;
}

void* (*sLift)(std::uint32_t) = LiftFromRuntime;

// The game's comment-list table, when its lifted storage holds all of it (a block the runtime
// lifted on its own can be shorter than the table).
std::uint8_t* CommentTable() {
    auto* table = static_cast<std::uint8_t*>(Lang_LiftGameData(kCommentListAddress));
    if (table == nullptr) {
        return nullptr;
    }
    const std::uint8_t* end = Port::ImageDataEnd(table);
    return end == nullptr || end - table >= static_cast<std::ptrdiff_t>(kCommentListBytes) ? table : nullptr;
}

void ScanFolder(LanguageRomCandidates& candidates, fs::path folder) {
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        Lang_AddRomCandidate(candidates, it->path().string());
    }
}

} // namespace

namespace Port::Language {

void ResetSetupForTests() {
    sRomList.clear();
    sUsCommentLists.clear();
    sLift = LiftFromRuntime;
}

} // namespace Port::Language

void Lang_StartUp(const std::string& gameRomPath) {
    if (const char* rom = std::getenv("PORT_LANGUAGE_ROM"); rom != nullptr && *rom != '\0') {
        if (const std::string error = Lang_LoadLanguageRom(rom); !error.empty()) {
            std::fprintf(stderr, "[language] %s %s: the game stays in English\n", rom, error.c_str());
        }
    }
    Lang_SetupAtStart(gameRomPath);
    if (Lang_HasLanguageRom()) {
        return;
    }
    // Set but empty still chooses English over the setting.
    const char* fromEnvironment = std::getenv("PORT_TEXT_LANGUAGE");
    const std::string language =
        fromEnvironment != nullptr ? fromEnvironment : CVarGetString("gPort.TextLanguage", "");
    if (const std::string error = Lang_SetTextLanguage(language); !error.empty()) {
        // The empty code is English itself: there is nothing else to fall back on.
        if (language.empty()) {
            std::fprintf(stderr, "[language] text English: %s\n", error.c_str());
            return;
        }
        std::fprintf(stderr, "[language] text %s: %s; English instead\n", language.c_str(), error.c_str());
        Lang_SetTextLanguage("");
    }
}

void Lang_SetupAtStart(const std::string& gameRomPath) {
    LanguageRomCandidates candidates;
    std::vector<fs::path> folders;
    if (const char* rom = std::getenv("PORT_LANGUAGE_ROM"); rom != nullptr && *rom != '\0') {
        Lang_AddRomCandidate(candidates, rom);
        folders.push_back(fs::path(rom).parent_path());
    }
    // Files, not folders; empty pieces are skipped.
    if (const char* named = std::getenv("PORT_ANNOUNCER_ROMS"); named != nullptr) {
        for (const std::string& path : Port::Language::SplitList(named, ';')) {
            Lang_AddRomCandidate(candidates, path);
        }
    }
    if (!gameRomPath.empty()) {
        folders.push_back(fs::path(gameRomPath).parent_path());
    }
    for (const fs::path& folder : folders) {
        ScanFolder(candidates, folder);
    }

    sRomList.assign(1, {"en", gameRomPath});
    for (const char* code : {"en", "es", "jp", "de", "fr", "it"}) {
        if (const auto it = candidates.find(code); it != candidates.end()) {
            sRomList.emplace_back(it->first, it->second);
        }
    }

    std::string choice = CVarGetString("gPort.Announcer", "");
    if (const char* announcer = std::getenv("PORT_ANNOUNCER"); announcer != nullptr) {
        choice = announcer;
    }
    if (choice.empty()) {
        const LanguageRomRecord* loaded = Lang_LoadedRomRecord();
        choice = loaded != nullptr && Lang_FindRomRecord(loaded->code) != nullptr ? loaded->code : "en";
    }
    if (const std::string error = Lang_LoadAnnouncer(choice); !error.empty()) {
        std::fprintf(stderr, "[language] announcer %s: %s; English instead\n", choice.c_str(), error.c_str());
    }
}

LanguageRomList& Lang_GetLanguageRomList() {
    return sRomList;
}

std::string Lang_GetTextLanguage() {
    if (const LanguageRomRecord* record = Lang_LoadedRomRecord()) {
        return record->code;
    }
    return Lang_TextLanguageCode().empty() ? "en" : Lang_TextLanguageCode();
}

extern "C" int32_t Lang_UsesTwoByteText(void) {
    const LanguageRomRecord* record = Lang_LoadedRomRecord();
    return record != nullptr && record->code == "jp" ? 1 : 0;
}

void* Lang_LiftGameData(std::uint32_t address) {
    return sLift(address);
}

std::uint8_t* Lang_RestoreUsCommentLists() {
    // The copy first: before the game's data is lifted (the start-up's announcer) nothing may lift.
    if (sUsCommentLists.empty()) {
        return nullptr;
    }
    std::uint8_t* table = CommentTable();
    if (table == nullptr) {
        return nullptr;
    }
    std::memcpy(table, sUsCommentLists.data(), sUsCommentLists.size());
    return table;
}

void Lang_ApplyRomData() {
    if (const std::uint8_t* table = CommentTable(); table != nullptr && sUsCommentLists.empty()) {
        sUsCommentLists.assign(table, table + kCommentListBytes);
    }
    if (std::uint8_t* table = Lang_RestoreUsCommentLists()) {
        Lang_RemapAnnouncerComments(table);
    }

    Lang_ApplyNameOrders();

    const LanguageRomRecord* record = Lang_LoadedRomRecord();
    if (record == nullptr) {
        if (!Lang_TextLanguageCode().empty()) {
            Lang_SelectHandheldCharTable();
        }
        return;
    }
    Port::Language::PointHandheldTableAt(Lang_LiftGameData(record->handheldCharTable));
}

namespace Port {

void SetLanguageLiftForTests(void* (*lift)(std::uint32_t address)) {
    sLift = lift != nullptr ? lift : LiftFromRuntime;
}

void ResetLanguagesForTests() {
    Language::ResetRomsForTests();
    Language::ResetSetupForTests();
    Language::ResetTranslationForTests();
    Language::ResetExtendedCharsForTests();
    Language::ResetNameOrdersForTests();
    Language::ResetAnnouncerForTests();
    ResetPortTextForTests();
}

} // namespace Port
