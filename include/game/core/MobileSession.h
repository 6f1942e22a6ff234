#pragma once

/* What the state-18 handler and the Mobile Velodra overlay hand each other (96 bytes): the handler
 * allocates and zeroes it once per visit of the state, with the buffers the battles read; the mode
 * leaves its outcome and, for a battle, what to fight, and comes back to the screen it left. */

#include "game/core/BattleRules.h"
#include "game/core/MatchSession.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum MobileOutcome {
    /* Left from the top menu, or the cartridge choice cancelled. */
    MOBILE_OUTCOME_NONE = 0,
    /* The record buffer's battle as stored. */
    MOBILE_OUTCOME_RECORD = 1,
    /* The record buffer's battle with the player's side as side A. */
    MOBILE_OUTCOME_RECORD_SIDE = 2,
    /* The two team buffers under the rule-set buffer, with the battle option. */
    MOBILE_OUTCOME_TEAM = 3,
} MobileOutcome;

/* The resume block: the mode's selection fields, the port at byte 0 and the state to reopen at byte
 * 26 (0: start anew). */
#define MOBILE_RESUME_BYTES 31
#define MOBILE_RESUME_PORT 0
#define MOBILE_RESUME_STATE 26

typedef struct MobileSession {
    uint8_t reserved0[16];
    /* A MobileOutcome. */
    int32_t outcome;
    /* 1 with the third second-generation edition whose flag byte is set: the player's trainer
     * picture is 64/0 instead of 64/1. */
    int32_t playerVariant;
    /* For MOBILE_OUTCOME_TEAM: 3 - the item chosen on the last team-battle screen. */
    int32_t battleOption;
    uint8_t resume[MOBILE_RESUME_BYTES];
    uint8_t reserved59[5];
    TeamPairRecord* record;
    /* The player's team and the opponent's, in the form the battle set-up takes them. */
    TeamBlockSide* teams[2];
    BattleRules* rules;
} MobileSession;

#ifdef __cplusplus
}

static_assert(sizeof(MobileSession) == 96 && offsetof(MobileSession, outcome) == 16 &&
                  offsetof(MobileSession, playerVariant) == 20 && offsetof(MobileSession, battleOption) == 24 &&
                  offsetof(MobileSession, resume) == 28 && offsetof(MobileSession, record) == 64 &&
                  offsetof(MobileSession, teams) == 72 && offsetof(MobileSession, rules) == 88,
              "the mobile session");
#endif
