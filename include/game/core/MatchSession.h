#pragma once

/* The match record of a battle mode: one heap record, current while a battle mode runs, holds what
 * the mode's screens hand to each other (mode code, room, rules, which player uses which team, the
 * round) and the blocks the overlays read and write. Before each overlay a builder copies the
 * relevant fields into that overlay's block; afterwards the handler reads the block back. Every
 * accessor and builder does nothing (and answers its "none" value) while there is no record. */

#include "game/core/BattleRules.h"
#include "game/save/Monsters.h"
#include "game/save/Save.h"

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MATCH_PLAYERS 4
#define MATCH_TEAM_SIZE 6
/* Player bytes: a team slot 0..3, the computer side or no player. */
#define MATCH_PLAYER_COMPUTER 0xFF
#define MATCH_PLAYER_NONE 0xFE
/* The kind of the custom rules kept in the record. */
#define MATCH_KIND_CUSTOM 14

enum {
    /* An unlock flag from the save. */
    MATCH_FLAG_UNLOCKED = 1,
    /* Set by the round results. */
    MATCH_FLAG_ROUND = 2,
    /* The series continues an interrupted one. */
    MATCH_FLAG_CONTINUE = 4,
};

/* One half of the 1,168-byte team-pair record (476 bytes): one side of a stored battle. */
typedef struct TeamPairHalf {
    uint8_t handheldName[11];
    uint8_t pictureGroup;
    uint8_t pictureIndex;
    uint8_t displayName[22];
    uint8_t reserved35;
    uint16_t trainerId;
    uint8_t reserved38[2];
    SaveMonEntry members[MATCH_TEAM_SIZE];
    /* The computer opponent that plays the side: its 68-byte profile, the last word at 464. */
    BattleRules profile;
    /* The members that battle first, second and third. */
    uint8_t chosen[3];
    uint8_t reserved471[5];
} TeamPairHalf;

/* Two sides and, from byte 952 on, the battle's own record that the battle set-up points at
 * (1,168 bytes); the stored battle records of the Mobile Velodra mode. Its last byte (1059, the
 * recording's turn count) is non-zero when a stored record holds data. */
typedef struct TeamPairRecord {
    TeamPairHalf sides[2];
    BattleRecord record;
    /* The battle's own rules, used when the rule kind is 16. */
    BattleRules rules;
    /* Game text, at most 15 characters. */
    uint8_t title[32];
    /* 16: the rules above; else one of the game's built-in battle kinds, with its second value. */
    uint16_t ruleKind;
    uint16_t ruleValue;
    /* TEAM_PAIR_MAGIC and the byte sum of bytes 0..1163 plus 131, written with a saved record. */
    uint16_t magic;
    uint16_t checksum;
} TeamPairRecord;
#define TEAM_PAIR_MAGIC 0x3350
#define TEAM_PAIR_RULE_KIND_OWN 16

/* A member of the entry record: the monster and 8 bytes of the overlays'. */
typedef struct EntryMember {
    MonRecord mon;
    uint8_t extra[8];
} EntryMember;

/* The team entry's block (2,408 bytes). */
typedef struct EntryRecord {
    EntryMember teams[MATCH_PLAYERS][MATCH_TEAM_SIZE];
    uint8_t slotMap[MATCH_PLAYERS];
    uint8_t names[MATCH_PLAYERS][12];
    int16_t slotValues[MATCH_PLAYERS];
    /* Where each slot's team came from: 0..3 a cartridge port, 4 a registered team, 6 rental
     * creatures, 0xFF none yet. */
    uint8_t sources[MATCH_PLAYERS];
    const BattleRules* rules;
    uint8_t teamSizeClass;
    uint8_t reserved2377[7];
    TeamPairRecord* teamPair;
    int32_t flag0;
    uint16_t mode;
    uint16_t room;
    uint8_t reserved2400;
    /* The slots that take part. */
    uint8_t participating;
    uint8_t reserved2402[6];
} EntryRecord;

