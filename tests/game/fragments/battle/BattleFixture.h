#pragma once

// The battle's state, loop and thread on the real host runtime, with the parts not built yet played
// by the test (the stand-ins' fakes) and the application's hooks recorded. A battle runs on the
// game's main thread (id 6, priority 20) without a screen, so its frames never wait for a retrace;
// the pads are the runtime's, started as the game starts them and scripted per read.

#include "../../GameFixtures.h"
#include "../../PadFixtures.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattleAi.h"

#include "port/runtime/GameTables.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

class BattleTest : public ::testing::Test {
    // The application's hooks of the test.
    friend struct BattleHooks;

  protected:
    BattleTest();
    ~BattleTest() override;

    // Three members a side, human on ports 0 and 1: side s's member i is species 10 s + i + 1 with
    // 100 of 100 hit points.
    void PrepareSides();
    // Battle_InitState over the set-up on the test's thread: the state without a running thread.
    void InitState(std::int32_t arena = 3);

    // The commands scripted: the order queue's look before a side's menu frame gives a side that is
    // still choosing command 0.
    void CommandAtOnce();
    // The screen's elements: records 0..51 hold, for side 0 then side 1, kinds 0..15, the second
    // halves' kinds 11 and 13, and kinds 19, 20, 22 and 28; then kinds 16, 17, 18, 21, 23, 24, 25 and
    // 26 once. Every layout row of kind k lies at (10 k, 5 k), 40 x 20; slides last 4 frames.
    void LayOutElements();
    // The rules scripted: each turn adds `events` events and waits for them; after `turns` turns the
    // rules are over and their thread returns, and the loop is told to leave.
    void RulesForTurns(int turns, int events = 1);
    // What the turn's first action does: the rules play whole turns, and every move's script is the
    // one command that calls this at the first action of each turn.
    std::function<void()> mOnTurn;
    // What every action's script does first, for the side acting.
    std::function<void(std::int32_t side)> mOnAction;

    // Battle_InitState and Battle_RunLoop on the main game thread, with the pad start-up first and
    // the exit cool-down of the entry; returns once every game thread has ended, the rules' thread
    // among them wherever it waited.
    void RunBattle(std::vector<PadFrame> pads = {});
    // Battles one after the other on that one main game thread, as the program plays them in one
    // runtime, the body after each (null: nothing); the state is cleared before each but the first.
    void RunBattles(int count, const std::function<void(int battle)>& afterEach, std::vector<PadFrame> pads = {});

    // Installs mApp and the scripted move's table set again after a change.
    void Install();
    // Adds a line to the log (the hooks' plain functions reach the test through it).
    static void Note(const std::string& line);

    // Called with the slot each time the loop takes an event into the shown record.
    std::function<void(std::int32_t slot)> mOnShown;
    // Sees each element command in place of the log's "element kind side sub command argument".
    std::function<void(std::int32_t kind, std::int32_t side, std::int32_t sub, std::int32_t command,
                       std::int32_t argument)>
        mOnElement;
    // Whether the loop is told to leave this frame (the rules' end by default).
    std::function<bool()> mLeave;
    // Message texts by (group, index), in place of the cartridge's.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> mTexts;

    std::unique_ptr<BattleSetup> mSetup = std::make_unique<BattleSetup>();
    std::unique_ptr<BattleRecord> mRecord = std::make_unique<BattleRecord>();
    GameApplication mApp{};
    // What the hooks and fakes were told, in order.
    std::vector<std::string> mLog;
    int mTurns = 0;
    // The loop's frames so far (counted at the order queue's update of each).
    int mFrames = 0;
    TestHeap mHeap{1024 * 1024};

  private:
    static void TurnCommand();
    std::int32_t mTurnPlayed = -1;
    std::uint8_t mScript[2] = {1, 0xFF};
    GameAddressEntry mFunction{};
    GameAddressEntry mData{};
    GameTables mTables{};
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// The log's lines that begin with the prefix.
std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix);

} // namespace KorvaneTest
