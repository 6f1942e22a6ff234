#pragma once

/* The parts of the battle visuals that are not built yet, each one function under the name it will
 * keep, in the one file that later work replaces function by function
 * (game/src/fragments/battle/VisualsStandIns.cpp). Until then each does nothing or answers as a
 * battle without that part: the actor programs' rows are not there. */

#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;
/* ---- The actor programs ---- */
/* The routine of an actor program row whose routines are not there: the event's picture signals
 * given at once, as in a battle without its picture (the hold counter then releases it). */
void ActorProgram_PlayWithoutPicture(struct BattleActor* actor);

#ifdef __cplusplus
}
#endif
