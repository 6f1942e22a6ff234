// Until the room's objects and drawing are built, the room shows nothing.

#include "game/fragments/room_scene/RoomScene.h"

extern "C" {

void Room_CreateObjects(void) {}

void Room_AddObjectsToScene(void) {}

void Room_SyncObjects(RoomState* /*state*/) {}

void Room_SpinHighlight(void) {}

void Room_AddScreenRects(RoomState* /*state*/, UiDirtyRectList* /*list*/, int32_t /*changed*/) {}

void Room_UpdatePanels(RoomState* /*state*/) {}

void Room_Draw(RoomState* /*state*/, UiDirtyRectList* /*list*/) {}

} // extern "C"
