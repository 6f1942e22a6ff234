#pragma once

// The walk of the passes over a frame's list that draw nothing (the must-draw test, the repaint
// analysis, the element tracking). Made for the default microcode: it follows G_DL calls and
// branches with a stack of its own and ends a list at G_ENDDL and at every opcode from 0x08 to
// 0xD2, which holds the extension commands and most commands of the other microcodes.

#include "CommandHandlers.h"

#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/FrameAnalysis.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include <cstddef>
#include <cstdint>

namespace Orro::Detail {

enum class WalkStep {
    Next,    // go on with the next command
    SkipTwo, // the next two commands are operands of this one
    Stop,    // the pass has its answer
};

// The texture-memory commands a pass runs on the live state, so texture memory is the frame's;
// false for any other opcode.
inline bool RunTextureCommand(std::uint8_t op, DisplayCommand** slot) {
    switch (op) {
    case 0xF0:
        Handlers::LoadTlut(slot);
        return true;
    case 0xF4:
        Handlers::LoadTile(slot);
        return true;
    case 0xF5:
        Handlers::SetTile(slot);
        return true;
    case 0xFD:
        Handlers::SetTextureImage(slot);
        return true;
    case 0xF2:
        Handlers::SetTileSize(slot);
        return true;
    case 0xF3:
        Handlers::LoadBlock(slot);
        return true;
    default:
        return false;
    }
}

inline bool IsWalkListEnd(std::uint8_t op) {
    return op == 0xDF || (op >= 0x08 && op <= 0xD2);
}

// Calls visit(command) for every command reached, G_DL and list ends included, then does the walk's
// own part: calls, branches, list ends and G_MOVEWORD segment writes (into the live table).
// Returns false when visit stopped the walk.
template <class Visit>
bool WalkFrameList(Interpreter& in, const DisplayCommand* list, Visit&& visit) {
    const DisplayCommand* stack[kFrameWalkDepthLimit];
    std::size_t depth = 0;
    stack[depth++] = list;
    std::uint32_t commands = 0;
    while (depth != 0) {
        const DisplayCommand* cmd = stack[depth - 1];
        if (reinterpret_cast<std::uintptr_t>(cmd) <= 0xFFFFFFFFu || commands >= kFrameWalkCommandLimit) {
            break;
        }
        ++commands;
        const WalkStep step = visit(*cmd);
        if (step == WalkStep::Stop) {
            return false;
        }
        const std::uint8_t op = OpcodeOf(*cmd);
        if (op == 0xDE) {
            const auto* target =
                reinterpret_cast<const DisplayCommand*>(ResolveSegmentedAddress(&in, cmd->w1));
            if ((cmd->w0 & 0xFF0000) != 0) {
                if (target == nullptr) {
                    --depth;
                } else {
                    stack[depth - 1] = target;
                }
                continue;
            }
            stack[depth - 1] = cmd + 1;
            // Deeper calls are stepped over.
            if (target != nullptr && depth < kFrameWalkDepthLimit) {
                stack[depth++] = target;
            }
            continue;
        }
        if (IsWalkListEnd(op)) {
            --depth;
            continue;
        }
        if (op == 0xDB && ((cmd->w0 >> 16) & 0xFF) == 6) {
            const std::uint32_t segment = static_cast<std::uint32_t>(cmd->w0 >> 2) & 0x3FFF;
            if (segment <= 15) {
                in.mSegments[segment] = cmd->w1;
            }
        }
        stack[depth - 1] = cmd + (step == WalkStep::SkipTwo ? 3 : 1);
    }
    return true;
}

} // namespace Orro::Detail
