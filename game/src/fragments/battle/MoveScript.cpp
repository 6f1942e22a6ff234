// Running a move's effect script: the start of a move, the loop, the cursor operations, the random
// pool, the shared endings and the outcome steps the message commands share.
//
// Index: 1. state and tables / 2. start and loop / 3. cursor operations / 4. random pool /
//        5. event wording / 6. outcome steps / 7. shared endings

#include "game/fragments/battle/MoveScript.h"

#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/core/Random.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <cstdint>
#include <cstring>

using namespace Game::Battle;

// ---- 1. state and tables ----

MoveContext gMoveContext = {};
// Working copy of the current move's script. Battle_StartMove refills it, and
// MoveScript_EndAfterCurrent overwrites bytes in it, so such a cut lasts until the next move
// starts.
uint8_t gMoveScript[MOVE_SCRIPT_BYTES] = {};
// Position of the command being run. MoveScript_Run adds one after the handler returns, so a
// handler that moves the cursor must leave it one before the command it wants next; -1 therefore
// means the start of the script.
int32_t gMoveScriptCursor = 0;
BattleRandomPool gBattleRandom = {};
// Entries are 32-bit game addresses, not host pointers. Zero marks an effect without a script;
// EffectScript lifts the others before they are read.
uint32_t gMoveEffectTable[MOVE_EFFECT_COUNT] = {};
uint32_t gMoveCommandTable[MOVE_COMMAND_COUNT] = {};

namespace {

constexpr std::uint8_t kLastCommand = MOVE_COMMAND_COUNT - 1;

// The buffer's byte at a position; its ends read as the end of the script, so that no cursor
// operation of a script cut at 30 bytes reads past it.
std::uint8_t ScriptByteAt(std::int32_t position) {
    return position >= 0 && position < MOVE_SCRIPT_BYTES ? gMoveScript[position] : MOVE_SCRIPT_END;
}

// The host bytes of an effect's script, with the number of bytes that may be read there; null when
// the effect names none.
const std::uint8_t* EffectScript(std::int32_t effect, std::size_t& readable) {
    // This value stands when no end of the data is known for the lifted address.
    readable = MOVE_SCRIPT_BYTES;
    if (effect < 0 || effect >= MOVE_EFFECT_COUNT || gMoveEffectTable[effect] == 0) {
        return nullptr;
    }
    const std::uint32_t address = gMoveEffectTable[effect];
    void* host = Port_LiftPointer(address);
    // An address no lifted data covers comes back as the address itself.
    if (host == nullptr || reinterpret_cast<std::uintptr_t>(host) == address) {
        return nullptr;
    }
    // With a known end, only the bytes up to it count: a script starting 12 bytes before the end
    // gives 12, and one at or past the end gives 0.
    if (const std::uint8_t* end = Port::ImageDataEnd(host)) {
        const auto* bytes = static_cast<const std::uint8_t*>(host);
        readable = end > bytes ? static_cast<std::size_t>(end - bytes) : 0;
    }
    return static_cast<const std::uint8_t*>(host);
}

} // namespace

