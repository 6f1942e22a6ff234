// Stat stages: the stats in effect with their penalties, the limits and result codes of a change,
// stat guard, the own-stage change behind a substitute, and the hex or stat trade.

#include "MoveFixture.h"

#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

// Checks how stat stages turn into stats and when a stage may move. The fixture fills the ratio
// table and starts a plain move; the tests then set stages, flags or single fields of gMoveContext
// by hand, call one routine and read the result code, the stage and the missed field back. Those
// fields persist between calls, so a test with several steps has to clear them in between. The
// later tests run whole move commands, whose messages and events are collected by the base
// fixture.
constexpr std::int32_t kStageMove = 14;

class StagesTest : public MoveRulesTest {
  protected:
    StagesTest() {
        // Stage s below 7: 2 / (9 - s); from 7 on: (s - 5) / 2 (the neutral 2/2 at 7).
        for (std::int32_t s = 1; s <= 13; ++s) {
            // Each stage takes two bytes, numerator first: stage 1 stores 2 and 8 at indices 0 and
            // 1, stage 13 stores 8 and 2 at 24 and 25.
            gBattleStageRatios[2 * (s - 1)] = static_cast<std::uint8_t>(s < 7 ? 2 : s - 5);
            gBattleStageRatios[2 * (s - 1) + 1] = static_cast<std::uint8_t>(s < 7 ? 9 - s : 2);
        }
        StartMove(kStageMove, MoveData{10, 0, 0, 255, 30, 0});
    }
};

TEST_F(StagesTest, StatsInEffectFollowTheStagesAndTheStatusPenalties) {
    Member(0, 10, 50, 100, 100, {100, 200, 400, 999, 3});
    Battler& b = Bt(0);
    b.statStages[0] = 13; // 8/2
    b.statStages[2] = 9;  // 4/2
    b.statStages[3] = 9;
    b.statStages[4] = 1; // 2/8
    b.statStages[1] = 0; // left alone
    // Stage 0 has no ratio, so this planted value must survive; a recomputation would have
    // replaced it with one based on the member's 200.
    b.stats[1] = 123;
    // Worked through: 100 * 8 / 2 is 400, halved to 200; 400 * 4 / 2 is 800, quartered to 200; 999
    // * 4 / 2 is 1998, cut to 999; 3 * 2 / 8 rounds down to 0 and is lifted to 1.
    Battle_RecalcStats(&b, STATUS_PARALYSED | STATUS_BURNED);
    EXPECT_EQ(b.stats[0], 400 / 2) << "burned: halved";
    EXPECT_EQ(b.stats[1], 123);
    EXPECT_EQ(b.stats[2], 800 / 4) << "paralysed: quartered";
    EXPECT_EQ(b.stats[3], 999) << "at most 999";
    EXPECT_EQ(b.stats[4], 1) << "at least 1";
    // One stat alone leaves the penalty out until the next full recomputation.
    Battle_RecalcOneStat(0, BATTLE_STAT_SPEED);
    // The result starts again from the member's 400, not from the 200 in effect.
    EXPECT_EQ(b.stats[2], 800);
    std::uint16_t out = 7;
    // Stage 0 leaves the output unwritten, hence the 7 set before the call.
    Battle_ScaleByStage(&out, 300, 0);
    EXPECT_EQ(out, 7);
    // The inverse swaps the ratio: stage 9 is 4/2, so 300 * 2 / 4 gives 150.
    Battle_UnscaleByStage(&out, 300, 9);
    EXPECT_EQ(out, 150);
}

// Direction 0 raises and 1 lowers. Result 0 means the stage moved, if only part of the way, and 2
// that it was already at a limit. For accuracy and evasion statBefore is not used.
struct StageCase {
    const char* name;
    std::int32_t stat, amount, direction;
    std::uint8_t stageBefore;
    std::uint16_t statBefore;
    std::uint8_t result, stageAfter, missed;
};

