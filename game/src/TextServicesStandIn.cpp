// The game's message tables and its text renderer are not part of this build yet; the save,
// handheld text and handheld emulator code need a few things of them. Until their code replaces
// this file a message is only found where the application supplies its own text in place of the
// game's (the lookup's first step); no message table is read, so the handheld's fixed trainer name
// decodes to an empty text and is never matched when encoding. No character set is loaded. The
// language value is the one the boot sets, English. A module that is written takes its function out
// of this file.

#include "game/Application.h"
#include "game/AssetSet.h"
#include "game/GraphicsServices.h"
#include "game/Language.h"

extern "C" {

const char* Message_Get(int32_t group, int32_t index) {
    if (const auto portText = Game_Application()->Enh_GetMentorText) {
        return portText(group, index);
    }
    return nullptr;
}

const uint8_t* Text_LoadCharset(void) {
    return nullptr;
}

int32_t Lang_IsEnglish(void) {
    return 1;
}

} // extern "C"
