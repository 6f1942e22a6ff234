// Icons, marks and cursors: icons with shadows and badges, the glow, type icons and colours, item
// marks, the small and busy icons, the bouncing cursor, the panel dividers and the tiled image.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"
#include "UiLibraryHooks.h"

#include "game/graphics/MenuElements.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace Game::UiLib;

// Type code n's image in group 332.
constexpr std::int32_t kTypeIcons[UI_LIB_TYPE_CODES] = {12, 5,  7,  13, 10, 15, 7, 0,  8, 16, 12, 12, 12, 12,
                                                        12, 12, 12, 12, 12, 3,  6, 17, 9, 2,  14, 11, 1,  4};
constexpr std::int32_t kOtherTypeIcon = 12;
constexpr std::int32_t kTypeIconGroup = 332;
constexpr std::int32_t kBusyIconGroup = 159;

// The badge tab at 80 percent: the step that maps its texels onto the smaller rectangle.
constexpr float kBadgeScale = 0.8f;
// A tab 40 texels wide is drawn 32 pixels wide, and 32 steps of this size cover about 40 texels.
constexpr float kBadgeStep = 1.2515644f;

// Length of one bounce in frame steps, half of it out and half back.
constexpr std::int32_t kCursorCycle = 24;

void DrawPlainImage(const ImageRecord* image, std::int32_t x, std::int32_t y) {
    // Leaves before Open, so a missing image draws nothing and Open and Close stay paired.
    if (image == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    LoadImage(image);
    DrawWholeImage(image, static_cast<float>(x), static_cast<float>(y));
    Close();
}

} // namespace

