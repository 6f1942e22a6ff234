// The turn's order, the party counts and switches, the residual damage and the end-of-turn steps on
// the test's thread: none of these cases waits for the loop.

#include "MoveFixture.h"

#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/PartySwitching.h"
#include "game/fragments/battle/StageCommands.h"
#include "game/fragments/battle/TurnEnd.h"
#include "game/fragments/battle/TurnOrder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

// Calls the functions that order a turn, switch members and close a turn one at a time on
// hand-filled sides, and compares the return value, the state and the messages. The functions
// share their input through the sides, battlers, gMoveContext and the random pool, so a test
// writes all of it before the call. Several tests go on from the state that the previous call
// left, which makes the order of their steps part of the test. Both sides start with move 1 chosen
// and no switch ordered.
class TurnRules : public MoveRulesTest {
  protected:
    TurnRules() {
        for (std::int32_t s = 0; s < 2; ++s) {
            Side(s).action = 0;
            Side(s).chosenMove = 1;
        }
        // The move table starts at move 1, so these entries are move 1 with effect 0 and move 2
        // with effect 9. The effect is what the priority table is searched for.
        gMoveData[0] = MoveData{0, 40, 0, 255, 35, 0};
        gMoveData[1] = MoveData{9, 40, 0, 255, 35, 0};
    }
    // Three members on side s, the first in play.
    void Party(std::int32_t s, std::vector<std::uint16_t> hps) {
        // The list decides how many members there are, two to four in these tests, and a 0 in it
        // is a fainted member. The battler of the member in play is not filled from here.
        Side(s).memberCount = static_cast<std::uint8_t>(hps.size());
        for (std::size_t i = 0; i < hps.size(); ++i) {
            Side(s).roster[i].species = static_cast<std::uint8_t>(20 + i);
            Side(s).roster[i].hp = hps[i];
            Side(s).roster[i].maxHp = 100;
        }
    }
};

