#pragma once

// What the data thread and the transfer layer share: the accessory calls in use and the thread's
// own values.

#include "game/fragments/lumo_tower_emulator/LumoLink.h"

#include "port/runtime/OsRecords.h"

#include <cstdint>

namespace LumoLinkDetail {

const LumoLinkAccessory& Accessory();

// The data thread's values beside the machine's: its record, the request queue, the context its
// handle is opened with, the running flag and the countdown of the wait states.
struct LinkThread {
    ThreadRecord record{};
    MessageQueue queue{};
    std::uint64_t buffer[4]{};
    MessageQueue* controllerQueue = nullptr;
    std::int32_t running = 0;
    std::uint32_t countdown = 0;
    // "clock did not halt" is told once a run.
    bool clockNoticeGiven = false;
};

LinkThread& Thread();

} // namespace LumoLinkDetail
