#pragma once

/* The fixed records inside the save banks: fifteen kinds (16..30), each record with a flag byte
 * (bit 0 used, bit 1 edited since the last seal) and a 6-byte footer (state magic, then the byte
 * sum of everything before the sum). A record is named by its kind and an index: kind 16 a team
 * slot 0..9 of the selected battle mode, kind 17 a box 0..13, kind 18 a list 0..1; the other kinds
 * have one record and ignore the index. Edit, seal, then write the bank. Every accessor expects the
 * record's bank in memory and does nothing (or answers as an empty record) when it is not. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum SaveRecordKind {
    SAVE_KIND_TEAM = 16,
    SAVE_KIND_BOX = 17,
    SAVE_KIND_ITEM_STORAGE = 18,
    SAVE_KIND_ACADEMY = 19,
    SAVE_KIND_PROGRESS = 20,
    SAVE_KIND_CONTINUE = 21,
    SAVE_KIND_MAIL = 22,
    SAVE_KIND_MAIL_SLOTS = 23,
    SAVE_KIND_RULES = 24,
    SAVE_KIND_MATCHES = 25,
    SAVE_KIND_MATCH = 26,
    SAVE_KIND_NAMED_TEAMS = 27,
    SAVE_KIND_GIFT_LIST_A = 28,
    SAVE_KIND_GIFT_LIST_B = 29,
    SAVE_KIND_GIFT_FLAGS = 30,
};

#define SAVE_KIND_FIRST 16
#define SAVE_KIND_LAST 30

/* Record flag bits. */
#define SAVE_RECORD_USED 1u
#define SAVE_RECORD_DIRTY 2u

/* The footer: the valid magic (bytes 33 50 30 76 in the record), or "XXXX" for a void record. */
#define SAVE_FOOTER_SIZE 6
#define SAVE_MAGIC_VALID 0x76305033u
#define SAVE_MAGIC_VOID 0x58585858u

#define SAVE_BATTLE_MODES 6
#define SAVE_TEAM_SLOTS 10
#define SAVE_BOXES 14
#define SAVE_ITEM_LISTS 2
/* The name field at offset 4 of kinds 16, 17, 18 and the box name field at offset 16 of kind 17. */
#define SAVE_RECORD_NAME_SIZE 12
#define SAVE_BOX_NAME_SIZE 16
/* The default name of a box (game text; a cleared box takes its own): the boot's numbered name
 * of box + 1, filled by Options_LoadSaveBank before the first bank is loaded. Null for box 14 and
 * above. */
const char* Save_GetDefaultBoxName(int32_t box);
/* The team page every kind-16 operation means: the new mode is taken only when it is 0..5; the
 * previous mode. */
int32_t Save_SelectTeamMode(int32_t mode);

/* Record addresses in the working (copy 0) or backup (non-zero) copy; null for an index outside
 * the kind's records, a kind outside 16..30 or a bank not in memory. */
uint8_t* Save_GetRecordAddress(int32_t kind, int32_t index, int32_t copy);
uint8_t* Save_TeamSlotAddress(int32_t copy, int32_t mode, int32_t slot);
uint8_t* Save_BoxAddress(int32_t copy, int32_t box);
uint8_t* Save_ItemStorageAddress(int32_t copy, int32_t list);
uint8_t* Save_AcademyAddress(int32_t copy);
uint8_t* Save_ProgressAddress(int32_t copy);
uint8_t* Save_ContinueAddress(int32_t copy);
uint8_t* Save_MailAddress(int32_t copy);
uint8_t* Save_MailSlotsAddress(int32_t copy);
uint8_t* Save_RulesAddress(int32_t copy);
uint8_t* Save_MatchesAddress(int32_t copy);
uint8_t* Save_MatchAddress(int32_t copy);
uint8_t* Save_NamedTeamsAddress(int32_t copy);
uint8_t* Save_GiftListAAddress(int32_t copy);
uint8_t* Save_GiftListBAddress(int32_t copy);
uint8_t* Save_GiftFlagsAddress(int32_t copy);

/* Per-kind tables; 0 (the bank: -1) for a kind outside 16..30. Kind 16's index is a battle mode
 * here. */
