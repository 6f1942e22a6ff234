// Status conditions: the checks before a move as a table of states and pool bytes, the sleep-turn
// draw, the refusals of the inflicting commands, the secondary effects and the curing items.

#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/StatStages.h"
#include "game/fragments/battle/StatusConditions.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

// Sets up a battle state by hand, calls one rule command or check directly, then compares
// conditions, counters, messages and drawn bytes with the expected ones. Side 0 makes the move and
// side 1 defends. The tables pair a set-up function with expected results, and one loop runs the
// steps in a fixed order: clear the events, rebuild the side, set up the case, call. That order
// matters because the cases of a table share one fixture object and globals such as gMoveContext
// and gAiKnowledge, so whatever a loop doesn't reset carries into the next case.
constexpr std::int32_t kStatusMove = 40;

class StatusTest : public MoveRulesTest {
  public:
    StatusTest() {
        StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
        Side(0).chosenMove = kStatusMove;
    }
    // The side's member in play without any condition.
    void Fresh(std::int32_t side, std::vector<std::uint16_t> stats = {100, 100, 100, 100, 100}) {
        // Both records are wiped before refilling, so flags, counters and a held item from an
        // earlier case are gone, and the roster count of 1 hides a second member that a case
        // added. Side conditions, weather, the chosen move and the AI knowledge are not touched
        // here; the loops reset those they change.
        Mon(side) = MonRecord{};
        Bt(side) = Battler{};
        Side(side).rosterCount = 1;
        Member(side, 10 + side, 50, 100, 100, std::move(stats));
    }
    // Reaches a counter through its byte offset in Battler, so the BATTLER_ constants passed here
    // must be offsets into that struct. The reference points at the live battler: writing through
    // it sets the state that the rules read. The offset is not range-checked.
    std::uint8_t& Counter(std::int32_t side, std::int32_t offset) {
        return reinterpret_cast<std::uint8_t*>(&Bt(side))[offset];
    }
};

// An empty pool states that the check must not draw at all, and a pool of one byte that it must
// draw exactly once. The messages are compared as a whole list, so an extra message fails a case
// just as a missing one does.
struct CheckCase {
    const char* name;
    std::function<void(StatusTest&)> setUp;
    std::vector<std::uint8_t> pool;
    bool cancelled;
    std::vector<std::int32_t> messages;
    std::function<void(StatusTest&)> check;
};

