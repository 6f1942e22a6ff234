#pragma once

/* Where the rules keep a member's volatile states in its Battler (bytes 13..17 and the counters
 * 18..29) and a side's conditions in its BattleSide (byte 11). A few of these bits are shown on the
 * screen (the substitute, airborne and underground) and so are fixed by the event snapshot; the
 * rest are the rules' own. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Battler byte 13 (flagsA). */
enum {
    BATTLER_A_NIGHTMARE = 0x01, /* the sleep drain */
    BATTLER_A_HEXED = 0x02, /* loses a quarter each turn */
    BATTLER_A_PROTECT = 0x04,
    BATTLER_A_IDENTIFIED = 0x08,
    BATTLER_A_KNOCK_OUT_COUNTDOWN = 0x10,
    BATTLER_A_ENDURE = 0x20,
};

/* Battler byte 14 (flags14). */
enum {
    BATTLER_14_CURL = 0x01,
    BATTLER_14_SURE_HIT = 0x02,
    BATTLER_14_CRITICAL_FOCUS = 0x04,
    BATTLER_14_STAT_GUARD = 0x08,
    BATTLER_14_RAGE = 0x10,
};

/* Battler byte 15 (flagsB). */
enum {
    BATTLER_B_STORING = 0x01,
    BATTLER_B_RAMPAGE = 0x02,
    BATTLER_B_MULTI_HIT = 0x04,
    BATTLER_B_FLINCH = 0x08,
    BATTLER_B_CHARGING = 0x10,
    /* The two semi-invulnerable states: A (underground), B (airborne). */
    BATTLER_B_UNDERGROUND = 0x20,
    BATTLER_B_AIRBORNE = 0x40,
};

/* Battler byte 16 (flagsC). */
enum {
    BATTLER_C_CONFUSED = 0x01,
    BATTLER_C_INFATUATED = 0x02,
    BATTLER_C_SUBSTITUTE = 0x10,
    BATTLER_C_MUST_RECHARGE = 0x20,
    BATTLER_C_ROLLING = 0x40,
    BATTLER_C_SEEDED = 0x80,
};

/* Battler byte 17 (flagsD). */
enum {
    BATTLER_D_TOXIC = 0x01,
    BATTLER_D_TRANSFORMED = 0x08,
    BATTLER_D_MOVE_LOCK = 0x10, /* the repeat lock */
    BATTLER_D_FAINT_LINK = 0x40,
    BATTLER_D_TRAPPING = 0x80,
};

/* Counters of bytes 18..29, by their byte offset in the Battler. */
enum {
    /* The turn counter of the storing, rampage, multi-hit, party-strike and rolling moves (for the
     * party strike the roster index of the member striking). */
    BATTLER_TURN_COUNTER = 18,
    BATTLER_HIT_COUNTER = 18,
    BATTLER_ROLLING_TURNS = 18,
    BATTLER_CONFUSION_TURNS = 19,
    BATTLER_TOXIC_COUNTER = 20,
    /* High nibble the disabled slot + 1 (until the first countdown), low nibble the turns left. */
    BATTLER_DISABLE = 21,
    BATTLER_REPEAT_TURNS = 22,
    /* Byte 23 is the knock-out countdown. */
    BATTLER_PROTECT_COUNTER = 24,
    BATTLER_RAGE_COUNTER = 25,
    BATTLER_DELAYED_COUNTDOWN = 26,
    BATTLER_BINDING_TURNS = 27,
    BATTLER_BINDING_MOVE = 28,
    BATTLER_ESCALATING_HITS = 29,
};

/* BattleSide byte 11 (conditionFlags). */
enum {
    SIDE_ENTRY_HAZARD = 0x01,
    SIDE_STATUS_GUARD = 0x04,
    SIDE_SPECIAL_SCREEN = 0x08,
    SIDE_PHYSICAL_SCREEN = 0x10,
};

/* BattleSide conditionTurns: the turns left of the side's conditions. */
enum {
    SIDE_TURNS_STATUS_GUARD = 0,
    SIDE_TURNS_SPECIAL_SCREEN = 1,
    SIDE_TURNS_PHYSICAL_SCREEN = 2,
};

/* Every bit of flags B: what a confused monster that hurts itself stops doing. */
#define BATTLER_B_ALL 0x7F

/* MonRecord status byte. */
enum {
    STATUS_SLEEP_MASK = 0x07,
    STATUS_POISONED = 0x08,
    STATUS_BURNED = 0x10,
    STATUS_FROZEN = 0x20,
    STATUS_PARALYSED = 0x40,
};

#ifdef __cplusplus
}
#endif
