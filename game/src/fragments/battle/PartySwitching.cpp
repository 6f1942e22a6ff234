// A side's party in battle: the counts, the switch targets, putting a member in play, what a switch
// clears, the normal and the move-driven switches and the commands that depend on the party.
//
// Index: 1. counts / 2. clearing / 3. sending out and switching / 4. commands

#include "game/fragments/battle/PartySwitching.h"

#include "BattleInternal.h"
#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/fragments/battle/StatStages.h"
#include "game/fragments/battle/TurnEnd.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstring>

using namespace Game::Battle;

namespace {

// Counts a side's able members, decides which of them may come in, and swaps the member in play.
// Battle_SendOut is the core step: it points the side at a roster record and copies that record
// into the battler, while the switch functions around it differ in how much battle state they wipe
// and how much they carry over. The move commands test the counts before they change anything and
// fail when too few members are able. In a split battle the roster is cut at splitIndex, and a
// switch has to cross into the other group.
constexpr std::int32_t kStatCount = 5;
constexpr std::uint16_t kStatMax = 999;

bool InFirstGroup(const BattleSide& s, std::int32_t position) {
    return position < s.splitIndex;
}

// The bounds [from, to) of the active group (first: the group of the member in play).
void GroupBounds(std::int32_t side, bool active, std::int32_t& from, std::int32_t& to) {
    const BattleSide& s = SideOf(side);
    // The comparison flips the group when active is false. With splitIndex 3 and member 4 in play,
    // active gives [3, party size) and inactive gives [0, 3).
    const bool first = InFirstGroup(s, s.inPlay) == active;
    from = first ? 0 : s.splitIndex;
    to = first ? s.splitIndex : PartySize(side);
}

// The opponent's hold on a member leaving: its copy source, its binding and its trapping.
void ClearOpponentHold(std::int32_t side) {
    Battler& o = BattlerOf(1 - side);
    o.lastMove = 0;
    o.bindingTurns = 0;
    o.flagsD = static_cast<std::uint8_t>(o.flagsD & ~BATTLER_D_TRAPPING);
}

// The lower bound matters after the status cuts: a stat of 3 divided by 4 is 0, and this makes it
// 1.
std::uint16_t Clamp(std::uint32_t value) {
    return static_cast<std::uint16_t>(std::clamp<std::uint32_t>(value, 1, kStatMax));
}

// Attacker's active group (split side) or party, as the commands count it.
std::int32_t AbleForCommand(std::int32_t side) {
    return SideOf(side).split != 0 ? Battle_CountAbleInGroup(side) : Battle_CountAbleMembers(side);
}

void PlainFailure(std::int32_t side) {
    Say(side, 181);
    StatusPose(side);
    BattleEvent_Next();
}

} // namespace

extern "C" {

// ---- 1. counts ----

uint8_t Battle_CountAbleInRange(int32_t side, int32_t from, int32_t to) {
    std::int32_t count = 0;
    // The range is cut to the roster's bounds, so a caller's wider range cannot index outside it,
    // and an empty range counts 0.
    for (std::int32_t p = std::max(from, 0); p < std::min(to, BATTLE_ROSTER_MEMBERS); ++p) {
        count += SideOf(side).roster[p].hp != 0 ? 1 : 0;
    }
    return static_cast<std::uint8_t>(count);
}

uint8_t Battle_CountAbleMembers(int32_t side) {
    const std::uint8_t count = Battle_CountAbleInRange(side, 0, PartySize(side));
    // The count is also stored in the side, so even a plain query such as Battle_CanSwitch
    // refreshes membersAble. The group counts used in split battles leave that field alone.
    SideOf(side).membersAble = count;
    return count;
}

uint8_t Battle_CountAbleInGroup(int32_t side) {
    std::int32_t from = 0;
    std::int32_t to = 0;
    GroupBounds(side, true, from, to);
    return Battle_CountAbleInRange(side, from, to);
}

uint8_t Battle_CountAbleInOtherGroup(int32_t side) {
    std::int32_t from = 0;
    std::int32_t to = 0;
    GroupBounds(side, false, from, to);
    return Battle_CountAbleInRange(side, from, to);
}

uint8_t Battle_CountAbleInActiveGroup(int32_t side) {
    return SideOf(side).split != 0 ? Battle_CountAbleInGroup(side) : Battle_CountAbleMembers(side);
}

int32_t Battle_CanSwitch(int32_t side) {
    if (SideOf(side).split != 0) {
        return Battle_CountAbleInOtherGroup(side) != 0 ? 1 : 0;
    }
    // The member in play is part of this count if it still has HP, hence more than one. The split
    // case above counts a group that does not hold that member, so one is enough there.
    return Battle_CountAbleMembers(side) > 1 ? 1 : 0;
}

int32_t Battle_CanForceSwitch(int32_t side) {
    return Battle_IsFirstMover() != 0 ? 0 : Battle_CanSwitch(side);
}

int32_t Battle_IsInvalidSwitchTarget(int32_t side, int32_t position) {
    const BattleSide& s = SideOf(side);
    // The bounds are tested before the HP, so roster is never read at a position outside the
    // party.
    if (position == s.inPlay || position < 0 || position >= PartySize(side) || s.roster[position].hp == 0) {
        return 1;
    }
    // In a split battle a member of the group already in play is refused too: with splitIndex 3
    // and member 0 in play, 1 and 2 are invalid while 3 and up can be valid.
    return s.split != 0 && InFirstGroup(s, position) == InFirstGroup(s, s.inPlay) ? 1 : 0;
}

// ---- 2. clearing ----

void Battle_ClearInfatuations(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        BattlerOf(s).flagsC = static_cast<std::uint8_t>(BattlerOf(s).flagsC & ~BATTLER_C_INFATUATED);
    }
}