TEST_F(StagesTest, StageChangesStopAtTheirLimits) {
    const StageCase cases[] = {
        {"raising 12 by 2 stops at 13", BATTLE_STAT_ATTACK, 2, 0, 12, 100, 0, 13, 0},
        {"lowering 2 by 2 stops at 1", BATTLE_STAT_DEFENCE, 2, 1, 2, 100, 0, 1, 0},
        {"lowering from 1 fails at the limit", BATTLE_STAT_DEFENCE, 1, 1, 1, 100, 2, 1, 1},
        {"raising from 13 fails at the limit", BATTLE_STAT_SPEED, 1, 0, 13, 100, 2, 13, 1},
        {"an attack of 999 cannot rise", BATTLE_STAT_ATTACK, 1, 0, 8, 999, 2, 8, 1},
        {"a stat of 1 cannot fall", BATTLE_STAT_ATTACK, 1, 1, 8, 1, 2, 8, 1},
        {"accuracy has no value limit", BATTLE_STAT_ACCURACY, 1, 0, 7, 0, 0, 8, 0},
        {"evasion falls without a value", BATTLE_STAT_EVASION, 2, 1, 7, 0, 0, 5, 0},
    };
    for (const StageCase& k : cases) {
        SCOPED_TRACE(k.name);
        Battle_ResetStages(1);
        Bt(1).statStages[k.stat] = k.stageBefore;
        // Accuracy and evasion have a stage but no entry in stats, which holds the first five
        // only.
        if (k.stat < 5) {
            Bt(1).stats[k.stat] = k.statBefore;
        }
        // A case that fails sets this to 1, and a missed move blocks the next change.
        gMoveContext.missed = 0;
        // Asked before the change, since the change can reach the limit: after 12 has gone to 13,
        // the answer would be 0.
        EXPECT_EQ(Battle_CanChangeStat(1, k.stat, k.direction), k.result == 2 ? 0 : 1);
        Battle_ChangeStage(1, k.stat, k.amount, k.direction);
        EXPECT_EQ(gMoveContext.stageResult, k.result);
        // The low four bits hold the stat and the next ones the amount less one. Attack by 2 gives
        // 0 + 16, even where the limit allows only one stage, and the direction is not part of it.
        EXPECT_EQ(gMoveContext.stageChange, k.stat + (k.amount - 1) * 16);
        EXPECT_EQ(Bt(1).statStages[k.stat], k.stageAfter);
        EXPECT_EQ(gMoveContext.missed, k.missed);
    }
}

TEST_F(StagesTest, WhatBlocksALowering) {
    // A missed move and a blocked secondary effect block every change.
    gMoveContext.secondaryBlocked = 1;
    Battle_ChangeStage(1, BATTLE_STAT_ATTACK, 1, 0);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_BLOCKED);
    EXPECT_EQ(Battle_MayChangeStat(1, 0), 0);
    gMoveContext.secondaryBlocked = 0;
    // Cleared so that the next refusal is due to the substitute and not to a miss.
    gMoveContext.missed = 0;

    Bt(1).flagsC = BATTLER_C_SUBSTITUTE;
    Battle_ChangeStage(1, BATTLE_STAT_ATTACK, 1, 1);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_BLOCKED);
    gMoveContext.missed = 0;
    EXPECT_EQ(Battle_MayChangeStat(1, 1), 0);
    EXPECT_EQ(Battle_MayChangeStat(1, 0), 1) << "raising goes on behind a substitute";
    Bt(1).flagsC = 0;

    // Stat guard stops the stat-lowering effects only.
    Bt(1).flags14 = BATTLER_14_STAT_GUARD;
    gMoveContext.missed = 0;
    gMoveContext.effect = 19;
    EXPECT_EQ(Battle_IsMistBlocking(1), 1);
    Battle_ChangeStage(1, BATTLE_STAT_ATTACK, 1, 1);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_GUARDED);
    EXPECT_EQ(gMoveContext.missed, 1);
    gMoveContext.missed = 0;
    // The guard flag is still set; only the effect number differs, and the same lowering now takes
    // the stage from 7 to 6.
    gMoveContext.effect = 30;
    EXPECT_EQ(Battle_IsMistBlocking(1), 0);
    Battle_ChangeStage(1, BATTLE_STAT_ATTACK, 1, 1);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_CHANGED);
    EXPECT_EQ(Bt(1).statStages[0], 6);

    // The attacker lowers its own speed behind its substitute, even after a miss, and a failure
    // leaves the missed field alone.
    Bt(0).flagsC = BATTLER_C_SUBSTITUTE;
    gMoveContext.missed = 1;
    Battle_ChangeOwnStage(0, BATTLE_STAT_SPEED, 1, 1);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_CHANGED);
    EXPECT_EQ(Bt(0).statStages[2], 6);
    // Battle_ChangeStage sets this to 1 when it fails at the limit, so the 0 expected below tells
    // the two routines apart.
    gMoveContext.missed = 0;
    Bt(0).statStages[2] = 1;
    Battle_ChangeOwnStage(0, BATTLE_STAT_SPEED, 1, 1);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_AT_LIMIT);
    EXPECT_EQ(gMoveContext.missed, 0);
}

