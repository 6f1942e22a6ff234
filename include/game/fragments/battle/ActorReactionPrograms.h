#pragma once

/* The actor programs of the target's reaction to a move, of the status events (kinds 6 and 60..89)
 * and of the special events of a battle's opening and close (kinds 92..105). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;

/* The hold at -1, and the assets of the move's visual for the moves whose reaction has its own. */
void Actor_LoadReactionVisual(struct BattleActor* actor);
/* The species' 16-byte shot record over the first 16 bytes of shot 39. */
#define ACTOR_SPECIES_SHOT_OFFSET 57488u
void Actor_ReadSpeciesExtra(struct BattleActor* actor);
void Actor_LoadReactionRow(struct BattleActor* actor);
void Actor_StartHitReaction(struct BattleActor* actor);
void Actor_SetReactionLength(struct BattleActor* actor, int32_t frames);
void Actor_EndReaction(struct BattleActor* actor);

/* The reaction program and its frame routines by event kind. */
void ActorRoutine_BeginReaction(struct BattleActor* actor);
void ActorRoutine_SetUpReaction(struct BattleActor* actor);
void ActorRoutine_PlayReaction(struct BattleActor* actor);
void ActorRoutine_ReactHit(struct BattleActor* actor);
void ActorRoutine_ReactUnderground(struct BattleActor* actor);
void ActorRoutine_ReactAirborne(struct BattleActor* actor);
void ActorRoutine_ReactRest(struct BattleActor* actor);
void ActorRoutine_ReactEffect(struct BattleActor* actor);
void ActorRoutine_ReactHold(struct BattleActor* actor);
void ActorRoutine_ReactHoldQuiet(struct BattleActor* actor);
void ActorRoutine_ReactRelease(struct BattleActor* actor);
void ActorRoutine_ReactLook(struct BattleActor* actor);
void ActorRoutine_ReactLookQuiet(struct BattleActor* actor);
void ActorRoutine_ReactLookRest(struct BattleActor* actor);
void ActorRoutine_ShortenOnFaint(struct BattleActor* actor);

/* The status-event program. */
void ActorRoutine_BeginStatusEvent(struct BattleActor* actor);
void ActorRoutine_RequestStatusVisual(struct BattleActor* actor);
void ActorRoutine_SetUpStatusEvent(struct BattleActor* actor);
void ActorRoutine_PlayStatusEvent(struct BattleActor* actor);

/* The special-event program. */
void ActorRoutine_LoadWeatherVisual(struct BattleActor* actor);
void ActorRoutine_PlaySpecialEvent(struct BattleActor* actor);

#ifdef __cplusplus
}
#endif
