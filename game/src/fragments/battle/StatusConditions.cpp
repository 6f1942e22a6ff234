// Status conditions: the checks before a move, the locked states, the curing items, and the commands
// that inflict a condition (directly, or as the secondary effect of a hit) or cure one.
//
// Index: 1. locked states and party / 2. checks before a move / 3. curing items /
//        4. inflicting commands / 5. secondary effects / 6. seeding, sleep drain, infatuation, cures

#include "game/fragments/battle/StatusConditions.h"

#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/fragments/battle/StatStages.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>

using namespace Game::Battle;

namespace {

// Trainer-reaction arguments of the conditions.
enum : std::int32_t {
    // These numbers are handed on as they are, so they cannot be renumbered freely. The gaps at 8,
    // 11, 12 and 14 have no condition here.
    kReactSleep = 1,
    kReactPoison = 2,
    kReactToxic = 3,
    kReactBurn = 4,
    kReactFreeze = 5,
    kReactParalysis = 6,
    kReactFlinch = 7,
    kReactConfusion = 9,
    kReactInfatuation = 10,
    kReactSeeding = 13,
    kReactThaw = 15,
};

constexpr std::uint8_t kFactorMask = 0x7F;

// Bit 7 is not part of the factor: a value of 0x80 masks to 0 and counts as no effect.
bool Effective() {
    return (Ctx().effectiveness & kFactorMask) != 0;
}

// Reads the item kept in the move context and not the monster's heldItem, which is why
// UseConfusionItem clears both.
std::uint8_t DefenderItemEffect() {
    return Item_GetEffect(Ctx().defenderItem);
}

bool HasStatusGuard(std::int32_t side) {
    return (SideOf(side).conditionFlags & SIDE_STATUS_GUARD) != 0;
}

bool IsConfused(std::int32_t side) {
    return (BattlerOf(side).flagsC & BATTLER_C_CONFUSED) != 0;
}

// The complement is worked out as an int, so the result is cast back to a byte. Several bits can
// be cleared in one call.
void Clear(std::uint8_t& flags, std::uint8_t bits) {
    flags = static_cast<std::uint8_t>(flags & ~bits);
}

std::int32_t ChosenMove(std::int32_t side) {
    return SideOf(side).chosenMove;
}

// Callers test the pointer before they write to it, so a member without a record is passed over.
AiKnownMember* Known(std::int32_t side) {
    return BattleAi_KnownMember(side, SideOf(side).inPlay);
}

// The observation record of a member whose sleep ended.
void NoteAwake(std::int32_t side) {
    BattleAi_ClearMemberFlags(side, SideOf(side).inPlay, AI_KNOWN_SLEPT_BY_OWN_MOVE);
}

// The defender states why the condition cannot take, with the heavy hit pose.
void Refuse(std::int32_t speaker, std::int32_t message) {
    // The speaker may be either side, but the pose goes to the defender in both cases.
    Say(speaker, message);
    HeavyHitPose(Defender());
    BattleEvent_Next();
}

// Two random bits plus 2 give 2 to 5. The check before a move counts down before it tests, so that
// makes one to four confused turns.
std::uint8_t ConfusionTurns() {
    return static_cast<std::uint8_t>((BattleRandom_NextByte() & 3) + 2);
}

// A confusion-curing item used at once on the defender's new confusion.
void UseConfusionItem() {
    MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    const std::uint8_t effect = DefenderItemEffect();
    // Effect 15 also cures status conditions in Battle_ItemCureStatus; effect 16 is accepted for
    // confusion only.
    if (effect != 15 && effect != 16) {
        return;
    }
    // The item is used up without asking Battle_IsConsumableItem, and the copy in the context goes
    // with it so that later item checks in this move do not see it.
    MonOf(d).heldItem = 0;
    c.defenderItem = 0;
    Clear(BattlerOf(d).flagsC, BATTLER_C_CONFUSED);
    Say(d, 95);
    BattleEvent_Begin(d, 86);
    BattleEvent_Next();
}

// Whether a secondary effect may act at all: no substitute, no blocked roll and, but for the thaw,
// no status already.
bool SecondaryMayAct() {
    const std::int32_t d = Defender();
    // MoveCmd_BurnSecondary makes its own tests in place of this one, because it has to reach a
    // defender that is already frozen.
    return !HasSubstitute(d) && Ctx().secondaryBlocked == 0 && MonOf(d).status == 0;
}

// A move of its own type cannot burn or freeze a monster of that type (type 0 always can).
bool TypeAllows(std::int32_t side) {
    const std::int32_t type = Ctx().type;
    return type == 0 || !HasType(side, type);
}

// The secondary effect reported in the hit's event.
void ReportSecondary(std::int32_t speaker, std::int32_t message, std::int32_t status, std::int32_t reaction) {
    // The hit's event is already closed, so everything is attached to it afterwards. The status
    // shown is the defender's, whichever side speaks.
    BattleEvent* last = BattleEvent_Previous();
    SayIn(last, speaker, message);
    BattleEvent_SetStatusIn(last, Defender(), 0, status);
    TrainerReactionsIn(last, reaction);
}

} // namespace