TEST_F(StagesTest, TheShrinkingMoveMarksItsEvasion) {
    StartMove(107, MoveData{10, 0, 0, 255, 20, 0});
    Battle_ChangeStage(0, BATTLE_STAT_EVASION, 1, 0);
    EXPECT_EQ(Bt(0).evasionRaise, 1);
}

TEST_F(StagesTest, TheStatTradeWithEveryStatAtItsLimitChangesNothing) {
    Member(0, 10, 50, 100, 100, {999, 999, 100, 100, 100});
    // The limit is judged by the stats in effect, so the new member's values must be brought into
    // them before the trade.
    Battle_RecalcSideStats(0);
    MoveCmd_HexOrStatTrade();
    // Speed could still fall from 100, yet it keeps its stage: with neither attack nor defence
    // able to rise, the trade is refused as a whole.
    EXPECT_EQ(Bt(0).statStages[2], 7);
    EXPECT_EQ(gMoveContext.stageResult, BATTLE_STAGE_AT_LIMIT);
    EXPECT_EQ(gMoveContext.stageChange, BATTLE_STAT_ALL);
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{99}));
}

TEST_F(StagesTest, TheStatTradeSlowsAndStrengthens) {
    MoveCmd_HexOrStatTrade();
    EXPECT_EQ(Bt(0).statStages[0], 8);
    EXPECT_EQ(Bt(0).statStages[1], 8);
    EXPECT_EQ(Bt(0).statStages[2], 6);
    // Stage 8 is 3/2, so 100 becomes 150: the command recomputes the stats as well as moving the
    // stages.
    EXPECT_EQ(Bt(0).stats[0], 150);
    EXPECT_EQ(Events().front(), (SeenEvent{0, 79, kStageMove, {141, 143, 143}, 0}));
}

TEST_F(StagesTest, TheHexCostsHalfTheMaximumUnlessTheCheatCovers) {
    // Rows start at species 1, so row 9 is the species 10 given to the member below. Its type 8
    // makes the same command hex instead of trade.
    gSpeciesData[9].type1 = 8;
    Member(0, 10, 50, 100, 100);
    MoveCmd_HexOrStatTrade();
    EXPECT_EQ(Bt(1).flagsA & BATTLER_A_HEXED, BATTLER_A_HEXED);
    EXPECT_EQ(Mon(0).hp, 50);
    const std::vector<SeenEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].messages, (std::vector<std::int32_t>{103}));
    EXPECT_EQ(events[1].kind, 10) << "the defender's hit pose";

    // A second hex does nothing; with the cheat the hex costs nothing.
    MoveCmd_HexOrStatTrade();
    EXPECT_EQ(Messages().back(), 181);
    // Without clearing the hex the third call would fail like the second and show nothing about
    // the cheat.
    Bt(1).flagsA = 0;
    mInfiniteHp = [](std::int32_t side) { return side == 0; };
    MoveCmd_HexOrStatTrade();
    // Still the 50 left by the first hex: had either later call charged half the maximum again,
    // this would be 0.
    EXPECT_EQ(Mon(0).hp, 50);
}

TEST_F(StagesTest, ResettingEveryStage) {
    Bt(0).statStages[0] = 13;
    Bt(1).statStages[6] = 2;
    Bt(0).stats[0] = 400;
    MoveCmd_ResetAllStages();
    for (std::int32_t s = 0; s < 2; ++s) {
        EXPECT_EQ(std::vector<std::uint8_t>(Bt(s).statStages, Bt(s).statStages + 7), std::vector<std::uint8_t>(7, 7));
    }
    // Stage 7 is 2/2, so the planted 400 falls back to the member's own 100, which shows that the
    // stats are recomputed too.
    EXPECT_EQ(Bt(0).stats[0], 100);
}

} // namespace
} // namespace KorvaneTest
