// The damage commands and the hit-point helpers. The widths and caps are part of the rules: several
// steps wrap at 16 bits or cap at 999 or 65,535 as the game does.
//
// Index: 1. hit-point helpers / 2. critical, attack and defence, base formula / 3. modifiers /
//        4. applying damage / 5. fixed and variable damage / 6. drain, recoil, heal, substitute /
//        7. confusion and the entry hazard

#include "game/fragments/battle/MoveDamage.h"

#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/core/BattleRules.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/PartySwitching.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>

using namespace Game::Battle;

namespace {

// Damage is worked out in 32 or 64 bits but later cast to 16-bit fields such as hpLost, so steps
// that multiply it are cut back to this.
constexpr std::int32_t kMaxDamage = 65535;

// A true answer makes Battle_DamageSide return 0 and MoveCmd_ApplyDamage drop its damage.
// MoveCmd_Recoil and MoveCmd_SelfFaint write hp directly and do not ask.
bool InfiniteHp(std::int32_t side, std::int32_t amount) {
    return Game::Ask(&GameApplication::Cheats_IsInfiniteHp, 0, side, amount) != 0;
}

// The 64-bit parameter lets callers multiply first and cap afterwards without overflow. Only the
// upper end is limited.
std::int32_t CapDamage(std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kMaxDamage));
}

// damage << shift, capped (a shift of 16 or more caps any non-zero damage).
std::int32_t ShiftDamage(std::int32_t damage, std::int32_t shift) {
    if (damage <= 0 || shift <= 0) {
        return damage;
    }
    // The test for 16 comes first because even 1 << 16 is over the cap, and it keeps the shift
    // count small. 300 << 8 is 76,800 and comes back as 65,535.
    return shift >= 16 ? kMaxDamage : CapDamage(static_cast<std::int64_t>(damage) << shift);
}

// Attack and defence of 256 or more are both quartered so that the formula's product fits.
void QuarterLargeStats(MoveContext& c) {
    // One large value is enough to divide both, which roughly keeps their ratio: 300 and 120
    // become 75 and 30. Values below 4 become 1 instead of 0.
    if (c.attack >= 256 || c.defence >= 256) {
        c.attack = c.attack < 4 ? 1 : static_cast<std::uint16_t>(c.attack >> 2);
        c.defence = c.defence < 4 ? 1 : static_cast<std::uint16_t>(c.defence >> 2);
    }
}

// The table starts with a list of moves that ends at 0xFF or at BATTLE_CRITICAL_THRESHOLDS,
// whichever comes first. The thresholds read by MoveCmd_RollCritical follow it.
bool InHighCriticalList(std::int32_t move) {
    for (std::int32_t i = 0; i < BATTLE_CRITICAL_THRESHOLDS && gBattleCriticalTable[i] != 0xFF; ++i) {
        if (gBattleCriticalTable[i] == move) {
            return true;
        }
    }
    return false;
}

// Damage no larger than the defender's hit points less one: the defender is left standing.
void LeaveStanding(MoveContext& c, std::int32_t hp) {
    // Damage equal to hp counts as fatal: with 20 hp, 19 passes unchanged, while 20 becomes 19 and
    // sets endured.
    if (c.damage < hp) {
        c.endured = 0;
        return;
    }
    c.endured = 1;
    c.damage = hp > 0 ? hp - 1 : 0;
    // With 1 hp left the damage becomes 0 and MoveCmd_ApplyDamage returns before its own write of
    // hpLost, so it is set here.
    c.hpLost = static_cast<std::uint16_t>(c.damage);
    // A knock-out result cannot stand once the target survives. An ordinary critical hit is kept.
    if (c.critical == MOVE_CRITICAL_KNOCK_OUT) {
        c.critical = MOVE_CRITICAL_NONE;
        c.criticalShown = MOVE_CRITICAL_NONE;
    }
}

void AddDamageTaken(std::int32_t side, std::int32_t damage) {
    // Damage aimed at a substitute is not counted, so this has to run before a hit can break the
    // substitute and clear its flag.
    if (HasSubstitute(side)) {
        return;
    }
    Battler& b = BattlerOf(side);
    const std::int64_t total = static_cast<std::int64_t>(b.storedDamage) + std::max(damage, 0);
    b.storedDamage = static_cast<std::uint32_t>(std::min<std::int64_t>(total, kMaxDamage));
}

} // namespace

