#pragma once

/* The mini-game mode (game state 10, and the attract sequence's demonstration): one static record
 * that the front end, every mini-game and the quiz read and write, and the resident loop around it
 * that maps the shared libraries, lets the front end choose a game, runs it, books its outcome and
 * returns to the front end until the mode ends. Game threads only. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_PLAYERS 4
#define MG_ROSTER_ENTRIES 18
#define MG_GAME_COUNT 12
/* Numbers the front end and the outcome book-keeping hand the loop besides 0..11. */
#define MG_NUMBER_FRONT_END (-1)
#define MG_NUMBER_QUIZ 254
#define MG_NUMBER_END 255
/* MG_kind of demo play. */
#define MG_KIND_DEMO 4
/* Bit 7 of a player entry's flag byte: a leader or the winner of the series. */
#define MG_FLAG_LEADER 0x80
/* What a series reset keeps of the flag byte. */
#define MG_FLAG_KEPT_BY_RESET 0x79

/* A roster entry: a state word and the creature (92 bytes). */
typedef struct MgRosterEntry {
    uint32_t state;
    MonRecord mon;
} MgRosterEntry;

/* One player's block (1,728 bytes). */
typedef struct MgPlayerBlock {
    /* The mini-games' own bytes. */
    uint8_t games[48];
    MgRosterEntry roster[MG_ROSTER_ENTRIES];
    /* The player's Cartlink cartridge identity. */
    uint8_t cartridge[16];
    /* Bit 0: the roster came from the player's cartridge; bit 1: locked, not reloaded. */
    uint32_t flags;
    uint8_t reserved1724[4];
} MgPlayerBlock;

/* A player's series entry (24 bytes). */
typedef struct MgPlayerEntry {
    int32_t tokens;
    uint8_t reserved4[18];
    uint8_t flags;
    uint8_t reserved23;
} MgPlayerEntry;

/* The record (9,096 bytes). Its address is handed to every mini-game entry. */
typedef struct MgSession {
    MgPlayerBlock players[MG_PLAYERS];
    MgRosterEntry defaultRoster[MG_ROSTER_ENTRIES];
    /* The Cartlink accessory status remembered when the mode starts. */
    uint8_t adapterStatus[8];
    /* 0 normal play, 4 demo play; the front end sets others. */
    uint8_t kind;
    /* Computer strength 0..3. */
    uint8_t level;
    /* Bit p: player p is human. */
    uint8_t humans;
    /* The current mini-game's number. */
    uint8_t game;
    /* 0 single games, 1 and 2 series states, 3..5 result kinds, 6 quit asked from the quiz. */
    int32_t seriesMode;
    /* The tokens that win a series. */
    int32_t goal;
    uint8_t round[4];
    MgPlayerEntry entries[MG_PLAYERS];
    int32_t seriesCounter;
    uint16_t played;
    uint8_t seriesFlag;
    uint8_t reserved8695;
    /* The quiz reads the values at 2 and 3. */
    uint32_t placing[4];
    /* Per player and mini-game, the roster entry the player used. */
    MgRosterEntry* creatureUsed[MG_PLAYERS][MG_GAME_COUNT];
} MgSession;

/* The request handed to the quiz overlay (24 bytes). */
typedef struct QuizRequest {
    /* 4 or 6 from the front end, 8 for a series tie-break. */
    uint16_t kind;
    uint8_t difficulty;
    uint8_t reserved3[11];
    /* Bit p: human player p, bit p + 4: computer player p. */
    uint8_t players;
    /* The winner 0..3, written by the quiz. */
    uint8_t answer;
    /* Non-zero when the players chose to quit, written by the quiz. */
    uint32_t quit;
    uint8_t game;
    uint8_t reserved21[3];
} QuizRequest;

extern MgSession gMgSession;
extern QuizRequest gQuizRequest;

/* Resident game data, filled from the cartridge image when the data images are lifted: the console
 * addresses of the mini-game core library's six record routines, in the order of MgLibraryRoutine. */
