#pragma once

/* The entries of the save's lists, read and written one at a time by kind, record index and
 * position, each converted between its stored form and the form the game works with: monsters
 * (kinds 16, 17) as MonRecord, item words (18), academy and gift-flag bytes (19, 30), mail (22,
 * 23), rule sets (24), match records (25, 26), named teams (27) and the two gift lists (28, 29).
 * Stored names are handheld characters ended by 0x50 inside fixed fields; the game forms hold
 * NUL-ended game text. Multi-byte fields are in host order unless said otherwise. */

#include "game/core/BattleRules.h"
#include "game/save/Monsters.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the entry at the position was read; 0 when the position is not below the record's entry
 * count (so always for kinds without entries or a bank not in memory); -1 for an entry that holds
 * nothing to read (an all-zero rule set), which the record streams pass over. */
int32_t Save_ReadEntry(int32_t kind, int32_t index, int32_t position, void* out);
/* Overwrites below the count, or appends at the count while it is below the capacity (the count
 * grows by one); 1 when written, 0 when refused. The record is marked edited; the caller seals. */
int32_t Save_WriteEntry(int32_t kind, int32_t index, int32_t position, const void* in);

/* ---- Mail --------------------------------------------------------------------------------------- */

#define MAIL_MESSAGE_SIZE 33
#define MAIL_AUTHOR_SIZE 8
/* Shown in place of a stored species outside 1..251, and of an item that is no mail. */
#define MAIL_DEFAULT_SPECIES 132
#define MAIL_DEFAULT_ITEM 186

/* As the save and the handheld store a mail (47 bytes). */
typedef struct MailEntry {
    uint8_t message[MAIL_MESSAGE_SIZE]; /* handheld characters */
    uint8_t author[MAIL_AUTHOR_SIZE];   /* handheld characters, ended by 0x50 when shorter */
    uint8_t languageMark[2];
    uint8_t authorId[2]; /* big-endian */
    uint8_t species;
    uint8_t item;
} MailEntry;

/* The game's form of a mail (118 bytes). */
typedef struct MailGameForm {
    char text[34]; /* the message in game text */
    uint8_t unused34[32];
    uint8_t languageMark[2];
    uint8_t message[MAIL_MESSAGE_SIZE]; /* as stored */
    uint8_t messageEnd;                 /* 0x50 */
    char author[12];
    uint16_t authorId;
    uint8_t species;
    uint8_t item;
} MailGameForm;

void Mail_UnpackEntry(MailGameForm* mail, const MailEntry* entry);
/* The message goes back as its stored handheld bytes; the decoded text is not encoded. */
void Mail_PackEntry(MailEntry* entry, const MailGameForm* mail);
/* The language mark of a new mail from the game's text language 1..5; other values leave it. */
void Mail_StampLanguage(MailGameForm* mail);

/* ---- Rule sets ---------------------------------------------------------------------------------- */

#define SAVE_RULES_ENTRY_SIZE 72
/* The flag word bits 31..26 a stored rule set keeps. */
#define SAVE_RULES_KEPT_FLAGS 6

/* The rule set of a stored entry, its fields brought into the ranges the rules editor makes (type
 * 14, levels 1..100 with the minimum at most the maximum, a cap of 0 or within 3 x minimum .. 3 x
 * maximum, the name ended within its 20 bytes); 0 (and a zeroed rule set) for an all-zero entry. */
int32_t Save_UnpackRules(BattleRules* rules, const uint8_t entry[SAVE_RULES_ENTRY_SIZE]);
void Save_PackRules(uint8_t entry[SAVE_RULES_ENTRY_SIZE], const BattleRules* rules);

/* ---- Match records ------------------------------------------------------------------------------ */

/* A match record as the game holds it; the save keeps its first 1,152 bytes. */
#define SAVE_MATCH_RECORD_SIZE 1168
#define SAVE_MATCH_STORED_SIZE 1152

/* ---- Named teams -------------------------------------------------------------------------------- */

typedef struct NamedTeamEntry {
    uint8_t name[12]; /* handheld characters, ended by 0x50 */
    uint16_t value;
    uint8_t unused14[2];
    SaveMonEntry members[6];
} NamedTeamEntry;

typedef struct NamedTeam {
    char name[12];
    uint16_t value;
    uint8_t unused14[2];
    MonRecord members[6];
} NamedTeam;

/* Every member is rebuilt with full HP. */
void Save_UnpackNamedTeam(NamedTeam* team, const NamedTeamEntry* entry);
/* All six members, whatever the team's size; at most 11 characters of the name. */
void Save_PackNamedTeam(const NamedTeam* team, NamedTeamEntry* entry);

/* ---- Gift lists --------------------------------------------------------------------------------- */

typedef struct GiftEntryA {
    uint16_t words[3];
    uint8_t unused6[2];
    uint8_t name[12];
} GiftEntryA;

typedef struct GiftFormA {
    uint16_t words[3];
    uint8_t unused6[2];
    char name[12];
} GiftFormA;

typedef struct GiftEntryB {
    uint16_t words[2];
    uint8_t name[12];
} GiftEntryB;

typedef struct GiftFormB {
    uint16_t words[2];
    char name[12];
} GiftFormB;

void Save_UnpackGiftEntryA(GiftFormA* gift, const GiftEntryA* entry);
void Save_PackGiftEntryA(const GiftFormA* gift, GiftEntryA* entry);
void Save_UnpackGiftEntryB(GiftFormB* gift, const GiftEntryB* entry);
void Save_PackGiftEntryB(const GiftFormB* gift, GiftEntryB* entry);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(MailEntry) == 47 && offsetof(MailEntry, author) == 33 &&
                  offsetof(MailEntry, languageMark) == 41 && offsetof(MailEntry, authorId) == 43 &&
                  offsetof(MailEntry, item) == 46,
              "a stored mail");
static_assert(sizeof(MailGameForm) == 118 && offsetof(MailGameForm, languageMark) == 66 &&
                  offsetof(MailGameForm, message) == 68 && offsetof(MailGameForm, messageEnd) == 101 &&
                  offsetof(MailGameForm, author) == 102 && offsetof(MailGameForm, authorId) == 114 &&
                  offsetof(MailGameForm, item) == 117,
              "a mail as the game holds it");
static_assert(sizeof(NamedTeamEntry) == 376 && offsetof(NamedTeamEntry, members) == 16,
              "a stored named team");
static_assert(sizeof(NamedTeam) == 544 && offsetof(NamedTeam, members) == 16, "a named team");
static_assert(sizeof(GiftEntryA) == 20 && sizeof(GiftFormA) == 20 && offsetof(GiftEntryA, name) == 8 &&
                  offsetof(GiftFormA, name) == 8,
              "gift list A");
static_assert(sizeof(GiftEntryB) == 16 && sizeof(GiftFormB) == 16 && offsetof(GiftEntryB, name) == 4 &&
                  offsetof(GiftFormB, name) == 4,
              "gift list B");
#endif