extern "C" {

// ---- 1. hit-point helpers ----

uint16_t Battle_DamageSide(int32_t side, int32_t amount) {
    if (InfiniteHp(side, amount)) {
        return 0;
    }
    MonRecord& m = MonOf(side);
    // The return value is what was really removed: 50 against 30 hp removes and returns 30.
    // Callers hand it to ChangePart so that the reported change matches the record.
    const std::uint16_t removed = Min16(m.hp, static_cast<std::uint32_t>(std::max(amount, 0)));
    m.hp = static_cast<std::uint16_t>(m.hp - removed);
    return removed;
}

uint16_t Battle_HealSide(int32_t side, int32_t amount) {
    MonRecord& m = MonOf(side);
    // An hp already above maxHp gives no room; a plain subtraction would wrap to a huge value.
    const std::uint32_t room = m.maxHp > m.hp ? m.maxHp - m.hp : 0;
    const std::uint16_t added = Min16(static_cast<std::uint32_t>(std::max(amount, 0)), room);
    m.hp = static_cast<std::uint16_t>(m.hp + added);
    return added;
}

uint16_t Battle_HpFraction(int32_t side, int32_t shift) {
    const MonRecord& m = MonOf(side);
    // Nothing is written here. A maxHp of 200 with shift 3 gives 25, or 10 if only 10 hp remain. A
    // maxHp below 1 << shift gives 0, as there is no minimum.
    return Min16(m.hp, m.maxHp >> shift);
}

uint16_t Battle_HealRoom(int32_t side, int32_t shift) {
    const MonRecord& m = MonOf(side);
    // The healing counterpart, also without a write: maxHp 200, hp 190 and shift 3 give 10, not
    // 25.
    return Min16(m.maxHp >> shift, m.maxHp > m.hp ? m.maxHp - m.hp : 0);
}

// ---- 2. critical, attack and defence, base formula ----

void MoveCmd_RollCritical(void) {
    MoveContext& c = Ctx();
    // Both results are cleared before the power test so that a move without power does not keep an
    // earlier roll. MoveCmd_LoadAttackDefence and MoveCmd_CalcDamage read critical, so the roll
    // has to precede them.
    c.critical = MOVE_CRITICAL_NONE;
    c.criticalShown = MOVE_CRITICAL_NONE;
    if (c.power == 0) {
        return;
    }
    const Battler& a = BattlerOf(c.attacker);
    std::int32_t stage = 0;
    // For these two species the held item alone decides the stage, 0 or 2; the focus flag, the
    // move list and the item effect are not looked at.
    if (a.species == 83) {
        stage = c.attackerItem == 105 ? 2 : 0;
    } else if (a.species == 113) {
        stage = c.attackerItem == 30 ? 2 : 0;
    } else {
        stage = (a.flags14 & BATTLER_14_CRITICAL_FOCUS) != 0 ? 1 : 0;
        if (InHighCriticalList(c.move)) {
            // The stage is 0 or 1 here, so setting bit 2 equals adding 2. Flag, list and item
            // together reach stage 4, the highest index used.
            stage |= 2;
        }
        if (Item_GetEffect(c.attackerItem) == 73) {
            stage += 1;
        }
    }
    // The byte must be strictly below the threshold, so a threshold of 0 could not produce a
    // critical hit.
    if (BattleRandom_NextByte() < gBattleCriticalTable[BATTLE_CRITICAL_THRESHOLDS + stage]) {
        c.critical = MOVE_CRITICAL_HIT;
        c.criticalShown = MOVE_CRITICAL_HIT;
    }
}

void MoveCmd_LoadAttackDefence(void) {
    MoveContext& c = Ctx();
    // MoveCmd_CalcDamage adds its result to whatever damage holds, so the old value must be
    // cleared first.
    c.damage = 0;
    if (c.power == 0) {
        return;
    }
    const Battler& a = BattlerOf(c.attacker);
    const Battler& d = BattlerOf(c.defender);
    // Types from 20 up use the special pair of stats; MoveCmd_ReturnPhysicalDamage relies on the
    // same split.
    const bool special = c.type >= 20;
    const std::int32_t attackStat = special ? BATTLE_STAT_SPECIAL_ATTACK : BATTLE_STAT_ATTACK;
    const std::int32_t defenceStat = special ? BATTLE_STAT_SPECIAL_DEFENCE : BATTLE_STAT_DEFENCE;
    // A critical hit ignores the stages when they would not help the attacker.
    if (c.critical != MOVE_CRITICAL_NONE && d.statStages[defenceStat] >= a.statStages[attackStat]) {
        // Equal stages also take this path. Screens are tested only in the other branch, so these
        // critical hits ignore them too, while an attacker at a higher stage than the defender
        // keeps both stages and screen.
        c.attack = a.sentOutStats[attackStat];
        c.defence = d.sentOutStats[defenceStat];
    } else {
        c.attack = a.stats[attackStat];
        c.defence = d.stats[defenceStat];
        const std::uint8_t screen = special ? SIDE_SPECIAL_SCREEN : SIDE_PHYSICAL_SCREEN;
        if ((SideOf(c.defender).conditionFlags & screen) != 0) {
            c.defence = static_cast<std::uint16_t>(c.defence * 2);
        }
    }
    const bool boosted = special ? c.attackerItem == 163 && a.species == 25
                                 : c.attackerItem == 118 && (a.species == 104 || a.species == 105);
    if (boosted) {
        // Doubling comes before the quartering, so an attack of 200 becomes 400 and then 100, with
        // the defence quartered alongside it.
        c.attack = static_cast<std::uint16_t>(c.attack * 2);
    }
    QuarterLargeStats(c);
    // This raise follows the quartering and can pass 255 again. A defence of 200 becomes 300, then
    // both values are halved: defence 150, and an attack of 90 becomes 45, with 1 as the floor.
    if (c.defenderItem == 35 && d.species == 132) {
        c.defence = static_cast<std::uint16_t>(c.defence + c.defence / 2);
        if (c.defence >= 256) {
            c.attack = std::max<std::uint16_t>(static_cast<std::uint16_t>(c.attack >> 1), 1);
            c.defence = static_cast<std::uint16_t>(c.defence >> 1);
        }
    }
    c.level = MonOf(c.attacker).level;
}

void MoveCmd_CalcDamage(void) {
    MoveContext& c = Ctx();
    // Effect 7 halves the defence. A result of 0 is raised to 1 because it is the divisor below,
    // and the changed value is stored even when the move has no power.
    std::uint32_t d = c.effect == 7 ? c.defence >> 1 : c.defence;
    const bool zero = d == 0;
    if (zero) {
        d = 1;
    }
    if (c.effect == 7 || zero) {
        c.defence = static_cast<std::uint16_t>(d);
    }
    if (c.power == 0) {
        return;
    }
    // This is level * 2 / 5 rounded down, plus 2. The multiplier is slightly above two fifths of
    // 65,536 so that exact multiples do not fall one short: level 50 gives 20 + 2 = 22.
    const std::uint32_t levelFactor = ((static_cast<std::uint32_t>(c.level) * 26216u) >> 16) + 2;
    const std::uint32_t g = static_cast<std::uint32_t>(c.power) * c.attack * levelFactor;
    // Power 80, attack 100 and defence 100 at level 50 give 176,000 / 100 / 50 = 35, rounding down
    // at each division.
    std::uint32_t b = g / d / 50;
    if (Item_HasHeldEffect(c.attackerItem, c.type) != 0) {
        // The item parameter is a percentage: 10 turns 35 into 38.
        b = b * (Item_GetParam(c.attackerItem) + 100u) / 100u;
    }
    if (c.critical == MOVE_CRITICAL_HIT) {
        // The doubling precedes the final + 2, so a base of 35 ends as 72 and not 74.
        b = std::min<std::uint32_t>(2 * b, kMaxDamage);
    }
    // Damage already in the context is included, which is why callers clear it first.
    const std::int64_t sum = static_cast<std::int64_t>(b) + c.damage;
    c.damage = sum < 999 ? static_cast<std::int32_t>(sum + 2) : 998;
}

// ---- 3. modifiers ----

void MoveCmd_ApplyTypeModifiers(void) {
    MoveContext& c = Ctx();
    // This move takes no same-type bonus, weather change or type factor, and its effectiveness
    // stays as it was.
    if (c.move == 165) {
        return;
    }
    if (HasType(c.attacker, c.type)) {
        // Half is added and rounded down, so 37 becomes 55. Weather and type factors then work on
        // the raised value, and the order affects the rounding.
        c.damage += c.damage >> 1;
        c.effectiveness |= MOVE_EFFECTIVENESS_SAME_TYPE;
    }
    const std::int32_t weather = gBattle.setup->weather;
    BattleRule_ApplyTypeFactor(&c.damage, weather, c.type);
    if (c.effect == 151 && weather == 1) {
        c.damage >>= 1;
    }
    const Battler& d = BattlerOf(c.defender);
    const std::int32_t factor =
        Type_ApplyEffectiveness(&c.damage, c.type, d.types[0], d.types[1], IsIdentified(c.defender) ? 1 : 0);
    if (factor == 0) {
        // A type that has no effect is treated as a miss by the commands that test missed.
        c.missed = 1;
    }
    // The new factor replaces the old one while the same-type marker survives in the same byte.
    // MoveCmd_CopyEffectiveness strips that marker again.
    c.effectiveness = static_cast<std::uint8_t>(factor | (c.effectiveness & MOVE_EFFECTIVENESS_SAME_TYPE));
}

void MoveCmd_ApplyRandomFactor(void) {
    MoveContext& c = Ctx();
    // Damage of 0 or 1 draws no random byte, so the random sequence does not advance.
    if (c.damage <= 1) {
        return;
    }
    std::uint8_t r = 0;
    // Bytes below 217 are thrown away, so the factor runs from 217/255 to 255/255: damage 100 ends
    // between 85 and 100. The number of bytes drawn varies.
    do {
        r = BattleRandom_NextByte();
    } while (r < 217);
    const std::int64_t product = static_cast<std::int64_t>(c.damage) * r;
    c.damage = product < 255 ? 1 : static_cast<std::int32_t>(product / 255);
}

// ---- 4. applying damage ----

void MoveCmd_ForceMiss(void) {
    MoveContext& c = Ctx();
    // Effect 45 keeps its calculated damage in the context although the move misses.
    if (c.effect != 45) {
        c.damage = 0;
    }
    c.missed = 1;
}

void MoveCmd_AddDamageTaken(void) {
    // MoveCmd_ApplyDamage makes the same addition itself, so running both commands for one hit
    // counts the damage twice.
    AddDamageTaken(Defender(), Ctx().damage);
}

void MoveCmd_ApplyDamage(void) {
    MoveContext& c = Ctx();
    Battler& d = BattlerOf(c.defender);
    MonRecord& m = MonOf(c.defender);
    c.hangOnOutcome = 0;
    // The endure flag is tested before the item, so no byte is drawn for the item while the flag
    // is set. hangOnOutcome is 1 for the flag, 2 for the item, and 0 if neither had to save the
    // target.
    if ((d.flagsA & BATTLER_A_ENDURE) != 0) {
        LeaveStanding(c, m.hp);
        if (c.endured != 0) {
            c.hangOnOutcome = 1;
        }
    } else if (Item_GetEffect(c.defenderItem) == 79 && BattleRandom_NextByte() < Item_GetParam(c.defenderItem)) {
        LeaveStanding(c, m.hp);
        if (c.endured != 0) {
            c.hangOnOutcome = 2;
        }
    }
    // This comes before the substitute can break and before the cut to the remaining hp, so the
    // total includes damage beyond what the target had left.
    AddDamageTaken(c.defender, c.damage);
    if (c.damage == 0) {
        return;
    }
    c.substituteOutcome = 0;
    if (HasSubstitute(c.defender)) {
        c.substituteOutcome = 1;
        // Damage equal to rulesHp breaks the substitute, and any excess is lost: 40 against 25
        // removes it and the creature behind it loses nothing.
        if (c.damage < d.rulesHp) {
            d.rulesHp = static_cast<std::uint16_t>(d.rulesHp - c.damage);
        } else {
            d.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_SUBSTITUTE);
            d.rulesHp = 0;
            c.substituteOutcome = 2;
        }
        c.damage = 0;
        c.hpLost = 0;
        return;
    }
    // From here damage means hp really lost. A hit of 80 on 12 hp becomes 12, so a later
    // MoveCmd_DrainHalf works from 12 and heals up to 6.
    c.damage = std::min<std::int32_t>(m.hp, c.damage);
    if (InfiniteHp(c.defender, c.damage)) {
        c.damage = 0;
    }
    m.hp = static_cast<std::uint16_t>(m.hp - c.damage);
    c.hpLost = static_cast<std::uint16_t>(c.damage);
}

