// The actor program table's rows as this program places its routines: which row an event starts is
// the event choice's, and each row holds one program's routines in the order they hand over. By
// event: 2 moves, 4 reactions, 5 a faint, 6 and 7 the turns that go up and under, 8 kinds 22..25,
// 9 status events, 11, 13, 15 and 22 moves 164, 144, 91 and 251, 12 changes, 16 a hit on oneself,
// 17 hits, 18 recalls, 19 waking, 20 confusion, 21 a broken substitute, 23 the model back after
// move 251, 24 and 34 the entrances, 25 status changes, 26 and 33 the pairs, 28 tellings, 29 and 30
// the close, 31 special events, 32 a fainted member withdrawn.

#include "game/fragments/battle/ActorEventRoutines.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/ActorMovePrograms.h"
#include "game/fragments/battle/ActorReactionPrograms.h"

#include <cstring>

namespace {

struct Row {
    int index;
    ActorRoutine routines[ACTOR_SLOTS];
};

const Row kRows[] = {
    {0, {ActorRoutine_Idle}},
    {1, {ActorRoutine_Settle}},
    {2, {ActorRoutine_BeginMove, ActorRoutine_SetUpMove, ActorRoutine_PlayMove}},
    {4, {ActorRoutine_BeginReaction, ActorRoutine_SetUpReaction, ActorRoutine_PlayReaction}},
    {5,
     {ActorRoutine_Row253Start1, ActorRoutine_Row253Start2, ActorRoutine_Row253Start3, ActorRoutine_Row253Phases}},
    {6, {ActorRoutine_BeginLift, ActorRoutine_SetUpLift, ActorRoutine_PlayLift}},
    {7, {ActorRoutine_BeginSink, ActorRoutine_SetUpSink, ActorRoutine_PlaySink}},
    {8, {ActorRoutine_BeginCharge, ActorRoutine_SetUpEventRow, ActorRoutine_PlayEventRow}},
    {9,
     {ActorRoutine_BeginStatusEvent, ActorRoutine_RequestStatusVisual, ActorRoutine_SetUpStatusEvent,
      ActorRoutine_PlayStatusEvent}},
    {11, {ActorRoutine_Move164Start, ActorRoutine_MoveAnnounce, ActorRoutine_MoveCry}},
    {12, {ActorRoutine_ChangeStart, ActorRoutine_ChangeReady, ActorRoutine_Change}},
    {13, {ActorRoutine_Move144Start, ActorRoutine_Move144Ready, ActorRoutine_Move144Phases}},
    {15, {ActorRoutine_BeginCharge, ActorRoutine_SetUpCharge, ActorRoutine_PlayCharge}},
    {16, {ActorRoutine_BeginPlain, ActorRoutine_SetUpPlain, ActorRoutine_PlayPlain}},
    {17, {ActorRoutine_EffectsReset, ActorRoutine_HitStart, ActorRoutine_HitPhases}},
    {18, {ActorRoutine_Assets294, ActorRoutine_Recall, ActorRoutine_RecallEnd}},
    {19, {ActorRoutine_TwoPoseStart, ActorRoutine_TwoPosePhases}},
    {20, {ActorRoutine_ModelRefresh, ActorRoutine_FlashStart, ActorRoutine_FlashPhases}},
    {21, {ActorRoutine_LoadModel4, ActorRoutine_LoadModel5, ActorRoutine_LoadModel6}},
    {22, {ActorRoutine_BeginSendOut, ActorRoutine_WaitSendOut, ActorRoutine_PlaySendOut}},
    {23, {ActorRoutine_SpeciesRefresh, ActorRoutine_LoadModel1, ActorRoutine_LoadModel2, ActorRoutine_LoadModel3}},
    {24, {ActorRoutine_SplitStart, ActorRoutine_SplitSetUpA, ActorRoutine_SplitViewA}},
    {25, {ActorRoutine_LoadModel4, ActorRoutine_LoadModel5, ActorRoutine_StatusChange}},
    {26, {ActorRoutine_PairStartA, ActorRoutine_PairReadyA, ActorRoutine_PairA}},
    {28, {ActorRoutine_TellStart, ActorRoutine_TellLoad, ActorRoutine_TellReady, ActorRoutine_TellShow}},
    {29, {ActorRoutine_Row252Announce, ActorRoutine_Row252Wait}},
    {30, {ActorRoutine_Closing, ActorRoutine_CameraApproach}},
    {31, {ActorRoutine_LoadWeatherVisual, ActorRoutine_PlaySpecialEvent}},
    {32, {ActorRoutine_Timer80, ActorRoutine_Row253Hold2}},
    {33, {ActorRoutine_PairStartB, ActorRoutine_PairReadyB, ActorRoutine_PairB}},
    {34, {ActorRoutine_SplitStart, ActorRoutine_SplitSetUpB, ActorRoutine_SplitViewB}},
};

} // namespace

extern "C" {

void ActorProgram_InstallResident(void) {
    std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
    for (const Row& row : kRows) {
        std::memcpy(gActorProgramTable[row.index], row.routines, sizeof row.routines);
    }
}

int32_t ActorProgram_TableIsEmpty(void) {
    for (const auto& row : gActorProgramTable) {
        for (ActorRoutine r : row) {
            if (r != nullptr) {
                return 0;
            }
        }
    }
    return 1;
}

} // extern "C"
