#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Port {

// The console's compressed block stream: big-endian header (magic at 0, not examined; expanded
// size at 4; back-reference stream offset at 8; literal stream offset at 12), then control words
// from 16, most significant bit first: 1 takes one literal byte, 0 a back-reference of a 16-bit
// entry (upper 4 bits n, lower 12 bits d): n + 2 bytes, or the next literal + 18 when n is 0,
// copied one by one from d + 1 bytes back.
//
// Writes at most min(expanded size, outputLimit) bytes and returns how many it wrote. It stops
// early, returning what it has, when a back-reference would reach before the output's start or
// when a read would pass sourceSize bytes of the stream. The defaults trust the caller for the
// sizes, as the game's own callers do.
std::uint32_t ExpandBlock(const std::uint8_t* stream, std::uint8_t* output,
                          std::size_t outputLimit = std::numeric_limits<std::size_t>::max(),
                          std::size_t sourceSize = std::numeric_limits<std::size_t>::max());

// The expanded size the stream declares (its big-endian word at offset 4).
std::uint32_t ExpandedBlockSize(const std::uint8_t* stream);

} // namespace Port
