// Stands in for the main menu's 3D scenery until it is built: it adds nothing to the object tree.

#include "game/fragments/main_menu/MainMenuDialogs.h"

extern "C" {

void MainMenu_BuildScenery(void) {}

} // extern "C"
