// The game's message tables and its text renderer are not part of this build yet; the save and
// handheld text code and the boot need a few things of them. Until their code replaces this file a message is
// only found where the application supplies its own text in place of the game's (the lookup's
// first step); no message table is read, so the handheld's fixed trainer name decodes to an empty
// text and is never matched when encoding. The language value is the one the boot sets, English, and
// the debug screens' language choice is not kept.
// A module that is written takes its functions out of this file.

#include "game/Application.h"
#include "game/AssetSet.h"
#include "game/Language.h"

extern "C" {

const char* Message_Get(int32_t group, int32_t index) {
    if (const auto portText = Game_Application()->Enh_GetMentorText) {
        return portText(group, index);
    }
    return nullptr;
}

int32_t Lang_IsEnglish(void) {
    return 1;
}

void Text_SetEnglish(int32_t /*on*/) {}

} // extern "C"
