// Whether a move hits: the exemptions of the accuracy check in their order with a scripted pool,
// the stages, the one-hit knock-out, the miss outcome with its crash damage, flinching and rage.

#include "MoveFixture.h"

#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveAccuracy.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

// These tests script the random pool and check whether a move hits, what happens when it misses,
// and the flinch and rage commands. A move is started from a small data record, one command is run
// on the global move context, and the miss flag, damage, battler flags and messages are compared.
// The position in the pool is checked as well, since it tells a result reached by a roll from one
// decided without it. The accuracy tests share the stage ratio table that the fixture fills, and
// one test replaces it with its own.
constexpr std::int32_t kAimedMove = 33;

class AccuracyTest : public MoveRulesTest {
  protected:
    AccuracyTest() {
        // Every accuracy ratio 1/1 but stage 9 (x 2) and stage 5 (x 1/2).
        for (std::int32_t s = 1; s <= 13; ++s) {
            // Stages count from 1 and take two bytes each, numerator then denominator. An evasion
            // stage is mirrored around 7, so evasion 9 reads the row of stage 5 and halves the
            // accuracy, while accuracy 9 doubles it.
            std::uint8_t* row = gBattleStageRatios + BATTLE_ACCURACY_RATIO_OFFSET + 2 * (s - 1);
            row[0] = s == 9 ? 2 : 1;
            row[1] = s == 5 ? 2 : 1;
        }
    }
};

struct AccuracyCase {
    const char* name;
    // Runs before the move is started and before the damage is set to 50, so it can prepare
    // battlers, cheats, items and weather, but not the damage.
    std::function<void(AccuracyTest&)> setUp;
    std::int32_t move;
    std::uint8_t effect, accuracy;
    std::vector<std::uint8_t> pool;
    std::uint8_t missed;
    // A miss clears the 50 to 0, except for the crash effect 45, whose damage is still needed to
    // work out what the attacker suffers.
    std::int32_t damage;
    std::uint8_t index; // the pool's index after the check
};

