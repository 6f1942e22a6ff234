// Which move a side uses, its announcement and PP, the called moves, and the commands on move lists,
// types and PP.

#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

// The fixture puts this move in slot 0 of both sides and move 41 in slot 1. Rows of gMoveData are
// indexed by move minus 1, so the tests patch move 41 at index 40.
constexpr std::int32_t kUsedMove = 40;

class BookkeepingTest : public MoveRulesTest {
  public:
    // Both sides get the same moves, so a test that copies, disables or cuts a move can use 41 on
    // either side without further set-up.
    BookkeepingTest() {
        for (std::int32_t s = 0; s < 2; ++s) {
            Moves(s, {kUsedMove, 41, 0, 0}, {10, 10, 0, 0});
        }
        StartMove(kUsedMove, MoveData{0, 0, 0, 255, 20, 0});
    }
    // The moves and PP of the side's member, in its record and its Battler alike.
    void Moves(std::int32_t side, std::vector<std::uint8_t> moves, std::vector<std::uint8_t> pp) {
        // Four entries are read from each vector, so callers must pass four, with 0 for an empty
        // slot.
        for (std::int32_t i = 0; i < 4; ++i) {
            Mon(side).moves[i] = Bt(side).moves[i] = moves[i];
            Mon(side).pp[i] = Bt(side).pp[i] = pp[i];
        }
    }
    // Gives access to a Battler counter by its byte offset. The reference points into the Battler
    // itself, so a write changes what the commands read.
    std::uint8_t& Counter(std::int32_t side, std::int32_t offset) {
        return reinterpret_cast<std::uint8_t*>(&Bt(side))[offset];
    }
};

TEST_F(BookkeepingTest, CommandsBecomeTheMovesTheSidesUse) {
    struct Case {
        const char* name;
        std::function<void(BookkeepingTest&)> setUp;
        std::uint8_t action;
        std::uint8_t move;
    };
    // PP bytes keep the PP-ups in the top two bits and the count in the low six, so 0xC0 is a slot
    // with no PP left, although the byte is not zero.
    const Case cases[] = {
        {"a slot with PP", [](BookkeepingTest&) {}, 1, 41},
        {"a slot without PP struggles", [](BookkeepingTest& t) { t.Bt(0).pp[1] = 0xC0; }, 1, 165},
        {"storing damage releases it", [](BookkeepingTest& t) { t.Bt(0).flagsB = BATTLER_B_STORING; }, 0, 117},
        {"the repeat lock wins over everything",
         [](BookkeepingTest& t) {
             // Both flags are set on purpose: storing alone would give 117, so the result 77 shows
             // that the lock is looked at first.
             t.Bt(0).flagsD = BATTLER_D_MOVE_LOCK;
             t.Bt(0).flagsB = BATTLER_B_STORING;
             t.Bt(0).lastMoveCopy = 77;
         },
         0, 77},
        {"a switch uses no move", [](BookkeepingTest&) {}, 4, 0},
        {"the rules' own choice stays", [](BookkeepingTest& t) { t.Side(0).chosenMove = 99; }, 0xFF, 99},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The flags and moves of the previous case would leak into this one. chosenMove is not
        // reset: the switch case follows one that chose 77, so its 0 must have been written by the
        // resolver.
        Bt(0).flagsB = 0;
        Bt(0).flagsD = 0;
        Moves(0, {kUsedMove, 41, 0, 0}, {10, 10, 0, 0});
        Side(0).action = test.action;
        test.setUp(*this);
        Battle_ResolveCommands();
        EXPECT_EQ(Side(0).chosenMove, test.move);
    }

    // The counters of a move that builds on its last use survive only for that move's effect.
    struct Kept {
        std::uint8_t effect;
        bool rage, protect, escalating;
    };
    // Effect 119 keeps the escalating hits, 81 keeps rage, 111 and 116 keep the protect counter,
    // and effect 0 keeps none of them.
    const Kept kept[] = {{119, false, false, true}, {81, true, false, false}, {111, false, true, false},
                         {116, false, true, false}, {0, false, false, false}};
    for (const Kept& k : kept) {
        SCOPED_TRACE(int{k.effect});
        // Action 1 picks slot 1, which holds move 41, so this row decides which counters survive.
        gMoveData[41 - 1].effect = k.effect;
        Side(0).action = 1;
        // Clearing the Battler also wipes its moves and PP, so Moves has to come after it and the
        // counters after both.
        Bt(0) = Battler{};
        Moves(0, {kUsedMove, 41, 0, 0}, {10, 10, 0, 0});
        Bt(0).flags14 = BATTLER_14_RAGE;
        Bt(0).calledMove = 1;
        Counter(0, BATTLER_RAGE_COUNTER) = 2;
        Counter(0, BATTLER_PROTECT_COUNTER) = 2;
        Counter(0, BATTLER_ESCALATING_HITS) = 2;
        Battle_ResolveCommands();
        EXPECT_EQ(Bt(0).flags14 != 0, k.rage);
        EXPECT_EQ(Counter(0, BATTLER_RAGE_COUNTER) != 0, k.rage);
        EXPECT_EQ(Counter(0, BATTLER_PROTECT_COUNTER) != 0, k.protect);
        EXPECT_EQ(Counter(0, BATTLER_ESCALATING_HITS) != 0, k.escalating);
        EXPECT_EQ(Bt(0).calledMove, 0) << "not locked into its move";
    }
}

