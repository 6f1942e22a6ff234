/*
 * Keeps one shared English flag that both setters write and the getter returns.
 */
#include "game/core/Language.h"

namespace {

int32_t sEnglish = 0;

} // namespace

extern "C" {

void Lang_SetEnglish(int32_t on) {
    sEnglish = on;
}

int32_t Lang_IsEnglish(void) {
    return sEnglish;
}

void Text_SetEnglish(int32_t on) {
    Lang_SetEnglish(on);
}

} // extern "C"
