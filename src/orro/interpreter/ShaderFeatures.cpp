/*
 * Unpacks the two 64-bit words of a shader id into a ShaderFeatures record. The first word holds
 * sixteen 4-bit operand codes, the second the option flags and small packed fields. Operand codes
 * are read first, because the input count and texture use are found while scanning them. Texture
 * use then combines with the two-cycle flag and the mask and blend bits, so those flags must be
 * decoded before that step.
 */
#include "orro/interpreter/ShaderFeatures.h"

namespace Orro {
namespace {

bool Bit(std::uint64_t word, int bit) {
    return ((word >> bit) & 1u) != 0;
}

// The mask is built from the width: 4 gives 15, 16 gives 65535. The result is cut to 32 bits.
std::uint32_t Field(std::uint64_t word, int shift, int width) {
    return static_cast<std::uint32_t>((word >> shift) & ((1ull << width) - 1));
}

} // namespace

void DecodeShaderId(std::uint64_t id0, std::uint64_t id1, ShaderFeatures& f) {
    namespace B = ShaderFeatureBits;
    // numInputs is only raised below, so a reused record must first return to its defaults.
    f = ShaderFeatures{};

    bool textureOperand[2] = {false, false};
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int channel = 0; channel < 2; ++channel) {
            for (int k = 0; k < 4; ++k) {
                // Cycle 1, channel 0, operand 2 starts at bit 32 + 0 + 8 = 40.
                const auto code = static_cast<std::int32_t>(Field(id0, cycle * 32 + channel * 16 + k * 4, 4));
                f.c[cycle][channel][k] = code;
                // This keeps the highest input code seen, not the number of different inputs.
                if (code >= kShaderInput1 && code <= kShaderInput7 && code > f.numInputs) {
                    f.numInputs = code;
                }
                if (code == kShaderTexel0 || code == kShaderTexel0A) {
                    textureOperand[0] = true;
                }
                if (code == kShaderTexel1 || code == kShaderTexel1A) {
                    textureOperand[1] = true;
                }
            }
        }
    }

    f.alpha = (id1 & B::kAlpha) != 0;
    f.fog = (id1 & B::kFog) != 0;
    f.textureEdge = (id1 & B::kTextureEdge) != 0;
    f.noise = (id1 & B::kNoise) != 0;
    f.twoCycle = (id1 & B::kTwoCycle) != 0;
    f.alphaThreshold = (id1 & B::kAlphaThreshold) != 0;
    f.invisible = (id1 & B::kInvisible) != 0;
    f.grayscale = (id1 & B::kGrayscale) != 0;
    f.primDepth = (id1 & B::kPrimDepth) != 0;
    f.blendAlphaTwice = (id1 & B::kBlendAlphaTwice) != 0;
    f.standardBlendAlpha5Bit = (id1 & B::kStandardBlendAlpha5Bit) != 0;
    f.standardAlphaDither = static_cast<std::uint8_t>(Field(id1, B::kStandardAlphaDitherShift, 3));
    for (int texture = 0; texture < 2; ++texture) {
        for (int axis = 0; axis < 2; ++axis) {
            f.texCoordPrecision[texture][axis] =
                static_cast<std::int32_t>(Field(id1, B::kTexCoordPrecisionShift + (texture * 2 + axis) * 5, 5));
            f.clamp[texture][axis] = Bit(id1, B::kClampShift + texture * 2 + axis);
        }
    }
    f.rgba16BlendStore = (id1 & B::kRgba16BlendStore) != 0;
    f.rgba16Dither = static_cast<std::uint8_t>(Field(id1, B::kRgba16DitherShift, 2));

    // Two cycles read both samples with their roles exchanged in the second, so either texture
    // operand needs both textures.
    const bool anyTexture = textureOperand[0] || textureOperand[1];
    for (int i = 0; i < 2; ++i) {
        f.usedTextures[i] = f.twoCycle ? anyTexture : textureOperand[i];
        // A mask or blend bit counts only for a texture that is really used.
        f.usedMasks[i] = f.usedTextures[i] && Bit(id1, B::kMaskShift + i);
        f.usedBlend[i] = f.usedTextures[i] && Bit(id1, B::kBlendShift + i);
    }

    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int channel = 0; channel < 2; ++channel) {
            const std::int32_t* op = f.c[cycle][channel];
            // With the operands read as (a - b) * c + d, a zero c leaves d alone, zero b and d
            // leave a * c, and equal b and d make a mix. The flags can overlap: when the last
            // three operands are all zero, all three are set.
            f.doSingle[cycle][channel] = op[2] == kShader0;
            f.doMultiply[cycle][channel] = op[1] == kShader0 && op[3] == kShader0;
            f.doMix[cycle][channel] = op[1] == op[3];
        }
        f.colorAlphaSame[cycle] = Field(id0, cycle * 32, 16) == Field(id0, cycle * 32 + 16, 16);
    }

    f.customShaderId = static_cast<std::uint16_t>(Field(id1, B::kCustomShaderShift, 16));
}

} // namespace Orro
