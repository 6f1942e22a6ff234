/*
 * Expands a compressed block by walking three cursors through one stream: control bits from offset
 * 16, and back references and literals from the offsets in the header. Each control bit picks a
 * literal byte or a copy of earlier output. Running out of input or meeting a bad distance stops
 * the loop, so a result below ExpandedBlockSize means the output is cut short.
 */
#include "port/runtime/BlockExpander.h"

#include <algorithm>

namespace Port {
namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

} // namespace

std::uint32_t ExpandedBlockSize(const std::uint8_t* stream) {
    return ReadBigEndian32(stream + 4);
}

std::uint32_t ExpandBlock(const std::uint8_t* stream, std::uint8_t* output, std::size_t outputLimit,
                          std::size_t sourceSize) {
    // Covers the header, and keeps the sourceSize subtractions below from wrapping.
    if (sourceSize < 16) {
        return 0;
    }
    const std::size_t total = std::min<std::size_t>(ReadBigEndian32(stream + 4), outputLimit);
    std::size_t backRef = ReadBigEndian32(stream + 8);
    std::size_t literal = ReadBigEndian32(stream + 12);
    std::size_t control = 16;
    std::uint32_t bits = 0;
    int bitsLeft = 0;
    std::size_t out = 0;

    while (out < total) {
        if (bitsLeft == 0) {
            if (control > sourceSize - 4) {
                break;
            }
            bits = ReadBigEndian32(stream + control);
            control += 4;
            bitsLeft = 32;
        }
        // Control bits are used from the top down; 1 means a literal.
        const bool isLiteral = (bits & 0x80000000u) != 0;
        bits <<= 1;
        --bitsLeft;
        if (isLiteral) {
            if (literal >= sourceSize) {
                break;
            }
            output[out++] = stream[literal++];
            continue;
        }
        if (backRef > sourceSize - 2 || sourceSize < 2) {
            break;
        }
        const std::uint8_t b0 = stream[backRef];
        const std::uint8_t b1 = stream[backRef + 1];
        backRef += 2;
        // Bytes 0x31 0x05 give distance 0x105 + 1 = 262 and length 3 + 2 = 5.
        const std::size_t distance = (static_cast<std::size_t>(b0 & 0x0F) << 8 | b1) + 1;
        std::size_t length;
        if ((b0 >> 4) != 0) {
            length = static_cast<std::size_t>(b0 >> 4) + 2;
        } else {
            if (literal >= sourceSize) {
                break;
            }
            // A zero nibble takes the length from the literal cursor, giving 18 to 273.
            length = static_cast<std::size_t>(stream[literal++]) + 18;
        }
        if (distance > out) {
            // Damaged data: the copy would start before the output.
            break;
        }
        const std::size_t end = std::min(total, out + length);
        // Must go byte by byte: when distance is below length, the copy reads bytes it has just
        // written.
        for (; out < end; ++out) {
            output[out] = output[out - distance];
        }
    }
    return static_cast<std::uint32_t>(out);
}

} // namespace Port