// Wipes the battler's flags, counters and move memory but not its stats, stored damage or chosen
// move. Callers that need those reset do it themselves.
void Battle_ClearVolatile(int32_t side) {
    Battler& b = BattlerOf(side);
    b.lastMove = 0;
    b.lastMoveCopy = 0;
    b.flagsA = 0;
    b.flags14 = 0;
    b.flagsB = 0;
    b.flagsC = 0;
    b.flagsD = 0;
    CounterOf(side, BATTLER_DISABLE) = 0;
    CounterOf(side, BATTLER_PROTECT_COUNTER) = 0;
    CounterOf(side, BATTLER_RAGE_COUNTER) = 0;
    CounterOf(side, BATTLER_ESCALATING_HITS) = 0;
    b.disabledMove = 0;
    b.evasionRaise = 0;
    b.bindingTurns = 0;
}

void Battle_ResetOnSwitchOut(int32_t side) {
    Battle_ClearVolatile(side);
    ClearOpponentHold(side);
    SideOf(side).turnsInBattle = 0;
}

void Battle_PutInMember(int32_t side, int32_t position) {
    Battler& b = BattlerOf(side);
    Battler& o = BattlerOf(1 - side);
    b.lastMove = 0;
    b.lastMoveCopy = 0;
    b.bindingTurns = 0;
    o.lastMove = 0;
    o.lastMoveCopy = 0;
    SideOf(side).chosenMove = 0;
    // Battle_SendOut loads the record but resets none of the flags or counters itself, so the
    // clearing below is what keeps the previous member's state off the newcomer.
    Battle_SendOut(side, position);
    Battle_ClearVolatile(side);
    o.bindingTurns = 0;
    o.flagsD = static_cast<std::uint8_t>(o.flagsD & ~BATTLER_D_TRAPPING);
    SideOf(side).turnsInBattle = 0;
    Battle_ResetStages(side);
    // Battle_ClearVolatile covered this side only; this also ends the infatuation of the opponent.
    Battle_ClearInfatuations();
}

void Battle_LogResult(int32_t side, int32_t value) {
    std::uint8_t* log = gBattle.setup->log;
    constexpr std::int32_t kLast = sizeof gBattle.setup->log - 1;
    std::int32_t at = 0;
    // 0xFF marks a free entry. The scan stops at the last entry even when none is free, so a full
    // log has its last entry overwritten instead of running past the end.
    while (at < kLast && log[at] != 0xFF) {
        ++at;
    }
    // The side goes in the high four bits and the value's low four bits below it: side 1 with
    // value 3 is stored as 0x13.
    log[at] = static_cast<std::uint8_t>(side << 4 | (value & 15));
}

// ---- 3. sending out and switching ----