extern "C" {

// ---- 1. locked states and party ----

void Battle_EndLockedStates(int32_t side) {
    Battler& b = BattlerOf(side);
    Clear(b.flagsC, BATTLER_C_ROLLING);
    Clear(b.flagsB, BATTLER_B_STORING | BATTLER_B_RAMPAGE | BATTLER_B_CHARGING);
    const std::int32_t chosen = ChosenMove(side);
    // The underground and airborne flags are lifted only when the chosen move is 91 or 19; with
    // another chosen move they stay.
    if (chosen == 91 || chosen == 19) {
        Clear(b.flagsB, BATTLER_B_UNDERGROUND | BATTLER_B_AIRBORNE);
    }
    // The count of escalating hits belongs to the locked run, so a broken run starts again from
    // zero.
    CounterOf(side, BATTLER_ESCALATING_HITS) = 0;
}

int32_t Battle_IsLockedIntoMove(int32_t side) {
    // The recharge flag counts as a lock here although Battle_EndLockedStates does not clear it;
    // code that ends a recharge has to clear it separately.
    const Battler& b = BattlerOf(side);
    return (b.flagsC & (BATTLER_C_MUST_RECHARGE | BATTLER_C_ROLLING)) != 0 ||
                   (b.flagsB & (BATTLER_B_STORING | BATTLER_B_RAMPAGE | BATTLER_B_CHARGING)) != 0
               ? 1
               : 0;
}

int32_t Battle_PartyHasStatus(int32_t side, int32_t bits) {
    const BattleSide& s = SideOf(side);
    // Keeps the loop inside the roster even if rosterCount is larger than the array allows.
    const std::int32_t count = std::min<std::int32_t>(s.rosterCount, BATTLE_ROSTER_MEMBERS);
    for (std::int32_t i = 0; i < count; ++i) {
        // Members without HP do not count. The bits are a mask, so any sleep count matches
        // STATUS_SLEEP_MASK.
        if (s.roster[i].hp != 0 && (s.roster[i].status & bits) != 0) {
            return 1;
        }
    }
    return 0;
}

// ---- 2. checks before a move ----

void Battle_CheckBeforeMove(void) {
    // The checks run in a fixed order: recharge, sleep, freezing, flinching, the disable count,
    // confusion, infatuation, the disabled move, paralysis. A lost turn is reported through
    // cancelled, which is only ever set here, so it has to be zero beforehand. The order also
    // fixes which random bytes are drawn, so moving a step changes later rolls.
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    // Without a chosen move the function leaves before the reset below, so the other results of
    // the last move stay in the context. It also means that chosen is not zero further down.
    if (ChosenMove(a) == 0) {
        c.cancelled = 1;
        c.damage = 0;
        return;
    }
    // The commands of the move read these results, so what the last move left must be gone before
    // the first of them runs.
    c.missed = 0;
    c.secondaryBlocked = 0;
    c.hitIndex = 0;
    c.effectiveness = MOVE_EFFECTIVENESS_NEUTRAL;
    c.effectivenessShown = MOVE_EFFECTIVENESS_NEUTRAL;
    c.criticalShown = MOVE_CRITICAL_NONE;
    c.substituteOutcome = 0;
    c.hangOnOutcome = 0;
    c.hpLost = 0;
    Game::Tell(&GameApplication::Cheats_IsStatusGood, a);

    Battler& b = BattlerOf(a);
    MonRecord& m = MonOf(a);
    const std::int32_t chosen = ChosenMove(a);
    // Each step below either lets the move go on or ends in the common end of a lost turn.
    const auto loseTurn = [&] {
        Battle_EndLockedStates(a);
        c.cancelled = 1;
        c.damage = 0;
    };
    if ((b.flagsC & BATTLER_C_MUST_RECHARGE) != 0) {
        // The flag is lifted as the turn is lost, so a recharge costs one turn.
        Clear(b.flagsC, BATTLER_C_MUST_RECHARGE);
        Say(a, 84);
        BattleEvent_Next();
        StatusPose(a);
        BattleEvent_Next();
        loseTurn();
        return;
    }
    if (IsAsleep(a)) {
        if (AiKnownMember* known = Known(a)) {
            ++known->sleepTurns;
        }
        // The sleep count sits in the low bits of the status, so subtracting 1 uses up a turn, and
        // the monster is awake once those bits reach zero.
        m.status = static_cast<std::uint8_t>(m.status - 1);
        if (IsAsleep(a)) {
            Say(a, 168);
            BattleEvent_Next();
            BattleEvent_Begin(a, 4);
            // Moves 173 and 214 can be used asleep: the turn is not lost, and the remaining checks
            // still run.
            if (chosen != 173 && chosen != 214) {
                BattleEvent_Next();
                loseTurn();
                return;
            }
        } else {
            Say(a, 169);
            BattleEvent_Next();
            BattleEvent_SetStatus(a, 0, 0);
            BattleEvent_Begin(a, 29);
            // Waking does not cost the turn. The old locks and the nightmare end with the sleep,
            // and control goes on to the later checks.
            Battle_EndLockedStates(a);
            Clear(b.flagsA, BATTLER_A_NIGHTMARE);
            NoteAwake(a);
        }
    }
    if (IsFrozen(a)) {
        BattleEvent_Next();
        // Moves 172 and 221 thaw their user and go on. With another move the turn is lost and the
        // monster stays frozen; there is no random thaw at this point.
        if (chosen != 172 && chosen != 221) {
            Say(a, 66);
            BattleEvent_Begin(a, 2);
            BattleEvent_Next();
            loseTurn();
            return;
        }
        BattleEvent_SetStatus(a, 0, 0);
        Say(a, 77);
        BattleEvent_Begin(a, 44);
        Clear(m.status, STATUS_FROZEN);
    }
    if ((b.flagsB & BATTLER_B_FLINCH) != 0) {
        BattleEvent_Next();
        SetNames(d);
        Say(a, 90);
        BattleLine_Arm(d, 6);
        BattleEvent_TryTrainerLine(BattleEvent_Current(), d, kReactionLineDelay, kReactionLineFrames, 6,
                                   kReactFlinch);
        StatusPose(a);
        BattleEvent_Next();
        // Cleared as the turn is lost, so one flinch cannot cost a second turn.
        Clear(b.flagsB, BATTLER_B_FLINCH);
        loseTurn();
        return;
    }
    std::uint8_t& disable = CounterOf(a, BATTLER_DISABLE);
    if (disable != 0) {
        // Counted down before the disabled move is tested below. On the turn the count reaches 0,
        // disabledMove becomes 0, which cannot equal the chosen move, so the move works again at
        // once.
        disable = static_cast<std::uint8_t>((disable - 1) & 0x0F);
        if (disable == 0) {
            b.disabledMove = 0;
            Say(a, 159);
        }
    }
    if (IsConfused(a)) {
        std::uint8_t& turns = CounterOf(a, BATTLER_CONFUSION_TURNS);
        // Keeps a count of 0 from wrapping to 255; 0 then ends the confusion in the branch below.
        if (turns != 0) {
            --turns;
        }
        if (turns != 0) {
            Say(a, 91);
            BattleEvent_Next();
            BattleEvent_Begin(a, 38);
            // Bytes 0 to 127 are half of the 256 values, so a confused monster hits itself half of
            // the time.
            if (BattleRandom_NextByte() < 128) {
                BattleEvent_Next();
                // flagsB is cleared before the self-hit is worked out. The rolling flag and the
                // hit count are in other fields, and loseTurn ends those.
                Clear(b.flagsB, BATTLER_B_ALL);
                Battle_ConfusionSelfHit();
                BattleEvent_Begin(a, 16);
                BattleEvent_Next();
                loseTurn();
                return;
            }
        } else {
            // The confusion ends without costing the turn, and the checks for infatuation,
            // disabling and paralysis still follow.
            Clear(b.flagsC, BATTLER_C_CONFUSED);
            Say(a, 93);
        }
    }
    if ((b.flagsC & BATTLER_C_INFATUATED) != 0) {
        Say(a, 120);
        BattleEvent_Next();
        // Here the upper half of the values loses the turn, the reverse of the confusion roll.
        // Otherwise the event is begun and left open, and the checks go on.
        if (BattleRandom_NextByte() >= 128) {
            Say(a, 121);
            loseTurn();
            BattleEvent_Begin(a, 6);
            BattleEvent_Next();
            return;
        }
        BattleEvent_Begin(a, 6);
    }
    if (chosen == b.disabledMove) {
        // A move that was charging when it was disabled must not stay pending, so the charge is
        // dropped along with the turn.
        Clear(b.flagsB, BATTLER_B_CHARGING);
        Message_SetArgString(kArgMoveName, Move_GetName(chosen));
        Say(a, 42);
        BattleEvent_Next();
        loseTurn();
        StatusPose(a);
        BattleEvent_Next();
        return;
    }
    // Bytes 0 to 62 are 63 of 256 values, just under a quarter. The byte is drawn only for a
    // paralysed monster, so others use up no random number here.
    if ((m.status & STATUS_PARALYSED) != 0 && BattleRandom_NextByte() <= 62) {
        Say(a, 109);
        BattleEvent_Next();
        loseTurn();
        BattleEvent_Begin(a, 54);
        BattleEvent_Next();
    }
}

// ---- 3. curing items ----

int32_t Battle_IsConsumableItem(int32_t item) {
    const std::uint8_t effect = Item_GetEffect(item);
    // The list ends at 0xFF or after BATTLE_CONSUMABLE_BYTES entries, whichever comes first. The
    // bound is tested before the byte is read.
    for (std::int32_t i = 0; i < BATTLE_CONSUMABLE_BYTES && gBattleConsumableEffects[i] != 0xFF; ++i) {
        if (gBattleConsumableEffects[i] == effect) {
            return 1;
        }
    }
    return 0;
}

int32_t Battle_ItemCureStatus(int32_t side) {
    MonRecord& m = MonOf(side);
    const std::uint8_t effect = Item_GetEffect(m.heldItem);
    // Effects 10..15 cure poison, freezing, burns, sleep, paralysis, anything.
    static constexpr std::uint8_t kCures[6] = {STATUS_POISONED, STATUS_FROZEN,    STATUS_BURNED,
                                               STATUS_SLEEP_MASK, STATUS_PARALYSED, 0xFF};
    // The range test must come first, since effect - 10 is the index: effect 12 reads entry 2,
    // burns. With a status of 0 the mask gives 0 even for effect 15, so confusion alone is not
    // cured here.
    if (effect < 10 || effect > 15 || (m.status & kCures[effect - 10]) == 0) {
        return 0;
    }
    BattleEvent_SetStatus(side, 0, 0);
    Say(side, 72);
    std::int32_t kind = 86;
    // The kind is picked while the status is still there; once it is cleared below, both tests
    // would fail.
    if (IsFrozen(side)) {
        kind = 44;
    } else if (IsAsleep(side)) {
        kind = 29;
        NoteAwake(side);
    }
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(side, kind);
    BattleEvent_Next();
    Battler& b = BattlerOf(side);
    m.status = 0;
    // The toxic state lives in a counter and a flag outside the status byte, so it has to be
    // cleared separately or it would outlast the cure.
    CounterOf(side, BATTLER_TOXIC_COUNTER) = 0;
    Clear(b.flagsD, BATTLER_D_TOXIC);
    Clear(b.flagsA, BATTLER_A_NIGHTMARE);
    if (effect == 15) {
        Clear(b.flagsC, BATTLER_C_CONFUSED);
    }
    // With the status now 0, this restores the speed or attack that paralysis or a burn had cut.
    Battle_RecalcStats(&b, m.status);
    // An item whose effect is not in the consumable list stays held and can cure again.
    if (Battle_IsConsumableItem(m.heldItem) != 0) {
        m.heldItem = 0;
    }
    // Callers use this result to leave the locked states alone when the condition was cured at
    // once.
    return 1;
}

void Battle_ItemCureConfusion(int32_t side) {
    MonRecord& m = MonOf(side);
    const std::uint8_t effect = Item_GetEffect(m.heldItem);
    if (!IsConfused(side) || (effect != 15 && effect != 16)) {
        return;
    }
    Clear(BattlerOf(side).flagsC, BATTLER_C_CONFUSED);
    // The item's name is taken from heldItem, so the message must be built before the item is
    // removed below.
    SetNickname(kArgDefenderName, side);
    Message_SetArgString(kArgDefenderItem, Item_GetName(m.heldItem));
    Say(side, 95);
    BattleEvent_Begin(side, 86);
    BattleEvent_Next();
    m.heldItem = 0;
}

// ---- 4. inflicting commands ----

void MoveCmd_InflictSleep(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    MonRecord& m = MonOf(d);
    // The order of the refusals decides the message. The miss comes last, so a move that missed a
    // sleeping defender still reports that it sleeps already.
    if (DefenderItemEffect() == 23) {
        Refuse(d, 71);
        return;
    }
    if (IsAsleep(d)) {
        Refuse(d, 32);
        return;
    }
    // One sleeper per party: a roster member that sleeps and has HP left makes the move fail.
    if (m.status != 0 || HasSubstitute(d) || Battle_PartyHasStatus(d, STATUS_SLEEP_MASK) != 0) {
        MoveCmd_FailTail(a, d, 0);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    // 1..3 by redrawing; a first byte of 1 is always replaced by the next one.
    std::uint8_t turns = 0;
    do {
        turns = BattleRandom_NextByte() & 7;
        if (turns == 1) {
            turns = BattleRandom_NextByte() & 7;
        }
    } while (turns < 1 || turns > 3);
    // Stored one higher because the count is lowered before it is tested. A draw of 1 is stored as
    // 2: the next check leaves 1 and the turn is lost, the one after leaves 0 and the monster
    // wakes. Draws of 1 to 3 thus cost that many turns.
    m.status = static_cast<std::uint8_t>(turns + 1);
    TrainerReactionsIn(BattleEvent_Current(), kReactSleep);
    Say(d, 167);
    BattleEvent_SetStatus(d, 0, STATUS_SLEEP_MASK);
    BattleEvent_SetMove(c.move);
    if (c.move == 142) {
        BattleEvent_SetPictureKind(5);
    }
    BattleEvent_Begin(d, 12);
    BattleEvent_Next();
    // If the held item cures the sleep at once, the defender keeps its locked states; only a
    // monster that stays asleep loses them.
    if (Battle_ItemCureStatus(d) == 0) {
        Battle_EndLockedStates(d);
    }
    if (AiKnownMember* known = Known(d)) {
        // Starts the observed count again; Battle_CheckBeforeMove adds one for each turn of sleep.
        // This runs even if the item has already cured it.
        known->sleepTurns = 0;
    }
}

namespace {

// What poisoning and paralysing share: immunity, the state already there, the item that prevents
// it, another status or a substitute, a miss. True when the condition may be inflicted.
bool MayInflict(bool immune, std::uint8_t already, std::int32_t alreadyMessage, std::uint8_t preventingItem) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    const MonRecord& m = MonOf(d);
    if (!Effective() || immune) {
        Say(d, 102);
        // An immune type and a zero factor share the message, but the mentor line is given for the
        // zero factor only.
        if (!Effective()) {
            MentorMoveLine(1);
        }
        HeavyHitPose(d);
        BattleEvent_Next();
        return false;
    }
    // Tested before the general status check below, so a condition that is already there gets its
    // own message and not the plain failure.
    if ((m.status & already) != 0) {
        Refuse(d, alreadyMessage);
        return false;
    }
    if (DefenderItemEffect() == preventingItem) {
        Refuse(d, 71);
        return false;
    }
    if (m.status != 0 || HasSubstitute(d)) {
        MoveCmd_FailTail(a, d, 0);
        return false;
    }
    // The miss is tested last, so each of the reasons above is reported in its place.
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return false;
    }
    return true;
}

} // namespace

