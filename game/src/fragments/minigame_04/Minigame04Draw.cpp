// Mini-game 4's frame: the field's scene and the library's screens over it.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneDraw.h"

#include "Minigame04Internal.h"

extern "C" {

void Mg04_AttachBallMarker(MgObj* /*ball*/) {}

void Mg04_Draw(void) {
    MgRun& run = gMg04.run;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0xA655);
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(gMg04.sceneRoot);
    if (run.state == MG_RUN_RESULTS && gMg04.frameCounter > 7) {
        MgResult_Draw(&run.panel);
    }
    if ((run.drawFlags & MG_RUN_DRAW_OPENING) != 0) {
        MgIntro_Draw(&run.intro);
    }
    if ((run.drawFlags & MG_RUN_DRAW_END_MENU) != 0) {
        MgEndMenu_Draw();
    }
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&run.demo);
    Screen_EndFrame();
}

} // extern "C"