int32_t Save_GetKindBank(int32_t kind, int32_t index);
uint32_t Save_GetKindRecordSize(int32_t kind);
/* The most entries a record holds. */
uint32_t Save_GetKindEntryCount(int32_t kind);
/* The size of an entry as the game hands it in and out. */
uint32_t Save_GetKindEntrySize(int32_t kind);
/* What the storage screens list: 1 for kind 16, 14 for kind 17, else 0. */
int32_t Save_GetKindRecordCount(int32_t kind);

/* Flags and header. */
int32_t Save_IsRecordUsed(int32_t kind, int32_t index);
int32_t Save_TestRecordFlags(int32_t kind, int32_t index, uint32_t mask);
/* ORs the mask into the flag byte; 1, or 0 for a kind outside 16..30. */
int32_t Save_SetRecordFlags(int32_t kind, int32_t index, uint32_t mask);
/* The value at offset 2 of a used record of kind 16, 17 or 18, else 0xFFFF. */
uint16_t Save_GetRecordValue(int32_t kind, int32_t index);
/* Empties out, then decodes the name of a used record of kind 16, 17 or 18 (at most 11
 * characters: out holds 12 bytes). */
void Save_GetRecordName(int32_t kind, int32_t index, char* out);
/* Kinds 16, 17, 18: the value at offset 2, the name (when not null; at most 11 characters) and
 * the used and dirty bits; 0. */
int32_t Save_SetRecordHeader(int32_t kind, int32_t index, int32_t ignored, const char* name, uint16_t value);
/* 1 when the value is not 0xFFFF. */
int32_t Save_IsWordSet(const uint16_t* word);

/* Sealing and state. A seal does nothing to a record that is not dirty. */
void Save_SealRecord(int32_t kind, int32_t index);
/* Parks an edited record as invalid ("XXXX"); it keeps its dirty bit, so a later seal makes it
 * valid again. */
void Save_SealRecordVoid(int32_t kind, int32_t index);
/* Every dirty record of a loaded bank. */
void Save_SealBank(int32_t bank);
void Save_SealAllBanks(void);
/* The kind's empty state, not sealed; the bank is marked dirty. */
void Save_ClearRecord(int32_t kind, int32_t index);
void Save_ResetRecord(int32_t kind, int32_t index);
/* The record as the backup copy holds it (the state of the last load or write). */
void Save_RevertRecord(int32_t kind, int32_t index);
/* Formats every loaded bank and selects battle mode 0; writing is the caller's. */
void Save_ResetAllBanks(void);
/* Every record of the bank in load order: checked (format 0) or reset (non-zero). */
void Save_ValidateOrFormatBank0(int32_t format);
void Save_ValidateOrFormatBank1(int32_t format);
void Save_ValidateOrFormatBank2(int32_t format);
void Save_ValidateOrFormatBank3(int32_t format);
/* The load check of one record against its backup copy: a valid copy repairs an invalid one;
 * both invalid reset it (and unless both were never written, say so on standard error). */
void Save_ValidateRecord(int32_t kind, int32_t index);

/* Entry lists. */
/* Header byte 1 for counted kinds (at most the capacity), the fixed number for fixed kinds, 0 for
 * kinds 20 and 21. */
int32_t Save_GetEntryCount(int32_t kind, int32_t index);
/* n below the capacity: stores it (counted kinds) and marks the record dirty; otherwise nothing. */
void Save_SetEntryCount(int32_t kind, int32_t index, int32_t n);
void Save_IncrementEntryCount(int32_t kind, int32_t index);

/* Raw blocks. */
/* The sum of the first size - 2 bytes (0 when size < 3), modulo 65,536. */
uint16_t Save_SumBytes(const uint8_t* bytes, uint32_t size);
void Save_WriteFooter(uint8_t* bytes, uint32_t size, int32_t valid);
int32_t Save_CheckFooter(const uint8_t* bytes, uint32_t size);
void Save_SealBlock(uint8_t* bytes, uint32_t size, int32_t bank);
void Save_SealBlockVoid(uint8_t* bytes, uint32_t size, int32_t bank);

#ifdef __cplusplus
}
#endif
