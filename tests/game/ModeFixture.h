#pragma once

// The mode handlers on the running engine core: every overlay a handler runs or maps is a scripted
// test function, and a turn of the state loop runs on the game thread inside the run's "GAME" mark.

#include "EngineFixture.h"
#include "ScriptedOverlays.h"

#include "support/TempDir.h"

#include "game/core/Application.h"
#include "game/save/SaveBanks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {

class ModeTest : public EngineTest {
  protected:
    ModeTest();
    ~ModeTest() override;

    // One turn of the state loop in the state (entered from previous); the state after it. The
    // heap is as it was before the turn.
    std::int32_t Turn(std::int32_t state, std::int32_t previous = 0);
    // The same around a body of the test's own on the game thread, failing after that many retraces.
    void OnGameThread(const std::function<void()>& body, int maxRetraces = 2000);
    // The installed application entries (Game_InstallApplication after a change).
    void InstallApplication();

    std::vector<std::string> Log() const { return mOverlays.Log(); }
    // The round record's row and row count that each line-up run (fragment20 mode 1) leaves, then
    // the results of the round result runs (fragment20 mode 2).
    void ScriptRounds(std::vector<std::pair<std::int16_t, std::int16_t>> lineUps,
                      std::vector<std::int32_t> results);

    ScriptedOverlays mOverlays{mRom, ModeOverlays()};
    GameApplication mApp{};

  private:
    static std::vector<std::string> ModeOverlays();
    // The tower writes the save: into a folder of the test's own.
    TempDir mHome;
    ScopedEnv mFlash{"PORT_FLASH_FILE", (mHome.Path() / "korvane.flash").string()};
    std::vector<std::pair<std::int16_t, std::int16_t>> mLineUps;
    std::vector<std::int32_t> mResults;
};

// The host's flash chip with every read failing (the save cannot be read) and every write going to
// the chip, for Save_SetFlashDeviceForTests.
const SaveFlashDevice* UnreadableFlash();
// The host's flash chip with every erase and write failing (a chip that takes no more writes) and
// every read going to the chip.
const SaveFlashDevice* UnwritableFlash();

// On the game thread: the heap filled from its top so that room bytes stay free; the filler to free
// (null when room is negative or no more is free).
void* LeaveRoom(std::int32_t room);
// The least room of 0..high for which enough holds, by halving: enough holds for every room above
// one for which it does (high itself is taken as enough).
std::int32_t LeastRoom(std::int32_t high, const std::function<bool(std::int32_t)>& enough);

} // namespace KorvaneTest
