// The Lab's colour tables, the cached text colour and the colour state of its textured drawing.

#include "game/fragments/lab_library/LabColors.h"

#include "LabDrawWords.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

// The parameters are plain pointers despite the [3], so callers must supply three readable and
// three writable bytes.
void Copy(std::uint8_t out[3], const std::uint8_t colour[3]) {
    std::memcpy(out, colour, 3);
}

// Combiner inputs, colour a, b, c, d then alpha a, b, c, d, both cycles alike.
enum : std::uint8_t {
    kTexel0 = 1,
    kPrimitive = 3,
    kEnvironment = 5,
    // Zero has a different number in the colour's b slot than in its d slot, hence two names for
    // it.
    kColorZeroB = 15,
    kColorZeroD = 7,
    kAlphaZero = 7,
};

} // namespace

extern "C" {

// The first matching id wins. An unlisted id keeps the starting index, so the last lookup colour
// is the fallback and must stay at the end of its table.
void LabLib_LookupColor(uint8_t outRgb[3], uint8_t id) {
    int index = LAB_LOOKUP_COLOR_COUNT - 1;
    for (int i = 0; i < LAB_COLOR_ID_COUNT; ++i) {
        if (gLabColorIds[i] == id) {
            index = i;
            break;
        }
    }
    Copy(outRgb, gLabLookupColors[index]);
}

void LabLib_GetGameColor(uint8_t outRgb[3], int32_t gameId) {
    // Ids count from 1 and the table from 0, so id 1 takes entry 0. The last entry is kept for
    // every id out of range, including zero and negatives.
    const int index =
        gameId >= 1 && gameId <= LAB_GAME_COLOR_COUNT - 1 ? gameId - 1 : LAB_GAME_COLOR_COUNT - 1;
    Copy(outRgb, gLabGameColors[index]);
}

// Weight 0 gives the first blend colour exactly and 255 the second. For 100 and 200 at weight 128
// the sum is 38300, and (38300 + 127) / 255 gives 150.
void LabLib_BlendColor(uint8_t outRgb[3], uint8_t a) {
    for (int i = 0; i < 3; ++i) {
        // Never a half: 255 is odd, so the sum over 255 cannot end in .5.
        const std::uint32_t sum =
            std::uint32_t{a} * gLabBlendColors[1][i] + (255u - a) * gLabBlendColors[0][i];
        outRgb[i] = static_cast<std::uint8_t>((sum + 127) / 255);
    }
}

// Only records the colour and sends nothing to the text system. It has to match the colour really
// in force, or LabLib_SetTextColor will skip a change that is needed.
void LabLib_CacheColor(const uint8_t rgb[3]) {
    Copy(gLabTextColor, rgb);
}

void LabLib_SetTextColor(const uint8_t rgb[3]) {
    if (std::memcmp(rgb, gLabTextColor, 3) == 0) {
        return;
    }
    Text_SetColor(rgb[0], rgb[1], rgb[2], 255);
    Copy(gLabTextColor, rgb);
}

void LabLib_SetEnvColor(uint8_t r, uint8_t g, uint8_t b) {
    LabDraw::PutEnvColorAndMode(r, g, b, 255, LAB_RENDER_MODE_TILES);
}

void LabLib_SetEnvColorOpaque(uint8_t r, uint8_t g, uint8_t b) {
    LabDraw::PutEnvColorAndMode(r, g, b, 255, LAB_RENDER_MODE_OPAQUE);
}

// The caller holds the cache, which is valid only while nothing else changes the combiner. Any
// mode other than LAB_COMBINE_MODULATE selects the blend.
void LabLib_SetCombineMode(int32_t* cache, int32_t mode) {
    if (*cache == mode) {
        return;
    }
    std::uint8_t inputs[16];
    if (mode == LAB_COMBINE_MODULATE) {
        const std::uint8_t cycle[8] = {kTexel0, kColorZeroB, kEnvironment, kColorZeroD,
                                       kTexel0, kAlphaZero,  kEnvironment, kAlphaZero};
        std::memcpy(inputs, cycle, 8);
    } else {
        // Colour runs from primitive at texel 0 to environment at a full texel, while alpha is
        // texel x environment as in the other mode.
        const std::uint8_t cycle[8] = {kEnvironment, kPrimitive, kTexel0,      kPrimitive,
                                       kTexel0,      kAlphaZero, kEnvironment, kAlphaZero};
        std::memcpy(inputs, cycle, 8);
    }
    std::memcpy(inputs + 8, inputs, 8);
    Put(Game::kPipeSync, 0);
    if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
        Render_BuildCombine(slot, inputs);
    *cache = mode;
}

} // extern "C"
