#pragma once

/* The actor routines of the events that are not moves: the telling of event kinds 48..54, the two
 * poses, hits, flashes, the row-253 and row-252 events, model loads, recalls, moves that bring
 * another model, swaps and changes, the closing and the camera approach. Each takes the actor; the
 * rows of the actor program table name them. Assets and models are polled, never waited for. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;

/* The telling program (event kinds 48..54). */
void ActorRoutine_TellStart(struct BattleActor* actor);
void ActorRoutine_TellLoad(struct BattleActor* actor);
void ActorRoutine_TellReady(struct BattleActor* actor);
void ActorRoutine_TellShow(struct BattleActor* actor);

void ActorRoutine_TwoPoseStart(struct BattleActor* actor);
void ActorRoutine_TwoPosePhases(struct BattleActor* actor);
void ActorRoutine_EffectsReset(struct BattleActor* actor);
void ActorRoutine_HitStart(struct BattleActor* actor);
void ActorRoutine_HitPhases(struct BattleActor* actor);
void ActorRoutine_ModelRefresh(struct BattleActor* actor);
void ActorRoutine_FlashStart(struct BattleActor* actor);
void ActorRoutine_FlashPhases(struct BattleActor* actor);

void Actor_Row253Hold(struct BattleActor* actor);
void Actor_Row253Timing(struct BattleActor* actor);
void ActorRoutine_Row253Start1(struct BattleActor* actor);
void ActorRoutine_Row253Start2(struct BattleActor* actor);
void ActorRoutine_Row253Start3(struct BattleActor* actor);
void ActorRoutine_Row253Phases(struct BattleActor* actor);
void ActorRoutine_Timer80(struct BattleActor* actor);
void ActorRoutine_Row253Hold2(struct BattleActor* actor);

void ActorRoutine_LoadModel1(struct BattleActor* actor);
void ActorRoutine_LoadModel2(struct BattleActor* actor);
void ActorRoutine_LoadModel3(struct BattleActor* actor);
void ActorRoutine_LoadModel4(struct BattleActor* actor);
void ActorRoutine_LoadModel5(struct BattleActor* actor);
void ActorRoutine_LoadModel6(struct BattleActor* actor);

void ActorRoutine_Assets294(struct BattleActor* actor);
void ActorRoutine_Recall(struct BattleActor* actor);
void ActorRoutine_RecallEnd(struct BattleActor* actor);
void ActorRoutine_Row252Steps(struct BattleActor* actor);

void Actor_MoveModel(struct BattleActor* actor);
void Actor_MoveShown(struct BattleActor* actor);
void Actor_MoveTiming(struct BattleActor* actor);
void ActorRoutine_ArgumentAssetsStart(struct BattleActor* actor);
void ActorRoutine_MoveStart(struct BattleActor* actor);
void ActorRoutine_MovePhases(struct BattleActor* actor);
void ActorRoutine_Move164Start(struct BattleActor* actor);
void ActorRoutine_MoveAnnounce(struct BattleActor* actor);
void ActorRoutine_MoveCry(struct BattleActor* actor);
void ActorRoutine_Move144Start(struct BattleActor* actor);
void ActorRoutine_Move144Ready(struct BattleActor* actor);
void ActorRoutine_Move144Phases(struct BattleActor* actor);

void ActorRoutine_SpeciesRefresh(struct BattleActor* actor);
void ActorRoutine_SwapStart(struct BattleActor* actor);
void ActorRoutine_SwapReady(struct BattleActor* actor);
void ActorRoutine_StatusChange(struct BattleActor* actor);
void ActorRoutine_ChangeStart(struct BattleActor* actor);
void ActorRoutine_ChangeReady(struct BattleActor* actor);
void ActorRoutine_Change(struct BattleActor* actor);

/* The two sweeps of a camera program round an actor, keyed on the side-0 actor's frame and ending at
 * frame k. */
struct CameraProgram;
void Actor_SweepCameraA(struct CameraProgram* program, struct BattleActor* actor, int32_t k);
void Actor_SweepCameraB(struct CameraProgram* program, struct BattleActor* actor, int32_t k);
/* The split views of the entrance (A short, B long) and the pair shown in two views. */
void ActorRoutine_SplitStart(struct BattleActor* actor);
void ActorRoutine_SplitSetUpA(struct BattleActor* actor);
void ActorRoutine_SplitSetUpB(struct BattleActor* actor);
void ActorRoutine_SplitViewA(struct BattleActor* actor);
void ActorRoutine_SplitViewB(struct BattleActor* actor);
void ActorRoutine_PairStartA(struct BattleActor* actor);
void ActorRoutine_PairStartB(struct BattleActor* actor);
void ActorRoutine_PairReadyA(struct BattleActor* actor);
void ActorRoutine_PairReadyB(struct BattleActor* actor);
void ActorRoutine_PairA(struct BattleActor* actor);
void ActorRoutine_PairB(struct BattleActor* actor);

void ActorRoutine_Closing(struct BattleActor* actor);
void ActorRoutine_CameraApproach(struct BattleActor* actor);
void ActorRoutine_Row252Announce(struct BattleActor* actor);
void ActorRoutine_Row252Wait(struct BattleActor* actor);
void ActorRoutine_ResetAnimation(struct BattleActor* actor);
void ActorRoutine_ProgramRestart(struct BattleActor* actor);

#ifdef __cplusplus
}
#endif
