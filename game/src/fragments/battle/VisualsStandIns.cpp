// The battle visuals' parts that are not built yet. Each function here goes when its part is
// built; until then it does nothing or answers as a scene without that part. A test plays its own
// fakes through them.

#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisualsStandIns.h"

namespace {

Game::Battle::VisualsStandInFakes sFakes;

template <typename F, typename... A>
void Play(const F& fake, A... arguments) {
    if (fake) {
        fake(arguments...);
    }
}

} // namespace

namespace Game::Battle {

void SetVisualsStandInFakesForTests(const VisualsStandInFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : VisualsStandInFakes{};
}

} // namespace Game::Battle

extern "C" {

void ActorProgram_PlayWithoutPicture(BattleActor* actor) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= BATTLE_SCENELESS_SIGNALS;
    }
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

void Camera_EndSplit(void) {}

void Camera_SetProgram1(BattleActor* /*actor*/, int32_t /*row*/) {}

void Camera_SetShot1(uint32_t /*shot*/) {}

int32_t Camera_LoadIntroPath(int32_t path) {
    return path;
}

void Camera_Command(int32_t command, SceneCamera* /*main*/, SceneCamera* /*second*/) {
    Play(sFakes.cameraCommand, command);
}

void Camera_StartShake(int32_t /*amplitude*/) {}

void BattleVis_PointAlongView(float /*distance*/, Vec3f* out) {
    *out = Vec3f{0.0f, 0.0f, 0.0f};
}

int16_t BattleVis_SnapshotYaw(void) {
    return 0;
}

void Camera_GetOrbitPoint(Vec3f* out) {
    *out = Vec3f{0.0f, 0.0f, 0.0f};
}

void BattleVis_CaptureCamera(SceneCamera* /*camera*/) {}

void BattleVis_DrawEffects3D(SceneCamera* /*camera*/) {}

void BattleVis_DrawEffects2D(SceneCamera* /*camera*/) {}

float MoveVis_WaterHeightAt(float /*x*/, float /*z*/) {
    return 0.0f;
}

float MoveVis_WaterSlopeAt(float /*x*/, float /*z*/) {
    return 0.0f;
}

float MoveVis_VortexShrink(void) {
    return 1.0f;
}

void MoveVis_ResetPrograms(void) {
    Play(sFakes.resetPrograms);
}

} // extern "C"