TEST_F(BookkeepingTest, SpendingPp) {
    struct Case {
        const char* name;
        std::function<void(BookkeepingTest&)> setUp;
        std::uint8_t battlerPp, recordPp;
    };
    // The record follows the Battler only while both stand for the same move. A transformed
    // monster, or a record slot holding 102 where the Battler has 40, goes down to 9 in battle and
    // stays at 10 in the record.
    const Case cases[] = {
        {"both copies lose one", [](BookkeepingTest&) {}, 9, 9},
        {"infinite PP spends nothing", [](BookkeepingTest& t) { t.mInfinitePp = [](std::int32_t s) { return s == 0; }; },
         10, 10},
        {"the other side's infinite PP does not cover it",
         [](BookkeepingTest& t) { t.mInfinitePp = [](std::int32_t s) { return s == 1; }; }, 9, 9},
        {"a transformed monster spends only the battle copy",
         [](BookkeepingTest& t) { t.Bt(0).flagsD = BATTLER_D_TRANSFORMED; }, 9, 10},
        {"a move learnt in battle spends only the battle copy", [](BookkeepingTest& t) { t.Mon(0).moves[0] = 102; },
         9, 10},
        {"a called move spends nothing", [](BookkeepingTest& t) { t.Bt(0).calledMove = 1; }, 10, 10},
        {"a multi-hit spends nothing after its first hit",
         [](BookkeepingTest& t) { t.Bt(0).flagsB = BATTLER_B_MULTI_HIT; }, 10, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Bt(0) = Battler{};
        Mon(0).moves[0] = 0;
        Moves(0, {kUsedMove, 41, 0, 0}, {10, 10, 0, 0});
        // The cheat callback of an earlier case would otherwise still be in force. The case
        // installs its own in setUp, after this reset.
        mInfinitePp = nullptr;
        StartMove(kUsedMove, MoveData{0, 0, 0, 255, 20, 0});
        test.setUp(*this);
        MoveCmd_SpendPp();
        EXPECT_EQ(Bt(0).pp[0], test.battlerPp);
        EXPECT_EQ(Mon(0).pp[0], test.recordPp);
        EXPECT_EQ(gMoveContext.missed, 0);
    }

    // Without PP the move fails and its script ends; a charge effect says so differently.
    for (const auto& [effect, message] : {std::pair{0, 146}, std::pair{26, 147}, std::pair{117, 147}}) {
        Battle_ClearEvents();
        Bt(0) = Battler{};
        Moves(0, {kUsedMove, 41, 0, 0}, {0xC0, 10, 0, 0});
        StartMove(kUsedMove, MoveData{static_cast<std::uint8_t>(effect), 0, 0, 255, 20, 0});
        // With the cursor on byte 4, the failing command must put the end marker in byte 5, the
        // one that comes next.
        gMoveScriptCursor = 4;
        MoveCmd_SpendPp();
        EXPECT_EQ(gMoveContext.missed, 1);
        EXPECT_EQ(Messages(), std::vector<std::int32_t>{message});
        EXPECT_EQ(gMoveScript[5], MOVE_SCRIPT_END);
        // The byte must stay as it is. Taking one from 0xC0 would give 0xBF, which reads as 63 PP
        // and one PP-up fewer.
        EXPECT_EQ(Bt(0).pp[0], 0xC0);
    }
}

TEST_F(BookkeepingTest, TheAnnouncementRemembersTheMoveAndChoosesItsWording) {
    // The announcement lists end with 0xFF. Move 40 is on list 1 and is told with message 166,
    // while move 41, which is not on it, gets 43 further down.
    const std::uint8_t second[] = {kUsedMove, 0xFF};
    std::copy(std::begin(second), std::end(second), gBattleAnnounceLists[1]);
    Side(0).action = 0;
    MoveCmd_AnnounceMove();
    EXPECT_EQ(Bt(0).lastMove, kUsedMove);
    EXPECT_EQ(Bt(0).lastMoveCopy, kUsedMove);
    EXPECT_EQ(gAiKnowledge[0].members[0].moves[0], kUsedMove) << "the opponent saw it";
    // This is an ASSERT because the next check indexes the first event, which would be out of
    // bounds if none had been committed.
    ASSERT_EQ(Events().size(), 1u) << "committed";
    EXPECT_EQ(Events()[0].messages, std::vector<std::int32_t>{166});

    // A called move is told within the calling move's event and leaves the last moves alone.
    Bt(0).calledMove = 1;
    // Starting move 41 gives the command a different move to remember, so lastMove still being 40
    // shows that a called move is not recorded.
    StartMove(41, MoveData{0, 0, 0, 255, 20, 0});
    MoveCmd_AnnounceMove();
    EXPECT_EQ(Bt(0).lastMove, kUsedMove);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].messages, (std::vector<std::int32_t>{166, 43}));
}

