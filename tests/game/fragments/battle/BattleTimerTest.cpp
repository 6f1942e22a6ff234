// The battle clock and the command clock: retraces counted at 60 and 50 a second, the time-up flags,
// the command clock's warning levels, the values shown and the ticks of each second.

#include "BattleFixture.h"

#include "game/core/Video.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace Game::Battle;

class BattleClocks : public BattleTest {
  protected:
    ~BattleClocks() override { Video_SetFramesPerSecondForTests(0); }

    // A battle of the limits at the rate, its clocks started and both shown.
    void Start(std::uint8_t minutes, std::uint8_t seconds, std::int32_t fps = 60) {
        Video_SetFramesPerSecondForTests(fps);
        PrepareSides();
        mSetup->battleMinutes = minutes;
        mSetup->commandSeconds = seconds;
        InitState();
        LayOutElements();
        for (std::uint8_t level = 0; level < 3; ++level) {
            gBattleElementData.clockColours[level][0] = static_cast<std::uint8_t>(10 + level);
        }
        Element_SetUpAll();
        for (const std::int32_t kind : {kElementBattleClock, kElementCommandClock}) {
            for (std::int32_t s = 0; s < 2; ++s) {
                Element_Command(kind, s, 0, kClearFlags, ELEMENT_HIDDEN);
            }
        }
        gBattle.timer.flags &= static_cast<std::uint8_t>(~BATTLE_TIMER_NOT_STARTED);
        mLog.clear();
    }

    // n frames of the given retraces each.
    void Frames(int n, std::uint8_t retraces = 1) {
        Video_SetLastRetracesForTests(retraces);
        for (int i = 0; i < n; ++i) {
            BattleTimer_Update();
        }
    }

    std::int32_t Shown(std::int32_t kind, std::int32_t side = 0) { return Element_GetValue(kind, side, 0); }
    std::int32_t Level(std::int32_t side) { return Element_Get(kElementCommandClock, side, 0)->colour[0] - 10; }
};

// A 1-minute battle lasts 3,600 retraces at 60 a second and 3,000 at 50; its clock shows the time
// left in hundredths of a second, rounded up.
TEST_F(BattleClocks, AMinuteLastsSixtySecondsOfRetracesAtEitherRate) {
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        gBattle.battleTimeUp = 0;
        Start(1, 0, fps);
        Frames(1);
        EXPECT_EQ(Shown(kElementBattleClock), (60 * fps - 1) * 100 / fps + 99);
        Frames(60 * fps - 1);
        EXPECT_EQ(gBattle.battleTimeUp, 0u) << "not before the limit has passed";
        EXPECT_EQ(Shown(kElementBattleClock), 99);
        EXPECT_EQ(gBattle.timer.secondsElapsed, 60);
        Frames(1);
        EXPECT_EQ(gBattle.battleTimeUp, 1u);
        EXPECT_EQ(Shown(kElementBattleClock), 99) << "the time left counts as 0";
    }
}

// A 7-second command clock is at warning level 1 from the start and at level 2 from 3 seconds left;
// a second tick with the whole seconds left plays once a second; it runs out after 7 seconds.
TEST_F(BattleClocks, ASevenSecondCommandClockWarnsAndTicks) {
    Start(0, 7);
    std::vector<int> levels;
    for (int frame = 1; frame <= 420; ++frame) {
        Frames(1);
        const int level = Level(0);
        if (levels.empty() || levels.back() != level) {
            levels.push_back(level);
            EXPECT_EQ(frame, level == 1 ? 1 : 240) << level;
        }
        EXPECT_EQ(Level(1), level) << "both sides' clocks";
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(gBattle.commandTimeUp, 0u);
    EXPECT_EQ(Lines(mLog, "sound"), (std::vector<std::string>{"sound 51 6", "sound 51 5", "sound 51 4", "sound 51 3",
                                                               "sound 51 2", "sound 51 1", "sound 51 0"}));
    EXPECT_EQ(Shown(kElementCommandClock, 1), 99);
    Frames(1);
    EXPECT_EQ(gBattle.commandTimeUp, 1u);
    EXPECT_EQ(Lines(mLog, "sound").size(), 7u) << "no tick once it has run out";
}

// The battle clock ticks each second it shows, also at its first frame; a clock that is not shown,
// or a demonstration's, stays silent.
TEST_F(BattleClocks, TheBattleClockTicksEverySecondItIsShownOutsideDemonstrations) {
    Start(1, 0);
    Frames(3 * 60);
    EXPECT_EQ(Lines(mLog, "sound"), (std::vector<std::string>{"sound 50 0", "sound 50 0", "sound 50 0", "sound 50 0"}));
    Element_Command(kElementBattleClock, 0, 0, kSetFlags, ELEMENT_HIDDEN);
    mLog.clear();
    Frames(2 * 60);
    EXPECT_EQ(Lines(mLog, "sound"), std::vector<std::string>{});

    Start(1, 20);
    gBattle.demonstration = 1;
    Frames(3 * 60);
    EXPECT_EQ(Lines(mLog, "sound"), std::vector<std::string>{});
    EXPECT_EQ(gBattle.timer.secondsElapsed, 3) << "the clocks still run";
}

// Each frame counts the retraces it took.
TEST_F(BattleClocks, FramesCountTheirRetraces) {
    Start(1, 30);
    Frames(10, 3);
    EXPECT_EQ(gBattle.timer.battleElapsed, 30u);
    EXPECT_EQ(gBattle.timer.commandElapsed, 30);
    EXPECT_EQ(Shown(kElementCommandClock), 2950 + 99);
}

// Without a limit nothing is counted; a clock the battle does not have never runs out.
TEST_F(BattleClocks, OnlyTheClocksTheBattleHasRunOut) {
    Start(0, 0);
    Frames(100);
    EXPECT_EQ(gBattle.timer.battleElapsed, 0u);
    EXPECT_EQ(Lines(mLog, "element"), std::vector<std::string>{});

    Start(0, 5);
    Frames(400);
    EXPECT_EQ(gBattle.commandTimeUp, 1u);
    EXPECT_EQ(gBattle.battleTimeUp, 0u) << "no battle clock";

    gBattle.commandTimeUp = 0;
    Start(1, 0);
    Frames(400);
    EXPECT_EQ(gBattle.commandTimeUp, 0u) << "no command clock";
    EXPECT_EQ(gBattle.battleTimeUp, 0u);

    // Set up, not started.
    Start(1, 5);
    gBattle.timer.flags |= BATTLE_TIMER_NOT_STARTED;
    Frames(10);
    EXPECT_EQ(gBattle.timer.battleElapsed, 0u);
}

} // namespace
} // namespace KorvaneTest
