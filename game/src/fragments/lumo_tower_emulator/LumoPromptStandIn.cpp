// Until the handheld sound has its prompt clips, choosing them changes nothing. Weak, so that the
// sound's own definition takes its place whichever is linked first.

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

extern "C" {

__attribute__((weak)) void LumoApu_SetPromptMode(int32_t /*on*/) {}

} // extern "C"
