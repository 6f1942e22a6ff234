// Mini-game 11's frame drawing: the background, the scene, the HUD and the library's screens by
// phase.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"

#include "Minigame11Internal.h"

#include <cstdint>

namespace {

using namespace Catch;

// Without the scene tree nothing calls the figures' and markers' callbacks or steps the figures'
// animations, which the rules wait on, nor draws the first two rows of caught items: the game does
// that itself, once a frame as the drawing would.
void StepWithoutScene() {
    CatchWork& w = gCatchWork;
    const auto step = [](SceneObject* object) {
        MgObj_CallDrawCallback(object);
        Anim_Step(object, gEffectClock);
    };
    for (SceneObject& o : w.players) {
        step(&o);
    }
    for (SceneObject& o : w.figures) {
        step(&o);
    }
    step(&w.thrower);
    for (MgObj* marker = w.markerPool.head; marker != nullptr; marker = marker->next) {
        MgObj_CallDrawCallback(&marker->node);
    }
    CatchHud_DrawCaughtRows(2, nullptr);
}

bool ShowsHud() {
    const CatchWork& w = gCatchWork;
    return !InDemo() && w.phase > CATCH_PHASE_TO_GAME && w.introVisible == 0;
}

void DrawScreens() {
    CatchWork& w = gCatchWork;
    switch (w.phase) {
    case CATCH_PHASE_FADE_IN:
    case CATCH_PHASE_INTRO:
    case CATCH_PHASE_TO_GAME:
        MgIntro_Draw(&w.intro);
        break;
    case CATCH_PHASE_PRESENT:
    case CATCH_PHASE_THROW:
    case CATCH_PHASE_THROW_END:
        if (!InDemo()) {
            CatchHud_DrawReactionTimes();
        }
        break;
    case CATCH_PHASE_TALLY:
        if (!InDemo()) {
            CatchHud_DrawReactionTimes();
        }
        if (gCatchVars.resultsUpdating != 0) {
            MgResult_Draw(&w.panel);
        }
        break;
    case CATCH_PHASE_RESULTS_START:
        if (!InDemo()) {
            CatchHud_DrawReactionTimes();
        }
        MgResult_Draw(&w.panel);
        break;
    case CATCH_PHASE_RESULTS:
        MgResult_Draw(&w.panel);
        break;
    case CATCH_PHASE_END_MENU:
        MgEndMenu_Draw();
        break;
    case CATCH_PHASE_FADE_OUT:
        if (w.introVisible != 0) {
            MgIntro_Draw(&w.intro);
        }
        if (w.endMenuVisible != 0) {
            MgEndMenu_Draw();
        }
        break;
    default:
        break;
    }
}

} // namespace

extern "C" {

void CatchGame_Draw(void) {
    Screen_BeginFrame();
    CatchGame_DrawFrame();
    Screen_EndFrame();
}

void CatchGame_DrawFrame(void) {
    CatchWork& w = gCatchWork;
    if (w.backdrop != nullptr) {
        Gfx_DrawFullScreenImage(w.backdrop);
    }
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    if (w.scene != nullptr) {
        Obj_DrawTree(w.scene);
    } else {
        StepWithoutScene();
    }
    if (ShowsHud()) {
        CatchHud_Draw();
    }
    DrawScreens();
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&w.demo);
}

} // extern "C"
