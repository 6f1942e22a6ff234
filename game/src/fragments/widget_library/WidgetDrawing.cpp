// Drawing what a widget state describes: materials, framed boxes, labels, sprites, menus with
// their cursor, scaled pictures, numbers, lines and the library's scissors.

#include "game/fragments/widget_library/WidgetLibrary.h"

#include "WidgetLibraryHooks.h"

#include "../ui_library/UiDrawWords.h"

#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using Game::Put;
using namespace Game::UiLib;

// Indexed by WidgetMaterial::renderMode; WidgetLib_SetMaterialRenderMode checks the index against
// 3, so a new entry here needs that test changed with it.
constexpr std::uint32_t kMaterialModes[3] = {kModeTranslucent, kModeOpaque, kModeAlphaImage};
// Counted in bits, unlike kStripBytes below. A 32x32 image at 4 bits is exactly 4096 and still
// takes the single-load path in WidgetLib_DrawSprite, because the test there is "greater than".
constexpr std::int32_t kDirectImageBits = 4096;
constexpr std::int32_t kStripBytes = 4096;
constexpr std::int32_t kDigitWidth = 8;
constexpr std::int32_t kDigitHeight = 14;
// One pixel more than kDigitWidth, which leaves a gap between neighbouring digits.
constexpr std::int32_t kDigitPitch = 9;

// Shared by all calls of WidgetLib_ExpandMessage, so each successful expansion overwrites the text
// of the one before.
char sMessageBuffer[255];

// One bit field of the two-word combiner command: second picks the second word, shift is the
// field's lowest bit and bits its width.
struct CombinerField {
    bool second;
    std::uint32_t shift;
    std::uint32_t bits;
};
// Where selector k goes: selectors 0-7 are the first cycle's colour a, b, c, d and alpha a, b, c, d.
constexpr CombinerField kCombinerFields[16] = {
    {false, 20, 4}, {true, 28, 4}, {false, 15, 5}, {true, 15, 3}, {false, 12, 3}, {true, 12, 3},
    {false, 9, 3},  {true, 9, 3},  {false, 5, 4},  {true, 24, 4}, {false, 0, 5},  {true, 6, 3},
    {true, 21, 3},  {true, 3, 3},  {true, 18, 3},  {true, 0, 3},
};

// Truncates rather than rounds: 255 at weight 0.5 gives 127. The weight has to lie in 0 to 1,
// since a product above 255 would wrap in the cast to a byte.
std::uint8_t Scaled(std::uint8_t value, float weight) {
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(static_cast<float>(value) * weight));
}

// Below full weight the material's own mode is overridden with the translucent one, because the
// fade is carried by the scaled alpha and an opaque mode would not show it.
void PutModeFor(const WidgetMaterial& m, float weight) {
    if (weight < 1.0f) {
        PutMode(kModeTranslucent);
    } else {
        WidgetLib_SetMaterialRenderMode(&m);
    }
}

// Items count from 1 and mask bits from 0, so item 3 is disabled by mask 0x4. Item 0 (no choice)
// and items above 31 are reported as enabled, which also keeps the shift within the word.
bool Disabled(std::int32_t item, std::uint32_t mask) {
    return item >= 1 && item <= 31 && ((mask >> (item - 1)) & 1u) != 0;
}

// The menu's choice, the default when it is 0 or above the count.
std::int32_t MenuChoice(const WidgetMenu* menu, WidgetScreen* screen) {
    // A null pointer reads as choice 0 and so ends at the default. The default itself is not
    // checked against the count, so callers must do that before indexing items with the result.
    const std::uint8_t* p = WidgetLib_GetMenuChoicePtr(menu, screen);
    const std::int32_t choice = p != nullptr ? *p : 0;
    return choice == 0 || choice > menu->count ? menu->defaultChoice : choice;
}

// A negative group or a set top bit in the index means "no image"; both are filtered out here so
// that Image_Get is not asked for them.
const ImageRecord* ImageOf(std::int16_t group, std::uint16_t index) {
    if (group < 0 || (index & 0x8000u) != 0) {
        return nullptr;
    }
    return Image_Get(group, index);
}

// Gives a text batch a white starting colour faded by the weight. Labels with a null material push
// no colour of their own.
void TextBatchColour(float weight) {
    Game::WidgetLib::Text().pushColor(0, 255, 255, 255, Scaled(255, weight));
}

// The C++ remainder takes the sign of a, so -5 % 32 is -5; adding b turns it into 27. b must be
// positive, which WidgetLib_DrawSprite ensures by rejecting images with a zero side.
std::int32_t PositiveMod(std::int32_t a, std::int32_t b) {
    const std::int32_t m = a % b;
    return m < 0 ? m + b : m;
}

