#pragma once

/* The parts of the battle visuals that are not built yet, each one function under the name it will
 * keep, in the one file that later work replaces function by function
 * (game/src/fragments/battle/VisualsStandIns.cpp). Until then each does nothing or answers as a
 * battle without that part: no move-effect program runs and the actor programs' rows are not
 * there. */

#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
#include <functional>
extern "C" {
#endif

struct BattleActor;
/* ---- The actor programs ---- */
/* The routine of an actor program row whose routines are not there: the event's picture signals
 * given at once, as in a battle without its picture (the hold counter then releases it). */
void ActorProgram_PlayWithoutPicture(struct BattleActor* actor);

/* ---- The move-effect programs ---- */
void MoveVis_ResetPrograms(void);
/* The water surface under (x, z): its height (0 without water) and its slope in degrees. */
float MoveVis_WaterHeightAt(float x, float z);
float MoveVis_WaterSlopeAt(float x, float z);
/* The vortex's shrink factor (1.0 without a vortex). */
float MoveVis_VortexShrink(void);

#ifdef __cplusplus
}

namespace Game::Battle {
// What a test plays in place of the visuals' stand-ins; an empty member keeps the stand-in's own.
struct VisualsStandInFakes {
    std::function<void()> resetPrograms;
};
// Null puts the stand-ins' own answers back.
void SetVisualsStandInFakesForTests(const VisualsStandInFakes* fakes);
} // namespace Game::Battle
#endif