TEST_F(BookkeepingTest, CalledMovesRunInTheSameScript) {
    // The opponent's last move is one the attacker knows: nothing to copy.
    Bt(1).lastMove = 41;
    // Move 41 sits in the attacker's slot 1 from the constructor, so the copy is refused with
    // message 140.
    MoveCmd_CopyOpponentMove();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{140});

    // A random call skips 0, 252..255, the exclusion list and the attacker's own moves.
    Battle_ClearEvents();
    const std::uint8_t excluded[] = {60, 0xFF};
    std::copy(std::begin(excluded), std::end(excluded), gBattleRandomCallExclusions);
    gMoveData[61 - 1] = MoveData{0, 0, 0, 255, 20, 0};
    Bt(0).lastMove = kUsedMove;
    // The draws are rejected one by one: 0, 252 and 255 by number, 60 by the list, 41 and 40 as
    // the attacker's own. 61 is the first that passes.
    Pool({0, 252, 255, 60, 41, kUsedMove, 61});
    MoveCmd_CallRandomMove();
    EXPECT_EQ(Side(0).chosenMove, 61);
    // An action of 0xFF marks a choice made by the rules, which Battle_ResolveCommands leaves
    // alone, as the first test shows.
    EXPECT_EQ(Side(0).action, 0xFF);
    EXPECT_EQ(gMoveContext.move, 61);
    EXPECT_EQ(Bt(0).calledMove, 1);
    // A cursor of -1 stands just before byte 0, so the script of the called move is taken from its
    // beginning.
    EXPECT_EQ(gMoveScriptCursor, -1);
    EXPECT_EQ(Bt(0).lastMove, 0);

    // Asleep: a random usable slot (no charge move, not the disabled one).
    gMoveData[41 - 1].effect = 26;
    // A single slot is usable: slot 0 is disabled below, slot 1 has the charge effect 26, and slot
    // 3 is empty.
    Moves(0, {kUsedMove, 41, 61, 0}, {10, 10, 10, 0});
    Bt(0).disabledMove = kUsedMove;
    Mon(0).status = 2;
    gMoveContext.missed = 0;
    // The bytes are slot numbers here. 0, 1 and 3 are refused and 2 leads to move 61.
    Pool({0, 1, 3, 2});
    MoveCmd_CallMoveWhileAsleep();
    EXPECT_EQ(Side(0).chosenMove, 61);
    // Pool lines its bytes up so that the index reaches 10 when the last one is drawn. All four
    // draws were therefore needed.
    EXPECT_EQ(BattleRandom_GetIndex(), 10);
    Mon(0).status = 0;
    EXPECT_EQ(Battle_HasAsleepCallMove(), 0);
}

