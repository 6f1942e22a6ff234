// The colour combiner: a draw's feature word from the display-processor state, the table of
// combiner records and the translation of the console's selectors into shader operand codes.

#include "orro/interpreter/CombinerRecord.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/Interpreter.h"

#include <cstdio>
#include <cstring>

namespace Orro {
namespace {

// Turns display-processor state into a shader description. DeriveDrawFeatures packs a draw's mode
// bits into a feature word and pairs it with the combine word as a key; FindOrAddCombiner looks
// that key up and, on a miss, lets BuildCombiner fill a new record. BuildCombiner reduces the
// selectors of both cycles, then translates them into four-bit operand codes and lists of input
// sources. Any state that must change the shader has to be in the key, because equal keys share
// one record.
EnvSwitch sNoBlendStore("PORT_NO_RGBA16_BLEND_STORE");

// Shader operand codes.
constexpr std::uint8_t kCode0 = 0;
// Codes 1 to 7 are left for the shader inputs numbered by InputNumbering, so the fixed operands
// continue at 8. No code exceeds 15, as BuildCombiner gives each four bits.
constexpr std::uint8_t kCodeTexel0 = 8;
constexpr std::uint8_t kCodeTexel0Alpha = 9;
constexpr std::uint8_t kCodeTexel1 = 10;
constexpr std::uint8_t kCodeTexel1Alpha = 11;
constexpr std::uint8_t kCode1 = 12;
constexpr std::uint8_t kCodeCombined = 13;
constexpr std::uint8_t kCodeNoise = 14;
constexpr std::uint8_t kCodeCombinedAlpha = 15;

// Selector values after normalisation: 31 the colour constant 0, 7 the alpha constant 0.
constexpr std::uint8_t kColourZero = 31;
constexpr std::uint8_t kAlphaZero = 7;

std::uint8_t Field(std::uint64_t word, int low, int width) {
    return static_cast<std::uint8_t>((word >> low) & ((1u << width) - 1));
}

// Four selectors a, b, c, d for each channel, standing for (a - b) * c + d.
struct Cycle {
    std::uint8_t colour[4];
    std::uint8_t alpha[4];
};

// The colour and alpha channel of one cycle as the word holds them, reduced so that every selector
// whose term cannot matter reads as the constant 0.
Cycle ReadCycle(std::uint64_t c, int base) {
    Cycle cycle{};
    std::uint8_t a = Field(c, base + 0, 4);
    std::uint8_t b = Field(c, base + 4, 4);
    std::uint8_t cc = Field(c, base + 8, 5);
    std::uint8_t d = Field(c, base + 13, 3);
    a = a >= 8 ? kColourZero : a;
    b = b >= 8 ? kColourZero : b;
    // Compared after folding, so a = 9 and b = 12 both read as 31 and count as equal; the product
    // is then 0 and c is dropped too. Different words with the same effect thus give the same
    // operands.
    if (a == b || cc >= 16) {
        a = b = cc = kColourZero;
    }
    d = d == 7 ? kColourZero : d;
    cycle.colour[0] = a;
    cycle.colour[1] = b;
    cycle.colour[2] = cc;
    cycle.colour[3] = d;

    std::uint8_t aa = Field(c, base + 16, 3);
    std::uint8_t ab = Field(c, base + 19, 3);
    const std::uint8_t acRead = Field(c, base + 22, 3);
    std::uint8_t ac = acRead;
    const std::uint8_t ad = Field(c, base + 25, 3);
    const bool same = aa == ab;
    // Equal a and b make c irrelevant, and a zero c makes a and b irrelevant. Selectors 1, 1, 3, 4
    // become 7, 7, 7, 4, leaving only d.
    if (same) {
        ac = kAlphaZero;
    }
    if (same || acRead == kAlphaZero) {
        aa = ab = kAlphaZero;
    }
    cycle.alpha[0] = aa;
    cycle.alpha[1] = ab;
    cycle.alpha[2] = ac;
    cycle.alpha[3] = ad;
    return cycle;
}

// Gives each distinct input source its shader input number, 1 upwards, in the order first seen.
class InputNumbering {
  public:
    explicit InputNumbering(std::uint8_t (&row)[7]) : mRow(row) {}