TEST_F(StatusTest, TheChecksBeforeAMoveInTheirOrder) {
    const auto none = [](StatusTest&) {};
    const CheckCase cases[] = {
        {"no chosen move", [](StatusTest& t) { t.Side(0).chosenMove = 0; }, {}, true, {}, none},
        {"recharging",
         [](StatusTest& t) { t.Bt(0).flagsC = BATTLER_C_MUST_RECHARGE; },
         {},
         true,
         {84},
         [](StatusTest& t) { EXPECT_EQ(t.Bt(0).flagsC, 0); }},
        {"asleep for two more turns",
         [](StatusTest& t) {
             // Sleep is a count kept in the status value itself: 3 falls to 2 in this turn, while
             // the knowledge record counts the turns slept upwards, here to 1.
             t.Mon(0).status = 3;
             t.Bt(0).flagsB = BATTLER_B_RAMPAGE;
         },
         {},
         true,
         {168},
         [](StatusTest& t) {
             EXPECT_EQ(t.Mon(0).status, 2);
             EXPECT_EQ(gAiKnowledge[0].members[0].sleepTurns, 1);
             EXPECT_EQ(t.Bt(0).flagsB, 0) << "a lost turn ends the locked states";
         }},
        {"asleep but using a move usable while asleep",
         [](StatusTest& t) {
             t.Mon(0).status = 3;
             // Move 214 lifts the cancelling but not the sleep message, so 168 is still expected.
             t.Side(0).chosenMove = 214;
         },
         {},
         false,
         {168},
         none},
        {"waking up moves in the same turn",
         [](StatusTest& t) {
             // The count falls from 1 to 0, which wakes the member before its move, so the turn is
             // not lost. The nightmare flag and the note about its own sleep move belong to the
             // sleep and have to go with it.
             t.Mon(0).status = 1;
             t.Bt(0).flagsA = BATTLER_A_NIGHTMARE;
             gAiKnowledge[0].members[0].flags = AI_KNOWN_SLEPT_BY_OWN_MOVE;
         },
         {},
         false,
         {169},
         [](StatusTest& t) {
             EXPECT_EQ(t.Mon(0).status, 0);
             EXPECT_EQ(t.Bt(0).flagsA, 0);
             EXPECT_EQ(gAiKnowledge[0].members[0].flags, 0);
         }},
        {"frozen", [](StatusTest& t) { t.Mon(0).status = STATUS_FROZEN; }, {}, true, {66}, none},
        {"frozen but using a thawing move",
         [](StatusTest& t) {
             t.Mon(0).status = STATUS_FROZEN;
             // Move 221 thaws its user during the check, so the status is already 0 when the move
             // goes on, with message 77 in place of 66.
             t.Side(0).chosenMove = 221;
         },
         {},
         false,
         {77},
         [](StatusTest& t) { EXPECT_EQ(t.Mon(0).status, 0); }},
        {"flinching skips every later check",
         [](StatusTest& t) {
             t.Bt(0).flagsB = BATTLER_B_FLINCH;
             t.Bt(0).flagsC = BATTLER_C_CONFUSED;
             // The count shows whether the confusion check ran: it would have fallen to 2, and
             // message 91 would have followed the 90.
             t.Counter(0, BATTLER_CONFUSION_TURNS) = 3;
         },
         {},
         true,
         {90},
         [](StatusTest& t) {
             EXPECT_EQ(t.Bt(0).flagsB, 0);
             EXPECT_EQ(t.Counter(0, BATTLER_CONFUSION_TURNS), 3);
         }},
        {"the disable runs out and loses its slot",
         [](StatusTest& t) {
             // The low hex digit is the turn count. 0x21 goes from 1 to 0, which ends the disable
             // and frees the move; 0x23 in the next case goes from 3 to 2 and is stored as plain
             // 2, without the upper digit.
             t.Counter(0, BATTLER_DISABLE) = 0x21;
             t.Bt(0).disabledMove = 7;
         },
         {},
         false,
         {159},
         [](StatusTest& t) {
             EXPECT_EQ(t.Counter(0, BATTLER_DISABLE), 0);
             EXPECT_EQ(t.Bt(0).disabledMove, 0);
         }},
        {"the disable counts down",
         [](StatusTest& t) {
             t.Counter(0, BATTLER_DISABLE) = 0x23;
             // Move 7 is disabled but move 40 is chosen, so the countdown runs without cancelling
             // anything or giving a message.
             t.Bt(0).disabledMove = 7;
         },
         {},
         false,
         {},
         [](StatusTest& t) {
             EXPECT_EQ(t.Counter(0, BATTLER_DISABLE), 2);
             EXPECT_EQ(t.Bt(0).disabledMove, 7);
         }},
        {"the chosen move is disabled",
         [](StatusTest& t) {
             t.Counter(0, BATTLER_DISABLE) = 0x23;
             // The count of 3 is still running after this turn's step, so the comparison with the
             // chosen move finds a match and cancels.
             t.Bt(0).disabledMove = kStatusMove;
         },
         {},
         true,
         {42},
         none},
        {"confused and hurting itself below 128",
         [](StatusTest& t) {
             t.Bt(0).flagsC = BATTLER_C_CONFUSED;
             // Hurting itself breaks off a charge and also brings an airborne member down.
             // Battle_EndLockedStates alone would keep the airborne flag for this move, as the
             // last test shows.
             t.Bt(0).flagsB = BATTLER_B_CHARGING | BATTLER_B_AIRBORNE;
             t.Counter(0, BATTLER_CONFUSION_TURNS) = 3;
         },
         {127},
         true,
         {91, 92},
         [](StatusTest& t) {
             // Power 40, attack and defence 100, level 50: 40 x 100 x 22 / 100 / 50 + 2.
             EXPECT_EQ(t.Mon(0).hp, 100 - 19);
             EXPECT_EQ(t.Bt(0).flagsB, 0);
             EXPECT_EQ(t.Bt(0).flagsC, BATTLER_C_CONFUSED);
             EXPECT_EQ(t.Counter(0, BATTLER_CONFUSION_TURNS), 2);
         }},
        {"confused but acting at 128", [](StatusTest& t) {
             t.Bt(0).flagsC = BATTLER_C_CONFUSED;
             t.Counter(0, BATTLER_CONFUSION_TURNS) = 3;
         },
         {128}, false, {91}, [](StatusTest& t) { EXPECT_EQ(t.Mon(0).hp, 100); }},
        {"the confusion ends without a draw",
         [](StatusTest& t) {
             t.Bt(0).flagsC = BATTLER_C_CONFUSED;
             // The count is lowered before the draw. 1 becomes 0, the confusion ends with message
             // 93 and no byte is taken from the pool.
             t.Counter(0, BATTLER_CONFUSION_TURNS) = 1;
         },
         {},
         false,
         {93},
         [](StatusTest& t) { EXPECT_EQ(t.Bt(0).flagsC, 0); }},
        {"infatuated and held back at 128", [](StatusTest& t) { t.Bt(0).flagsC = BATTLER_C_INFATUATED; }, {128},
         true, {120, 121}, none},
        {"infatuated and acting below 128", [](StatusTest& t) { t.Bt(0).flagsC = BATTLER_C_INFATUATED; }, {127},
         false, {120}, none},
        {"fully paralysed at 62", [](StatusTest& t) { t.Mon(0).status = STATUS_PARALYSED; }, {62}, true, {109},
         none},
        {"paralysed but acting at 63", [](StatusTest& t) { t.Mon(0).status = STATUS_PARALYSED; }, {63}, false, {},
         none},
        {"the status-good cheat clears the sleep before the checks",
         [](StatusTest& t) {
             t.Mon(0).status = 5;
             // The hook is installed in the set-up because the loop removes it before each case. A
             // status of 5 would give message 168 if the sleep check saw it, so the empty message
             // list shows that the hook ran first.
             t.mStatusGood = [&t](std::int32_t side) { t.Mon(side).status = 0; };
         },
         {},
         false,
         {},
         none},
    };
    for (const CheckCase& test : cases) {
        SCOPED_TRACE(test.name);
        StatusTest& t = *this;
        Battle_ClearEvents();
        Fresh(0);
        Side(0).chosenMove = kStatusMove;
        gAiKnowledge[0] = AiKnowledge{};
        mStatusGood = nullptr;
        // Both values are deliberately wrong for a fresh move. If the check left them alone, the
        // two expectations on the reset would fail.
        gMoveContext.missed = 1;
        gMoveContext.effectiveness = 0;
        test.setUp(t);
        // The stand-by byte 0 leaves the index at 9 as long as nothing draws. A single draw moves
        // it to 10, so the index tells whether the case drew.
        Pool(test.pool.empty() ? std::vector<std::uint8_t>{0} : test.pool);
        Battle_CheckBeforeMove();
        EXPECT_EQ(gMoveContext.cancelled != 0, test.cancelled);
        EXPECT_EQ(Messages(), test.messages);
        EXPECT_EQ(BattleRandom_GetIndex(), test.pool.empty() ? 9 : 10) << "bytes drawn";
        // Without a chosen move the check cancels, and the per-move reset is not expected of it.
        if (Side(0).chosenMove != 0) {
            EXPECT_EQ(gMoveContext.missed, 0) << "the per-move reset";
            EXPECT_EQ(gMoveContext.effectiveness, MOVE_EFFECTIVENESS_NEUTRAL);
        }
        test.check(t);
        // Clears the flag so that a cancelled case cannot make the following one look cancelled.
        gMoveContext.cancelled = 0;
    }
}