void Battle_SendOut(int32_t side, int32_t member) {
    BattleSide& s = SideOf(side);
    // A member number out of range is pulled to the nearest roster slot, so the pointer set below
    // stays inside the roster. Whether that member is able is for the caller to check.
    const std::int32_t p = std::clamp<std::int32_t>(member, 0, BATTLE_ROSTER_MEMBERS - 1);
    s.inPlay = static_cast<std::uint8_t>(p);
    gBattle.active[side] = &s.roster[p];
    const MonRecord& m = s.roster[p];
    Battler& b = BattlerOf(side);
    b.species = m.species;
    b.displaySpecies = static_cast<std::uint16_t>(Mon_GetIconSpecies(&m));
    b.types[0] = Species_GetType1(m.species);
    b.types[1] = Species_GetType2(m.species);
    std::memcpy(b.moves, m.moves, sizeof b.moves);
    std::memcpy(b.pp, m.pp, sizeof b.pp);
    b.dvWord = m.dvWord;
    for (std::int32_t i = 0; i < kStatCount; ++i) {
        // sentOutStats keeps the record's values, while stats is the working copy that the
        // paralysis and burn cuts below reduce.
        b.sentOutStats[i] = m.stats[i];
        b.stats[i] = m.stats[i];
    }
    b.rulesState72 = m.hp;
    b.hue = static_cast<std::uint32_t>(Species_ComputeHue(&m));
    Game::Tell(&GameApplication::Cheats_ApplyStatCheats, side);
    if ((m.status & STATUS_PARALYSED) != 0) {
        // Paralysis quarters this stat and burn halves stats[0], both on the battler's copy, so
        // the roster record keeps its full values. A stat of 200 becomes 50 here.
        b.stats[2] = Clamp(b.stats[2] / 4u);
    }
    if ((m.status & STATUS_BURNED) != 0) {
        b.stats[0] = Clamp(b.stats[0] / 2u);
    }
    BattleAi_NoteSendOut(side);
    SetNames(side);
    BattleEvent_SetChange(side, 0, p, BATTLE_CHANGE_SEND_OUT);
}

void Battle_SendOutChosen(int32_t side) {
    // Actions from 4 up name a party position: action 4 is member 0 and action 6 is member 2.
    Battle_SendOut(side, SideOf(side).action - 4);
}

void Battle_ClearMoveLinks(int32_t side) {
    BattlerOf(0).lastMove = 0;
    BattlerOf(1).lastMove = 0;
    BattlerOf(1 - side).lastMoveCopy = 0;
    BattlerOf(side).bindingTurns = 0;
    SideOf(side).chosenMove = 0;
}

void Battle_SwitchToChosen(int32_t side) {
    Battler& b = BattlerOf(side);
    b.flagsC = static_cast<std::uint8_t>(b.flagsC & ~BATTLER_C_ROLLING);
    // Read before the send-out, because afterwards active[side] points at the newcomer and the old
    // member's HP is no longer at hand.
    const bool leftFainted = MonOf(side).hp == 0;
    Battle_SendOutChosen(side);
    Battle_ResetStages(side);
    Battle_AnnounceSendOut(side, leftFainted ? 1 : 0, 0);
    b.storedDamage = 0;
    Battle_ClearVolatile(side);
    ClearOpponentHold(side);
    Battler& o = BattlerOf(1 - side);
    SideOf(side).turnsInBattle = 0;
    SideOf(side).chosenMove = 0;
    b.flagsA = static_cast<std::uint8_t>(b.flagsA & 0x7F);
    // Only the top bit goes on the opponent's side; its other flagsA bits outlast the switch.
    o.flagsA = static_cast<std::uint8_t>(o.flagsA & 0x7F);
    Ctx().effectiveness = 0;
    Battle_StartMove(0);
    // Entry hazards come last, once the newcomer is in place and its leftover state is gone, so
    // the damage falls on the new member.
    Battle_EntryHazardDamage(side);
}

void Battle_SwitchKeepingStages(int32_t side) {
    Battle_WaitForShown();
    // Only the switching side gets the send-out menu, the other gets none. The answer is read from
    // the side's action just below, so this must come before the send-out.
    Battle_AskCommands(side == 0 ? kMenuSendOut : kMenuNone, side == 1 ? kMenuSendOut : kMenuNone, 1);
    const bool leftFainted = MonOf(side).hp == 0;
    Battle_SendOut(side, SideOf(side).action - 4);
    // The send-out has loaded the new member's plain stats. They are recalculated here with its
    // own status instead of resetting the stages, which is how the stages pass to it.
    Battle_RecalcStats(&BattlerOf(side), MonOf(side).status);
    Battle_AnnounceSendOut(side, leftFainted ? 1 : 0, 1);
    SideOf(side).chosenMove = 0;
    BattlerOf(0).lastMove = 0;
    BattlerOf(1).lastMove = 0;
    BattlerOf(side).lastMoveCopy = 0;
    Ctx().effectiveness = 0;
    Battle_EntryHazardDamage(side);
}

