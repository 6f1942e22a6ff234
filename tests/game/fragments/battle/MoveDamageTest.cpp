// The damage commands: the base formula with its caps, attack and defence, the modifiers, the random
// factor, applying damage past endure, items and substitutes, and the fixed, draining, recoil,
// healing and substitute commands.

#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

// A move number without special handling in these tests; the effect, power and type come from the
// MoveData given to StartMove.
constexpr std::int32_t kDamageMove = 33;

// preset is the damage already in the context before the command, and defenceAfter shows whether
// the command wrote a changed defence back.
struct FormulaCase {
    const char* name;
    std::uint8_t level, power;
    std::uint16_t attack, defence;
    std::uint8_t effect, critical;
    std::int32_t preset;
    std::int32_t damage;
    std::uint16_t defenceAfter;
};

TEST_F(MoveRulesTest, TheBaseFormulaWithItsCaps) {
    // The first row is 2 * 100 / 5 + 2 = 42, times power 100 and attack 200, divided by defence
    // 100 and by 50: 168, plus 2. A critical hit doubles the 168 before the 2 is added, hence 338.
    // In the cap rows the base is 0, so the preset is the whole sum. The results are not
    // monotonic: they reach 1000 at 998 and fall back to 998 from 999 on.
    const FormulaCase cases[] = {
        {"level 100, power 100, attack 200, defence 100", 100, 100, 200, 100, 0, 0, 0, 170, 100},
        {"the halving effect halves the defence", 100, 100, 200, 200, 7, 0, 0, 170, 100},
        {"a critical hit doubles the base", 100, 100, 200, 100, 0, 1, 0, 338, 100},
        {"a defence of 0 counts as 1", 0, 1, 1, 0, 0, 0, 0, 2, 1},
        {"a sum of 997 gives 999", 0, 1, 1, 1, 0, 0, 997, 999, 1},
        {"a sum of 998 gives 1000", 0, 1, 1, 1, 0, 0, 998, 1000, 1},
        {"a sum of 999 gives 998", 0, 1, 1, 1, 0, 0, 999, 998, 1},
        {"larger sums give 998", 0, 1, 1, 1, 0, 0, 5000, 998, 1},
        {"no power leaves the damage", 100, 0, 200, 100, 0, 0, 77, 77, 100},
    };
    for (const FormulaCase& f : cases) {
        SCOPED_TRACE(f.name);
        MoveContext& c = gMoveContext;
        c.level = f.level;
        c.power = f.power;
        c.attack = f.attack;
        c.defence = f.defence;
        c.effect = f.effect;
        c.critical = f.critical;
        c.damage = f.preset;
        MoveCmd_CalcDamage();
        EXPECT_EQ(c.damage, f.damage);
        EXPECT_EQ(c.defence, f.defenceAfter);
    }
}

TEST_F(MoveRulesTest, AHeldTypeBoostRaisesTheBaseByItsParameter) {
    // The item has held effect 50 with parameter 10, and the pair below ties effect 50 to type 3,
    // the type of the move.
    gItemData[40] = ItemData{50, 10, 0};
    gHeldEffectPairs[0] = 50;
    gHeldEffectPairs[1] = 3;
    gHeldEffectPairs[2] = CREATURE_TABLE_END;
    // A cleared context keeps a critical hit, an effect or a preset damage from changing the base
    // of 168.
    gMoveContext = MoveContext{};
    gMoveContext.attackerItem = 40;
    gMoveContext.type = 3;
    gMoveContext.level = 100;
    gMoveContext.power = 100;
    gMoveContext.attack = 200;
    gMoveContext.defence = 100;
    MoveCmd_CalcDamage();
    // The boost of 10 percent is applied before the constant 2 is added: 184 + 2 = 186. Boosting
    // the finished 170 would give 187.
    EXPECT_EQ(gMoveContext.damage, 168 * 110 / 100 + 2);
}

