#pragma once

/* The battle modes' helpers and tables (their handlers are game/ModeHandlers.h): the cups' choice
 * loop and lookups, the castle's rooms, tables, dialog and move demonstration, the event and free
 * battles' choices and the event battle record. Each mode runs one round machine around the match
 * record: team entry, line-up, battle order, battle and round result, one overlay a step. */

#include "game/core/MatchSession.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Resident game data, filled from the cartridge image when the data images are lifted ----- */

/* The player bytes most modes start from. */
extern uint8_t gPlayerSlotDefaults[MATCH_PLAYERS];
/* The four cup numbers searched by GameFlow_FindCupOfMode, and the rooms of the cup choice's
 * results 1..4. */
extern uint16_t gCupNumbers[4];
extern uint16_t gCupRooms[4];
/* What travels between the castle screen and the castle's rounds. */
typedef struct CastleValues {
    int16_t k1, k2, k3;
    int16_t groupClass;
    int16_t room;
    /* The room just won, which the castle screen opens after; -1 for none (so at start-up). */
    int16_t forcedIndex;
} CastleValues;
extern CastleValues gCastleValues;
/* The castle values as at start-up. */
void GameFlow_ResetCastleValuesForTests(void);

/* ---- Cups ------------------------------------------------------------------------------------- */

/* The first cup number whose mode code (BattleMode_CupToMode) is the mode, else 0. */
int32_t GameFlow_FindCupOfMode(int32_t mode);
/* The room of cup choice 1..4; 0 for others. */
int32_t GameFlow_GetCupRoom(int32_t cup);
/* The cup choice (step 1) and team entry (step 3) with their screen; the next step: 0 leave, 4 the
 * rounds. The cursor is the cup choice's last result. */
int32_t GameFlow_RunCupSelect(int32_t step, uint16_t* cursor);
/* The cup's ceremony (fragment67 mode 1) over the credits record; without its overlay the win of
 * the record is saved all the same (SeqCeremony_SaveWithoutScene). */
void GameFlow_RunCupCeremony(CreditsRecord* credits);

/* ---- Castle ----------------------------------------------------------------------------------- */

/* 1..20 to 5..24 and back; 0 outside. */
int32_t Castle_IndexToRoom(int32_t index);
int32_t Castle_RoomToIndex(int32_t room);
/* The index's two table values; other indexes leave them unchanged. */
void Castle_GetTableEntry(int32_t index, int32_t* t1, int32_t* t2);
/* The room and table index of castle index 1..20 into the match record, and its table values. */
void Castle_SetRoomAndTable(int32_t index, int32_t* t1, int32_t* t2);
/* 2 for room group 1, 3 for group 2, else 1. */
int32_t Castle_GetGroupClass(int32_t room);
/* The first six team entries of the match record's entry record, byte 576 cleared. */
void Castle_CopyTeams(uint8_t* destination584, const MatchSession* session);
/* The move list's choice: two i16 (bytes 582 and 581) and the 96-byte entry byte 580 names. */
void Castle_CopyTeamEntry(uint8_t* destination100, const uint8_t* block584);
/* The castle dialog with the entry record: -1 for room group 2, else 0 when the cartridge was
 * ready, 1 when not. */
int32_t GameFlow_RunCastleDialog(const EntryRecord* entry);
/* The move list and the demonstration of the chosen member. */
void GameFlow_RunMoveDemo(MatchSession* session);

/* ---- Event and free battles ------------------------------------------------------------------- */

/* The event choice screen's value into the match record's mode code and room. */
void GameFlow_ApplyEventChoice(uint32_t choice);
/* The team-pair record of a battle to be kept: with its mode code and room, as the save's event
 * battle record; 1 when it was written. */
int32_t GameFlow_SaveBattleRecord(MatchSession* session);

#define FREE_BATTLE_ENTRIES 15
#define FREE_BATTLE_CHOICE_BYTES 9
/* The free-battle choice screen's block (92 bytes). */
typedef struct FreeBattleChoice {
    uint8_t reserved0[4];
    uint8_t values[8];
    uint8_t flag;
    uint8_t reserved13[3];
    /* Its i16 at 52 (block byte 68) is the free-battle table entry. */
    BattleRules rules;
    uint8_t players[MATCH_PLAYERS];
    /* Bit 0: cancelled; bits 1..2: the entry value; bits 3..7: the category. */
    uint8_t word88;
    /* Bit 7: each side fields two teams. */
    uint8_t byte89;
    uint8_t reserved90[2];
} FreeBattleChoice;
/* Entry 0..14 to its mode code and room; beyond: mode -1, room 4. */
void GameFlow_GetFreeBattleEntry(int32_t entry, int32_t* mode, int32_t* room);
/* Zeroed, then the 8 values and the flag byte of the 9-byte choice. */
void GameFlow_InitFreeBattleChoice(FreeBattleChoice* record, const uint8_t* choice);
/* The choice screen; 1 when a battle was chosen (the choice is applied then). */
int32_t GameFlow_RunFreeBattleSelect(uint8_t* choice);
void GameFlow_ApplyFreeBattleChoice(const FreeBattleChoice* block);

#ifdef __cplusplus
}

static_assert(sizeof(FreeBattleChoice) == 92 && offsetof(FreeBattleChoice, rules) == 16 &&
              offsetof(FreeBattleChoice, players) == 84 && offsetof(FreeBattleChoice, word88) == 88);
#endif
