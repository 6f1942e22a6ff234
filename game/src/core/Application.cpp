#include "game/core/Application.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

const GameApplication kNoApplication{};

// Every table installed stays, so that a game thread reading one never sees it rewritten; the
// application installs once, tests a few times.
std::mutex sInstallMutex;
std::deque<GameApplication> sInstalled;
std::atomic<const GameApplication*> sCurrent{&kNoApplication};

} // namespace

extern "C" {

void Game_InstallApplication(const GameApplication* application) {
    if (application == nullptr) {
        sCurrent.store(&kNoApplication, std::memory_order_release);
        return;
    }
    std::lock_guard lock(sInstallMutex);
    sCurrent.store(&sInstalled.emplace_back(*application), std::memory_order_release);
}

const GameApplication* Game_Application(void) {
    return sCurrent.load(std::memory_order_acquire);
}

} // extern "C"
