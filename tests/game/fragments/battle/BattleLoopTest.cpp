// The battle loop: the idle messages of the command phase, the command phase's record and computer
// decisions, and the ways a battle ends (the rules, a demonstration's second turn, the end of a
// replay's record, Start in a replay, the buttons of a demonstration after the cool-down).

#include "BattleFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/fragments/battle/RandomTeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

class BattleLoop : public BattleTest {
  protected:
    // What the idle messages post in n command-phase frames, each with the shown event done.
    std::vector<std::string> Idle(int n) {
        std::vector<std::string> posted;
        for (int i = 0; i < n; ++i) {
            gBattle.events.shown.hold = 0;
            gBattle.eventHold = 0;
            Battle_PostIdleMessage();
            const BattleEvent& e = gBattle.events.shown;
            EXPECT_EQ(gBattle.eventHold, 1);
            EXPECT_EQ(e.isNew, 1);
            posted.push_back(std::to_string(e.kind) + "/" + std::to_string(e.side));
        }
        return posted;
    }
};

TEST_F(BattleLoop, TheIdleCycleGreetsTheSidesThenLoopsAndItsSecondPassEndsOnce) {
    PrepareSides();
    InitState();
    mSetup->sides[0].roster[0].status = 0x02; // asleep: no greeting for side 0
    gBattle.idleState = 0;
    gBattle.idleSecondPass = 1;
    const std::vector<std::string> cycle = {"92/0", "93/0", "96/0", "97/0", "96/1", "97/1", "94/0", "100/0"};
    std::vector<std::string> expected = {"98/1"};
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.insert(expected.end(), {"99/0", "99/1"});
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.insert(expected.end(), {"95/0", "95/1", "92/0"});
    EXPECT_EQ(Idle(22), expected);

    // Both members unable to greet: the cycle starts with its loop.
    mSetup->sides[1].roster[0].status = 0x20;
    gBattle.idleState = 0;
    EXPECT_EQ(Idle(1), std::vector<std::string>{"92/0"});
}

TEST_F(BattleLoop, NoIdleMessageWhileTheShownEventHoldsOrTheRequestIsSilent) {
    PrepareSides();
    InitState();
    gBattle.events.shown.kind = 55;
    gBattle.events.shown.hold = 3;
    Battle_PostIdleMessage();
    EXPECT_EQ(gBattle.events.shown.kind, 55);
    EXPECT_EQ(gBattle.eventHold, 1) << "the next pump still runs at once";
    gBattle.events.shown.hold = 0;
    gBattle.silentRequest = 1;
    Battle_PostIdleMessage();
    EXPECT_EQ(gBattle.events.shown.kind, 55);
    EXPECT_EQ(gBattle.idleState, 2);
}

// A recorded battle of two turns: each turn's commands go into the record (side 0 in the high
// nibble), except for a side asked for none; the computer side decides only when it chooses, and
// plays its decision through the menus.
TEST_F(BattleLoop, TheCommandPhaseRecordsTheCommandsAndStartsTheComputersDecisions) {
    PrepareSides();
    mSetup->recordMode = BATTLE_RECORD_WRITE;
    mSetup->record = mRecord.get();
    mSetup->sides[1].computer = 5;
    RulesForTurns(2);
    // Side 1 must recharge after the first turn: it is asked for no command in the second.
    const std::function<void()> turn = mOnTurn;
    mOnTurn = [this, turn] {
        turn();
        if (mTurns == 1) {
            mSetup->sides[1].battler.flagsC |= BATTLER_C_MUST_RECHARGE;
        }
    };
    mApp.OrderQueue_FeedMenu = [](std::int32_t side) {
        if (gBattle.input[side].menuState <= BATTLE_MENU_ASK_COMPUTER) {
            BattleCmd_Set(side, gBattle.turnCounter + 1);
        }
    };
    // Its only candidate: member 1's first move after a switch.
    mSetup->sides[1].roster[0].moves[0] = 0;
    mSetup->sides[1].roster[2].moves[0] = 0;
    RunBattle();
    EXPECT_EQ(mTurns, 2);
    EXPECT_EQ(mRecord->commands[0], 0x15);
    EXPECT_EQ(mRecord->commands[1], 0x2F);
    EXPECT_EQ(mRecord->commands[2], 0xFF);
    EXPECT_EQ(gBattle.recordIndex, 2);
    EXPECT_EQ(gBattle.turnCounter, 2);
    EXPECT_EQ(gBattle.input[1].aiDecision[0] >> 4, 5) << "the party";
    EXPECT_EQ(gBattle.input[1].aiDecision[1] >> 4, 1) << "member 1";
    EXPECT_EQ(Lines(mLog, "battle"), (std::vector<std::string>{"battle start", "battle end"}));
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_EXIT);
    EXPECT_EQ(gBattle.result, 0);
}