// How many texels fit in kStripBytes: 8192 at 4 bits, 4096 at 8, 2048 at 16 and 1024 at 32.
// Unknown size codes count as 8-bit.
std::int32_t TexelsPerStrip(std::int32_t sizeCode) {
    switch (sizeCode) {
    case TEX_SIZ_4BIT:
        return 2 * kStripBytes;
    case TEX_SIZ_16BIT:
        return kStripBytes / 2;
    case TEX_SIZ_32BIT:
        return kStripBytes / 4;
    default:
        return kStripBytes;
    }
}

// 5.10 fixed point with the fraction rounded up.
std::int32_t ScaleStep(std::int32_t texels, std::int32_t pixels) {
    // The added 0.000488 is just under half of 1/1024, so the truncating cast in effect rounds to
    // the nearest step: 32 texels over 48 pixels is 682.67 and becomes 683, while 64 over 48 is
    // 1365.33 and stays 1365. A step of 1024 is one texel per pixel. pixels must not be zero.
    return static_cast<std::int32_t>((static_cast<float>(texels) / static_cast<float>(pixels) + 0.000488f) *
                                     1024.0f);
}

// column is the texel where the digit starts in the strip, not the digit's number. The strip must
// already be loaded as the current texture.
void DrawDigit(std::int32_t x, std::int32_t y, std::int32_t column) {
    WidgetLib_DrawTexPiece(static_cast<float>(column), 0.0f, static_cast<float>(x), static_cast<float>(y),
                           kDigitWidth, kDigitHeight, 1.0f, 1.0f);
}

// Both edges are clamped, not the size, so cutting the left side also shortens the width: x -10
// with width 30 becomes x 0 with width 20.
void ClipScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const UiRect& viewport = Game::WidgetLib::Viewport();
    const std::int32_t left = std::clamp(x, 0, static_cast<std::int32_t>(viewport.width));
    const std::int32_t top = std::clamp(y, 0, static_cast<std::int32_t>(viewport.height));
    // Using left as the lower bound turns a negative width into an empty rectangle. It also keeps
    // the clamp's bounds in order, since left is already no larger than the viewport width.
    const std::int32_t right = std::clamp(x + width, left, static_cast<std::int32_t>(viewport.width));
    const std::int32_t bottom = std::clamp(y + height, top, static_cast<std::int32_t>(viewport.height));
    UiRect clip{};
    UiLib_SetRect(&clip, left, top, right - left, bottom - top);
    Game::WidgetLib::SetScissor(clip);
}

} // namespace

namespace Game::WidgetLib {

// The message buffer is the only mutable state kept here, so emptying it is enough.
void ResetDrawingForTests() {
    sMessageBuffer[0] = '\0';
}

} // namespace Game::WidgetLib

