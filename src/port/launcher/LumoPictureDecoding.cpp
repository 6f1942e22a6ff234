/*
 * Turns two kinds of packed picture data in the ROM into plain bytes: a stream of byte commands,
 * and a sprite kept as two bit-packed planes. DecompressLumoLz runs its commands over one growing
 * buffer, which is also the source of the copies. DecodeLumoSprite reads the size and both planes
 * through a single LumoBitReader, so the fields have to be read in stream order, and undoes the
 * delta and XOR steps last. Both answer data they cannot decode with false and an emptied output.
 */
#include "port/launcher/LumoPictureDecoding.h"

namespace Port::Launcher {

namespace {

std::uint8_t ReverseBits(std::uint8_t value) {
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        reversed = static_cast<std::uint8_t>(reversed << 1 | (value >> bit & 1));
    }
    return reversed;
}

// The stream's commands; reads past the ROM's end fail the whole expansion.
bool Expand(std::span<const std::uint8_t> rom, std::size_t at, std::vector<std::uint8_t>& out) {
    const auto next = [&](std::uint8_t& byte) {
        if (at >= rom.size()) {
            return false;
        }
        byte = rom[at++];
        return true;
    };
    for (;;) {
        std::uint8_t command = 0;
        if (!next(command)) {
            return false;
        }
        if (command == 0xFF) {
            return true;
        }
        // Short form: the top three bits are the kind and the low five the count less one, so 0x25
        // is kind 1 with count 6.
        unsigned kind = command >> 5;
        std::size_t count = (command & 0x1Fu) + 1;
        // Long form: the kind moves to bits 2 to 4 and the count gets ten bits. 0xE5 0x10 is kind
        // 1 with count (1 << 8 | 0x10) + 1 = 273. Kind 7 fails; 0xFF has already ended the stream
        // above.
        if (command >= 0xE0) {
            kind = command >> 2 & 7u;
            std::uint8_t low = 0;
            if (kind == 7 || !next(low)) {
                return false;
            }
            count = ((command & 3u) << 8 | low) + 1;
        }
        // Checked before anything is written, so the output stays within the space
        // DecompressLumoLz reserved.
        if (out.size() + count > kLumoLzLimit) {
            return false;
        }
        switch (kind) {
        case 0:
            if (rom.size() - at < count) {
                return false;
            }
            out.insert(out.end(), rom.begin() + static_cast<std::ptrdiff_t>(at),
                       rom.begin() + static_cast<std::ptrdiff_t>(at + count));
            at += count;
            break;
        case 1: {
            std::uint8_t value = 0;
            if (!next(value)) {
                return false;
            }
            out.insert(out.end(), count, value);
            break;
        }
        case 2: {
            std::uint8_t pair[2] = {};
            if (!next(pair[0]) || !next(pair[1])) {
                return false;
            }
            for (std::size_t i = 0; i < count; ++i) {
                out.push_back(pair[i & 1]);
            }
            break;
        }
        case 3:
            out.insert(out.end(), count, 0);
            break;
        default: {
            std::uint8_t first = 0;
            if (!next(first)) {
                return false;
            }
            std::int64_t start = 0;
            // A set high bit gives a distance back from the end: 0x80 is the last byte written,
            // 0x83 the fourth from last. Otherwise two bytes, high one first, give a position from
            // the output's start: 0x01 0x20 is 288.
            if (first & 0x80) {
                start = static_cast<std::int64_t>(out.size()) - ((first & 0x7F) + 1);
            } else {
                std::uint8_t low = 0;
                if (!next(low)) {
                    return false;
                }
                start = first << 8 | low;
            }
            // The source may run into what this command writes, so each byte is checked as it is read.
            for (std::size_t i = 0; i < count; ++i) {
                // Kinds 4 and 5 read forwards, kind 6 backwards. A kind 4 copy of 4 bytes that
                // starts at the last byte repeats it four times.
                const std::int64_t source =
                    kind == 6 ? start - static_cast<std::int64_t>(i) : start + static_cast<std::int64_t>(i);
                if (source < 0 || source >= static_cast<std::int64_t>(out.size())) {
                    return false;
                }
                const std::uint8_t value = out[static_cast<std::size_t>(source)];
                out.push_back(kind == 5 ? ReverseBits(value) : value);
            }
            break;
        }
        }
    }
}

// Each output bit is the one before it in its pixel row, XOR the stored bit; rows start from 0.
void DeltaDecode(std::vector<std::uint8_t>& plane, int widthTiles, int heightPixels) {
    const std::size_t rows = static_cast<std::size_t>(heightPixels);
    for (std::size_t y = 0; y < rows; ++y) {
        // Carries over from one tile column to the next, since the bytes lie column by column and
        // a pixel row crosses them all. The stored byte 0x88 becomes 0xF0 when the bit before it
        // was 0.
        unsigned previous = 0;
        for (std::size_t column = 0; column < static_cast<std::size_t>(widthTiles); ++column) {
            std::uint8_t& byte = plane[column * rows + y];
            unsigned decoded = 0;
            for (int bit = 7; bit >= 0; --bit) {
                previous ^= byte >> bit & 1u;
                decoded |= previous << bit;
            }
            byte = static_cast<std::uint8_t>(decoded);
        }
    }
}

void XorInto(std::vector<std::uint8_t>& target, const std::vector<std::uint8_t>& source) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] ^= source[i];
    }
}

} // namespace

