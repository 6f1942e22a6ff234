#pragma once

#include <cstddef>
#include <cstdint>

// One controller port's record as the game reads it; four ports in a row.
struct ControllerPad {
    // Console buttons, see the masks below.
    std::uint16_t button;
    std::int8_t stickX;
    std::int8_t stickY;
    // Never written by the controllers; the callers clear it.
    std::uint8_t reserved0[4];
    float gyroX;
    float gyroY;
    std::int8_t rightStickX;
    std::int8_t rightStickY;
    std::uint8_t reserved1[2];
};
static_assert(sizeof(ControllerPad) == 20, "the game reads 20 bytes a port");
static_assert(offsetof(ControllerPad, gyroX) == 8 && offsetof(ControllerPad, rightStickX) == 16);

inline constexpr int kControllerPadPorts = 4;

inline constexpr std::uint16_t kPadButtonA = 0x8000;
inline constexpr std::uint16_t kPadButtonB = 0x4000;
inline constexpr std::uint16_t kPadButtonZ = 0x2000;
inline constexpr std::uint16_t kPadButtonStart = 0x1000;
inline constexpr std::uint16_t kPadButtonDUp = 0x0800;
inline constexpr std::uint16_t kPadButtonDDown = 0x0400;
inline constexpr std::uint16_t kPadButtonDLeft = 0x0200;
inline constexpr std::uint16_t kPadButtonDRight = 0x0100;
inline constexpr std::uint16_t kPadButtonLZ = 0x0040;
inline constexpr std::uint16_t kPadButtonL = 0x0020;
inline constexpr std::uint16_t kPadButtonR = 0x0010;
inline constexpr std::uint16_t kPadButtonCUp = 0x0008;
inline constexpr std::uint16_t kPadButtonCDown = 0x0004;
inline constexpr std::uint16_t kPadButtonCLeft = 0x0002;
inline constexpr std::uint16_t kPadButtonCRight = 0x0001;