void MoveCmd_LeaveOneHp(void) {
    // The limit applies without a flag or item test; endured is set, but hangOnOutcome is left
    // alone.
    LeaveStanding(Ctx(), MonOf(Defender()).hp);
}

void MoveCmd_ClearCritical(void) {
    // criticalShown keeps its value, so the two can differ after this.
    Ctx().critical = MOVE_CRITICAL_NONE;
}

void MoveCmd_CopyEffectiveness(void) {
    MoveContext& c = Ctx();
    c.effectivenessShown = static_cast<std::uint8_t>(c.effectiveness & ~MOVE_EFFECTIVENESS_SAME_TYPE);
}

void MoveCmd_CheckFaint(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    if (MonOf(d).hp != 0) {
        return;
    }
    // With the link set, a fainting defender takes the attacker down too, unless the attacker is
    // already at 0 hp.
    if ((BattlerOf(d).flagsD & BATTLER_D_FAINT_LINK) != 0 && MonOf(a).hp != 0) {
        SetNickname(kArgAttackerName, a);
        SetNickname(kArgDefenderName, d);
        // The change is built from the attacker's current hp, so hp may be cleared only
        // afterwards.
        ChangePart(a, -static_cast<std::int32_t>(MonOf(a).hp), BATTLE_CHANGE_HP_SHAKE);
        Say(d, 131);
        DrainPose(a);
        BattleEvent_Next();
        MonOf(a).hp = 0;
    }
    if (c.move == 251) {
        BattleEvent_SetMove(c.move);
        BattleEvent_Begin(a, 40);
        BattleEvent_Next();
    }
    MoveScript_EndAfterCurrent();
}

