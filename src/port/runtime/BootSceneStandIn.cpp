// The debug boot-scene shortcut is not built yet: no boot scene is ever chosen, so nothing is
// entered, no title command, debug choice or mini-game is armed, and the game starts as it always does.

#include "port/runtime/BootScene.h"

extern "C" {

const char* BootScene_GetName(void) {
    return "";
}

void BootScene_Enter(void) {}

int32_t BootScene_TakeTitleCommand(uint32_t* /*command*/) {
    return 0;
}

int32_t BootScene_DebugChoicePending(void) {
    return 0;
}

int32_t BootScene_TakeDebugChoice(void) {
    return -1;
}

int32_t BootScene_TakeMinigame(int32_t fallback) {
    return fallback;
}

} // extern "C"
