#pragma once

#include <cstdint>

namespace Orro {

// Combiner operand codes of the combiner word, one 4-bit code per operand. The templates know them
// under the names SHADER_0 ... SHADER_COMBINEDA.
enum ShaderOperand : std::int32_t {
    kShader0 = 0,
    kShaderInput1 = 1, // inputs 1 to 7 are 1 to 7
    kShaderInput7 = 7,
    kShaderTexel0 = 8,
    kShaderTexel0A = 9,
    kShaderTexel1 = 10,
    kShaderTexel1A = 11,
    kShader1 = 12,
    kShaderCombined = 13,
    kShaderNoise = 14,
    kShaderCombinedA = 15,
};

// Bits of the feature word (id1) of a ShaderIdPair. The layout is stored in warm-up and pipeline
// lists, so it must not change between builds.
namespace ShaderFeatureBits {
inline constexpr std::uint64_t kAlpha = 1ull << 0;
inline constexpr std::uint64_t kFog = 1ull << 1;
inline constexpr std::uint64_t kTextureEdge = 1ull << 2;
inline constexpr std::uint64_t kNoise = 1ull << 3;
inline constexpr std::uint64_t kTwoCycle = 1ull << 4;
inline constexpr std::uint64_t kAlphaThreshold = 1ull << 5;
inline constexpr std::uint64_t kInvisible = 1ull << 6;
inline constexpr std::uint64_t kGrayscale = 1ull << 7;
inline constexpr int kClampShift = 8;           // 4 bits: texture 0 S, T, texture 1 S, T
inline constexpr int kMaskShift = 12;           // 2 bits: texture 0, 1
inline constexpr int kBlendShift = 14;          // 2 bits: texture 0, 1
inline constexpr std::uint64_t kPrimDepth = 1ull << 16;
inline constexpr int kCustomShaderShift = 17;   // 16 bits, 0xFFFF for none
inline constexpr std::uint64_t kBlendAlphaTwice = 1ull << 33;
inline constexpr std::uint64_t kStandardBlendAlpha5Bit = 1ull << 34;
inline constexpr int kStandardAlphaDitherShift = 35; // 3 bits
inline constexpr int kTexCoordPrecisionShift = 38;   // 4 x 5 bits: texture 0 S, T, texture 1 S, T
inline constexpr std::uint64_t kRgba16BlendStore = 1ull << 58;
inline constexpr int kRgba16DitherShift = 59;        // 2 bits
inline constexpr std::uint16_t kNoCustomShader = 0xFFFF;
} // namespace ShaderFeatureBits

// The features of a GPU program, decoded from its ShaderIdPair; the shader builders shape the
// source from it. Flag arrays are bool so that the templates can view them as bytes.
struct ShaderFeatures {
    // [cycle][channel 0 colour, 1 alpha][operand A, B, C, D]
    std::int32_t c[2][2][4] = {};
    bool alpha = false;
    bool fog = false;
    bool textureEdge = false;
    bool noise = false;
    bool twoCycle = false;
    bool alphaThreshold = false;
    bool invisible = false;
    bool grayscale = false;
    bool primDepth = false;
    bool blendAlphaTwice = false;
    bool standardBlendAlpha5Bit = false;
    // Bits 0-1: 0 pattern, 1 inverted pattern, 2 noise, 3 none; bit 2: Bayer matrix.
    std::uint8_t standardAlphaDither = 0;
    // [texture][axis S, T]
    std::int32_t texCoordPrecision[2][2] = {};
    bool rgba16BlendStore = false;
    // 0 magic square, 1 Bayer, 2 noise, 3 none.
    std::uint8_t rgba16Dither = 0;
    bool usedTextures[2] = {};
    bool usedMasks[2] = {};
    bool usedBlend[2] = {};
    // [texture][axis S, T]
    bool clamp[2][2] = {};
    std::int32_t numInputs = 0;
    // [cycle][channel]
    bool doSingle[2][2] = {};
    bool doMultiply[2][2] = {};
    bool doMix[2][2] = {};
    // [cycle]
    bool colorAlphaSame[2] = {};
    std::uint16_t customShaderId = ShaderFeatureBits::kNoCustomShader;
};

// Turns a program identity back into its features.
void DecodeShaderId(std::uint64_t id0, std::uint64_t id1, ShaderFeatures& features);

} // namespace Orro
