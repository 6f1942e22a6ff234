// Secondary-effect rolls, damage modifiers, the reports of a hit and the party strike.
//
// Index: 1. secondary rolls / 2. damage modifiers / 3. hit reports / 4. party strike

#include "game/fragments/battle/HitReports.h"

#include "MoveInternal.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/StatStages.h"
#include "game/fragments/battle/StatusConditions.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>

using namespace Game::Battle;

namespace {

// Carries out the script commands around a hit: rolling secondary effects, adjusting damage,
// reporting the result, and preparing each strike of a party attack. The commands communicate
// through the shared move context, so the damage, missed and effectiveness values left by one
// decide what a later one does. The hit reports queue their messages first, then the pose and the
// shown loss of hit points, and finish with the hit event and any broken substitute. A flag on the
// attacker marks a running multi-hit move, and its hit counter tells which hit is being reported.
constexpr std::int32_t kMaxDamage = 65535;
constexpr std::uint8_t kFactorMask = 0x7F;

void DoubleDamage() {
    MoveContext& c = Ctx();
    // The product is formed in 64 bits and capped before it is narrowed, so 40000 becomes 65535
    // and no large value can overflow.
    c.damage = static_cast<std::int32_t>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(c.damage), kMaxDamage));
}

bool MultiHitRunning(std::int32_t side) {
    return (BattlerOf(side).flagsB & BATTLER_B_MULTI_HIT) != 0;
}

std::int32_t Hits(std::int32_t side) {
    // For a multi-hit move the battler's storedDamage field holds the total number of hits, not an
    // amount of damage.
    return static_cast<std::int32_t>(BattlerOf(side).storedDamage);
}

// Which hit of the running move this is, as the event shows it.
void HitBytes(std::int32_t side, std::int32_t counter) {
    // The counter runs down to 1, so the difference is a zero-based index. With 3 hits, counter 3
    // gives 0 and counter 1 gives 2, while the second value stays at the last index, 2.
    BattleEvent_SetPair(Hits(side) - counter, Hits(side) - 1);
}

// The defender held on by its state (98) or its item (134).
void HangOnMessages() {
    const MoveContext& c = Ctx();
    if (c.hangOnOutcome == 2) {
        Message_SetArgString(kArgDefenderItem, Item_GetName(c.defenderItem));
        Say(c.defender, 134);
    } else if (c.hangOnOutcome == 1) {
        Say(c.defender, 98);
    }
}

void SubstituteHitMessage() {
    // Any non-zero outcome gets this message. Outcome 2, a broken substitute, gets a further
    // message and an event of its own in HitEventAndSubstitute.
    if (Ctx().substituteOutcome != 0) {
        Say(Defender(), 125);
    }
}

// Critical, effectiveness, hang-on and substitute messages, and the attacker's word for move 6.
void HitMessages() {
    const MoveContext& c = Ctx();
    CriticalMessage(c.defender);
    EffectivenessMessage(c.defender);
    HangOnMessages();
    SubstituteHitMessage();
    if (c.move == 6) {
        Say(c.attacker, 136);
    }
}

// The pose and the shown loss of hit points.
void PoseAndLoss() {
    const MoveContext& c = Ctx();
    PoseChoice();
    // The loss is passed as a negative change, and the cast comes before the minus so that the
    // negation is done on a signed value: 30 lost becomes -30.
    ChangePart(c.defender, -static_cast<std::int32_t>(c.hpLost), BATTLE_CHANGE_HP_SHAKE);
}

// The hit pose in its reserved event, then the broken substitute in its own.
void HitEventAndSubstitute() {
    const MoveContext& c = Ctx();
    HitPose(c.defender);
    BattleEvent_Mark(2);
    BattleEvent_Next();
    if (c.substituteOutcome == 2) {
        Say(c.defender, 123);
        BattleEvent_SetMove(c.move);
        BattleEvent_Begin(c.defender, 39);
        BattleEvent_Mark(3);
        BattleEvent_Next();
    }
}

} // namespace

