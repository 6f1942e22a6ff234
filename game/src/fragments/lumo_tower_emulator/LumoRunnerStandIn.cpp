// The emulator's screen (frame art, strips, spinner) and its menu are not built yet: the runner's
// calls into them draw nothing, the menu never opens, and the scene's animation has nothing due.
// Their code replaces this file.

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

extern "C" {

uint8_t* LumoScreen_DrawFrameArt(uint8_t* frame, const uint8_t* /*partyPictures*/, int32_t /*port*/,
                                 int32_t /*kind*/) {
    return frame;
}

int32_t LumoScreen_AnimateFrameArt(uint8_t* /*anchor*/, uint8_t* /*frame*/) {
    return 0;
}

void LumoScreen_BuildTitleStrip(void) {}

void LumoScreen_BuildStatusStrip(uint32_t /*strip*/, uint32_t /*variant*/) {}

void LumoScreen_DrawSpinner(LumoStrip* /*strip*/, uint32_t /*direction*/, uint32_t /*frame*/) {}

void LumoMenu_Update(LumoMachine* /*machine*/) {}

void LumoMenu_Draw(uint8_t* /*frame*/) {}

} // extern "C"