bool DecompressLumoLz(std::span<const std::uint8_t> rom, std::size_t offset, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(kLumoLzLimit);
    if (!Expand(rom, offset, out)) {
        out.clear();
        return false;
    }
    return true;
}

// Takes the highest bit of a byte first. Past the ROM's end it gives 0 and sets the flag without
// moving on, so a loop that counts ones stops there and the caller finds the failure afterwards.
unsigned LumoBitReader::Bit() {
    const std::size_t byte = mBit / 8;
    if (byte >= mRom.size()) {
        mExhausted = true;
        return 0;
    }
    const unsigned bit = mRom[byte] >> (7 - mBit % 8) & 1u;
    ++mBit;
    return bit;
}

std::uint32_t LumoBitReader::Bits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 1 | Bit();
    }
    return value;
}

bool DecodeLumoSpritePlane(LumoBitReader& reader, std::size_t planeSize, int widthTiles, int heightPixels,
                           std::vector<std::uint8_t>& plane) {
    plane.clear();
    if (widthTiles <= 0 || heightPixels <= 0 ||
        planeSize != static_cast<std::size_t>(widthTiles) * static_cast<std::size_t>(heightPixels)) {
        return false;
    }
    const std::size_t total = planeSize * 4;
    // Starts as zeros, so a run of zero pairs just moves `stored` on.
    std::vector<std::uint8_t> values(total, 0);
    std::size_t stored = 0;
    bool run = reader.Bit() == 0;
    while (stored < total && !reader.Exhausted()) {
        if (run) {
            int ones = 0;
            while (reader.Bit() == 1) {
                if (++ones == 16) {
                    return false;
                }
            }
            // k ones and a zero announce a number of k + 1 bits, to which 2^(k+1) - 1 is added.
            // The bits 110 101 give 7 + 5 = 12 zero pairs; the shortest run, 0 0, gives 1.
            const std::size_t zeros = (std::size_t{1} << (ones + 1)) - 1 + reader.Bits(ones + 1);
            if (zeros > total - stored) {
                return false;
            }
            stored += zeros;
        } else {
            // A 00 pair ends the literals, but a full plane ends them without one, so the reader
            // then stands at the bit after the last pair.
            while (stored < total) {
                const std::uint32_t pair = reader.Bits(2);
                if (pair == 0) {
                    break;
                }
                values[stored++] = static_cast<std::uint8_t>(pair);
            }
        }
        run = !run;
    }
    if (reader.Exhausted() || stored != total) {
        return false;
    }
    // Four columns of two-bit values, each a pixel column pair, make one byte column.
    const std::size_t rows = static_cast<std::size_t>(heightPixels);
    plane.assign(planeSize, 0);
    for (std::size_t column = 0; column < static_cast<std::size_t>(widthTiles); ++column) {
        for (std::size_t y = 0; y < rows; ++y) {
            // Values run down one pixel column pair before the next. With 8 rows, byte column 1
            // and y 3 take values 35, 43, 51 and 59; the pairs 1, 2, 3, 0 make 0x6C.
            const std::size_t first = 4 * column * rows + y;
            plane[column * rows + y] =
                static_cast<std::uint8_t>(values[first] << 6 | values[first + rows] << 4 |
                                          values[first + 2 * rows] << 2 | values[first + 3 * rows]);
        }
    }
    return true;
}

bool DecodeLumoSprite(std::span<const std::uint8_t> rom, std::size_t offset, LumoSprite& sprite) {
    sprite = LumoSprite{};
    LumoBitReader reader(rom, offset);
    const int width = static_cast<int>(reader.Bits(4));
    const int height = static_cast<int>(reader.Bits(4));
    if (width == 0 || width >= 8 || height == 0 || height >= 8) {
        return false;
    }
    const int rows = height * 8;
    const std::size_t planeSize = static_cast<std::size_t>(rows) * static_cast<std::size_t>(width);
    // This bit names the plane stored first; modes 1 and 2 below go by stored order, not by plane
    // number.
    const unsigned first = reader.Bit();
    auto& firstPlane = sprite.planes[first];
    auto& secondPlane = sprite.planes[1 - first];
    if (!DecodeLumoSpritePlane(reader, planeSize, width, rows, firstPlane)) {
        sprite = LumoSprite{};
        return false;
    }
    // The mode stands between the two planes: bit 0 is mode 0, bits 10 are mode 1 and 11 mode 2.
    const int mode = reader.Bit() == 0 ? 0 : (reader.Bit() == 0 ? 1 : 2);
    if (!DecodeLumoSpritePlane(reader, planeSize, width, rows, secondPlane)) {
        sprite = LumoSprite{};
        return false;
    }
    switch (mode) {
    case 0:
        DeltaDecode(sprite.planes[0], width, rows);
        DeltaDecode(sprite.planes[1], width, rows);
        break;
    case 1:
        // The first plane must be delta-decoded before the XOR, which needs its final pixels.
        DeltaDecode(firstPlane, width, rows);
        XorInto(secondPlane, firstPlane);
        break;
    default:
        DeltaDecode(secondPlane, width, rows);
        DeltaDecode(firstPlane, width, rows);
        XorInto(secondPlane, firstPlane);
        break;
    }
    sprite.widthTiles = width;
    sprite.heightTiles = height;
    return true;
}

} // namespace Port::Launcher
