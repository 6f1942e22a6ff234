// Until the room's save helper is built, the room's decorations are not stored into the save:
// nothing is written.

#include "game/fragments/room_scene/RoomDecorations.h"

extern "C" {

void RoomDeco_Set(int32_t /*port*/, int32_t /*category*/, uint8_t /*value*/) {}

void RoomDeco_Finish(int32_t /*port*/) {}

} // extern "C"