extern "C" {

// ---- 2. start and loop ----

MoveCommandHandler MoveScript_Handler(int32_t command) {
    if (command < 0 || command > kLastCommand || gMoveCommandTable[command] == 0) {
        return nullptr;
    }
    return reinterpret_cast<MoveCommandHandler>(Port_GameFunctionToHost(gMoveCommandTable[command]));
}

// Fills the context from the move's table values and loads its script, but runs nothing. The
// attacker must already be set, because its move list decides the slot.
void Battle_StartMove(int32_t move) {
    MoveContext& c = Ctx();
    Port_XcheckMoveExecute(static_cast<std::uint32_t>(move));
    c.move = static_cast<std::uint8_t>(move);
    c.slot = 0;
    c.type = Move_GetType(move);
    c.power = Move_GetPower(move);
    c.accuracy = Move_GetAccuracy(move);
    c.effect = Move_GetEffect(move);
    Message_SetArgString(kArgMoveName, Move_GetName(move));
    const Battler& b = BattlerOf(c.attacker);
    for (std::int32_t i = 0; i < 4; ++i) {
        // The test against zero keeps an empty slot from matching move 0. The first match wins,
        // and a move the battler doesn't have leaves the slot at 0.
        if (b.moves[i] != 0 && b.moves[i] == move) {
            c.slot = static_cast<std::uint8_t>(i);
            break;
        }
    }
    // Bytes past the copied terminator read as further terminators, so a cursor resting on the
    // terminator ends the script as it should.
    std::memset(gMoveScript, MOVE_SCRIPT_END, sizeof gMoveScript);
    std::size_t readable = 0;
    const std::uint8_t* script = EffectScript(c.effect, readable);
    // The buffer now holds terminators throughout, so MoveScript_Run ends at its first byte.
    if (script == nullptr) {
        return;
    }
    // The copy stops at the terminator, the end of the readable data or the end of the buffer,
    // whichever comes first.
    const std::size_t limit = readable < MOVE_SCRIPT_BYTES ? readable : MOVE_SCRIPT_BYTES;
    for (std::size_t i = 0; i < limit; ++i) {
        gMoveScript[i] = script[i];
        if (script[i] == MOVE_SCRIPT_END) {
            break;
        }
    }
}

// Handlers take no arguments and return nothing. They steer the loop through gMoveScriptCursor and
// the bytes of gMoveScript.
void MoveScript_Run(void) {
    gMoveScriptCursor = 0;
    std::uint8_t command = gMoveScript[0];
    while (command < MOVE_SCRIPT_SECTION_END) {
        // A byte past the command table (from the user's data) ends the script.
        if (command > kLastCommand) {
            break;
        }
        // A command without a handler is passed over and the script goes on behind it.
        if (const MoveCommandHandler handler = MoveScript_Handler(command)) {
            handler();
        }
        // Read after the handler, which may have moved the cursor. A handler that leaves it at 6
        // makes position 7 run next.
        const std::int32_t position = gMoveScriptCursor;
        gMoveScriptCursor = position + 1;
        if (position >= MOVE_SCRIPT_LAST_POSITION) {
            break;
        }
        command = ScriptByteAt(position + 1);
    }
}

// ---- 3. cursor operations ----

void MoveScript_Restart(void) {
    BattlerOf(Attacker()).calledMove = 1;
    // The loop's step turns -1 into 0, so the script runs again from its first command.
    gMoveScriptCursor = -1;
}

// The search starts at the cursor itself, so it doesn't move when it already stands on the
// command. It stops on the match, and the loop's step carries it past: found at 9, position 10
// runs next. Without a match it rests on a terminator.
void MoveScript_SkipPast(int32_t command) {
    std::uint8_t at = ScriptByteAt(gMoveScriptCursor);
    while (at != command && at != MOVE_SCRIPT_END) {
        ++gMoveScriptCursor;
        at = ScriptByteAt(gMoveScriptCursor);
    }
}

// Steps at least once, so a marker under the cursor is left behind. The cursor stops on the next
// marker and the loop continues with the byte after it.
void MoveScript_SkipToNextSection(void) {
    do {
        ++gMoveScriptCursor;
    } while (ScriptByteAt(gMoveScriptCursor) < MOVE_SCRIPT_SECTION_END);
}

// Searches backwards from the cursor, current byte included, and stops one before the match so
// that the command itself runs again: found at 5, the cursor becomes 4 and the loop reads 5.
// Position 0 isn't compared; with no match above it the script simply restarts there.
void MoveScript_RewindTo(int32_t command) {
    const std::int32_t from = gMoveScriptCursor < MOVE_SCRIPT_BYTES ? gMoveScriptCursor : MOVE_SCRIPT_BYTES - 1;
    for (std::int32_t k = from; k >= 1; --k) {
        if (gMoveScript[k] == command) {
            gMoveScriptCursor = k - 1;
            return;
        }
    }
    gMoveScriptCursor = -1;
}

// Lets the current handler finish and ends the script behind it. With the cursor at 4, bytes 5, 6
// and 7 become terminators; positions outside the buffer are left out.
void MoveScript_EndAfterCurrent(void) {
    for (std::int32_t i = 1; i <= 3; ++i) {
        const std::int32_t at = gMoveScriptCursor + i;
        if (at >= 0 && at < MOVE_SCRIPT_BYTES) {
            gMoveScript[at] = MOVE_SCRIPT_END;
        }
    }
}

// ---- 4. random pool ----

void BattleRandom_Seed(uint32_t seed) {
    // The interrupt mask is held from seeding to the last draw and then restored, so that no
    // interrupt can draw from the generator in between. The pool's read index is not touched here.
    const std::uint32_t mask = port_osSetIntMask(1);
    // The halves of the seed change places: 0x00001234 becomes 0x12340000.
    Random_SetSeed(seed << 16 | seed >> 16);
    for (std::uint8_t& byte : gBattleRandom.bytes) {
        const std::uint32_t r = Random_Next();
        // Scales the draw to 0..255 and cuts off the fraction: 0x80000000 gives 127.5, so 127. The
        // value 255 appears only when the draw is so near 2^32 that its float rounds up to it.
        const float scaled = static_cast<float>(r) * (1.0f / 4294967296.0f) * 255.0f;
        byte = static_cast<std::uint8_t>(static_cast<std::int32_t>(scaled));
    }
    port_osSetIntMask(mask);
}

// Hands out the pool in order. Once it is used up, the pool is renewed from its own bytes without
// a new seed, so equal pools with equal indices go on giving equal bytes.
uint8_t BattleRandom_NextByte(void) {
    BattleRandomPool& pool = gBattleRandom;
    if (pool.index < BATTLE_RANDOM_POOL_BYTES) {
        return pool.bytes[pool.index++];
    }
    for (std::uint8_t& byte : pool.bytes) {
        // The cast keeps the result modulo 256: 100 becomes 501, which is stored as 245. Under
        // this step a byte passes through all 256 values before it repeats.
        byte = static_cast<std::uint8_t>(5 * byte + 1);
    }
    // Byte 0 is returned right here, so the next call must start at 1.
    pool.index = 1;
    return pool.bytes[0];
}

// Looks at a byte without using it up; the index stays as it is, and a position outside the pool
// gives 0.
uint8_t BattleRandom_PeekByte(int32_t n) {
    return n >= 0 && n < BATTLE_RANDOM_POOL_BYTES ? gBattleRandom.bytes[n] : 0;
}

uint8_t BattleRandom_GetIndex(void) {
    return gBattleRandom.index;
}

} // extern "C"