void MoveCmd_InflictPoison(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    // Type 3 is immune, message 150 tells that the defender is poisoned already, and an item with
    // effect 20 prevents it.
    if (!MayInflict(HasType(d, 3), STATUS_POISONED, 150, 20)) {
        return;
    }
    MonOf(d).status = STATUS_POISONED;
    BattleEvent_SetStatus(d, 0, STATUS_POISONED);
    const bool toxic = c.effect == 33;
    if (toxic) {
        // Both kinds of poison use the same status bit; this flag tells them apart. The counter
        // restarts with it, so an old count does not carry over.
        BattlerOf(d).flagsD |= BATTLER_D_TOXIC;
        CounterOf(d, BATTLER_TOXIC_COUNTER) = 0;
    }
    Say(c.attacker, toxic ? 149 : 148);
    TrainerReactionsIn(BattleEvent_Current(), toxic ? kReactToxic : kReactPoison);
    HitPose(d);
    BattleEvent_Next();
    // Runs after the event of the poisoning is closed, so an item's cure follows as an event of
    // its own.
    Battle_ItemCureStatus(d);
}

void MoveCmd_InflictParalysis(void) {
    const std::int32_t d = Defender();
    // No type is passed as immune, so only a zero factor gives the message that it has no effect.
    if (!MayInflict(false, STATUS_PARALYSED, 110, 24)) {
        return;
    }
    MonOf(d).status = STATUS_PARALYSED;
    // The status must be written first, because the quartered speed comes from it.
    Battle_RecalcStats(&BattlerOf(d), MonOf(d).status);
    BattleEvent_SetStatus(d, 0, STATUS_PARALYSED);
    TrainerReactionsIn(BattleEvent_Current(), kReactParalysis);
    Say(d, 108);
    HitPose(d);
    BattleEvent_Next();
    Battle_ItemCureStatus(d);
}

