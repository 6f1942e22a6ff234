#pragma once

#include <cstdint>

namespace Orro {

struct ShaderProgram;

// A draw's combiner identity as the table keys it: the combine word (possibly rewritten for the
// draw) and the feature word without the clamp bits 8-11.
struct CombinerKey {
    std::uint64_t combineWord = 0;
    std::uint64_t featureWord = 0;

    friend bool operator==(const CombinerKey&, const CombinerKey&) = default;
    friend bool operator<(const CombinerKey& a, const CombinerKey& b) {
        return a.combineWord != b.combineWord ? a.combineWord < b.combineWord : a.featureWord < b.featureWord;
    }
};

// A combiner configuration and the programs made for it, one per combination of the four clamp
// bits (bit 0 texture 0 S, 1 texture 0 T, 2 texture 1 S, 3 texture 1 T).
struct CombinerRecord {
    std::uint64_t id0 = 0;
    std::uint64_t id1 = 0;
    bool textureUsed[2] = {false, false};
    ShaderProgram* programs[16] = {};
    // Row 0: the colour source of shader inputs 1-7, row 1 the alpha source, as selector values.
    std::uint8_t inputSources[2][7] = {};
};

// Feature-word bits.
inline constexpr std::uint64_t kFeatureAlpha = 1ull << 0;
inline constexpr std::uint64_t kFeatureFog = 1ull << 1;
inline constexpr std::uint64_t kFeatureTextureEdge = 1ull << 2;
inline constexpr std::uint64_t kFeatureNoise = 1ull << 3;
inline constexpr std::uint64_t kFeatureTwoCycle = 1ull << 4;
inline constexpr std::uint64_t kFeatureAlphaThreshold = 1ull << 5;
inline constexpr std::uint64_t kFeatureInvisible = 1ull << 6;
inline constexpr std::uint64_t kFeatureGrayscale = 1ull << 7;
inline constexpr int kFeatureClampShift = 8;
inline constexpr std::uint64_t kFeatureMask0 = 1ull << 12;
inline constexpr std::uint64_t kFeatureMask1 = 1ull << 13;
inline constexpr std::uint64_t kFeatureBlendReplacement0 = 1ull << 14;
inline constexpr std::uint64_t kFeatureBlendReplacement1 = 1ull << 15;
inline constexpr std::uint64_t kFeaturePrimitiveDepth = 1ull << 16;
inline constexpr int kFeatureCustomShaderShift = 17;
inline constexpr std::uint64_t kFeatureBlendAlphaTwice = 1ull << 33;
inline constexpr std::uint64_t kFeatureStandardBlendAlpha = 1ull << 34;
inline constexpr int kFeatureStandardDitherShift = 35;
inline constexpr int kFeaturePrecisionShift[2][2] = {{38, 43}, {48, 53}};
inline constexpr std::uint64_t kFeatureBlendStore16 = 1ull << 58;
inline constexpr int kFeatureBlendStoreDitherShift = 59;

// Fills a record for a key: the combiner word and which inputs and textures it reads. The program
// slots are left empty. Prints "Unsupported ccmux" for a colour selector no combiner can name.
void BuildCombiner(CombinerRecord& record, const CombinerKey& key);

// The 5-bit precision code of one texture axis from the tile's shift, its upper-left coordinate
// (quarter texels, truncated) and whether the filter is other than point sampling.
std::uint32_t TexturePrecisionCode(std::uint32_t shift, std::int32_t upperLeft, bool filtered);

} // namespace Orro
