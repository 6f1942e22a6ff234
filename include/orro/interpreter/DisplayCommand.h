#pragma once

#include <cstdint>

namespace Orro {

// One host display-list command: the opcode is bits 24-31 of w0, the other bits operands; w1 holds a
// value, a console address or a host pointer. Extension commands may span several in a row.
struct DisplayCommand {
    std::uint64_t w0 = 0;
    std::uint64_t w1 = 0;
};
static_assert(sizeof(DisplayCommand) == 16);

inline constexpr std::uint8_t OpcodeOf(const DisplayCommand& cmd) {
    return static_cast<std::uint8_t>(cmd.w0 >> 24);
}

} // namespace Orro
