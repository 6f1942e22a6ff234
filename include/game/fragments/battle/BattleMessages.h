#pragma once

/* The playback of the shown event on the battle screen (main thread): its message box and trainer
 * line, and both sides' hit-point, member and status changes; and the trainer lines of computer
 * sides, which the rules fire into their events (rules' thread) from the triggers set up at the
 * battle's start. */

#include "game/fragments/battle/BattleEvents.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Trainer-line modes. */
enum {
    BATTLE_LINE_NEVER = 0,
    BATTLE_LINE_ALWAYS = 1,
    BATTLE_LINE_ONCE = 2,
    /* Fires, then fires on a coin flip. */
    BATTLE_LINE_FIRST_THEN_FLIP = 3,
    BATTLE_LINE_FLIP = 4,
};

/* The overlay entry's set-up of the screen elements and the message box. */
void BattleMsg_Setup(int32_t demonstration);
/* Each frame: the shown event's message box and trainer line. */
void BattleMsg_Update(void);
/* The commentary's and the battle log's hooks for the event's messages. */
void BattleMsg_RunHooks(const BattleEvent* event);

/* Each frame: the shown event's changes and statuses of side 0, then side 1. */
void BattleShown_Update(void);
/* The event's changes and statuses without animation, then its message hooks. */
void BattleShown_ApplyAtOnce(BattleEvent* event);

/* The battle's start: each computer side's triggers, the defaults of its class and its bank's own. */
void BattleLine_Init(void);
/* A present trigger kind of a computer side (with lines) armed for this turn. */
void BattleLine_Arm(int32_t side, int32_t kind);
int32_t BattleLine_HasKind(int32_t side, int32_t kind);
/* Ignored once the table is full. */
void BattleLine_AddEntry(int32_t side, int32_t kind, int32_t mode, int32_t argument, int32_t message);
/* Kinds 1..7 firing every time, messages 12..18. */
void BattleLine_AddDefaults(int32_t side);
/* When the kind is armed for the computer side, the best entry of the kind for the argument may
 * fire into the event as its trainer line, shown for count frames after the delay. */
void BattleEvent_TryTrainerLine(BattleEvent* event, int32_t side, int32_t delay, int32_t count, int32_t kind,
                                int32_t argument);

#ifdef __cplusplus
}
#endif