// The accepted draw plus 1 becomes the status: 2 gives 3, and 3 gives 4. A 9 counts as 1, as its
// low three bits do. In the last row the first 1 asks for a replacement, the 0 rejects it and
// starts over, 6 is rejected, the next 1 asks again, and 3 gives 4.
TEST_F(StatusTest, SleepLastsTwoToFourTurnsByRedrawing) {
    struct Draw {
        std::vector<std::uint8_t> pool;
        std::uint8_t status;
    };
    const Draw draws[] = {
        {{2}, 3},
        {{3}, 4},
        {{1, 3}, 4},        // a first 1 is always replaced
        {{9, 1}, 2},        // and its replacement may be 1
        {{0, 7, 5, 2}, 3},  // 0 and 4..7 are drawn again
        {{1, 0, 6, 1, 3}, 4}, // a replacement of 0 starts over
    };
    for (const Draw& draw : draws) {
        // The defender has to be awake for each draw, since the command refuses a sleeping one
        // with message 32.
        Mon(1).status = 0;
        Pool(draw.pool);
        MoveCmd_InflictSleep();
        EXPECT_EQ(Mon(1).status, draw.status) << int{draw.pool[0]};
        // The pools hold one to five bytes, and the index ends at 10 for each of them once its
        // last byte is drawn. This catches a command that accepts a byte too early.
        EXPECT_EQ(BattleRandom_GetIndex(), 10);
    }
}

