// The screens are not part of this build yet, so no screen is ever current. The screens replace
// this file.

#include "game/Screens.h"

extern "C" int32_t Screen_IsHighRes(void) {
    return 0;
}
