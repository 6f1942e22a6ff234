/*
 * Counts activity and wakes whoever waits for it, publishes a retrace count between threads and
 * reads the wanted speed from PORT_SPEED. The counter changes only under the monitor's mutex, so a
 * waiter must test it under that mutex too. The retrace count is stored with release and loaded
 * with acquire, so a reader that sees a count also sees what was written before it.
 */
#include "port/runtime/Activity.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/Timers.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Port {

namespace {

std::atomic<std::uint64_t> sRetraceCount{0};

constexpr double kUnlimitedSpeed = 1000000.0;

bool IsBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

void ActivityMonitor::Note() {
    {
        std::lock_guard lock(mMutex);
        ++mCounter;
    }
    // Notified after the lock is released, so a woken thread does not run straight into a held
    // mutex.
    mCondition.notify_all();
}

void ActivityMonitor::ResetForTests() {
    std::lock_guard lock(mMutex);
    mCounter = 0;
}

ActivityMonitor& GetActivityMonitor() {
    // Never destroyed: detached host threads may still note activity while the process ends.
    static ActivityMonitor* const sMonitor = new ActivityMonitor;
    return *sMonitor;
}

void StoreRetraceCount(std::uint64_t count) {
    sRetraceCount.store(count, std::memory_order_release);
}

} // namespace Port

extern "C" {

void Port_NoteActivity(void) {
    Port::GetActivityMonitor().Note();
}

double Port_ParseSpeed(void) {
    const char* text = std::getenv("PORT_SPEED");
    if (text == nullptr) {
        return 1.0;
    }
    if (std::strcmp(text, "max") == 0) {
        return Port::kUnlimitedSpeed;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // Text that is no number means unlimited speed, not normal speed: "2 " gives 2, while "2x" and
    // an empty text are unlimited.
    if (end == text || !Port::IsBlank(end)) {
        return Port::kUnlimitedSpeed;
    }
    if (!std::isfinite(value) || value <= 0.0) {
        return Port::kUnlimitedSpeed;
    }
    // Speeds below normal are raised to it, so "0.5" gives 1.
    return value < 1.0 ? 1.0 : value;
}

uint64_t Port_GetRetraceCount(void) {
    return Port::sRetraceCount.load(std::memory_order_acquire);
}

} // extern "C"