// The result names the case of the turn: 1 and 2 mean that side 0 or side 1 moves first, 3 and 4
// that side 0 or side 1 switches, and 5 that both switch. Switches are decided first, then
// priority, the quick item and at last the speed.
TEST_F(TurnRules, TheTurnCaseFollowsSwitchesPriorityQuickItemsAndSpeed) {
    // Pairs of effect and priority, ended by 0xFF. Effect 9 gets priority 2, so move 2 goes before
    // move 1 even at speed 10 against 90.
    gBattlePriorityTable[0] = 9;
    gBattlePriorityTable[1] = 2;
    gBattlePriorityTable[2] = 0xFF;
    // The second value is the item's chance: it works when the drawn byte is below it. With 0 no
    // byte is low enough, and with 255 the byte 254 works while 255 does not.
    gItemData[70] = ItemData{74, 0, 0};
    gItemData[71] = ItemData{74, 255, 0};
    const struct {
        const char* what;
        std::uint8_t action0, action1, move0, move1, item0, item1;
        std::uint16_t speed0, speed1;
        std::vector<std::uint8_t> pool;
        std::int32_t expected;
    } cases[] = {
        {"both switch", 4, 9, 1, 1, 0, 0, 50, 60, {}, 5},
        {"side 0 switches", 5, 0, 1, 1, 0, 0, 50, 60, {}, 3},
        {"side 1 switches, 0xFF is a move", 0xFF, 254, 1, 1, 0, 0, 50, 60, {}, 4},
        {"higher priority first", 0, 0, 1, 2, 0, 0, 90, 10, {}, 2},
        {"move 233 below the unlisted moves", 0, 0, 233, 1, 0, 0, 90, 10, {}, 2},
        {"faster first", 0, 0, 1, 1, 0, 0, 90, 10, {1}, 1},
        {"equal speed, bit 7 clear", 0, 0, 1, 1, 0, 0, 50, 50, {0, 0x7F}, 1},
        {"equal speed, bit 7 set", 0, 0, 1, 1, 0, 0, 50, 50, {0, 0x80}, 2},
        {"quick item of parameter 0 never wins", 0, 0, 1, 1, 70, 70, 10, 90, {1, 0, 0, 0}, 2},
        {"quick item of 255 wins below 255", 0, 0, 1, 1, 0, 71, 90, 10, {0, 254}, 2},
        {"quick item of 255 loses at 255, then speed", 0, 0, 1, 1, 71, 0, 10, 90, {1, 255}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Side(0).action = c.action0;
        Side(1).action = c.action1;
        Side(0).chosenMove = c.move0;
        Side(1).chosenMove = c.move1;
        Mon(0).heldItem = c.item0;
        Mon(1).heldItem = c.item1;
        Bt(0).stats[2] = c.speed0;
        Bt(1).stats[2] = c.speed1;
        std::vector<std::uint8_t> pool = c.pool;
        // Padding to ten bytes puts the listed ones first in the drawing order and lets any
        // further draw read 0. For equal speeds the second byte decides: 0x7F has bit 7 clear and
        // gives side 0, 0x80 gives side 1.
        pool.resize(10, 0);
        Pool(pool);
        EXPECT_EQ(Battle_DecideTurnOrder(), c.expected);
    }
}

// The answer 1 asks the side for a command, and 12 lets the turn go on without asking because the
// member is bound to what it is doing.
TEST_F(TurnRules, TheCommandRequestAsksNoneOfALockedMember) {
    const struct {
        std::uint8_t flagsA, flagsB, flagsC;
        std::uint8_t expected;
    } cases[] = {
        {0, 0, 0, 1},
        {0, 0, BATTLER_C_MUST_RECHARGE, 12},
        {0, BATTLER_B_RAMPAGE, 0, 12},
        {0, BATTLER_B_CHARGING, 0, 12},
        {0x40, 0, 0, 12},
        {0, BATTLER_B_FLINCH, 0, 1},
    };
    for (const auto& c : cases) {
        Bt(0).flagsA = c.flagsA;
        Bt(0).flagsB = c.flagsB;
        // Rolling is added to all rows, and the first row still expects 1, so this flag alone does
        // not suppress the request.
        Bt(0).flagsC = c.flagsC | BATTLER_C_ROLLING;
        Bt(0).counter24 = 3;
        EXPECT_EQ(Battle_PrepareCommandRequest(0), c.expected);
        // The old action is discarded even when nobody is asked. 0xFF is not taken for a switch by
        // the turn order.
        EXPECT_EQ(Side(0).action, 0xFF);
        EXPECT_EQ(Bt(0).flagsB & BATTLER_B_FLINCH, 0) << "the flinch never outlives the turn";
        EXPECT_EQ(Bt(0).counter24 == 0, c.expected == 12) << "a turn without a choice ends the streaks";
    }
}

TEST_F(TurnRules, CountsAndSwitchTargetsFollowTheActiveGroupOfASplitSide) {
    Party(1, {100, 0, 30, 40});
    Side(1).inPlay = 0;
    EXPECT_EQ(Battle_CountAbleInActiveGroup(1), 3);
    // The count is also stored in the side, so calling the function changes state as well as
    // returning a number.
    EXPECT_EQ(Side(1).membersAble, 3);
    EXPECT_EQ(Battle_CanSwitch(1), 1);
    Side(1).split = 1;
    // The second group begins at member 2. With member 0 in play the active group is 0 and 1,
    // where one can fight, and the other group is 2 and 3, where both can.
    Side(1).splitIndex = 2;
    EXPECT_EQ(Battle_CountAbleInActiveGroup(1), 1) << "members 0 and 1";
    EXPECT_EQ(Battle_CountAbleInOtherGroup(1), 2);
    for (std::int32_t p = 0; p < 6; ++p) {
        // Members 0 and 1 belong to the active group and 4 and 5 lie past the party, which leaves
        // 2 and 3 as targets.
        EXPECT_EQ(Battle_IsInvalidSwitchTarget(1, p), p == 2 || p == 3 ? 0 : 1) << p;
    }
    Side(1).roster[2].hp = 0;
    Side(1).roster[3].hp = 0;
    EXPECT_EQ(Battle_CanSwitch(1), 0) << "a split side only brings in the other group";
    // A range that starts after its end is empty and counts 0.
    EXPECT_EQ(Battle_CountAbleInRange(1, 3, 1), 0);
}

TEST_F(TurnRules, AForcedSwitchDrawsAValidTargetAndClearsWhatTheSwitchClears) {
    Party(1, {100, 0, 80});
    StartMove(1, gMoveData[0]);
    // firstMover holds a side number. With side 1 first, side 0 moves second and may force the
    // switch.
    gMoveContext.firstMover = 1;
    // The attacker's trap, binding count, last move and infatuation all refer to the member that
    // is about to leave, so they have to end with the switch, along with the target's own stages
    // and confusion.
    Bt(0).flagsD = BATTLER_D_TRAPPING;
    Bt(0).bindingTurns = 3;
    Bt(0).lastMove = 5;
    Bt(1).statStages[0] = 11;
    Bt(1).flagsC = BATTLER_C_CONFUSED | BATTLER_C_INFATUATED;
    Bt(0).flagsC = BATTLER_C_INFATUATED;
    // 0 is in play, 1 has fainted, 5 lies past the party: 2 comes in.
    Pool({0, 1, 5, 2, 0, 0, 0, 0, 0, 0});
    MoveCmd_ForceSwitch();
    EXPECT_EQ(Side(1).inPlay, 2);
    EXPECT_EQ(Bt(1).statStages[0], 7);
    EXPECT_EQ(Bt(1).flagsC, 0);
    EXPECT_EQ(Bt(0).flagsC & BATTLER_C_INFATUATED, 0);
    EXPECT_EQ(Bt(0).flagsD & BATTLER_D_TRAPPING, 0);
    EXPECT_EQ(Bt(0).bindingTurns, 0);
    EXPECT_EQ(Bt(0).lastMove, 0);
    EXPECT_EQ(Messages().back(), 69);

    // Member 0 still has 100 hit points and the next bytes of the pool are 0, so a switch would
    // find a target. It is the order of the moves that prevents it.
    gMoveContext.firstMover = 0;
    const std::uint8_t before = Side(1).inPlay;
    MoveCmd_ForceSwitch();
    EXPECT_EQ(Side(1).inPlay, before) << "the first mover cannot force a switch";
}

TEST_F(TurnRules, TheFaintCountdownIsNotRestartedAndNeedsAReserve) {
    Party(0, {100, 50});
    StartMove(1, gMoveData[0]);
    // Side 1 is already counting at 2. The first call therefore starts side 0 at 4 and must leave
    // the 2 alone; a second call finds nobody to start and fails.
    Bt(1).flagsA = BATTLER_A_KNOCK_OUT_COUNTDOWN;
    Bt(1).knockOutCountdown = 2;
    MoveCmd_StartFaintCountdown();
    EXPECT_EQ(Bt(0).knockOutCountdown, 4);
    EXPECT_EQ(Bt(1).knockOutCountdown, 2);
    MoveCmd_StartFaintCountdown();
    EXPECT_EQ(Messages().back(), 181) << "both counting down already";
    Side(0).roster[1].hp = 0;
    MoveCmd_SetFaintLink();
    EXPECT_EQ(Bt(0).flagsD & BATTLER_D_FAINT_LINK, 0) << "no member left to link";
}

TEST_F(TurnRules, TheLogFillsInOrderAndOverwritesItsLastByte) {
    // 0xFF marks a free entry, so the log has to be filled with it before the first result. An
    // entry has the side in its upper digit and the member in its lower one: side 1 with member 1
    // is 0x11.
    std::memset(mSetup->log, 0xFF, sizeof mSetup->log);
    for (std::int32_t i = 0; i < 13; ++i) {
        Battle_LogResult(i % 2, i);
    }
    EXPECT_EQ(mSetup->log[0], 0x00);
    EXPECT_EQ(mSetup->log[1], 0x11);
    EXPECT_EQ(mSetup->log[10], 0x0A);
    EXPECT_EQ(mSetup->log[11], 0x0C) << "the thirteenth entry overwrites the twelfth";
}

TEST_F(TurnRules, ResidualDamageGrowsAndDrainsOnlyWhatWasTaken) {
    // 160 / 16 is 10, so the growing count takes 10, 20 and then 30.
    Member(0, 10, 50, 160, 160);
    Mon(0).status = STATUS_POISONED;
    Bt(0).flagsD = BATTLER_D_TOXIC;
    std::vector<std::uint16_t> hp;
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(Battle_ApplyResidualDamage(0), 1);
        hp.push_back(Mon(0).hp);
    }
    EXPECT_EQ(hp, (std::vector<std::uint16_t>{150, 130, 100})) << "1/16, 2/16, 3/16";

    // 15 / 16 is 0 in whole numbers, and this loss is not raised to 1.
    Member(0, 10, 50, 10, 15);
    Mon(0).status = STATUS_POISONED;
    Bt(0).flagsD = BATTLER_D_TOXIC;
    Battle_ApplyResidualDamage(0);
    EXPECT_EQ(Mon(0).hp, 10) << "a maximum below 16 takes nothing";

    // The seeding could take more than the single hit point left, but it takes just that one and
    // side 1 rises from 20 to 21. The result 0 reports that the member fell.
    Member(0, 10, 50, 1, 80);
    Mon(0).status = 0;
    Member(1, 11, 50, 20, 100);
    Bt(0).flagsC = BATTLER_C_SEEDED;
    EXPECT_EQ(Battle_ApplyResidualDamage(0), 0);
    EXPECT_EQ(Mon(1).hp, 21) << "the drain gives what it took";

    Member(0, 10, 50, 5, 0);
    Mon(0).status = STATUS_BURNED;
    EXPECT_EQ(Battle_ApplyResidualDamage(0), 1) << "a maximum of 0 counts as 1";
}