TEST_F(MoveRulesTest, AttackAndDefenceComeFromTheStatsInEffectScreensAndCriticalHits) {
    // The stats are attack, defence, speed, special attack and special defence. 300 does not fit
    // in a byte, and the defence of 200 is quartered along with it, which keeps their ratio.
    Member(0, 10, 50, 100, 100, {300, 100, 100, 120, 100});
    Member(1, 11, 40, 100, 100, {100, 200, 100, 100, 90});
    StartMove(kDamageMove, MoveData{0, 40, 0, 255, 35, 0});
    MoveCmd_LoadAttackDefence();
    EXPECT_EQ(gMoveContext.attack, 75) << "300 and 200 are quartered";
    EXPECT_EQ(gMoveContext.defence, 50);
    // The level is the attacker's 50, not the defender's 40.
    EXPECT_EQ(gMoveContext.level, 50);

    // A special move against the special screen, its stats raised by stages.
    Side(1).conditionFlags = SIDE_SPECIAL_SCREEN;
    // The stats in effect now differ from those sent out, 150 against 120 and 60 against 90, so
    // each result shows which set was read. The screen doubles the 60 to 120.
    Bt(0).stats[3] = 150;
    Bt(1).stats[4] = 60;
    StartMove(55, MoveData{0, 40, 21, 255, 35, 0});
    MoveCmd_LoadAttackDefence();
    EXPECT_EQ(gMoveContext.attack, 150);
    EXPECT_EQ(gMoveContext.defence, 120);
    // A critical hit takes the stats as sent out when the stages would not help the attacker.
    gMoveContext.critical = MOVE_CRITICAL_HIT;
    // The values 120 and 90 come from the stats as sent out, and the screen no longer doubles the
    // defence.
    MoveCmd_LoadAttackDefence();
    EXPECT_EQ(gMoveContext.attack, 120);
    EXPECT_EQ(gMoveContext.defence, 90);
    // Stage 6 for the defender's special defence makes the stages favour the attacker. The
    // critical hit then keeps the stats in effect, and the screen counts again.
    Bt(1).statStages[4] = 6;
    MoveCmd_LoadAttackDefence();
    EXPECT_EQ(gMoveContext.attack, 150);
    EXPECT_EQ(gMoveContext.defence, 120);
}

TEST_F(MoveRulesTest, TheRandomFactorDrawsUntilAByteOf217) {
    struct Case {
        std::int32_t damage;
        std::vector<std::uint8_t> pool;
        std::int32_t result;
        std::uint8_t index;
    };
    // The damage is multiplied by the byte and divided by 255, so 100 with 217 gives 85. Bytes
    // below 217 are thrown away and drawn again. The index ends at 10 when the pool is used up and
    // stays at 9 when damage 1 returns without a draw.
    const Case cases[] = {
        {1, {200}, 1, 9},       // no draw for damage 1
        {2, {10, 217}, 1, 10},  // 434 / 255
        {100, {255}, 100, 10},
        {100, {216, 217}, 85, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.damage);
        Pool(k.pool);
        gMoveContext.damage = k.damage;
        MoveCmd_ApplyRandomFactor();
        EXPECT_EQ(gMoveContext.damage, k.result);
        EXPECT_EQ(BattleRandom_GetIndex(), k.index);
    }
}

TEST_F(MoveRulesTest, TheTypeFactorOfTheWeatherTable) {
    // Each row is a weather, a type and a factor in tenths, up to 0xFF: 15 raises by half, 5
    // halves and 0 takes everything away.
    const std::uint8_t rows[] = {1, 3, 15, 1, 4, 5, 2, 3, 0, 0xFF};
    std::copy(std::begin(rows), std::end(rows), gBattleTypeFactors);
    struct Case {
        std::int32_t damage, weather, type, result;
    };
    // Fractions are dropped, so 41 halved is 20, but a positive damage never falls below 1: 1
    // halved and 50 times 0 both give 1. A damage of 0 stays 0, and weather 3 has no row, so 50 is
    // unchanged.
    const Case cases[] = {
        {1, 1, 3, 1}, {20, 1, 3, 30}, {1, 1, 4, 1}, {41, 1, 4, 20}, {50, 2, 3, 1}, {0, 1, 3, 0}, {50, 3, 3, 50},
    };
    for (const Case& k : cases) {
        std::int32_t damage = k.damage;
        BattleRule_ApplyTypeFactor(&damage, k.weather, k.type);
        EXPECT_EQ(damage, k.result) << k.damage << " in weather " << k.weather << " of type " << k.type;
    }
}

