// The options screen's screen saver: the idle count, its random place, its animation's turns and
// the monster's view.

#include "game/fragments/options/Options.h"

#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/graphics/Animation.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kWakeButtons = PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN;
constexpr std::int32_t kIdleSeconds = 15;
constexpr std::int32_t kEyePitch = 1820;
constexpr float kEyeDistance = 1250.0f;

void PlaceAtRandom(OptionsSaver& saver) {
    const std::uint32_t x = Random_LibNext() % 640;
    const std::uint32_t y = Random_LibNext() % 480;
    saver.position[0] = static_cast<float>(static_cast<std::int32_t>(x) - 320);
    saver.position[1] = static_cast<float>(240 - static_cast<std::int32_t>(y));
    saver.position[2] = -579.0f;
    saver.rotation = static_cast<std::uint16_t>(Random_LibNext());
}

} // namespace

extern "C" {

float gOptionsSaverScale;

void Options_SetUpSaverView(ModelView* view) {
    view->scale *= gOptionsSaverScale;
    SceneNode* tree = view->cameraTree;
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        Vec3f_AddPolar(&camera->target, &camera->eye, kEyePitch, 0, kEyeDistance);
    }
}

void Options_StepSaverMonster(OptionsSaver* saver, ModelView* view) {
    if (saver->running == 0 || view->object == nullptr || !Obj_IsAnimAtEnd(view->object)) {
        return;
    }
    Options_SaverAnimationEnded(saver);
    // Stopped first, so that the next animation starts from its first frame even when it is the same.
    Obj_LoadAnimation(view->loader, view->object, -1);
    Obj_LoadAnimation(view->loader, view->object, saver->animation);
}

void Options_UpdateSaver(OptionsSaver* saver, uint16_t pressed) {
    if ((pressed & kWakeButtons) != 0) {
        saver->running = 0;
        saver->idleFrames = 0;
        return;
    }
    if (saver->running != 0) {
        return;
    }
    if (++saver->idleFrames >= Video_GetFramesPerSecond() * kIdleSeconds) {
        saver->running = 1;
        saver->animation = 2;
        PlaceAtRandom(*saver);
    }
}

void Options_SaverAnimationEnded(OptionsSaver* saver) {
    saver->animation = static_cast<std::int16_t>(saver->animation == 2 ? 0 : 2);
    if (saver->animation == 0) {
        PlaceAtRandom(*saver);
    }
}

} // extern "C"
