// Whether a move reaches its target, and what happens when it does not: the accuracy check with its
// exemptions in their order, the one-hit knock-out, the miss outcome, the flinch and the rage.

#include "game/fragments/battle/MoveAccuracy.h"

#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/CrossCheck.h"

#include <algorithm>
#include <cstdint>

using namespace Game::Battle;

namespace {

// Decides whether the current move reaches its target and carries out what follows from a hit or a
// miss. MoveCmd_CheckAccuracy records a miss in the shared move context, where the miss outcome,
// the item flinch and the rage counter read it later. The order of its tests matters, because the
// first one that settles the question returns, and the accuracy value is scaled and rolled only
// when none has. The one-hit knock-out puts its own accuracy into the context and then runs the
// same check.
constexpr std::uint8_t kEffectivenessFactor = 0x7F;

bool ReachesUnderground(std::int32_t move) {
    return move == 89 || move == 90 || move == 222;
}

bool ReachesAirborne(std::int32_t move) {
    return move == 16 || move == 18 || move == 87 || move == 239;
}

// A miss keeps the damage of the crash-damage effect, which needs it afterwards.
void Miss(MoveContext& c) {
    c.missed = 1;
    if (c.effect != 45) {
        c.damage = 0;
    }
}

void HardMiss(MoveContext& c) {
    // Unlike Miss, this clears the damage for the crash effect too.
    c.missed = 1;
    c.damage = 0;
}

} // namespace

