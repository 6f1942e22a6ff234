// The actor program table's rows as this program places its routines: which row an event starts is
// the event choice's, and each row holds one program's routines in the order they hand over.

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
    {6, {ActorRoutine_BeginLift, ActorRoutine_SetUpLift, ActorRoutine_PlayLift}},
    {7, {ActorRoutine_BeginSink, ActorRoutine_SetUpSink, ActorRoutine_PlaySink}},
    {8, {ActorRoutine_BeginCharge, ActorRoutine_SetUpEventRow, ActorRoutine_PlayEventRow}},
    {9,
     {ActorRoutine_BeginStatusEvent, ActorRoutine_RequestStatusVisual, ActorRoutine_SetUpStatusEvent,
      ActorRoutine_PlayStatusEvent}},
    {15, {ActorRoutine_BeginCharge, ActorRoutine_SetUpCharge, ActorRoutine_PlayCharge}},
    {16, {ActorRoutine_BeginSendOut, ActorRoutine_WaitSendOut, ActorRoutine_PlaySendOut}},
    {22, {ActorRoutine_BeginPlain, ActorRoutine_SetUpPlain, ActorRoutine_PlayPlain}},
    {31, {ActorRoutine_LoadWeatherVisual, ActorRoutine_PlaySpecialEvent}},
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
