// Until the room's save helper is built, the room's decorations are not stored into the save:
// nothing is written.

#include "game/fragments/room_scene/RoomDecorations.h"

namespace {

void (*sListener)(int32_t port, int32_t category, int32_t value);

} // namespace

extern "C" {

void RoomDeco_Set(int32_t port, int32_t category, uint8_t value) {
    if (sListener != nullptr) {
        sListener(port, category, value);
    }
}

void RoomDeco_Finish(int32_t port) {
    if (sListener != nullptr) {
        sListener(port, -1, 0);
    }
}

void RoomDeco_SetListenerForTests(void (*listener)(int32_t port, int32_t category, int32_t value)) {
    sListener = listener;
}

} // extern "C"
