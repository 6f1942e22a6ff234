// Until the room's clock, light, objects and drawing are built, the room shows nothing and its
// light and question box stay as the state's zero fill leaves them.

#include "game/fragments/room_scene/RoomScene.h"

extern "C" {

void Room_PickLight(RoomLightSet* /*out*/, const RoomState* /*state*/) {}

void Room_AdvanceClock(RoomState* /*state*/, float /*rate*/) {}

void Room_ApplyLightBytes(RoomState* /*state*/) {}

void Room_QuestionInit(RoomQuestionBox* /*box*/) {}

void Room_CreateObjects(void) {}

void Room_AddObjectsToScene(void) {}

void Room_SyncObjects(RoomState* /*state*/) {}

void Room_SpinHighlight(void) {}

void Room_AddScreenRects(RoomState* /*state*/, UiDirtyRectList* /*list*/, int32_t /*changed*/) {}

void Room_UpdatePanels(RoomState* /*state*/) {}

void Room_Draw(RoomState* /*state*/, UiDirtyRectList* /*list*/) {}

} // extern "C"
