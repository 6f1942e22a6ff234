// The secondary-effect rolls, the damage modifiers, the reports of a hit and the party strike.

#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/HitReports.h"
#include "game/fragments/battle/MultiTurnMoves.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

// These tests put a move and two battlers into a chosen state, call the move commands on it and
// check the shared move context, the event list and the opponent's knowledge. Most call a single
// command directly, and the two party strike tests run a whole script instead, in which small
// handlers record what each strike did. The move context is global and commands change it in
// place, so each case sets the values it depends on before its command runs.
constexpr std::int32_t kReportedMove = 55;

// The script handlers are lambdas without captures and cannot reach the fixture, so what they
// record is kept at namespace scope.
std::vector<std::int32_t> sStrikes;
std::int32_t sStrikeTurns = 0;

class HitReportTest : public MoveRulesTest {
  public:
    // A new fixture is built for each test, so clearing here keeps one test's strikes out of the
    // next. The last value of the move, 30, is the chance that the secondary roll test relies on.
    HitReportTest() {
        sStrikes.clear();
        sStrikeTurns = 0;
        StartMove(kReportedMove, MoveData{0, 60, 0, 255, 20, 30});
    }
    // Reads and writes a counter by its byte position in the battler, which the language allows
    // through a byte type. The offset must lie inside the battler.
    std::uint8_t& Counter(std::int32_t side, std::int32_t offset) {
        return reinterpret_cast<std::uint8_t*>(&Bt(side))[offset];
    }
    // Effect 154's script (each strike is counted and records the attack it takes, the multi-hit
    // counts down) for
    // side 0 with the count bytes given, its first `members` roster entries able to strike with
    // attacks 100, 101, and so on.
    BattleSide& StrikingParty(std::uint8_t count, std::uint8_t able, std::int32_t members) {
        constexpr std::uint8_t kStrike = 8, kRecord = 9, kMultiHit = 5;
        Handler(kStrike, [] {
            // The turn is counted before the command decides whether the member strikes, so a
            // skipped member still counts as a turn although it adds nothing to sStrikes.
            ++sStrikeTurns;
            MoveCmd_PartyStrike();
        });
        Handler(kRecord, [] { sStrikes.push_back(gMoveContext.attack); });
        Handler(kMultiHit, MoveCmd_MultiHit);
        // The strike comes before the record, because the record reads the attack that the strike
        // has left in the move context. The multi-hit command comes last and leads back for the
        // next member.
        Script(154, {0, 3, kStrike, kRecord, 13, kMultiHit, MOVE_SCRIPT_END});
        InstallTables();
        BattleSide& side = Side(0);
        side.memberCount = count;
        side.rosterCount = count;
        side.membersAble = able;
        for (std::int32_t i = 0; i < members; ++i) {
            // Each entry is a copy of the active member, so it is able to strike unless a test
            // changes it. The attack tells the entries apart: a recorded 103 can only be roster
            // entry 3.
            side.roster[i] = Mon(0);
            side.roster[i].stats[BATTLE_STAT_ATTACK] = static_cast<std::uint16_t>(100 + i);
        }
        return side;
    }
};

