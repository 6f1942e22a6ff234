#pragma once

#include "kit/config/Color.h"

#include <cstdint>

// The value types shared by every controller mapping: what kind of host device a mapping reads,
// which console stick and direction it drives, and the numbers of keys, mouse buttons and wheel
// directions as the settings file stores them.
namespace Kit {

// The host device family a mapping reads; fixed for the life of the mapping.
enum class DeviceKind : std::int32_t {
    Keyboard = 0,
    // Mouse buttons and the mouse wheel.
    Mouse = 1,
    // SDL gamepads: buttons, axes, gyro, LED and rumble.
    Gamepad = 2,
};

// Where a button or stick-direction mapping takes its input from, as the mapping screens show it.
enum class MappingSource : std::int8_t {
    Unknown = -1,
    Gamepad = 0,
    Keyboard = 1,
    Mouse = 2,
};

enum class StickId : std::int32_t {
    Left = 0,
    Right = 1,
};

enum class StickDirection : std::int32_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};

// Which colour an LED mapping shows.
enum class LedColorSource : std::uint8_t {
    // The LED is dark.
    Off = 0,
    // The mapping's saved colour.
    Saved = 1,
    // The colour the controller passes at run time.
    Passed = 2,
};

// One half of a gamepad axis.
enum class AxisDirection : std::int32_t {
    Negative = -1,
    Positive = 1,
};

// The kind of a key event. AllReleased comes with key 0 when every key must be taken as up (the
// window lost the keyboard, say).
enum class KeyEventKind : std::int32_t {
    Pressed = 0,
    Released = 1,
    AllReleased = 2,
};

// The kit's mouse button numbers. A number read from a hand-edited settings file may lie outside
// the enumerators; every user of the value copes with that.
enum class MouseButton : std::int32_t {
    Left = 0,
    Middle = 1,
    Right = 2,
    Backward = 3,
    Forward = 4,
    Count = 5,
    Unknown = 6,
};

// A direction of wheel movement. As with MouseButton, stored numbers may lie outside the list.
enum class WheelDirection : std::int32_t {
    None = 0,
    // Negative x.
    Left = 1,
    // Positive x.
    Right = 2,
    // Positive y.
    Up = 3,
    // Negative y.
    Down = 4,
    Unknown = 5,
};

// Wheel movement on both axes, in notches.
struct WheelCoords {
    float x;
    float y;
};

// The direction of this frame's wheel movement on each axis.
struct WheelDirections {
    WheelDirection x;
    WheelDirection y;
};

// The names of the mouse buttons and wheel directions, indexed by their numbers.
inline constexpr const char* MouseButtonNames[] = {
    "MouseLeft",    "MouseMiddle",     "MouseRight",        "MouseBackward",
    "MouseForward", "MOUSE_BTN_COUNT", "MOUSE_BTN_UNKNOWN",
};
inline constexpr const char* WheelDirectionNames[] = {
    "KVT_WHEEL_NONE", "WheelLeft", "WheelRight", "WheelUp", "WheelDown", "KVT_WHEEL_UNKNOWN",
};

// The name of a button or direction; a number outside the table (from a hand-edited settings file)
// gets the table's name for an unknown one.
const char* GetMouseButtonName(MouseButton button);
const char* GetWheelDirectionName(WheelDirection direction);

} // namespace Kit