// ---- 5. fixed and variable damage ----

void MoveCmd_SetSpecialDamage(void) {
    MoveContext& c = Ctx();
    const MonRecord& attacker = MonOf(c.attacker);
    switch (c.effect) {
    case 40:
        // Half of the target's current hp, rounded down; at 1 hp the floor keeps the result at 1.
        c.damage = std::max(MonOf(c.defender).hp >> 1, 1);
        break;
    case 87:
        c.damage = attacker.level;
        break;
    case 88: {
        // A level of 0 (a member of the user's data) would leave no byte to draw: it draws 1.
        const std::int32_t limit = std::max(attacker.level + attacker.level / 2, 1);
        std::uint8_t r = 0;
        // Bytes outside 1 to one and a half times the level are redrawn instead of scaled: level
        // 20 gives 1 to 30.
        do {
            r = BattleRandom_NextByte();
        } while (r == 0 || r > limit);
        c.damage = r;
        break;
    }
    case 99:
        // The power comes from the user's hp ratio, so both calculation commands run here after it
        // is set. They still use the critical result already in the context.
        c.power = BattleRule_LookupByRatio(attacker.hp, attacker.maxHp);
        MoveCmd_LoadAttackDefence();
        MoveCmd_CalcDamage();
        // A non-zero value remains because other commands take a power of 0 to mean a move that
        // deals no damage.
        c.power = 1;
        break;
    default: {
        const BattleRules* rules = gBattle.setup->rules;
        // Without a rule set, or with this flag clear, these two moves miss. Otherwise the power
        // itself is the damage.
        if ((c.move == 82 || c.move == 49) && (rules == nullptr || (rules->flags & 0x8u) == 0)) {
            c.damage = 0;
            c.missed = 1;
        } else {
            c.damage = c.power;
        }
        break;
    }
    }
}