extern "C" {

/* ---- Materials ---- */

int32_t WidgetLib_PackCombiner(const int8_t* selectors, uint32_t* w0, uint32_t* w1) {
    // A negative first selector marks a material without a combiner. The outputs are left
    // untouched then, so callers must look at the return value before using them.
    if (selectors[0] < 0) {
        return 0;
    }
    // The top byte is the command code; the fields are merged in below it.
    std::uint32_t words[2] = {0xFC000000u, 0};
    for (std::size_t k = 0; k < 16; ++k) {
        const CombinerField& f = kCombinerFields[k];
        // Cuts the selector to its field so that it can't spill into neighbouring fields. A later
        // selector of -1 thus becomes all ones, 31 in a 5-bit field.
        const std::uint32_t mask = (1u << f.bits) - 1u;
        words[f.second ? 1 : 0] |= (static_cast<std::uint32_t>(selectors[k]) & mask) << f.shift;
    }
    *w0 = words[0];
    *w1 = words[1];
    return 1;
}

// A renderMode of 3 or more emits nothing and leaves the mode already in force.
void WidgetLib_SetMaterialRenderMode(const WidgetMaterial* material) {
    if (material->renderMode < 3) {
        PutMode(kMaterialModes[material->renderMode]);
    }
}

// A material without a combiner emits nothing, so the previous combiner stays active.
void WidgetLib_SetMaterialCombiner(const WidgetMaterial* material) {
    std::uint32_t w0 = 0;
    std::uint32_t w1 = 0;
    if (WidgetLib_PackCombiner(material->combiner, &w0, &w1) != 0) {
        Put(w0, w1);
    }
}

// extraList counts from 1, with 1 and 2 selecting entries 0 and 1; other values mean no list.
void WidgetLib_CallMaterialList(const WidgetMaterial* material) {
    if (material->extraList == 1 || material->extraList == 2) {
        Gfx_CallList(gWidgetLibMaterialLists[material->extraList - 1]);
    }
}

// Sends the colours with their alpha unscaled. Fading callers use WidgetLib_ApplyImageMaterial,
// which multiplies the alpha by the weight.
void WidgetLib_SetMaterialColors(const WidgetMaterial* material) {
    PutPrim(material->prim[0], material->prim[1], material->prim[2], material->prim[3]);
    PutEnv(material->env[0], material->env[1], material->env[2], material->env[3]);
}

void WidgetLib_ApplyImageMaterial(const WidgetMaterial* m, float weight) {
    if (m == nullptr) {
        return;
    }
    // The extra list goes first so that the mode, combiner and colours sent after it have the last
    // word over anything it sets.
    WidgetLib_CallMaterialList(m);
    PutModeFor(*m, weight);
    WidgetLib_SetMaterialCombiner(m);
    PutPrim(m->prim[0], m->prim[1], m->prim[2], Scaled(m->prim[3], weight));
    PutEnv(m->env[0], m->env[1], m->env[2], Scaled(m->env[3], weight));
}

void WidgetLib_ApplyTextMaterial(const WidgetMaterial* m, float weight) {
    if (m == nullptr) {
        return;
    }
    PutModeFor(*m, weight);
    WidgetLib_SetMaterialCombiner(m);
    // For text the colours go to the text printer instead of straight into the display list: env
    // becomes its colour and prim its prim colour. Only the alphas are faded.
    Game::WidgetLib::Text().pushColor(0, m->env[0], m->env[1], m->env[2], Scaled(m->env[3], weight));
    Game::WidgetLib::Text().pushPrimColor(0, m->prim[0], m->prim[1], m->prim[2], Scaled(m->prim[3], weight));
}

// Mixes two materials by the current pulse: p = 1 gives a, p = 0 gives b, and 200 against 100 at p
// = 0.25 gives 125. If either material is missing nothing is applied, not even the other one.
void WidgetLib_ApplyTextMaterialPulse(const WidgetMaterial* a, const WidgetMaterial* b, float weight) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    const float p = WidgetLib_GetPulse();
    const auto blend = [p](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<std::int32_t>(x * p + y * (1.0f - p)));
    };
    // Mode and combiner can't be blended, so they come from a alone; the two materials should
    // differ only in their colours.
    PutModeFor(*a, weight);
    WidgetLib_SetMaterialCombiner(a);
    Game::WidgetLib::Text().pushColor(0, blend(a->env[0], b->env[0]), blend(a->env[1], b->env[1]),
                                      blend(a->env[2], b->env[2]),
                                      Scaled(blend(a->env[3], b->env[3]), weight));
    Game::WidgetLib::Text().pushPrimColor(0, blend(a->prim[0], b->prim[0]), blend(a->prim[1], b->prim[1]),
                                          blend(a->prim[2], b->prim[2]),
                                          Scaled(blend(a->prim[3], b->prim[3]), weight));
}

/* ---- Images ---- */

const ImageRecord* WidgetLib_GetImage(const WidgetImageRef* ref) {
    return ImageOf(ref->group, ref->index);
}

// Size of the pixels in bits, not bytes, to be compared with kDirectImageBits. A bitSize code
// outside the table counts as 8 bits per pixel.
int32_t WidgetLib_GetImageBits(const ImageRecord* image) {
    static constexpr std::int32_t kBits[4] = {4, 8, 16, 32};
    const std::int32_t bits = image->bitSize < 4 ? kBits[image->bitSize] : 8;
    return bits * image->width * image->height;
}

// The wrap period is given as a power of two through WidgetLib_Log2, so an image repeats exactly
// only when its sides are powers of two.
void WidgetLib_LoadImageWrapped(const ImageRecord* image) {
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, 0,
                    TEX_WRAP, TEX_WRAP, WidgetLib_Log2(image->width), WidgetLib_Log2(image->height), 0, 0);
}

// Prepares drawing with either a texture or a flat fill and tells the caller which: a null result
// means that no texture was loaded and the caller has to fill with a colour itself.
const ImageRecord* WidgetLib_ApplyImageRef(const WidgetImageRef* ref, int32_t wrapped) {
    const ImageRecord* image = WidgetLib_GetImage(ref);
    const WidgetMaterial* m = ref->material;
    if (image == nullptr) {
        // The env alpha decides between the opaque and translucent fill setup. WidgetLib_DrawBox
        // repeats the same 255 test when it picks its fill call, so the two must stay in step.
        Gfx_CallList(m != nullptr && m->env[3] == 255 ? gOpaqueFillSetupList : gXluFillSetupList);
    } else {
        if (m != nullptr) {
            WidgetLib_CallMaterialList(m);
        }
        if (wrapped != 0) {
            WidgetLib_LoadImageWrapped(image);
        } else {
            Image_LoadTexture(image);
        }
    }
    // Comes after the texture load or fill setup so that the material's settings replace whatever
    // those left behind.
    if (m != nullptr) {
        WidgetLib_SetMaterialRenderMode(m);
        WidgetLib_SetMaterialCombiner(m);
        WidgetLib_SetMaterialColors(m);
    }
    return image;
}

