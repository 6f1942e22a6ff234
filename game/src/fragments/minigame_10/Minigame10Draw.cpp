// Mini-game 10's frame: the background, the stage and the screens over it by state.

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"

#include "Minigame10Internal.h"

#include <cstdint>

namespace {

using namespace Mg10;

// The stage; without its tree the game calls the rule-carrying callbacks itself.
void DrawStage() {
    Mg10Game& g = gMg10;
    Obj_DrawTree(g.stage);
    if (g.stage != nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        MgObj_CallDrawCallback(&g.creatures[p]);
        for (SceneObject& splash : g.splashObjs[p]) {
            MgObj_CallDrawCallback(&splash);
        }
    }
}

void DrawPause() {
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
}

} // namespace

extern "C" {

void Minigame10_Draw(void) {
    Screen_BeginFrame();
    Minigame10_DrawScene();
    Screen_EndFrame();
}

void Minigame10_DrawScene(void) {
    Mg10Game& g = gMg10;
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (g.background != nullptr) {
        Gfx_DrawFullScreenImage(g.background);
    }
    if (g.paused == 0) {
        Gfx_TickEffectClock();
    }
    DrawStage();
    switch (g.state) {
    case MG10_STATE_PLAY:
    case MG10_STATE_WAIT:
    case MG10_STATE_COUNTDOWN:
    case MG10_STATE_DEV_MENU:
        DrawPause();
        break;
    case MG10_STATE_FADE_IN:
    case MG10_STATE_OPENING:
    case MG10_STATE_THROW_IN:
        if (!InDemo()) {
            MgIntro_Draw(&g.intro);
        }
        break;
    case MG10_STATE_END_MENU:
        MgEndMenu_Draw();
        break;
    case MG10_STATE_RESULTS:
        MgResult_Draw(&g.panel);
        break;
    case MG10_STATE_LEAVE:
    case MG10_STATE_REPLAY:
        if (g.fadeMode == MG_LEAVE_DRAW_OPENING) {
            MgIntro_Draw(&g.intro);
        } else if (g.fadeMode == MG_LEAVE_DRAW_END_MENU) {
            MgEndMenu_Draw();
        } else if (g.fadeMode == MG_LEAVE_DRAW_PAUSED) {
            DrawPause();
        }
        break;
    default:
        break;
    }
    if (InDemo()) {
        MgDemo_Draw(&g.demo);
    }
}

} // extern "C"