void MoveCmd_ReturnPhysicalDamage(void) {
    MoveContext& c = Ctx();
    const Battler& d = BattlerOf(c.defender);
    // Failure is the starting point; only the path that passes every test clears it.
    c.missed = 1;
    if (d.lastMove == 0 || d.lastMove == 68) {
        return;
    }
    if (Type_GetEffectiveness(0, d.types[0], d.types[1], IsIdentified(c.defender) ? 1 : 0) != 0) {
        // The user must have moved second, and the target's last move must have power and a type
        // on the physical side. The context must still hold the damage of that hit, as it is
        // doubled here: 30 returns 60.
        if (c.attacker != c.firstMover && Move_GetPower(d.lastMove) != 0 && Move_GetType(d.lastMove) <= 19 &&
            c.damage != 0) {
            c.damage = CapDamage(2 * static_cast<std::int64_t>(c.damage));
            c.missed = 0;
        }
    } else {
        c.effectiveness = 0;
        c.effectivenessShown = 0;
    }
}

void MoveCmd_NextHitIndex(void) {
    ++Ctx().hitIndex;
}

void MoveCmd_ScaleByHitIndex(void) {
    MoveContext& c = Ctx();
    // Index 0 is the first hit and stays unscaled; index 2 turns 20 into 60.
    // MoveCmd_RandomPowerOrHeal also writes hitIndex, with its table row.
    if (c.hitIndex != 0) {
        c.damage = CapDamage(static_cast<std::int64_t>(c.hitIndex + 1) * c.damage);
    }
}