// Each step has something due in this one turn end, so the list of messages fixes the order of the
// steps. Moving one of them changes the list even where the final state would be the same.
TEST_F(TurnRules, TheEndOfTheTurnRunsItsStepsInOrder) {
    Member(0, 10, 50, 50, 100);
    Member(1, 11, 50, 50, 100);
    mSetup->weather = 1;
    mSetup->weatherTurns = 1;
    Bt(1).bindingTurns = 3;
    Bt(1).counter28 = 83;
    Bt(0).flagsA = BATTLER_A_KNOCK_OUT_COUNTDOWN;
    Bt(0).knockOutCountdown = 3;
    gItemData[80] = ItemData{3, 0, 0};
    Mon(1).heldItem = 80;
    Mon(0).status = STATUS_FROZEN;
    Side(1).conditionFlags = SIDE_STATUS_GUARD | SIDE_PHYSICAL_SCREEN;
    // Counts of 1 run out at this turn end, which is what makes the guard and the screen report
    // their end.
    Side(1).conditionTurns[SIDE_TURNS_STATUS_GUARD] = 1;
    Side(1).conditionTurns[SIDE_TURNS_PHYSICAL_SCREEN] = 1;
    Bt(0).flagsD = BATTLER_D_MOVE_LOCK;
    Bt(0).counter22 = 1;
    // With the byte 24 the frozen member thaws.
    Pool({24, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Battle_RunEndOfTurn();
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{33, 161, 40, 64, 119, 89, 155, 49}))
        << "weather, binding, countdown, healing item, thaw, status guard, screen, move lock";
    EXPECT_EQ(mSetup->weather, 0);
    // Binding takes 100 / 16 = 6 and the healing item gives 6 back. The hit points end where they
    // began, so messages 161 and 64 are the proof that both steps ran.
    EXPECT_EQ(Mon(1).hp, 50 - 6 + 6);
    EXPECT_EQ(Mon(0).status, 0);
}

