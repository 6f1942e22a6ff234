// The set-up of an unknown pad, as rules: the steps, the token a frame's reading answers, and the
// SDL gamepad mapping line built from the answers.

#include "port/launcher/ControlsPage.h"

#include <cstdlib>

namespace Port::Launcher {

const std::array<PadSetupStep, kPadSetupSteps> kPadSetupStepTable = {{
    {"a", "Press the bottom face button (Vantix A)"},
    {"b", "Press the right face button (Vantix B)"},
    {"x", "Press the left face button"},
    {"y", "Press the top face button"},
    {"start", "Press Start"},
    {"back", "Press Select / Back / Share"},
    {"leftshoulder", "Press the left shoulder button (L)"},
    {"rightshoulder", "Press the right shoulder button (R)"},
    {"lefttrigger", "Press the left trigger (Z)"},
    {"righttrigger", "Press the right trigger"},
    {"dpup", "Press D-pad up"},
    {"dpdown", "Press D-pad down"},
    {"dpleft", "Press D-pad left"},
    {"dpright", "Press D-pad right"},
    {"leftx", "Push the left stick to the right"},
    {"lefty", "Push the left stick down"},
    {"rightx", "Push the right stick to the right (C-buttons)"},
    {"righty", "Push the right stick down"},
}};

namespace {
// An axis answers beyond this distance from where it rested when the set-up began.
constexpr int kAxisMove = 19999;
// A rest this low is a trigger at its minimum: its whole axis is the answer.
constexpr int kTriggerRest = -16001;
} // namespace

std::string PadSetupToken(const JoystickReading& reading, const std::vector<std::int16_t>& axisRest, bool stickStep) {
    for (std::size_t i = 0; i < reading.buttons.size(); ++i) {
        if (reading.buttons[i]) {
            return "b" + std::to_string(i);
        }
    }
    for (std::size_t i = 0; i < reading.hats.size(); ++i) {
        const int value = reading.hats[i];
        if (value == 1 || value == 2 || value == 4 || value == 8) {
            return "h" + std::to_string(i) + "." + std::to_string(value);
        }
    }
    for (std::size_t i = 0; i < reading.axes.size(); ++i) {
        const int rest = i < axisRest.size() ? axisRest[i] : 0;
        const int moved = reading.axes[i] - rest;
        if (std::abs(moved) <= kAxisMove) {
            continue;
        }
        const std::string index = std::to_string(i);
        if (stickStep) {
            return moved > 0 ? "a" + index : "a" + index + "~";
        }
        if (rest <= kTriggerRest) {
            return "a" + index;
        }
        return (moved > 0 ? "+a" : "-a") + index;
    }
    return {};
}

std::string MappingLineName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        // A comma would end the field, a line break the database line.
        if (c == ',' || byte < 0x20 || byte == 0x7F) {
            c = ' ';
        }
    }
    return safe;
}

std::string PadMappingLine(const std::string& guid, const std::string& name, const std::string& fields,
                           const std::string& platform) {
    return guid + "," + MappingLineName(name) + "," + fields + "platform:" + platform + ",";
}

} // namespace Port::Launcher