void MoveCmd_InflictConfusion(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    // The confusion that comes with another effect says nothing when it cannot take.
    const bool silent = c.effect == 76 || c.effect == 92 || c.effect == 118;
    // The silent flag is asked only for a substitute and a miss. A preventing item and a confusion
    // already there speak for every effect.
    if (DefenderItemEffect() == 25) {
        Refuse(d, 71);
        return;
    }
    if (IsConfused(d)) {
        Refuse(a, 96);
        return;
    }
    if (HasSubstitute(d)) {
        if (!silent) {
            MoveCmd_FailTail(a, d, 1);
        }
        return;
    }
    if (c.missed != 0) {
        if (!silent) {
            MoveCmd_MissTail(a, d, 1);
        }
        return;
    }
    // Confusion is a flag and a counter outside the status byte, so the status is not tested and a
    // poisoned or sleeping defender can be confused as well.
    CounterOf(d, BATTLER_CONFUSION_TURNS) = ConfusionTurns();
    BattlerOf(d).flagsC |= BATTLER_C_CONFUSED;
    TrainerReactionsIn(BattleEvent_Current(), kReactConfusion);
    Say(d, 94);
    HitPose(d);
    BattleEvent_SetPictureKind(c.move == 186 ? 5 : 0);
    BattleEvent_Next();
    // Looks at the item only after the confusion is in place and reported, so the cure shows as a
    // separate event.
    UseConfusionItem();
}