    // A repeated source gets its earlier number: sources 3, 5, 3 give 1, 2, 1. The row keeps the
    // sources in that order, so input n is found at index n - 1.
    std::uint8_t Number(std::uint8_t source) {
        for (int i = 0; i < mCount; ++i) {
            if (mRow[i] == source) {
                return static_cast<std::uint8_t>(i + 1);
            }
        }
        if (mCount == 7) {
            // Seven distinct sources is the most a channel can name.
            return 0;
        }
        mRow[mCount] = source;
        return static_cast<std::uint8_t>(++mCount);
    }

  private:
    std::uint8_t (&mRow)[7];
    int mCount = 0;
};

// Values 20 to 23 are no selectors of the combine word; ColourCode makes them from selectors whose
// meaning depends on the position.
bool IsColourInputSource(std::uint8_t s) {
    switch (s) {
    case 3:
    case 4:
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 20:
    case 21:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

std::uint8_t ColourCode(std::uint8_t selector, int position, int cycle, InputNumbering& inputs,
                        bool (&used)[2]) {
    std::uint8_t s = selector;
    // The same selector means different things by position: 6 is the constant 1 in a or d, but
    // source 20 in b and source 21 in c. Remapping first lets one switch serve all four positions.
    if (position == 1) {
        s = s == 6 ? 20 : s == 7 ? 22 : s;
    } else if (position == 2) {
        if (s == 7) {
            return kCodeCombinedAlpha;
        }
        s = s == 6 ? 21 : s == 15 ? 23 : s;
    }
    switch (s) {
    case 0:
        return kCodeCombined;
    case 1:
    case 8:
        // The second cycle sees the two textures swapped, so selector 1 marks texture 1 as used
        // there. The operand code returned stays the same in both cycles.
        used[cycle == 0 ? 0 : 1] = true;
        return s == 1 ? kCodeTexel0 : kCodeTexel0Alpha;
    case 2:
    case 9:
        used[cycle == 0 ? 1 : 0] = true;
        return s == 2 ? kCodeTexel1 : kCodeTexel1Alpha;
    case 6:
        return kCode1;
    case 7:
        return kCodeNoise;
    case kColourZero:
        return kCode0;
    default:
        break;
    }
    if (IsColourInputSource(s)) {
        return inputs.Number(s);
    }
    std::fprintf(stderr, "Unsupported ccmux: %d\n", s);
    return kCode0;
}

std::uint8_t AlphaCode(std::uint8_t selector, int position, int cycle, InputNumbering& inputs,
                       bool (&used)[2]) {
    // In the c position, selector 0 is input source 13 instead of the combined value, and 6 is an
    // input source instead of the constant 1.
    const bool isC = position == 2;
    switch (selector) {
    case 0:
        return isC ? inputs.Number(13) : kCodeCombined;
    case 1:
        used[cycle == 0 ? 0 : 1] = true;
        return kCodeTexel0;
    case 2:
        used[cycle == 0 ? 1 : 0] = true;
        return kCodeTexel1;
    case 3:
    case 4:
    case 5:
        return inputs.Number(selector);
    case 6:
        return isC ? inputs.Number(6) : kCode1;
    default:
        return kCode0;
    }
}

} // namespace

// Builds the record in a local and assigns it at the end, replacing whatever the caller's record
// held.
void BuildCombiner(CombinerRecord& record, const CombinerKey& key) {
    const std::uint64_t c = key.combineWord;
    const std::uint64_t o = key.featureWord;
    const bool twoCycle = (o & kFeatureTwoCycle) != 0;
    Cycle cycles[2] = {ReadCycle(c, 0), {}};
    if (twoCycle) {
        cycles[1] = ReadCycle(c, 28);
        const std::uint8_t* c1 = cycles[1].colour;
        // Tested on the reduced selectors, so a combined value in a term that cancels out does not
        // count as a read.
        if (c1[0] != 0 && c1[1] != 0 && c1[2] != 0 && c1[3] != 0) {
            // The second cycle never reads the first cycle's colour.
            std::memset(cycles[0].colour, kColourZero, 4);
        }
        const std::uint8_t* a1 = cycles[1].alpha;
        // The second cycle can read the first one's alpha through colour c as selector 7, or
        // through alpha a, b and d. Alpha c is not tested, because 0 means input source 13 there.
        if (c1[2] != 7 && a1[0] != 0 && a1[1] != 0 && a1[3] != 0) {
            std::memset(cycles[0].alpha, kAlphaZero, 4);
        }
    } else {
        // The second cycle's codes all come out as 0, whatever the unused half of the combine word
        // holds.
        std::memset(cycles[1].colour, kColourZero, 4);
        std::memset(cycles[1].alpha, kAlphaZero, 4);
        // One cycle reads texel 1 as texel 0.
        for (std::uint8_t& s : cycles[0].colour) {
            s = s == 2 ? 1 : s == 9 ? 8 : s;
        }
        for (std::uint8_t& s : cycles[0].alpha) {
            s = s == 2 ? 1 : s;
        }
    }

    CombinerRecord r;
    std::uint64_t id0 = 0;
    {
        InputNumbering inputs(r.inputSources[0]);
        for (int cy = 0; cy < (twoCycle ? 2 : 1); ++cy) {
            for (int p = 0; p < 4; ++p) {
                const std::uint64_t code = ColourCode(cycles[cy].colour[p], p, cy, inputs, r.textureUsed);
                // Each cycle takes 32 bits, colour in the low 16 and alpha in the high 16, four
                // bits for each position: alpha d of the second cycle starts at bit 32 + 16 + 12 =
                // 60.
                id0 |= code << (cy * 32 + p * 4);
            }
        }
    }
    {
        InputNumbering inputs(r.inputSources[1]);
        for (int cy = 0; cy < 2; ++cy) {
            for (int p = 0; p < 4; ++p) {
                const std::uint64_t code = AlphaCode(cycles[cy].alpha[p], p, cy, inputs, r.textureUsed);
                id0 |= code << (cy * 32 + 16 + p * 4);
            }
        }
    }
    r.id0 = id0;
    r.id1 = o;
    record = r;
}

// Shifts 11 to 15 give levels 1 to 5, and others give 0. Levels 1 and 2 also carry a phase from
// bit 3 up: shift 11, upperLeft 5 and filtering give (2 - 5) & 3 = 1, so the code is 1 | 8 = 9.
std::uint32_t TexturePrecisionCode(std::uint32_t shift, std::int32_t upperLeft, bool filtered) {
    if (shift < 11 || shift > 15) {
        return 0;
    }
    const std::int32_t j = static_cast<std::int32_t>(shift) - 10;
    if (j >= 3) {
        return static_cast<std::uint32_t>(j);
    }
    const std::int32_t f = filtered ? 2 : 0;
    const std::int32_t mask = j == 2 ? 1 : 3;
    return static_cast<std::uint32_t>(j | ((f - upperLeft) & mask) << 3);
}

Interpreter::DrawFeatures Interpreter::DeriveDrawFeatures() {
    const DisplayProcessorState& dp = *mDisplay;
    const std::uint32_t L = dp.otherModeL;
    const std::uint32_t H = dp.otherModeH;
    const std::uint32_t m1 = (L >> 22) & 3, b1 = (L >> 18) & 3;
    const std::uint32_t m2 = (L >> 20) & 3, b2 = (L >> 16) & 3;
    const std::uint32_t compare = L & 3;
    const std::uint32_t cycleType = (H >> 20) & 3;
    const bool twoCycle = cycleType == 1;

    DrawFeatures f;
    bool alpha = (m2 == 1 && b2 == 0) || (m1 == 1 && b1 == 0) || (compare == 1 && cycleType == 2);
    f.invisible = (L & 0x03300000u) == 0x03100000u;
    alpha = alpha || f.invisible;
    bool threshold = compare == 1;
    if ((L & 0x1000u) != 0) {
        // Threshold and texture edge both depend on whether the draw wanted alpha beforehand, so
        // they are worked out before alpha is forced on.
        threshold = compare == 1 || alpha;
        f.textureEdge = !alpha;
        alpha = true;
    }
    std::uint64_t combine = dp.combineWord;
    if (twoCycle && ((combine >> 36) & 0x1F) == 7 && !alpha) {
        // The second cycle's colour reads combined alpha: make that alpha 1.
        combine &= ~(0xFFFull << 44);
        // Bits 44 to 55 are the second cycle's alpha selectors; 7, 7, 7, 6 read as (0 - 0) * 0 +
        // 1. The first cycle's alpha, which the colour reads, is left as it was.
        combine |= 7ull << 44 | 7ull << 47 | 7ull << 50 | 6ull << 53;
        alpha = true;
    }
    f.alphaBlend = alpha;

    std::uint64_t o = 0;
    o |= alpha ? kFeatureAlpha : 0;
    o |= (L >> 31) != 0 ? kFeatureFog : 0;
    o |= f.textureEdge ? kFeatureTextureEdge : 0;
    o |= compare == 3 ? kFeatureNoise : 0;
    o |= twoCycle ? kFeatureTwoCycle : 0;
    o |= threshold ? kFeatureAlphaThreshold : 0;
    o |= f.invisible ? kFeatureInvisible : 0;
    o |= dp.grayscale ? kFeatureGrayscale : 0;
    o |= (L & 4u) != 0 ? kFeaturePrimitiveDepth : 0;
    if (twoCycle) {
        // The exact pattern has to be tested first: 0x00504000 under the looser mask 0x33334000 is
        // 0x00104000, so the second test would match it as well.
        if ((L & 0xFFFF4000u) == 0x00504000u) {
            o |= kFeatureBlendAlphaTwice;
        } else if ((L & 0x33334000u) == 0x00104000u) {
            o |= kFeatureStandardBlendAlpha | static_cast<std::uint64_t>((H >> 4) & 7)
                                                  << kFeatureStandardDitherShift;
        }
    }
    if (mBlendStoreApi != mRenderingApi) {
        // The name is asked once per backend, not per draw.
        const char* apiName = mRenderingApi->GetName();
        mBlendStoreApi = mRenderingApi;
        mBlendStoreOffered = std::strcmp(apiName, "Metal") == 0 || std::strcmp(apiName, "OpenGL") == 0;
    }
    const bool storeApi = mBlendStoreOffered;
    // All conditions have to hold together, among them a two-cycle draw outside a framebuffer, no
    // custom shader and a matching colour image. The dither selection goes into the key, so each
    // setting gets its own record.
    if (storeApi && !mDrawingToFramebuffer && (mMsaaLevel == 1 || mMsaaLevel == 2 || mMsaaLevel == 4) &&
        !f.invisible && mCustomShaderStack.empty() && !sNoBlendStore.IsSet() && dp.colourImageFormat == 0 &&
        dp.colourImageSize == 2 && twoCycle && ((H >> 6) & 3) != 2 && ((H >> 4) & 3) != 2 &&
        (L & 0xFFFF4000u) == 0x0C184000u) {
        o |= kFeatureBlendStore16 | static_cast<std::uint64_t>((H >> 6) & 3) << kFeatureBlendStoreDitherShift;
    }
    // An empty stack is written as 0xFFFF; otherwise the low 16 bits of the top entry are used.
    const std::uint64_t custom = mCustomShaderStack.empty() ? 0xFFFFu : (mCustomShaderStack.back() & 0xFFFFu);
    o |= custom << kFeatureCustomShaderShift;
    o |= dp.tmem[0].blended ? kFeatureMask0 : 0;
    o |= dp.tmem[1].blended ? kFeatureMask1 : 0;
    o |= dp.tmem[0].replacementPresent ? kFeatureBlendReplacement0 : 0;
    o |= dp.tmem[1].replacementPresent ? kFeatureBlendReplacement1 : 0;
    // The key takes the edited combine word, not the one in the display state, so the forced alpha
    // reaches BuildCombiner.
    f.key = CombinerKey{combine, o};
    return f;
}

CombinerRecord& Interpreter::FindOrAddCombiner(const CombinerKey& key) {
    // Consecutive draws often share a key, so the last hit is tried before the table. The test
    // against end() has to come first, since that iterator must not be dereferenced.
    if (mLastCombiner != mCombiners.end() && mLastCombiner->first == key) {
        return mLastCombiner->second;
    }
    auto found = mCombiners.find(key);
    if (found == mCombiners.end()) {
        // A new program may follow; the batch so far belongs to the old state.
        SubmitVertexBuffer();
        found = mCombiners.emplace(key, CombinerRecord{}).first;
        BuildCombiner(found->second, key);
    }
    mLastCombiner = found;
    return found->second;
}

} // namespace Orro
