// The debug boot-scene shortcut is not built yet: no boot scene is ever chosen.

#include "port/runtime/BootScene.h"

extern "C" const char* BootScene_GetName(void) {
    return "";
}