// The commands take no arguments: they find the attacker, the defender and the outcome of the hit
// in the shared battle state, so a case is described completely by what its set-up writes there.
struct RefusalCase {
    const char* name;
    void (*command)();
    std::function<void(StatusTest&)> setUp;
    std::vector<std::int32_t> messages;
};

TEST_F(StatusTest, InflictingRefusesWithTheReason) {
    const RefusalCase cases[] = {
        {"sleep: a preventing item", MoveCmd_InflictSleep,
         [](StatusTest& t) {
             gItemData[50] = ItemData{23, 0, 0};
             gMoveContext.defenderItem = 50;
             // The poisoning is there to test precedence. The item is looked at before the status,
             // so the answer is 71 and not the 164 given for another status.
             t.Mon(1).status = STATUS_POISONED;
         },
         {71}},
        {"sleep: already asleep", MoveCmd_InflictSleep, [](StatusTest& t) { t.Mon(1).status = 2; }, {32}},
        {"sleep: another status", MoveCmd_InflictSleep, [](StatusTest& t) { t.Mon(1).status = STATUS_BURNED; },
         {164}},
        {"sleep: another sleeping member",
         MoveCmd_InflictSleep,
         [](StatusTest& t) {
             t.Side(1).rosterCount = 2;
             // The copy becomes a second member that sleeps while the one in play is awake. The
             // refusal therefore has to come from a search through the roster, not from the
             // defender's own status.
             t.Side(1).roster[1] = t.Mon(1);
             t.Side(1).roster[1].status = 2;
         },
         {164}},
        {"sleep: missed", MoveCmd_InflictSleep, [](StatusTest&) { gMoveContext.missed = 1; }, {85}},
        {"poison: no effect", MoveCmd_InflictPoison, [](StatusTest&) { gMoveContext.effectiveness = 0; }, {102}},
        {"poison: a poison-type defender", MoveCmd_InflictPoison, [](StatusTest& t) { t.Bt(1).types[1] = 3; }, {102}},
        {"poison: already poisoned", MoveCmd_InflictPoison, [](StatusTest& t) { t.Mon(1).status = STATUS_POISONED; },
         {150}},
        {"poison: a substitute", MoveCmd_InflictPoison, [](StatusTest& t) { t.Bt(1).flagsC = BATTLER_C_SUBSTITUTE; },
         {164}},
        {"paralysis: a poison-type defender is no exception",
         MoveCmd_InflictParalysis,
         [](StatusTest& t) {
             // A defender of type 3 is refused by the poison command with 102. Here the miss
             // message 85 appears instead, which shows that the type did not stop the paralysis.
             t.Bt(1).types[0] = 3;
             gMoveContext.missed = 1;
         },
         {85}},
        {"paralysis: already paralysed", MoveCmd_InflictParalysis,
         [](StatusTest& t) { t.Mon(1).status = STATUS_PARALYSED; }, {110}},
        {"confusion: already confused", MoveCmd_InflictConfusion,
         [](StatusTest& t) { t.Bt(1).flagsC = BATTLER_C_CONFUSED; }, {96}},
        {"confusion: a substitute", MoveCmd_InflictConfusion,
         [](StatusTest& t) { t.Bt(1).flagsC = BATTLER_C_SUBSTITUTE; }, {164}},
        {"confusion of a damaging move misses silently",
         MoveCmd_InflictConfusion,
         [](StatusTest&) {
             // Effect 76 marks confusion as an addition to a damaging move, and then a miss gives
             // no message. The missed sleep move above reports 85.
             gMoveContext.effect = 76;
             gMoveContext.missed = 1;
         },
         {}},
        {"seeding: a grass-type defender", MoveCmd_Seed, [](StatusTest& t) { t.Bt(1).types[0] = 22; }, {102}},
        {"sleep drain: an awake defender", MoveCmd_SetSleepDrain, [](StatusTest&) {}, {181}},
    };
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(test.name);
        Battle_ClearEvents();
        Fresh(1);
        StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
        // The set-up comes after StartMove so that its values for missed, effect, effectiveness or
        // defenderItem are the ones the command finds.
        test.setUp(*this);
        // Taken after the set-up, since many cases begin with a condition of their own. A refusal
        // must leave that one as it was, for example a burn when sleep is refused.
        const std::uint8_t status = Mon(1).status;
        const std::uint8_t flagsC = Bt(1).flagsC;
        test.command();
        EXPECT_EQ(Messages(), test.messages);
        EXPECT_EQ(Mon(1).status, status);
        EXPECT_EQ(Bt(1).flagsC, flagsC);
    }
}

