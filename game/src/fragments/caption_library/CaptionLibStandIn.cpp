// The caption library is not built yet: its slots are never loaded, so nothing is configured,
// shown or drawn and every call answers 0. Its code replaces this file.

#include "game/fragments/caption_library/CaptionLib.h"

extern "C" {

int32_t CaptionLib_Init(void) {
    return 0;
}

int32_t CaptionLib_Setup(int32_t /*slot*/, int32_t /*x*/, int32_t /*y*/, int32_t /*font*/, const char* /*text*/,
                         const uint8_t* /*edgeColour*/, const uint8_t* /*bodyColour*/, int32_t /*withEmblem*/) {
    return 0;
}

int32_t CaptionLib_Open(int32_t /*slot*/) {
    return 0;
}

int32_t CaptionLib_ShowNow(int32_t /*slot*/) {
    return 0;
}

int32_t CaptionLib_SetText(int32_t /*slot*/, const char* /*text*/) {
    return 0;
}

int32_t CaptionLib_Restart(int32_t /*slot*/) {
    return 0;
}

int32_t CaptionLib_Close(int32_t /*slot*/) {
    return 0;
}

int32_t CaptionLib_Update(void) {
    return 0;
}

void CaptionLib_Draw(void) {}

} // extern "C"
