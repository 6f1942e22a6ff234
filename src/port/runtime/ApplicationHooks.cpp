/*
 * Keeps the application's table of callbacks and hands it to any thread without a lock.
 * Port_InstallApplicationHooks copies the given table, puts a function that does nothing in place
 * of each null entry and publishes the copy through an atomic pointer, which Port_ApplicationHooks
 * loads. Until the first install that pointer leads to kNone, so callers need not test the table
 * or its entries for null.
 */
#include "port/runtime/ApplicationHooks.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

void NoMatrixRecord(const void*, uintptr_t) {}
void NoGeneration() {}
bool NoRomExtension(uint64_t, void*, uint64_t) {
    return false;
}
uint8_t NoAnalogToDigital() {
    return 0;
}

int32_t NoDebugEntries() {
    return 0;
}

constexpr ApplicationHooks kNone{NoMatrixRecord, NoGeneration, NoRomExtension, NoAnalogToDigital, NoDebugEntries};

// Every table installed stays, so that a reader on another thread never sees one rewritten; the
// application installs once, tests a few times.
std::mutex sInstallMutex;
std::deque<ApplicationHooks> sInstalled;
std::atomic<const ApplicationHooks*> sCurrent{&kNone};

template <typename F>
F Or(F given, F fallback) {
    return given != nullptr ? given : fallback;
}

} // namespace

extern "C" {

void Port_InstallApplicationHooks(const ApplicationHooks* hooks) {
    const ApplicationHooks given = hooks != nullptr ? *hooks : ApplicationHooks{};
    std::lock_guard lock(sInstallMutex);
    // Adding at the end of a deque leaves the earlier elements where they are, so pointers that
    // readers already hold stay valid; a vector could move them.
    const ApplicationHooks& next = sInstalled.emplace_back(ApplicationHooks{
        Or(given.interpRecordMatrix, kNone.interpRecordMatrix),
        Or(given.interpBumpGeneration, kNone.interpBumpGeneration),
        Or(given.readRomExtension, kNone.readRomExtension),
        Or(given.tickAnalogToDigital, kNone.tickAnalogToDigital),
        Or(given.portDebugEntryCount, kNone.portDebugEntryCount),
    });
    sCurrent.store(&next, std::memory_order_release);
}

const ApplicationHooks* Port_ApplicationHooks(void) {
    return sCurrent.load(std::memory_order_acquire);
}

} // extern "C"
