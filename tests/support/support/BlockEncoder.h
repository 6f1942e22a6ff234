#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

// Encodes bytes into the console's compressed block stream (magic, expanded size, back-reference
// stream offset, literal stream offset, control words from 16), greedily finding the longest
// earlier match within 4,096 bytes (the nearest of equal length). Good enough to make test data;
// not a tight encoder. Candidates come from chains of earlier positions with the same first three
// bytes, so a fuzz target can encode thousands of inputs a second.
inline std::vector<std::uint8_t> EncodeBlock(const std::vector<std::uint8_t>& data,
                                             std::uint32_t magic = 0x4D494F30) {
    std::vector<std::uint32_t> control;
    std::vector<std::uint8_t> backRefs;
    std::vector<std::uint8_t> literals;
    std::uint32_t word = 0;
    int bits = 0;
    auto pushBit = [&](bool bit) {
        word = word << 1 | (bit ? 1u : 0u);
        if (++bits == 32) {
            control.push_back(word);
            word = 0;
            bits = 0;
        }
    };

    // head[h]: the latest position whose three bytes hash to h; previous[p]: the one before p.
    constexpr std::size_t kNone = SIZE_MAX;
    std::vector<std::size_t> head(1 << 12, kNone);
    std::vector<std::size_t> previous(data.size(), kNone);
    std::size_t chained = 0; // positions below this are in the chains
    const auto hashAt = [&](std::size_t p) {
        return (data[p] << 4 ^ data[p + 1] << 2 ^ data[p + 2] * 0x9Du) & 0xFFFu;
    };
    const auto chainUpTo = [&](std::size_t end) {
        for (; chained < end && chained + 3 <= data.size(); ++chained) {
            const std::size_t h = hashAt(chained);
            previous[chained] = head[h];
            head[h] = chained;
        }
        chained = std::max(chained, end);
    };

    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        chainUpTo(pos);
        const std::size_t longest = std::min<std::size_t>(273, data.size() - pos);
        if (longest >= 3) {
            for (std::size_t at = head[hashAt(pos)]; at != kNone && pos - at <= 4096; at = previous[at]) {
                const std::size_t distance = pos - at;
                std::size_t length = 0;
                while (length < longest && data[pos + length] == data[pos + length - distance]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == longest) {
                        break;
                    }
                }
            }
        }
        if (bestLength >= 3) {
            pushBit(false);
            const std::uint16_t d = static_cast<std::uint16_t>(bestDistance - 1);
            if (bestLength <= 17) {
                backRefs.push_back(static_cast<std::uint8_t>((bestLength - 2) << 4 | (d >> 8)));
                backRefs.push_back(static_cast<std::uint8_t>(d & 0xFF));
            } else {
                backRefs.push_back(static_cast<std::uint8_t>(d >> 8));
                backRefs.push_back(static_cast<std::uint8_t>(d & 0xFF));
                literals.push_back(static_cast<std::uint8_t>(bestLength - 18));
            }
            pos += bestLength;
        } else {
            pushBit(true);
            literals.push_back(data[pos++]);
        }
    }
    if (bits > 0) {
        control.push_back(word << (32 - bits));
    }

    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v >> 24));
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    const std::uint32_t backRefOffset = static_cast<std::uint32_t>(16 + control.size() * 4);
    const std::uint32_t literalOffset = static_cast<std::uint32_t>(backRefOffset + backRefs.size());
    put32(magic);
    put32(static_cast<std::uint32_t>(data.size()));
    put32(backRefOffset);
    put32(literalOffset);
    for (std::uint32_t w : control) {
        put32(w);
    }
    out.insert(out.end(), backRefs.begin(), backRefs.end());
    out.insert(out.end(), literals.begin(), literals.end());
    return out;
}

} // namespace KorvaneTest
