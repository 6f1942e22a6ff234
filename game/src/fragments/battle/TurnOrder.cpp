// The order of a turn's two actions and the turn itself, the rules' opening and the command request
// before each turn. Everything runs on the rules' thread; each wait hands over to the battle loop
// until it has shown what was queued.
//
// Index: 1. helpers / 2. opening and command requests / 3. turn order / 4. actions / 5. the turn

#include "game/fragments/battle/TurnOrder.h"

#include "BattleInternal.h"
#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/PartySwitching.h"
#include "game/fragments/battle/StatStages.h"
#include "game/fragments/battle/StatusConditions.h"
#include "game/fragments/battle/TurnEnd.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/CrossCheck.h"

#include <cstring>

using namespace Game::Battle;

namespace {

// ---- 1. helpers ----

constexpr std::uint8_t kNoCommand = 0xFF;
constexpr std::int32_t kRageItem = 152;
constexpr std::int32_t kLastPriorityMove = 233;
constexpr std::int32_t kQuickHoldEffect = 74;
constexpr std::int32_t kSessionKindWithoutSplit = 5;

// Tested on the current hp, so the answer changes within a turn. The turn code calls this again
// after each action and after residual damage and keeps no earlier result.
bool Standing(std::int32_t side) {
    return MonOf(side).hp != 0;
}

// Commands from 4 up count as a switch. The byte addition wraps, so kNoCommand (0xFF) becomes 0
// and reads as no switch, while 3 gives 4 (no) and 4 gives 5 (yes).
bool Switching(std::int32_t side) {
    return static_cast<std::uint8_t>(SideOf(side).action + 1) >= 5;
}

void CountTurn(std::int32_t side) {
    ++SideOf(side).turnsInBattle;
}

void Announce(std::int32_t side) {
    BattleEvent_Begin(side, 91);
    BattleEvent_SetChange(side, 0, 0, BATTLE_CHANGE_FLASH);
}

// The second side's opening event depends on its state: 8 when asleep, 9 when frozen, 7 otherwise.
// Sleep is tested before freezing.
void AnnounceSecond(std::int32_t side) {
    BattleEvent_Begin(side, IsAsleep(side) ? 8 : IsFrozen(side) ? 9 : 7);
    BattleEvent_SetChange(side, 0, 0, BATTLE_CHANGE_FLASH);
}

// Works on the opponent of the side that has just acted. Its protect and endure flags cover a
// single action against it, so they end here, along with its faint link.
void ClearAfterAction(std::int32_t side) {
    Battler& o = BattlerOf(1 - side);
    o.flagsA = static_cast<std::uint8_t>(o.flagsA & ~(BATTLER_A_PROTECT | BATTLER_A_ENDURE));
    o.flagsD = static_cast<std::uint8_t>(o.flagsD & ~BATTLER_D_FAINT_LINK);
}

// The side's own faint link ends as its action begins, so a link set by its previous action holds
// until this point. The clean-up afterwards runs even when Battle_RunAction returns early.
void Act(std::int32_t side) {
    BattlerOf(side).flagsD = static_cast<std::uint8_t>(BattlerOf(side).flagsD & ~BATTLER_D_FAINT_LINK);
    Battle_RunAction(side);
    ClearAfterAction(side);
}

// Callers treat false as this side having fainted from the damage and name the other side as the
// winner.
bool Residual(std::int32_t side) {
    return Battle_ApplyResidualDamage(side) != 0;
}

// Winner w: the other side fainted.
void Faint(std::int32_t winner) {
    Battle_HandleFaint(winner);
}

void Wait() {
    Battle_WaitForShown();
}

// The second action of a turn whose first one was F's: cases 1 to 3 after F's action.
void AfterFirst(std::int32_t first) {
    const std::int32_t second = 1 - first;
    // The order of the tests matters: residual damage is dealt to the first side only if both
    // sides survived its action, because && stops at the first failure.
    if (Standing(second) && Standing(first) && Residual(first)) {
        Wait();
        CountTurn(0);
        AnnounceSecond(second);
        Act(second);
        // The opponent's fall is looked at first. When the second action brings both sides down,
        // the second side is therefore the winner passed on, and no residual damage is applied.
        if (!Standing(first)) {
            Faint(second);
        } else if (!Standing(second) || !Residual(second)) {
            Faint(first);
        }
        Wait();
        CountTurn(1);
        return;
    }
    // Reached when the first action or its residual damage ended the turn early, so the second
    // side doesn't act. If both are down, the first side counts as the winner.
    Faint(!Standing(second) ? first : second);
    Wait();
    CountTurn(0);
}

// Trying the quick hold effect of a side: 1 when it wins the first action.
bool QuickItemWins(std::int32_t item) {
    // A random byte is drawn only for an item with this effect, so the number of draws depends on
    // what is held. A parameter of 64 wins for bytes 0 to 63, 64 cases in 256.
    return Item_GetEffect(item) == kQuickHoldEffect && BattleRandom_NextByte() < Item_GetParam(item);
}

// Brings one side to its state at the start of a battle. It also writes to the opponent's Battler,
// so the whole start state holds only after it has run for both sides.
void ClearForStart(std::int32_t s) {
    BattleSide& side = SideOf(s);
    side.action = kNoCommand;
    side.chosenMove = 0;
    side.turnsInBattle = 0;
    side.conditionFlags = 0;
    std::memset(side.conditionTurns, 0, sizeof side.conditionTurns);
    side.acted = 0;
    Battler& b = BattlerOf(s);
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(&b);
    // Clears bytes 13 to 27 inclusive, 15 in all; byte 28 is skipped and byte 29 is cleared below.
    // The range is tied to the layout of Battler, so moving a field there changes what gets reset.
    std::memset(bytes + 13, 0, 27 - 13 + 1);
    bytes[29] = 0;
    b.disabledMove = 0;
    b.lastMove = 0;
    b.lastMoveCopy = 0;
    b.evasionRaise = 0;
    Battle_ResetStages(s);
    b.rulesState72 = MonOf(s).hp;
    Battler& o = BattlerOf(1 - s);
    // Whatever the opponent held on this side, binding turns and the trapping flag, ends with the
    // reset.
    o.bindingTurns = 0;
    o.lastMove = 0;
    o.flagsD = static_cast<std::uint8_t>(o.flagsD & ~BATTLER_D_TRAPPING);
}

} // namespace