TEST_F(BookkeepingTest, TheResistingTypeWithNoTypeThatResists) {
    gMoveData[41 - 1].type = 4;
    Bt(1).lastMove = 41;
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    // The chart makes nothing resist type 4: the command ends as without a last move, drawing nothing.
    Pool({1});
    MoveCmd_ConvertToResist();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181});
    // One byte was supplied and the index still stands at 9, so nothing was drawn. Looking for a
    // type at random here would never end.
    EXPECT_EQ(BattleRandom_GetIndex(), 9);

    // A chart row is the attacking type, the defending type and a factor in tenths: type 4 does
    // half damage to type 21.
    const std::uint8_t chart[] = {4, 21, 5, CREATURE_TABLE_END};
    std::copy(std::begin(chart), std::end(chart), gTypeChart);
    Battle_ClearEvents();
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    // 4 and 31 have no row that resists type 4, so the draw goes on to 21, which then fills both
    // type slots.
    Pool({4, 31, 21});
    MoveCmd_ConvertToResist();
    EXPECT_EQ(Bt(0).types[0], 21);
    EXPECT_EQ(Bt(0).types[1], 21);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{60});
}

TEST_F(BookkeepingTest, CuttingPpDropsThePpUpsWhenItTakesTheRest) {
    Bt(1).lastMove = 41;
    // 0xC3 is three PP with the PP-up bits set. The draw of 3 becomes a cut of 5, more than is
    // left, so the Battler's byte drops to 0 while the record keeps 0xC0.
    Moves(1, {kUsedMove, 41, 0, 0}, {10, 0xC3, 0, 0});
    Pool({3}); // a cut of 5
    MoveCmd_CutLastMovePp();
    EXPECT_EQ(Bt(1).pp[1], 0);
    EXPECT_EQ(Mon(1).pp[1], 0xC0) << "the record keeps its PP-ups";

    Moves(1, {kUsedMove, 41, 0, 0}, {10, 0xC9, 0, 0});
    // A cut of 2 from nine PP leaves seven, and the PP-up bits stay in both the old byte 0xC9 and
    // the new 0xC7.
    Pool({0}); // a cut of 2
    MoveCmd_CutLastMovePp();
    EXPECT_EQ(Bt(1).pp[1], 0xC7);

    Battle_ClearEvents();
    Moves(1, {kUsedMove, 41, 0, 0}, {10, 0xC0, 0, 0});
    MoveCmd_CutLastMovePp();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{164}) << "no PP left to cut";
}

TEST_F(BookkeepingTest, DisablingAndTheRepeatLock) {
    Bt(1).lastMove = 41;
    Bt(1).lastMoveCopy = 41;
    Bt(1).moveSlot = 1;
    Pool({0, 8, 3}); // the turns draw skips the zeros
    MoveCmd_Disable();
    // The high half of the counter is the slot number plus 1, and the low half the turns. Slot 1
    // and a draw of 3 give 2 and 4, or 0x24. The 8 in the pool is passed over because its low
    // three bits are 0.
    EXPECT_EQ(Counter(1, BATTLER_DISABLE), 2 * 16 + 3 + 1);
    EXPECT_EQ(Bt(1).disabledMove, 41);
    Battle_ClearEvents();
    MoveCmd_Disable();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181}) << "one disable at a time";

    // The lock of a side that has not moved yet takes hold this very turn.
    gMoveContext.firstMover = 0;
    // The slot and the chosen move are set to the wrong ones first, so that finding 1 and 41
    // afterwards proves the command replaced both with the last move.
    Bt(1).moveSlot = 0;
    Side(1).chosenMove = kUsedMove;
    Pool({7});
    MoveCmd_SetRepeatLock();
    EXPECT_EQ(Bt(1).flagsD & BATTLER_D_MOVE_LOCK, BATTLER_D_MOVE_LOCK);
    EXPECT_EQ(Counter(1, BATTLER_REPEAT_TURNS), 6);
    EXPECT_EQ(Side(1).chosenMove, 41);
    EXPECT_EQ(Bt(1).moveSlot, 1);
    Battle_ClearEvents();
    MoveCmd_SetRepeatLock();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{164}) << "already locked";
}

