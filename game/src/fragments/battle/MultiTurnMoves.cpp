// Moves of several turns or hits, protections of a monster or a side, and the plain commands.
//
// Index: 1. stored damage / 2. multi-hit / 3. two-turn moves / 4. rampage, rolling, binding /
//        5. protect and endure / 6. side and monster protections / 7. plain commands

#include "game/fragments/battle/MultiTurnMoves.h"

#include "MoveInternal.h"

#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleAi.h"

#include <algorithm>
#include <cstdint>

using namespace Game::Battle;

namespace {

constexpr std::int32_t kReactWeather = 16;
// Turns given to either screen when it goes up.
constexpr std::uint8_t kSideConditionTurns = 5;

// One counter byte per side serves storing, multi-hit and rampage alike. Starting one of them
// overwrites whatever another had left there.
std::uint8_t& TurnCounter(std::int32_t side) {
    return CounterOf(side, BATTLER_TURN_COUNTER);
}

// The cast is needed because ~ and & work on int, while the flags are a single byte.
void Clear(std::uint8_t& flags, std::uint8_t bits) {
    flags = static_cast<std::uint8_t>(flags & ~bits);
}

// The side's own announcement of a state it put up: the message, its status pose, commit.
void SayWithStatusPose(std::int32_t side, std::int32_t message) {
    Say(side, message);
    StatusPose(side);
    BattleEvent_Next();
}

// The move shown with event kind 0 for the side.
void MoveShown(std::int32_t side) {
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(side, 0);
}

// A state put on the defender: the message, picture kind 5, the move with its hit pose, commit.
void ShownOnDefender(std::int32_t speaker, std::int32_t message) {
    Say(speaker, message);
    BattleEvent_SetPictureKind(5);
    HitPose(Defender());
    BattleEvent_Next();
}

} // namespace

