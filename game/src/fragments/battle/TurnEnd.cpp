// Residual damage, fainting, withdrawals and send-out announcements, and the end-of-turn effects.
// A maximum of 0 hit points (an edited save may hold one) counts as 1 wherever it divides.
//
// Index: 1. helpers / 2. residual damage / 3. fainting and withdrawing / 4. end of turn

#include "game/fragments/battle/TurnEnd.h"

#include "BattleInternal.h"
#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/PartySwitching.h"
#include "game/fragments/battle/StatusConditions.h"
#include "game/fragments/battle/TurnOrder.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>

using namespace Game::Battle;

namespace {

// ---- 1. helpers ----

constexpr std::int32_t kLineFrames = kReactionLineFrames;

// The shares taken from this truncate: a maximum of 100 gives 12 for an eighth, 6 for a sixteenth
// and 25 for a quarter.
std::uint32_t MaxHp(std::int32_t side) {
    return std::max<std::uint32_t>(MonOf(side).maxHp, 1);
}

// The amount limited to the hit points and removed unless the infinite-HP cheat covers the side;
// what was removed.
std::int32_t Take(std::int32_t side, std::uint32_t amount) {
    MonRecord& m = MonOf(side);
    // Limiting to the current hit points keeps the 16-bit value from wrapping below 0: an amount
    // of 40 against 12 hit points removes 12.
    const std::int32_t removed = static_cast<std::int32_t>(std::min<std::uint32_t>(amount, m.hp));
    if (Game::Ask(&GameApplication::Cheats_IsInfiniteHp, 0, side, removed) != 0) {
        // The change is still recorded as 0. Returning 0 matters to the seeded step, which gives
        // the other side no more than was really removed.
        ChangePart(side, 0, BATTLE_CHANGE_HP);
        return 0;
    }
    m.hp = static_cast<std::uint16_t>(m.hp - removed);
    ChangePart(side, -removed, BATTLE_CHANGE_HP);
    return removed;
}

void Heal(std::int32_t side, std::uint32_t amount) {
    MonRecord& m = MonOf(side);
    // Room is 0 when the hit points are at or above the maximum, so the unsigned subtraction can't
    // wrap. With 95 of 100, an amount of 20 restores 5.
    const std::uint32_t room = m.maxHp > m.hp ? m.maxHp - m.hp : 0;
    const std::int32_t gained = static_cast<std::int32_t>(std::min(amount, room));
    m.hp = static_cast<std::uint16_t>(m.hp + gained);
    ChangePart(side, gained, BATTLE_CHANGE_HP);
}

// A speaker's message in the current event, then its event kind, committed.
void Report(std::int32_t side, std::int32_t message, std::int32_t kind) {
    Say(side, message);
    BattleEvent_Begin(side, kind);
    BattleEvent_Next();
}

bool Standing(std::int32_t side) {
    return MonOf(side).hp != 0;
}

void TrainerLine(std::int32_t side, std::int32_t kind) {
    BattleEvent_TryTrainerLine(BattleEvent_Current(), side, kReactionLineDelay, kLineFrames, kind, 0);
}

// The side's members able to fight, only in the group that holds the member in play when split.
std::int32_t AbleLeft(std::int32_t side) {
    return Battle_CountAbleInActiveGroup(side);
}

// The survivor is touched too: with its bindingTurns at 0, the end-of-turn binding step no longer
// hurts it once its opponent is gone. When both sides faint this is called a second time with the
// roles swapped.
void ClearFainted(std::int32_t fainted, std::int32_t other) {
    BattlerOf(fainted).storedDamage = 0;
    Battle_ClearVolatile(fainted);
    Battler& w = BattlerOf(other);
    w.lastMove = 0;
    w.bindingTurns = 0;
    w.flagsD = static_cast<std::uint8_t>(w.flagsD & ~BATTLER_D_TRAPPING);
    SideOf(fainted).turnsInBattle = 0;
}

// The faint log: the first free byte of 0..10, else byte 11 (byte 10 is also taken when free).
void LogFaint(std::int32_t side) {
    Battle_LogResult(side, SideOf(side).inPlay);
}

void SayFainted(std::int32_t side) {
    // Sets the names again because callers may have left them set for the other side, as
    // Battle_HandleFaint does for the winner's trainer line.
    SetNames(side);
    Report(side, 111, 28);
}

// Side 0 goes first, so the step for side 1 already sees whatever side 0's step changed.
void ForEachSide(void (*step)(std::int32_t side)) {
    step(0);
    step(1);
}

// ---- 4. end-of-turn steps (one side) ----

void DelayedAttack(std::int32_t s) {
    // 0 means no strike is pending. The strike lands when the count drops to 1: from 3, the first
    // turn leaves 2, the second leaves 1 and strikes, and the third only drops it to 0. If the
    // target is down on the striking turn, the strike is lost.
    std::uint8_t& countdown = CounterOf(s, BATTLER_DELAYED_COUNTDOWN);
    if (countdown == 0) {
        return;
    }
    --countdown;
    const std::int32_t d = 1 - s;
    if (countdown != 1 || !Standing(d)) {
        return;
    }
    // The strike runs as an ordinary move of side s, so it borrows the shared move context and the
    // side's chosen move. The chosen move is put back at the end, and so are the items if they
    // were replaced.
    MoveContext& c = Ctx();
    c.attacker = static_cast<std::uint8_t>(s);
    c.defender = static_cast<std::uint8_t>(d);
    const bool fix = Game::Ask(&GameApplication::Enh_GetGritBandDelayedStrikeFix, 1) != 0;
    // Saved whether or not the fix is on, but replaced and restored only with it. With the fix,
    // the items are those held by the two members now in play rather than whatever the last move
    // left in the context.
    const std::uint8_t items[2] = {c.attackerItem, c.defenderItem};
    if (fix) {
        c.attackerItem = MonOf(s).heldItem;
        c.defenderItem = MonOf(d).heldItem;
        Message_SetArgString(kArgDefenderItem, Item_GetName(c.defenderItem));
    }
    const std::uint8_t chosen = SideOf(s).chosenMove;
    constexpr std::uint8_t kDelayedMove = 248;
    SideOf(s).chosenMove = kDelayedMove;
    SetNickname(kArgDefenderName, d);
    Battle_LoadChosenMove();
    // Outcomes of the last move must not carry over into this strike, so they are reset before the
    // script runs.
    c.missed = 0;
    c.effectiveness = MOVE_EFFECTIVENESS_NEUTRAL;
    c.effectivenessShown = MOVE_EFFECTIVENESS_NEUTRAL;
    c.criticalShown = 0;
    c.substituteOutcome = 0;
    c.hangOnOutcome = 0;
    c.hpLost = 0;
    MoveScript_Run();
    SayIn(BattleEvent_Marked(2), d, 129);
    c.damage = 0;
    SideOf(s).chosenMove = chosen;
    if (fix) {
        c.attackerItem = items[0];
        c.defenderItem = items[1];
    }
}

void WeatherDamage(std::int32_t s) {
    // Members that are underground or have type 4, 5 or 9 are spared, and get no event either.
    if ((BattlerOf(s).flagsB & BATTLER_B_UNDERGROUND) != 0 || HasType(s, 4) || HasType(s, 5) || HasType(s, 9)) {
        return;
    }
    SetNickname(kArgAttackerName, s);
    Take(s, MaxHp(s) / 8);
    Report(s, 179, 72);
}

void Binding(std::int32_t s) {
    Battler& b = BattlerOf(s);
    // Returning here also leaves the counter alone, so turns spent behind a substitute don't use
    // up the binding.
    if (b.bindingTurns == 0 || HasSubstitute(s)) {
        return;
    }
    SetNames(s);
    const std::int32_t move = CounterOf(s, BATTLER_BINDING_MOVE);
    Message_SetArgString(30, Move_GetName(move));
    // Counted down before the damage, so the last count only releases: bindingTurns of 3 hurts on
    // two turns and says the release message on the third.
    --b.bindingTurns;
    if (b.bindingTurns != 0) {
        Take(s, MaxHp(s) / 16);
        BattleLine_Arm(s, 7);
        TrainerLine(s, 7);
        Say(s, 161);
        // The event kind follows the binding move: 250 gives 80, 128 gives 88, 83 gives 76 and the
        // rest share 69.
        BattleEvent_Begin(s, move == 250 ? 80 : move == 128 ? 88 : move == 83 ? 76 : 69);
    } else {
        Say(s, 162);
        StatusPose(s);
    }
    BattleEvent_Next();
}

void CountdownKnockOut(std::int32_t s) {
    Battler& b = BattlerOf(s);
    if ((b.flagsA & BATTLER_A_KNOCK_OUT_COUNTDOWN) == 0) {
        return;
    }
    // Takes the old value, so a count of 1 is the final turn. From 3, the turns announce 2, then
    // 1, then 0 with the knock-out.
    const std::uint8_t was = b.knockOutCountdown--;
    if (was == 1) {
        b.flagsA = static_cast<std::uint8_t>(b.flagsA & ~BATTLER_A_KNOCK_OUT_COUNTDOWN);
        Message_SetArgNumber(1, 0);
        // Recorded before the hit points are zeroed, since the amount is read from them. This sets
        // them directly rather than through Take, so the infinite-HP check isn't asked.
        ChangePart(s, -static_cast<std::int32_t>(MonOf(s).hp), BATTLE_CHANGE_HP);
        MonOf(s).hp = 0;
        Report(s, 40, 87);
    } else {
        Message_SetArgNumber(1, b.knockOutCountdown);
        Report(s, 40, 73);
    }
}

void HoldEffect3(std::int32_t s) {
    const MonRecord& m = MonOf(s);
    if (Item_GetEffect(m.heldItem) != 3 || m.hp >= m.maxHp) {
        return;
    }
    Heal(s, MaxHp(s) / 16);
    SetNickname(kArgDefenderName, s);
    Message_SetArgString(kArgDefenderItem, Item_GetName(m.heldItem));
    Report(s, 64, 74);
}

void HoldEffect6(std::int32_t s) {
    MonRecord& m = MonOf(s);
    if (Item_GetEffect(m.heldItem) != 6) {
        return;
    }
    Battler& b = BattlerOf(s);
    bool restored = false;
    // An empty move slot ends the scan. Each slot that has run out is restored and reported
    // separately, so one item can refill several slots in the same turn.
    for (std::int32_t slot = 0; slot < 4 && b.moves[slot] != 0; ++slot) {
        // The low six bits hold the remaining PP. The amount is added only when they are 0, so it
        // can't carry into the top two bits: 0xC0 plus 5 becomes 0xC5.
        if ((b.pp[slot] & 0x3F) != 0) {
            continue;
        }
        restored = true;
        const std::uint8_t amount = b.moves[slot] == 166 ? 1 : 5;
        b.pp[slot] = static_cast<std::uint8_t>(b.pp[slot] + amount);
        // The party record gets the PP too, but only if the slot holds the same move there and the
        // member isn't transformed; otherwise the restored PP belongs to a borrowed move.
        if (m.moves[slot] == b.moves[slot] && (b.flagsD & BATTLER_D_TRANSFORMED) == 0) {
            m.pp[slot] = static_cast<std::uint8_t>(m.pp[slot] + amount);
        }
        SetNickname(kArgAttackerName, s);
        Message_SetArgString(kArgDefenderItem, Item_GetName(m.heldItem));
        Report(s, 153, 77);
    }
    // Used up once it restored a slot: kept while every slot still has PP.
    if (restored) {
        // Cleared after the loop because the loop still needs the item for its name in each
        // report.
        m.heldItem = 0;
    }
}

void Thaw(std::int32_t s) {
    MonRecord& m = MonOf(s);
    if ((m.status & STATUS_FROZEN) == 0 || BattlerOf(s).frozenByEffect != 0) {
        return;
    }
    // Rolls of 0 to 24 thaw, which is 25 of the 256 byte values, or about one in ten if they are
    // evenly spread.
    if (BattleRandom_NextByte() > 24) {
        return;
    }
    SetNickname(kArgDefenderName, s);
    BattleEvent_SetStatus(s, 0, 0);
    m.status = 0;
    Report(s, 119, 44);
}

// Counts down the side's condition; at 0 clears it and says the message.
void SideCondition(std::int32_t s, std::uint8_t bit, std::int32_t turns, std::int32_t message) {
    BattleSide& side = SideOf(s);
    // Tested before counting, so the counter of a condition that isn't active stays untouched.
    if ((side.conditionFlags & bit) == 0) {
        return;
    }
    if (--side.conditionTurns[turns] != 0) {
        return;
    }
    // Clears just this bit, as the status guard and both screens share the flag byte.
    side.conditionFlags = static_cast<std::uint8_t>(side.conditionFlags & ~bit);
    SetNickname(kArgAttackerName, s);
    Say(s, message);
    StatusPose(s);
    BattleEvent_Next();
}

void StatusGuard(std::int32_t s) {
    SideCondition(s, SIDE_STATUS_GUARD, SIDE_TURNS_STATUS_GUARD, 89);
}

// Each screen has its own counter, so they can end on different turns; if both end together, each
// gets its own event.
void Screens(std::int32_t s) {
    SideCondition(s, SIDE_SPECIAL_SCREEN, SIDE_TURNS_SPECIAL_SCREEN, 74);
    SideCondition(s, SIDE_PHYSICAL_SCREEN, SIDE_TURNS_PHYSICAL_SCREEN, 155);
}

bool UsedUp(std::int32_t effect) {
    // The list ends at the first 0xFF byte or at its full length, whichever comes first. It holds
    // hold effects, not item numbers.
    for (std::int32_t i = 0; i < BATTLE_USED_UP_EFFECT_BYTES && gBattleUsedUpEffects[i] != 0xFF; ++i) {
        if (gBattleUsedUpEffects[i] == effect) {
            return true;
        }
    }
    return false;
}

void HoldEffect1(std::int32_t s) {
    MonRecord& m = MonOf(s);
    SetNickname(kArgDefenderName, s);
    Message_SetArgString(kArgDefenderItem, Item_GetName(m.heldItem));
    const std::int32_t effect = Item_GetEffect(m.heldItem);
    // The half truncates and the comparison is strict: with a maximum of 101 the half is 50, so 49
    // triggers the item and 50 does not.
    if (effect == 1 && m.hp < m.maxHp / 2u) {
        Heal(s, Item_GetParam(m.heldItem));
        Report(s, 72, 74);
        // Checked after healing and reporting because the healing amount comes from the item.
        // Effects missing from the list leave it held for later turns.
        if (UsedUp(effect)) {
            m.heldItem = 0;
        }
    }
    // Both cures are tried whatever the effect was. If the item was just used up, they run with
    // heldItem already 0.
    Battle_ItemCureStatus(s);
    Battle_ItemCureConfusion(s);
}

void MoveLock(std::int32_t s) {
    Battler& b = BattlerOf(s);
    if ((b.flagsD & BATTLER_D_MOVE_LOCK) == 0) {
        return;
    }
    const std::uint8_t was = CounterOf(s, BATTLER_REPEAT_TURNS)--;
    // The lock ends when the count reaches 0 or, earlier, when the locked move has no PP left.
    // Masking with 3 keeps the slot within the four moves.
    if (was != 1 && (b.pp[b.moveSlot & 3] & 0x3F) != 0) {
        return;
    }
    b.flagsD = static_cast<std::uint8_t>(b.flagsD & ~BATTLER_D_MOVE_LOCK);
    SetNickname(kArgDefenderName, s);
    Say(s, 49);
    StatusPose(s);
    BattleEvent_Next();
}

} // namespace

