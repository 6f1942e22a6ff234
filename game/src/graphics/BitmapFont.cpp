// The bitmap font: its selection, the cell of a character and printing.

#include "game/graphics/BitmapFont.h"

#include "AssetSetDetail.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

// Prints text as a row of equal cells cut from one font image. BitmapFont_Select sets the shared
// selection and loads the texture; BitmapFont_Draw and BitmapFont_Printf then read that selection
// and do nothing while its font is negative. Both end in DrawCells, which finds each character's
// cell through BitmapFont_FindChar. These two tables start empty and must be filled before any
// text shows.
int16_t gBitmapFontCellWidths[BITMAP_FONT_COUNT] = {};
const char* gBitmapFontChars[BITMAP_FONT_COUNT] = {};

namespace {

constexpr std::size_t kPrintBytes = 256;

// A font of 0 or more implies a non-null image, because BitmapFont_Select sets both together;
// DrawCells relies on it for the height.
struct Selection {
    std::int16_t font = -1;
    std::int16_t spacing = 0;
    const ImageRecord* image = nullptr;
};

Selection sSelection;

bool IsFont(std::int32_t fontIndex) {
    return fontIndex >= 0 && fontIndex < BITMAP_FONT_COUNT;
}

std::int32_t WidthOf(std::int32_t fontIndex, std::int32_t spacing, std::size_t length) {
    const auto n = static_cast<std::int32_t>(length);
    // Spacing lies between cells, not after the last: 5 characters of width 8 with spacing 1 give
    // 40 + 4 = 44. A length of 0 would give minus the spacing, so callers rule it out.
    return n * gBitmapFontCellWidths[fontIndex] + (n - 1) * spacing;
}

// port_Printf hands over up to 1,023 characters; the print keeps what its buffer holds.
struct BoundedText {
    char text[kPrintBytes];
    std::size_t length;
};

void* KeepWhatFits(void* destination, const char* text, std::uint64_t n) {
    auto* out = static_cast<BoundedText*>(destination);
    // One byte is held back for the terminator, so at most 255 characters are kept.
    out->length = static_cast<std::size_t>(std::min<std::uint64_t>(n, kPrintBytes - 1));
    std::memcpy(out->text, text, out->length);
    out->text[out->length] = '\0';
    return out->text + out->length;
}

void DrawCells(std::int32_t x, std::int32_t y, const char* text, std::size_t length) {
    const std::int32_t cell = gBitmapFontCellWidths[sSelection.font];
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t at = BitmapFont_FindChar(sSelection.font, text[i]);
        if (at >= 0) {
            // Cells lie side by side in the image: cell 3 of width 8 starts at 3 * 8 * 32 = 768.
            Gfx_DrawTexRect(x, y, cell, sSelection.image->height, at * cell * 32, 0, 1024, 1024, 0);
        }
        // A character without a cell still takes up its width, leaving a gap.
        x += cell + sSelection.spacing;
    }
}

} // namespace

namespace Game {

void ResetBitmapFontSelection() {
    sSelection = Selection{};
}

} // namespace Game

extern "C" {

int32_t BitmapFont_Select(int32_t group, int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    sSelection.image = image;
    // Without an image there is nothing to take the cells' height from.
    sSelection.font = static_cast<std::int16_t>(image != nullptr ? BitmapFont_IsFontImage(group, index) : -1);
    if (sSelection.font < 0) {
        return 0;
    }
    Image_LoadTexture(image);
    return 1;
}

int32_t BitmapFont_IsFontImage(int32_t group, int32_t index) {
    // The result is a font index, not a truth value: 0 means yes.
    return group == BITMAP_FONT_GROUP && index == BITMAP_FONT_IMAGE ? 0 : -1;
}

void BitmapFont_SetSpacing(int32_t n) {
    sSelection.spacing = static_cast<std::int16_t>(n);
}

int32_t BitmapFont_FindChar(int32_t fontIndex, char ch) {
    if (!IsFont(fontIndex) || gBitmapFontChars[fontIndex] == nullptr) {
        return -1;
    }
    // With duplicates in the table the last one wins. The search also matches the terminator,
    // hence the test for '\0' below.
    const char* found = std::strrchr(gBitmapFontChars[fontIndex], ch);
    return found != nullptr && ch != '\0' ? static_cast<int32_t>(found - gBitmapFontChars[fontIndex]) : -1;
}

int32_t BitmapFont_Measure(int32_t fontIndex, int32_t spacing, const char* text) {
    const std::size_t n = std::strlen(text);
    return IsFont(fontIndex) && n != 0 ? WidthOf(fontIndex, spacing, n) : 0;
}

void BitmapFont_Draw(int32_t x, int32_t y, const char* text) {
    if (sSelection.font >= 0) {
        DrawCells(x, y, text, std::strlen(text));
    }
}

void BitmapFont_Printf(int32_t x, int32_t y, int32_t align, const char* format, ...) {
    if (sSelection.font < 0) {
        return;
    }
    BoundedText out{};
    va_list arguments;
    va_start(arguments, format);
    const std::int32_t produced = port_Printf(KeepWhatFits, &out, format, arguments);
    va_end(arguments);
    if (produced <= 0 || out.length == 0) {
        return;
    }
    const std::int32_t width = WidthOf(sSelection.font, sSelection.spacing, out.length);
    // With x 100 and width 44, centring starts at 78 and right alignment at 56.
    if (align == 1) {
        x -= width / 2;
    } else if (align == 2) {
        x -= width;
    }
    DrawCells(x, y, out.text, out.length);
}

void* BitmapFont_PrintSink(void* dst, const char* text, uint64_t n) {
    std::memcpy(dst, text, static_cast<std::size_t>(n));
    return static_cast<char*>(dst) + n;
}

} // extern "C"