namespace Game::Battle {

// ---- 5. event wording ----

void SayIn(BattleEvent* event, std::int32_t side, std::int32_t message) {
    BattleEvent_SetMessageSideIn(event, side, 0);
    BattleEvent_AddMessageIn(event, message);
}

void Say(std::int32_t side, std::int32_t message) {
    SayIn(BattleEvent_Current(), side, message);
}

void ChangePartIn(BattleEvent* event, std::int32_t side, std::int32_t amount, std::int32_t type) {
    BattleEvent_SetChangeIn(event, side, 0, amount, type);
}

void ChangePart(std::int32_t side, std::int32_t amount, std::int32_t type) {
    ChangePartIn(BattleEvent_Current(), side, amount, type);
}

void TrainerReactionsIn(BattleEvent* event, std::int32_t argument) {
    BattleLine_Arm(Attacker(), 6);
    BattleLine_Arm(Defender(), 5);
    // Both lines are armed, but the defender's is tried only when the attacker's was not shown, so
    // at most one is placed in the event.
    if (BattleEvent_TryTrainerLine(event, Attacker(), kReactionLineDelay, kReactionLineFrames, 6, argument) == 0) {
        BattleEvent_TryTrainerLine(event, Defender(), kReactionLineDelay, kReactionLineFrames, 5, argument);
    }
}

void MentorMoveLine(std::int32_t noEffect) {
    const std::int32_t a = Attacker();
    const std::int32_t d = Defender();
    std::int32_t byAttacker = 0;
    // The -1 is the fallback answer, and a negative line shows nothing. If byAttacker stays 0, the
    // line goes to the defender's side.
    const std::int32_t line = Game::Ask(&GameApplication::Enh_GetMentorReactionLine, -1,
                                        std::int32_t{SideOf(a).trainerClass}, std::int32_t{SideOf(d).trainerClass},
                                        std::int32_t{Ctx().move}, std::int32_t{BattlerOf(d).types[0]},
                                        std::int32_t{BattlerOf(d).types[1]}, noEffect, &byAttacker);
    if (line >= 0) {
        BattleEvent_SetLine(byAttacker != 0 ? a : d, kReactionLineDelay, kReactionLineFrames, line);
    }
}

void SetNickname(std::int32_t slot, std::int32_t side) {
    Message_SetArgString(slot, reinterpret_cast<const char*>(MonOf(side).nickname));
}

// The given side fills the attacker slots even when it is the defender, so messages read from the
// speaker's view. Sides must be 0 or 1 for 1 - side to hold.
void SetNames(std::int32_t side) {
    Message_SetArgString(kArgAttackerSpecies, Species_GetNameOrDefault(MonOf(side).species));
    SetNickname(kArgAttackerName, side);
    Message_SetArgString(kArgDefenderSpecies, Species_GetNameOrDefault(MonOf(1 - side).species));
    SetNickname(kArgDefenderName, 1 - side);
}

// ---- 6. outcome steps ----

namespace {

std::int32_t PoseKind(std::int32_t side, std::int32_t asleep, std::int32_t frozen, std::int32_t otherwise) {
    // Sleep is tested first, so it decides the pose if both conditions are set.
    return IsAsleep(side) ? asleep : IsFrozen(side) ? frozen : otherwise;
}

} // namespace

std::int32_t ReactionKind(std::int32_t side) {
    return PoseKind(side, 19, 18, 17);
}

void SubstituteMark() {
    // Both nonzero outcomes mark the defender, whichever side is posed. Callers run this after
    // beginning the pose.
    if (Ctx().substituteOutcome != 0) {
        BattleEvent_SetSideFlags(Defender(), BATTLE_SHOW_PLACEHOLDER);
    }
}

void StatusPose(std::int32_t side) {
    BattleEvent_Begin(side, PoseKind(side, 4, 2, 3));
}

void HitPose(std::int32_t side) {
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_Begin(side, PoseKind(side, 11, 13, 10));
    SubstituteMark();
}

void HeavyHitPose(std::int32_t side) {
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_SetPictureKind(1);
    // The marked event gets the same picture kind as the current one.
    BattleEvent_SetPictureKindIn(BattleEvent_Marked(0), 1);
    BattleEvent_Begin(side, ReactionKind(side));
    SubstituteMark();
}

void DrainPose(std::int32_t side) {
    // A fixed move is shown here in place of the one in use.
    BattleEvent_SetMove(194);
    BattleEvent_Begin(side, 85);
}

void HurtPose(std::int32_t side) {
    BattleEvent_Begin(side, PoseKind(side, 8, 9, 7));
}

void FaintOrStand(std::int32_t side) {
    // Decided by the stored hit points alone, so they must be up to date before this call.
    if (MonOf(side).hp != 0) {
        BattleEvent_Begin(side, PoseKind(side, 31, 32, 30));
        return;
    }
    BattleEvent_Begin(side, 55);
    ChangePart(side, 0, BATTLE_CHANGE_SLIDE_OUT);
}

void RecoilPose(std::int32_t side, bool firstFlag, bool secondFlag) {
    // The first flag wins when both are set.
    if (firstFlag) {
        BattleEvent_Begin(side, PoseKind(side, 42, 43, 41));
    } else if (secondFlag) {
        BattleEvent_Begin(side, PoseKind(side, 57, 58, 56));
    } else {
        BattleEvent_Begin(side, PoseKind(side, 35, 36, 33));
    }
}

void SelfOrTarget(std::int32_t side) {
    if (side == Attacker()) {
        BattleEvent_Begin(side, 65);
        return;
    }
    HitPose(side);
    BattleEvent_AddFlags(0x08);
    BattleEvent_SetPictureKind(5);
}

void CriticalMessage(std::int32_t side) {
    const MoveContext& c = Ctx();
    if (c.criticalShown == MOVE_CRITICAL_KNOCK_OUT) {
        Say(side, 62);
    } else if (c.criticalShown == MOVE_CRITICAL_HIT) {
        Say(side, 41);
        BattleLine_Arm(side, 4);
        BattleLine_Arm(1 - side, 3);
        BattleEvent* event = BattleEvent_Current();
        // The other side may comment first; the side's own line is only the second choice.
        if (BattleEvent_TryTrainerLine(event, 1 - side, kReactionLineDelay, kReactionLineFrames, 3, 0) == 0) {
            // The line of the side itself speaks of the other side by name.
            SetNickname(kArgAttackerName, 1 - side);
            SetNickname(kArgDefenderName, side);
            BattleEvent_TryTrainerLine(event, side, kReactionLineDelay, kReactionLineFrames, 4, 0);
            // Restores the nickname order of SetNames(side), which later messages rely on.
            SetNickname(kArgAttackerName, side);
            SetNickname(kArgDefenderName, 1 - side);
        }
    }
}

void EffectivenessMessage(std::int32_t side) {
    const MoveContext& c = Ctx();
    // A knock-out blow says nothing about effectiveness, nor does a neutral hit.
    if (c.criticalShown == MOVE_CRITICAL_KNOCK_OUT || c.effectivenessShown == MOVE_EFFECTIVENESS_NEUTRAL) {
        return;
    }
    if (c.effectivenessShown > MOVE_EFFECTIVENESS_NEUTRAL) {
        Say(side, 37);
        return;
    }
    Say(side, 68);
    MentorMoveLine(0);
}

void SubstituteMessages(std::int32_t side) {
    const MoveContext& c = Ctx();
    // The two outcomes are tested apart, so one hit can add a message for each.
    if (c.hangOnOutcome == 2) {
        Message_SetArgString(kArgDefenderItem, Item_GetName(c.defenderItem));
        Say(side, 134);
    } else if (c.hangOnOutcome == 1) {
        Say(side, 98);
    }
    if (c.substituteOutcome == 1) {
        Say(side, 125);
    } else if (c.substituteOutcome == 2) {
        Say(side, 123);
        BattleEvent_Begin(side, 39);
    }
}

void PoseChoice() {
    const MoveContext& c = Ctx();
    std::int32_t kind = 0;
    // The order is the priority: these moves take 5 even on a critical hit, and a critical hit
    // that is also strong takes 4, not 3. A neutral, ordinary hit keeps 0.
    if (c.move == 20 || c.move == 35 || c.move == 132 || c.effect == 117) {
        kind = 5;
    } else if (c.criticalShown == MOVE_CRITICAL_HIT || c.criticalShown == MOVE_CRITICAL_KNOCK_OUT) {
        kind = 4;
    } else if (c.effectivenessShown > MOVE_EFFECTIVENESS_NEUTRAL) {
        kind = 3;
    } else if (c.effectivenessShown < MOVE_EFFECTIVENESS_NEUTRAL) {
        kind = 2;
    }
    BattleEvent_SetPictureKind(kind);
}

} // namespace Game::Battle