// ---- 5. secondary effects ----

void MoveCmd_PoisonSecondary(void) {
    const std::int32_t d = Defender();
    // A secondary effect that cannot act says nothing. Unlike the direct command, it is also
    // stopped by the side's status guard.
    if (!SecondaryMayAct() || !Effective() || HasType(d, 3) || DefenderItemEffect() == 20 || HasStatusGuard(d)) {
        return;
    }
    MonOf(d).status = STATUS_POISONED;
    ReportSecondary(Attacker(), 148, STATUS_POISONED, kReactPoison);
    Battle_ItemCureStatus(d);
}

void MoveCmd_BurnSecondary(void) {
    const std::int32_t d = Defender();
    if (HasSubstitute(d) || Ctx().secondaryBlocked != 0) {
        return;
    }
    MonRecord& m = MonOf(d);
    // Comes before the tests for status, type, item and guard, so none of these can stop the thaw.
    // The function then returns, and a thawed defender is not burned by the same hit.
    if (IsFrozen(d)) {
        // Fire thaws a frozen monster whether or not it would have burned it.
        m.status = 0;
        ReportSecondary(d, 119, 0, kReactThaw);
        return;
    }
    if (m.status != 0 || !Effective() || !TypeAllows(d) || DefenderItemEffect() == 21 || HasStatusGuard(d)) {
        return;
    }
    m.status = STATUS_BURNED;
    Battler& b = BattlerOf(d);
    // The status was 0 until now, so no earlier cut is in this value and halving it in place is
    // enough: 100 becomes 50. If the item cures the burn, the recalculation there restores it.
    b.stats[BATTLE_STAT_ATTACK] = static_cast<std::uint16_t>(b.stats[BATTLE_STAT_ATTACK] >> 1);
    ReportSecondary(d, 188, STATUS_BURNED, kReactBurn);
    Battle_ItemCureStatus(d);
}

