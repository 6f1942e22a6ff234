// The selection screens' title bars: four caption slots stepped once a frame and drawn as an
// 18-pixel bar of two stretched textures with a shadowed caption and an optional emblem.

#include "game/fragments/caption_library/CaptionLib.h"

#include "../../graphics/DisplayWords.h"

#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

extern "C" {

// Runs the title bars through hidden, opening, shown, closing and back to hidden. CaptionLib_Init
// loads the images and must succeed before Update and Draw do any work; Setup then fills a hidden
// slot, and Open or ShowNow puts it on screen. Update changes width and alpha by one step a frame,
// and Draw only reads them. A caption is painted only while the bar's current width equals its
// target width, so a new text of another width stays unpainted on a shown slot until Restart has
// resized the bar.
CaptionSlot gCaptionSlots[CAPTION_SLOTS];
int32_t gCaptionLoaded;
const ImageRecord* gCaptionImages[CAPTION_IMAGES];

} // extern "C"

namespace {

using Game::Put;

constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
// Opening takes five updates and the text fade ten more, so a caption reaches full strength
// fifteen updates after CaptionLib_Open.
constexpr std::int32_t kOpenSteps = 5;
constexpr std::int32_t kFadeSteps = 10;
constexpr std::int32_t kCloseSteps = 5;
constexpr std::int32_t kTextMargin = 75;
constexpr std::int32_t kEmblemMargin = 77;
constexpr std::int32_t kLargeFont = 16;
constexpr std::int32_t kOneTexel = 1024;

// Null for a number outside the array; the calls that take a slot number test for it and refuse.
CaptionSlot* Slot(std::int32_t n) {
    return n >= 0 && n < CAPTION_SLOTS ? &gCaptionSlots[n] : nullptr;
}

bool Configured(const CaptionSlot* s) { return (s->flags & CAPTION_CONFIGURED) != 0; }

bool Mirrored(const CaptionSlot* s) { return (s->flags & CAPTION_MIRRORED) != 0; }

std::int32_t Measure(std::int32_t font, const char* text) { return Text_MeasureF(font, 0, "%s", text); }

// The slot holds 0 for no emblem, or 1 or 2, which becomes an offset from CAPTION_IMAGE_EMBLEM_1.
const ImageRecord* Emblem(const CaptionSlot* s) {
    return s->emblem != 0 ? gCaptionImages[CAPTION_IMAGE_EMBLEM_1 + s->emblem - 1] : nullptr;
}

void Env(const std::uint8_t* rgb, std::uint8_t alpha) { Put(kSetEnvColor, Game::Rgba(rgb[0], rgb[1], rgb[2], alpha)); }

// The texture origin and step that stretch the image over the bar, flipped for a mirrored slot.
struct Stretch {
    // Counted in 1/32 texels, while step counts 1024 to the texel.
    std::int32_t s;
    std::int32_t step;
};

Stretch StretchOf(const ImageRecord* image, std::int32_t width, bool mirrored) {
    // A 32-texel image on a 128-pixel bar has a span of 4 and a step of 1024 / 4 = 256, a quarter
    // texel per pixel. Mirrored, it starts on the last texel at 31 * 32 = 992 and steps by -256.
    // The width must not be 0, which CaptionLib_DrawSlot rules out beforehand.
    const float span = static_cast<float>(width) / static_cast<float>(image->width);
    const auto step = static_cast<std::int32_t>(std::round(static_cast<float>(kOneTexel) / span));
    return mirrored ? Stretch{(image->width - 1) * 32, -step} : Stretch{0, step};
}

// The image loaded and drawn over each band of the bar.
void DrawBands(const ImageRecord* image, std::int32_t left, std::int32_t width, bool mirrored,
               std::initializer_list<std::pair<std::int32_t, std::int32_t>> bands) {
    if (image == nullptr || image->width == 0) {
        return;
    }
    const Stretch st = StretchOf(image, width, mirrored);
    Image_LoadTexture(image);
    for (const auto& [top, height] : bands) {
        Gfx_DrawTexRect(left, top, width, height, st.s, 0, st.step, kOneTexel, 0);
    }
}

} // namespace