TEST_F(StatusTest, InflictedConditionsAndTheirItems) {
    // Toxic poison: the bit, the counter, its own message.
    StartMove(kStatusMove, MoveData{33, 0, 0, 255, 20, 0});
    // A leftover count of 4 must not survive: the toxic damage grows with this counter, so a new
    // poisoning has to start from 0.
    Counter(1, BATTLER_TOXIC_COUNTER) = 4;
    MoveCmd_InflictPoison();
    EXPECT_EQ(Mon(1).status, STATUS_POISONED);
    EXPECT_EQ(Bt(1).flagsD & BATTLER_D_TOXIC, BATTLER_D_TOXIC);
    EXPECT_EQ(Counter(1, BATTLER_TOXIC_COUNTER), 0);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{149}));

    // Paralysis quarters the speed in effect at once.
    Battle_ClearEvents();
    // The poison from the step above is cleared first, because a defender with a status would be
    // refused.
    Fresh(1, {100, 100, 80, 100, 100});
    StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
    // Entry 6 of the ratio pairs serves the neutral stage 7. A ratio of 1 / 1 leaves the speed at
    // 80, and the paralysis then takes it to 80 / 4 = 20.
    gBattleStageRatios[2 * 6] = 1;
    gBattleStageRatios[2 * 6 + 1] = 1;
    MoveCmd_InflictParalysis();
    EXPECT_EQ(Mon(1).status, STATUS_PARALYSED);
    EXPECT_EQ(Bt(1).stats[BATTLE_STAT_SPEED], 20);

    // Confusion lasts (byte & 3) + 2 turns; a confusion item is used at once and is gone.
    Battle_ClearEvents();
    gItemData[60] = ItemData{16, 0, 0};
    // The member is still paralysed from the step above. Confusion is a flag of the battler and
    // not a status, so the two can exist side by side.
    Mon(1).heldItem = 60;
    StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
    // 7 & 3 is 3, and 3 + 2 gives 5 turns. The item clears the flag but leaves this count
    // standing, so the flag alone tells whether the member is confused.
    Pool({7});
    MoveCmd_InflictConfusion();
    EXPECT_EQ(Counter(1, BATTLER_CONFUSION_TURNS), 5);
    EXPECT_EQ(Bt(1).flagsC & BATTLER_C_CONFUSED, 0);
    EXPECT_EQ(Mon(1).heldItem, 0);
    EXPECT_EQ(gMoveContext.defenderItem, 0);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{94, 95}));
}

