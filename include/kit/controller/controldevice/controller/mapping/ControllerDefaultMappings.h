#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <SDL3/SDL_gamepad.h>

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kit {

// Key codes are the kit's key code set (PC/AT scan code set 1, E0-prefixed keys as 256 plus the
// code). A button table's key is the whole mask of console buttons one host input presses; the
// factories look it up with the exact mask they fill. Lists keep their order, and the factories
// create mappings in that order.
using KeyToButtonDefaults = std::unordered_map<std::uint16_t, std::unordered_set<std::int32_t>>;
using KeyToStickDefaults = std::unordered_map<StickId, std::vector<std::pair<StickDirection, std::int32_t>>>;
using PadButtonToButtonDefaults = std::unordered_map<std::uint16_t, std::unordered_set<SDL_GamepadButton>>;
using PadButtonToStickDefaults =
    std::unordered_map<StickId, std::vector<std::pair<StickDirection, SDL_GamepadButton>>>;
using PadAxisToButtonDefaults =
    std::unordered_map<std::uint16_t, std::vector<std::pair<SDL_GamepadAxis, AxisDirection>>>;
using PadAxisToStickDefaults =
    std::unordered_map<StickId, std::vector<std::tuple<StickDirection, SDL_GamepadAxis, AxisDirection>>>;

// The mappings a console controller port gets when it has no stored configuration: six tables, one
// for each pair of host input family (keyboard key, gamepad button, gamepad axis half) and console
// target (button bits, stick direction). The kit fills the keyboard keys of the left stick (W, A, S,
// D) and both gamepad sticks; a subclass supplies the button tables by overriding the setters.
//
// Held by the control deck for its whole life; nothing changes the tables after construction.
class ControllerDefaultMappings {
  public:
    // Starts with six empty tables and hands each argument to its setter, in table order. The calls
    // run inside this constructor, so they reach these setters even for a subclass; a subclass
    // that fills defaults of its own calls its overrides again from its constructor.
    ControllerDefaultMappings(const KeyToButtonDefaults& keyToButton, const KeyToStickDefaults& keyToStick,
                              const PadButtonToButtonDefaults& padButtonToButton,
                              const PadButtonToStickDefaults& padButtonToStick,
                              const PadAxisToButtonDefaults& padAxisToButton,
                              const PadAxisToStickDefaults& padAxisToStick);
    // Six empty tables: only the built-in stick lists end up filled.
    ControllerDefaultMappings();
    // Virtual so a subclass held through this class is destroyed as what it is.
    virtual ~ControllerDefaultMappings();

    // Table 1 becomes a copy of the argument, also when it is empty.
    virtual void SetKeyToButtonDefaults(const KeyToButtonDefaults& defaults);
    // Table 2 becomes a copy of a non-empty argument; an empty one sets only the left stick's list
    // to the built-in W, A, S, D pairs and keeps the other sticks' lists.
    virtual void SetKeyToStickDefaults(const KeyToStickDefaults& defaults);
    // Table 3 becomes a copy of the argument, also when it is empty.
    virtual void SetPadButtonToButtonDefaults(const PadButtonToButtonDefaults& defaults);
    // Table 4 becomes a copy of a non-empty argument; an empty one keeps the table as it is.
    virtual void SetPadButtonToStickDefaults(const PadButtonToStickDefaults& defaults);
    // Table 5 becomes a copy of the argument, also when it is empty.
    virtual void SetPadAxisToButtonDefaults(const PadAxisToButtonDefaults& defaults);
    // Table 6 becomes a copy of a non-empty argument; an empty one sets the lists of both sticks to
    // the built-in gamepad sticks and keeps any other entries.
    virtual void SetPadAxisToStickDefaults(const PadAxisToStickDefaults& defaults);

    // Copies of the tables.
    KeyToButtonDefaults GetKeyToButtonDefaults() const { return mKeyToButton; }
    KeyToStickDefaults GetKeyToStickDefaults() const { return mKeyToStick; }
    PadButtonToButtonDefaults GetPadButtonToButtonDefaults() const { return mPadButtonToButton; }
    PadButtonToStickDefaults GetPadButtonToStickDefaults() const { return mPadButtonToStick; }
    PadAxisToButtonDefaults GetPadAxisToButtonDefaults() const { return mPadAxisToButton; }
    PadAxisToStickDefaults GetPadAxisToStickDefaults() const { return mPadAxisToStick; }

  private:
    KeyToButtonDefaults mKeyToButton;
    KeyToStickDefaults mKeyToStick;
    PadButtonToButtonDefaults mPadButtonToButton;
    PadButtonToStickDefaults mPadButtonToStick;
    PadAxisToButtonDefaults mPadAxisToButton;
    PadAxisToStickDefaults mPadAxisToStick;
};

} // namespace Kit