TEST_F(MoveRulesTest, TypeModifiersStackTheSameTypeBonusTheWeatherAndTheChart) {
    const std::uint8_t weather[] = {1, 3, 15, 0xFF};
    std::copy(std::begin(weather), std::end(weather), gBattleTypeFactors);
    // Species rows are indexed by species minus 1, so these are species 10, the attacker, and 11,
    // the defender. The defender has type 7 twice, and the chart must still count it once.
    gSpeciesData[9].type1 = 3;
    gSpeciesData[10].type1 = 7;
    gSpeciesData[10].type2 = 7;
    Member(0, 10, 50, 100, 100);
    Member(1, 11, 50, 100, 100);
    const std::uint8_t chart[] = {3, 7, 20, CREATURE_TABLE_END};
    std::copy(std::begin(chart), std::end(chart), gTypeChart);
    mSetup->weather = 1;
    // Effect 151 is the one halved in this weather. The steps are 40, 60, 90, 45 and 90; applying
    // the chart for both type slots would give 180.
    StartMove(kDamageMove, MoveData{151, 40, 3, 255, 35, 0});
    gMoveContext.damage = 40;
    MoveCmd_ApplyTypeModifiers();
    // 40 + 20, x 1.5 in the weather, halved for the effect, x 2 by the chart (one type).
    EXPECT_EQ(gMoveContext.damage, 90);
    // The top bit marks the same-type bonus and the low seven bits hold the chart factor in
    // tenths, 20 for double damage.
    EXPECT_EQ(gMoveContext.effectiveness, MOVE_EFFECTIVENESS_SAME_TYPE | 20);
    EXPECT_EQ(gMoveContext.missed, 0);

    const std::uint8_t immune[] = {3, 7, 0, CREATURE_TABLE_END};
    std::copy(std::begin(immune), std::end(immune), gTypeChart);
    StartMove(kDamageMove, MoveData{0, 40, 3, 255, 35, 0});
    gMoveContext.damage = 40;
    MoveCmd_ApplyTypeModifiers();
    EXPECT_EQ(gMoveContext.missed, 1);
    // The mask leaves out the same-type bit, so that the check concerns the chart factor alone.
    EXPECT_EQ(gMoveContext.effectiveness & 0x7F, 0);
}

// The first fields set up the hit and the defender, and those from hp on are expected results. For
// endure, substituteOutcome and hangOn, 0 means that nothing happened.
struct ApplyCase {
    const char* name;
    std::int32_t damage;
    std::uint8_t critical;
    bool endure, substitute, infinite;
    std::uint16_t substituteHp;
    std::uint16_t hp;
    std::uint16_t hpLost;
    std::uint8_t criticalAfter, endured, hangOn, substituteOutcome;
    std::uint32_t damageTaken;
};

TEST_F(MoveRulesTest, DamageIsAppliedPastEndureSubstitutesAndTheInfiniteHpCheat) {
    // The hit points lost are limited to the 100 there are, while the stored damage keeps the full
    // 300. Endure cuts the damage itself to 99, so the stored damage follows, and the critical hit
    // is cleared. A substitute takes the whole hit, stores nothing, and breaks when the damage
    // equals its hit points.
    const ApplyCase cases[] = {
        {"a plain hit", 30, 0, false, false, false, 0, 70, 30, 0, 0, 0, 0, 30},
        {"no more than the hit points", 300, 0, false, false, false, 0, 0, 100, 0, 0, 0, 0, 300},
        {"the cheat keeps every hit point", 30, 0, false, false, true, 0, 100, 0, 0, 0, 0, 0, 30},
        {"endure against a knock-out leaves 1", 65535, 2, true, false, false, 0, 1, 99, 0, 1, 1, 0, 99},
        {"endure against a small hit does nothing", 30, 0, true, false, false, 0, 70, 30, 0, 0, 0, 0, 30},
        {"the substitute takes the hit", 10, 0, false, true, false, 25, 100, 0, 0, 0, 0, 1, 0},
        {"the substitute breaks at its hit points", 25, 0, false, true, false, 25, 100, 0, 0, 0, 0, 2, 0},
    };
    for (const ApplyCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Restores the defender to 100 hit points, so a case does not start from what the last one
        // left. The flags are set after it.
        Member(1, 11, 50, 100, 100);
        Bt(1).flagsA = k.endure ? BATTLER_A_ENDURE : 0;
        Bt(1).flagsC = k.substitute ? BATTLER_C_SUBSTITUTE : 0;
        Bt(1).rulesHp = k.substituteHp;
        // The callback refers to the row of this pass, so it is installed again for each case.
        mInfiniteHp = [&k](std::int32_t side) { return k.infinite && side == 1; };
        StartMove(kDamageMove, MoveData{0, 40, 0, 255, 35, 0});
        gMoveContext.damage = k.damage;
        gMoveContext.critical = k.critical;
        gMoveContext.criticalShown = k.critical;
        MoveCmd_ApplyDamage();
        EXPECT_EQ(Mon(1).hp, k.hp);
        EXPECT_EQ(gMoveContext.hpLost, k.hpLost);
        EXPECT_EQ(gMoveContext.critical, k.criticalAfter);
        EXPECT_EQ(gMoveContext.criticalShown, k.criticalAfter);
        EXPECT_EQ(gMoveContext.endured, k.endured);
        EXPECT_EQ(gMoveContext.hangOnOutcome, k.hangOn);
        EXPECT_EQ(gMoveContext.substituteOutcome, k.substituteOutcome);
        EXPECT_EQ(Bt(1).storedDamage, k.damageTaken);
        // With the cheat on, the damage is set to 0 after it has been stored, so storedDamage
        // still shows 30.
        if (k.infinite) {
            EXPECT_EQ(gMoveContext.damage, 0);
        }
        if (k.substituteOutcome == 2) {
            EXPECT_EQ(Bt(1).flagsC & BATTLER_C_SUBSTITUTE, 0);
            EXPECT_EQ(Bt(1).rulesHp, 0);
        }
    }
}