TEST_F(HitReportTest, DamageModifiers) {
    struct Case {
        const char* name;
        void (*command)();
        std::function<void(HitReportTest&)> setUp;
        std::int32_t damage;
        std::uint8_t missed;
    };
    const Case cases[] = {
        {"switched", MoveCmd_DoubleIfSwitched, [](HitReportTest& t) { t.Side(1).acted = 1; }, 80, 0},
        {"not switched", MoveCmd_DoubleIfSwitched, [](HitReportTest&) {}, 40, 0},
        {"airborne", MoveCmd_DoubleIfAirborne, [](HitReportTest& t) { t.Bt(1).flagsB = BATTLER_B_AIRBORNE; }, 80, 0},
        {"underground is not airborne", MoveCmd_DoubleIfAirborne,
         [](HitReportTest& t) { t.Bt(1).flagsB = BATTLER_B_UNDERGROUND; }, 40, 0},
        {"underground", MoveCmd_DoubleIfUnderground,
         [](HitReportTest& t) { t.Bt(1).flagsB = BATTLER_B_UNDERGROUND; }, 80, 0},
        {"evasion raised", MoveCmd_DoubleIfEvasionRaised, [](HitReportTest& t) { t.Bt(1).evasionRaise = 1; }, 80, 0},
        {"doubling caps", MoveCmd_DoubleIfAirborne,
         [](HitReportTest& t) {
             t.Bt(1).flagsB = BATTLER_B_AIRBORNE;
             // Twice 40000 is 80000, which does not fit in sixteen bits, so the result must stop
             // at 65535 and not wrap.
             gMoveContext.damage = 40000;
         },
         65535, 0},
        {"counter 29", MoveCmd_ScaleByCounter29, [](HitReportTest& t) { t.Counter(0, 29) = 2; }, 120, 0},
        {"no effect", MoveCmd_CheckTypeImmunity,
         [](HitReportTest& t) {
             // One entry of the chart: attacking type 0 against defending type 9 has effectiveness
             // 0. The started move has type 0 and the defender gets type 9 below, so the entry
             // applies.
             const std::uint8_t chart[] = {0, 9, 0, CREATURE_TABLE_END};
             std::copy(std::begin(chart), std::end(chart), gTypeChart);
             t.Bt(1).types[0] = 9;
         },
         0, 1},
        {"a miss clears the damage", MoveCmd_ClearDamageIfMissed, [](HitReportTest&) { gMoveContext.missed = 1; }, 0,
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Marks, types and chart entries of the previous case are removed here. An end mark in the
        // first byte makes the type chart empty.
        Bt(1) = Battler{};
        Side(1).acted = 0;
        gTypeChart[0] = CREATURE_TABLE_END;
        StartMove(kReportedMove, MoveData{0, 60, 0, 255, 20, 30});
        // Set before the case's own set-up, so that a case can replace it, as the capping one does
        // with 40000. From 40 a doubling gives 80, and a value of 2 in counter 29 gives three
        // times as much, 120.
        gMoveContext.damage = 40;
        test.setUp(*this);
        test.command();
        EXPECT_EQ(gMoveContext.damage, test.damage);
        EXPECT_EQ(gMoveContext.missed, test.missed);
    }
    // The switched mark is used up even by a doubling that found nothing to double.
    Side(1).acted = 1;
    // Doubling 0 shows nothing in the damage, so the second call tells whether the mark is gone:
    // 40 stays 40, where a mark still set would give 80.
    gMoveContext.damage = 0;
    MoveCmd_DoubleIfSwitched();
    gMoveContext.damage = 40;
    MoveCmd_DoubleIfSwitched();
    EXPECT_EQ(gMoveContext.damage, 40);
}

TEST_F(HitReportTest, TheSpecialReturnNeedsASpecialHitTakenAfterMoving) {
    // Moves are numbered from 1, so move 60 is entry 59. The two moves differ only in type, 20 for
    // the special one and 19 for the physical one.
    gMoveData[60 - 1] = MoveData{0, 80, 20, 255, 10, 0};
    gMoveData[61 - 1] = MoveData{0, 80, 19, 255, 10, 0};
    struct Case {
        const char* name;
        std::uint8_t lastMove, firstMover;
        std::int32_t damage;
        std::uint8_t missed;
    };
    // Only a return that works doubles the 50 to 100; a failed one sets the miss and leaves the
    // damage alone. First mover 1 is the defender, so the attacker has already been hit when it
    // acts.
    const Case cases[] = {
        {"a special hit taken", 60, 1, 100, 0}, {"no last move", 0, 1, 50, 1},
        {"move 243", 243, 1, 50, 1},           {"the attacker moved first", 60, 0, 50, 1},
        {"a physical hit", 61, 1, 50, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Bt(1).lastMove = test.lastMove;
        gMoveContext.firstMover = test.firstMover;
        gMoveContext.damage = 50;
        MoveCmd_ReturnSpecialDamage();
        EXPECT_EQ(gMoveContext.damage, test.damage);
        EXPECT_EQ(gMoveContext.missed, test.missed);
    }
}

TEST_F(HitReportTest, TheSecondaryRollAndTheThreeStatuses) {
    // The chance is 30 and a roll must be below it: 29 lets the secondary effect through and 30
    // blocks it.
    Pool({29});
    MoveCmd_RollSecondary();
    EXPECT_EQ(gMoveContext.secondaryBlocked, 0);
    Pool({30});
    MoveCmd_RollSecondary();
    EXPECT_EQ(gMoveContext.secondaryBlocked, 1);
    Bt(1).flagsC = BATTLER_C_SUBSTITUTE;
    // A 0 would pass the chance of 30, so the block can only come from the substitute. The index
    // still at 9 shows that no byte was drawn.
    Pool({0});
    MoveCmd_RollSecondary();
    EXPECT_EQ(gMoveContext.secondaryBlocked, 1);
    EXPECT_EQ(BattleRandom_GetIndex(), 9) << "no roll against a substitute";
    Bt(1).flagsC = 0;

    struct Case {
        std::uint8_t byte;
        std::uint8_t status;
    };
    // The cases differ only in bits 4 and 5 of the last byte, where 3 burns, 2 freezes and 1
    // paralyses. The two pool bytes before it have both bits clear, and the status still follows
    // the third.
    for (const Case& test : {Case{0x30, STATUS_BURNED}, Case{0x20, STATUS_FROZEN}, Case{0x10, STATUS_PARALYSED}}) {
        Mon(1).status = 0;
        BattleEvent_Begin(1, 10);
        BattleEvent_Next();
        Pool({0, 0x0F, test.byte});
        MoveCmd_RollTriStatus();
        EXPECT_EQ(Mon(1).status, test.status) << int{test.byte};
    }
}

TEST_F(HitReportTest, AHitIsReportedWithItsMessagesAndTheOpponentLearnsTheStats) {
    StartMove(kReportedMove, MoveData{0, 60, 20, 255, 20, 30});
    Side(0).computer = 1;
    Mon(1).stats[BATTLE_STAT_SPECIAL_DEFENCE] = 123;
    // A wrong value to begin with, so that finding 123 afterwards proves the report wrote the real
    // stat.
    gAiKnowledge[1].members[0].stats[BATTLE_STAT_SPECIAL_DEFENCE] = 1;
    gMoveContext.criticalShown = MOVE_CRITICAL_HIT;
    gMoveContext.effectivenessShown = 20;
    gMoveContext.hangOnOutcome = 1;
    gMoveContext.substituteOutcome = 2;
    gMoveContext.hpLost = 30;
    MoveCmd_ReportHit();
    const std::vector<SeenEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].messages, (std::vector<std::int32_t>{41, 37, 98}));
    EXPECT_EQ(events[0].pictureKind, 4) << "a critical hit's pose";
    EXPECT_EQ(events[1].kind, 39) << "the substitute broke";
    EXPECT_EQ(BattleEvent_Marked(2)->kind, events[0].kind);
    EXPECT_EQ(BattleEvent_Marked(3)->kind, 39);
    EXPECT_EQ(gAiKnowledge[1].members[0].stats[BATTLE_STAT_SPECIAL_DEFENCE], 123)
        << "a special hit shows the special defence";
}

