// The helpers every move program's routines begin with: waiting for the actor's assets and loading
// an animation row's action cue.

#include "game/fragments/battle/ActorMovePrograms.h"

#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/CrossCheck.h"

#include <cstdint>

namespace {

constexpr std::int32_t kBusyBits = 0xD0;
constexpr std::int32_t kNotLoadedBits = 0xC0;

void SetHold(std::int16_t value) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->hold = value;
    }
}

void CopyOrigin(BattleActor* to, const std::uint8_t* bytes) {
    for (int i = 0; i < 3; ++i) {
        to->originOffset[i] = static_cast<std::int8_t>(bytes[i]);
    }
    to->originKind = bytes[3];
}

} // namespace

extern "C" {

int32_t Actor_AssetsBusy(BattleActor* actor) {
    return actor->assets.state & kBusyBits;
}

int32_t Actor_PollAssets(BattleActor* actor) {
    AnimRequest_Poll(&actor->assets);
    return actor->assets.state & kNotLoadedBits;
}

int32_t Actor_TakeAssets(BattleActor* actor) {
    const bool loaded = Actor_PollAssets(actor) == 0;
    Port_XcheckMoveLoad(loaded ? 1u : 0u);
    if (!loaded) {
        return 0;
    }
    BattleVis_RegisterLoadedAssets(&actor->assets);
    return 1;
}

void Actor_RequestVisual(BattleActor* actor, int32_t id) {
    BattleVis_LoadVisualAssets(&actor->assets, id);
}

void ActorRoutine_LoadVisual0(BattleActor* actor) {
    SetHold(-1);
    Actor_RequestVisual(actor, 0);
}

void ActorRoutine_LoadMoveVisual(BattleActor* actor) {
    SetHold(-1);
    Actor_RequestVisual(actor, actor->moveId);
}

void Actor_LoadRow(BattleActor* actor, int32_t row) {
    Port_XcheckMoveChoice(actor == gBattleActors[0] ? 1u : 0u, static_cast<std::uint32_t>(row));
    const std::uint8_t* r = Actor_AnimRow(actor, row);
    actor->bodyAnim = r[0];
    actor->texAnim = r[1];
    actor->anchorA = r[2];
    actor->anchorB = r[3];
    actor->startFrame = r[6];
    actor->cueFrame = r[9];
    actor->endFrame = r[10];
    actor->hitFrame = static_cast<std::int8_t>(r[11]);
    CopyOrigin(actor, r + 12);
    if (BattleActor* other = Actor_Opponent(actor)) {
        CopyOrigin(other, r + 16);
    }
}

} // extern "C"