void MoveCmd_RollingPower(void) {
    MoveContext& c = Ctx();
    Battler& a = BattlerOf(c.attacker);
    if (IsAsleep(c.attacker)) {
        return;
    }
    if (c.missed != 0) {
        a.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_ROLLING);
        return;
    }
    std::uint8_t& counter = CounterOf(c.attacker, BATTLER_ROLLING_TURNS);
    ++counter;
    // The fifth turn ends the rolling state but still gets its full multiplier below.
    if (counter < 5) {
        a.flagsC |= BATTLER_C_ROLLING;
    } else {
        a.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_ROLLING);
    }
    const std::int32_t curl = (a.flags14 & BATTLER_14_CURL) != 0 ? 1 : 0;
    // Each turn doubles the damage and the curl flag adds one more doubling: on turn 3 with curl,
    // 10 is shifted by 3 to 80.
    c.damage = ShiftDamage(c.damage, counter - 1 + curl);
}

void MoveCmd_EscalatingPower(void) {
    MoveContext& c = Ctx();
    std::uint8_t& counter = CounterOf(c.attacker, BATTLER_ESCALATING_HITS);
    if (c.missed != 0) {
        counter = 0;
        return;
    }
    // The counter stops at 5, so successive hits multiply by 1, 2, 4, 8, 16 and then stay at 16. A
    // miss starts the series again.
    counter = static_cast<std::uint8_t>(std::min(counter + 1, 5));
    c.damage = ShiftDamage(c.damage, counter - 1);
}

void MoveCmd_HappinessPower(void) {
    MoveContext& c = Ctx();
    // Roughly friendship * 2 / 5: 255 gives 102, while 0 to 2 give a power of 0, which later
    // commands treat as no power.
    c.power = static_cast<std::uint8_t>((MonOf(c.attacker).friendship * 26220u) >> 16);
}

void MoveCmd_RandomPowerOrHeal(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    const Battler& target = BattlerOf(d);
    if (c.missed != 0 ||
        Type_GetEffectiveness(c.type, target.types[0], target.types[1], IsIdentified(d) ? 1 : 0) == 0) {
        return;
    }
    const std::uint8_t r = BattleRandom_NextByte();
    // Rows are pairs of upper limit and power, and the first limit not below the byte wins, so the
    // limits have to ascend.
    for (std::int32_t row = 0; 2 * row + 1 < BATTLE_RANDOM_POWER_BYTES && gBattleRandomPowers[2 * row] != 0xFF;
         ++row) {
        if (gBattleRandomPowers[2 * row] >= r) {
            c.hitIndex = static_cast<std::uint8_t>(row);
            c.power = gBattleRandomPowers[2 * row + 1];
            return;
        }
    }
    // No row: the move heals its target instead.
    BattleEvent_SetMove(c.move);
    BattleEvent_Begin(a, 0);
    BattleEvent_Next();
    MonRecord& m = MonOf(d);
    if (m.hp == m.maxHp) {
        Say(d, 154);
    } else {
        const std::uint16_t healed = Battle_HealSide(d, m.maxHp / 4);
        ChangePart(d, healed, BATTLE_CHANGE_HP);
        // The target's name stands in the attacker slot for this message only, and the user's is
        // put back afterwards.
        SetNickname(kArgAttackerName, d);
        Say(d, 80);
        SetNickname(kArgAttackerName, a);
    }
    BattleEvent_SetPictureKind(5);
    HitPose(d);
    BattleEvent_AddFlags(0x40);
    BattleEvent_Next();
    // Ending the script keeps the later damage commands from running on a target that was healed.
    MoveScript_EndAfterCurrent();
}