void MoveCmd_FreezeSecondary(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    // Besides the usual refusals, weather 2 rules out freezing, and so does a frozen member with
    // HP left in the defender's party.
    if (!SecondaryMayAct() || !Effective() || gBattle.setup->weather == 2 || !TypeAllows(d) ||
        DefenderItemEffect() == 22 || Battle_PartyHasStatus(d, STATUS_FROZEN) != 0 || HasStatusGuard(d)) {
        return;
    }
    MonOf(d).status = STATUS_FROZEN;
    if (c.substituteOutcome == 2) {
        // The hit broke the substitute: the freeze shows with the monster that stands there again.
        Say(d, 65);
        BattleEvent_SetStatus(d, 0, STATUS_FROZEN);
        BattleEvent_Begin(d, 59);
        // The broken substitute gets an event of its own, in which the defender must not be shown
        // as airborne or underground.
        BattleEvent_ClearSideFlags(d, BATTLE_SHOW_AIRBORNE | BATTLE_SHOW_UNDERGROUND);
        TrainerReactionsIn(BattleEvent_Current(), kReactFreeze);
        const std::int32_t current = BattlerOf(d).move;
        if (current == 91 || current == 19) {
            BattleEvent_SetStatusIn(BattleEvent_Marked(3), d, 0, 0);
        }
    } else {
        ReportSecondary(d, 65, STATUS_FROZEN, kReactFreeze);
    }
    // Only a freeze that stays breaks off what the defender was doing; a cure by the item leaves
    // its locked states as they were.
    if (Battle_ItemCureStatus(d) == 0) {
        Battle_EndLockedStates(d);
        Battler& b = BattlerOf(d);
        Clear(b.flagsA, BATTLER_A_ENDURE);
        // Battle_EndLockedStates leaves this flag alone, and the check before a move tests it
        // ahead of freezing, so it would be handled first on the next turn if it stayed.
        Clear(b.flagsC, BATTLER_C_MUST_RECHARGE);
        b.frozenByEffect = 1;
    }
}