extern "C" {

// ---- 1. secondary rolls ----

void MoveCmd_RollSecondary(void) {
    MoveContext& c = Ctx();
    c.secondaryBlocked = 0;
    // The chance counts out of 256: a chance of 26 passes on bytes 0 to 25, and 0 never passes. A
    // substitute blocks the effect before any random byte is drawn.
    if (!HasSubstitute(c.defender) && BattleRandom_NextByte() < Move_GetEffectChance(c.move)) {
        return;
    }
    c.secondaryBlocked = 1;
}

void MoveCmd_RollTriStatus(void) {
    // The result stays in secondaryBlocked and is not tested here, so the draw below and one of
    // the status commands run in either case.
    MoveCmd_RollSecondary();
    std::uint8_t byte = 0;
    // Draws again while bits 4 and 5 are both clear, which leaves the values 1 to 3, each covering
    // 64 byte values. Byte 0x25, for example, gives 2 and selects the freeze command.
    do {
        byte = BattleRandom_NextByte();
    } while ((byte & 0x30) == 0);
    switch ((byte >> 4) & 3) {
    case 3: MoveCmd_BurnSecondary(); break;
    case 2: MoveCmd_FreezeSecondary(); break;
    default: MoveCmd_ParalyseSecondary(); break;
    }
}

// ---- 2. damage modifiers ----

void MoveCmd_DoubleIfSwitched(void) {
    BattleSide& side = SideOf(Defender());
    if (side.acted != 0) {
        DoubleDamage();
    }
    // Cleared whether or not the damage was doubled, so the mark counts for one use of this
    // command. It has to come after the test above.
    side.acted = 0;
}

void MoveCmd_DoubleIfAirborne(void) {
    if ((BattlerOf(Defender()).flagsB & BATTLER_B_AIRBORNE) != 0) {
        DoubleDamage();
    }
}

void MoveCmd_DoubleIfUnderground(void) {
    if ((BattlerOf(Defender()).flagsB & BATTLER_B_UNDERGROUND) != 0) {
        DoubleDamage();
    }
}

void MoveCmd_DoubleIfEvasionRaised(void) {
    if (BattlerOf(Defender()).evasionRaise != 0) {
        DoubleDamage();
    }
}

void MoveCmd_ReturnSpecialDamage(void) {
    MoveContext& c = Ctx();
    const Battler& d = BattlerOf(c.defender);
    // The move counts as failed from the start, and only the last line takes that back, so each
    // early return below leaves it failed.
    c.missed = 1;
    const std::int32_t last = d.lastMove;
    if (last == 0 || last == 243) {
        return;
    }
    // An immune defender also gets a zero effectiveness, which makes MoveCmd_ReportHitOrMiss
    // choose the message for no effect instead of the general failure.
    if (Type_GetEffectiveness(24, d.types[0], d.types[1], IsIdentified(c.defender) ? 1 : 0) == 0) {
        c.effectiveness = 0;
        c.effectivenessShown = 0;
        return;
    }
    // The damage is not calculated here but taken over from the context. It is returned only by
    // the side that moves second, after a move with power and a type code of 20 or more; 60 then
    // becomes 120.
    if (c.attacker == c.firstMover || Move_GetPower(last) == 0 || Move_GetType(last) < 20 || c.damage == 0) {
        return;
    }
    DoubleDamage();
    c.missed = 0;
}

void MoveCmd_ScaleByCounter29(void) {
    MoveContext& c = Ctx();
    // Counter 0 multiplies by 1 and changes nothing. Damage 30000 with counter 2 reaches 90000 in
    // 64 bits and is then capped at 65535.
    const std::int64_t scaled = static_cast<std::int64_t>(c.damage) * (CounterOf(c.attacker, 29) + 1);
    c.damage = static_cast<std::int32_t>(std::min<std::int64_t>(scaled, kMaxDamage));
}

void MoveCmd_CheckTypeImmunity(void) {
    MoveContext& c = Ctx();
    const Battler& d = BattlerOf(c.defender);
    // Only a factor of zero is handled here; a resisted or strengthened hit leaves the context as
    // it was. The four fields below change together so that the damage and the report agree.
    if (Type_GetEffectiveness(c.type, d.types[0], d.types[1], IsIdentified(c.defender) ? 1 : 0) != 0) {
        return;
    }
    c.damage = 0;
    c.effectiveness = 0;
    c.effectivenessShown = 0;
    c.missed = 1;
}

void MoveCmd_ClearDamageIfMissed(void) {
    MoveContext& c = Ctx();
    if (c.missed != 0) {
        c.damage = 0;
    }
}

void MoveCmd_KeepEffectiveness(void) {
    MoveContext& c = Ctx();
    // During a multi-hit move the shown value stays as it was. Otherwise it takes the factor
    // without its top bit, so 0x8A is shown as 0x0A.
    if (!MultiHitRunning(c.attacker)) {
        c.effectivenessShown = static_cast<std::uint8_t>(c.effectiveness & kFactorMask);
    }
}

void MoveCmd_ClearHitCounter(void) {
    CounterOf(Attacker(), BATTLER_HIT_COUNTER) = 0;
}

void MoveCmd_MarkByte14(void) {
    BattlerOf(Attacker()).flags14 |= BATTLER_14_CURL;
}

// ---- 3. hit reports ----

void MoveCmd_ReportHitOrMiss(void) {
    const MoveContext& c = Ctx();
    // Failures split on the factor: non-zero means the move simply failed, zero means the target's
    // type shuts it out. The mask drops the top bit, so 0x80 counts as zero.
    if (c.missed == 0) {
        MoveCmd_ReportHit();
    } else if ((c.effectiveness & kFactorMask) != 0) {
        MoveCmd_NothingHappensTail(c.attacker);
    } else {
        Say(c.attacker, 102);
        HeavyHitPose(c.defender);
        BattleEvent_Next();
    }
}

void MoveCmd_ReportHit(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    HitMessages();
    PoseAndLoss();
    // A knock-out from full hit points in one blow: the trainers have a word for it.
    if (c.hpLost == MonOf(d).maxHp) {
        // The defender's trainer has first claim, and the attacker's is asked only when the
        // defender's has no reactions, so at most one line is armed.
        if (Battle_HasTrainerReactions(d) != 0) {
            BattleLine_Arm(d, 1);
        } else if (Battle_HasTrainerReactions(a) != 0) {
            BattleLine_Arm(a, 2);
        }
    }
    if (c.hpLost > 0) {
        // Each computer side takes note of the opponent's stat that the hit involved: the attacker
        // learns about a defence, the defender about an attack. With two computer sides both notes
        // are made.
        const bool physical = Move_IsPhysical(c.move) != 0;
        if (SideOf(a).computer != 0) {
            BattleAi_NoteStat(d, SideOf(d).inPlay, physical ? BATTLE_STAT_DEFENCE : BATTLE_STAT_SPECIAL_DEFENCE);
        }
        if (SideOf(d).computer != 0) {
            BattleAi_NoteStat(a, SideOf(a).inPlay, physical ? BATTLE_STAT_ATTACK : BATTLE_STAT_SPECIAL_ATTACK);
        }
    }
    HitEventAndSubstitute();
}

void MoveCmd_ReportMultiHit(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    CriticalMessage(d);
    if (MultiHitRunning(a)) {
        const std::int32_t counter = CounterOf(a, BATTLER_HIT_COUNTER);
        // The count and the hang-on come with the last hit only.
        if (counter == 1) {
            // Move 251 does without the count message, but its last hit still gets the hang-on
            // message.
            if (c.move != 251) {
                Message_SetArgNumber(1, Hits(a));
                Say(d, 156);
            }
            HangOnMessages();
        }
        HitBytes(a, counter);
    } else {
        // Effectiveness is told here only for a single hit, which is recorded as the pair 0 and 1.
        EffectivenessMessage(d);
        BattleEvent_SetPair(0, 1);
        BattleEvent_Mark(1);
    }
    SubstituteHitMessage();
    PoseAndLoss();
    HitEventAndSubstitute();
}

void MoveCmd_ReportBindingHit(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    CriticalMessage(d);
    EffectivenessMessage(d);
    HangOnMessages();
    SubstituteHitMessage();
    if (c.move == 6) {
        Say(c.attacker, 136);
    }
    // The binding message is held back only when three things coincide: the binding counter is
    // already running, a substitute stands, and the loss is not below the defender's current hit
    // points.
    if (CounterOf(d, BATTLER_BINDING_TURNS) == 0 || !HasSubstitute(d) || c.hpLost < MonOf(d).hp) {
        std::int32_t message = 0;
        switch (c.move) {
        case 20: message = 160; break;
        case 35: message = 114; break;
        case 83:
        case 250: message = 183; break;
        case 128: message = 83; break;
        default: break;
        }
        // Zero means that the move has no wording in the list above, so nothing is said.
        if (message != 0) {
            Say(d, message);
        }
    }
    PoseAndLoss();
    HitEventAndSubstitute();
}

void MoveCmd_ReportHitIndex(void) {
    const std::int32_t a = Attacker();
    if (!MultiHitRunning(a)) {
        return;
    }
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(a, 0);
    HitBytes(a, CounterOf(a, BATTLER_HIT_COUNTER));
    BattleEvent_Next();
}

// ---- 4. party strike ----

void MoveCmd_PartyStrike(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    c.damage = 0;
    // A reference to the attacker's hit counter, used here as the index of the party member who
    // strikes. This routine resets it on the first strike but never advances it.
    std::uint8_t& index = CounterOf(a, BATTLER_HIT_COUNTER);
    const bool running = MultiHitRunning(a);
    if (!running) {
        index = 0;
        c.repeat = 0;
    }
    BattleSide& side = SideOf(a);
    // A member who cannot strike: its part of the script is skipped.
    if (index >= PartySize(a) || side.roster[index].hp == 0 || side.roster[index].status != 0) {
        // The party size is tested before the roster is read with the index. Damage was set to 0
        // at the top, so a skipped member leaves no old amount in the context.
        MoveScript_SkipPast(13);
        return;
    }
    const MonRecord& member = side.roster[index];
    c.repeat = 1;
    // Attack and level come from the member's own roster record and defence from the defender's
    // sentOutStats, so the stats of the attacker in play have no part in this strike.
    c.attack = member.stats[BATTLE_STAT_ATTACK];
    c.defence = BattlerOf(c.defender).sentOutStats[BATTLE_STAT_DEFENCE];
    c.level = member.level;
    Message_SetArgString(kArgAttackerName, reinterpret_cast<const char*>(member.nickname));
    Say(a, 52);
    BattleEvent_Begin(a, 0);
    if (running) {
        HitBytes(a, index);
    } else {
        BattleEvent_SetPair(0, 1);
    }
    BattleEvent_SetMove(c.move);
    BattleEvent_ShowMember(a, index);
    BattleEvent_Next();
}

} // extern "C"
