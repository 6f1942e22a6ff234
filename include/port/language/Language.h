#pragma once

// The language set-up: another region's cartridge image as the source of the game's text, the list
// of such images beside the game's ROM (for the announcer and the launcher), and the step that
// adapts the game's lifted data once it exists. Everything here runs on the main thread, before the
// game's threads start or inside the launcher's frame loop. Error texts are empty on success, else a
// short reason that the caller prints after the file's path.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One of the other regions' releases that the port knows. Offsets are byte offsets into that
// region's 64 MiB big-endian image; 0 in the name-order pair and character-set fields means "laid
// out as the US image".
struct LanguageRomRecord {
    std::string code;
    // 40 lower-case hexadecimal digits; empty while the build was given none (KORVANE_LANGUAGE_ROM_SHA1).
    std::string digest;
    std::uint32_t assetTableOffset;
    std::uint32_t soundFontTableOffset;
    std::uint32_t sampleBankTableOffset;
    std::uint32_t fontBase;
    std::uint32_t bankBase;
    // A console address in the game's own data.
    std::uint32_t handheldCharTable;
    std::uint32_t commentListOffset;
    std::uint32_t nameOrderOffset;
    std::uint32_t nameOrder3OrderOffset;
    std::uint32_t nameOrder3RankOffset;
    std::uint32_t charsetStart;
    std::uint32_t fontArchiveStart;
    std::uint32_t fontArchiveEnd;
};

// (language code, file path) pairs: ("en", the game's ROM) first, then the language images found.
using LanguageRomList = std::vector<std::pair<std::string, std::string>>;
// Language code to file path; the first file found for a code stays.
using LanguageRomCandidates = std::map<std::string, std::string>;

// Steps 1 to 3 of the start-up: the language image of PORT_LANGUAGE_ROM, the image list and the
// announcer, then (without a language image) the text language of PORT_TEXT_LANGUAGE or
// gPort.TextLanguage, English when that fails. Each failure is one "[language]" line.
void Lang_StartUp(const std::string& gameRomPath);

// Forgets any loaded image, then loads the file when its SHA-1 digest is one of the records'.
std::string Lang_LoadLanguageRom(const std::string& path);
bool Lang_HasLanguageRom();
// The record of exactly that code ("es", "fr", "de", "it" or "jp"), else null.
const LanguageRomRecord* Lang_FindRomRecord(const std::string& code);
// The loaded image's record, null while none is loaded.
const LanguageRomRecord* Lang_LoadedRomRecord();
// The language ("es", "fr", "de", "it" or "jp") of another region's ROM file, told by the digest of
// its contents; empty for any other file.
std::string Lang_LanguageRomCode(const std::string& path);

// The language that the file's cartridge header names, when it is a 64 MiB big-endian image of this
// game (the media and game id bytes of the US image: the loaded one, else the one last given to
// Lang_ListLanguageRoms) from another region; else empty.
std::string Lang_RomHeaderLanguage(const std::string& path);
void Lang_AddRomCandidate(LanguageRomCandidates& candidates, const std::string& path);

// Builds the list (files named by PORT_LANGUAGE_ROM and PORT_ANNOUNCER_ROMS before the folders of
// that file and of the game's ROM) and loads the announcer of gPort.Announcer or PORT_ANNOUNCER.
void Lang_SetupAtStart(const std::string& gameRomPath);
// The list built at start; the announcer takes out the images that fail to load.
LanguageRomList& Lang_GetLanguageRomList();

// The language images in the folder of the US ROM at `romPath`, the byte-wise first path for a
// language, in the order es, jp, de, fr, it; empty for an empty path.
LanguageRomList Lang_ListLanguageRoms(const std::string& romPath);
// The launcher's name for it: the game ROM's path comes from the launcher's settings.
LanguageRomList Lang_FindLanguageRoms(const std::string& gameRomPath);

// After the game's data images are lifted: the US comment lists saved and put back (then remapped
// for another announcer), the name orders, and the handheld character table of the language.
void Lang_ApplyRomData();
// Writes the saved US comment lists over the game's table and returns the table; null while the
// table does not lift or no copy was taken yet.
std::uint8_t* Lang_RestoreUsCommentLists();
// A host pointer to the game's data at the console address, null when it does not lift.
void* Lang_LiftGameData(std::uint32_t address);

namespace Port {
// Replaces the records' digests by language code (tests only).
void SetLanguageRomDigestsForTests(const std::map<std::string, std::string>& digests);
// Replaces the lifting of the game's data (null: the host runtime's again; tests only).
void SetLanguageLiftForTests(void* (*lift)(std::uint32_t address));
// Forgets every language state: the loaded image, the list, the text tables and archives, the port
// text table and the digests given by tests (tests only).
void ResetLanguagesForTests();
} // namespace Port