TEST_F(BookkeepingTest, TransformingTakesTheDefendersFormWithFivePpEach) {
    // Move 166 gets 1 PP instead of 5, and the empty slot 3 must stay at 0.
    Moves(1, {kUsedMove, 166, 9, 0}, {10, 10, 10, 0});
    Bt(1).species = 77;
    Bt(1).types[0] = 5;
    Bt(1).stats[2] = 321;
    Bt(1).statStages[0] = 9;
    Counter(0, BATTLER_DISABLE) = 0x22;
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    MoveCmd_Transform();
    EXPECT_EQ(Bt(0).species, 77);
    EXPECT_EQ(Bt(0).types[0], 5);
    EXPECT_EQ(Bt(0).stats[2], 321);
    EXPECT_EQ(Bt(0).statStages[0], 9);
    EXPECT_EQ(Counter(0, BATTLER_DISABLE), 0);
    EXPECT_EQ(Bt(0).pp[0], 5);
    EXPECT_EQ(Bt(0).pp[1], 1);
    EXPECT_EQ(Bt(0).pp[3], 0);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{61});
    Battle_ClearEvents();
    BattleEvent_Begin(1, 0);
    BattleEvent_Next();
    // The roles are swapped: side 1 now tries to copy side 0, which has just transformed, and is
    // refused.
    gMoveContext.attacker = 1;
    gMoveContext.defender = 0;
    MoveCmd_Transform();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181}) << "no copy of a copy";
}

TEST_F(BookkeepingTest, StealingTakesAnyItemButMail) {
    // Item 158 is mail, so it must not reach the attacker. Item 90 then goes through the same
    // command and does.
    Mon(1).heldItem = 158;
    MoveCmd_StealItem();
    EXPECT_EQ(Mon(0).heldItem, 0);
    Mon(1).heldItem = 90;
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    MoveCmd_StealItem();
    EXPECT_EQ(Mon(0).heldItem, 90);
    EXPECT_EQ(Mon(1).heldItem, 0);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{45});
    MoveCmd_StealItem();
    EXPECT_EQ(Mon(0).heldItem, 90) << "nothing left to take";
}

TEST_F(BookkeepingTest, OnlyAComputerSideWithLinesHasTrainerReactions) {
    struct Case {
        std::uint8_t computer, forLines;
        std::int32_t reactions;
    };
    // Values 1 and 254 are the two ends of the range that counts as a computer side; 0 and 255
    // fall outside it. A non-zero forLines turns the reactions off even for a computer side.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{254, 0, 1}, Case{255, 0, 0}, Case{1, 1, 0}}) {
        Side(1).computer = c.computer;
        Side(1).computerForLines = c.forLines;
        EXPECT_EQ(Battle_HasTrainerReactions(1), c.reactions) << int{c.computer} << " " << int{c.forLines};
    }
}

TEST(BattleMoveNumbers, TypesAndPowersFromTheDvWord) {
    struct Case {
        std::uint16_t dv;
        std::int32_t type, power;
    };
    // b is bits 12-13 times 4 plus bits 8-9, so 0x1100 gives 5. v collects the top bit of each
    // nibble, the highest nibble weighing 8. The power is 31 plus half of 5 * v plus the low two
    // bits: 0xFFFF gives (75 + 3) / 2 + 31 = 70.
    const Case cases[] = {
        {0x0000, 1, 31},
        {0xFFFF, 27, 70},
        {0x3300, 27, 31},
        {0x0800, 1, 41}, // bit 11 alone: v = 4, 20 / 2
        {0x1100, 7, 31}, // b = 5: a code past the gap
        {0x2000, 20, 31}, // b = 8: the special codes
        {0x0003, 1, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Battle_DvType(c.dv), c.type) << std::hex << c.dv;
        EXPECT_EQ(Battle_DvPower(c.dv), c.power) << std::hex << c.dv;
    }
    // The low byte alone is swapped, 0x34 to 0x43; the high byte 0x12 stays.
    EXPECT_EQ(Battle_SwapNibbles(0x1234), 0x1243);
    // The 4 lies behind the 0xFF terminator, so a search that ran past the end of the list would
    // wrongly find it.
    const std::uint8_t list[] = {3, 9, 0xFF, 4};
    EXPECT_EQ(Battle_IsInList(9, list), 1);
    EXPECT_EQ(Battle_IsInList(4, list), 0);
}

} // namespace
} // namespace KorvaneTest