TEST_F(BattleLoop, EveryTurnStartsWithTheRulesDamageCleared) {
    PrepareSides();
    RulesForTurns(2);
    const std::function<void()> turn = mOnTurn;
    std::vector<std::int32_t> seen;
    mOnTurn = [&seen, turn] {
        seen.push_back(gMoveContext.damage);
        gMoveContext.damage = 77;
        turn();
    };
    CommandAtOnce();
    RunBattle();
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 0}));
    gMoveContext = MoveContext{};
}

// The ways a battle ends; the rules' thread goes with it, wherever it waited.
class BattleEnds : public BattleLoop {
  protected:
    // Notes the frame in which the exit starts.
    void NoteExit() {
        mOnElement = [this](std::int32_t kind, std::int32_t, std::int32_t, std::int32_t command, std::int32_t argument) {
            if (kind == 29 && command == 11) {
                Note("exit " + std::to_string(mFrames) + " " + std::to_string(argument));
            }
        };
    }
    void CountTurns() {
        mOnTurn = [this] { ++mTurns; };
    }
    // Six species for the demonstration's teams, in the pool of the fixture's arena 3.
    void FillPool() {
        gRandomTeamPools[2] = mPool;
    }
    // Both sides' members get a second move, and PP for both: every move command of a record can
    // be given.
    void GiveTwoMoves() {
        for (BattleSide& side : mSetup->sides) {
            for (MonRecord& mon : side.roster) {
                mon.moves[1] = static_cast<std::uint8_t>(mon.moves[0] + 50);
                mon.pp[0] = 10;
                mon.pp[1] = 10;
            }
        }
    }
    // A replay of the record's commands, each turn's actions noted as "side 0 side 1".
    std::vector<std::string> Replay(std::vector<std::uint8_t> commands) {
        mRecord->seed = 0x1234;
        mRecord->turnCount = static_cast<std::uint8_t>(commands.size());
        std::memset(mRecord->commands, 0xFF, sizeof mRecord->commands);
        std::copy(commands.begin(), commands.end(), mRecord->commands);
        mSetup->recordMode = BATTLE_RECORD_REPLAY;
        mSetup->record = mRecord.get();
        std::vector<std::string> actions;
        mOnTurn = [this, &actions] {
            ++mTurns;
            actions.push_back(std::to_string(mSetup->sides[0].action) + " " +
                              std::to_string(mSetup->sides[1].action));
        };
        RunBattle();
        return actions;
    }
    ~BattleEnds() override { gRandomTeamPools[2] = nullptr; }

    std::uint8_t mPool[7] = {6, 41, 42, 43, 44, 45, 46};
};

