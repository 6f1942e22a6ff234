/*
 * Turns environment variables into one cached struct of switches. The first GetRetraceSwitches
 * call fills it under a mutex; later calls return a reference to the same object without locking,
 * until the test reset marks it stale. A change to the environment after that first call therefore
 * goes unnoticed.
 */
#include "RetraceSwitches.h"

#include "port/runtime/Timers.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace Port {

namespace {

std::mutex sMutex;
std::atomic<bool> sLoaded{false};
RetraceSwitches sSwitches;

// Presence alone counts: PORT_TRACE_VI=0 still turns that trace on.
bool IsSet(const char* name) {
    return std::getenv(name) != nullptr;
}

std::int64_t IntegerOf(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return fallback;
    }
    return std::strtoll(text, nullptr, 10);
}

// The fallback covers an unset variable only: PORT_FREEZE_FRAMES=x parses as 0, not 300.
std::uint64_t DecimalOf(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return fallback;
    }
    return std::strtoull(text, nullptr, 10);
}

RetraceSwitches Read() {
    RetraceSwitches s;
    s.tracePacing = IsSet("PORT_TRACE_PACING");
    s.traceVi = IsSet("PORT_TRACE_VI");
    s.tracePictures = IsSet("PORT_TRACE_PICTURES");
    s.asyncTasks = IsSet("PORT_ASYNC_TASKS");
    s.jpegOnWindowThread = IsSet("PORT_JPEG_ON_WINDOW_THREAD");
    s.noFrameSkip = IsSet("PORT_NO_FRAME_SKIP") && IntegerOf("PORT_NO_FRAME_SKIP", 0) != 0;
    s.exitOnFreeze = IsSet("PORT_EXIT_ON_FREEZE");
    // An explicit value wins over the defaults below, so PORT_FREEZE_CHECK=0 keeps the check off
    // even during a replay.
    if (IsSet("PORT_FREEZE_CHECK")) {
        s.freezeCheck = IntegerOf("PORT_FREEZE_CHECK", 0) != 0;
    } else {
        s.freezeCheck = IsSet("PORT_REPLAY") || IsSet("PORT_SCREENSHOT_DIR");
    }
    if (IsSet("PORT_RENDER_EVERY")) {
        s.renderEvery = std::max<std::int64_t>(1, IntegerOf("PORT_RENDER_EVERY", 1));
        if (s.renderEvery < 2) {
            s.renderEvery = 1;
        }
    } else {
        // A speed of 2.5 gives 2, and 25 is capped to 10.
        s.renderEvery = static_cast<std::int64_t>(std::trunc(std::min(Port_GetSpeed(), 10.0)));
    }
    s.freezeFrames = DecimalOf("PORT_FREEZE_FRAMES", 300);
    s.loopWindow = DecimalOf("PORT_LOOP_WINDOW", 600);
    s.stopAt = DecimalOf("PORT_STOP_AT", 0);
    s.shotFrames = ParseShotFrames(std::getenv("PORT_SHOT_AT"));
    return s;
}

} // namespace

const RetraceSwitches& GetRetraceSwitches() {
    if (!sLoaded.load(std::memory_order_acquire)) {
        std::lock_guard lock(sMutex);
        // Another thread may have filled the struct while this one waited for the mutex.
        if (!sLoaded.load(std::memory_order_relaxed)) {
            sSwitches = Read();
            sLoaded.store(true, std::memory_order_release);
        }
    }
    return sSwitches;
}

// Clears only the flag. The next get overwrites the struct in place, so references handed out
// earlier change too, and no other thread may be reading through them then.
void ResetRetraceSwitchesForTests() {
    std::lock_guard lock(sMutex);
    sLoaded.store(false, std::memory_order_release);
}

std::vector<std::uint64_t> ParseShotFrames(const char* text) {
    std::vector<std::uint64_t> frames;
    if (text == nullptr) {
        return frames;
    }
    const char* at = text;
    for (;;) {
        while (std::isspace(static_cast<unsigned char>(*at))) {
            ++at;
        }
        // strtoull would accept a sign, which this test rejects; a leading digit also ensures that
        // end moves past at. "5 ,7" yields just 5, because a blank, not a comma, follows it.
        if (!std::isdigit(static_cast<unsigned char>(*at))) {
            break;
        }
        char* end = nullptr;
        frames.push_back(std::strtoull(at, &end, 10));
        at = end;
        if (*at != ',') {
            break;
        }
        ++at;
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

} // namespace Port