TEST_F(HitReportTest, AMultiHitShowsItsCountAndHangOnWithTheLastHitOnly) {
    Bt(0).flagsB = BATTLER_B_MULTI_HIT;
    Bt(0).storedDamage = 3;
    gMoveContext.hangOnOutcome = 1;
    // The counter runs down, so 1 is the last hit. The hang-on outcome is set in both cases, yet
    // its message 98 waits for that hit.
    for (const auto& [counter, messages] :
         {std::pair{2, std::vector<std::int32_t>{}}, std::pair{1, std::vector<std::int32_t>{156, 98}}}) {
        Battle_ClearEvents();
        Counter(0, BATTLER_HIT_COUNTER) = static_cast<std::uint8_t>(counter);
        MoveCmd_ReportMultiHit();
        EXPECT_EQ(Messages(), messages) << counter;
    }
}

TEST_F(HitReportTest, APartyStrikeSkipsTheMembersThatCannotStrike) {
    BattleSide& side = StrikingParty(4, 3, 4);
    // Poison alone keeps a member from striking, though it still counts among the three able ones;
    // only member 3, without HP, does not.
    side.roster[1].status = STATUS_POISONED;
    side.roster[3].hp = 0;
    StartMove(kReportedMove, MoveData{154, 10, 0, 255, 10, 0});
    MoveScript_Run();
    EXPECT_EQ(sStrikes, (std::vector<std::int32_t>{100, 102})) << "members 0, then 3, 2, 1 by the count down";
    // The last turn belongs to the poisoned member 1 and is skipped, and the repeat set by the
    // earlier strikes is still there.
    EXPECT_EQ(gMoveContext.repeat, 1u);
}

// A count byte above the roster (an edited set-up) strikes with the six members only: the slots the
// game flow keeps beyond them are never read.
TEST_F(HitReportTest, APartyStrikeOfMoreMembersThanTheRosterHoldsStopsAtItsEnd) {
    BattleSide& side = StrikingParty(8, 8, BATTLE_ROSTER_MEMBERS);
    for (std::int32_t i = 0; i < BATTLE_ROSTER_MEMBERS; ++i) {
        // Attacks from 200 up mark the slots beyond the roster, so a strike that read one would
        // show up in sStrikes.
        side.moreMembers[i] = Mon(0);
        side.moreMembers[i].stats[BATTLE_STAT_ATTACK] = static_cast<std::uint16_t>(200 + i);
    }
    StartMove(kReportedMove, MoveData{154, 10, 0, 255, 10, 0});
    MoveScript_Run();
    // Member 0 strikes first, then the count runs down from 5 to 1; a count of 8 taken as it is
    // would have begun at 7.
    EXPECT_EQ(sStrikes, (std::vector<std::int32_t>{100, 105, 104, 103, 102, 101}));
    EXPECT_EQ(sStrikeTurns, BATTLE_ROSTER_MEMBERS) << "one turn a member of the roster";
    // A strike whose running count names a slot past the roster (as a count byte of 12 would) is
    // skipped.
    for (const std::uint8_t index : {6, 7, 11}) {
        SCOPED_TRACE(int{index});
        // With the multi-hit flag set, the command takes the counter as a strike already under way
        // and uses it as the member's index.
        Bt(0).flagsB |= BATTLER_B_MULTI_HIT;
        Counter(0, BATTLER_HIT_COUNTER) = index;
        gMoveContext.repeat = 0;
        MoveCmd_PartyStrike();
        EXPECT_EQ(gMoveContext.repeat, 0u);
    }
}

} // namespace
} // namespace KorvaneTest
