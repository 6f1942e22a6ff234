// The weather's healing, the delayed attack, the power rules, the side protection and the flinch of
// a first strike.

#include "MoveFixture.h"

#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/OtherEffects.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

// Calls single move commands directly, without running a script, and checks what they leave in the
// battler, its side and the shared move context. The fixture starts a plain move first, because
// the commands read the acting side and the script from that context. Commands that act over
// several turns are tested by setting their countdown by hand between calls. Messages pile up in
// the events, so they are cleared wherever a later check expects an exact list.
constexpr std::int32_t kEffectMove = 70;

class OtherEffectsTest : public MoveRulesTest {
  public:
    OtherEffectsTest() { StartMove(kEffectMove, MoveData{0, 0, 0, 255, 20, 0}); }
};

TEST_F(OtherEffectsTest, TheWeatherScalesTheHealing) {
    struct Case {
        std::uint8_t weather;
        std::uint16_t hp;
    };
    // From 10 HP, no weather gives back 50, weathers 1 and 3 give 25, and 2 and 4 fill up to 100.
    // The HP is set back each time, since the healing adds to what is there.
    for (const Case& test : {Case{0, 60}, Case{1, 35}, Case{2, 100}, Case{3, 35}, Case{4, 100}}) {
        mSetup->weather = test.weather;
        Mon(0).hp = 10;
        MoveCmd_HealByWeather();
        EXPECT_EQ(Mon(0).hp, test.hp) << int{test.weather};
    }
    Battle_ClearEvents();
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    // The last case left the battler at 100 HP and nothing lowers it here, so this call meets a
    // battler with nothing to heal.
    MoveCmd_HealByWeather();
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{118});
}

TEST_F(OtherEffectsTest, TheDelayedAttackWaitsFourTurnsAndKeepsItsDamage) {
    gMoveContext.damage = 48;
    gMoveScriptCursor = 0;
    MoveCmd_StartDelayedAttack();
    EXPECT_EQ(Bt(0).counter26, 4);
    EXPECT_EQ(Bt(0).rulesState, 48);
    // The damage moves into rulesState and is taken out of the context, so nothing lands in the
    // turn the attack is started.
    EXPECT_EQ(gMoveContext.damage, 0);
    EXPECT_EQ(Bt(0).lastMove, kEffectMove);
    EXPECT_EQ(gMoveScript[1], MOVE_SCRIPT_END);
    EXPECT_NE(BattleEvent_Marked(0), nullptr);

    // A second one while it is pending fails and leaves the first.
    Battle_ClearEvents();
    gMoveContext.damage = 99;
    MoveCmd_StartDelayedAttack();
    // Still 48 and not 99: a pending attack is checked for before anything is stored.
    EXPECT_EQ(Bt(0).rulesState, 48);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181});

    // It lands when the countdown stands at 1.
    const std::uint8_t script[] = {0, 145, 3, MOVE_SCRIPT_END};
    std::copy(std::begin(script), std::end(script), gMoveScript);
    gMoveScriptCursor = 0;
    MoveCmd_ReleaseDelayedDamage();
    EXPECT_EQ(gMoveContext.damage, 0) << "not yet";
    // No turns pass in this test, so the countdown is moved by hand from 4 to 1, the value at
    // which the stored damage goes back into the context.
    Bt(0).counter26 = 1;
    MoveCmd_ReleaseDelayedDamage();
    EXPECT_EQ(gMoveContext.damage, 48);
    EXPECT_EQ(Bt(0).counter26, 0);
    EXPECT_EQ(gMoveScriptCursor, 1);
}

TEST_F(OtherEffectsTest, PowerRules) {
    // The two ends of the range: no friendship gives the highest power, 102, and full friendship
    // gives 0.
    Mon(0).friendship = 0;
    MoveCmd_PowerFromLowHappiness();
    EXPECT_EQ(gMoveContext.power, 102);
    Mon(0).friendship = 255;
    MoveCmd_PowerFromLowHappiness();
    EXPECT_EQ(gMoveContext.power, 0);

    Bt(0).dvWord = 0xFFFF;
    MoveCmd_TypeAndPowerFromDvs();
    EXPECT_EQ(gMoveContext.type, 27);
    EXPECT_EQ(gMoveContext.power, 70);

    // Pairs of an upper limit and a power. The first limit not below the byte decides: 13 still
    // gives 10, 14 gives 30, and 200 passes 89 and gives 150. The closing 255 makes sure that
    // every byte finds a pair.
    const std::uint8_t table[] = {13, 10, 38, 30, 89, 50, 255, 150};
    std::copy(std::begin(table), std::end(table), gBattleScaledPowers);
    struct Case {
        std::uint8_t byte, power;
    };
    for (const Case& test : {Case{0, 10}, Case{13, 10}, Case{14, 30}, Case{200, 150}}) {
        Pool({test.byte});
        MoveCmd_RandomPower();
        EXPECT_EQ(gMoveContext.power, test.power) << int{test.byte};
    }
}

TEST_F(OtherEffectsTest, TheSideProtectionAndTheFirstStrikesFlinch) {
    MoveCmd_SetSideProtection();
    EXPECT_EQ(Side(0).conditionFlags, SIDE_STATUS_GUARD);
    EXPECT_EQ(Side(0).conditionTurns[SIDE_TURNS_STATUS_GUARD], 5);
    MoveCmd_SetSideProtection();
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{163, 181}));

    Battle_ClearEvents();
    // Here the guard stands on the target's side, where it blocks the user's move and marks it as
    // missed.
    Side(1).conditionFlags = SIDE_STATUS_GUARD;
    MoveCmd_BlockBySideProtection();
    EXPECT_EQ(gMoveContext.missed, 1);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{115});

    for (const std::uint8_t first : {0, 1}) {
        // The block above left missed at 1 and the first round leaves the flinch flag set, so both
        // are cleared before each call. The user flinches the target when it moved first;
        // otherwise the move misses.
        gMoveContext.missed = 0;
        gMoveContext.firstMover = first;
        Bt(1).flagsB = 0;
        MoveCmd_FlinchOrFail();
        EXPECT_EQ(Bt(1).flagsB == BATTLER_B_FLINCH, first == 0);
        EXPECT_EQ(gMoveContext.missed, first == 0 ? 0 : 1);
    }
}

} // namespace
} // namespace KorvaneTest