void WidgetLib_TileViewport(const WidgetImageRef* ref, uint8_t r, uint8_t g, uint8_t b) {
    const ImageRecord* image = WidgetLib_GetImage(ref);
    // A zero side must be refused because the loops below advance by the image's size and would
    // not end.
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return;
    }
    const UiRect& viewport = Game::WidgetLib::Viewport();
    PutMode(kModeOpaque);
    PutEnv(r, g, b, 255);
    // One load serves all the tiles, so nothing inside the loops may change the texture.
    Image_LoadTexture(image);
    for (std::int32_t ty = viewport.y; ty < viewport.height; ty += image->height) {
        for (std::int32_t tx = viewport.x; tx < viewport.width; tx += image->width) {
            DrawWholeImage(image, static_cast<float>(tx), static_cast<float>(ty));
        }
    }
}

void WidgetLib_DrawTexPiece(float s, float t, float x, float y, float width, float height, float stepS,
                            float stepT) {
    UiLib_DrawTexPiece(s, t, x, y, width, height, stepS, stepT);
}

// Draws an image too big for one texture load as horizontal strips, each loaded and stretched on
// its own. The step values are the same for all strips; only the pixel offset and screen position
// move.
void WidgetLib_DrawImageScaled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t textureWidth,
                               int32_t textureHeight, const void* pixels, int32_t format, int32_t sizeCode,
                               int32_t palette) {
    if (width == 0 || height == 0 || textureWidth <= 0 || textureHeight <= 0 || pixels == nullptr) {
        return;
    }
    // Whole rows that fit in one load, rounded down to an even number: 320 texels at 16 bits gives
    // 2048 / 320 = 6. Even rows make each strip of a 4-bit image start on a whole byte even when
    // the width is odd.
    const std::int32_t rows = (TexelsPerStrip(sizeCode) / textureWidth) & ~1;
    // An image so wide that two rows don't fit is not drawn, for example more than 512 texels at
    // 32 bits. Going on with zero rows would loop forever.
    if (rows <= 0) {
        return;
    }
    const std::int32_t stepS = ScaleStep(textureWidth, width);
    const std::int32_t stepT = ScaleStep(textureHeight, height);
    const float rowsPerTexel = static_cast<float>(height) / static_cast<float>(textureHeight);
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    float top = static_cast<float>(y);
    for (std::int32_t row = 0; row < textureHeight; row += rows) {
        // The last strip takes only the rows that are left, so the load does not read past the
        // image.
        const std::int32_t count = std::min(rows, textureHeight - row);
        // The strip ends where its rows end on the screen; its height carries the fractions on.
        const float bottom = top + static_cast<float>(count) * rowsPerTexel;
        // The next strip starts from the same truncated value this one ends on, so there are
        // neither gaps nor overlaps. With 6 rows at 100/240 scale a strip is 2.5 pixels high, and
        // the strips from y 0 come out 2, 3, 2, 3 pixels high.
        const auto y0 = static_cast<std::int32_t>(top);
        if (y0 >= 480) {
            break;
        }
        // The quotient is the bytes per texel: 4096 / 2048 = 2 at 16 bits, 4 at 32 and 1 at 8. At
        // 4 bits it would truncate to 0, hence the separate branch that halves the texel count.
        const std::size_t offset =
            sizeCode == TEX_SIZ_4BIT
                ? static_cast<std::size_t>(row) * textureWidth / 2
                : static_cast<std::size_t>(row) * textureWidth *
                      static_cast<std::size_t>(TexelsPerStrip(TEX_SIZ_8BIT) / TexelsPerStrip(sizeCode));
        Gfx_LoadTexture(bytes + offset, format, sizeCode, textureWidth, count, 0, palette, TEX_CLAMP,
                        TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y0, width, static_cast<std::int32_t>(bottom) - y0, -16, -16, stepS, stepT, 0);
        top = bottom;
    }
}

void WidgetLib_DrawImageRecordScaled(int32_t x, int32_t y, int32_t width, int32_t height,
                                     const ImageRecord* image) {
    if (image != nullptr) {
        WidgetLib_DrawImageScaled(x, y, width, height, image->width, image->height, Image_GetPixels(image),
                                  image->format, image->bitSize, 0);
    }
}