TEST_F(StatusTest, ACuringItemCuresItsOwnStatusAndIsUsedUpWhenConsumable) {
    gItemData[61] = ItemData{15, 0, 0};
    gItemData[62] = ItemData{10, 0, 0};
    // The list of effects that use up their item ends with 0xFF. Effect 15 is on it, which is why
    // item 61 disappears after its cure.
    gBattleConsumableEffects[0] = 15;
    gBattleConsumableEffects[1] = 0xFF;

    Mon(1).heldItem = 62;
    Mon(1).status = STATUS_BURNED;
    EXPECT_EQ(Battle_ItemCureStatus(1), 0) << "a poison cure leaves a burn";
    EXPECT_EQ(Mon(1).status, STATUS_BURNED);

    Mon(1).heldItem = 61;
    // Everything that a sleeping member can carry is set together, so that a cure which forgets
    // one of the side records is noticed.
    Mon(1).status = 3;
    Bt(1).flagsC = BATTLER_C_CONFUSED;
    Bt(1).flagsA = BATTLER_A_NIGHTMARE;
    gAiKnowledge[1].members[0].flags = AI_KNOWN_SLEPT_BY_OWN_MOVE;
    EXPECT_EQ(Battle_ItemCureStatus(1), 1);
    EXPECT_EQ(Mon(1).status, 0);
    EXPECT_EQ(Bt(1).flagsC, 0) << "the cure-all also ends confusion";
    EXPECT_EQ(Bt(1).flagsA, 0);
    EXPECT_EQ(gAiKnowledge[1].members[0].flags, 0);
    EXPECT_EQ(Mon(1).heldItem, 0);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].kind, 29);

    // Sleep induced on a holder of the cure-all is cured at once.
    Battle_ClearEvents();
    Mon(1).heldItem = 61;
    // The draw of 2 first gives a sleep of 3, reported by 167, and then the item removes it with
    // 72. A preventing item acts earlier: it refuses the sleep with 71 before any condition is
    // set.
    Pool({2});
    MoveCmd_InflictSleep();
    EXPECT_EQ(Mon(1).status, 0);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{167, 72}));
}

// A secondary effect adds its message to the event of the hit, which is already committed, so the
// event count has to stay at 1 whether the effect works or is blocked.
TEST_F(StatusTest, SecondaryEffectsReportInTheHitsEventAndKeepTheirConditions) {
    struct Secondary {
        const char* name;
        void (*command)();
        std::function<void(StatusTest&)> setUp;
        std::uint8_t status;
        std::vector<std::int32_t> hitMessages;
    };
    const Secondary cases[] = {
        {"poison", MoveCmd_PoisonSecondary, [](StatusTest&) {}, STATUS_POISONED, {148}},
        {"poison blocked by the roll", MoveCmd_PoisonSecondary,
         [](StatusTest&) { gMoveContext.secondaryBlocked = 1; }, 0, {}},
        {"poison blocked by status guard", MoveCmd_PoisonSecondary,
         [](StatusTest& t) { t.Side(1).conditionFlags = SIDE_STATUS_GUARD; }, 0, {}},
        {"burn", MoveCmd_BurnSecondary, [](StatusTest&) {}, STATUS_BURNED, {188}},
        {"a fire move's own type cannot burn", MoveCmd_BurnSecondary,
         [](StatusTest& t) {
             // The type of the move is compared with both types of the defender; a match in the
             // second slot is enough.
             gMoveContext.type = 20;
             t.Bt(1).types[1] = 20;
         },
         0, {}},
        {"burning thaws even when the burn was blocked",
         MoveCmd_BurnSecondary,
         [](StatusTest& t) {
             t.Mon(1).status = STATUS_FROZEN;
             t.Side(1).conditionFlags = SIDE_STATUS_GUARD;
         },
         0,
         {119}},
        {"freeze", MoveCmd_FreezeSecondary, [](StatusTest&) {}, STATUS_FROZEN, {65}},
        {"no freezing in weather 2", MoveCmd_FreezeSecondary, [](StatusTest& t) { t.mSetup->weather = 2; }, 0, {}},
        {"no freezing beside a frozen member",
         MoveCmd_FreezeSecondary,
         [](StatusTest& t) {
             // As with sleep, one frozen member in the roster protects the others, even when it is
             // not the one in play.
             t.Side(1).rosterCount = 2;
             t.Side(1).roster[1] = t.Mon(1);
             t.Side(1).roster[1].status = STATUS_FROZEN;
         },
         0,
         {}},
        {"paralysis", MoveCmd_ParalyseSecondary, [](StatusTest&) {}, STATUS_PARALYSED, {108}},
        {"nothing on a defender with a status", MoveCmd_ParalyseSecondary,
         [](StatusTest& t) { t.Mon(1).status = STATUS_POISONED; }, STATUS_POISONED, {}},
    };
    for (const Secondary& test : cases) {
        SCOPED_TRACE(test.name);
        Battle_ClearEvents();
        Fresh(1);
        // Fresh does not reset the side's conditions or the weather, so a guard or a weather set
        // by one case would block the effects of the later ones.
        Side(1).conditionFlags = 0;
        mSetup->weather = 0;
        StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
        // The hit's event, committed before the secondary effect runs.
        BattleEvent_Begin(1, 10);
        BattleEvent_Next();
        test.setUp(*this);
        test.command();
        EXPECT_EQ(Mon(1).status, test.status);
        const std::vector<SeenEvent> events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].messages, test.hitMessages);
        EXPECT_EQ(events.size(), 1u) << "no event of its own";
    }
    // The baseline for the check below: the last case rebuilt the battler and froze nobody.
    EXPECT_EQ(Bt(1).frozenByEffect, 0);
    Battle_ClearEvents();
    Fresh(1);
    StartMove(kStatusMove, MoveData{0, 0, 0, 255, 20, 0});
    // A successful freeze leaves a mark in frozenByEffect and takes away the endure flag.
    Bt(1).flagsA = BATTLER_A_ENDURE;
    MoveCmd_FreezeSecondary();
    EXPECT_EQ(Bt(1).frozenByEffect, 1);
    EXPECT_EQ(Bt(1).flagsA, 0);
}