// ---- 4. commands ----

void MoveCmd_ForceSwitch(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    // Tested before the miss, so a move that could not work reports that nothing happens even if
    // it also missed. It also guarantees that the draw below has a valid target to find.
    if (Battle_IsFirstMover() != 0 || Battle_CanSwitch(d) == 0) {
        MoveCmd_NothingHappensTail(a);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    std::int32_t p = 0;
    do {
        // Draws 0 to 7 and repeats until the position is a legal target. Numbers beyond the party
        // are rejected rather than wrapped, so each legal member is equally likely if the bytes
        // are uniform.
        p = BattleRandom_NextByte() & 7;
    } while (Battle_IsInvalidSwitchTarget(d, p) != 0);
    HitPose(d);
    BattleEvent_Next();
    // The hit event is closed before this swap; the name, message and event after it are for the
    // newcomer, including the choice of event by its sleep or freeze.
    Battle_PutInMember(d, p);
    SetNickname(kArgDefenderName, d);
    Say(d, 69);
    BattleEvent_Begin(d, IsAsleep(d) ? 47 : IsFrozen(d) ? 46 : 45);
    BattleEvent_Next();
    Battle_EntryHazardDamage(d);
}

void MoveCmd_SetFaintLink(void) {
    const std::int32_t a = Attacker();
    // The attacker counts itself, so below 2 means no other able member is left in its group or
    // party.
    if (AbleForCommand(a) < 2) {
        MoveCmd_NothingHappensTail(a);
        return;
    }
    BattlerOf(a).flagsD = static_cast<std::uint8_t>(BattlerOf(a).flagsD | BATTLER_D_FAINT_LINK);
    SayIn(BattleEvent_Previous(), a, 130);
}

void MoveCmd_StartFaintCountdown(void) {
    const std::int32_t a = Attacker();
    const auto has = [](std::int32_t s) { return (BattlerOf(s).flagsA & BATTLER_A_KNOCK_OUT_COUNTDOWN) != 0; };
    if ((has(0) && has(1)) || AbleForCommand(a) < 2) {
        PlainFailure(a);
        return;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        // A battler already counting down keeps its number; only one without the flag starts at 4.
        // The move therefore still works when just one side is counting.
        if (!has(s)) {
            BattlerOf(s).flagsA = static_cast<std::uint8_t>(BattlerOf(s).flagsA | BATTLER_A_KNOCK_OUT_COUNTDOWN);
            BattlerOf(s).knockOutCountdown = 4;
        }
    }
    Say(a, 63);
    BattleEvent_SetPictureKind(5);
    HitPose(Defender());
    BattleEvent_Next();
    BattleEvent_Begin(a, 89);
    BattleEvent_Next();
}

void MoveCmd_SwitchOutKeepingStages(void) {
    const std::int32_t a = Attacker();
    const BattleSide& s = SideOf(a);
    const bool allowed = s.split != 0 ? Battle_CountAbleInOtherGroup(a) >= 1 : Battle_CountAbleMembers(a) >= 2;
    if (!allowed) {
        PlainFailure(a);
        return;
    }
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(a, 0);
    BattleEvent_Next();
    Game::Tell(&GameApplication::Enh_SetSideStanding, a, std::int32_t{1});
    Battle_SwitchKeepingStages(a);
    Battler& b = BattlerOf(a);
    // Asked after the switch, so it concerns the newcomer: the nightmare flag carries over only to
    // a member that is asleep.
    if (!IsAsleep(a)) {
        b.flagsA = static_cast<std::uint8_t>(b.flagsA & ~BATTLER_A_NIGHTMARE);
    }
    CounterOf(a, BATTLER_DISABLE) = 0;
    b.disabledMove = 0;
    b.flagsA = static_cast<std::uint8_t>(b.flagsA & 0x7F);
    BattlerOf(1 - a).flagsA = static_cast<std::uint8_t>(BattlerOf(1 - a).flagsA & 0x7F);
    // Battle_SwitchKeepingStages does not clear the volatile flags, so those that must not pass to
    // the newcomer are removed one by one here. The flags not named stay with the battler.
    b.flagsD = static_cast<std::uint8_t>(b.flagsD & ~(BATTLER_D_TRANSFORMED | BATTLER_D_MOVE_LOCK));
    b.lastMoveCopy = 0;
    b.bindingTurns = 0;
    BattlerOf(1 - a).bindingTurns = 0;
}

} // extern "C"