/* ---- Messages ---- */

const char* WidgetLib_GetMessage(const WidgetLabel* ref) {
    // An unset or missing message gives gWidgetLibEmptyText in place of null, so callers need no
    // null test of their own.
    if (ref->group < 0 || (ref->index & 0x8000u) != 0) {
        return gWidgetLibEmptyText;
    }
    const char* text = Message_Get(ref->group, ref->index);
    return text != nullptr ? text : gWidgetLibEmptyText;
}

// On success the result points into sMessageBuffer and holds only until the next expansion, so it
// has to be printed or copied at once. WidgetLib_DrawLabelText passes it straight to print.
const char* WidgetLib_ExpandMessage(const WidgetLabel* ref) {
    if (ref->group < 0 || (ref->index & 0x8000u) != 0 ||
        Message_Expand(sMessageBuffer, sizeof sMessageBuffer, ref->group, ref->index) == nullptr) {
        return gWidgetLibEmptyText;
    }
    return sMessageBuffer;
}

/* ---- Boxes ---- */

void WidgetLib_DrawBox(const WidgetBox* box, int32_t x, int32_t y, int32_t width, int32_t height,
                       float /*weight*/) {
    const WidgetImageRef& f = box->frame;
    const std::int32_t l = f.left;
    const std::int32_t t = f.top;
    const std::int32_t r = f.right;
    const std::int32_t b = f.bottom;
    // A box narrower or lower than its two borders together is skipped entirely, fill included:
    // borders of 8 and 8 need a width of at least 16. This also keeps the edge lengths below from
    // going negative.
    if (width < l + r || height < t + b) {
        return;
    }
    if (WidgetLib_ApplyImageRef(&f, 0) != nullptr) {
        const WidgetCornerTile* c = box->corners;
        // Tile scales are stored in 1/32 steps: 32 is one texel per pixel, 16 doubles the size on
        // screen.
        const auto scale = [](const WidgetCornerTile& tile) {
            return static_cast<float>(tile.scale) / 32.0f;
        };
        const auto piece = [](const WidgetCornerTile& tile, std::int32_t px, std::int32_t py, std::int32_t pw,
                              std::int32_t ph, float ss, float st) {
            WidgetLib_DrawTexPiece(tile.s, tile.t, static_cast<float>(px), static_cast<float>(py),
                                   static_cast<float>(pw), static_cast<float>(ph), ss, st);
        };
        // The corner tiles are in the order top left, top right, bottom left, bottom right.
        piece(c[0], x, y, l, t, scale(c[0]), scale(c[0]));
        piece(c[1], x + width - r, y, r, t, scale(c[1]), scale(c[1]));
        piece(c[2], x, y + height - b, l, b, scale(c[2]), scale(c[2]));
        piece(c[3], x + width - r, y + height - b, r, b, scale(c[3]), scale(c[3]));
        // Edges repeat one texel line along their length.
        piece(c[2], x, y + t, l, height - t - b, scale(c[0]), 0.0f);
        // A step of 0 across repeats the first texel column of the top right tile over the whole
        // top edge. The side edges do the same with a row, using a step of 0 downwards.
        piece(c[1], x + l, y, width - l - r, t, 0.0f, scale(c[1]));
        piece(c[3], x + width - r, y + t, r, height - t - b, scale(c[3]), 0.0f);
        piece(c[3], x + l, y + height - b, width - l - r, b, 0.0f, scale(c[2]));
    }
    const WidgetImageRef& fill = box->fill;
    // The fill has its own margins, separate from the frame's, so it may reach under or over the
    // border pieces.
    const std::int32_t ix = x + fill.left;
    const std::int32_t iy = y + fill.top;
    const std::int32_t iw = width - fill.left - fill.right;
    const std::int32_t ih = height - fill.top - fill.bottom;
    if (iw <= 0 || ih <= 0) {
        return;
    }
    // A negative fillWidth or fillHeight asks for tiling at one texel per pixel along that axis,
    // which needs the wrapping load. Otherwise the given texels are stretched over the area: 32
    // over 128 pixels is a step of 0.25.
    const bool wrapped = box->fillWidth < 0 || box->fillHeight < 0;
    if (WidgetLib_ApplyImageRef(&fill, wrapped ? 1 : 0) != nullptr) {
        const float ss =
            box->fillWidth < 0 ? 1.0f : static_cast<float>(box->fillWidth) / static_cast<float>(iw);
        const float st =
            box->fillHeight < 0 ? 1.0f : static_cast<float>(box->fillHeight) / static_cast<float>(ih);
        WidgetLib_DrawTexPiece(box->fillS, box->fillT, static_cast<float>(ix), static_cast<float>(iy),
                               static_cast<float>(iw), static_cast<float>(ih), ss, st);
    } else if (const WidgetMaterial* m = fill.material) {
        // Without an image the area is filled with the material's env colour; with no material
        // either, nothing is filled.
        if (m->env[3] == 255) {
            Gfx_FillRectRgb(ix, iy, iw, ih, m->env[0], m->env[1], m->env[2]);
        } else {
            Gfx_FillRectRgba(ix, iy, iw, ih, m->env[0], m->env[1], m->env[2], m->env[3]);
        }
    }
}