// ---- 6. drain, recoil, heal, substitute ----

void MoveCmd_Recoil(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    // No recoil is taken once the count for the defender's active group is 0.
    if (Battle_CountAbleInActiveGroup(c.defender) == 0) {
        return;
    }
    MonRecord& m = MonOf(a);
    // A quarter of the damage, at least 1 and at most the hp left: 50 costs 12, and 3 costs 1. The
    // recoil can bring the user to 0.
    const std::uint16_t recoil = Min16(c.damage > 3 ? static_cast<std::uint32_t>(c.damage) >> 2 : 1u, m.hp);
    m.hp = static_cast<std::uint16_t>(m.hp - recoil);
    ChangePart(a, -static_cast<std::int32_t>(recoil), BATTLE_CHANGE_HP_SHAKE);
    Say(a, 56);
    BattleEvent_Begin(a, 20);
    BattleEvent_Next();
}

void MoveCmd_DrainHalf(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    // At least 1 hp is offered even for damage of 0, but the gain is still limited by the room
    // below maxHp. MoveCmd_DrainHalfNoMinimum has no such floor.
    const std::uint16_t gained = Battle_HealSide(a, c.damage >= 2 ? c.damage / 2 : 1);
    ChangePart(a, gained, BATTLE_CHANGE_HP);
    Say(a, 175);
    std::int32_t kind = 74;
    switch (c.move) {
    case 71: kind = 84; break;
    case 72: kind = 82; break;
    case 141: kind = 81; break;
    case 202: kind = 83; break;
    default: break;
    }
    BattleEvent_Begin(a, kind);
    BattleEvent_Next();
}

void MoveCmd_DrainHalfNoMinimum(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::uint16_t gained = Battle_HealSide(a, c.damage / 2);
    ChangePart(a, gained, BATTLE_CHANGE_HP);
    Say(a, 190);
    BattleEvent_Begin(a, 74);
    BattleEvent_Next();
}

void MoveCmd_SelfFaint(void) {
    const std::int32_t a = Attacker();
    MonRecord& m = MonOf(a);
    // The full remaining hp is reported before the record is cleared below; the other way round
    // the change would be 0.
    ChangePart(a, -static_cast<std::int32_t>(m.hp), BATTLE_CHANGE_HP_FAST);
    BattleEvent_SetStatus(a, 0, 0);
    m.status = 0;
    m.hp = 0;
    Battler& b = BattlerOf(a);
    b.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_SEEDED);
    b.flagsD &= static_cast<std::uint8_t>(~BATTLER_D_FAINT_LINK);
}

