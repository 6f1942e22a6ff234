// The emulator's screen (frame images, strips) and the speed levels are not built yet: the loading
// phases' calls into them do nothing. Their code replaces this file.

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

extern "C" {

void LumoScreen_ClearFrames(void) {}

void LumoScreen_ShowFrame(void) {}

void LumoScreen_BuildTitleStrip(void) {}

void LumoScreen_BuildStatusStrip(uint32_t /*strip*/, uint32_t /*rebuild*/) {}

void LumoTower_DropSpeedLevel(LumoMachine* /*machine*/) {}

} // extern "C"
