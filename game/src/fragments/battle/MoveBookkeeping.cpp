// Which move a side uses, its announcement and PP, and the commands that work on move lists and on
// the moves other monsters used.
//
// Index: 1. small functions / 2. commands into moves / 3. announcement and PP /
//        4. called moves / 5. types and transformation / 6. learning, disabling, locking, cutting PP,
//        stealing

#include "game/fragments/battle/MoveBookkeeping.h"

#include "MoveInternal.h"

#include "game/audio/Commentary.h"
#include "game/core/Application.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/StatStages.h"
#include "game/fragments/battle/StatusConditions.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstring>

using namespace Game::Battle;

namespace {

// Settles which move each side uses, then announces it, spends its PP and runs the commands that
// call, copy, lock or steal. Battle_ResolveCommands picks the move for both sides,
// Battle_LoadChosenMove starts the attacker's, and MoveCmd_AnnounceMove records it as the last
// move, which the copying, disabling and repeating commands read later. Most changes touch only
// the battler in play; the monster's own record follows for PP and held items. The count in a PP
// byte is its low six bits, so tests on it go through kPpMask.
constexpr std::uint8_t kPpMask = 0x3F;
constexpr std::int32_t kStruggle = 165;
constexpr std::int32_t kStoredRelease = 117;
// The move whose copy from the opponent spends PP only in the battle.
constexpr std::int32_t kLearningMove = 102;
constexpr std::int32_t kArgLearntMove = 30;
constexpr std::int32_t kArgTypeName = 47;

// A move list of the battle overlay's data, never read past its row.
bool InList(std::int32_t value, const std::uint8_t* list, std::int32_t size) {
    for (std::int32_t i = 0; i < size && list[i] != 0xFF; ++i) {
        if (list[i] == value) {
            return true;
        }
    }
    return false;
}

bool Knows(std::int32_t side, std::int32_t move) {
    const Battler& b = BattlerOf(side);
    // Empty slots are compared as well, so move 0 counts as known to a battler with a free slot.
    // Callers have to rule out 0 themselves.
    for (const std::uint8_t known : b.moves) {
        if (known == move) {
            return true;
        }
    }
    return false;
}

void Clear(std::uint8_t& flags, std::uint8_t bits) {
    flags = static_cast<std::uint8_t>(flags & ~bits);
}

void ForgetLastMoves(std::int32_t side) {
    Battler& b = BattlerOf(side);
    // Zero in these fields means that there is no last move, which the copying, disabling and
    // repeating commands treat as a failure.
    b.lastMove = 0;
    b.lastMoveCopy = 0;
}

// The called move replaces the script and runs from its start in the same loop.
void CallMove(std::int32_t move) {
    BattleSide& side = SideOf(Attacker());
    // With 0xFF no move slot stands behind the move: Battle_ResolveCommands leaves chosenMove as
    // it is, and the announcement notes no slot for the computer player.
    side.action = 0xFF;
    side.chosenMove = static_cast<std::uint8_t>(move);
    Battle_StartMove(move);
    MoveScript_Restart();
}

// The shared failure of a move that needed something of its target: 182 behind protection.
std::int32_t NothingMessage() {
    return HasProtect(Defender()) ? 182 : 181;
}

bool IsTypeCode(std::int32_t type) {
    // Codes 10 to 19 and 28 and above are not accepted, which is how the draws from 0 to 31 in
    // MoveCmd_ConvertToResist are filtered.
    return (type >= 0 && type <= 9) || (type >= 20 && type <= 27);
}

} // namespace