void MoveCmd_SplitHp(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    if (HasSubstitute(d)) {
        MoveCmd_FailTail(a, d, 0);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    // The sum is held in 16 bits before halving. 200 and 40 average 120; a creature whose maxHp is
    // 90 gets 90, and the surplus is not passed to the other.
    const std::uint32_t average = static_cast<std::uint16_t>(MonOf(a).hp + MonOf(d).hp) >> 1;
    for (const std::int32_t s : {a, d}) {
        MonRecord& m = MonOf(s);
        const std::uint16_t hp = Min16(average, m.maxHp);
        // The signed difference needs the old hp, so the change is added before the write.
        ChangePart(s, hp - m.hp, BATTLE_CHANGE_HP);
        m.hp = hp;
    }
    c.damage = 0;
    Say(a, 70);
    BattleEvent_SetMove(c.move);
    BattleEvent_Begin(a, 0);
    BattleEvent_Next();
}

void MoveCmd_Heal(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    MonRecord& m = MonOf(a);
    if (m.hp < m.maxHp) {
        if (c.move == 156) {
            // Sleeping to heal: the opponent notes it, and the sleep starts its own count.
            Battler& b = BattlerOf(a);
            // The status is overwritten below, so the toxic flag that went with the old one is
            // cleared too.
            b.flagsD &= static_cast<std::uint8_t>(~BATTLER_D_TOXIC);
            const std::int32_t member = SideOf(a).inPlay;
            BattleAi_SetMemberFlags(a, member, AI_KNOWN_SLEPT_BY_OWN_MOVE);
            BattleAi_KnownMember(a, member)->sleepTurns = 0;
            // The message depends on whether another status is being replaced, so it is chosen
            // before status is set.
            Say(a, m.status != 0 ? 79 : 78);
            m.status = 3;
            // The stats are rebuilt from the new status, so this must follow the assignment.
            Battle_RecalcStats(&b, m.status);
            ChangePart(a, m.maxHp - m.hp, BATTLE_CHANGE_HP);
            m.hp = m.maxHp;
            BattleEvent_SetStatus(a, 0, 7);
        } else {
            ChangePart(a, Battle_HealSide(a, m.maxHp / 2), BATTLE_CHANGE_HP);
        }
        Say(a, 80);
        BattleEvent_SetMove(c.move);
        BattleEvent_Begin(a, 0);
    } else {
        Say(a, 118);
        StatusPose(a);
    }
    BattleEvent_Next();
}

void MoveCmd_MakeSubstitute(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const MonRecord& m = MonOf(a);
    Battler& b = BattlerOf(a);
    if (HasSubstitute(a)) {
        Say(a, 126);
        StatusPose(a);
    } else if (m.maxHp / 4 < m.hp) {
        // A quarter of maxHp must be strictly below hp so that the user survives the cost. With
        // maxHp 100, 25 hp is refused, while 26 hp leaves 1 and a substitute of 25.
        b.flagsC |= BATTLER_C_SUBSTITUTE;
        b.rulesHp = Min16(m.maxHp / 4, m.hp);
        CounterOf(a, BATTLER_BINDING_TURNS) = 0;
        CounterOf(a, BATTLER_BINDING_MOVE) = 0;
        // Battle_DamageSide does not look at the substitute flag, so the user pays although the
        // flag is already set. If hit-point loss is switched off, lost is 0 but the substitute
        // keeps its rulesHp.
        const std::uint16_t lost = Battle_DamageSide(a, b.rulesHp);
        ChangePart(a, -static_cast<std::int32_t>(lost), BATTLE_CHANGE_HP);
        Say(a, 124);
        BattleEvent_SetMove(c.move);
        BattleEvent_Begin(a, 0);
    } else {
        Say(a, 127);
        StatusPose(a);
    }
    BattleEvent_Next();
}

// ---- 7. confusion and the entry hazard ----

void Battle_ConfusionSelfHit(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Say(a, 92);
    BattleEvent_Begin(a, 1);
    BattleEvent_Next();
    // The roll and stat loading commands are not used here, so their results are set by hand;
    // stale damage would be added to the formula.
    c.critical = MOVE_CRITICAL_NONE;
    c.damage = 0;
    const Battler& b = BattlerOf(a);
    // Both stats belong to the confused creature, and its own physical screen doubles the defence.
    c.attack = b.stats[BATTLE_STAT_ATTACK];
    c.defence = b.stats[BATTLE_STAT_DEFENCE];
    if ((SideOf(a).conditionFlags & SIDE_PHYSICAL_SCREEN) != 0) {
        c.defence = static_cast<std::uint16_t>(c.defence * 2);
    }
    QuarterLargeStats(c);
    c.power = 40;
    c.level = MonOf(a).level;
    // The formula still reads the effect, type and held item in the context, so those can alter
    // the result. Without them, level 50 with both stats at 100 gives 17 + 2 = 19.
    MoveCmd_CalcDamage();
    c.damage = Battle_DamageSide(a, c.damage);
    ChangePart(a, -c.damage, BATTLE_CHANGE_HP);
}

void Battle_EntryHazardDamage(int32_t side) {
    // Creatures with type 2 are exempt and produce no message.
    if ((SideOf(side).conditionFlags & SIDE_ENTRY_HAZARD) == 0 || HasType(side, 2)) {
        return;
    }
    SetNickname(kArgAttackerName, side);
    Say(side, 113);
    BattleEvent_Begin(side, 70);
    // An eighth rounded down: maxHp 200 loses 25, and a maxHp below 8 loses nothing although the
    // message is still shown.
    const std::uint16_t lost = Battle_DamageSide(side, MonOf(side).maxHp / 8);
    ChangePart(side, -static_cast<std::int32_t>(lost), BATTLE_CHANGE_HP);
    BattleEvent_Next();
}

} // extern "C"
