// Stands in for the main menu's check screen and 3D scenery until they are built: the check screen
// goes on at once, and the scenery adds nothing to the object tree.

#include "game/fragments/main_menu/MainMenuDialogs.h"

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

void MainMenu_BuildScenery(void) {}

void MainMenuStandIn_ResetForTests(void) {
    sStandIn = StandIn{};
}

void MainMenuStandIn_SetCheckScreenAnswerForTests(int32_t selectedItem) {
    sStandIn.checkAnswer = selectedItem;
}

} // extern "C"
