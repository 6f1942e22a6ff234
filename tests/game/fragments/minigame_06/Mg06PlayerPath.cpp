/*
 * Builds one constant row of values and hooks through which the player-path tests run this game.
 * Its factory makes a data object that installs the tables and, when destroyed, wipes the game's
 * record and clears the tables. The hooks read the global gMg06, so they must run while that
 * object is still alive.
 */
#include "Mg06PlayerPath.h"

#include "Minigame06Tables.h"

#include "game/fragments/minigame_06/Minigame06.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The table set over the game's sines and arctangents; the game's record cleared again afterwards.
class Mg06WiringData : public MgGameData {
  public:
    // The sine and arctangent members are constructed before this body runs and destroyed after
    // the destructor's body, so both are there whenever the table set is.
    Mg06WiringData() { InstallMg06Tables(); }
    ~Mg06WiringData() override {
        std::memset(&gMg06, 0, sizeof gMg06);
        ClearMg06Tables();
    }
    Mg06WiringData(const Mg06WiringData&) = delete;
    Mg06WiringData& operator=(const Mg06WiringData&) = delete;

  private:
    SyntheticSineTable mSines;
    SyntheticAtanTable mAtans;
};

// A race run through its nine laps: every runner finished and stopped.
void ExpectEveryRunnerFinishedAndStopped() {
    for (int i = 0; i < 4; ++i) {
        const MgObj* obj = gMg06.runnerObjs[i];
        // A fatal failure returns from this function, which keeps the flag check below from
        // reading a null object.
        ASSERT_NE(obj, nullptr) << i;
        EXPECT_EQ(gMg06.runners[i].lapsRemaining, 0) << i;
        // Masking with both bits and comparing with both fails a runner that has only one of them
        // set.
        EXPECT_EQ(obj->flags & (MG06_RUNNER_FINISHED | MG06_RUNNER_STOPPED),
                  MG06_RUNNER_FINISHED | MG06_RUNNER_STOPPED)
            << i;
    }
}

} // namespace

const MgPlayerPath& Mg06PlayerPath() {
    static const MgPlayerPath path = {
        "Footrace",
        MG06_NAME,
        gMinigame06Fragment.entry,
        MG06_GAME,
        [](ScriptedOverlays&) -> std::unique_ptr<MgGameData> { return std::make_unique<Mg06WiringData>(); },
        8000,
        0,
        20000,
        [] { return gMg06.run.outcome; },
        [] { return MgRunLeftFrom(gMg06.run); },
        nullptr,
        nullptr,
        &ExpectEveryRunnerFinishedAndStopped,
    };
    return path;
}

} // namespace KorvaneTest