TEST_F(MoveRulesTest, AFocusItemHangsOnByItsChance) {
    // Held effect 79 with parameter 30: the item works when the byte drawn is below 30, so 29
    // leaves 1 hit point and 30 lets the monster faint.
    gItemData[60] = ItemData{79, 30, 0};
    // Set once before the loop, so the test relies on Member leaving the held item in place.
    Mon(1).heldItem = 60;
    for (const auto& [byte, hp] : {std::pair<std::uint8_t, std::uint16_t>{29, 1}, {30, 0}}) {
        Member(1, 11, 50, 100, 100);
        Pool({byte});
        StartMove(kDamageMove, MoveData{0, 40, 0, 255, 35, 0});
        gMoveContext.damage = 150;
        MoveCmd_ApplyDamage();
        EXPECT_EQ(Mon(1).hp, hp) << int{byte};
        // Outcome 2 stands for the item, while endure gives 1 in the test above.
        EXPECT_EQ(gMoveContext.hangOnOutcome, hp == 1 ? 2 : 0);
    }
}

TEST_F(MoveRulesTest, SpecialDamageByEffect) {
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::int32_t move;
        std::uint8_t level;
        std::vector<std::uint8_t> pool;
        std::int32_t damage;
        std::uint8_t missed;
    };
    const std::uint8_t ratios[] = {1, 200, 10, 150, 20, 100, 33, 80, 43, 40, 48, 20};
    std::copy(std::begin(ratios), std::end(ratios), gBattleRatioPowers);
    // Half of 75 is rounded down to 37. For level 20 the highest byte allowed is 30, itself
    // included, so 0, 200 and 31 are drawn again. At level 0 the limit would be 0 and no byte
    // could pass; the result 1 shows that 1 is still accepted.
    const Case cases[] = {
        {"half the defender's hit points", 40, kDamageMove, 50, {}, 37, 0},
        {"the attacker's level", 87, kDamageMove, 50, {}, 50, 0},
        {"a byte from 1 to one and a half levels", 88, kDamageMove, 20, {0, 200, 31, 30}, 30, 0},
        {"a level of 0 draws 1 and does not hang", 88, kDamageMove, 0, {0, 9, 1}, 1, 0},
        {"the power", 0, kDamageMove, 50, {}, 40, 0},
        {"moves 82 and 49 without the rule set's leave fail", 0, 82, 50, {}, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Member(0, 10, k.level, 100, 100);
        Member(1, 11, 50, 75, 100);
        Pool(k.pool);
        StartMove(k.move, MoveData{k.effect, 40, 0, 255, 35, 0});
        MoveCmd_SetSpecialDamage();
        EXPECT_EQ(gMoveContext.damage, k.damage);
        EXPECT_EQ(gMoveContext.missed, k.missed);
    }
    // The hit points left choose the power: 30 of 100 is a ratio of 14, the third row.
    Member(0, 10, 100, 30, 100, {200, 100, 100, 100, 100});
    // The ratio is 30 * 48 / 100 = 14, above the second threshold of 10 and within the third of
    // 20, so the power is 100. At level 100 with attack 200 and defence 100 that gives the 170 of
    // the base formula.
    Member(1, 11, 50, 100, 100);
    StartMove(175, MoveData{99, 1, 0, 255, 15, 0});
    MoveCmd_SetSpecialDamage();
    // The power looked up is used for the damage alone; the context keeps the 1 of the move's own
    // data.
    EXPECT_EQ(gMoveContext.power, 1);
    EXPECT_EQ(gMoveContext.damage, 170);
}