/* ---- Labels ---- */

void WidgetLib_ApplyLabelFont(const WidgetLabel* label) {
    Game::WidgetLib::Text().setLineHeight(label->lineHeight);
    // Spacing is stored relative to 2, so a label with spacing 0 gets 2.
    Game::WidgetLib::Text().setFont(label->font, label->spacing + 2);
}

void WidgetLib_DrawLabelText(const WidgetLabel* label, const UiPoint* pos, int32_t index, float weight) {
    if (label->pulse != 0) {
        // Pulses between the two materials other than the one at index: index 0 blends 2 with 1,
        // index 1 blends 0 with 2, index 2 blends 1 with 0.
        WidgetLib_ApplyTextMaterialPulse(label->materials[(index + 2) % 3], label->materials[(index + 1) % 3],
                                         weight);
    } else {
        WidgetLib_ApplyTextMaterial(label->materials[index], weight);
    }
    WidgetLib_ApplyLabelFont(label);
    Game::WidgetLib::Text().print(pos->x + label->x, pos->y + label->y,
                                  static_cast<std::int32_t>(label->align), WidgetLib_ExpandMessage(label));
}

void WidgetLib_DrawLabel(const WidgetLabel* label, const UiPoint* pos, int32_t index, float weight) {
    Game::WidgetLib::Text().begin();
    WidgetLib_DrawLabelText(label, pos, index, weight);
    Game::WidgetLib::Text().end();
}

// Opens no text batch itself, so the caller must wrap it in begin and end. A negative group ends
// the list and is required, as no length is passed; a null list draws nothing.
void WidgetLib_DrawLabelList(const WidgetLabel* labels, const UiPoint* pos, int32_t index, float weight) {
    for (const WidgetLabel* l = labels; l != nullptr && l->group >= 0; ++l) {
        WidgetLib_DrawLabelText(l, pos, index, weight);
    }
}

void WidgetLib_DrawLabelListBatched(const WidgetLabel* labels, const UiPoint* pos, int32_t index,
                                    float weight) {
    Game::WidgetLib::Text().begin();
    for (const WidgetLabel* l = labels; l != nullptr && l->group >= 0; ++l) {
        WidgetLib_DrawLabel(l, pos, index, weight);
    }
    Game::WidgetLib::Text().end();
}

/* ---- Sprites ---- */

void WidgetLib_DrawSprite(const WidgetImage* entry, const UiPoint* pos, int32_t index, float weight) {
    const ImageRecord* image = ImageOf(entry->group, entry->index);
    // Besides skipping missing images this protects the remainders and divisions below from a zero
    // side.
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return;
    }
    const std::int32_t x = pos->x + entry->x;
    const std::int32_t y = pos->y + entry->y;
    // A width or height below 1 means the image's own size.
    const std::int32_t w = entry->width < 1 ? image->width : entry->width;
    const std::int32_t h = entry->height < 1 ? image->height : entry->height;
    // A negative s or t takes the texture start from the screen position, so the pattern is fixed
    // to the screen and adjoining sprites line up: x 70 with a 32-texel image starts at texel 6.
    const std::int32_t s = entry->s < 0 ? PositiveMod(x, image->width) : entry->s;
    const std::int32_t t = entry->t < 0 ? PositiveMod(y, image->height) : entry->t;
    const std::int32_t tw = entry->textureWidth < 0 ? image->width : entry->textureWidth;
    const std::int32_t th = entry->textureHeight < 0 ? image->height : entry->textureHeight;
    WidgetLib_ApplyImageMaterial(entry->materials[index], weight);
    // Larger images are handed to Image_Draw with just their position, so the entry's size and
    // texture start and extent have no effect on them.
    if (WidgetLib_GetImageBits(image) > kDirectImageBits) {
        Image_Draw(x, y, image, 0, 0);
        return;
    }
    Image_LoadTexture(image);
    WidgetLib_DrawTexPiece(static_cast<float>(s), static_cast<float>(t), static_cast<float>(x),
                           static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                           static_cast<float>(tw / w), static_cast<float>(th / h));
}