extern "C" {

// ---- 1. small functions ----

int32_t Battle_FindMoveSlot(int32_t side, int32_t move) {
    const Battler& b = BattlerOf(side);
    // The search ends at the first empty slot. The result counts from 1, so a move in the third
    // slot gives 3 and 0 means not found; callers subtract 1 before they index the PP.
    for (std::int32_t i = 0; i < 4 && b.moves[i] != 0; ++i) {
        if (b.moves[i] == move) {
            return i + 1;
        }
    }
    return 0;
}

int32_t Battle_HasType(int32_t side, int32_t type) {
    return HasType(side, type) ? 1 : 0;
}

int32_t Battle_IsFirstMover(void) {
    return Ctx().attacker == Ctx().firstMover ? 1 : 0;
}

int32_t Battle_IsSpecialMove(int32_t move) {
    return Move_GetType(move) > 19 ? 1 : 0;
}

int32_t Battle_IsInList(int32_t value, const uint8_t* list) {
    // There is no length limit here, unlike InList, so the list must end in 0xFF. The value 255
    // itself can never be found.
    for (; *list != 0xFF; ++list) {
        if (*list == value) {
            return 1;
        }
    }
    return 0;
}

int32_t Battle_SwapNibbles(int32_t value) {
    // Only the low byte is turned round and the higher bits stay: 0x1234 becomes 0x1243.
    return (value & ~0xFF) | ((value & 0x0F) << 4) | ((value >> 4) & 0x0F);
}

int32_t Battle_UseCurrentStats(int32_t special) {
    const MoveContext& c = Ctx();
    if (c.critical == MOVE_CRITICAL_NONE) {
        return 1;
    }
    const std::int32_t defence = special != 0 ? BATTLE_STAT_SPECIAL_DEFENCE : BATTLE_STAT_DEFENCE;
    const std::int32_t attack = special != 0 ? BATTLE_STAT_SPECIAL_ATTACK : BATTLE_STAT_ATTACK;
    // On a critical hit the current stats count only if the defender's stage is strictly below the
    // attacker's; equal stages give 0.
    return BattlerOf(c.defender).statStages[defence] < BattlerOf(c.attacker).statStages[attack] ? 1 : 0;
}

int32_t Battle_DvPower(uint16_t dv) {
    // The top bit of each four-bit group becomes one binary digit, worth 8, 4, 2 and 1 from the
    // highest group down. For 0xFFFF this gives 15, and the next line makes (75 + 3) / 2 + 31 =
    // 70; a word of 0 gives the minimum, 31.
    const std::int32_t v = ((dv >> 15) & 1) * 8 + ((dv >> 11) & 1) * 4 + ((dv >> 7) & 1) * 2 + ((dv >> 3) & 1);
    return (5 * v + (dv & 3)) / 2 + 31;
}

int32_t Battle_DvType(uint16_t dv) {
    // The low two bits of the two highest groups form a number from 0 to 15, which is then spread
    // over the type codes: 0 to 4 become 1 to 5, 5 to 7 become 7 to 9, and 8 to 15 become 20 to
    // 27.
    const std::int32_t b = ((dv >> 12) & 3) * 4 + ((dv >> 8) & 3);
    return b <= 4 ? b + 1 : b <= 7 ? b + 2 : b + 12;
}

int32_t Battle_HasTrainerReactions(int32_t side) {
    // A computer side has lines unless it is one without (255) or counts as a person for them.
    const BattleSide& s = SideOf(side);
    return s.computer >= 1 && s.computer <= 254 && s.computerForLines == 0 ? 1 : 0;
}

int32_t Battle_IsChargeMove(int32_t move) {
    switch (Move_GetEffect(move)) {
    case 26:
    case 39:
    case 75:
    case 145:
    case 151:
    case 155:
        return 1;
    default:
        return 0;
    }
}

int32_t Battle_IsRandomCallExcluded(int32_t move) {
    // Catches 0 and 252 to 255 in one comparison: 252 + 4 wraps to 0 and 0 gives 4, while 251
    // gives 255 and goes on to the list.
    if (((move + 4) & 0xFF) <= 4) {
        return 1;
    }
    return InList(move, gBattleRandomCallExclusions, BATTLE_MOVE_LIST_BYTES) || Knows(Attacker(), move) ? 1 : 0;
}

int32_t Battle_IsAsleepCallSlotUsable(int32_t slot) {
    const Battler& b = BattlerOf(Attacker());
    const std::int32_t move = b.moves[slot & 3];
    // These conditions must stay in step with Battle_HasAsleepCallMove.
    // MoveCmd_CallMoveWhileAsleep draws slots until this test passes, and would not finish if the
    // other one had promised a move that this one refuses.
    return move != 0 && move != 214 && Battle_IsChargeMove(move) == 0 && move != b.disabledMove ? 1 : 0;
}

int32_t Battle_HasAsleepCallMove(void) {
    MoveContext& c = Ctx();
    if (c.missed != 0 || !IsAsleep(c.attacker)) {
        return 0;
    }
    const Battler& b = BattlerOf(c.attacker);
    for (const std::uint8_t move : b.moves) {
        // An empty slot ends the search, as the move list is taken to be filled from the front.
        if (move == 0) {
            return 0;
        }
        // The context's move is overwritten with each candidate, so after the loop it holds the
        // last one tried, whether or not it was usable.
        c.move = move;
        if (Battle_IsChargeMove(move) == 0 && move != 214 && move != b.disabledMove) {
            return 1;
        }
    }
    return 0;
}

int32_t Battle_CanConvertType(void) {
    const std::int32_t a = Attacker();
    for (const std::uint8_t move : BattlerOf(a).moves) {
        const std::int32_t type = Move_GetType(move);
        // MoveCmd_ConvertType draws with this same condition, so a 1 here means that its loop has
        // a slot to stop on. Change both together.
        if (move != 0 && type != 19 && !HasType(a, type)) {
            return 1;
        }
    }
    return 0;
}

int32_t Battle_TypeResists(int32_t attackingType, int32_t type) {
    if (!IsTypeCode(type)) {
        return 0;
    }
    const std::int32_t identified = IsIdentified(Defender()) ? 1 : 0;
    // The type is passed twice because BecomeType fills both type fields with it. A result of no
    // effect at all counts as resisting, since it is also below neutral.
    return Type_GetEffectiveness(attackingType, type, type, identified) < MOVE_EFFECTIVENESS_NEUTRAL ? 1 : 0;
}

int32_t Battle_CanLearnOpponentMove(void) {
    const MoveContext& c = Ctx();
    const std::int32_t move = BattlerOf(c.defender).lastMove;
    // Zero has to be ruled out separately, and a defender that is semi-invulnerable cannot be
    // copied from even if the move did not miss.
    return c.missed == 0 && !IsSemiInvulnerable(c.defender) && move != 0 && move != kStruggle &&
                   !Knows(c.attacker, move)
               ? 1
               : 0;
}

// ---- 2. commands into moves ----

void Battle_ResolveCommands(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = SideOf(s);
        Battler& b = BattlerOf(s);
        // A side whose action is 0xFF keeps the chosenMove it already has. The counters below are
        // still brought up to date for it.
        if (side.action != 0xFF) {
            // Stays 0 for an action above 3, which is not a move slot.
            std::uint8_t move = 0;
            if (side.action <= 3) {
                // The order is the priority: a move lock wins over stored energy, and both win
                // over the chosen slot. Neither looks at the PP; only the chosen slot does, and
                // with a count of 0 it turns into kStruggle.
                if ((b.flagsD & BATTLER_D_MOVE_LOCK) != 0) {
                    move = b.lastMoveCopy;
                } else if ((b.flagsB & BATTLER_B_STORING) != 0) {
                    move = kStoredRelease;
                } else if ((b.pp[side.action] & kPpMask) != 0) {
                    move = b.moves[side.action];
                } else {
                    move = kStruggle;
                }
            }
            side.chosenMove = move;
        }
        // The called move survives only while the battler is locked into it.
        if (Battle_IsLockedIntoMove(s) == 0) {
            b.calledMove = 0;
        }
        // The counters of moves that build on their own last use survive only that use.
        const std::int32_t effect = Move_GetEffect(side.chosenMove);
        const bool keepEscalating = effect == 119;
        const bool keepRage = effect == 81;
        const bool keepProtect = effect == 111 || effect == 116;
        if (!keepRage) {
            Clear(b.flags14, BATTLER_14_RAGE);
            CounterOf(s, BATTLER_RAGE_COUNTER) = 0;
        }
        if (!keepProtect) {
            CounterOf(s, BATTLER_PROTECT_COUNTER) = 0;
        }
        if (!keepEscalating) {
            CounterOf(s, BATTLER_ESCALATING_HITS) = 0;
        }
        // The announcer is told -1 when the side uses no move, instead of 0.
        Announcer_SetLastMove(s, side.chosenMove != 0 ? side.chosenMove : -1);
    }
}