TEST_F(MoveRulesTest, TheRatioLookupTakesTheFirstRowAtOrAboveTheRatio) {
    // The last threshold is 40 here instead of 48, so full hit points, with a ratio of 48, match
    // no row and the fallback to the sixth can be seen.
    const std::uint8_t ratios[] = {1, 200, 10, 150, 20, 100, 33, 80, 43, 40, 40, 20};
    std::copy(std::begin(ratios), std::end(ratios), gBattleRatioPowers);
    EXPECT_EQ(BattleRule_LookupByRatio(0, 100), 200);
    // 20 * 48 / 100 is 9.6, rounded down to 9, which falls under the threshold of 10.
    EXPECT_EQ(BattleRule_LookupByRatio(20, 100), 150) << "ratio 9";
    EXPECT_EQ(BattleRule_LookupByRatio(90, 100), 40) << "ratio 43";
    EXPECT_EQ(BattleRule_LookupByRatio(100, 100), 20) << "no threshold reaches 48: the sixth row";
}

TEST_F(MoveRulesTest, RecoilDrainAndSplitMoveHitPoints) {
    StartMove(kDamageMove, MoveData{0, 40, 0, 255, 35, 0});
    // Recoil is a quarter of the damage, so 40 costs 10. A quarter of 2 rounds down to 0 and is
    // raised to 1.
    gMoveContext.damage = 40;
    MoveCmd_Recoil();
    EXPECT_EQ(Mon(0).hp, 90);
    gMoveContext.damage = 2;
    MoveCmd_Recoil();
    EXPECT_EQ(Mon(0).hp, 89) << "at least 1";

    // The defender is put at 0 hit points for this one call and restored afterwards, because the
    // commands below need it alive.
    Mon(1).hp = 0;
    gMoveContext.damage = 40;
    MoveCmd_Recoil();
    Mon(1).hp = 100;
    EXPECT_EQ(Mon(0).hp, 89) << "no recoil once the other side has no one left to fight";

    StartMove(71, MoveData{0, 20, 0, 255, 25, 0});
    // Half of 1 rounds down to 0. The first drain raises that to 1 and heals from 89 to 90; the
    // variant without a minimum heals nothing.
    gMoveContext.damage = 1;
    MoveCmd_DrainHalf();
    EXPECT_EQ(Mon(0).hp, 90);
    gMoveContext.damage = 1;
    MoveCmd_DrainHalfNoMinimum();
    EXPECT_EQ(Mon(0).hp, 90);

    Member(0, 10, 50, 20, 40);
    Member(1, 11, 50, 81, 100);
    StartMove(220, MoveData{0, 0, 0, 255, 20, 0});
    // (20 + 81) / 2 is 50 after rounding down. The attacker is held to its maximum of 40, and the
    // defender drops to the full 50.
    MoveCmd_SplitHp();
    EXPECT_EQ(Mon(0).hp, 40) << "the average, at most the maximum";
    EXPECT_EQ(Mon(1).hp, 50);

    const std::vector<SeenEvent> events = Events();
    // Two recoils, two drains and the split make five events. The recoil that was skipped added
    // none, and the drain that healed nothing still added its own.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], (SeenEvent{0, 20, 0, {56}, 0}));
    EXPECT_EQ(events[2], (SeenEvent{0, 84, 0, {175}, 0}));
    EXPECT_EQ(events[3], (SeenEvent{0, 74, 0, {190}, 0}));
    EXPECT_EQ(events[4], (SeenEvent{0, 0, 220, {70}, 0}));
}

