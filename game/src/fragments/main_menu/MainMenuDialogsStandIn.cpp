// Stands in for the main menu's drawing, effects and check screen until they are built: the check
// screen goes on at once, and a frame draws only what the flow needs to run (the object tree, whose
// callbacks move the cursor figure, the message window's tree, the players window's in its state,
// the frame tree and the continue dialog) between its beginning and its end.

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "game/fragments/main_menu/MenuFigure.h"

#include "game/core/Screens.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"

#include <cstdint>

namespace {

struct StandIn {
    MainMenuScene* scene = nullptr;
    std::int32_t checkAnswer = 0;
};

StandIn sStandIn;

} // namespace

extern "C" {

void CheckScreen_Setup(MainMenuScene* scene) {
    sStandIn.scene = scene;
    scene->selectedItem = -1;
}

void CheckScreen_Run(void) {
    if (sStandIn.scene != nullptr) {
        sStandIn.scene->selectedItem = sStandIn.checkAnswer;
    }
}

void MainMenu_BindPageNodes(UiNode*) {}
void MainMenu_CollectRedrawRects(UiNode*) {}
void MainMenu_BuildScenery(void) {}

void MainMenu_DrawFrame(void) {
    Screen_BeginFrame();
    Obj_DrawTree(&gSceneRoot);
    UiNode_Draw(gMainMenu.messageTree);
    if (gMenuWindow.state == MENU_WINDOW_CHOICE) {
        UiNode_Draw(gMainMenu.playersTree);
    }
    UiNode_Draw(gMainMenuScene.frameTree);
    ContinueDialog_Draw();
    Screen_EndFrame();
}

void MenuBurst_Start(int32_t, int32_t, const uint8_t*, const uint8_t*) {}
void MenuSparkle_Add(int32_t, int32_t) {}
void MenuSparkle_Update(void) {}
void MenuEffects_Reset(void) {}

void MainMenuStandIn_ResetForTests(void) {
    sStandIn = StandIn{};
}

void MainMenuStandIn_SetCheckScreenAnswerForTests(int32_t selectedItem) {
    sStandIn.checkAnswer = selectedItem;
}

} // extern "C"