TEST_F(AccuracyTest, TheExemptionsApplyInTheirOrder) {
    const auto none = [](AccuracyTest&) {};
    // The accuracy is chosen so that the roll cannot give the expected result by itself.
    // Exemptions that miss have 255, which hits without a draw, and exemptions that hit have 0,
    // which no roll is below. An index of 9 means nothing was drawn, 10 that one byte was.
    const AccuracyCase cases[] = {
        {"accuracy 255 never draws", none, kAimedMove, 0, 255, {0}, 0, 50, 9},
        {"the foe-never-hits cheat misses even at 255",
         [](AccuracyTest& t) { t.mFoeNeverHits = [](std::int32_t a, std::int32_t d) { return a == 0 && d == 1; }; },
         kAimedMove, 0, 255, {0}, 1, 0, 9},
        {"effect 8 against an awake defender misses before any cheat",
         [](AccuracyTest& t) { t.mNeverMiss = [](std::int32_t) { return true; }; }, kAimedMove, 8, 255, {0}, 1, 0, 9},
        {"effect 8 against a sleeper rolls", [](AccuracyTest& t) { t.Mon(1).status = 2; }, kAimedMove, 8, 200, {0}, 0,
         50, 10},
        {"protection misses but the crash effect keeps its damage",
         [](AccuracyTest& t) { t.Bt(1).flagsA = BATTLER_A_PROTECT; }, kAimedMove, 45, 255, {0}, 1, 50, 9},
        {"a substitute stops effect 3 outright", [](AccuracyTest& t) { t.Bt(1).flagsC = BATTLER_C_SUBSTITUTE; },
         kAimedMove, 3, 255, {0}, 1, 0, 9},
        {"a sure-hit mark hits without a roll", [](AccuracyTest& t) { t.Bt(1).flags14 = BATTLER_14_SURE_HIT; },
         kAimedMove, 0, 0, {0}, 0, 50, 9},
        {"a sure-hit mark does not reach the airborne with move 89",
         [](AccuracyTest& t) {
             // The mark would normally hit without a roll. Move 89 cannot reach an airborne
             // defender, and that rule wins over the mark.
             t.Bt(1).flags14 = BATTLER_14_SURE_HIT;
             t.Bt(1).flagsB = BATTLER_B_AIRBORNE;
         },
         89, 0, 255, {0}, 1, 0, 9},
        {"the airborne can be reached by move 16", [](AccuracyTest& t) { t.Bt(1).flagsB = BATTLER_B_AIRBORNE; }, 16,
         0, 200, {0}, 0, 50, 10},
        {"the underground cannot be reached by another move",
         [](AccuracyTest& t) { t.Bt(1).flagsB = BATTLER_B_UNDERGROUND; }, kAimedMove, 0, 255, {0}, 1, 0, 9},
        {"the underground can be reached by move 222", [](AccuracyTest& t) { t.Bt(1).flagsB = BATTLER_B_UNDERGROUND; },
         222, 0, 200, {0}, 0, 50, 10},
        {"move 87 in weather 1", [](AccuracyTest& t) { t.mSetup->weather = 1; }, 87, 0, 0, {0}, 0, 50, 9},
        {"effect 17 never misses", none, kAimedMove, 17, 0, {0}, 0, 50, 9},
        {"the attacker's own sure-hit mark", [](AccuracyTest& t) { t.Bt(0).flags14 = BATTLER_14_SURE_HIT; }, kAimedMove,
         0, 0, {0}, 0, 50, 9},
        {"a demonstration of generated teams",
         [](AccuracyTest&) {
             gBattle.demonstration = 1;
             gBattle.randomTeams = 1;
         },
         kAimedMove, 0, 0, {0}, 0, 50, 9},
        {"the evasion item can leave no accuracy at all",
         [](AccuracyTest& t) {
             // The item takes 250 from an accuracy of 200, which stops at 0. The roll is still
             // made, and even a 0 is not below 0, so the move misses with the index at 10.
             gItemData[70] = ItemData{77, 250, 0};
             t.Mon(1).heldItem = 70;
         },
         kAimedMove, 0, 200, {0}, 1, 0, 10},
        {"the never-miss cheat skips the roll", [](AccuracyTest& t) { t.mNeverMiss = [](std::int32_t s) { return s == 0; }; },
         kAimedMove, 0, 0, {0}, 0, 50, 9},
        {"a roll below the accuracy hits", none, kAimedMove, 0, 200, {199}, 0, 50, 10},
        {"a roll of the accuracy misses", none, kAimedMove, 0, 200, {200}, 1, 0, 10},
        {"a raised accuracy stage", [](AccuracyTest& t) { t.Bt(0).statStages[5] = 9; }, kAimedMove, 0, 100, {199}, 0,
         50, 10},
        {"a raised evasion stage", [](AccuracyTest& t) { t.Bt(1).statStages[6] = 9; }, kAimedMove, 0, 100, {60}, 1, 0,
         10},
        {"the identified defender's evasion does not count",
         [](AccuracyTest& t) {
             // Evasion 9 alone would halve 100 to 50 and a roll of 60 would miss, as in the case
             // before. Identified, the defender is rolled against at the full 100 and 60 hits.
             t.Bt(1).statStages[6] = 9;
             t.Bt(1).flagsA = BATTLER_A_IDENTIFIED;
         },
         kAimedMove, 0, 100, {60}, 0, 50, 10},
    };
    for (const AccuracyCase& k : cases) {
        SCOPED_TRACE(k.name);
        Member(0, 10, 50, 100, 100);
        Member(1, 11, 50, 100, 100);
        // A cheat, battle flag, weather or held item left from one case could decide the next, so
        // all are put back before the case sets its own.
        mFoeNeverHits = nullptr;
        mNeverMiss = nullptr;
        gBattle.demonstration = 0;
        gBattle.randomTeams = 0;
        mSetup->weather = 0;
        Mon(1).heldItem = 0;
        k.setUp(*this);
        StartMove(k.move, MoveData{k.effect, 40, 0, k.accuracy, 35, 0});
        // Filled after the move is started, so the index checked below counts only the draws of
        // the accuracy check.
        Pool(k.pool);
        gMoveContext.damage = 50;
        MoveCmd_CheckAccuracy();
        EXPECT_EQ(gMoveContext.missed, k.missed);
        EXPECT_EQ(gMoveContext.damage, k.damage);
        EXPECT_EQ(BattleRandom_GetIndex(), k.index);
        // An airborne defender can keep its mark, so the mark is checked only for the others.
        if ((Bt(1).flagsB & BATTLER_B_AIRBORNE) == 0) {
            EXPECT_EQ(Bt(1).flags14 & BATTLER_14_SURE_HIT, 0) << "a sure-hit mark is used up";
        }
    }
}

