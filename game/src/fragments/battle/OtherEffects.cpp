// The remaining move effects: power rules, the weather and the healing it scales, the side
// protection, freeing oneself, the delayed attack, the first strike's flinch and small setters.
//
// Index: 1. power rules / 2. weather / 3. side protection and freeing / 4. delayed attack /
//        5. flinch and setters

#include "game/fragments/battle/OtherEffects.h"

#include "MoveInternal.h"

#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/graphics/Messages.h"

#include <cstdint>

using namespace Game::Battle;

namespace {

constexpr std::uint8_t kWeatherTurns = 5;
constexpr std::int32_t kWeatherLine = 6;

// Sets the weather without looking at what is there, so repeating the same kind starts its five
// turns afresh. The message and the trainer line both go into the previous event.
void SetWeather(std::int32_t kind, std::int32_t message, std::int32_t variant) {
    const std::int32_t a = Attacker();
    gBattle.setup->weather = static_cast<std::uint8_t>(kind);
    gBattle.setup->weatherTurns = kWeatherTurns;
    BattleLine_Arm(a, kWeatherLine);
    BattleEvent* last = BattleEvent_Previous();
    SayIn(last, a, message);
    BattleEvent_TryTrainerLine(last, a, kReactionLineDelay, kReactionLineFrames, kWeatherLine, variant);
}

} // namespace