void Battle_LoadChosenMove(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    const std::uint8_t move = SideOf(a).chosenMove;
    b.move = move;
    // If the move is not in the list, as with kStruggle, moveSlot keeps its earlier value, so it
    // must not be taken as proof of where the move came from.
    for (std::int32_t i = 0; i < 4; ++i) {
        if (b.moves[i] == move) {
            b.moveSlot = static_cast<std::uint8_t>(i);
            break;
        }
    }
    Battle_StartMove(move);
}

// ---- 3. announcement and PP ----

void MoveCmd_AnnounceMove(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    // While a called move runs, the last-move fields are not written, so what the calling command
    // cleared stays cleared.
    if (b.calledMove == 0) {
        b.lastMove = c.move;
        b.lastMoveCopy = c.move;
    }
    static constexpr std::int32_t kWordings[BATTLE_ANNOUNCE_LISTS] = {185, 166, 184, 101};
    std::int32_t message = 43;
    // The lists are tried in order and the first match decides the wording. Moves 17 and 30 are
    // left out of the last list, so they keep message 43 unless an earlier list holds them.
    for (std::int32_t list = 0; list < BATTLE_ANNOUNCE_LISTS; ++list) {
        if (InList(c.move, gBattleAnnounceLists[list], BATTLE_MOVE_LIST_BYTES) &&
            (list != 3 || (c.move != 17 && c.move != 30))) {
            message = kWordings[list];
            break;
        }
    }
    Message_SetArgString(kArgMoveName, Move_GetName(c.move));
    if (b.calledMove != 0) {
        // Told within the calling move's event.
        SayIn(BattleEvent_Previous(), a, message);
        return;
    }
    const std::uint8_t action = SideOf(a).action;
    // Only the slots 0 to 3 are noted for the computer player; 0xFF from CallMove is passed over.
    if (action < 4) {
        BattleAi_NoteMoveUsed(a, action);
    }
    Game::Tell(&GameApplication::Enh_TagEvent, std::int32_t{gBattle.events.writeIndex}, a, std::int32_t{c.move});
    BattleLine_Arm(a, 8);
    BattleLine_Arm(a, 12);
    Say(a, message);
    // Taken before BattleEvent_Next, so that the trainer's line lands in the announcement's own
    // event. The line for the effect is tried only if the one for the move returned 0.
    BattleEvent* event = BattleEvent_Current();
    if (BattleEvent_TryTrainerLine(event, a, kReactionLineDelay, kReactionLineFrames, 8, c.move) == 0) {
        BattleEvent_TryTrainerLine(event, a, kReactionLineDelay, kReactionLineFrames, 12, c.effect);
    }
    // Move 228 leaves an event of kind 0 open here, so what follows goes into the same event.
    if (c.move != 228 || BattleEvent_GetKind() != 0) {
        BattleEvent_Next();
    }
}

