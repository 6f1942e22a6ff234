// Whole turns of the rules on the battle thread, shown by the real loop: each move's script is one
// command that notes the acting side in an event of kind 200 + side.

#include "BattleFixture.h"

#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/fragments/battle/PartySwitching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace KorvaneTest {
namespace {

class TurnPlay : public BattleTest {
  protected:
    TurnPlay() {
        PrepareSides();
        // A side asked for a replacement sends in member 1; otherwise the case's command in the
        // first turn and move 0 after it.
        mApp.OrderQueue_FeedMenu = [](std::int32_t side) {
            if (gBattle.input[side].menuState <= BATTLE_MENU_ASK_COMPUTER) {
                const std::int32_t command = gBattle.turnCounter == 0 ? sCommands[side] : 0;
                BattleCmd_Set(side, gBattle.input[side].requestedMenu == 5 ? 5 : command);
            }
        };
        Install();
        // Turn 1 is played whole; the rules stop at the first action of turn 2.
        mOnAction = [this](std::int32_t side) {
            if (gBattle.turnCounter >= 2) {
                if (!mStopped) {
                    mStopped = true;
                    Battle_WaitForShown();
                    gBattle.rulesOver = 1;
                }
                return;
            }
            if (mAction) {
                mAction(side);
            }
            BattleEvent_Next();
            BattleEvent_Begin(side, 200 + side);
            BattleEvent_Next();
        };
        mLeave = [] { return gBattle.rulesOver != 0 && gBattle.rulesRunning == 0; };
        sCommands[0] = sCommands[1] = 0;
    }

    void Speeds(std::uint16_t speed0, std::uint16_t speed1) {
        mSetup->sides[0].roster[0].stats[2] = speed0;
        mSetup->sides[1].roster[0].stats[2] = speed1;
    }

    // The kinds shown of the first turn that tell its order: its start (90), the announcements
    // (91 and 7), the withdrawals (30), the send-outs (33) and the actions (200, 201).
    std::vector<int> TurnKinds() const {
        static const std::set<int> kept = {90, 91, 7, 30, 33, 200, 201};
        std::vector<int> kinds;
        for (const std::string& line : Lines(mLog, "event ")) {
            const int kind = std::stoi(line.substr(6));
            if (kept.count(kind) != 0) {
                kinds.push_back(kind);
            }
        }
        // Up to the second turn's start.
        const auto second = std::find(kinds.begin() + 1, kinds.end(), 90);
        return {kinds.begin(), second};
    }

    static inline std::int32_t sCommands[2] = {0, 0};
    std::function<void(std::int32_t side)> mAction;
    bool mStopped = false;
};

TEST_F(TurnPlay, EachTurnCasePlaysItsActionsInOrder) {
    const struct {
        const char* what;
        std::int32_t command0, command1;
        std::uint16_t speed0, speed1;
        std::vector<int> kinds;
    } cases[] = {
        {"1: side 0 faster", 0, 0, 90, 10, {90, 91, 200, 7, 201}},
        {"2: side 1 faster", 0, 0, 10, 90, {90, 91, 201, 7, 200}},
        {"3: side 0 switches", 5, 0, 10, 90, {90, 91, 30, 33, 7, 201}},
        {"4: side 1 switches", 0, 5, 90, 10, {90, 91, 30, 33, 7, 200}},
        {"5: both switch, neither moves", 5, 5, 90, 10, {90, 91, 30, 33, 7, 30, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareSides();
        mSetup->sides[0].inPlay = mSetup->sides[1].inPlay = 0;
        mLog.clear();
        mStopped = false;
        sCommands[0] = c.command0;
        sCommands[1] = c.command1;
        Speeds(c.speed0, c.speed1);
        RunBattle();
        EXPECT_EQ(TurnKinds(), c.kinds);
        EXPECT_EQ(mSetup->sides[0].inPlay, c.command0 == 5 ? 1 : 0);
        EXPECT_EQ(mSetup->sides[1].inPlay, c.command1 == 5 ? 1 : 0);
    }
}

TEST_F(TurnPlay, ASideThatFaintsFromItsOwnResidualDamageNeverActs) {
    Speeds(10, 90);
    // Side 1 acts first, poisoned with 1 hit point left (the battle's start clears statuses).
    mAction = [](std::int32_t side) {
        if (side == 1) {
            gBattle.active[1]->hp = 1;
            gBattle.active[1]->status = STATUS_POISONED;
        }
    };
    RunBattle();
    EXPECT_EQ(TurnKinds(), (std::vector<int>{90, 91, 201})) << "side 0 never acts in turn 1";
    EXPECT_EQ(mSetup->sides[1].inPlay, 1) << "member 1 replaced the fainted one";
    EXPECT_EQ(mSetup->log[0], 0x10);
}

TEST_F(TurnPlay, AMoveDrivenSwitchKeepsTheStagesOfTheMemberLeaving) {
    Speeds(90, 10);
    mAction = [](std::int32_t side) {
        if (side == 0) {
            gBattle.battlers[0]->statStages[0] = 10;
            MoveCmd_SwitchOutKeepingStages();
        }
    };
    RunBattle();
    EXPECT_EQ(mSetup->sides[0].inPlay, 1);
    EXPECT_EQ(mSetup->sides[0].battler.statStages[0], 10);
    EXPECT_EQ(mSetup->sides[0].roster[1].species, mSetup->sides[0].battler.species);
}

// Both members fall in one action with no one left: a draw, unless the move's effect was 7, when
// the side that used it loses.
class DoubleFaint : public TurnPlay, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(DoubleFaint, WithNoReservesIsADrawUnlessTheMoveWasEffectSeven) {
    const std::int32_t effect = GetParam();
    for (BattleSide& side : mSetup->sides) {
        side.memberCount = 1;
        side.rosterCount = 1;
    }
    Speeds(90, 10);
    mAction = [effect](std::int32_t) {
        gBattle.active[0]->hp = 0;
        gBattle.active[1]->hp = 0;
        gMoveContext.effect = static_cast<std::uint8_t>(effect);
    };
    RunBattle();
    EXPECT_EQ(mSetup->resultByte, effect == 7 ? 1 : 2);
    EXPECT_EQ(mSetup->log[0], 0x10) << "the side that did not act fell first";
    EXPECT_EQ(mSetup->log[1], 0x00);
    EXPECT_EQ(mSetup->log[2], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Effect, DoubleFaint, ::testing::Values(0, 7));

} // namespace
} // namespace KorvaneTest
