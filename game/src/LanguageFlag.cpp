// The game's language flag lives with the application's languages; the game reads and sets it
// through the application's table. Without one (the game's tests) the flag reads as English, the
// value the boot sets.

#include "game/Application.h"
#include "game/Language.h"

extern "C" {

int32_t Lang_IsEnglish(void) {
    const auto english = Game_Application()->Lang_IsEnglish;
    return english != nullptr ? english() : 1;
}

void Text_SetEnglish(int32_t on) {
    if (const auto set = Game_Application()->Lang_SetEnglish) {
        set(on);
    }
}

} // extern "C"