/* The battle order's block (2,224 bytes). */
typedef struct OrderRecord {
    MonRecord teams[MATCH_PLAYERS][MATCH_TEAM_SIZE];
    BattleSetup* setup;
    const BattleRules* rules;
    int32_t flagWord;
    uint8_t players[MATCH_PLAYERS];
    uint8_t names[MATCH_PLAYERS][12];
    int16_t roundValues[MATCH_PLAYERS];
    uint8_t isAcademy;
    uint8_t reserved2193[7];
    TeamPairRecord* teamPair;
    uint8_t fromTeamPair;
    uint8_t reserved2209[3];
    int16_t slotValues[MATCH_PLAYERS];
    uint16_t mode;
    uint16_t room;
} OrderRecord;

/* A face picture: its number and variant. */
typedef struct RoundFace {
    int16_t face;
    int16_t variant;
} RoundFace;

/* The round line-up's and result's block (2,308 bytes). */
typedef struct RoundRecord {
    /* Who plays in position 0..3: a controller 0..3, MATCH_PLAYER_COMPUTER or MATCH_PLAYER_NONE. */
    uint8_t slot[MATCH_PLAYERS];
    /* Entry of the round tables' archive; negative for none. */
    int16_t tableIndex;
    uint8_t doubleBattle;
    uint8_t outcome; /* after a battle: 0..4 */
    uint16_t modeCode;
    uint16_t room;
    /* The choice among three offered opponents, -1 when the mode has none. */
    int16_t choice;
    uint8_t retry;
    uint8_t series;
    uint8_t battleData[12]; /* after a battle */
    uint8_t playerInfo[MATCH_PLAYERS][22];
    /* Per position: a face the mode forces (0xFF none) and its variant. */
    uint8_t faceOverride[MATCH_PLAYERS];
    uint8_t variantOverride[MATCH_PLAYERS];
    uint8_t tableVariant;
    uint8_t resumed;
    /* Bit n: the player in position n shows face variant 1. */
    uint8_t variantBits;
    uint8_t reserved127;
    /* Written by the round flow at its end: the faces of side 0 and side 1. */
    RoundFace face[2];
    int16_t round;
    int16_t roundCount; /* after a battle */
    int16_t continuesLeft;
    uint8_t reserved142[2];
    MonRecord team[MATCH_PLAYERS][MATCH_TEAM_SIZE];
    uint8_t name[MATCH_PLAYERS][12];
    /* Battles won by side 0 and side 1 (0..99). */
    int16_t wins[2];
} RoundRecord;

/* The academy's link (24 bytes). */
typedef struct AcademyRecord {
    uint8_t roomIndex; /* room - 25 */
    uint8_t row;
    uint8_t lastOrderResult;
    uint8_t reserved3[5];
    BattleSetup* setup;
    uint8_t* quizBuffer;
} AcademyRecord;

/* The event battles' block (88 bytes). */
typedef struct EventRecord {
    uint8_t* workBlock; /* 1,088 bytes while one is in use */
    int16_t timeLimitsOn;
    int16_t battleMinutes;
    int16_t commandSeconds;
    uint8_t reserved14[2];
    BattleRules rules;
    uint8_t reserved84[4];
} EventRecord;

/* The credits' block (536 bytes). */
typedef struct CreditsRecord {
    uint16_t mode;
    uint16_t room;
    int16_t category;
    int16_t flag0;
    MonRecord members[MATCH_TEAM_SIZE];
} CreditsRecord;

/* One 544-byte side of the 1,088-byte work block the event and mobile screens fill. */
typedef struct TeamBlockSide {
    uint8_t count;
    uint8_t edition;
    uint16_t trainerId;
    uint8_t name[12];
    MonRecord members[MATCH_TEAM_SIZE];
} TeamBlockSide;

/* The continue record's 32-byte state block as the match record writes it. */
typedef struct ContinueHeader {
    uint16_t mode;
    uint16_t room;
    uint8_t flag0;
    uint8_t row;
    uint8_t value;
    uint8_t rowCount;
    int16_t entryValue;
    uint8_t name[12];
    uint8_t participating;
    uint8_t reserved23[9];
} ContinueHeader;