extern "C" {

void UiLib_DrawIcon(int32_t x, int32_t y, int32_t index, int32_t badge, float alpha) {
    // The index is checked before the table is read; a missing icon also drops its shadow and
    // badge.
    if (index < 0 || index > 9 || gUiLibImages.icons[index] == nullptr) {
        return;
    }
    const ImageRecord* icon = gUiLibImages.icons[index];
    const std::uint8_t a = AlphaByte(alpha);
    Open();
    PutMode(ImageMode(alpha));
    PutCombine(kTextureTimesPrim);
    LoadImage(icon);
    // The texture is multiplied by this colour, so black turns the icon into its own shadow, 6
    // pixels right and down. It has to be drawn before the white pass, which puts the real icon on
    // top.
    PutPrim(0, 0, 0, a);
    DrawWholeImage(icon, static_cast<float>(x + 6), static_cast<float>(y + 6));
    PutPrim(255, 255, 255, a);
    DrawWholeImage(icon, static_cast<float>(x), static_cast<float>(y));
    // Icons 8 and 9 never carry a badge, and a badge outside 0 to 3, such as -1, means none.
    if (index <= 7 && badge >= 0 && badge <= 3 && gUiLibImages.tabs[badge] != nullptr) {
        const ImageRecord* tab = gUiLibImages.tabs[badge];
        LoadImage(tab);
        UiLib_DrawTexPiece(0.0f, 0.0f, static_cast<float>(x + 10), static_cast<float>(y + 26),
                           static_cast<float>(Image_GetWidth(tab)) * kBadgeScale,
                           static_cast<float>(Image_GetHeight(tab)) * kBadgeScale, kBadgeStep, kBadgeStep);
    }
    Close();
}

// Leaves drawing open with the glow loaded, so that several UiLib_DrawGlowImage calls can follow
// without loading it again. This function does not call Close itself.
void UiLib_BeginGlow(float alpha) {
    if (gUiLibImages.glow == nullptr) {
        return;
    }
    Open();
    PutMode(kModeTranslucent);
    PutEnv(100, 255, 255, AlphaByte(alpha));
    LoadImage(gUiLibImages.glow);
}

void UiLib_DrawGlowImage(int32_t x, int32_t y) {
    if (gUiLibImages.glow != nullptr) {
        DrawWholeImage(gUiLibImages.glow, static_cast<float>(x), static_cast<float>(y));
    }
}

int32_t UiLib_GetTypeIcon(int32_t type) {
    // Type 20 gives image 6; a code outside the table, such as -1, gives image 12.
    return type >= 0 && type < UI_LIB_TYPE_CODES ? kTypeIcons[type] : kOtherTypeIcon;
}

void UiLib_DrawTypeIcon(int32_t x, int32_t y, int32_t type) {
    DrawPlainImage(Image_Get(kTypeIconGroup, UiLib_GetTypeIcon(type)), x, y);
}

const UiColor* UiLib_GetTypeColor(int32_t type) {
    // The table has one entry more than there are type codes, and that last entry serves every
    // code out of range.
    return &gUiLibTypeColors[type >= 0 && type < UI_LIB_TYPE_CODES ? type : UI_LIB_TYPE_CODES];
}

void UiLib_SetTypeTextColor(int32_t type) {
    const UiColor* c = UiLib_GetTypeColor(type);
    TextColor(c->r, c->g, c->b, 255);
}

const UiColor* UiLib_GetIndexColor(int32_t n) {
    // As with the type colours, the extra last entry is the fallback.
    return &gUiLibIndexColors[n >= 0 && n < UI_LIB_INDEX_COLORS ? n : UI_LIB_INDEX_COLORS];
}

void UiLib_LoadItemMark(void) {
    LoadImage(gUiLibImages.itemMark);
}

// Needs drawing to be open and the mark loaded by UiLib_LoadItemMark, because it does neither.
// This lets a panel draw many marks after one load; UiLib_DrawItemMarkAlone wraps the whole
// sequence for a single mark.
void UiLib_DrawItemMark(int32_t x, int32_t y, int32_t show, int32_t active, float alpha) {
    if (show == 0 || gUiLibImages.itemMark == nullptr) {
        return;
    }
    PutMode(ImageMode(alpha));
    PutCombine(kTextureTimesPrim);
    // An active mark is tinted orange and an inactive one grey.
    if (active != 0) {
        PutPrim(255, 170, 0, AlphaByte(alpha));
    } else {
        PutPrim(130, 130, 130, AlphaByte(alpha));
    }
    UiLib_DrawTexPiece(0.0f, 0.0f, static_cast<float>(x), static_cast<float>(y), 16.0f, 16.0f, 1.0f, 1.0f);
}

void UiLib_DrawItemMarkAlone(int32_t x, int32_t y, int32_t show, int32_t active, float alpha) {
    if (show == 0 || gUiLibImages.itemMark == nullptr) {
        return;
    }
    Open();
    UiLib_LoadItemMark();
    UiLib_DrawItemMark(x, y, show, active, alpha);
    Close();
}

void UiLib_DrawSmallIconA(int32_t x, int32_t y) {
    DrawPlainImage(gUiLibImages.smallIcons[0], x, y);
}

void UiLib_DrawSmallIconB(int32_t x, int32_t y) {
    DrawPlainImage(gUiLibImages.smallIcons[1], x, y);
}

void UiLib_DrawBusyIcon(int32_t x, int32_t y, float fraction) {
    // The upper limit keeps the image number within 0 to 7: 0.99 * 8.01 is 7.93, which truncates
    // to 7, while 0.5 gives image 4. The position given is the icon's centre, hence the 16 taken
    // off each side.
    const float f = std::clamp(fraction, 0.0f, 0.99f);
    DrawPlainImage(Image_Get(kBusyIconGroup, static_cast<std::int32_t>(f * 8.01f)), x - 16, y - 16);
}

void UiLib_DrawBouncingCursor(int32_t x, int32_t y, float* phase) {
    if (phase == nullptr) {
        return;
    }
    *phase = UiLib_FloatMod(*phase + UiLib_GetFrameStep(), static_cast<float>(kCursorCycle));
    // Folds the phase into a triangle wave: phase 6 and phase 18 both give 6, which is 3 pixels to
    // the right. The largest shift is 6 pixels, at phase 12. The caller owns the phase and must
    // keep it between frames.
    const float d = *phase < kCursorCycle / 2 ? *phase : static_cast<float>(kCursorCycle) - *phase;
    UiCursor_Draw(static_cast<std::int32_t>(static_cast<float>(x) + d * 0.5f), y);
}

void UiLib_DrawPanelDividers(int32_t x, int32_t y, int32_t parts, float alpha) {
    Open();
    BeginFill(alpha);
    // Every black line first, then the white ones beside them.
    for (const std::int32_t off : {0, 1}) {
        const std::uint8_t shade = off != 0 ? 255 : 0;
        FillColor(shade, shade, shade, alpha);
        // Bits 1 and 2 select the left and right vertical lines, 154 pixels apart, and bit 4 the
        // horizontal one.
        if ((parts & 1) != 0) {
            FillRect(x + 158 + off, y + 9, 1, 122);
        }
        if ((parts & 2) != 0) {
            FillRect(x + 312 + off, y + 9, 1, 122);
        }
        if ((parts & 4) != 0) {
            FillRect(x + 13, y + 69 + off, 444, 1);
        }
    }
    Close();
}

void UiLib_TileImage(const ImageRecord* image, const UiColor* colour) {
    const std::int32_t w = Image_GetWidth(image);
    const std::int32_t h = Image_GetHeight(image);
    // A size of zero would keep the loops below from ever advancing.
    if (w <= 0 || h <= 0 || colour == nullptr) {
        return;
    }
    Open();
    PutMode(kModeOpaque);
    PutEnv(*colour, 255);
    LoadImage(image);
    // Tiles start at the top left and may run over the far edges: a 64 by 64 image takes 10
    // columns and 8 rows, the last row half below 480.
    for (std::int32_t ty = 0; ty < 480; ty += h) {
        for (std::int32_t tx = 0; tx < 640; tx += w) {
            DrawWholeImage(image, static_cast<float>(tx), static_cast<float>(ty));
        }
    }
    Close();
}

} // extern "C"
