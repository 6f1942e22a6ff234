#pragma once

/* The mini-game mode (game state 10, and the attract sequence's demonstration): one static record
 * that the front end, every mini-game and the quiz read and write, and the resident loop around it
 * that maps the shared libraries, lets the front end choose a game, runs it, books its outcome and
 * returns to the front end until the mode ends. The mini-game library's operations on the record
 * are in game/fragments/minigame_library/MgSessionLibrary.h. Game threads only. */

#include "port/runtime/CrossCheck.h"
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
/* Bit 7 of a score's flag byte: a leader or the winner of the series. */
#define MG_FLAG_LEADER 0x80
/* What a series reset keeps of the flag byte. */
#define MG_FLAG_KEPT_BY_RESET 0x79

/* A roster entry (92 bytes): where the creature came from, then the creature. A default creature has
 * slot 0 and only its species, nickname (the species' name) and flag byte set. */
typedef struct MgRosterEntry {
    /* 0: a default creature; else its 1-based position in its party or box on the cartridge. */
    uint8_t slot;
    /* MG_BOX_PARTY: the party; else the box number 0..13. */
    uint8_t box;
    uint8_t reserved2[2];
    MonRecord mon;
} MgRosterEntry;

#define MG_BOX_PARTY 255
/* MgPlayer flags: the roster comes from the cartridge in the player's port; that cartridge has
 * been read. */
#define MG_PLAYER_FROM_CARTRIDGE 0x1u
#define MG_PLAYER_CARTRIDGE_READ 0x2u

/* One player (1,728 bytes). Roster position k always holds a creature of the k-th default species. */
typedef struct MgPlayer {
    /* The mini-games' own bytes. */
    uint8_t games[48];
    MgRosterEntry roster[MG_ROSTER_ENTRIES];
    /* Copied from the port's Cartlink slot: a u16, then the cartridge owner's name as game text in
     * the 14 bytes after it, always ended inside them. */
    uint8_t trainerCard[16];
    /* MG_PLAYER_FROM_CARTRIDGE, MG_PLAYER_CARTRIDGE_READ. */
    uint32_t flags;
    uint8_t reserved1724[4];
} MgPlayer;

/* A player's series score (24 bytes). */
typedef struct MgScore {
    int32_t tokens;
    /* Series games won with the creature of roster position k, at most 255. */
    uint8_t winsByCreature[MG_ROSTER_ENTRIES];
    /* Bit 0 first in the last results panel, bits 1 and 2 the front end's, bit 5 reached the goal,
     * bit 6 top score, bit 7 (MG_FLAG_LEADER) the winner. */
    uint8_t flags;
    uint8_t reserved23;
} MgScore;