TEST_F(StatusTest, InfatuationNeedsTwoGendersAndTheCureReachesTheWholeParty) {
    // The species table starts at species 1, so entry 9 belongs to species 10. Ratios 0 and 254
    // give fixed genders here, which keeps the result independent of the individual member.
    gSpeciesData[9].genderRatio = 0;   // species 10: always 1
    gSpeciesData[10].genderRatio = 254; // species 11: always 2
    EXPECT_EQ(Battle_CanInfatuate(), 1);
    gSpeciesData[10].genderRatio = 255;
    EXPECT_EQ(Battle_CanInfatuate(), 0) << "a genderless defender";
    // Now both sides have ratio 0 and thus the same gender, so the command fails with 181 and sets
    // no flag.
    gSpeciesData[10].genderRatio = 0;
    MoveCmd_Infatuate();
    EXPECT_EQ(Bt(1).flagsC & BATTLER_C_INFATUATED, 0);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{181}));

    Battle_ClearEvents();
    Side(0).rosterCount = 3;
    // Three different conditions, one for each member, show that the cure does not depend on the
    // kind of status or on being in play.
    Mon(0).status = STATUS_FROZEN;
    Side(0).roster[1].status = STATUS_POISONED;
    Side(0).roster[2].status = 2;
    MoveCmd_CurePartyStatus();
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Side(0).roster[i].status, 0) << i;
    }
    const std::vector<SeenEvent> events = Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1].kind, 44) << "the member in play thawed";
}

TEST_F(StatusTest, LockedStatesEndTogether) {
    // Storing and rolling are locked states; being airborne and flinching are not, so these two
    // flags must survive the first call.
    Bt(0).flagsB = BATTLER_B_STORING | BATTLER_B_AIRBORNE | BATTLER_B_FLINCH;
    Bt(0).flagsC = BATTLER_C_ROLLING;
    Counter(0, BATTLER_ESCALATING_HITS) = 3;
    EXPECT_EQ(Battle_IsLockedIntoMove(0), 1);
    Battle_EndLockedStates(0);
    EXPECT_EQ(Bt(0).flagsB, BATTLER_B_AIRBORNE | BATTLER_B_FLINCH) << "airborne stays unless the move flies";
    EXPECT_EQ(Battle_IsLockedIntoMove(0), 0);
    EXPECT_EQ(Counter(0, BATTLER_ESCALATING_HITS), 0);
    // Move 19 is the flying move. With it chosen, the same call also clears the airborne flag, and
    // the flinch still stays.
    Side(0).chosenMove = 19;
    Battle_EndLockedStates(0);
    EXPECT_EQ(Bt(0).flagsB, BATTLER_B_FLINCH);
}

} // namespace
} // namespace KorvaneTest