void MoveCmd_SpendPp(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    // A called move, kStruggle and the later turns of a storing, rampaging or multi-hit move cost
    // nothing.
    if (b.calledMove != 0 || c.move == kStruggle ||
        (b.flagsB & (BATTLER_B_STORING | BATTLER_B_RAMPAGE | BATTLER_B_MULTI_HIT)) != 0) {
        return;
    }
    const std::int32_t slot = c.slot & 3;
    if ((b.pp[slot] & kPpMask) != 0) {
        // Asked only after the count was found to be above 0, so a slot that is already empty
        // still fails with this setting on.
        if (Game::Ask(&GameApplication::Cheats_IsInfinitePp, 0, a) != 0) {
            return;
        }
        // The low six bits are known not to be zero, so taking 1 away cannot borrow from the top
        // two: 0xC5 becomes 0xC4.
        b.pp[slot] = static_cast<std::uint8_t>(b.pp[slot] - 1);
        MonRecord& m = MonOf(a);
        // The record still lists kLearningMove in this slot while the battler holds something
        // else, so the move in use was picked up in battle. Its PP, like that of a transformed
        // battler, must not be charged to the monster's own move.
        const bool learnt = m.moves[slot] == kLearningMove && b.moves[slot] != kLearningMove;
        if ((b.flagsD & BATTLER_D_TRANSFORMED) == 0 && !learnt && (m.pp[slot] & kPpMask) != 0) {
            m.pp[slot] = static_cast<std::uint8_t>(m.pp[slot] - 1);
        }
        return;
    }
    // With no PP left the move counts as missed and the script ends, after a message that depends
    // on whether the move charges or stores.
    c.missed = 1;
    const bool storedOrCharged = Battle_IsChargeMove(c.move) != 0 || c.effect == 27 || c.effect == kStoredRelease;
    Say(a, storedOrCharged ? 147 : 146);
    BattleEvent_Begin(a, 5);
    BattleEvent_Next();
    MoveScript_EndAfterCurrent();
}

