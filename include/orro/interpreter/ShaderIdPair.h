#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Orro {

// The identity of a GPU program: the combiner word (sixteen 4-bit operand codes) and the feature
// word. Written to warm-up and pipeline lists, so its bits are a file format.
struct ShaderIdPair {
    std::uint64_t id0 = 0;
    std::uint64_t id1 = 0;

    friend bool operator==(const ShaderIdPair&, const ShaderIdPair&) = default;
    friend bool operator<(const ShaderIdPair& a, const ShaderIdPair& b) {
        return a.id0 != b.id0 ? a.id0 < b.id0 : a.id1 < b.id1;
    }
};

struct ShaderIdPairHash {
    std::size_t operator()(const ShaderIdPair& p) const noexcept {
        // splitmix-style mix: the two words are highly structured bit fields.
        std::uint64_t h = p.id0 * 0x9E3779B97F4A7C15ull ^ (p.id1 + 0xBF58476D1CE4E5B9ull + (p.id0 << 6));
        h ^= h >> 31;
        return static_cast<std::size_t>(h);
    }
};

} // namespace Orro