extern "C" {

// ---- 2. opening and command requests ----

void Battle_UpdateSideAiFlags(void) {
    const bool sessionSplits = MatchSession_GetKind() != kSessionKindWithoutSplit;
    for (std::int32_t s = 0; s < 2; ++s) {
        // A side is split only when its control mode is 2 and the session kind is not 5; the
        // session is the same for both sides, so it is asked once before the loop.
        SideOf(s).split = SideOf(s).controlMode == 2 && sessionSplits ? 1 : 0;
    }
}

void Battle_StartRules(void) {
    BattleSetup& setup = *gBattle.setup;
    // A battle with a record takes the record's seed, so it starts from the same random sequence.
    // Seeding comes before the other steps, and an extra or missing draw later shifts all results
    // after it.
    BattleRandom_Seed(setup.record != nullptr ? setup.record->seed : gBattle.seed);
    Battle_UpdateSideAiFlags();
    setup.weather = 0;
    setup.weatherTurns = 0;
    setup.resultByte = 0;
    setup.opening = 1;
    // Unused log entries read as 0xFF, the same value as an empty command.
    std::memset(setup.log, 0xFF, sizeof setup.log);
    for (std::int32_t s = 0; s < 2; ++s) {
        ClearForStart(s);
    }
    // A demonstration skips the send-out events for both sides, but the state above has been reset
    // all the same.
    if (setup.demonstration == 0) {
        for (std::int32_t s = 0; s < 2; ++s) {
            BattleEvent_SetChange(s, 0, SideOf(s).inPlay, BATTLE_CHANGE_SEND_OUT);
            Battle_AnnounceSendOut(s, 0, 0);
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        BattlerOf(s).flagsA = static_cast<std::uint8_t>(BattlerOf(s).flagsA & 0x7F);
    }
}

// Resets the BattleSide fields that ClearForStart also resets, but leaves the Battler, its stages
// and the opponent as they are.
void Battle_ResetSideCommand(int32_t side) {
    BattleSide& s = SideOf(side);
    s.action = kNoCommand;
    s.chosenMove = 0;
    s.turnsInBattle = 0;
    s.conditionFlags = 0;
    std::memset(s.conditionTurns, 0, sizeof s.conditionTurns);
    s.acted = 0;
}

// More than a query: it clears the flinch flag on the way. The recharge test returns first, so a
// recharging side keeps that flag as it was.
int32_t Battle_CanChooseCommand(int32_t side) {
    Battler& b = BattlerOf(side);
    if ((b.flagsC & BATTLER_C_MUST_RECHARGE) != 0) {
        return 0;
    }
    b.flagsB = static_cast<std::uint8_t>(b.flagsB & ~BATTLER_B_FLINCH);
    if ((b.flagsB & (BATTLER_B_RAMPAGE | BATTLER_B_CHARGING)) != 0) {
        return 0;
    }
    return (b.flagsA & 0x40) == 0 ? 1 : 0;
}

uint8_t Battle_PrepareCommandRequest(int32_t side) {
    if (side == 0) {
        Port_XcheckCommandPhase();
    }
    Game::Tell(&GameApplication::Cheats_IsStatusGood, side);
    // The old command is dropped before the menu is decided. A side that gets no menu thus stays
    // at 0xFF, which Switching reads as no switch.
    SideOf(side).action = kNoCommand;
    Battler& b = BattlerOf(side);
    const std::uint8_t mode = Battle_CanChooseCommand(side) != 0 ? 1 : kMenuNone;
    // A storing side may still get mode 1, yet it loses its protect, rage and escalating-hit
    // counters and its rolling flag just like a side without a menu.
    if (mode == kMenuNone || (b.flagsB & BATTLER_B_STORING) != 0) {
        CounterOf(side, BATTLER_PROTECT_COUNTER) = 0;
        CounterOf(side, BATTLER_RAGE_COUNTER) = 0;
        CounterOf(side, BATTLER_ESCALATING_HITS) = 0;
        b.flagsC = static_cast<std::uint8_t>(b.flagsC & ~BATTLER_C_ROLLING);
    }
    return mode;
}

void Battle_ApplyTurnStartItems(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        MonRecord& m = MonOf(s);
        if (m.heldItem != kRageItem) {
            continue;
        }
        // The item is used up before its effects, so it can't trigger again on a later turn.
        m.heldItem = 0;
        Battler& b = BattlerOf(s);
        b.flagsB = static_cast<std::uint8_t>(b.flagsB | 0x80);
        // The low two bits of the byte add 0 to 3, giving 2 to 5 turns of confusion. A byte of
        // 0x07 gives 2 + 3 = 5.
        CounterOf(s, BATTLER_CONFUSION_TURNS) = static_cast<std::uint8_t>(2 + (BattleRandom_NextByte() & 3));
        Battle_ChangeOwnStage(s, 0, 2, 0);
        // The name slots are filled before the two messages that are queued next.
        SetNickname(kArgAttackerName, s);
        Message_SetArgString(kArgDefenderItem, Item_GetName(kRageItem));
        Say(s, 151);
        Say(s, 94);
        BattleEvent_Begin(s, 65);
        BattleEvent_Next();
    }
}

// ---- 3. turn order ----

uint8_t Battle_GetMovePriority(int32_t side) {
    const std::int32_t move = SideOf(side).chosenMove;
    // This move ranks at 0, below the default of 1, whatever its effect is; it is caught before
    // the table is searched.
    if (move == kLastPriorityMove) {
        return 0;
    }
    const std::int32_t effect = Move_GetEffect(move);
    // The table holds pairs of effect and priority, ended by 0xFF or by its size. Testing i + 1
    // keeps the second byte of a pair inside the table. The first matching pair counts.
    for (std::int32_t i = 0; i + 1 < BATTLE_PRIORITY_TABLE_BYTES && gBattlePriorityTable[i] != 0xFF; i += 2) {
        if (gBattlePriorityTable[i] == effect) {
            return gBattlePriorityTable[i + 1];
        }
    }
    return 1;
}

int32_t Battle_ComparePriority(void) {
    const std::uint8_t p0 = Battle_GetMovePriority(0);
    const std::uint8_t p1 = Battle_GetMovePriority(1);
    // 0 is a tie, 1 means side 0 and 2 means side 1. Battle_DecideTurnOrder returns 1 and 2
    // unchanged as the turn order.
    return p0 == p1 ? 0 : p0 > p1 ? 1 : 2;
}

int32_t Battle_CompareSpeed(void) {
    Game::Tell(&GameApplication::Enh_NoteOrderBySpeed);
    const std::uint16_t s0 = BattlerOf(0).stats[2];
    const std::uint16_t s1 = BattlerOf(1).stats[2];
    if (s0 != s1) {
        return s0 > s1 ? 1 : 2;
    }
    // Equal speeds are settled by the top bit of one byte: 0 to 127 gives side 0, 128 to 255 side
    // 1. Unequal speeds draw nothing.
    return (BattleRandom_NextByte() & 0x80) == 0 ? 1 : 2;
}

// Rules are tried from strongest to weakest: switching, move priority, quick items, speed. The
// first that decides returns, so later ones make no random draws.
int32_t Battle_DecideTurnOrder(void) {
    const bool switching0 = Switching(0);
    const bool switching1 = Switching(1);
    if (switching0 || switching1) {
        return switching0 && switching1 ? BATTLE_TURN_BOTH_SWITCH
               : switching0             ? BATTLE_TURN_SIDE0_SWITCHES
                                        : BATTLE_TURN_SIDE1_SWITCHES;
    }
    const std::int32_t priority = Battle_ComparePriority();
    if (priority != 0) {
        return priority;
    }
    const std::int32_t items[2] = {MonOf(0).heldItem, MonOf(1).heldItem};
    // The low bit picks whose item is tried first, so neither side gains from its position when
    // both hold one. The draw is made even if neither does.
    const std::int32_t first = (BattleRandom_NextByte() & 1) != 0 ? 0 : 1;
    if (QuickItemWins(items[first])) {
        return first + 1;
    }
    if (QuickItemWins(items[1 - first])) {
        // The other side's code: with first = 0 this is 2 (side 1), with first = 1 it is 1 (side
        // 0).
        return 2 - first;
    }
    return Battle_CompareSpeed();
}

// ---- 4. actions ----

void Battle_RunScript(void) {
    MoveScript_Run();
}

void Battle_RunAction(int32_t side) {
    // A side marked as having acted, as Battle_SwitchSide does, makes no move here.
    if (SideOf(side).acted != 0) {
        return;
    }
    MoveContext& c = Ctx();
    c.attacker = static_cast<std::uint8_t>(side);
    c.defender = static_cast<std::uint8_t>(1 - side);
    c.attackerItem = MonOf(side).heldItem;
    c.defenderItem = MonOf(1 - side).heldItem;
    SetNames(side);
    Message_SetArgString(kArgDefenderItem, Item_GetName(c.defenderItem));
    // Cleared before the check, so that a cancel left from an earlier action can't stop this one.
    // The attacker, defender and items are in place by then, and the move is loaded only if the
    // check lets it through.
    c.cancelled = 0;
    Battle_CheckBeforeMove();
    if (c.cancelled != 0) {
        return;
    }
    Battle_LoadChosenMove();
    MoveScript_Run();
}

int32_t Battle_RunActionAndCheck(int32_t side) {
    Act(side);
    if (Standing(1 - side) && Standing(side) && Residual(side)) {
        return 0;
    }
    // The acting side wins if it still stands, otherwise the other does, also when both are down.
    // A return of 1 tells the caller that a faint was handled.
    Faint(Standing(side) ? side : 1 - side);
    return 1;
}

// Two separate tests, so a double faint is handled twice, side 0's fall first.
void Battle_CheckBothFainted(void) {
    if (!Standing(0)) {
        Faint(1);
    }
    if (!Standing(1)) {
        Faint(0);
    }
}

void Battle_SwitchSide(int32_t side) {
    // Set before the switch; while it stays set, the Act that follows in Battle_RunTurn skips the
    // move and does just its flag clean-up.
    SideOf(side).acted = 1;
    Battle_Withdraw(side);
    Battle_SwitchToChosen(side);
}

// ---- 5. the turn ----

void Battle_RunTurn(void) {
    std::int32_t order = Battle_DecideTurnOrder();
    Game::Tell(&GameApplication::Enh_OnTurnOrder, order);
    // The cheat may replace the decided order and gets that order as its default; the earlier hook
    // has seen the undisturbed one.
    order = Game::Ask(&GameApplication::Cheats_IsMoveFirst, order, order);
    MoveContext& c = Ctx();
    switch (order) {
    case BATTLE_TURN_SIDE0_FIRST:
    case BATTLE_TURN_SIDE1_FIRST: {
        // Order values 1 and 2 stand for sides 0 and 1.
        const std::int32_t first = order - 1;
        c.firstMover = static_cast<std::uint8_t>(first);
        Announce(first);
        Act(first);
        AfterFirst(first);
        break;
    }
    case BATTLE_TURN_SIDE0_SWITCHES:
        c.firstMover = 0;
        Announce(0);
        Battle_SwitchSide(0);
        Act(0);
        AfterFirst(0);
        break;
    // Side 1 has its turn counted before side 0 in this branch, whereas AfterFirst counts side 0
    // first.
    case BATTLE_TURN_SIDE1_SWITCHES:
        c.firstMover = 1;
        Announce(1);
        Battle_SwitchSide(1);
        Act(1);
        if (!Standing(0)) {
            Faint(1);
        } else if (!Standing(1) || !Residual(1)) {
            Faint(0);
        } else {
            Wait();
            CountTurn(1);
            AnnounceSecond(0);
            Act(0);
            if (!Standing(1)) {
                Faint(0);
            } else if (!Standing(0) || !Residual(0)) {
                Faint(1);
            }
            Wait();
            CountTurn(0);
            break;
        }
        Wait();
        CountTurn(1);
        break;
    default: {
        // With two switches, the low bit of a random byte picks who goes first, without regard to
        // speed.
        const std::int32_t f = BattleRandom_NextByte() & 1;
        const std::int32_t g = 1 - f;
        Announce(f);
        Battle_SwitchSide(f);
        Wait();
        CountTurn(f);
        AnnounceSecond(g);
        Battle_SwitchSide(g);
        Act(g);
        if (!Standing(f)) {
            Faint(g);
        } else if (!Standing(g) || !Residual(g)) {
            Faint(f);
        }
        Wait();
        CountTurn(g);
        Act(f);
        // Side f takes its residual damage here, after g has taken its own, and only if both still
        // stand.
        if (Standing(g) && Standing(f) && Residual(f)) {
            Wait();
            break;
        }
        Faint(Standing(g) ? g : f);
        Wait();
        break;
    }
    }
}

} // extern "C"