extern "C" {

// ---- 2. residual damage ----

int32_t Battle_ApplyResidualDamage(int32_t side) {
    // Returns 1 if the side is still standing at the end and 0 if it is down. The sources run in a
    // fixed order, poison or burn, seeding, nightmare, hex, and the first one that brings the side
    // to 0 stops the rest.
    if (!Standing(side)) {
        return 0;
    }
    Game::Tell(&GameApplication::Cheats_IsStatusGood, side);
    SetNames(side);
    MonRecord& m = MonOf(side);
    Battler& b = BattlerOf(side);
    if ((m.status & STATUS_POISONED) != 0) {
        Say(side, 44);
        std::int32_t kind = 60;
        std::uint32_t damage = MaxHp(side) / 8;
        if ((b.flagsD & BATTLER_D_TOXIC) != 0) {
            std::uint8_t& n = CounterOf(side, BATTLER_TOXIC_COUNTER);
            // Raised before use, so the first turn counts as 1. The division comes before the
            // product: with a maximum of 100 the share is 6, giving 6, 12, 18 on successive turns.
            ++n;
            damage = MaxHp(side) / 16 * n;
            kind = 61;
        }
        Take(side, damage);
        BattleEvent_Begin(side, kind);
        BattleEvent_Next();
    } else if ((m.status & STATUS_BURNED) != 0) {
        Say(side, 189);
        Take(side, MaxHp(side) / 8);
        BattleEvent_Begin(side, 62);
        BattleEvent_Next();
    }
    if (!Standing(side)) {
        return 0;
    }
    if ((b.flagsC & BATTLER_C_SEEDED) != 0) {
        const std::int32_t removed = Take(side, MaxHp(side) / 8);
        MonRecord& o = MonOf(1 - side);
        // The gain is limited by both what was removed and what the other side is missing: 12
        // removed with the other at 95 of 100 gives 5.
        const std::int32_t gained = std::min<std::int32_t>(removed, o.maxHp > o.hp ? o.maxHp - o.hp : 0);
        o.hp = static_cast<std::uint16_t>(o.hp + gained);
        ChangePart(1 - side, gained, BATTLE_CHANGE_HP);
        Report(side, 187, 63);
        if (!Standing(side)) {
            return 0;
        }
    }
    if ((b.flagsA & BATTLER_A_NIGHTMARE) != 0) {
        Take(side, MaxHp(side) / 4);
        Report(side, 31, 64);
        if (!Standing(side)) {
            return 0;
        }
    }
    if ((b.flagsA & BATTLER_A_HEXED) != 0) {
        Take(side, MaxHp(side) / 4);
        Report(side, 139, 67);
        return Standing(side) ? 1 : 0;
    }
    return 1;
}

// ---- 3. fainting and withdrawing ----

void Battle_HandleFaint(int32_t winner) {
    // The winner is merely the side whose opponent is handled first; it may be down as well, which
    // the else branch below covers.
    const std::int32_t w = winner;
    const std::int32_t l = 1 - w;
    BattlerOf(w).flagsB = static_cast<std::uint8_t>(BattlerOf(w).flagsB & ~BATTLER_B_MULTI_HIT);
    ClearFainted(l, w);
    LogFaint(l);
    SetNames(w);
    TrainerLine(w, 2);
    SayFainted(l);
    Battle_Withdraw(l);
    // Counted after the withdrawal, once the faint has been logged and announced.
    const std::int32_t lLeft = AbleLeft(l);
    if (Standing(w)) {
        Battle_WaitForShown();
        if (lLeft == 0) {
            Battle_Finish(w);
        }
        // The arguments go by side number, so the send-out menu opens just for the side that lost
        // its member.
        Battle_AskCommands(l == 0 ? kMenuSendOut : kMenuNone, l == 1 ? kMenuSendOut : kMenuNone, 0);
    } else {
        BattlerOf(l).flagsB = static_cast<std::uint8_t>(BattlerOf(l).flagsB & ~BATTLER_B_MULTI_HIT);
        ClearFainted(w, l);
        LogFaint(w);
        SetNames(l);
        TrainerLine(l, 2);
        SayFainted(w);
        Battle_Withdraw(w);
        Battle_WaitForShown();
        const std::int32_t wLeft = AbleLeft(w);
        // True when exactly one side has members left, and that side is passed as the winner: with
        // 0 left for l and 2 for w, w is passed.
        if ((lLeft == 0) != (wLeft == 0)) {
            Battle_Finish(lLeft != 0 ? l : w);
        }
        if (lLeft == 0 && wLeft == 0) {
            // With nobody left on either side, move effect 7 passes l; any other effect passes 2,
            // which is neither side's number.
            Battle_Finish(Ctx().effect == 7 ? l : 2);
        }
        Battle_AskCommands(kMenuSendOut, kMenuSendOut, 0);
        // After a double faint w's replacement comes in first, then l's through the call shared by
        // both branches.
        Battle_SwitchToChosen(w);
    }
    Battle_SwitchToChosen(l);
    Battle_WaitForShown();
}

// Returns 1 if the side is down and 0 if it can still leave. The early return also keeps a faint
// from being logged twice, since Battle_HandleFaint logs and announces it before Battle_Withdraw
// gets here.
int32_t Battle_HitWithdrawing(int32_t side) {
    if (!Standing(side)) {
        return 1;
    }
    const std::int32_t other = 1 - side;
    // A chosen move with effect 128 strikes now, before the member leaves. The choice is then
    // zeroed so the action already run doesn't remain the other side's move.
    if (Move_GetEffect(SideOf(other).chosenMove) == 128) {
        Battle_RunAction(other);
        SideOf(other).chosenMove = 0;
    }
    if (Standing(side)) {
        return 0;
    }
    // A knock-out by this strike is logged and announced here, as the side was still standing when
    // the withdrawal began.
    LogFaint(side);
    TrainerLine(other, 2);
    SayFainted(side);
    return 1;
}

void Battle_Withdraw(int32_t side) {
    BattleEvent_Next();
    Battle_HitWithdrawing(side);
    // Read after the strike, which may have just brought the member down; the rest of the
    // withdrawal depends on it.
    const bool standing = Standing(side);
    Game::Tell(&GameApplication::Enh_SetSideStanding, side, std::int32_t{standing ? 1 : 0});
    SetNames(side);
    const std::int32_t other = 1 - side;
    const std::int32_t dealt =
        (static_cast<std::int16_t>(BattlerOf(other).rulesState72) - static_cast<std::int32_t>(MonOf(other).hp)) * 100 /
        static_cast<std::int32_t>(MaxHp(other));
    std::int32_t message = 20;
    std::int32_t line = 8;
    if (dealt >= 70) {
        message = 21;
        line = 11;
    } else if (dealt >= 30) {
        message = 17;
        line = 10;
    } else if (dealt >= 1) {
        message = 19;
        line = 9;
    }
    if (Battle_HasTrainerReactions(side) == 0) {
        // The opposing trainer comments only when this side's last able member has fallen. The
        // names are switched for that line and then switched back for the message below.
        if (Battle_HasTrainerReactions(other) != 0 && !standing && AbleLeft(side) == 0) {
            SetNames(other);
            TrainerLine(other, 19);
            SetNames(side);
        }
    } else {
        if (!standing) {
            message = 21;
        }
        // Kind 1 takes priority if the side has such a line; otherwise a standing member uses the
        // line chosen by damage and a fainted one uses 20.
        const std::int32_t kind = BattleLine_HasKind(side, 1) != 0 ? 1 : standing ? line : 20;
        TrainerLine(side, kind);
    }
    Say(side, message);
    BattleEvent_Begin(side, standing ? (IsAsleep(side) ? 31 : IsFrozen(side) ? 32 : 30) : 55);
    ChangePart(side, 0, BATTLE_CHANGE_SLIDE_OUT);
    BattleEvent_Next();
}

void Battle_AnnounceSendOut(int32_t side, int32_t previousFainted, int32_t duringMove) {
    SetNames(side);
    std::int32_t kind = 34;
    std::int32_t line = 3;
    std::int32_t message = 22;
    if (gBattle.setup->opening == 0) {
        const std::int32_t other = 1 - side;
        // Notes the opponent's hit points as the starting mark from which Battle_Withdraw later
        // measures the damage dealt. The side's own mark is filled only if it is still 0.
        BattlerOf(other).rulesState72 = MonOf(other).hp;
        if (BattlerOf(side).rulesState72 == 0) {
            BattlerOf(side).rulesState72 = MonOf(side).hp;
        }
        const std::uint32_t h = MonOf(other).hp;
        line = 4;
        if (h != 0) {
            const std::uint32_t p = h * 25 / std::max<std::uint32_t>(1, MonOf(other).maxHp / 4u);
            if (p < 10) {
                line = 7;
                message = 39;
            } else if (p < 40) {
                line = 6;
                message = 16;
            } else if (p < 70) {
                line = 5;
                message = 18;
            }
        }
        const bool asleep = IsAsleep(side);
        const bool frozen = IsFrozen(side);
        // A replacement after a faint takes precedence over a switch during a move. In those two
        // cases sleep adds 1 and freezing adds 2, so a frozen replacement gets 43. The ordinary
        // switch lists its kinds separately, as 34 is the opening's kind.
        const std::int32_t base = previousFainted != 0 ? 41 : duringMove != 0 ? 56 : 33;
        kind = previousFainted != 0 || duringMove != 0 ? base + (asleep ? 1 : frozen ? 2 : 0)
                                                       : (asleep ? 35 : frozen ? 36 : 33);
    }
    BattleEvent_Begin(side, kind);
    Say(side, message);
    if (Battle_HasTrainerReactions(side) != 0) {
        TrainerLine(side, line);
    }
    BattleEvent_Next();
}

// ---- 4. end of turn ----

void Battle_EndTurnDelayedAttack(void) {
    ForEachSide(DelayedAttack);
}

void Battle_EndTurnWeather(void) {
    BattleSetup& setup = *gBattle.setup;
    const std::int32_t kind = setup.weather;
    // The range check also protects the tables below, which are indexed with kind - 1.
    if (kind < 1 || kind > 3) {
        return;
    }
    const std::uint8_t was = setup.weatherTurns--;
    // The last turn only announces the end and deals no damage: weatherTurns of 5 gives four turns
    // of weather and ends on the fifth.
    if (was == 1) {
        constexpr std::int32_t kEndMessages[] = {33, 58, 176};
        constexpr std::int32_t kEndKinds[] = {53, 52, 51};
        Report(0, kEndMessages[kind - 1], kEndKinds[kind - 1]);
        setup.weather = 0;
        return;
    }
    constexpr std::int32_t kMessages[] = {34, 59, 177};
    constexpr std::int32_t kKinds[] = {50, 49, 48};
    Report(0, kMessages[kind - 1], kKinds[kind - 1]);
    if (kind == 3) {
        ForEachSide(WeatherDamage);
    }
}

void Battle_EndTurnBinding(void) {
    ForEachSide(Binding);
}

void Battle_EndTurnCountdownKnockOut(void) {
    ForEachSide(CountdownKnockOut);
}

void Battle_EndTurnHoldEffect3(void) {
    ForEachSide(HoldEffect3);
}

void Battle_EndTurnHoldEffect6(void) {
    ForEachSide(HoldEffect6);
}

void Battle_EndTurnThaw(void) {
    ForEachSide(Thaw);
}

void Battle_EndTurnSideCountdown(void) {
    ForEachSide(StatusGuard);
}

void Battle_EndTurnScreens(void) {
    ForEachSide(Screens);
}

void Battle_EndTurnHoldEffect1(void) {
    ForEachSide(HoldEffect1);
}

void Battle_EndTurnMoveLock(void) {
    ForEachSide(MoveLock);
}

void Battle_RunEndOfTurn(void) {
    // The order is part of the rules. Battle_CheckBothFainted follows each step that takes hit
    // points, so it also stands ahead of HoldEffect3, which heals without testing for 0 hit points
    // itself. A new step that can hurt a member needs the same check after it.
    static void (*const kSteps[])(void) = {
        Battle_CheckBothFainted,         Battle_EndTurnDelayedAttack, Battle_CheckBothFainted,
        Battle_EndTurnWeather,           Battle_CheckBothFainted,     Battle_EndTurnBinding,
        Battle_CheckBothFainted,         Battle_EndTurnCountdownKnockOut, Battle_CheckBothFainted,
        Battle_EndTurnHoldEffect3,       Battle_EndTurnHoldEffect6,   Battle_EndTurnThaw,
        Battle_EndTurnSideCountdown,     Battle_EndTurnScreens,       Battle_EndTurnHoldEffect1,
        Battle_EndTurnMoveLock,
    };
    for (const auto step : kSteps) {
        step();
    }
}

} // extern "C"