// ---- 4. called moves ----

void MoveCmd_CopyOpponentMove(void) {
    const std::int32_t a = Attacker();
    ForgetLastMoves(a);
    const std::int32_t move = BattlerOf(Defender()).lastMove;
    // Fails if the opponent has no last move or the attacker already knows it. The attacker's own
    // last move has been forgotten by then in either case.
    if (move != 0 && !Knows(a, move)) {
        CallMove(move);
        return;
    }
    Say(a, 140);
    StatusPose(a);
    BattleEvent_Next();
    MoveScript_EndAfterCurrent();
}

void MoveCmd_CallRandomMove(void) {
    ForgetLastMoves(Attacker());
    std::int32_t move = 0;
    // Draws until a byte from 1 to 251 passes the exclusions, which also reject the moves that the
    // attacker already knows.
    do {
        move = BattleRandom_NextByte();
    } while (move < 1 || move > 251 || Battle_IsRandomCallExcluded(move) != 0);
    CallMove(move);
}

void MoveCmd_CallMoveWhileAsleep(void) {
    const std::int32_t a = Attacker();
    ForgetLastMoves(a);
    if (Battle_HasAsleepCallMove() == 0) {
        Say(a, 181);
        StatusPose(a);
        BattleEvent_Next();
        return;
    }
    std::int32_t slot = 0;
    // This loop can end only because Battle_HasAsleepCallMove has just found a usable slot;
    // without that check it could run for ever.
    do {
        slot = BattleRandom_NextByte() & 3;
    } while (Battle_IsAsleepCallSlotUsable(slot) == 0);
    CallMove(BattlerOf(a).moves[slot]);
}

// ---- 5. types and transformation ----

namespace {

void BecomeType(std::int32_t side, std::int32_t type) {
    Battler& b = BattlerOf(side);
    // Both fields get the same type, so the battler ends up with a single one and loses both of
    // its former types.
    b.types[0] = static_cast<std::uint8_t>(type);
    b.types[1] = static_cast<std::uint8_t>(type);
    Message_SetArgString(kArgTypeName, Type_GetName(type));
    SayIn(BattleEvent_Previous(), side, 60);
}

} // namespace

void MoveCmd_ConvertType(void) {
    const std::int32_t a = Attacker();
    if (Battle_CanConvertType() == 0) {
        SayIn(BattleEvent_Previous(), a, 181);
        return;
    }
    const Battler& b = BattlerOf(a);
    std::int32_t type = 0;
    for (;;) {
        // The draw picks a slot and not a type, so a type shared by two of the moves is twice as
        // likely as one with a single move.
        const std::uint8_t move = b.moves[BattleRandom_NextByte() & 3];
        type = Move_GetType(move);
        if (move != 0 && type != 19 && !HasType(a, type)) {
            break;
        }
    }
    BecomeType(a, type);
}

void MoveCmd_ConvertToResist(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t last = BattlerOf(c.defender).lastMove;
    const std::int32_t t = Move_GetType(last);
    // With no type of the chart resisting the last move, drawing for one would never end.
    bool anyResists = false;
    for (std::int32_t e = 0; e < 32 && !anyResists; ++e) {
        anyResists = Battle_TypeResists(t, e) != 0;
    }
    // This comes before the test for a miss, so without a usable last move the failure message
    // appears even if the move also missed.
    if (last == 0 || t == 19 || !anyResists) {
        SayIn(BattleEvent_Previous(), a, NothingMessage());
        return;
    }
    if (c.missed != 0) {
        SayIn(BattleEvent_Previous(), a, HasProtect(c.defender) ? 86 : 85);
        return;
    }
    std::int32_t e = 0;
    do {
        // The mask gives 0 to 31, the same range that was searched above, so the type found there
        // can be drawn and the loop can end.
        e = BattleRandom_NextByte() & 31;
    } while (Battle_TypeResists(t, e) == 0);
    BecomeType(a, e);
}