extern "C" {

// The cleared flags make Open and ShowNow refuse the slot until Setup has run. The colours become
// white because Setup keeps the present ones when it is passed null.
void CaptionLib_ResetSlot(CaptionSlot* slot) {
    std::memset(slot, 0, sizeof *slot);
    slot->x = -1;
    slot->y = -1;
    slot->boxAlpha = 255;
    std::memset(slot->edgeColour, 255, sizeof slot->edgeColour);
    std::memset(slot->bodyColour, 255, sizeof slot->bodyColour);
}

int32_t CaptionLib_Init(void) {
    gCaptionLoaded = 0;
    gCaptionLoaded = Image_LoadGroup(CAPTION_BOX_GROUP);
    // Only the box group decides whether the library counts as loaded; the emblem group's result
    // is not looked at.
    if (gCaptionLoaded == 0) {
        return 0;
    }
    Image_LoadGroup(CAPTION_EMBLEM_GROUP);
    gCaptionImages[CAPTION_IMAGE_EDGE] = Image_Get(CAPTION_BOX_GROUP, 0);
    gCaptionImages[CAPTION_IMAGE_BODY] = Image_Get(CAPTION_BOX_GROUP, 1);
    gCaptionImages[CAPTION_IMAGE_EMBLEM_1] = Image_Get(CAPTION_EMBLEM_GROUP, 0);
    gCaptionImages[CAPTION_IMAGE_EMBLEM_2] = Image_Get(CAPTION_EMBLEM_GROUP, 1);
    for (CaptionSlot& slot : gCaptionSlots) {
        CaptionLib_ResetSlot(&slot);
    }
    return gCaptionLoaded;
}

// Only a hidden slot is accepted, so the layout cannot change under a bar on screen. The text is
// kept as a pointer, so the string must live as long as the slot uses it; the colours are copied.
int32_t CaptionLib_Setup(int32_t n, int32_t x, int32_t y, int32_t font, const char* text, const uint8_t* edgeColour,
                         const uint8_t* bodyColour, int32_t withEmblem) {
    CaptionSlot* s = Slot(n);
    if (s == nullptr || s->state != CAPTION_HIDDEN) {
        return 0;
    }
    s->x = static_cast<std::int16_t>(x);
    s->y = static_cast<std::int16_t>(y);
    s->text = text;
    s->font = static_cast<std::int16_t>(font);
    s->textAlpha = 255;
    if (edgeColour != nullptr) {
        std::memcpy(s->edgeColour, edgeColour, sizeof s->edgeColour);
    }
    if (bodyColour != nullptr) {
        std::memcpy(s->bodyColour, bodyColour, sizeof s->bodyColour);
    }
    // Must be set before the width below, because Emblem reads it.
    s->emblem = static_cast<std::int16_t>(withEmblem != 0 ? (font == kLargeFont ? 2 : 1) : 0);
    if (text != nullptr) {
        s->textWidth = static_cast<std::int16_t>(Measure(font, text));
        const ImageRecord* emblem = Emblem(s);
        // A text 100 pixels wide gives a bar of 175; with an emblem 20 wide it is 100 + 20 + 77 =
        // 197.
        s->boxWidth = static_cast<std::int16_t>(s->emblem != 0 ? s->textWidth + Image_GetWidth(emblem) + kEmblemMargin
                                                                : s->textWidth + kTextMargin);
    } else {
        s->boxWidth = 0;
    }
    // Odd slots are mirrored: their x is the right end of the bar instead of the left.
    s->flags = static_cast<std::uint16_t>((n & 1) != 0 ? CAPTION_CONFIGURED | CAPTION_MIRRORED : CAPTION_CONFIGURED);
    return 1;
}

int32_t CaptionLib_SetText(int32_t n, const char* text) {
    CaptionSlot* s = Slot(n);
    // This compares addresses, not characters: a buffer rewritten in place is refused and keeps
    // its old measured width.
    if (s == nullptr || text == nullptr || text == s->text) {
        return 0;
    }
    s->text = text;
    s->textWidth = static_cast<std::int16_t>(Measure(s->font, text));
    s->boxWidth = static_cast<std::int16_t>(s->textWidth + kTextMargin);
    return 1;
}

int32_t CaptionLib_Open(int32_t n) {
    CaptionSlot* s = Slot(n);
    if (s == nullptr || !Configured(s) || s->state != CAPTION_HIDDEN) {
        return 0;
    }
    s->state = CAPTION_OPENING;
    s->step = 0;
    s->startWidth = 0;
    s->boxAlpha = 255;
    return 1;
}

int32_t CaptionLib_ShowNow(int32_t n) {
    CaptionSlot* s = Slot(n);
    if (s == nullptr || !Configured(s) || s->state != CAPTION_HIDDEN) {
        return 0;
    }
    s->state = CAPTION_SHOWN;
    // Starting at the end of the fade makes the next CaptionLib_StepShown hold the text at 255
    // instead of fading it in again.
    s->step = kFadeSteps;
    s->boxAlpha = 255;
    s->textAlpha = 255;
    s->width = s->boxWidth;
    return 1;
}

int32_t CaptionLib_Restart(int32_t n) {
    CaptionSlot* s = Slot(n);
    if (s == nullptr || !Configured(s) || s->state != CAPTION_SHOWN) {
        return 0;
    }
    s->state = CAPTION_OPENING;
    s->step = 0;
    // Hides the caption even when old and new widths are equal, a case the width test in
    // CaptionLib_DrawSlot lets through.
    s->textAlpha = 0;
    // The bar resizes from where it stands: from 100 to a target of 175 it passes 115, 130, 145
    // and 160.
    s->startWidth = s->width;
    return 1;
}

int32_t CaptionLib_Close(int32_t n) {
    CaptionSlot* s = Slot(n);
    // A bar that is still opening is refused, so the caller has to ask again once it is shown.
    if (s == nullptr || !Configured(s) || s->state != CAPTION_SHOWN) {
        return 0;
    }
    s->state = CAPTION_CLOSING;
    s->step = 0;
    return 1;
}

int32_t CaptionLib_GetPosition(int32_t n, int16_t* out) {
    const CaptionSlot* s = Slot(n);
    if (s != nullptr && out != nullptr) {
        out[0] = s->x;
        out[1] = s->y;
    }
    return 0;
}

int32_t CaptionLib_GetWidth(int32_t n) {
    const CaptionSlot* s = Slot(n);
    return s != nullptr ? s->width : 0;
}

int32_t CaptionLib_IsMirrored(int32_t n) {
    const CaptionSlot* s = Slot(n);
    return s != nullptr && Mirrored(s) ? 1 : 0;
}

void CaptionLib_StepOpening(CaptionSlot* s) {
    ++s->step;
    if (s->step < kOpenSteps) {
        // From 0 to 175 this gives 35, 70, 105 and 140. The fifth step assigns the target itself,
        // since the caption needs exact equality.
        s->width = static_cast<std::int16_t>(s->startWidth + (s->boxWidth - s->startWidth) * s->step / kOpenSteps);
        return;
    }
    s->state = CAPTION_SHOWN;
    s->step = 0;
    s->textAlpha = 0;
    s->width = s->boxWidth;
}

void CaptionLib_StepShown(CaptionSlot* s) {
    ++s->step;
    if (s->step < kFadeSteps) {
        // The alpha climbs 25, 51, 76 and so on to 229, and the tenth step sets 255.
        s->textAlpha = static_cast<std::int16_t>(s->step * 255 / kFadeSteps);
        return;
    }
    // Held at the limit so the counter does not run on for as long as the bar stays up.
    s->step = kFadeSteps;
    s->textAlpha = 255;
}

void CaptionLib_StepClosing(CaptionSlot* s) {
    ++s->step;
    if (s->step < kCloseSteps) {
        // Bar and text fade together through 204, 153, 102 and 51. The 51 is 255 / kCloseSteps, so
        // the two must change together.
        s->boxAlpha = s->textAlpha = static_cast<std::int16_t>(255 - 51 * s->step);
        return;
    }
    s->state = CAPTION_HIDDEN;
    s->step = 0;
    s->boxAlpha = s->textAlpha = 0;
}

int32_t CaptionLib_Update(void) {
    if (gCaptionLoaded == 0) {
        return 0;
    }
    for (CaptionSlot& s : gCaptionSlots) {
        switch (s.state) {
        case CAPTION_OPENING:
            CaptionLib_StepOpening(&s);
            break;
        case CAPTION_SHOWN:
            CaptionLib_StepShown(&s);
            break;
        case CAPTION_CLOSING:
            CaptionLib_StepClosing(&s);
            break;
        default:
            break;
        }
    }
    return gCaptionLoaded;
}

void CaptionLib_Draw(void) {
    if (gCaptionLoaded == 0) {
        return;
    }
    for (std::int32_t n = 0; n < CAPTION_SLOTS; ++n) {
        if (gCaptionSlots[n].state != CAPTION_HIDDEN) {
            CaptionLib_DrawSlot(n);
        }
    }
}

void CaptionLib_DrawSlot(int32_t n) {
    const CaptionSlot* s = Slot(n);
    if (s == nullptr || s->width <= 0) {
        return;
    }
    const bool mirrored = Mirrored(s);
    const std::int32_t x = s->x;
    const std::int32_t y = s->y;
    const std::int32_t w = s->width;
    const std::int32_t left = mirrored ? x - w : x;
    const auto boxAlpha = static_cast<std::uint8_t>(s->boxAlpha);
    const auto textAlpha = static_cast<std::uint8_t>(s->textAlpha);
    Gfx_CallList(gMgSpriteSetupList);
    Env(s->edgeColour, boxAlpha);
    // Two edge rows above and two below the 14 body rows make up the 18 pixels.
    DrawBands(gCaptionImages[CAPTION_IMAGE_EDGE], left, w, mirrored, {{y, 2}, {y + 16, 2}});
    // Lets the edge rectangles finish before the environment colour changes under them.
    Put(Game::kPipeSync, 0);
    Env(s->bodyColour, boxAlpha);
    DrawBands(gCaptionImages[CAPTION_IMAGE_BODY], left, w, mirrored, {{y + 2, 14}});
    if (w != s->boxWidth) {
        // The caption shows only on a full-width bar.
        return;
    }
    const ImageRecord* emblem = Emblem(s);
    const std::int32_t e = Image_GetWidth(emblem);
    if (emblem != nullptr) {
        static const std::uint8_t kWhite[3] = {255, 255, 255};
        Gfx_CallList(gMgSpriteSetupList);
        Env(kWhite, textAlpha);
        // With text 100 and emblem 20 wide at x = 300, the emblem starts at 355 and the text at
        // 377. Mirrored, the emblem starts at 122 and the text ends at 244, which leaves the same
        // 2-pixel gap.
        const std::int32_t ex = mirrored ? x - s->textWidth - e - 58 : x + 55;
        Image_Draw(ex, y + 14 - Image_GetHeight(emblem), emblem, 0, 0);
    }
    if (s->text == nullptr) {
        return;
    }
    std::int32_t tx = x + 55;
    if (mirrored) {
        tx = x - 56;
    } else if (emblem != nullptr) {
        tx = x + 57 + e;
    }
    const std::int32_t align = mirrored ? 2 : 0;
    const std::int32_t f = Text_GetCurrentFontHeight(s->font);
    Text_Begin();
    Text_SetFont(s->font, 0);
    Text_SetColor(0, 0, 0, textAlpha);
    // The black copy goes first, 2 pixels right and down, so the white one covers it.
    Text_PrintAligned(tx + 2, y + 14 - f, align, "%s", s->text);
    Text_SetColor(255, 255, 255, textAlpha);
    Text_PrintAligned(tx, y + 12 - f, align, "%s", s->text);
    Text_End();
}

// Leaves plain zeros, not the values of CaptionLib_ResetSlot, so CaptionLib_Init has to run before
// the slots are used again.
void CaptionLib_ResetForTests(void) {
    std::memset(gCaptionSlots, 0, sizeof gCaptionSlots);
    std::fill(std::begin(gCaptionImages), std::end(gCaptionImages), nullptr);
    gCaptionLoaded = 0;
}

} // extern "C"
