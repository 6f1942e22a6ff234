#pragma once

// Controller 1's buttons the exchange's tests press.

#include <cstdint>

namespace KorvaneTest::ExchangeButtons {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;

} // namespace KorvaneTest::ExchangeButtons
