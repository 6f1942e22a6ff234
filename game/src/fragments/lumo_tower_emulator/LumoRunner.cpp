// The frame runner's state shared with the loading phases, and the console-timer wait.

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/Timers.h"

#include <cstdint>

LumoRunner gLumoRunner = {};

extern "C" {

void LumoRunner_End(int32_t result) {
    gLumoRunner.result = result;
    gLumoRunner.phase = LUMO_PHASE_ENDED;
}

void LumoTower_WaitTicks(uint32_t n) {
    MessageQueue queue{};
    std::uint64_t buffer = 0;
    port_osCreateMesgQueue(&queue, &buffer, 1);
    const std::uint32_t ticks = n * 64000u / 3u;
    port_osSetTimer(nullptr, ticks, 0, &queue, 0);
    port_osRecvMesg(&queue, nullptr, 1, 8);
}

} // extern "C"