extern "C" {

// ---- 1. power rules ----

void MoveCmd_PowerFromLowHappiness(void) {
    MoveContext& c = Ctx();
    // Power falls as friendship rises: 0 gives 102, 100 gives 62 and 255 gives 0.
    c.power = static_cast<std::uint8_t>((2550 - 10 * MonOf(c.attacker).friendship) / 25);
}

// Draws a strength and its power from a table of pairs, a threshold followed by a power. The
// search stops at the first threshold not below the random byte.
void MoveCmd_RandomPower(void) {
    MoveContext& c = Ctx();
    const std::uint8_t r = BattleRandom_NextByte();
    constexpr std::int32_t kPairs = BATTLE_SCALED_POWER_BYTES / 2;
    // The strength is named from 4 up; a row without a threshold high enough ends at its last pair.
    std::int32_t row = 0;
    while (row < kPairs - 1 && gBattleScaledPowers[2 * row] < r) {
        ++row;
    }
    // The third pair, row 2, is strength 6.
    const std::int32_t strength = row + 4;
    c.power = gBattleScaledPowers[2 * row + 1];
    Message_SetArgNumber(1, strength);
    Say(c.attacker, 107);
    BattleEvent_SetPair(strength, strength);
}

void MoveCmd_TypeAndPowerFromDvs(void) {
    MoveContext& c = Ctx();
    const std::uint16_t dv = BattlerOf(c.attacker).dvWord;
    c.type = static_cast<std::uint8_t>(Battle_DvType(dv));
    c.power = static_cast<std::uint8_t>(Battle_DvPower(dv));
    // Runs last so that the type and power just worked out are already in the context.
    MoveCmd_LoadAttackDefence();
}

// ---- 2. weather ----

void MoveCmd_SetWeather1(void) {
    SetWeather(1, 35, 15);
}

void MoveCmd_SetWeather2(void) {
    SetWeather(2, 138, 14);
}

// Heals a share of the maximum that depends on the weather. At full HP it only gives a message.
void MoveCmd_HealByWeather(void) {
    const std::int32_t a = Attacker();
    MonRecord& m = MonOf(a);
    BattleEvent* last = BattleEvent_Previous();
    if (m.hp >= m.maxHp) {
        SayIn(last, a, 118);
        return;
    }
    // Half the maximum in clear weather, all of it in weather 2, a quarter in 1 and 3.
    static constexpr std::int32_t kShifts[4] = {1, 2, 0, 2};
    const std::int32_t weather = gBattle.setup->weather;
    // The shift halves the maximum that many times: with 200 HP, weather 0 heals 100, weather 1
    // and 3 heal 50, and weather 2 heals 200. Values above 3 would fall outside the table and use
    // shift 0.
    const std::int32_t shift = weather <= 3 ? kShifts[weather] : 0;
    const std::uint16_t gain = Battle_HealSide(a, m.maxHp >> shift);
    // The event shows the amount that Battle_HealSide returned, not the share that was asked for.
    ChangePartIn(last, a, gain, BATTLE_CHANGE_HP);
    SayIn(last, a, 80);
}

// Makes the same jump past 49 as MoveCmd_ReleaseCharge, so in weather 2 the attack comes at once
// and the charging flag is never set.
void MoveCmd_SkipChargeInWeather2(void) {
    if (gBattle.setup->weather == 2) {
        MoveScript_SkipPast(49);
    }
}

// Replaces the accuracy in weather 1 and 2; in any other weather the value already in the context
// stands.
void MoveCmd_AccuracyByWeather(void) {
    MoveContext& c = Ctx();
    if (gBattle.setup->weather == 2) {
        c.accuracy = 128;
    } else if (gBattle.setup->weather == 1) {
        c.accuracy = 255;
    }
}

// ---- 3. side protection and freeing ----

void MoveCmd_SetSideProtection(void) {
    const std::int32_t a = Attacker();
    BattleSide& side = SideOf(a);
    // A guard already in place makes the move fail and keeps its remaining turns.
    if ((side.conditionFlags & SIDE_STATUS_GUARD) != 0) {
        MoveCmd_FailSelf();
        return;
    }
    side.conditionFlags |= SIDE_STATUS_GUARD;
    side.conditionTurns[SIDE_TURNS_STATUS_GUARD] = 5;
    Say(a, 163);
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(a, 0);
    BattleEvent_Next();
}

// The guard that MoveCmd_SetSideProtection raises stops the move here: it is marked as missed and
// the script ends after this command. Without the guard nothing changes.
void MoveCmd_BlockBySideProtection(void) {
    MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    if ((SideOf(d).conditionFlags & SIDE_STATUS_GUARD) == 0) {
        return;
    }
    c.missed = 1;
    Say(d, 115);
    HeavyHitPose(d);
    BattleEvent_Next();
    MoveScript_EndAfterCurrent();
}

// Removes seeding, the entry hazard and binding independently, so one use can lift all three. Each
// message goes into the event marked 0; if nothing was lifted, nothing is said.
void MoveCmd_FreeSelf(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    BattleEvent* announcement = BattleEvent_Marked(0);
    if ((b.flagsC & BATTLER_C_SEEDED) != 0) {
        b.flagsC = static_cast<std::uint8_t>(b.flagsC & ~BATTLER_C_SEEDED);
        SayIn(announcement, a, 172);
    }
    BattleSide& side = SideOf(a);
    if ((side.conditionFlags & SIDE_ENTRY_HAZARD) != 0) {
        side.conditionFlags = static_cast<std::uint8_t>(side.conditionFlags & ~SIDE_ENTRY_HAZARD);
        SayIn(announcement, a, 173);
    }
    // Binding has no flag: a turn count above zero is the state itself, so clearing the count ends
    // it.
    if (CounterOf(a, BATTLER_BINDING_TURNS) != 0) {
        CounterOf(a, BATTLER_BINDING_TURNS) = 0;
        SayIn(announcement, a, 171);
    }
}

// ---- 4. delayed attack ----

void MoveCmd_StartDelayedAttack(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    if (b.calledMove == 0) {
        b.lastMove = c.move;
        b.lastMoveCopy = c.move;
    }
    std::uint8_t& countdown = CounterOf(a, BATTLER_DELAYED_COUNTDOWN);
    if (countdown != 0) {
        // One delayed attack at a time: the pending one stays.
        c.damage = 0;
        MoveCmd_NothingHappensTail(a);
        return;
    }
    // The release waits for a countdown of 1, three below this start; 0 means that no attack is
    // pending.
    countdown = 4;
    b.rulesState = static_cast<std::uint16_t>(c.damage);
    // Zeroed after saving, so that this turn deals no damage.
    c.damage = 0;
    Say(a, 128);
    if (c.missed != 0) {
        BattleEvent_SetPictureKind(1);
    }
    // Only move 173 varies the event kind: 0 when asleep, 2 when frozen, 3 otherwise.
    const std::int32_t kind = c.move != 173 ? 0 : IsAsleep(a) ? 0 : IsFrozen(a) ? 2 : 3;
    BattleEvent_Begin(a, kind);
    BattleEvent_SetMove(c.move);
    BattleEvent_Mark(0);
    BattleEvent_Next();
    MoveScript_EndAfterCurrent();
}

void MoveCmd_ReleaseDelayedDamage(void) {
    MoveContext& c = Ctx();
    std::uint8_t& countdown = CounterOf(c.attacker, BATTLER_DELAYED_COUNTDOWN);
    if (countdown != 1) {
        return;
    }
    // Setting 0 both prevents a second release and allows a new delayed attack. The saved damage
    // then replaces whatever the context held.
    countdown = 0;
    c.damage = BattlerOf(c.attacker).rulesState;
    MoveScript_SkipPast(145);
}

// ---- 5. flinch and setters ----

void MoveCmd_FlinchOrFail(void) {
    MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    // A flinch needs the attacker to move first, because a defender who has already acted has no
    // action left to lose. If any condition fails, the move counts as missed.
    if (c.missed == 0 && !HasSubstitute(d) && !IsAsleep(d) && !IsFrozen(d) && c.attacker == c.firstMover) {
        Battler& b = BattlerOf(d);
        b.flagsB |= BATTLER_B_FLINCH;
        // A flinching defender also loses a pending recharge.
        b.flagsC = static_cast<std::uint8_t>(b.flagsC & ~BATTLER_C_MUST_RECHARGE);
        return;
    }
    c.missed = 1;
}

// Exchanges attacker and defender for the commands that follow and sets the names for the new
// attacker. A second call restores the roles.
void MoveCmd_SwapSides(void) {
    MoveContext& c = Ctx();
    const std::uint8_t attacker = c.attacker;
    c.attacker = c.defender;
    c.defender = attacker;
    SetNames(c.attacker);
}

// Sets the flag that MoveCmd_ContinueRolling tests to carry a roll into the next turn.
void MoveCmd_MarkByte16Bit6(void) {
    BattlerOf(Attacker()).flagsC |= BATTLER_C_ROLLING;
}

void MoveCmd_FailSelf(void) {
    MoveCmd_NothingHappensSelf(Attacker());
}

} // extern "C"
