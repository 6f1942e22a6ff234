// Reading the scripts of a sequence and the control flow that players, channels and layers share.
// Every read goes through the player's bounds: outside its loaded bytes a script reads zeros.

#include "SeqAccess.h"

#include "game/audio/SeqPlayer.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

void Jump(const SeqPlayer* player, SeqScriptState* state, std::uint16_t offset) {
    state->pc = SeqAt(player, offset);
}

// The distance counts from pc after the argument has been read: for a two-byte command, -2 leads
// back to the command itself. A target outside the sequence is not refused here; the bounds check
// comes with the next read.
void JumpRelative(SeqScriptState* state, std::int8_t rel) {
    state->pc = reinterpret_cast<std::uint8_t*>(Address(state->pc) + static_cast<std::uintptr_t>(std::intptr_t{rel}));
}

} // namespace

extern "C" {

uint8_t SeqScript_ReadU8(const SeqPlayer* player, SeqScriptState* state) {
    const std::uint8_t value = SeqByteAt(player, state->pc);
    // pc moves on even when the read was out of bounds.
    state->pc = reinterpret_cast<std::uint8_t*>(Address(state->pc) + 1);
    return value;
}

uint16_t SeqScript_ReadU16(const SeqPlayer* player, SeqScriptState* state) {
    // The high byte comes first: 0x12 0x34 gives 0x1234. Its own variable fixes the order of the
    // two reads.
    const std::uint8_t high = SeqScript_ReadU8(player, state);
    return static_cast<std::uint16_t>(high << 8 | SeqScript_ReadU8(player, state));
}

// Values up to 127 take one byte. A set top bit adds a second one: 0x81 0x2C gives 300, and the
// largest value is 32767.
uint16_t SeqScript_ReadVar(const SeqPlayer* player, SeqScriptState* state) {
    const std::uint8_t first = SeqScript_ReadU8(player, state);
    if ((first & 0x80) == 0) {
        return first;
    }
    return static_cast<std::uint16_t>((first & 0x7F) << 8 | SeqScript_ReadU8(player, state));
}

int32_t SeqScript_ReadArgs(const SeqPlayer* player, SeqScriptState* state, uint8_t command, uint16_t args[3]) {
    const std::uint8_t type = ArgumentType(command);
    // The low two bits hold the number of arguments, and bits 7, 6 and 5 mark the first, second
    // and third as 16-bit. A type of 0x42 means one byte, then one 16-bit value.
    const std::int32_t count = type & 3;
    for (std::int32_t i = 0; i < 3; ++i) {
        if (i >= count) {
            args[i] = 0;
        } else if ((type & (0x80 >> i)) != 0) {
            args[i] = SeqScript_ReadU16(player, state);
        } else {
            args[i] = SeqScript_ReadU8(player, state);
        }
    }
    return count;
}

uint16_t SeqScript_ReadArg(const SeqPlayer* player, SeqScriptState* state, uint8_t command) {
    std::uint16_t args[3];
    // Further arguments of the command are consumed too, and a command without any yields 0.
    SeqScript_ReadArgs(player, state, command, args);
    return args[0];
}

// Returns 0 to go on with the next command, a positive delay in ticks, or -1 when the script has
// ended.
int32_t SeqScript_RunControlFlow(const SeqPlayer* player, SeqScriptState* state, uint8_t command,
                                 uint16_t argument) {
    const std::int8_t value = state->value;
    // Relative jumps use the low byte as a signed distance, so 0xFE means -2.
    const auto rel = static_cast<std::int8_t>(argument);
    switch (command) {
    case 0xF2:
        if (value < 0) {
            JumpRelative(state, rel);
        }
        break;
    case 0xF3:
        if (value == 0) {
            JumpRelative(state, rel);
        }
        break;
    case 0xF4:
        JumpRelative(state, rel);
        break;
    case 0xF5:
        if (value >= 0) {
            Jump(player, state, argument);
        }
        break;
    case 0xF6:
        // Nothing open: nothing to leave.
        if (state->depth > 0) {
            state->depth -= 1;
        }
        break;
    case 0xF7:
        if (state->depth > 0) {
            const int top = state->depth - 1;
            // The count drops after each pass, so 3 runs the body three times. A count of 0 wraps
            // to 255 and gives 256 passes.
            state->remainingLoopIters[top] = static_cast<std::uint8_t>(state->remainingLoopIters[top] - 1);
            if (state->remainingLoopIters[top] != 0) {
                state->pc = state->stack[top];
            } else {
                state->depth -= 1;
            }
        }
        break;
    case 0xF8:
        if (state->depth < 4) {
            // Loops and calls share one stack of four entries. The saved pc is the first command
            // of the body.
            state->remainingLoopIters[state->depth] = static_cast<std::uint8_t>(argument);
            state->stack[state->depth] = state->pc;
            state->depth += 1;
        }
        break;
    case 0xF9:
        if (value < 0) {
            Jump(player, state, argument);
        }
        break;
    case 0xFA:
        if (value == 0) {
            Jump(player, state, argument);
        }
        break;
    case 0xFB:
        Jump(player, state, argument);
        break;
    case 0xFC:
        // With a full stack the call is skipped and the script goes on behind it.
        if (state->depth < 4) {
            state->stack[state->depth] = state->pc;
            state->depth += 1;
            Jump(player, state, argument);
        }
        break;
    case 0xFD:
        // A delay of 0 is the same as no yield: the script runs straight on.
        return SeqScript_ReadVar(player, state);
    case 0xFE:
        return 1;
    case 0xFF:
        // At depth 0 there is no caller, so the script ends. Otherwise it continues behind the
        // call that was pushed last.
        if (state->depth == 0) {
            return -1;
        }
        state->depth -= 1;
        state->pc = state->stack[state->depth];
        break;
    default:
        break;
    }
    return 0;
}

} // extern "C"