/* The record (9,096 bytes). Its address is handed to every mini-game entry. */
typedef struct MgSession {
    MgPlayer players[MG_PLAYERS];
    /* The default creatures, one per roster position. */
    MgRosterEntry defaultRoster[MG_ROSTER_ENTRIES];
    /* The Cartlink poll mask in force when the mode stopped the polling; put back when it polls
     * again. */
    int32_t savedPollMask;
    uint8_t reserved8572[4];
    /* MG_kind: 0 single game, 1 game of a series, 4 demo play. */
    uint8_t kind;
    /* Computer strength 0..3. */
    uint8_t level;
    /* Bit p: player p is a person playing with their own roster. */
    uint8_t humans;
    /* The current mini-game's number. */
    uint8_t game;
    /* MG_mode: 0 none chosen, 1 and 2 the mode menu's first two choices (2 the series), 3..5 the
     * quiz modes, 6 quit asked from the quiz. */
    int32_t seriesMode;
    /* The tokens that win a series. */
    int32_t goal;
    uint8_t round[4];
    MgScore entries[MG_PLAYERS];
    /* 1 while a series game is being played, 0 otherwise. */
    int32_t seriesStarted;
    /* Bit g: mini-game g was played in the current cycle. */
    uint16_t played;
    /* Tallies in a row that ended with nobody gaining, at most 255. */
    uint8_t steadyCount;
    uint8_t reserved8695;
    /* The quiz reads the values at 2 and 3. */
    uint32_t placing[4];
    /* Per player and mini-game, the roster entry (own or default) the player uses. */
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
 * addresses of the mini-game core library's six session routines, in the order of MgLibraryRoutine.
 * The dispatcher calls them only through these addresses; each call does nothing while the address
 * names no host function. */
enum MgLibraryRoutine {
    MG_LIB_LOAD_ROSTERS = 0,
    /* MgSession_AssignCreatures. */
    MG_LIB_SET_HUMANS = 1,
    /* MgSession_TallySeriesWin. */
    MG_LIB_COUNT_CREATURE_USE = 2,
    MG_LIB_RESET_ROSTERS = 3,
    MG_LIB_INIT_CARTRIDGES = 4,
    MG_LIB_POLL_CARTRIDGES = 5,
    MG_LIB_ROUTINES = 6,
};
extern uint32_t gMgLibraryAddresses[MG_LIB_ROUTINES];

/* Runs the mode until it ends: start 0 normal play from the front end, 1 the next demo game. */
void MgSession_Dispatch(int32_t start);
/* Called by a mini-game that cannot run (no room for its screen, data it refuses) before it
 * returns: the loop books it as the other exit, as it does an absent overlay, so that a game select
 * whose computer chose it is not shown again to choose it for ever. */
void MgSession_MarkGameUnrun(void);
/* Books a finished mini-game: next is MG_NUMBER_END or MG_NUMBER_FRONT_END; returns next. */
int32_t MgSession_OnGameEnd(int32_t outcome, int32_t* next);
/* A tie-break request (kind 8) among the leaders (all players when leaders is 0). */
void MgSession_BuildTiebreakRequest(MgSession* record, QuizRequest* request, int32_t leaders);
/* The front end's quiz request, by the same rules as the loop's quiz. */
QuizRequest* MgSession_BuildQuizRequest(MgSession* record);
/* Kind 0, level 1, humans 1, game 5, series mode 0, then the series and placing resets. */
void MgSession_ResetSettings(MgSession* record);
/* From the goal on: goal 7, out of a series, round 0, 0, 0, 1, steady count 0, tokens 0, flags & 0x79. */
void MgSession_ResetSeries(int32_t* goal);
/* 0, 0, 1, 1. */
void MgSession_ResetPlacing(uint32_t* placing);
/* Kind 4, players 1. */
void QuizRequest_Init(QuizRequest* request);
/* Only that (human) player of the static request. */
void QuizRequest_SetPlayer(int32_t player);
/* Bits 0..3 of the source into the destination. */
void MgSession_CopyPlayerFlags(const uint8_t* source, uint8_t* destination);
/* The state snapshot's session members: MG_kind, MG_level, MG_humans, MG_game, MG_goal, MG_tokens
 * (the four players'), MG_played and MG_round (the four round bytes, then whether a series game is
 * being played and the steady count). Read by the retrace thread while the game is idle. */
void MgSession_WriteSnapshot(SnapshotSink* sink);
/* The demo order table's index (the last demo game played). */
uint8_t MgSession_GetDemoIndex(void);
void MgSession_SetDemoIndex(uint8_t index);

#ifdef __cplusplus
}

static_assert(sizeof(MgRosterEntry) == 92 && offsetof(MgRosterEntry, box) == 1 && offsetof(MgRosterEntry, mon) == 4);
static_assert(sizeof(MgPlayer) == 1728 && offsetof(MgPlayer, roster) == 48 && offsetof(MgPlayer, trainerCard) == 1704 &&
              offsetof(MgPlayer, flags) == 1720);
static_assert(sizeof(MgScore) == 24 && offsetof(MgScore, winsByCreature) == 4 && offsetof(MgScore, flags) == 22);
static_assert(sizeof(MgSession) == 9096 && offsetof(MgSession, defaultRoster) == 6912 &&
              offsetof(MgSession, savedPollMask) == 8568 && offsetof(MgSession, kind) == 8576 &&
              offsetof(MgSession, game) == 8579 && offsetof(MgSession, seriesMode) == 8580 &&
              offsetof(MgSession, goal) == 8584 && offsetof(MgSession, round) == 8588 &&
              offsetof(MgSession, entries) == 8592 && offsetof(MgSession, seriesStarted) == 8688 &&
              offsetof(MgSession, played) == 8692 && offsetof(MgSession, steadyCount) == 8694 &&
              offsetof(MgSession, placing) == 8696 && offsetof(MgSession, creatureUsed) == 8712);
static_assert(sizeof(QuizRequest) == 24 && offsetof(QuizRequest, players) == 14 &&
              offsetof(QuizRequest, quit) == 16 && offsetof(QuizRequest, game) == 20);
#endif
