#pragma once

// The game's languages: text from another region's cartridge image, translation tables, and the
// announcer's voices. Error texts are empty on success, else a short reason for the user.

#include <cstdint>
#include <string>

std::string Lang_LoadLanguageRom(const std::string& path);
void Lang_SetUpAnnouncer(const std::string& romPath);
bool Lang_LanguageRomActive();
// The empty code means English.
std::string Lang_SetTextLanguage(const std::string& language);
// After the game's data images are lifted.
void Lang_ApplyToGameData();
// The language ("es", "fr", "de", "it" or "jp") of another region's ROM file, told by the digest of
// its contents; empty for any other file.
std::string Lang_LanguageRomCode(const std::string& path);

// Adjusts the game's ROM asset table for another region's ROM; an entry of the game's application
// table.
extern "C" void Lang_PatchRomAssetTable(std::uint32_t* table, std::uint32_t count);

// The sound driver's announcer voices: the patch of its tables at its start and the later switches.
void Lang_PatchAnnouncerTables(void* fontTable, void* sampleBankTable);
int32_t Lang_TakeAnnouncerSwitch(uint32_t fontAddress[3], uint32_t fontSize[3], uint32_t bankAddress[3],
                                 uint32_t bankSize[3]);