void MoveCmd_Transform(void) {
    const std::int32_t a = Attacker();
    const std::int32_t d = Defender();
    ForgetLastMoves(a);
    Battler& b = BattlerOf(a);
    const Battler& target = BattlerOf(d);
    BattleEvent* last = BattleEvent_Previous();
    // Neither a target that is itself transformed nor a semi-invulnerable one can be copied. The
    // attacker's last moves are already cleared at this point.
    if ((target.flagsD & BATTLER_D_TRANSFORMED) != 0 || IsSemiInvulnerable(d)) {
        BattleEvent_SetPictureKindIn(BattleEvent_Marked(0), 1);
        SayIn(last, a, 181);
        return;
    }
    b.flagsD |= BATTLER_D_TRANSFORMED;
    // A disable is tied to a slot of the old move list, so it is lifted before the list is
    // replaced.
    CounterOf(a, BATTLER_DISABLE) = 0;
    b.disabledMove = 0;
    b.species = target.species;
    b.evasionRaise = target.evasionRaise;
    b.displaySpecies = target.displaySpecies;
    b.dvWord = target.dvWord;
    // From here on the target's values replace the battler's. The monster's own record is not
    // written, so its level, hit points and PP stay its own.
    std::memcpy(b.moves, target.moves, sizeof b.moves);
    std::memcpy(b.types, target.types, sizeof b.types);
    std::memcpy(b.sentOutStats, target.sentOutStats, sizeof b.sentOutStats);
    std::memcpy(b.stats, target.stats, sizeof b.stats);
    std::memcpy(b.statStages, target.statStages, sizeof b.statStages);
    b.hue = static_cast<std::uint32_t>(Species_ComputeHueFor(&MonOf(a), target.species));
    for (std::int32_t i = 0; i < 4; ++i) {
        // The target's PP are not copied: an empty slot gets 0, move 166 gets 1 and any other move
        // 5. MoveCmd_SpendPp takes these from the battler alone while the transformed flag is set.
        b.pp[i] = b.moves[i] == 0 ? 0 : b.moves[i] == 166 ? 1 : 5;
    }
    SayIn(last, a, 61);
    BattleEvent_ShowInPlayIn(last, a);
}

// ---- 6. learning, disabling, locking, cutting PP, stealing ----

void MoveCmd_LearnOpponentMove(void) {
    const std::int32_t a = Attacker();
    ForgetLastMoves(a);
    if (Battle_CanLearnOpponentMove() != 0) {
        Battler& b = BattlerOf(a);
        const std::uint8_t move = BattlerOf(Defender()).lastMove;
        const std::int32_t slot = b.moveSlot & 3;
        // Overwrites the slot in use, but only in the battler. The record keeps its old move
        // there, and MoveCmd_SpendPp recognises the copied move by that difference.
        b.moves[slot] = move;
        b.pp[slot] = 5;
        Message_SetArgString(kArgLearntMove, Move_GetName(move));
        Say(a, 133);
    } else {
        Say(a, NothingMessage());
    }
    StatusPose(a);
    BattleEvent_Next();
}