TEST_F(MoveRulesTest, HealingSleepingAndTheSubstitute) {
    Member(0, 10, 50, 30, 100);
    // Poison and its toxic flag are set first, to show that falling asleep replaces the status and
    // also clears the flag kept in the Battler.
    Mon(0).status = STATUS_POISONED;
    Bt(0).flagsD = BATTLER_D_TOXIC;
    StartMove(156, MoveData{0, 0, 0, 255, 10, 0});
    MoveCmd_Heal();
    EXPECT_EQ(Mon(0).hp, 100);
    EXPECT_EQ(Mon(0).status, 3);
    EXPECT_EQ(Bt(0).flagsD & BATTLER_D_TOXIC, 0);
    EXPECT_EQ(BattleAi_MemberHasFlag(0, 0, AI_KNOWN_SLEPT_BY_OWN_MOVE), 1);
    StartMove(105, MoveData{0, 0, 0, 255, 10, 0});
    // The hit points are already at 100 from the call before, so this one has nothing to restore.
    MoveCmd_Heal();

    Member(0, 10, 50, 100, 100);
    StartMove(164, MoveData{0, 0, 0, 255, 10, 0});
    // The substitute costs a quarter of the maximum, 25 of 100, and gets the same amount as its
    // own hit points.
    MoveCmd_MakeSubstitute();
    EXPECT_EQ(Bt(0).flagsC & BATTLER_C_SUBSTITUTE, BATTLER_C_SUBSTITUTE);
    EXPECT_EQ(Bt(0).rulesHp, 25);
    EXPECT_EQ(Mon(0).hp, 75);
    MoveCmd_MakeSubstitute();
    // Sets the hit points to exactly the price of 25. It also starts the Battler without a
    // substitute, so the flag checked below can come only from the last call.
    Member(0, 10, 50, 25, 100);
    MoveCmd_MakeSubstitute();
    EXPECT_EQ(Bt(0).flagsC & BATTLER_C_SUBSTITUTE, 0) << "a quarter of the maximum must stay below the hit points";

    // The events are not cleared along the way, so this checks the messages of all five commands
    // in order.
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{79, 80, 118, 124, 126, 127}));
}

TEST_F(MoveRulesTest, AFaintLinkTakesTheAttackerDownAndTheScriptEnds) {
    Member(1, 11, 50, 0, 100);
    Bt(1).flagsD = BATTLER_D_FAINT_LINK;
    StartMove(kDamageMove, MoveData{0, 40, 0, 255, 35, 0});
    // The script is filled with a different value first, so an end marker in byte 5 must have been
    // written by the command.
    std::fill(gMoveScript, gMoveScript + MOVE_SCRIPT_BYTES, std::uint8_t{1});
    gMoveScriptCursor = 4;
    MoveCmd_CheckFaint();
    EXPECT_EQ(Mon(0).hp, 0);
    EXPECT_EQ(gMoveScript[5], MOVE_SCRIPT_END);
    EXPECT_EQ(Events().front(), (SeenEvent{0, 85, 194, {131}, 0}));
}

TEST_F(MoveRulesTest, TheCriticalStageChoosesTheThreshold) {
    // The bytes up to 0xFF list the moves with a raised critical chance, here 2 and 75. The
    // thresholds begin at byte 8, one for each stage.
    const std::uint8_t table[] = {2, 75, 0xFF, 0, 0, 0, 0, 0, 10, 30, 60, 90, 120};
    std::copy(std::begin(table), std::end(table), gBattleCriticalTable);
    gItemData[50] = ItemData{73, 0, 0};
    struct Case {
        const char* name;
        std::int32_t species, move;
        std::uint8_t item, focus;
        std::uint8_t hitsBelow;
    };
    // Focus adds one stage, a listed move two and the item one, so together they reach stage 4 and
    // its threshold of 120. For species 83 none of these count: with item 105 it is at stage 2,
    // and without it at stage 0, even with focus, list and the other item.
    const Case cases[] = {
        {"stage 0", 10, kDamageMove, 0, 0, 10},
        {"the critical focus", 10, kDamageMove, 0, BATTLER_14_CRITICAL_FOCUS, 30},
        {"a move of the list", 10, 75, 0, 0, 60},
        {"focus, list and item", 10, 75, 50, BATTLER_14_CRITICAL_FOCUS, 120},
        {"species 83 with its item", 83, kDamageMove, 105, BATTLER_14_CRITICAL_FOCUS, 60},
        {"species 83 without it", 83, 75, 50, BATTLER_14_CRITICAL_FOCUS, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The two bytes lie on either side of the threshold: one below it hits critically, and the
        // threshold itself does not.
        for (const std::uint8_t byte : {static_cast<std::uint8_t>(k.hitsBelow - 1), k.hitsBelow}) {
            Member(0, k.species, 50, 100, 100);
            Mon(0).heldItem = k.item;
            Bt(0).flags14 = k.focus;
            StartMove(k.move, MoveData{0, 40, 0, 255, 35, 0});
            Pool({byte});
            MoveCmd_RollCritical();
            EXPECT_EQ(gMoveContext.critical, byte < k.hitsBelow ? 1 : 0) << int{byte};
        }
    }
}

} // namespace
} // namespace KorvaneTest