TEST_F(AccuracyTest, TheStageScaleStaysWithin1And255) {
    for (std::int32_t s = 1; s <= 13; ++s) {
        std::uint8_t* row = gBattleStageRatios + BATTLE_ACCURACY_RATIO_OFFSET + 2 * (s - 1);
        // The ratios run from 2/9 at stage 1 through 2/2 at stage 7 to 8/2 at stage 13.
        row[0] = static_cast<std::uint8_t>(s < 7 ? 2 : s - 5);
        row[1] = static_cast<std::uint8_t>(s < 7 ? 10 - s : 2);
    }
    for (const std::uint8_t value : {std::uint8_t{1}, std::uint8_t{100}, std::uint8_t{255}}) {
        for (std::int32_t stage = 1; stage <= 13; ++stage) {
            for (std::int32_t other = 1; other <= 13; ++other) {
                std::uint8_t stat = value;
                BattleRule_ScaleStatByStages(&stat, stage, other);
                // A byte cannot exceed 255, so only the lower bound needs checking here; the upper
                // one is checked by the exact value below.
                EXPECT_GE(stat, 1);
            }
        }
    }
    std::uint8_t stat = 255;
    // The second stage is mirrored, so 1 reads the row of 13 and 8/2 applies twice: 255 would
    // become 4080 without the cap.
    BattleRule_ScaleStatByStages(&stat, 13, 1);
    EXPECT_EQ(stat, 255) << "capped";
    stat = 1;
    // Both stages lead to 2/9 here, and whole-number division would turn 1 into 0.
    BattleRule_ScaleStatByStages(&stat, 1, 13);
    EXPECT_EQ(stat, 1) << "at least 1";
    stat = 100;
    BattleRule_ScaleStatByStages(&stat, 7, 7);
    EXPECT_EQ(stat, 100) << "the neutral stages 2/2 and 2/2";
}

TEST_F(AccuracyTest, AKnockOutNeedsTheLevelAndHitsWithEverything) {
    Member(0, 10, 50, 100, 100);
    Member(1, 11, 60, 100, 100);
    StartMove(12, MoveData{38, 0, 0, 76, 5, 0});
    // A roll of 0 would hit with any accuracy above 0, so the failure comes from the defender's
    // level, 60 against 50.
    Pool({0});
    MoveCmd_OneHitKnockOut();
    EXPECT_EQ(gMoveContext.critical, MOVE_CRITICAL_KNOCK_OUT_FAILED);
    EXPECT_EQ(gMoveContext.criticalShown, MOVE_CRITICAL_KNOCK_OUT_FAILED);
    EXPECT_EQ(gMoveContext.missed, 1);
    MoveCmd_MissOutcome();
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{191}));

    Member(1, 11, 40, 100, 100);
    StartMove(12, MoveData{38, 0, 0, 76, 5, 0});
    // One pool serves both attempts. The first draws 95, below the accuracy of 96, and hits; the
    // second draws 96 and misses.
    Pool({95, 96});
    MoveCmd_OneHitKnockOut();
    EXPECT_EQ(gMoveContext.accuracy, 96) << "76 and twice the 10 levels";
    EXPECT_EQ(gMoveContext.missed, 0);
    EXPECT_EQ(gMoveContext.damage, 65535);
    EXPECT_EQ(gMoveContext.critical, MOVE_CRITICAL_KNOCK_OUT);
    // Starting the move again brings back the base accuracy of 76, so the levels raise it to 96
    // once more.
    StartMove(12, MoveData{38, 0, 0, 76, 5, 0});
    MoveCmd_OneHitKnockOut();
    EXPECT_EQ(gMoveContext.missed, 1);
}