extern "C" {

// ---- 1. stored damage ----

void MoveCmd_StartStoring(void) {
    // Begins storing with an empty total and a count of 2 or 3: the low random bit is joined to 2.
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    b.flagsB |= BATTLER_B_STORING;
    b.storedDamage = 0;
    TurnCounter(a) = static_cast<std::uint8_t>((BattleRandom_NextByte() & 1) | 2);
    MoveScript_EndAfterCurrent();
}

// Counts the storing down and releases it at zero. A count of 2 gives one waiting turn, then the
// release; 3 gives two. Without the storing flag it does nothing, and the script runs on.
void MoveCmd_ContinueStoring(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    if ((b.flagsB & BATTLER_B_STORING) == 0) {
        return;
    }
    std::uint8_t& turns = TurnCounter(a);
    turns = static_cast<std::uint8_t>(turns - 1);
    if (turns != 0) {
        SayWithStatusPose(a, 53);
        MoveScript_EndAfterCurrent();
        return;
    }
    Clear(b.flagsB, BATTLER_B_STORING);
    Say(a, 54);
    c.power = 1;
    // The release deals double the stored total: 120 gives 240. From 32768 up the double would no
    // longer fit 16 bits, so it is held at 65535.
    c.damage = b.storedDamage > 32767 ? 65535 : static_cast<std::int32_t>(2 * b.storedDamage);
    // With nothing stored the release counts as a miss.
    if (b.storedDamage == 0) {
        c.missed = 1;
    }
    // Cleared only now, because the damage and the miss test above both read the total.
    b.storedDamage = 0;
    b.calledMove = 0;
    c.move = 117;
    MoveScript_SkipPast(27);
}

// ---- 2. multi-hit ----

void MoveCmd_MultiHit(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    std::uint8_t& turns = TurnCounter(a);
    if ((b.flagsB & BATTLER_B_MULTI_HIT) != 0) {
        turns = static_cast<std::uint8_t>(turns - 1);
        if (turns == 0) {
            Clear(b.flagsB, BATTLER_B_MULTI_HIT);
            // While the multi-hit flag is set, storedDamage holds the number of hits rather than
            // damage. It is emptied here so that the field is free again.
            const std::uint32_t hits = b.storedDamage;
            b.storedDamage = 0;
            if (c.move == 251) {
                BattleEvent_SetPairIn(BattleEvent_Previous(), static_cast<std::int32_t>(hits), 0);
                BattleEvent_SetMove(c.move);
                BattleEvent_Begin(a, 40);
                BattleEvent_Next();
            }
            return;
        }
        MoveScript_RewindTo(3);
        return;
    }
    b.flagsB |= BATTLER_B_MULTI_HIT;
    std::int32_t hits = 0;
    switch (c.effect) {
    case 44:
    case 77:
        // Two strikes: the one already made and a single repeat.
        turns = 1;
        hits = 2;
        break;
    case 104: {
        std::int32_t drawn = 0;
        // A zero is drawn again, which leaves 1, 2 or 3 strikes.
        do {
            drawn = BattleRandom_NextByte() & 3;
        } while (drawn == 0);
        // A draw of 1 needs no repeat, so the flag goes down again and the script carries on
        // without a rewind.
        if (drawn == 1) {
            Clear(b.flagsB, BATTLER_B_MULTI_HIT);
            b.storedDamage = 1;
            BattleEvent_SetPairIn(BattleEvent_Marked(1), 1, 0);
            return;
        }
        turns = static_cast<std::uint8_t>(drawn - 1);
        hits = drawn;
        break;
    }
    case 154: {
        // One strike a member: the count byte of an edited set-up may say more than the roster holds.
        const std::int32_t members = PartySize(a);
        // With a single member nothing is left to repeat. The message appears only if repeat is
        // still 0, but the script ends either way.
        if (members <= 1) {
            Clear(b.flagsB, BATTLER_B_MULTI_HIT);
            BattleEvent_SetPairIn(BattleEvent_Previous(), 1, 0);
            if (c.repeat == 0) {
                MoveCmd_NothingHappensTail(a);
            }
            MoveScript_EndAfterCurrent();
            return;
        }
        // The repeats follow the roster, while the number reported counts able members only: with
        // 6 members and 4 able, there are 5 repeats and a reported 4.
        turns = static_cast<std::uint8_t>(members - 1);
        hits = std::min<std::int32_t>(SideOf(a).membersAble, members);
        break;
    }
    default: {
        // 2 and 3 hits with 3/8 each, 4 and 5 with 1/8 each.
        std::uint8_t byte = BattleRandom_NextByte();
        if ((byte & 2) != 0) {
            byte = BattleRandom_NextByte();
        }
        const std::int32_t drawn = byte & 3;
        // A draw of 3 gives 4 repeats and 5 hits in all.
        turns = static_cast<std::uint8_t>(drawn + 1);
        hits = drawn + 2;
        break;
    }
    }
    // Both values must be in place before the rewind, because the next call sees the flag and only
    // counts down.
    b.storedDamage = static_cast<std::uint32_t>(hits);
    MoveScript_RewindTo(3);
}

void MoveCmd_CheckRepeatHit(void) {
    if (Ctx().repeat == 0) {
        MoveCmd_NothingHappensTail(Attacker());
    }
}

// ---- 3. two-turn moves ----

void MoveCmd_ChargeTurn(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    if (IsAsleep(a)) {
        MoveCmd_NothingHappensTail(a);
        MoveScript_EndAfterCurrent();
        return;
    }
    // The last move is recorded only while calledMove is 0.
    if (b.calledMove == 0) {
        b.lastMove = c.move;
        b.lastMoveCopy = c.move;
        BattleEvent_Next();
    }
    c.damage = 0;
    BattleEvent_SetMessageSide(a, 0);
    BattleEvent_SetMove(c.move);
    struct Charge {
        std::uint8_t move;
        std::int32_t message, kind;
    };
    static constexpr Charge kCharges[] = {{13, 81, 22}, {19, 105, 26}, {76, 170, 23},
                                          {91, 36, 27}, {130, 158, 24}, {143, 55, 25}};
    // A move that is not in the table shows no charge message or pose, but still enters the
    // charging state below.
    for (const Charge& charge : kCharges) {
        if (charge.move == c.move) {
            BattleEvent_AddMessage(charge.message);
            BattleEvent_Begin(a, charge.kind);
            break;
        }
    }
    b.flagsB |= BATTLER_B_CHARGING;
    // Moves 19 and 91 also take the user off the field for the wait; the release clears these
    // flags together with the charge.
    if (c.move == 19) {
        b.flagsB |= BATTLER_B_AIRBORNE;
    } else if (c.move == 91) {
        b.flagsB |= BATTLER_B_UNDERGROUND;
    }
    BattleEvent_Next();
    // Effect 145 goes on to the script's next section in the same turn instead of stopping here.
    if (c.effect == 145) {
        MoveScript_SkipToNextSection();
    } else {
        MoveScript_EndAfterCurrent();
    }
}

// On the second turn this clears the charge and jumps past 49, so the script does not charge
// again. On the first turn the flag is missing and the script simply runs on.
void MoveCmd_ReleaseCharge(void) {
    Battler& b = BattlerOf(Attacker());
    if ((b.flagsB & BATTLER_B_CHARGING) == 0) {
        return;
    }
    Clear(b.flagsB, BATTLER_B_CHARGING | BATTLER_B_UNDERGROUND | BATTLER_B_AIRBORNE);
    MoveScript_SkipPast(49);
}

// ---- 4. rampage, rolling, binding ----

void MoveCmd_StartRampage(void) {
    const std::int32_t a = Attacker();
    if (IsAsleep(a)) {
        return;
    }
    BattlerOf(a).flagsB |= BATTLER_B_RAMPAGE;
    TurnCounter(a) = static_cast<std::uint8_t>((BattleRandom_NextByte() & 1) + 1);
}

// Counts a running rampage down. The skip comes after the test for zero, so the last turn still
// makes its attack.
void MoveCmd_ContinueRampage(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    if ((b.flagsB & BATTLER_B_RAMPAGE) == 0) {
        return;
    }
    std::uint8_t& turns = TurnCounter(a);
    turns = static_cast<std::uint8_t>(turns - 1);
    if (turns == 0) {
        Clear(b.flagsB, BATTLER_B_RAMPAGE);
        // Confusion of 2 or 3 turns follows the end, unless the side has the guard that
        // MoveCmd_SetSideProtection puts up.
        if ((SideOf(a).conditionFlags & SIDE_STATUS_GUARD) == 0) {
            b.flagsC |= BATTLER_C_CONFUSED;
            CounterOf(a, BATTLER_CONFUSION_TURNS) = static_cast<std::uint8_t>((BattleRandom_NextByte() & 1) | 2);
        }
    }
    MoveScript_SkipPast(52);
}

// Continues a roll whose flag was set by MoveCmd_MarkByte16Bit6. Without the flag the turn count
// is reset, so the next roll starts from 0.
void MoveCmd_ContinueRolling(void) {
    const std::int32_t a = Attacker();
    if ((BattlerOf(a).flagsC & BATTLER_C_ROLLING) == 0) {
        CounterOf(a, BATTLER_ROLLING_TURNS) = 0;
        return;
    }
    MoveScript_SkipPast(2);
}

// Binds the defender for 3 to 6 turns and remembers the move. A binding already running is neither
// restarted nor replaced, and a substitute prevents it.
void MoveCmd_Bind(void) {
    const MoveContext& c = Ctx();
    const std::int32_t d = c.defender;
    if (CounterOf(d, BATTLER_BINDING_TURNS) != 0 || HasSubstitute(d)) {
        return;
    }
    CounterOf(d, BATTLER_BINDING_TURNS) = static_cast<std::uint8_t>((BattleRandom_NextByte() & 3) + 3);
    CounterOf(d, BATTLER_BINDING_MOVE) = c.move;
}

// ---- 5. protect and endure ----

int32_t Battle_RollProtect(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    std::uint8_t& uses = CounterOf(a, BATTLER_PROTECT_COUNTER);
    // Only the side that moves first can succeed, and not behind a substitute. After eight
    // successes in a row the ninth attempt fails without a draw.
    if (c.attacker == c.firstMover && !HasSubstitute(a) && uses <= 7) {
        std::uint8_t byte = 0;
        do {
            byte = BattleRandom_NextByte();
        } while (byte == 0);
        // Each use in a row halves the chance.
        if (byte - 1 < (255 >> uses)) {
            ++uses;
            return 1;
        }
    }
    // Any failure resets the counter, so the next attempt is back at full odds. The message is
    // given here, so callers just return on 0.
    uses = 0;
    SayWithStatusPose(a, 181);
    return 0;
}

void MoveCmd_Protect(void) {
    if (Battle_RollProtect() == 0) {
        return;
    }
    const std::int32_t a = Attacker();
    BattlerOf(a).flagsA |= BATTLER_A_PROTECT;
    Say(a, 116);
    MoveShown(a);
    BattleEvent_Next();
}

void MoveCmd_Endure(void) {
    if (Battle_RollProtect() == 0) {
        return;
    }
    const std::int32_t a = Attacker();
    BattlerOf(a).flagsA |= BATTLER_A_ENDURE;
    Say(a, 97);
    MoveShown(a);
    BattleEvent_Next();
}

// ---- 6. side and monster protections ----

void MoveCmd_Screen(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    BattleSide& side = SideOf(a);
    std::uint8_t bit = 0;
    std::int32_t turns = 0;
    std::int32_t message = 0;
    if (c.effect == 65) {
        bit = SIDE_PHYSICAL_SCREEN;
        turns = SIDE_TURNS_PHYSICAL_SCREEN;
        message = 76;
    } else if (c.effect == 35) {
        bit = SIDE_SPECIAL_SCREEN;
        turns = SIDE_TURNS_SPECIAL_SCREEN;
        message = 75;
    } else {
        return;
    }
    // A screen that is already up keeps its remaining turns; using the move again does not extend
    // it.
    if ((side.conditionFlags & bit) != 0) {
        SayWithStatusPose(a, 181);
        return;
    }
    side.conditionFlags |= bit;
    side.conditionTurns[turns] = kSideConditionTurns;
    SayWithStatusPose(a, message);
}

// Sets the flag on every call, so the earlier state has to be read first to choose the message.
void MoveCmd_SetStatGuard(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    const bool already = (b.flags14 & BATTLER_14_STAT_GUARD) != 0;
    b.flags14 |= BATTLER_14_STAT_GUARD;
    SayIn(BattleEvent_Previous(), a, already ? 181 : 47);
}

void MoveCmd_SetCriticalFocus(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    const bool already = (b.flags14 & BATTLER_14_CRITICAL_FOCUS) != 0;
    b.flags14 |= BATTLER_14_CRITICAL_FOCUS;
    SayWithStatusPose(a, already ? 181 : 88);
}

// Brings weather 3 for five turns in place of any other kind. If it is already weather 3, the move
// fails and the turns left are not renewed.
void MoveCmd_SetWeather(void) {
    BattleSetup& setup = *gBattle.setup;
    BattleEvent* last = BattleEvent_Previous();
    if (setup.weather == 3) {
        SayIn(last, Attacker(), 181);
        return;
    }
    setup.weather = 3;
    setup.weatherTurns = 5;
    SayIn(last, Attacker(), 178);
    TrainerReactionsIn(last, kReactWeather);
}

// The hazard is a single flag on the defender's side, so a second use fails instead of stacking.
// MoveCmd_FreeSelf removes it.
void MoveCmd_SetEntryHazard(void) {
    const std::int32_t a = Attacker();
    BattleSide& side = SideOf(Defender());
    if ((side.conditionFlags & SIDE_ENTRY_HAZARD) != 0) {
        MoveCmd_NothingHappensProtectTail(a);
        return;
    }
    side.conditionFlags |= SIDE_ENTRY_HAZARD;
    ShownOnDefender(a, 112);
}

void MoveCmd_Identify(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    // These cases are tested before the miss, so a defender who is out of reach or already
    // identified gives the plain failure and not the miss message.
    if (IsSemiInvulnerable(d) || IsIdentified(d)) {
        MoveCmd_NothingHappensProtectTail(a);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    BattlerOf(d).flagsA |= BATTLER_A_IDENTIFIED;
    MoveShown(a);
    BattleEvent_Next();
    ShownOnDefender(a, 132);
}

// The flag goes on the defender, not on the attacker who will profit from it. A substitute is
// tested first and gives a failure even when the move has also missed.
void MoveCmd_SetSureHit(void) {
    const MoveContext& c = Ctx();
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
    BattlerOf(d).flags14 |= BATTLER_14_SURE_HIT;
    ShownOnDefender(a, 106);
}

void MoveCmd_Trap(void) {
    const std::int32_t a = Attacker();
    const std::int32_t d = Defender();
    Battler& b = BattlerOf(a);
    // The trapping flag sits on the attacker, the one who holds, while the message and the pose go
    // to the defender.
    if (IsSemiInvulnerable(d) || (b.flagsD & BATTLER_D_TRAPPING) != 0) {
        MoveCmd_NothingHappensTail(a);
        return;
    }
    b.flagsD |= BATTLER_D_TRAPPING;
    Say(d, 174);
    HitPose(d);
    BattleEvent_Next();
}

// MoveCmd_FlinchOrFail takes this flag away again when it makes its target flinch.
void MoveCmd_SetMustRecharge(void) {
    BattlerOf(Attacker()).flagsC |= BATTLER_C_MUST_RECHARGE;
}

// ---- 7. plain commands ----

void MoveCmd_RequireSleep(void) {
    MoveContext& c = Ctx();
    if (IsAsleep(c.attacker)) {
        return;
    }
    c.damage = 0;
    c.missed = 1;
    MoveCmd_NothingHappensProtectTail(c.attacker);
    MoveScript_EndAfterCurrent();
}

void MoveCmd_NothingMessage(void) {
    const std::int32_t a = Attacker();
    Say(a, 135);
    MoveShown(a);
    BattleEvent_Next();
}

// Empties the record of the last move before showing the same message as MoveCmd_NothingMessage.
void MoveCmd_NothingMessageForgetting(void) {
    Battler& b = BattlerOf(Attacker());
    b.lastMove = 0;
    b.lastMoveCopy = 0;
    MoveCmd_NothingMessage();
}

void MoveCmd_Nop(void) {}

} // extern "C"