// The demonstration plays each of its first two turns once its 7-second command clock has run out,
// and ends on the third.
TEST_F(BattleEnds, ADemonstrationEndsAfterTwoTurns) {
    mSetup->demonstration = 1;
    FillPool();
    CountTurns();
    NoteExit();
    RunBattle();
    EXPECT_EQ(mTurns, 2);
    EXPECT_EQ(gBattle.turnCounter, 2);
    EXPECT_EQ(gBattle.running, 0u);
    EXPECT_EQ(gBattle.result, 0);
    // Three command clocks of 7 x 60 retraces, one retrace a frame.
    const std::vector<std::string> exits = Lines(mLog, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(std::stoi(exits[0].substr(5)), 3 * 420);
    EXPECT_EQ(mSetup->sides[0].roster[0].species / 10, 4) << "drawn from the arena's pool";
    EXPECT_EQ(Lines(mLog, "battle"), std::vector<std::string>{"battle end"}) << "no start in a demonstration";
    EXPECT_EQ(Lines(mLog, "cue"), std::vector<std::string>{}) << "a demonstration's menus are silent";
    EXPECT_EQ(Lines(mLog, "loop ended").size(), 1u);
}

// A replay of a record of three turns is judged as a time-out once the third turn's commands are in:
// both sides have all their members at full health, a draw.
TEST_F(BattleEnds, AReplayEndsAsATimeOutAfterItsRecordedTurns) {
    PrepareSides();
    GiveTwoMoves();
    EXPECT_EQ(Replay({0x01, 0x01, 0x01}), (std::vector<std::string>{"0 1", "0 1", "0 1"}));
    EXPECT_EQ(mTurns, 3);
    EXPECT_EQ(gBattle.seed, 0x1234u);
    EXPECT_EQ(mSetup->resultByte, BATTLE_RESULT_DRAW);
    EXPECT_EQ(Lines(mLog, "event 104").size(), 1u) << "the time-out's closing event";
    EXPECT_EQ(Lines(mLog, "sound 52").size(), 1u);
    EXPECT_EQ(gBattle.result, 0);
    EXPECT_EQ(gBattle.hudVisible, 0u) << "the battle was over";
    EXPECT_EQ(Lines(mLog, "loop ended").size(), 1u);
}

// A recorded command no player could have given ends the record at its turn, as a time-out, with
// the turns before it played; a command a player could give is replayed.
struct RecordedTurn {
    const char* name;
    std::uint8_t command; // the second turn's; the first and the third are 0x00
    std::function<void(BattleSetup&)> setUp;
    int turns;
    std::uint8_t judged = BATTLE_RESULT_DRAW;
};
void PrintTo(const RecordedTurn& turn, std::ostream* out) {
    *out << turn.name;
}

class ReplayCommands : public BattleEnds, public ::testing::WithParamInterface<RecordedTurn> {};

TEST_P(ReplayCommands, AnUnplayableCommandEndsTheRecordAsATimeOut) {
    const RecordedTurn& c = GetParam();
    PrepareSides();
    GiveTwoMoves();
    if (c.setUp) {
        c.setUp(*mSetup);
    }
    const std::vector<std::string> actions = Replay({0x00, c.command, 0x00});
    EXPECT_EQ(gBattle.turnCounter, c.turns) << "the turns whose commands went in";
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions[0], "0 0");
    EXPECT_EQ(mSetup->resultByte, c.judged);
    EXPECT_EQ(Lines(mLog, "event 104").size(), 1u) << "the time-out's closing event";
    EXPECT_EQ(Lines(mLog, "loop ended").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Record, ReplayCommands,
    ::testing::Values(RecordedTurn{"CommandTen", 0x0A, nullptr, 1},
                      RecordedTurn{"CommandFifteen", 0xF0, nullptr, 1},
                      RecordedTurn{"MemberOutsideTheParty", 0x70, nullptr, 1},
                      RecordedTurn{"MemberInPlay", 0x04, nullptr, 1},
                      RecordedTurn{"MemberDown", 0x50, [](BattleSetup& s) { s.sides[0].roster[1].hp = 0; }, 1,
                                   BATTLE_RESULT_SIDE1_WINS},
                      RecordedTurn{"EmptySlot", 0x20, nullptr, 1},
                      RecordedTurn{"SlotWithoutPpBesideOneWith", 0x01,
                                   [](BattleSetup& s) { s.sides[1].roster[0].pp[1] = 0; }, 1},
                      RecordedTurn{"ASendOut", 0x50, nullptr, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules end the battle from their thread with the winner; the closing event is 105 when both
// members in play are down, 103 otherwise, and the rules' thread never goes on.
class RulesEnd : public BattleEnds, public ::testing::WithParamInterface<bool> {};

TEST_P(RulesEnd, TheRulesEndTheBattleWithTheirWinner) {
    const bool bothDown = GetParam();
    PrepareSides();
    mOnTurn = [this, bothDown] {
        ++mTurns;
        gBattle.active[0]->hp = 0;
        if (bothDown) {
            gBattle.active[1]->hp = 0;
        }
        Battle_Finish(1);
        Note("the rules went on");
    };
    CommandAtOnce();
    RunBattle();
    EXPECT_EQ(mTurns, 1);
    EXPECT_EQ(mSetup->resultByte, 1);
    EXPECT_EQ(Lines(mLog, "event 103").size(), bothDown ? 0u : 1u);
    EXPECT_EQ(Lines(mLog, "event 105").size(), bothDown ? 1u : 0u);
    EXPECT_EQ(Lines(mLog, "the rules went on"), std::vector<std::string>{});
    EXPECT_EQ(Lines(mLog, "loop ended").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothDown, RulesEnd, ::testing::Bool());

// Start on controller 1 stops a replay with result 1, but not during the cool-down after the
// fade-in: a press counts from the frame in which the cool-down has run out.
TEST_F(BattleEnds, StartStopsAReplayAfterTheCoolDown) {
    PrepareSides();
    mRecord->turnCount = 50;
    mSetup->recordMode = BATTLE_RECORD_REPLAY;
    mSetup->record = mRecord.get();
    NoteExit();
    std::vector<PadFrame> pads;
    for (int i = 0; i < 12; ++i) {
        pads.push_back(Port1(i % 2 == 0 && i != 10 ? PAD_BUTTON_START : 0));
    }
    pads.back() = Port1(PAD_BUTTON_START);
    RunBattle(pads);
    EXPECT_EQ(Lines(mLog, "exit"), std::vector<std::string>{"exit 12 20"});
    EXPECT_EQ(gBattle.result, 1);
    EXPECT_EQ(gBattle.running, 0u);
}

TEST_F(BattleEnds, ButtonsEndADemonstrationAfterTheCoolDown) {
    mSetup->demonstration = 1;
    FillPool();
    NoteExit();
    const std::vector<PadFrame> pads = {Port1(PAD_BUTTON_A), Port1(0), Port1(PAD_BUTTON_B), Port1(0),
                                        Port1(PAD_BUTTON_START), Port1(0), Port1(PAD_BUTTON_A), Port1(0),
                                        Port1(0), Port1(PAD_BUTTON_B)};
    RunBattle(pads);
    EXPECT_EQ(Lines(mLog, "exit"), std::vector<std::string>{"exit 10 20"});
    EXPECT_EQ(gBattle.result, 0);
}

} // namespace
} // namespace KorvaneTest