TEST_F(TurnRules, ThePpItemRestoresEveryEmptySlotAndIsUsedUpOnce) {
    gItemData[90] = ItemData{6, 0, 0};
    // Slot 0 is empty but carries a PP-up in its upper bits, slot 1 is empty, slot 2 still has 3
    // PP and slot 3 has no move. Two messages are expected, so the last two slots are passed over.
    const std::uint8_t moves[4] = {5, 166, 7, 0};
    const std::uint8_t pp[4] = {0x40, 0, 3, 0};
    for (std::int32_t s = 0; s < 2; ++s) {
        std::copy(moves, moves + 4, Bt(s).moves);
        std::copy(moves, moves + 4, Mon(s).moves);
        std::copy(pp, pp + 4, Bt(s).pp);
        std::copy(pp, pp + 4, Mon(s).pp);
        Mon(s).heldItem = 90;
    }
    // Only the battler's copy is refilled for side 1, while its roster record still shows empty
    // slots. That the item stays shows that the battler's PP are the ones examined; a restoration,
    // as on side 0, is written to both.
    Bt(1).pp[0] = Bt(1).pp[1] = 1;
    Battle_EndTurnHoldEffect6();
    EXPECT_EQ(Bt(0).pp[0], 0x45) << "5 PP, the PP-ups kept";
    EXPECT_EQ(Bt(0).pp[1], 1) << "move 166 gets 1";
    EXPECT_EQ(Mon(0).pp[0], 0x45);
    EXPECT_EQ(Mon(0).heldItem, 0);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{153, 153}));
    EXPECT_EQ(Mon(1).heldItem, 90) << "nothing to restore, the item stays";
}