extern "C" {

int32_t Battle_IsLockOnBroken(void) {
    const MoveContext& c = Ctx();
    const Battler& d = BattlerOf(c.defender);
    // A sure-hit mark normally settles the accuracy check. The exception is an airborne defender
    // facing a move from the underground list: move 89 gives 1 here, move 16 gives 0.
    return (d.flags14 & BATTLER_14_SURE_HIT) != 0 && (d.flagsB & BATTLER_B_AIRBORNE) != 0 &&
                   ReachesUnderground(c.move)
               ? 1
               : 0;
}

int32_t Battle_IsOutOfReach(void) {
    const MoveContext& c = Ctx();
    const Battler& d = BattlerOf(c.defender);
    // Airborne is tested first, so a battler with both flags would be judged by the airborne list
    // alone.
    if ((d.flagsB & BATTLER_B_AIRBORNE) != 0) {
        return ReachesAirborne(c.move) ? 0 : 1;
    }
    if ((d.flagsB & BATTLER_B_UNDERGROUND) != 0) {
        return ReachesUnderground(c.move) ? 0 : 1;
    }
    return 0;
}

int32_t Battle_IsWeatherSureHit(void) {
    return Ctx().move == 87 && gBattle.setup->weather == 1 ? 1 : 0;
}

void Battle_ApplyAccuracyStages(void) {
    MoveContext& c = Ctx();
    // An identified defender switches off both sides' stages, so the attacker's own accuracy stage
    // does not count either.
    if (IsIdentified(c.defender)) {
        return;
    }
    BattleRule_ScaleStatByStages(&c.accuracy, BattlerOf(c.attacker).statStages[5], BattlerOf(c.defender).statStages[6]);
}

void MoveCmd_CheckAccuracy(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    Battler& target = BattlerOf(d);
    if (Game::Ask(&GameApplication::Cheats_IsFoeNeverHits, 0, a, d) != 0) {
        Miss(c);
        return;
    }
    // Effect 8 needs a target that is asleep and unprotected. Other effects are stopped by
    // protection alone.
    if (c.effect == 8) {
        if (!IsAsleep(d) || HasProtect(d)) {
            HardMiss(c);
            return;
        }
    } else if (HasProtect(d)) {
        Miss(c);
        return;
    }
    // This stands before the sure-hit test, so even a marked target behind a substitute is missed
    // by these two effects.
    if (HasSubstitute(d) && (c.effect == 3 || c.effect == 8)) {
        HardMiss(c);
        return;
    }
    if ((target.flags14 & BATTLER_14_SURE_HIT) != 0) {
        // Read before the mark is cleared, because Battle_IsLockOnBroken tests the same bit. The
        // mark is spent either way; a broken one falls through to the reach test below, which then
        // misses.
        const bool broken = Battle_IsLockOnBroken() != 0;
        target.flags14 &= static_cast<std::uint8_t>(~BATTLER_14_SURE_HIT);
        if (!broken) {
            return;
        }
    }
    if (Battle_IsOutOfReach() != 0) {
        Miss(c);
        return;
    }
    // These exemptions come after the reach test, so none of them helps against a target that is
    // out of reach. The attacker's flag is read here but not cleared.
    if (Battle_IsWeatherSureHit() != 0 || c.effect == 17 || (BattlerOf(a).flags14 & BATTLER_14_SURE_HIT) != 0) {
        return;
    }
    if (gBattle.demonstration != 0 && gBattle.randomTeams != 0) {
        return;
    }
    Battle_ApplyAccuracyStages();
    if (Item_GetEffect(c.defenderItem) == 77) {
        // Worked out in 32 bits and held at 0 before it is narrowed: accuracy 10 less 20 gives 0,
        // where a plain byte would wrap round to 246.
        const std::int32_t lowered = c.accuracy - Item_GetParam(c.defenderItem);
        c.accuracy = static_cast<std::uint8_t>(std::max(lowered, 0));
    }
    // An accuracy of 255 counts as certain. Without this exit a roll of 255 would still miss,
    // since a roll equal to the accuracy is a miss.
    if (Game::Ask(&GameApplication::Cheats_IsNeverMiss, 0, a) != 0 || c.accuracy == 255) {
        return;
    }
    // Accuracy 200 hits on rolled values 0 to 199, and accuracy 0 always misses.
    if (Port_XcheckHit(BattleRandom_NextByte()) >= c.accuracy) {
        Miss(c);
    }
}

void MoveCmd_OneHitKnockOut(void) {
    MoveContext& c = Ctx();
    c.damage = 0;
    const std::int32_t attackerLevel = MonOf(c.attacker).level;
    const std::int32_t defenderLevel = MonOf(c.defender).level;
    if ((c.effectiveness & kEffectivenessFactor) != 0 && attackerLevel >= defenderLevel) {
        // Each level of advantage adds 2: level 50 against 40 adds 20 to the move's accuracy. The
        // sum is capped at 255 to fit the byte.
        const std::int32_t accuracy = 2 * (attackerLevel - defenderLevel) + Move_GetAccuracy(c.move);
        c.accuracy = static_cast<std::uint8_t>(std::min(accuracy, 255));
        MoveCmd_CheckAccuracy();
        // A missed roll leaves the critical field alone, so MoveCmd_MissOutcome uses the ordinary
        // miss wording. The failed marker set at the end is for a type or level that rules the
        // knock-out out.
        if (c.missed != 0) {
            return;
        }
        c.damage = 65535;
        c.critical = MOVE_CRITICAL_KNOCK_OUT;
        c.criticalShown = MOVE_CRITICAL_KNOCK_OUT;
        return;
    }
    c.critical = MOVE_CRITICAL_KNOCK_OUT_FAILED;
    c.criticalShown = MOVE_CRITICAL_KNOCK_OUT_FAILED;
    c.missed = 1;
}

void MoveCmd_MissOutcome(void) {
    MoveContext& c = Ctx();
    if (c.missed == 0) {
        return;
    }
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    const bool effective = (c.effectiveness & kEffectivenessFactor) != 0;
    if (effective) {
        if (c.effect == 148) {
            Say(a, 129);
            Say(a, HasProtect(d) ? 182 : 181);
        } else if (c.critical != MOVE_CRITICAL_KNOCK_OUT_FAILED) {
            Say(a, HasProtect(d) ? 86 : 85);
        } else {
            Say(a, 191);
        }
    } else {
        Say(a, 102);
        MentorMoveLine(1);
    }
    BattleEvent_SetMove(c.move);
    BattleEvent_SetPictureKind(1);
    BattleEvent_SetPictureKindIn(BattleEvent_Marked(0), 1);
    BattleEvent_Begin(d, ReactionKind(d));
    SubstituteMark();
    BattleEvent_Next();
    // Reset only now, because the choice of message above still needs the knock-out marker.
    c.critical = MOVE_CRITICAL_NONE;
    if (c.effect == 45 && effective) {
        // The crash: an eighth of the damage the move would have done, at least 1.
        c.damage = c.damage > 7 ? c.damage / 8 : 1;
        Say(a, 38);
        // Capped at the attacker's remaining hit points, and the loss that comes back is the one
        // shown.
        const std::uint16_t lost = Battle_DamageSide(a, std::min<std::int32_t>(c.damage, MonOf(a).hp));
        ChangePart(a, -static_cast<std::int32_t>(lost), BATTLE_CHANGE_HP_SHAKE);
        BattleEvent_Begin(a, 20);
        BattleEvent_Next();
    }
    if (c.move == 251) {
        BattleEvent_SetMove(c.move);
        BattleEvent_Begin(a, 40);
        BattleEvent_Next();
        // The miss ends the run of hits, so later commands no longer see a multi-hit move in
        // progress.
        BattlerOf(a).flagsB &= static_cast<std::uint8_t>(~BATTLER_B_MULTI_HIT);
    }
    MoveScript_EndAfterCurrent();
}

void MoveCmd_ItemFlinch(void) {
    const MoveContext& c = Ctx();
    if (c.missed != 0 || Item_GetEffect(c.attackerItem) != 75 || HasSubstitute(c.defender)) {
        return;
    }
    if (BattleRandom_NextByte() < Item_GetParam(c.attackerItem)) {
        Battler& d = BattlerOf(c.defender);
        // A flinch also takes away the duty to recharge, here and in MoveCmd_Flinch.
        d.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_MUST_RECHARGE);
        d.flagsB |= BATTLER_B_FLINCH;
    }
}

void MoveCmd_Flinch(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    // The target can flinch only if the attacker moves first. The secondary roll must already have
    // run, since its result is read here from secondaryBlocked.
    if (!HasSubstitute(d) && !IsAsleep(d) && !IsFrozen(d) && c.attacker == c.firstMover && c.secondaryBlocked == 0) {
        Battler& b = BattlerOf(d);
        b.flagsB |= BATTLER_B_FLINCH;
        b.flagsC &= static_cast<std::uint8_t>(~BATTLER_C_MUST_RECHARGE);
    }
}

void MoveCmd_RageCounter(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    if (c.missed != 0 || (BattlerOf(d).flags14 & BATTLER_14_RAGE) == 0) {
        return;
    }
    std::uint8_t& counter = CounterOf(d, BATTLER_RAGE_COUNTER);
    // Stops at 255, because one more step would wrap the byte to 0 and lose the build-up. The
    // message and event still follow.
    if (counter != 255) {
        ++counter;
    }
    Say(d, 67);
    BattleEvent_Begin(d, 65);
    BattleEvent_Next();
}

} // extern "C"
