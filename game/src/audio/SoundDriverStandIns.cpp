// What the driver's state, heap, loads, synthesis and frame call of its modules that are not written
// yet. Each body does the least its callers need until its module replaces it:
// - the handheld-style sound engine and its chip: no channel ever plays, and the chip renders
//   silence for as long as the engine runs.
// A module that is written takes its functions out of this file.

#include "game/audio/LumoSound.h"

#include <cstring>

extern "C" {

// The handheld-style sound engine.
void LumoSound_Tick(void) {}

void LumoSound_InitEngine(void) {}

void LumoSound_StartEffect(int32_t /*index*/) {}

uint32_t LumoSound_GetChannelMask(void) {
    return 0;
}

void LumoChip_Init(int32_t /*rate*/, void* /*work*/) {}

int32_t LumoChip_Render(int16_t* out, int32_t count) {
    if (out == nullptr || count <= 0 || LumoSound_IsRunning() == 0) {
        return 0;
    }
    std::memset(out, 0, sizeof(int16_t) * static_cast<std::size_t>(count));
    return count;
}

} // extern "C"