enum MgLibraryRoutine {
    MG_LIB_LOAD_ROSTERS = 0,
    MG_LIB_SET_HUMANS = 1,
    MG_LIB_COUNT_CREATURE_USE = 2,
    MG_LIB_RESET_ROSTERS = 3,
    MG_LIB_INIT_CARTRIDGES = 4,
    MG_LIB_POLL_CARTRIDGES = 5,
    MG_LIB_ROUTINES = 6,
};
extern uint32_t gMgLibraryAddresses[MG_LIB_ROUTINES];

/* Runs the mode until it ends: start 0 normal play from the front end, 1 the next demo game. */
void MgSession_Dispatch(int32_t start);
/* Books a finished mini-game: next is MG_NUMBER_END or MG_NUMBER_FRONT_END; returns next. */
int32_t MgSession_OnGameEnd(int32_t outcome, int32_t* next);
/* A tie-break request (kind 8) among the leaders (all players when leaders is 0). */
void MgSession_BuildTiebreakRequest(MgSession* record, QuizRequest* request, int32_t leaders);
/* The front end's quiz request, by the same rules as the loop's quiz. */
QuizRequest* MgSession_BuildQuizRequest(MgSession* record);
/* Kind 0, level 1, humans 1, game 5, series mode 0, then the series and placing resets. */
void MgSession_ResetSettings(MgSession* record);
/* From the goal on: goal 7, counter 0, round 0, 0, 0, 1, series flag 0, tokens 0, flags & 0x79. */
void MgSession_ResetSeries(int32_t* goal);
/* 0, 0, 1, 1. */
void MgSession_ResetPlacing(uint32_t* placing);
/* Kind 4, players 1. */
void QuizRequest_Init(QuizRequest* request);
/* Only that (human) player of the static request. */
void QuizRequest_SetPlayer(int32_t player);
/* Bits 0..3 of the source into the destination. */
void MgSession_CopyPlayerFlags(const uint8_t* source, uint8_t* destination);
/* The demo order table's index (the last demo game played). */
uint8_t MgSession_GetDemoIndex(void);
void MgSession_SetDemoIndex(uint8_t index);

/* The mini-game core library's routines, reached through their console addresses; each does
 * nothing while the library is not linked (its address names no host function). */
void MgSession_LoadRosters(MgSession* record, uint8_t players, int32_t flag);
void MgSession_SetHumans(MgSession* record, uint8_t humans);
void MgSession_CountCreatureUse(MgSession* record, int32_t game);
void MgSession_ResetRosters(MgSession* record);
void MgSession_InitCartridges(MgSession* record);
void MgSession_PollCartridges(MgSession* record);

#ifdef __cplusplus
}

static_assert(sizeof(MgRosterEntry) == 92 && sizeof(MgPlayerBlock) == 1728 &&
              offsetof(MgPlayerBlock, roster) == 48 && offsetof(MgPlayerBlock, cartridge) == 1704 &&
              offsetof(MgPlayerBlock, flags) == 1720);
static_assert(sizeof(MgPlayerEntry) == 24 && offsetof(MgPlayerEntry, flags) == 22);
static_assert(sizeof(MgSession) == 9096 && offsetof(MgSession, defaultRoster) == 6912 &&
              offsetof(MgSession, adapterStatus) == 8568 && offsetof(MgSession, kind) == 8576 &&
              offsetof(MgSession, game) == 8579 && offsetof(MgSession, seriesMode) == 8580 &&
              offsetof(MgSession, goal) == 8584 && offsetof(MgSession, round) == 8588 &&
              offsetof(MgSession, entries) == 8592 && offsetof(MgSession, seriesCounter) == 8688 &&
              offsetof(MgSession, played) == 8692 && offsetof(MgSession, seriesFlag) == 8694 &&
              offsetof(MgSession, placing) == 8696 && offsetof(MgSession, creatureUsed) == 8712);
static_assert(sizeof(QuizRequest) == 24 && offsetof(QuizRequest, players) == 14 &&
              offsetof(QuizRequest, quit) == 16 && offsetof(QuizRequest, game) == 20);
#endif