typedef struct MatchSession {
    uint16_t mode;
    uint16_t room;
    uint16_t flags;
    /* 0..14, the rule set; 14 the custom rules. */
    int16_t kind;
    uint8_t players[MATCH_PLAYERS];
    /* 1: each side fields two teams. */
    int32_t flagWord;
    int16_t table;
    int16_t row;
    int16_t category;
    int16_t rowCount;
    int16_t field24;
    /* 2: a battle from the stored battle record. */
    uint8_t recordMode;
    /* Where the mobile mode's teams came from. */
    uint8_t teamSource;
    uint8_t reserved28[4];
    BattleSetup* setup;
    TeamPairRecord* teamPair;
    EntryRecord* entry;
    OrderRecord* order;
    RoundRecord* round;
    AcademyRecord* academy;
    EventRecord* event;
    CreditsRecord* credits;
    BattleRules customRules;
} MatchSession;

/* The castle screen's arguments (16 bytes). */
typedef struct CastleArgs {
    int16_t flag0;
    int16_t forcedIndex;
    uint16_t room;
    uint8_t spare[2];
    uint16_t groupClass;
    int16_t k1, k2, k3;
} CastleArgs;

/* The cup choice's arguments (4 bytes). */
typedef struct CupSelectArgs {
    int16_t flag0;
    int16_t cameBack;
} CupSelectArgs;

/* ---- Creation and end ------------------------------------------------------------------------- */

/* Reads the save first when asked (the unlock flag, the continue record into header and members);
 * null when the heap is full. The record becomes current. */
MatchSession* MatchSession_Create(int32_t loadUnlockFlag, ContinueHeader* header, MonRecord* members);
MatchSession* MatchSession_CreateSimple(int32_t loadUnlockFlag);
MatchSession* MatchSession_CreateFromContinue(int32_t loadUnlockFlag, ContinueHeader* header,
                                              MonRecord* members);
MatchSession* MatchSession_Get(void);
/* No record is current any more (the handler's heap tag frees it). */
void MatchSession_Clear(void);
AcademyRecord* MatchSession_AttachAcademy(uint8_t* quizBuffer);
EventRecord* MatchSession_CreateEventRecord(void);

/* ---- Accessors -------------------------------------------------------------------------------- */

void MatchSession_SetMode(uint16_t mode);
uint16_t MatchSession_GetMode(void); /* 0xFFFF */
void MatchSession_SetRoom(uint16_t room);
uint16_t MatchSession_GetRoom(void); /* 0 */
/* Also drops the custom rules. */
void MatchSession_SetKind(int32_t kind);
int32_t MatchSession_GetKind(void); /* -1 */
/* Copies 68 bytes; the kind becomes 14. */
void MatchSession_SetCustomRules(const BattleRules* rules);
void MatchSession_SetFlags(uint16_t bits);
void MatchSession_ClearFlags(uint16_t bits);
int32_t MatchSession_TestFlags(uint16_t bits); /* 0 */
int32_t MatchSession_GetFlag0(void);           /* 0 */
/* The low byte of each. */
void MatchSession_SetPlayers(int32_t p0, int32_t p1, int32_t p2, int32_t p3);
void MatchSession_SetFlagWord(int32_t flagWord);
/* Stores BattleMode_GetTable. */
void MatchSession_SetTable(uint16_t mode, int32_t room, int32_t flag);
int32_t MatchSession_GetTable(void); /* -1 */
void MatchSession_SetRow(int32_t row);
int32_t MatchSession_GetRow(void); /* -1 */
void MatchSession_SetRowCount(int32_t rowCount);
int32_t MatchSession_GetRowCount(void); /* 0 */
int32_t MatchSession_IsLastRow(void);   /* 0 */
void MatchSession_SetCategory(int32_t category);
int32_t MatchSession_GetCategory(void); /* -1 */
void MatchSession_SetField24(int32_t value);
void MatchSession_SetByte26(int32_t value);
void MatchSession_SetByte27(int32_t value);
/* The 32-bit word of a battle set-up side; the mark also sets the side's byte 17. */
void MatchSession_SetSideWord(int32_t side, const int32_t* value);
void MatchSession_MarkSideWord(int32_t side, const int32_t* value);
BattleSetup* MatchSession_GetBattleSetup(void); /* null */
/* The round record's name of player 0..3 (at most 21 characters) and its two bytes. */
void MatchSession_SetPlayerName(int32_t player, const char* name, int32_t byteA, int32_t byteB);
void MatchSession_ClearEntry(void);

/* ---- Slots ------------------------------------------------------------------------------------ */