TEST_F(AccuracyTest, AMissSaysWhyAndTheCrashHurtsTheAttacker) {
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::uint8_t effectiveness;
        bool protect;
        std::int32_t damage;
        std::vector<std::int32_t> messages;
        std::uint16_t attackerHp;
    };
    // The crash is an eighth of the damage, rounded down but at least 1: 50 gives 6 and leaves 94
    // HP, 7 gives 0, raised to 1, and leaves 99. An effectiveness of 0 prevents the crash even for
    // effect 45.
    const Case cases[] = {
        {"a miss", 0, 10, false, 0, {85}, 100},
        {"a miss against protection", 0, 10, true, 0, {86}, 100},
        {"effect 148 against protection", 148, 10, true, 0, {129, 182}, 100},
        {"no effect", 0, 0, false, 0, {102}, 100},
        {"a crash of an eighth", 45, 10, false, 50, {85, 38}, 94},
        {"a crash of 7 or less is 1", 45, 10, false, 7, {85, 38}, 99},
        {"no crash without effect", 45, 0, false, 50, {102}, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Battle_ClearEvents();
        Member(0, 10, 50, 100, 100);
        Bt(1).flagsA = k.protect ? BATTLER_A_PROTECT : 0;
        StartMove(kAimedMove, MoveData{k.effect, 40, 0, 255, 35, 0});
        gMoveContext.missed = 1;
        gMoveContext.effectiveness = k.effectiveness;
        gMoveContext.damage = k.damage;
        // Every byte is given a value other than the end mark, so the mark found just past the
        // cursor must have been written by the command.
        std::fill(gMoveScript, gMoveScript + MOVE_SCRIPT_BYTES, std::uint8_t{1});
        gMoveScriptCursor = 3;
        MoveCmd_MissOutcome();
        EXPECT_EQ(Messages(), k.messages);
        EXPECT_EQ(Mon(0).hp, k.attackerHp);
        EXPECT_EQ(gMoveScript[4], MOVE_SCRIPT_END) << "the script ends";
        EXPECT_EQ(Events().front().kind, 17) << "the defender's reaction";
    }
    // Nothing happens for a hit.
    Battle_ClearEvents();
    gMoveContext.missed = 0;
    MoveCmd_MissOutcome();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AccuracyTest, FlinchingAndRage) {
    gItemData[80] = ItemData{75, 30, 0};
    Mon(0).heldItem = 80;
    StartMove(kAimedMove, MoveData{0, 40, 0, 255, 35, 0});
    // Set beforehand to show that a flinch also cancels the recharge.
    Bt(1).flagsC = BATTLER_C_MUST_RECHARGE;
    // The item's chance is 30 and the byte must be below it: 30 fails, 29 makes the defender
    // flinch.
    Pool({30, 29});
    MoveCmd_ItemFlinch();
    EXPECT_EQ(Bt(1).flagsB & BATTLER_B_FLINCH, 0) << "a byte of the chance fails";
    MoveCmd_ItemFlinch();
    EXPECT_EQ(Bt(1).flagsB & BATTLER_B_FLINCH, BATTLER_B_FLINCH);
    EXPECT_EQ(Bt(1).flagsC & BATTLER_C_MUST_RECHARGE, 0);

    // The item has just set the flinch flag, which would hide whether the next command sets it.
    Bt(1).flagsB = 0;
    gMoveContext.firstMover = 1;
    MoveCmd_Flinch();
    EXPECT_EQ(Bt(1).flagsB & BATTLER_B_FLINCH, 0) << "only the first mover makes the other flinch";
    gMoveContext.firstMover = 0;
    // The attacker now moves first, so the frozen status is the only thing left to stop the
    // flinch; once it is cleared, the same call works.
    Mon(1).status = STATUS_FROZEN;
    MoveCmd_Flinch();
    EXPECT_EQ(Bt(1).flagsB & BATTLER_B_FLINCH, 0);
    Mon(1).status = 0;
    MoveCmd_Flinch();
    EXPECT_EQ(Bt(1).flagsB & BATTLER_B_FLINCH, BATTLER_B_FLINCH);

    Bt(1).flags14 = BATTLER_14_RAGE;
    // The first call reaches 255 and the second must stay there, where a plain byte increment
    // would wrap to 0.
    Bt(1).counter25 = 254;
    MoveCmd_RageCounter();
    MoveCmd_RageCounter();
    EXPECT_EQ(Bt(1).counter25, 255) << "the counter stops at 255";
    EXPECT_EQ(Events().front(), (SeenEvent{1, 65, 0, {67}, 0}));
}

} // namespace
} // namespace KorvaneTest
