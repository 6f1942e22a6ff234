#pragma once

/* The handheld games' own 8-bit character set: names and short texts end at the byte 0x50 inside
 * fixed fields (names 11 bytes, box names 9). They convert to and from the game's NUL-ended text
 * through a 256-entry table (entry i: the game character handheld character i stands for); the
 * cartridge holds three tables, one per group of languages, and a reference to the current one.
 * Also the big-endian byte helpers of handheld data and the character layout list of the mobile
 * profile screens. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CARTLINK_TEXT_END 0x50
/* A trainer name starting with this code stands for the fixed game text of message 65/2. */
#define CARTLINK_FIXED_NAME_CODE 0x5D
#define CARTLINK_CHAR_TABLES 3
#define CARTLINK_CHAR_TABLE_SIZE 256
/* Characters of a name and of a box name, without the end byte. */
#define CARTLINK_NAME_LENGTH 10
#define CARTLINK_BOX_NAME_LENGTH 8
#define CARTLINK_LONG_TEXT_LENGTH 31
#define CHAR_LAYOUT_CAPACITY 32

/* The cartridge's tables and its current-table reference, filled by lifting (all zero and the
 * first table until then). */
extern uint8_t gCartlinkCharTables[CARTLINK_CHAR_TABLES][CARTLINK_CHAR_TABLE_SIZE];
extern const uint8_t* gCartlinkCharTable;

/* The table of the game's language value 1..5 becomes current; other values keep the current. */
void Cartlink_SelectCharTable(void);
uint8_t Cartlink_CharToGame(uint8_t c);
/* Language 1 the first table, 2 and 3 the second, 4 and 5 the third, others the current. */
uint8_t Cartlink_CharToGameIn(uint8_t c, int32_t language);
/* The lowest handheld character standing for the game character; 0 when none does. */
uint8_t Cartlink_CharFromGame(uint8_t g);
uint8_t Cartlink_CharFromGameIn(uint8_t g, int32_t language);

/* Decoding: the game characters of the input up to its 0x50, then a NUL. */
/* No length limit: for text whose end byte the caller is sure of. */
void Cartlink_DecodeText(char* out, const uint8_t* text);
void Cartlink_DecodeString(char* out, const uint8_t* text);
void Cartlink_DecodeTextIn(char* out, const uint8_t* text, int32_t language);
/* 0x50 first: the empty text; 0x5D first: the fixed text. */
void Cartlink_DecodeTrainerText(char* out, const uint8_t* text);
/* A stored field of fieldSize bytes: at most fieldSize - 1 characters, so out needs fieldSize. */
void Cartlink_DecodeField(char* out, const uint8_t* field, uint32_t fieldSize);
/* At most 10 characters (out holds 11). */
void Cartlink_DecodeName(char* out, const uint8_t* field);
/* As Cartlink_DecodeName, with the rules of Cartlink_DecodeTrainerText. */
void Cartlink_DecodeTrainerName(char* out, const uint8_t* field);
/* At most 8 characters (out holds 9). */
void Cartlink_DecodeBoxName(char* out, const uint8_t* field);
/* An 11-byte field as Cartlink_DecodeTrainerName; the default text is not used. */
void Cartlink_DecodeNameField(char* out, const uint8_t* field, const char* defaultText);

/* Encoding: each game character up to the NUL becomes its handheld character, 0x50 behind. */
/* No length limit. */
void Cartlink_EncodeText(uint8_t* out, const char* text);
/* Into a stored field of fieldSize bytes: at most fieldSize - 1 characters, then 0x50. */
void Cartlink_EncodeField(uint8_t* out, const char* text, uint32_t fieldSize);
/* At most 10 characters (11 bytes out); the fixed text becomes 0x5D 0x50. In and out may be one
 * buffer. */
void Cartlink_EncodeTrainerName(uint8_t* out, const char* text);
/* At most 10 characters; in and out may be one buffer. */
void Cartlink_EncodeName(uint8_t* out, const char* text);
/* At most 31 characters; in and out may be one buffer. */
void Cartlink_EncodeLongText(uint8_t* out, const char* text);

/* Handheld data is big-endian. */
uint16_t Bytes_ReadU16BE(const uint8_t* p);
void Bytes_WriteU16BE(uint8_t* p, uint16_t value);
uint32_t Bytes_ReadU24BE(const uint8_t* p);
void Bytes_WriteU24BE(uint8_t* p, uint32_t value);

/* The character layout list: {key, handheld character, class, offset} and a count. */
typedef struct CharLayoutEntry {
    uint8_t key;
    uint8_t character;
    uint8_t charClass;
    uint8_t offset;
} CharLayoutEntry;

typedef struct CharLayout {
    CharLayoutEntry entries[CHAR_LAYOUT_CAPACITY];
    uint8_t count;
} CharLayout;

extern CharLayout gCharLayout;

void CharLayout_Clear(void);
/* Appends {key, character, its class}; the new count (a full list takes nothing). */
int32_t CharLayout_Add(uint8_t key, uint8_t character);
/* The offset of the first entry with the key; 0 once an entry with key 0 comes first. */
uint8_t CharLayout_GetOffset(uint8_t key);
/* Orders the used entries by ascending class. */
void CharLayout_SortByClass(void);
/* Offsets as running sums of the widths (mode 0: Cartlink widths, else the alternative ones). */
void CharLayout_AssignOffsets(int32_t mode);
int32_t CharLayout_GetClass(uint8_t character);
int32_t CharLayout_GetWidth(uint8_t character);
int32_t CharLayout_GetWidthAlt(uint8_t character);

#ifdef __cplusplus
}
#endif