/* The map from team slots to players: a slot a player byte names holds it, the first free slot the
 * computer's; 0xFE elsewhere. Bytes other than 0..3 and 0xFF name no player. */
void Slots_BuildMap(const uint8_t players[MATCH_PLAYERS], uint8_t map[MATCH_PLAYERS]);
/* The computer's slot 0..3, or -1. */
int32_t Slots_FindComputer(const uint8_t map[MATCH_PLAYERS]);
/* The slot of a player byte, or -1 for no player. */
int32_t Slots_Resolve(uint8_t player, const uint8_t map[MATCH_PLAYERS]);

/* ---- Builders: each returns its block, null without a record or block ------------------------ */

EntryRecord* MatchSession_BuildEntryRecord(void);
OrderRecord* MatchSession_BuildOrderRecord(void);
/* after 0: before the battle, 1: after it. */
RoundRecord* MatchSession_BuildRoundRecord(int32_t after);
RoundRecord* MatchSession_BuildPreRound(void);
RoundRecord* MatchSession_BuildPostRound(void);
void MatchSession_StoreEntryTeams(void);
/* From a 1,088-byte work block of two sides; withMembers 1 also takes their members. */
void MatchSession_StoreResultTeams(const TeamBlockSide* source, int32_t withMembers);
BattleSetup* MatchSession_BuildBattleSetup(void);
/* Without a record: the credits of the castle's last room with six fixed members. */
CreditsRecord* MatchSession_BuildCreditsRecord(void);
void MatchSession_FreeCreditsRecord(CreditsRecord* record);
CupSelectArgs* MatchSession_BuildCupSelectArgs(int32_t cameBack);
void MatchSession_FreeCupSelectArgs(CupSelectArgs* args);
CastleArgs* MatchSession_BuildCastleArgs(int32_t groupClass, int32_t k1, int32_t k2, int32_t k3,
                                         int32_t forcedIndex, int32_t room);
void MatchSession_FreeCastleArgs(CastleArgs* args);
/* 1,088 zeroed bytes. */
uint8_t* MatchSession_AllocWorkBlock(void);
void MatchSession_FreeWorkBlock(uint8_t* block);
/* The continue record's header and the members of entry slot 0 that are there (up to six, in
 * order): their count, or -1 without a record or entry record. */
int32_t MatchSession_BuildContinue(int32_t played, int32_t value, ContinueHeader* header, MonRecord* members);
/* Writes the continue record built so; sealed, not written to flash. */
void MatchSession_SaveContinue(int32_t played, int32_t value);
void MatchSession_LoadContinue(const ContinueHeader* header, const MonRecord* members);

/* ---- Team modes ------------------------------------------------------------------------------- */

/* The mode code of team mode 0..5 of the saved teams (0x220, 0x000, 0x001, 0x003, 0x300, 0x600);
 * 0xFFFF for any other number. */
uint16_t MatchMode_GetTeamModeCode(int32_t teamMode);

/* ---- The team-pair record ------------------------------------------------------------------------ */

/* Zeroed, with empty names. */
void TeamPair_Init(TeamPairRecord* record);
void TeamPair_SetChoice(TeamPairRecord* record, int32_t half, int32_t first, int32_t second, int32_t third);
/* Both halves from the order record's two sides: handheld names, packed members, trainer ids and
 * the rules. */
void TeamPair_FromOrder(TeamPairRecord* record, const OrderRecord* order);
/* Both battle set-up sides from the record: its three chosen members first. */
void TeamPair_BuildSides(BattleSetup* setup, const TeamPairRecord* record);
/* A side's computer opponent profile into set-up side 0 or 1. */
void TeamPair_CopyToSide(BattleSetup* setup, const TeamPairRecord* record, int32_t side, int32_t half);

#ifdef __cplusplus
}

static_assert(sizeof(TeamPairHalf) == 476 && offsetof(TeamPairHalf, displayName) == 13 &&
              offsetof(TeamPairHalf, trainerId) == 36 && offsetof(TeamPairHalf, members) == 40 &&
              offsetof(TeamPairHalf, profile) == 400 && offsetof(TeamPairHalf, chosen) == 468);
