#pragma once

// The players and controllers page's pure rules: the 19 bindable inputs, how a binding's name is
// shortened, sorted and cut to fit a chip, which pad the pad-choice button hands over, and the
// set-up of a joystick SDL does not know (its steps, how a frame's input becomes a mapping token,
// and the mapping line). The page itself is LauncherWindow::ControlsPage. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kit {
class Controller;
class Window;
} // namespace Kit

namespace Port::Launcher {

struct PadInfo;

// The players' colours (0xRRGGBB), player 1 first.
std::uint32_t PlayerColour(int player);

// ---- Bindings ---------------------------------------------------------------------------------------

// One row of the bindings grid: a console button bit, or (buttons 0) a direction of the left stick
// in the control deck's numbering (left 0, right 1, up 2, down 3).
struct BindingTarget {
    const char* name;
    std::uint16_t buttons;
    std::int32_t direction;
};
inline constexpr int kBindingRows = 19;
extern const std::array<BindingTarget, kBindingRows> kBindingTargets;
// Rows 15 to 18 are the left stick's.
constexpr bool IsStickRow(int row) {
    return static_cast<unsigned>(row - 15) <= 3u;
}

// One binding shown in a row.
struct BindingChip {
    std::string id;
    std::string label;
    bool gamepad = false;
};

// The deck's icon characters spelled out (the launcher's fonts lack them) and the sticks shortened.
std::string ShortenInputName(std::string name);
// The text's first bytes, never more than maxBytes and never a character cut in half.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
// The first 9 bytes and "..." beyond 12 bytes.
std::string ChipLabel(const std::string& label);
// The first 18 bytes and "..." beyond 20 bytes.
std::string PadNameLabel(const std::string& name);
// Keyboard chips first, each group by id in byte order.
void SortChips(std::vector<BindingChip>& chips);
// The chips of a row of the player's controller, sorted; gamepad labels in the player's pad's own
// button names. None without a controller.
std::vector<BindingChip> RowChips(const std::shared_ptr<Kit::Controller>& controller, int row,
                                  std::int32_t player);

// The port's controller on the control deck; empty without a deck.
std::shared_ptr<Kit::Controller> ControllerForPort(int port);

// The pad the pad-choice button gives: with the player's pad (ownPadId) the next by SDL id,
// wrapping; without one the lowest id. Nullopt for no pads.
std::optional<std::uint32_t> PadChoiceTarget(const std::vector<PadInfo>& pads, std::optional<std::uint32_t> ownPadId);

// Turns the held input into a mapping for the row: a key (the window's last pressed key, 2 and up)
// or the port's first held gamepad input. With commit the mapping replaces replaceId (when it is
// another mapping), is stored and the port marked as configured. True for a found input and for
// Escape, which binds nothing.
bool CaptureBinding(int port, const BindingTarget& target, const std::string& replaceId,
                    const std::shared_ptr<Kit::Window>& window, bool commit);
// Removes a binding of the row from the player's controller and saves; nothing without one.
void RemoveBinding(int port, int row, const std::string& id);

// ---- Set-up of an unknown pad ----------------------------------------------------------------------

struct PadSetupStep {
    const char* field;
    const char* prompt;
};
inline constexpr int kPadSetupSteps = 18;
extern const std::array<PadSetupStep, kPadSetupSteps> kPadSetupStepTable;
// Steps 14 to 17 ask for stick axes.
constexpr bool IsStickStep(int step) {
    return step >= 14 && step < kPadSetupSteps;
}

// One frame's reading of a joystick.
struct JoystickReading {
    std::vector<bool> buttons;
    std::vector<std::uint8_t> hats;
    std::vector<std::int16_t> axes;
};
// The mapping token the reading answers for a step, empty for none: the first held button, else
// the first hat in a pure direction, else the first axis moved beyond 19999 from its rest.
std::string PadSetupToken(const JoystickReading& reading, const std::vector<std::int16_t>& axisRest, bool stickStep);
// A device name made safe for one field of a mapping line: commas and control characters become
// spaces.
std::string MappingLineName(const std::string& name);
// GUID, name, the fields, "platform:" and the platform, each with a comma.
std::string PadMappingLine(const std::string& guid, const std::string& name, const std::string& fields,
                           const std::string& platform);

} // namespace Port::Launcher