// Only a negative group ends the list. An entry with the top bit set in its index is skipped by
// WidgetLib_DrawSprite and the walk goes on.
void WidgetLib_DrawSpriteList(const WidgetImage* images, const UiPoint* pos, int32_t index, float weight) {
    for (const WidgetImage* i = images; i != nullptr && i->group >= 0; ++i) {
        WidgetLib_DrawSprite(i, pos, index, weight);
    }
}

/* ---- Menus ---- */

void WidgetLib_DrawMenu(const WidgetMenu* menu, const UiPoint* pos, WidgetScreen* screen, int32_t showChoice,
                        float weight) {
    if (menu->items == nullptr) {
        return;
    }
    const std::uint32_t mask = WidgetLib_GetMenuMask(menu, screen);
    const std::int32_t choice = MenuChoice(menu, screen);
    // 0 means that no item is highlighted. A disabled choice becomes 0 too, so it is drawn in its
    // disabled look.
    const std::int32_t chosen = showChoice != 0 && !Disabled(choice, mask) ? choice : 0;
    const auto indexOf = [mask](std::int32_t n) {
        return Disabled(n, mask) ? WIDGET_HIGHLIGHT_DISABLED : WIDGET_HIGHLIGHT_NORMAL;
    };
    // The default choice may lie outside the item range; then the loops draw every item in its
    // usual look and nothing is indexed here.
    const bool hasChosen = chosen >= 1 && chosen <= menu->count;
    for (std::int32_t n = 1; n <= menu->count; ++n) {
        // The chosen item is held back and drawn last, so it lies over neighbours it overlaps. The
        // labels follow the same order in a second pass, after all the sprites.
        if (n != chosen) {
            WidgetLib_DrawSpriteList(menu->items[n - 1].images, pos, indexOf(n), weight);
        }
    }
    if (hasChosen) {
        WidgetLib_DrawSpriteList(menu->items[chosen - 1].images, pos, WIDGET_HIGHLIGHT_CHOSEN, weight);
    }
    Game::WidgetLib::Text().begin();
    TextBatchColour(weight);
    for (std::int32_t n = 1; n <= menu->count; ++n) {
        if (n != chosen) {
            WidgetLib_DrawLabelList(menu->items[n - 1].labels, pos, indexOf(n), weight);
        }
    }
    if (hasChosen) {
        WidgetLib_DrawLabelList(menu->items[chosen - 1].labels, pos, WIDGET_HIGHLIGHT_CHOSEN, weight);
    }
    Game::WidgetLib::Text().end();
}

void WidgetLib_DrawMenuCursor(const WidgetMenu* menu, const UiPoint* pos, int32_t item, int32_t active,
                              float weight) {
    // item counts from 1. This range test is what stops an unchecked default choice from
    // MenuChoice from indexing outside the items.
    if (menu->items == nullptr || item < 1 || item > menu->count) {
        return;
    }
    const WidgetMenuItem& it = menu->items[item - 1];
    const std::int32_t x = pos->x + it.x;
    const std::int32_t y = pos->y + it.y;
    Open();
    PutEnv(255, 255, 255, Scaled(255, weight));
    // The pointer flag selects a cursor at the item's position; without it a highlight of the
    // item's size is drawn.
    if ((menu->flags & WIDGET_MENU_POINTER) != 0) {
        if (active != 0) {
            UiCursor_DrawBobbing(x, y);
        } else {
            UiCursor_Draw(x, y);
        }
    } else if (active != 0) {
        UiHighlight_DrawDefault(x, y, it.width, it.height);
    } else {
        UiHighlight_DrawColored(x, y, it.width, it.height, 150, 150, 90, 0);
    }
}

/* ---- Widgets ---- */

void WidgetLib_DrawWidget(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const WidgetState* r = WidgetLib_FindState(widget, screen->drawn);
    float weight = 1.0f;
    WidgetLib_GetTransition(widget, screen, &weight);
    if (r->box != nullptr) {
        // The box is drawn at full weight even during a transition; only the labels and sprites
        // fade.
        WidgetLib_DrawBox(r->box, rect->x, rect->y, rect->width, rect->height, 1.0f);
        // The scissor is not put back afterwards, so a menu drawn next by
        // WidgetLib_DrawWidgetMenus is clipped to this box as well. A state without a box keeps
        // the scissor that was already set.
        WidgetLib_ClipBoxContent(rect, r->box->insets);
    }
    const UiPoint pos{rect->x, rect->y};
    if (r->labels != nullptr) {
        Game::WidgetLib::Text().begin();
        TextBatchColour(weight);
        WidgetLib_DrawLabelList(r->labels, &pos, WIDGET_HIGHLIGHT_NORMAL, weight);
        Game::WidgetLib::Text().end();
    }
    WidgetLib_DrawSpriteList(r->images, &pos, WIDGET_HIGHLIGHT_NORMAL, weight);
}

