// Mini-game 7's frame: the scene, then by phase the opening screen, the results panel with the
// highlights, the after-game menu, the pause menu and the demo label.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/SceneDraw.h"

#include "Minigame07Internal.h"

#include <cstdint>

extern "C" {

void CountGame_Draw(void) {
    Screen_BeginFrame();
    CountGame_DrawFrame();
    Screen_EndFrame();
}

void CountGame_DrawFrame(void) {
    CountWork& g = gCount;
    const CountPhase phase = g.run.state;
    if (phase >= COUNT_PHASE_FINAL && phase <= COUNT_PHASE_END_MENU) {
        Gfx_ClearRenderTarget(&gDlCursor, 1);
    }
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(g.root);
    switch (phase) {
    case COUNT_PHASE_FADE_IN:
    case COUNT_PHASE_INTRO:
    case COUNT_PHASE_TO_GAME:
        MgIntro_Draw(&g.run.intro);
        break;
    case COUNT_PHASE_RESULTS:
        MgResult_Draw(&g.run.panel);
        MgPulse_Update();
        break;
    case COUNT_PHASE_END_MENU:
        MgEndMenu_Draw();
        break;
    case COUNT_PHASE_FADE_OUT:
        if (g.introVisible != 0) {
            MgIntro_Draw(&g.run.intro);
        }
        if (g.endMenuVisible != 0) {
            MgEndMenu_Draw();
        }
        break;
    default:
        break;
    }
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&g.run.demo);
}

} // extern "C"
