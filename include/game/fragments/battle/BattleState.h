#pragma once

/* The battle overlay's own state and its entry. A mode runs the overlay with an arena (0..29) and
 * a BattleSetup (port/runtime/GameRecords.h); Battle_InitState turns the setup into the running
 * state: both Battlers, the shown members, the controllers, the time limits, the seed and the
 * battle thread (created, not started). The BattleContext is shared with the battle thread under
 * the hand-over rule of BattleEvents.h. */

#include "game/core/Pads.h"
#include "game/fragments/battle/BattleEvents.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/OsRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the battle's asset segment lies in the ROM, loaded into segment 1. */
#define BATTLE_ASSET_SEGMENT 1
#define BATTLE_ASSET_ROM_START 0x446E30u
#define BATTLE_ASSET_ROM_END 0x447D00u
/* Console bytes of each display-list buffer, before the summary bars' extra. */
#define BATTLE_DISPLAY_LIST_BYTES 0x20000u
/* Asset archives: images, messages, pictures. */
#define BATTLE_ASSET_FLAGS 0x43u

/* What the HUD shows of a side, following the events as they are played. */
typedef struct BattleShownMon {
    uint32_t nameHandle;
    float hp; /* counts toward the real value */
    uint16_t maxHp;
    uint16_t status;
    uint16_t dvWord;
    uint8_t level;
    uint8_t species;
    /* Byte 0: 1 when a member has a move its species cannot learn; from byte 1 on, 4 bits per
     * roster member (member i in byte 1 + i / 2, bit 4 (i mod 2) + slot). */
    uint8_t moveChecks[8];
} BattleShownMon;

/* A side's controllers and command menu. */
typedef struct BattleInput {
    PadState* pads[2];
    uint8_t partyRow;
    /* 1 when the side is shared and its member in play belongs to the second controller. */
    uint8_t secondController;
    uint8_t ports[2];
    /* 1 when none of the side's screen elements that hold it is animating. */
    uint8_t ready;
    uint8_t menuState;
    uint8_t requestedMenu;
    uint8_t computerCountdown;
    uint8_t reserved8[2];
    uint8_t aiDecision[2];
    uint8_t reserved12[4];
} BattleInput;

/* Timer flags. */
enum {
    BATTLE_TIMER_BATTLE_CLOCK = 0x1,
    BATTLE_TIMER_COMMAND_CLOCK = 0x2,
    BATTLE_TIMER_NOT_STARTED = 0x4,
};

/* The two clocks, counted in retraces. */
typedef struct BattleTimer {
    int32_t battleLimit;
    int32_t commandLimit;
    uint32_t battleElapsed;
    uint16_t commandElapsed;
    uint16_t secondsElapsed;
    uint16_t secondsTotal;
    uint8_t flags;
} BattleTimer;

/* A computer side's trainer-line triggers (64 bytes). */
#define BATTLE_LINE_ENTRIES 13
typedef struct BattleLineEntry {
    uint8_t kind;
    uint8_t mode;
    uint8_t argument;
    uint8_t message;
} BattleLineEntry;
typedef struct BattleLineTable {
    uint32_t kindsPresent;
    uint32_t kindsArmed; /* cleared at every turn start */
    uint8_t count;
    BattleLineEntry entries[BATTLE_LINE_ENTRIES];
} BattleLineTable;

/* The overlay's state, one instance for the whole battle. */
typedef struct BattleContext {
    BattleSetup* setup;
    BattleSide* sides[2];
    MonRecord* active[2];
    Battler* battlers[2];
    /* While set for a computer side, the computer chooses its commands. */
    uint8_t computerFlags[2];
    BattleShownMon shown[2];
    BattleInput input[2];
    uint8_t phase;
    /* The turn whose commands the record holds next. */
    int32_t recordIndex;
    BattleEventQueue events;
    /* Set by the idle messages so that the next pump runs at once. */
    uint8_t eventHold;
    /* Set by the message box while a trainer line must be shown. */
    uint8_t waitForLine;
    /* 2..11, or 0 and 1 to start with each side's greeting. */
    uint8_t idleState;
    uint8_t idleSecondPass;
    BattleTimer timer;
    uint32_t battleTimeUp;
    uint32_t commandTimeUp;
    BattleLineTable lines[2];
    uint8_t demonstration;
    uint8_t turnCounter; /* turns handed to the rules */
    uint8_t result;      /* 1 only for a replay stopped by the player */
    uint8_t exitCooldown;
    uint8_t randomTeams;
    /* The command request's silent flag. */
    uint8_t silentRequest;
    /* Set by the rules when the battle is over: their thread then returns. */
    uint8_t rulesOver;
    /* 1 while the rules' thread holds the run token. */
    uint8_t rulesRunning;
    /* The overlay's words: the loop runs while running is set; the HUD is drawn while hudVisible. */
    uint32_t running;
    uint32_t hudVisible;
    /* The battle's seed, also when the mode keeps no record. */
    uint32_t seed;
    ThreadRecord thread;
    MessageQueue queue;
    uint64_t queueBuffer;
} BattleContext;

extern BattleContext gBattle;

/* Overlay data, zero while nothing fills it: the two 8-byte side identities a Cartlink or default
 * battle gives its sides, and the trainer name of the default teams. */
extern uint8_t gBattleSideIdentities[2][8];
extern uint8_t gBattleDefaultTrainerName[7];

/* The overlay's entry: runs one battle in the arena over the setup; 1 when a replay was stopped by
 * the player, else 0. */
uint32_t Battle_OverlayEntry(uint32_t arena, void* setup);
void Battle_InitState(int32_t arena, BattleSetup* setup);
void Battler_InitFromMon(Battler* battler, const MonRecord* mon);
/* A side filled here when side 0's control mode is 0 and the battle is no demonstration. */
void Battle_BuildDefaultTeam(int32_t side);
void Battle_LoadCartlinkTeam(int32_t side);

#ifdef __cplusplus
}

static_assert(sizeof(BattleLineEntry) == 4 && sizeof(BattleLineTable) == 64, "a trainer-line table");
#endif