void MoveCmd_ParalyseSecondary(void) {
    const std::int32_t d = Defender();
    if (!SecondaryMayAct() || !Effective() || DefenderItemEffect() == 24 || HasStatusGuard(d)) {
        return;
    }
    MonOf(d).status = STATUS_PARALYSED;
    Battler& b = BattlerOf(d);
    // Quartered in place, 100 to 25. The defender had no status before, so the cut cannot be
    // applied twice.
    b.stats[BATTLE_STAT_SPEED] = static_cast<std::uint16_t>(b.stats[BATTLE_STAT_SPEED] >> 2);
    ReportSecondary(d, 108, STATUS_PARALYSED, kReactParalysis);
    Battle_ItemCureStatus(d);
}

void MoveCmd_ConfuseSecondary(void) {
    const std::int32_t d = Defender();
    // SecondaryMayAct also asks for a status of 0, so a hit does not confuse a poisoned defender,
    // while MoveCmd_InflictConfusion can. The effectiveness is not asked.
    if (!SecondaryMayAct() || DefenderItemEffect() == 25 || HasStatusGuard(d) || IsConfused(d)) {
        return;
    }
    CounterOf(d, BATTLER_CONFUSION_TURNS) = ConfusionTurns();
    BattlerOf(d).flagsC |= BATTLER_C_CONFUSED;
    BattleEvent* last = BattleEvent_Previous();
    // Only the message and the reaction are attached to the hit's event. Confusion is no status,
    // so none is set for the display.
    SayIn(last, d, 94);
    TrainerReactionsIn(last, kReactConfusion);
    UseConfusionItem();
}

// ---- 6. seeding, sleep drain, infatuation, cures ----

void MoveCmd_Seed(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    Battler& b = BattlerOf(d);
    // The first reason that fits is reported. The miss comes last, so a missed move against a
    // seeded defender still gives message 87.
    if (HasType(d, 22)) {
        Refuse(d, 102);
    } else if (HasSubstitute(d) || (b.flagsC & BATTLER_C_SEEDED) != 0) {
        Refuse(d, 87);
    } else if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
    } else {
        b.flagsC |= BATTLER_C_SEEDED;
        TrainerReactionsIn(BattleEvent_Current(), kReactSeeding);
        Say(a, 186);
        HitPose(d);
        BattleEvent_Next();
    }
}

