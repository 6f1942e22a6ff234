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

#ifdef __cplusplus
}
#endif
