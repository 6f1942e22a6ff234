/*
 * Keeps the tables of default bindings from keys, pad buttons and pad axes to buttons and stick
 * directions. Both constructors pass through the setters, which decide what an empty table means:
 * button tables are stored as given, while key and axis stick tables fall back to built-in
 * bindings. The mapping factories read these tables when they create default mappings.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

namespace Kit {

namespace {

// Set-1 codes of the A, D, W and S keys.
constexpr std::int32_t kKeyA = 30;
constexpr std::int32_t kKeyD = 32;
constexpr std::int32_t kKeyW = 17;
constexpr std::int32_t kKeyS = 31;

} // namespace

// Uses the setters and not member initializers so that empty stick tables receive their fallback
// here too.
ControllerDefaultMappings::ControllerDefaultMappings(const KeyToButtonDefaults& keyToButton,
                                                     const KeyToStickDefaults& keyToStick,
                                                     const PadButtonToButtonDefaults& padButtonToButton,
                                                     const PadButtonToStickDefaults& padButtonToStick,
                                                     const PadAxisToButtonDefaults& padAxisToButton,
                                                     const PadAxisToStickDefaults& padAxisToStick) {
    SetKeyToButtonDefaults(keyToButton);
    SetKeyToStickDefaults(keyToStick);
    SetPadButtonToButtonDefaults(padButtonToButton);
    SetPadButtonToStickDefaults(padButtonToStick);
    SetPadAxisToButtonDefaults(padAxisToButton);
    SetPadAxisToStickDefaults(padAxisToStick);
}

// Six empty tables leave W, A, S and D on the left stick and the pad axes on both sticks, with no
// button bindings at all.
ControllerDefaultMappings::ControllerDefaultMappings() : ControllerDefaultMappings({}, {}, {}, {}, {}, {}) {}

ControllerDefaultMappings::~ControllerDefaultMappings() = default;

void ControllerDefaultMappings::SetKeyToButtonDefaults(const KeyToButtonDefaults& defaults) {
    mKeyToButton = defaults;
}

// A non-empty table replaces the whole map, so sticks it leaves out have no keys. An empty one
// rewrites just the left stick's entry and leaves other entries as they were.
void ControllerDefaultMappings::SetKeyToStickDefaults(const KeyToStickDefaults& defaults) {
    if (!defaults.empty()) {
        mKeyToStick = defaults;
        return;
    }
    mKeyToStick[StickId::Left] = {
        {StickDirection::Left, kKeyA},
        {StickDirection::Right, kKeyD},
        {StickDirection::Up, kKeyW},
        {StickDirection::Down, kKeyS},
    };
}

void ControllerDefaultMappings::SetPadButtonToButtonDefaults(const PadButtonToButtonDefaults& defaults) {
    mPadButtonToButton = defaults;
}

// There is no built-in table for this kind, so an empty argument leaves the current bindings
// unchanged and does not clear them.
void ControllerDefaultMappings::SetPadButtonToStickDefaults(const PadButtonToStickDefaults& defaults) {
    if (!defaults.empty()) {
        mPadButtonToStick = defaults;
    }
}

void ControllerDefaultMappings::SetPadAxisToButtonDefaults(const PadAxisToButtonDefaults& defaults) {
    mPadAxisToButton = defaults;
}

void ControllerDefaultMappings::SetPadAxisToStickDefaults(const PadAxisToStickDefaults& defaults) {
    if (!defaults.empty()) {
        mPadAxisToStick = defaults;
        return;
    }
    // SDL reports stick Y as negative upward, so Up pairs with Negative and Down with Positive.
    mPadAxisToStick[StickId::Left] = {
        {StickDirection::Left, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Negative},
        {StickDirection::Right, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Positive},
        {StickDirection::Up, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Negative},
        {StickDirection::Down, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Positive},
    };
    mPadAxisToStick[StickId::Right] = {
        {StickDirection::Left, SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Negative},
        {StickDirection::Right, SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Positive},
        {StickDirection::Up, SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Negative},
        {StickDirection::Down, SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Positive},
    };
}

} // namespace Kit