void MoveCmd_Disable(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    Battler& target = BattlerOf(d);
    const std::int32_t last = target.lastMove;
    // These conditions are tested before the miss, so a second disable or an empty slot gets the
    // general failure even when the move also missed.
    if (CounterOf(d, BATTLER_DISABLE) != 0 || last == 0 || last == kStruggle ||
        (target.pp[target.moveSlot & 3] & kPpMask) == 0) {
        MoveCmd_NothingHappensProtectTail(a);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    std::int32_t turns = 0;
    // Zero is drawn again, so the result lies between 1 and 7.
    do {
        turns = BattleRandom_NextByte() & 7;
    } while (turns == 0);
    // One byte holds two values: the slot counted from 1 in the high half and the turns plus one
    // in the low half. Slot index 2 with 4 turns gives 3 * 16 + 5 = 53. The low half reaches 8 at
    // most, so it never spills into the slot.
    CounterOf(d, BATTLER_DISABLE) = static_cast<std::uint8_t>(((target.moveSlot & 3) + 1) * 16 + turns + 1);
    target.disabledMove = static_cast<std::uint8_t>(last);
    Message_SetArgString(kArgLearntMove, Move_GetName(last));
    TrainerReactionsIn(BattleEvent_Current(), 8);
    Say(a, 82);
    BattleEvent_SetPictureKind(5);
    HitPose(d);
    BattleEvent_Next();
}

void MoveCmd_SetRepeatLock(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    Battler& target = BattlerOf(d);
    // Uses lastMoveCopy, the same field that Battle_ResolveCommands repeats from while the lock is
    // on.
    const std::int32_t move = target.lastMoveCopy;
    const std::int32_t slot = Battle_FindMoveSlot(d, move);
    // The test for slot 0 has to come before the PP test, which would otherwise read index -1. A
    // target that is already locked cannot be locked again.
    if (target.moves[0] == 0 || slot == 0 || move == 0 || move == 119 || move == kStruggle || move == 227 ||
        (target.pp[slot - 1] & kPpMask) == 0 || (target.flagsD & BATTLER_D_MOVE_LOCK) != 0) {
        MoveCmd_FailTail(a, d, 0);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    target.flagsD |= BATTLER_D_MOVE_LOCK;
    // Gives a counter from 3 to 6.
    CounterOf(d, BATTLER_REPEAT_TURNS) = static_cast<std::uint8_t>((BattleRandom_NextByte() & 3) + 3);
    if (a == c.firstMover) {
        // The defender has not moved yet this turn: it repeats already.
        SideOf(d).chosenMove = static_cast<std::uint8_t>(move);
        target.move = static_cast<std::uint8_t>(move);
        target.moveSlot = static_cast<std::uint8_t>(slot - 1);
    }
    Say(a, 50);
    HitPose(d);
    BattleEvent_SetPictureKind(5);
    BattleEvent_Next();
}

void MoveCmd_CutLastMovePp(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    Battler& target = BattlerOf(d);
    const std::int32_t move = target.lastMove;
    const std::int32_t slot = Battle_FindMoveSlot(d, move);
    if (target.moves[0] == 0 || slot == 0 || move == 0 || move == kStruggle ||
        (target.pp[slot - 1] & kPpMask) == 0) {
        MoveCmd_FailTail(a, d, 0);
        return;
    }
    if (c.missed != 0) {
        MoveCmd_MissTail(a, d, 1);
        return;
    }
    Message_SetArgString(kArgLearntMove, Move_GetName(move));
    std::uint8_t& pp = target.pp[slot - 1];
    // Takes between 2 and 5 PP.
    std::int32_t cut = (BattleRandom_NextByte() & 3) + 2;
    const std::int32_t left = pp & kPpMask;
    // The cut is lowered to what is left, so the message tells the real loss: with 3 left and a
    // cut of 5, it reports 3 and the slot ends at 0.
    if (left < cut) {
        pp = static_cast<std::uint8_t>(left);
        cut = left;
    }
    pp = static_cast<std::uint8_t>(pp - cut);
    Message_SetArgNumber(1, cut);
    if ((target.flagsD & BATTLER_D_TRANSFORMED) == 0) {
        std::uint8_t& kept = MonOf(d).pp[slot - 1];
        const std::int32_t keptLeft = kept & kPpMask;
        // The record may hold a different count from the battler, so its loss is limited by what
        // it has itself. This keeps the subtraction from borrowing from the top two bits.
        kept = static_cast<std::uint8_t>(kept - (keptLeft < cut ? keptLeft : cut));
    }
    Say(a, 152);
    BattleEvent_SetPictureKind(5);
    HitPose(d);
    BattleEvent_Next();
}

void MoveCmd_StealItem(void) {
    const MoveContext& c = Ctx();
    MonRecord& attacker = MonOf(c.attacker);
    MonRecord& defender = MonOf(c.defender);
    // The attacker must hold nothing, since its item would be overwritten, and mail cannot be
    // taken. The secondary roll has to run first, because a blocked effect also stops the theft.
    if (attacker.heldItem != 0 || defender.heldItem == 0 || Item_IsMail(defender.heldItem) != 0 ||
        c.secondaryBlocked != 0) {
        return;
    }
    // The item moves between the monsters' records, and is handed over before the defender's field
    // is cleared. The item fields in the move context are not updated here.
    attacker.heldItem = defender.heldItem;
    defender.heldItem = 0;
    BattleEvent* last = BattleEvent_Previous();
    SayIn(last, c.defender, 45);
    BattleEvent_AddFlagsIn(last, 0x20);
}

} // extern "C"