void MoveCmd_SetSleepDrain(void) {
    const std::int32_t a = Attacker();
    const std::int32_t d = Defender();
    Battler& b = BattlerOf(d);
    // Only a sleeper can take this. The flag is cleared wherever this code ends sleep: on waking,
    // by an item and by the party cure, so it does not outlast the sleep it depends on.
    if (IsSemiInvulnerable(d) || HasSubstitute(d) || !IsAsleep(d) || (b.flagsA & BATTLER_A_NIGHTMARE) != 0) {
        MoveCmd_NothingHappensTail(a);
        return;
    }
    b.flagsA |= BATTLER_A_NIGHTMARE;
    Say(d, 30);
    BattleEvent_SetPictureKind(5);
    HitPose(d);
    BattleEvent_Next();
}

int32_t Battle_CanInfatuate(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    if (c.missed != 0 || IsSemiInvulnerable(d) || (BattlerOf(d).flagsC & BATTLER_C_INFATUATED) != 0) {
        return 0;
    }
    const MonRecord& attacker = MonOf(c.attacker);
    const MonRecord& defender = MonOf(d);
    const std::int32_t mine = Species_GetGender(attacker.species, attacker.dvWord);
    const std::int32_t theirs = Species_GetGender(defender.species, defender.dvWord);
    // A gender of 0 on either side rules it out, and two equal genders do too: 1 against 2 works,
    // 1 against 1 does not.
    return mine != 0 && theirs != 0 && mine != theirs ? 1 : 0;
}

void MoveCmd_Infatuate(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    if (Battle_CanInfatuate() == 0) {
        MoveCmd_NothingHappensProtectTail(a);
        return;
    }
    BattlerOf(d).flagsC |= BATTLER_C_INFATUATED;
    BattleEvent_SetMove(c.move);
    BattleEvent_Begin(a, 0);
    // Closes the attacker's event, so the reaction, message 122 and the pose go into a fresh one
    // for the defender.
    BattleEvent_Next();
    TrainerReactionsIn(BattleEvent_Current(), kReactInfatuation);
    Say(d, 122);
    BattleEvent_SetPictureKind(5);
    HitPose(d);
    BattleEvent_Next();
}

void MoveCmd_ThawDefender(void) {
    MonRecord& m = MonOf(Defender());
    // Changes the status only, with no event or message. Other conditions are left as they are.
    if ((m.status & STATUS_FROZEN) != 0) {
        m.status = 0;
    }
}

void MoveCmd_CurePartyStatus(void) {
    const std::int32_t a = Attacker();
    Say(a, 180);
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(a, 0);
    // The move is shown in its own event before the cure, which follows in the next one.
    BattleEvent_Next();
    Battler& b = BattlerOf(a);
    MonRecord& m = MonOf(a);
    Clear(b.flagsA, BATTLER_A_NIGHTMARE);
    // Both answers are kept before the status is cleared, because the kind of the cure event is
    // picked from them afterwards.
    const bool wasFrozen = IsFrozen(a);
    const bool wasAsleep = IsAsleep(a);
    m.status = 0;
    BattleEvent_SetStatus(a, 0, 0);
    // The status is 0 by now, so the cuts of paralysis and burns disappear from the stats in
    // effect.
    Battle_RecalcStats(&b, m.status);
    std::int32_t kind = 86;
    if (wasFrozen) {
        kind = 44;
    } else if (wasAsleep) {
        kind = 29;
        // Needed only after sleep: it brings the observation record in line with the cure.
        NoteAwake(a);
    }
    BattleEvent_Begin(a, kind);
    BattleEvent_Next();
    CounterOf(a, BATTLER_TOXIC_COUNTER) = 0;
    BattleSide& side = SideOf(a);
    const std::int32_t count = std::min<std::int32_t>(side.rosterCount, BATTLE_ROSTER_MEMBERS);
    for (std::int32_t i = 0; i < count; ++i) {
        // The roster entries are cleared apart from the record of the monster in play. HP is not
        // tested, so fainted members lose their status too.
        side.roster[i].status = 0;
    }
}

} // extern "C"
