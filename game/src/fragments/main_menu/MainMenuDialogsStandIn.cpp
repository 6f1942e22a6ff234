// Stands in for the main menu's dialogs, drawing and check screen until they are built: the check
// screen goes on at once, the players choice confirms one player, the continue dialog answers
// "start anew", and a frame draws only what the flow needs to run (the object tree, whose callbacks
// move the cursor figure, and the frame tree) between its beginning and its end.

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "game/fragments/main_menu/MenuFigure.h"

#include "game/core/Screens.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"

#include <cstdint>
#include <cstring>

namespace {

struct StandIn {
    MainMenuScene* scene = nullptr;
    std::int32_t checkAnswer = 0;
    std::int32_t continueAnswer = 0;
    bool continueEnabled = false;
    bool continueOpen = false;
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

void MenuWindow_Init(UiNode*) {}
void MenuWindow_SetState(int32_t) {}
void MenuWindow_Update(void) {}

int32_t MainMenu_UpdatePlayerChoice(void) {
    gMainMenuScene.result->players = 0;
    MenuFigure_StartJump();
    return 1;
}

void MainMenu_BindDialogNodes(UiNode*, UiNode*) {}

void ContinueDialog_Setup(const uint8_t* header) {
    std::uint16_t mode;
    std::memcpy(&mode, header, 2);
    sStandIn.continueEnabled = mode != MAIN_MENU_NO_CONTINUE;
    sStandIn.continueOpen = false;
}

void ContinueDialog_Open(void) {
    sStandIn.continueOpen = sStandIn.continueEnabled;
}

int32_t ContinueDialog_GetAnswer(void) {
    return sStandIn.continueOpen ? sStandIn.continueAnswer : -1;
}

int32_t ContinueDialog_IsInUse(void) {
    return sStandIn.continueOpen ? 1 : 0;
}

int32_t ContinueDialog_IsInteractive(void) {
    return 0;
}

void ContinueDialog_Update(void) {}
void ContinueDialog_Draw(void) {}

void MainMenu_BindPageNodes(UiNode*) {}
void MainMenu_CollectRedrawRects(UiNode*) {}
void MainMenu_BuildScenery(void) {}

void MainMenu_DrawFrame(void) {
    Screen_BeginFrame();
    Obj_DrawTree(&gSceneRoot);
    UiNode_Draw(gMainMenuScene.frameTree);
    Screen_EndFrame();
}

void MenuBurst_Start(int32_t, int32_t, const uint8_t*, const uint8_t*) {}
void MenuSparkle_Add(int32_t, int32_t) {}
void MenuSparkle_Update(void) {}
void MenuEffects_Reset(void) {}

void MainMenuDialogs_ResetForTests(void) {
    sStandIn = StandIn{};
}

void MainMenuStandIn_SetAnswersForTests(int32_t checkScreen, int32_t continueDialog) {
    sStandIn.checkAnswer = checkScreen;
    sStandIn.continueAnswer = continueDialog;
}

} // extern "C"
