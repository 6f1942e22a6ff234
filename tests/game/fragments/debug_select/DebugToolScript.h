#pragma once

// Controller 1's frames for a tool run through the debug select: the select's fade-in, its cursor
// moved to the tool's row and A, the select's fade-out and the tool's start, the tool's presses one
// frame each with two released frames after, the tool's end, and B on the select again.

#include "../../PadFixtures.h"
#include "game/core/Pads.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace KorvaneTest {

inline std::vector<PadFrame> DebugToolScript(std::initializer_list<std::uint16_t> toRow,
                                             std::initializer_list<std::uint16_t> inTool) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    const auto press = [&](std::uint16_t button) {
        frames.push_back(Port1(button));
        frames.resize(frames.size() + 2, Port1(0));
    };
    for (const std::uint16_t button : toRow) {
        press(button);
    }
    frames.push_back(Port1(PAD_BUTTON_A));
    frames.resize(frames.size() + 25, Port1(0));
    for (const std::uint16_t button : inTool) {
        press(button);
    }
    frames.resize(frames.size() + 25, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_B));
    frames.resize(frames.size() + 20, Port1(0));
    return frames;
}

} // namespace KorvaneTest