// ---- 7. shared endings ----

namespace {

// The defender's side of a failed move: the move shown, the heavy picture, its reaction pose.
void FailureTail(std::int32_t speaker, std::int32_t target, std::int32_t message) {
    Say(speaker, message);
    BattleEvent_SetMove(Ctx().move);
    BattleEvent_SetPictureKind(1);
    BattleEvent_SetPictureKindIn(BattleEvent_Marked(0), 1);
    BattleEvent_Begin(target, ReactionKind(target));
    SubstituteMark();
    // Moves on only after the message, pictures, pose and mark are in the current event.
    BattleEvent_Next();
}

} // namespace

extern "C" {

void MoveCmd_FailTail(int32_t attacker, int32_t defender, int32_t flag) {
    // The protect message needs both a nonzero flag and a protected defender; either one missing
    // gives 164.
    FailureTail(attacker, defender, flag != 0 && HasProtect(defender) ? 165 : 164);
}

void MoveCmd_MissTail(int32_t attacker, int32_t defender, int32_t flag) {
    FailureTail(attacker, defender, flag != 0 && HasProtect(defender) ? 86 : 85);
}

void MoveCmd_NothingHappensTail(int32_t attacker) {
    FailureTail(attacker, 1 - attacker, 181);
}

void MoveCmd_NothingHappensProtectTail(int32_t attacker) {
    FailureTail(attacker, 1 - attacker, HasProtect(1 - attacker) ? 182 : 181);
}

// Unlike the tails above, this poses the speaking side itself and sets neither a move nor a
// picture kind.
void MoveCmd_NothingHappensSelf(int32_t side) {
    Say(side, 181);
    StatusPose(side);
    BattleEvent_Next();
}

} // extern "C"