void WidgetLib_DrawWidgetMenus(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const WidgetState* r = WidgetLib_FindState(widget, screen->drawn);
    const WidgetMenu* menu = r->menu;
    if (menu == nullptr) {
        return;
    }
    float weight = 1.0f;
    WidgetLib_GetTransition(widget, screen, &weight);
    // A state with this key shows its menu without a highlighted item and with the inactive form
    // of the cursor.
    const bool takesInput = r->key != WIDGET_KEY_ALWAYS_ALIKE;
    const UiPoint pos{rect->x, rect->y};
    // The chosen look appears only once the transition is practically complete; until then the
    // choice is drawn like the other items.
    WidgetLib_DrawMenu(menu, &pos, screen, weight > 0.99f && takesInput ? 1 : 0, weight);
    if (menu->items == nullptr || weight <= gWidgetLibCursorThreshold) {
        return;
    }
    const std::int32_t choice = MenuChoice(menu, screen);
    // With this flag a disabled choice gets no cursor at all; without it the cursor stays on the
    // disabled item.
    if ((menu->flags & WIDGET_MENU_SKIP_DISABLED) != 0 &&
        Disabled(choice, WidgetLib_GetMenuMask(menu, screen))) {
        return;
    }
    WidgetLib_DrawMenuCursor(menu, &pos, choice, takesInput && screen->phase == WIDGET_PHASE_REST ? 1 : 0,
                             weight);
}

void WidgetLib_DrawWidgetAll(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    // Must come first: it paints the box that the menu lies on and sets the scissor that clips it.
    WidgetLib_DrawWidget(widget, screen, rect);
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

/* ---- Numbers, lines and scissors ---- */

void WidgetLib_DrawNumber(int32_t x, int32_t y, int32_t digits, int32_t value) {
    const ImageRecord* strip = Image_Get(239, 0);
    if (strip == nullptr) {
        return;
    }
    Image_LoadTexture(strip);
    // Unsigned, so the remainder stays within 0 to 9 and the column can't become negative.
    auto rest = static_cast<std::uint32_t>(value);
    // Works from the last digit to the first, padding with zeros and dropping digits that don't
    // fit: 42 in 3 digits draws 2 at x + 18, 4 at x + 9 and 0 at x, while 1234 comes out as 234.
    for (std::int32_t k = digits - 1; k >= 0; --k) {
        DrawDigit(x + kDigitPitch * k, y, kDigitWidth * static_cast<std::int32_t>(rest % 10));
        rest /= 10;
    }
}

void WidgetLib_DrawDigitSeparator(int32_t x, int32_t y) {
    const ImageRecord* strip = Image_Get(239, 0);
    if (strip == nullptr) {
        return;
    }
    Image_LoadTexture(strip);
    // The separator is the cell after the ten digits, starting at texel 80 of the same strip.
    DrawDigit(x, y, kDigitWidth * 10);
}

void WidgetLib_DrawShadowLine(int32_t x, int32_t y, int32_t width, float weight) {
    // Nearly full weight takes the opaque fill; below that both rows, black over white, share one
    // alpha, 127 at weight 0.5. The setup list and the fill calls have to match, so change them
    // together.
    if (weight > 0.99f) {
        Gfx_CallList(gOpaqueFillSetupList);
        Gfx_FillRectRgb(x, y, width, 1, 0, 0, 0);
        Gfx_FillRectRgb(x, y + 1, width, 1, 255, 255, 255);
    } else {
        const std::uint8_t a = Scaled(255, weight);
        Gfx_CallList(gXluFillSetupList);
        Gfx_FillRectRgba(x, y, width, 1, 0, 0, 0, a);
        Gfx_FillRectRgba(x, y + 1, width, 1, 255, 255, 255, a);
    }
}

void WidgetLib_ClipToViewport(const UiRect* rect) {
    ClipScissor(rect->x, rect->y, rect->width, rect->height);
}

// Insets are left, top, right, bottom: x 10 and width 100 with 4 on the left and 6 on the right
// give x 14 and width 90. Insets larger than the rectangle end as an empty scissor through the
// clamping in ClipScissor.
void WidgetLib_ClipBoxContent(const UiRect* rect, const int16_t* insets) {
    ClipScissor(rect->x + insets[0], rect->y + insets[1], rect->width - insets[0] - insets[2],
                rect->height - insets[1] - insets[3]);
}

} // extern "C"
