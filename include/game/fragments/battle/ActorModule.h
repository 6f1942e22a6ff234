#pragma once

/* The actor module: the battle scene's commands for both actors, the per-frame step, the start of
 * a battle that loads both sides, the actor program each newly shown event starts, and the hold
 * counter that keeps the battle interface waiting for the picture. Main thread only. */

#include "game/fragments/battle/BattleActor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The intro path that always plays the long entrance. */
#define ACTOR_INTRO_LONG 5
/* Frames a new event holds the battle interface unless its routines say otherwise. */
#define ACTOR_EVENT_HOLD 100
/* The camera shot words event 90 draws from, the overlay's data. */
#define ACTOR_SHOT_WORDS 5

typedef struct ActorModule {
    uint8_t weatherShown;
    /* Set once a reaction was shortened because the side's shown hit points reached 0. */
    uint8_t faintShortened;
    int32_t introPath;
} ActorModule;
extern ActorModule gActorModule;
extern uint32_t gActorShotWords[ACTOR_SHOT_WORDS];

/* Puts this program's own rows into the actor program table (a table lifted from the overlay's data
 * is kept: the create command installs them only into an empty table). */
void ActorProgram_InstallResident(void);
int32_t ActorProgram_TableIsEmpty(void);

/* 0 create, 1 and 2 one frame, 3 start the battle; anything else nothing. 0. */
int32_t ActorSys_Command(int32_t command);
void ActorSys_Update(void);
void ActorSys_StartBattle(void);
void ActorSys_ChooseIntroPath(void);
void Actor_Load(BattleActor* actor);
void ActorSys_DispatchEvent(void);

/* The shown event as the actors see it. */
void BattleEvent_Post(int32_t side, int32_t kind, int32_t move);
/* 1 when nothing new is pending, else the new flag cleared and 0. */
int32_t BattleEvent_TakeNew(void);
/* One frame off a running hold; -1 holds until a routine sets another value. */
void BattleEvent_TickTimer(void);
void BattleEvent_SetTimer(int32_t frames);

/* The program starters of the callers that keep them in tables: the row on the side's actor. */
void ActorSys_StartProgram(int32_t side, int32_t row);
/* Row 31 after the view is made whole again and the cry stopped. */
void ActorSys_StartClosingProgram(int32_t side);
/* The side-0 actor's entrance: row 34 on the long intro path, else 24. */
void ActorSys_StartEntrance(void);

#ifdef __cplusplus
}
#endif