static_assert(sizeof(TeamPairRecord) == 1168 && offsetof(TeamPairRecord, record) == 952 &&
                  offsetof(TeamPairRecord, rules) == 1060 && offsetof(TeamPairRecord, title) == 1128 &&
                  offsetof(TeamPairRecord, ruleKind) == 1160 && offsetof(TeamPairRecord, magic) == 1164 &&
                  offsetof(TeamPairRecord, checksum) == 1166,
              "the team-pair record");
static_assert(sizeof(EntryRecord) == 2408 && offsetof(EntryRecord, slotMap) == 2304 &&
              offsetof(EntryRecord, names) == 2308 && offsetof(EntryRecord, slotValues) == 2356 &&
              offsetof(EntryRecord, sources) == 2364 && offsetof(EntryRecord, rules) == 2368 &&
              offsetof(EntryRecord, teamSizeClass) == 2376 && offsetof(EntryRecord, teamPair) == 2384 &&
              offsetof(EntryRecord, flag0) == 2392 && offsetof(EntryRecord, mode) == 2396 &&
              offsetof(EntryRecord, room) == 2398 && offsetof(EntryRecord, participating) == 2401);
static_assert(sizeof(OrderRecord) == 2224 && offsetof(OrderRecord, setup) == 2112 &&
              offsetof(OrderRecord, rules) == 2120 && offsetof(OrderRecord, flagWord) == 2128 &&
              offsetof(OrderRecord, players) == 2132 && offsetof(OrderRecord, names) == 2136 &&
              offsetof(OrderRecord, roundValues) == 2184 && offsetof(OrderRecord, isAcademy) == 2192 &&
              offsetof(OrderRecord, teamPair) == 2200 && offsetof(OrderRecord, fromTeamPair) == 2208 &&
              offsetof(OrderRecord, slotValues) == 2212 && offsetof(OrderRecord, mode) == 2220 &&
              offsetof(OrderRecord, room) == 2222);
static_assert(sizeof(RoundRecord) == 2308 && offsetof(RoundRecord, tableIndex) == 4 &&
              offsetof(RoundRecord, modeCode) == 8 && offsetof(RoundRecord, choice) == 12 &&
              offsetof(RoundRecord, series) == 15 && offsetof(RoundRecord, battleData) == 16 &&
              offsetof(RoundRecord, playerInfo) == 28 && offsetof(RoundRecord, faceOverride) == 116 &&
              offsetof(RoundRecord, tableVariant) == 124 && offsetof(RoundRecord, face) == 128 &&
              offsetof(RoundRecord, round) == 136 && offsetof(RoundRecord, continuesLeft) == 140 &&
              offsetof(RoundRecord, team) == 144 && offsetof(RoundRecord, name) == 2256 &&
              offsetof(RoundRecord, wins) == 2304);
static_assert(sizeof(AcademyRecord) == 24 && offsetof(AcademyRecord, setup) == 8, "the academy record");
static_assert(sizeof(EventRecord) == 88 && offsetof(EventRecord, timeLimitsOn) == 8 &&
              offsetof(EventRecord, battleMinutes) == 10 && offsetof(EventRecord, commandSeconds) == 12 &&
              offsetof(EventRecord, rules) == 16);
static_assert(sizeof(CreditsRecord) == 536 && offsetof(CreditsRecord, members) == 8, "the credits record");
static_assert(sizeof(TeamBlockSide) == 544 && offsetof(TeamBlockSide, name) == 4 &&
              offsetof(TeamBlockSide, members) == 16);
static_assert(sizeof(ContinueHeader) == SAVE_CONTINUE_STATE_SIZE &&
              offsetof(ContinueHeader, entryValue) == 8 && offsetof(ContinueHeader, name) == 10 &&
              offsetof(ContinueHeader, participating) == 22);
static_assert(sizeof(MatchSession) == 168 && offsetof(MatchSession, flagWord) == 12 &&
              offsetof(MatchSession, table) == 16 && offsetof(MatchSession, recordMode) == 26 &&
              offsetof(MatchSession, setup) == 32 && offsetof(MatchSession, credits) == 88 &&
              offsetof(MatchSession, customRules) == 96);
static_assert(sizeof(CastleArgs) == 16 && offsetof(CastleArgs, groupClass) == 8 &&
              offsetof(CastleArgs, k3) == 14);
#endif
