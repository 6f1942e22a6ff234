#pragma once

/* The game's text while no language image is loaded: the US message archive rebuilt in the chosen
 * language from translation/en.csv, every group in a slot large enough for any language, served to
 * the game at ROM address 0x06000000; the encoding of text into the game's single-byte character
 * set with its pairs for characters past Latin-1; the extra ROM windows of cartridge DMA; and the
 * redirection of the game's asset table and character set to a loaded language image. Changed on
 * the main thread before the game's threads exist and later on the game thread of the options menu;
 * the readers are game threads, which run one at a time, so nothing here takes a lock. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
#include <string>
#include <string_view>
#include <vector>

/* Makes the language ("" or "en" for English, else es, fr, de, it, pt, jp or ko) the game's text. */
std::string Lang_SetTextLanguage(const std::string& code);
/* 0..6 for es, fr, de, it, pt, jp, ko; -1 for anything else. */
int Lang_TranslationIndex(std::string_view code);
/* The translation in use: empty for English. */
const std::string& Lang_TextLanguageCode();
/* The options menu's current text language: the loaded image's code, else the translation's, else
 * "en". */
std::string Lang_GetTextLanguage();
/* 1 when the game's names are two-byte text: the text comes from the Japanese cartridge image. */
extern "C" int32_t Lang_UsesTwoByteText(void);

/* One group of the archive (its header and entry table at `archive`, `archiveSize` bytes readable)
 * as a message table: the US strings, or those of the translation (language 0..6) where it has one.
 * Measuring counts every character past Latin-1 as its two bytes without a table entry. */
std::vector<uint8_t> Lang_BuildMessageTable(const uint8_t* archive, uint64_t archiveSize, uint32_t group,
                                            int language, bool measuring);
/* UTF-8 to the game's characters. The port-font flag lets Ã Õ ã õ Œ œ and the dashes through as
 * themselves (a font that has them draws them). */
std::string Lang_EncodeText(std::string_view utf8, bool portFont, bool measuring);
/* Adds the text's characters past Latin-1 to the table of extension pairs (at most 1920). */
void Lang_RegisterExtendedChars(std::string_view utf8);
/* The rebuilt archive, empty before the first successful Lang_SetTextLanguage. */
const std::vector<uint8_t>& Lang_TextArchive();
/* A name of the list groups 0, 6 and 8 in a translation (language 0..6); null when it has none. */
const std::string* Lang_TranslatedName(int language, uint32_t group, uint32_t entry);

extern "C" {
#endif

/* The code point of an extension pair, 0 when the pair is no table entry. */
uint32_t Lang_DecodeExtendedChar(uint8_t lead, uint8_t second);
/* No language image and a translation whose characters the game's fonts lack (pt, jp, ko). */
bool Lang_TextNeedsPortFont(void);
/* Copies the group's translated slot over the game's loaded table when the slot fits its `size`
 * bytes: 1, else 0 (and one "[language]" line per group when it does not fit). */
int32_t Lang_CopyTranslatedGroup(uint32_t group, void* table, uint32_t size);
/* Cartridge DMA at the port's own windows: the announcer slots (0x08000000, 0x0A000000), the rebuilt
 * archive (0x06000000) and the language image (0x04000000). True when served; what the window's data
 * does not cover reads as zeros. */
bool Lang_ReadExtraRom(uint64_t address, void* destination, uint64_t length);
/* Redirects entries of the game's ROM asset table to the rebuilt archive or the language image. */
void Lang_PatchRomAssetTable(uint32_t* table, uint32_t count);
/* The language image's character-set header (0), font archive start (1) and end (2) as ROM
 * addresses when it has its own, else the default. */
uint32_t Lang_CharsetRomAddress(uint32_t index, uint32_t defaultAddress);
/* The game's name for it. */
uint32_t Lang_GetTextRomAddress(uint32_t index, uint32_t defaultAddress);
bool Lang_RomHasOwnCharset(void);

#ifdef __cplusplus
}
#endif
