// The Lab's pulsing background: the image mirrored into the four quadrants of the screen or of a
// model view.

#include "game/fragments/lab_library/LabDrawing.h"

#include "LabDrawWords.h"
#include "LabRounding.h"

#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace {

using Game::Put;

// From half a texel before the image's first or after its last texel.
constexpr std::int32_t kHalfTexel = 16;

} // namespace

extern "C" {

void LabLib_LoadBackground(int32_t group) {
    Image_LoadGroup(group);
    gLabImages.background = Image_Get(group, 0);
}

void LabLib_InitBackgroundPulse(void) {
    // 40 sixtieths of a second each way.
    const auto frames = static_cast<std::uint8_t>(LabRound::Quotient(Video_GetFramesPerSecond() * 40, 60));
    gLabBackgroundPulse = LabTween{0, 0, 255, 150, 0, frames, 0, frames};
}

void LabLib_BeginBackground(int32_t dim) {
    Gfx_CallList(gLabBackgroundSetupList);
    if (dim != 0) {
        LabDraw::PutEnvColorAndMode(150, static_cast<std::uint8_t>(gLabBackgroundPulse.value), 255, 128,
                                    LAB_RENDER_MODE_DIM);
    } else {
        const auto pulse = static_cast<std::uint8_t>(LabLib_TweenValue(&gLabBackgroundPulse));
        LabDraw::PutEnvColorAndMode(150, pulse, 255, 255, LAB_RENDER_MODE_OPAQUE);
    }
}

void LabLib_DrawMirroredBackground(int32_t dim, int32_t w, int32_t h) {
    const ImageRecord* image = gLabImages.background;
    if (image == nullptr) {
        return;
    }
    LabLib_BeginBackground(dim);
    Image_LoadTexture(image);
    const std::int32_t l = w / 2;
    const std::int32_t m = h / 2;
    if (l > 0 && m > 0) {
        const std::int32_t iw = image->width;
        const std::int32_t ih = image->height;
        const std::int32_t s = LabRound::Quotient(iw * 1024, l);
        const std::int32_t t = LabRound::Quotient(ih * 1024, m);
        const std::int32_t right = iw * 32 - kHalfTexel;
        const std::int32_t bottom = ih * 32 - kHalfTexel;
        Gfx_DrawTexRect(0, 0, l, m, -kHalfTexel, -kHalfTexel, s, t, 0);
        Gfx_DrawTexRect(l, 0, l, m, right, -kHalfTexel, -s, t, 0);
        Gfx_DrawTexRect(0, m, l, m, -kHalfTexel, bottom, s, -t, 0);
        Gfx_DrawTexRect(l, m, l, m, right, bottom, -s, -t, 0);
    }
    // The quadrants cover 2l x 2m: an odd last column or row is left.
    if (w % 2 != 0 || h % 2 != 0) {
        Gfx_CallList(gFillSetupList);
        Put(Game::kPipeSync, 0);
        Put(LabDraw::kSetFillColor, LAB_FILL_BLACK);
        if (w % 2 != 0) {
            LabDraw::PutFillRect(w - 1, 0, w - 1, h - 1);
        }
        if (h % 2 != 0) {
            LabDraw::PutFillRect(0, h - 1, w - 1, h - 1);
        }
    }
}

void LabLib_ModelViewBackground(ModelView* view, int32_t /*zero*/, DisplayCommand** /*cursor*/) {
    LabLib_DrawMirroredBackground(0, view->width, view->height);
}

} // extern "C"
