// The game's text renderer is not part of this build yet; the save and handheld text code and the
// boot need its language value. Until its code replaces this file the language value is the one
// the boot sets, English, and the debug screens' language choice is not kept.
// A module that is written takes its functions out of this file.

#include "game/Language.h"

extern "C" {

int32_t Lang_IsEnglish(void) {
    return 1;
}

void Text_SetEnglish(int32_t /*on*/) {}

} // extern "C"
