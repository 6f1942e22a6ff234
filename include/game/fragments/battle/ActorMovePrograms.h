#pragma once

/* The helpers of the actor programs that show a move: the actor's asset request (busy, polled,
 * taken into the effect model table), the requests of a visual's assets and the row loader that
 * copies an animation row's action cue into the actor and its opponent. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;

/* The asset request's busy bits (4, 6, 7). */
int32_t Actor_AssetsBusy(struct BattleActor* actor);
/* Polls the request; its not-loaded bits (6, 7). */
int32_t Actor_PollAssets(struct BattleActor* actor);
/* Polls; once loaded, enters the assets into the effect model table and answers 1. */
int32_t Actor_TakeAssets(struct BattleActor* actor);
void Actor_RequestVisual(struct BattleActor* actor, int32_t id);
/* Table routines (they stay): the hold counter at -1 and the assets of visual 0 or of the move. */
void ActorRoutine_LoadVisual0(struct BattleActor* actor);
void ActorRoutine_LoadMoveVisual(struct BattleActor* actor);
void Actor_LoadRow(struct BattleActor* actor, int32_t row);
/* The move's visual against the opponent and its sound; the sound alone. Both are table routines. */
void Actor_QueueMoveVisualAndSound(struct BattleActor* actor);
void Actor_PlayMoveSound(struct BattleActor* actor);
/* Camera 1's shot, the effect kind and the action cue of the move's row. */
void Actor_LoadMoveRow(struct BattleActor* actor);

/* The move program. */
void ActorRoutine_BeginMove(struct BattleActor* actor);
void ActorRoutine_SetUpMove(struct BattleActor* actor);
void ActorRoutine_PlayMove(struct BattleActor* actor);
void Actor_PlayMoveFrame(struct BattleActor* actor);
void Actor_PlayRestMoveFrame(struct BattleActor* actor);
/* The lift (move 19 going up). */
void ActorRoutine_BeginLift(struct BattleActor* actor);
void ActorRoutine_SetUpLift(struct BattleActor* actor);
void ActorRoutine_PlayLift(struct BattleActor* actor);
/* The sink (move 91 going under). */
void ActorRoutine_BeginSink(struct BattleActor* actor);
void ActorRoutine_BeginSinkQuiet(struct BattleActor* actor);
void ActorRoutine_SetUpSink(struct BattleActor* actor);
void ActorRoutine_PlaySink(struct BattleActor* actor);
/* The charge (coming back up with the move). */
void ActorRoutine_BeginCharge(struct BattleActor* actor);
void ActorRoutine_SetUpCharge(struct BattleActor* actor);
void ActorRoutine_PlayCharge(struct BattleActor* actor);
/* Event kinds 22..25. */
void ActorRoutine_SetUpEventRow(struct BattleActor* actor);
void ActorRoutine_PlayEventRow(struct BattleActor* actor);
/* The send-out of another model. */
void ActorRoutine_BeginSendOut(struct BattleActor* actor);
void ActorRoutine_WaitSendOut(struct BattleActor* actor);
void ActorRoutine_PlaySendOut(struct BattleActor* actor);
/* The plain attack (the row of move 1). */
void ActorRoutine_BeginPlain(struct BattleActor* actor);
void ActorRoutine_SetUpPlain(struct BattleActor* actor);
void ActorRoutine_PlayPlain(struct BattleActor* actor);
void ActorRoutine_EndPlain(struct BattleActor* actor);

#ifdef __cplusplus
}
#endif