// Set up with a count of 4 in the turn of the move, the delayed attack strikes at the third turn end;
// with the target down then, nothing happens.
TEST_F(TurnRules, TheDelayedAttackStrikesWhenItsCountBecomesOne) {
    // Static so that the handler can reach it without capturing anything, and cleared because a
    // static list would outlive a repeated run of the test.
    static std::vector<std::int32_t> strikes;
    strikes.clear();
    gMoveData[247] = MoveData{12, 0, 0, 255, 10, 0};
    // The attacker and the move are packed into one number: 1248 is side 1 using move 248, which
    // is entry 247 of the move table.
    Handler(1, [] { strikes.push_back(gMoveContext.attacker * 1000 + gMoveContext.move); });
    Script(12, {1, MOVE_SCRIPT_END});
    InstallTables();
    Bt(1).counter26 = 4;
    // The strike borrows the chosen move of the side to run its script, so a different move is
    // placed here to see that it is put back.
    Side(1).chosenMove = 9;
    gMoveContext.damage = 30;
    std::vector<std::size_t> seen;
    for (int turn = 0; turn < 3; ++turn) {
        Battle_EndTurnDelayedAttack();
        seen.push_back(strikes.size());
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 0, 1}));
    EXPECT_EQ(strikes, (std::vector<std::int32_t>{1248}));
    EXPECT_EQ(Side(1).chosenMove, 9) << "the chosen move comes back";
    EXPECT_EQ(gMoveContext.damage, 0);

    // The first call takes 2 to 1, the turn of the strike, but the target has no hit points. The
    // second takes 1 to 0.
    Bt(1).counter26 = 2;
    Mon(0).hp = 0;
    Battle_EndTurnDelayedAttack();
    Battle_EndTurnDelayedAttack();
    EXPECT_EQ(strikes.size(), 1u);
    EXPECT_EQ(Bt(1).counter26, 0) << "the count runs out";
}

TEST_F(TurnRules, TheSendOutAnnouncementDoesNotDivideByATinyMaximum) {
    mSetup->opening = 0;
    // The line for side 0 depends on the hit points of its opponent. 3 / 4 is 0 in whole numbers,
    // so the divisor has to be raised to 1.
    Member(1, 11, 50, 2, 3);
    Battle_AnnounceSendOut(0, 0, 0);
    EXPECT_EQ(Messages().back(), 18) << "2 x 25 / max(1, 3 / 4) is 50";
}

TEST_F(TurnRules, ANormalSwitchResetsTheStagesAndTheHazardApplies) {
    Party(0, {100, 60});
    // Action 5 brings in member 1. The active pointer must then refer to the new roster record,
    // since later rules read the member through it.
    Side(0).action = 5;
    Bt(0).statStages[2] = 10;
    Battle_SwitchToChosen(0);
    EXPECT_EQ(Side(0).inPlay, 1);
    EXPECT_EQ(gBattle.active[0], &Side(0).roster[1]);
    EXPECT_EQ(Bt(0).statStages[2], 7);
    EXPECT_EQ(Side(0).turnsInBattle, 0);
}

TEST_F(TurnRules, StageRaisesStopAtTheTopAndCopyingNeutralStagesFails) {
    StartMove(1, gMoveData[0]);
    // A raise by two from 12 is cut at 13 and still counts as a success with result 0. The next
    // raise finds nothing left to gain and reports 2.
    Bt(0).statStages[2] = 12;
    MoveCmd_RaiseSpeed2();
    EXPECT_EQ(Bt(0).statStages[2], 13);
    EXPECT_EQ(gMoveContext.stageResult, 0);
    MoveCmd_RaiseSpeed1();
    EXPECT_EQ(gMoveContext.stageResult, 2);
    // Clears the miss so that the following result 2 can be put down to the stat of 999 alone.
    gMoveContext.missed = 0;
    Bt(0).stats[3] = 999;
    MoveCmd_RaiseSpecialAttack1();
    EXPECT_EQ(gMoveContext.stageResult, 2) << "a stat at 999 fails below stage 13";

    // Copying neutral stages would lift this 3 to 7, so the unchanged 3 shows that the command
    // failed before it copied anything.
    Bt(0).statStages[0] = 3;
    MoveCmd_CopyStages();
    EXPECT_EQ(Bt(0).statStages[0], 3) << "the defender's stages are all neutral";
    EXPECT_EQ(Messages().back(), 181);
}

} // namespace
} // namespace KorvaneTest
