// The port's font for the game's text and the keeper of the game's language flag are not part of
// this build yet. Until their code replaces this file the flag is kept here (1 until the boot sets
// it) and the port's font has no glyphs, so the game's text draws only with the game's fonts.

#include "port/language/Translation.h"

namespace Port {
namespace {

int32_t sEnglish = 1;

} // namespace

void Lang_SetEnglish(int32_t on) {
    sEnglish = on;
}

int32_t Lang_IsEnglish() {
    return sEnglish;
}

const uint8_t* PortFont_GetGlyph(uint32_t /*codePoint*/, int32_t /*pixelHeight*/, int32_t* /*pitch*/,
                                 int32_t* /*width*/, int32_t* /*advance*/) {
    return nullptr;
}

} // namespace Port
