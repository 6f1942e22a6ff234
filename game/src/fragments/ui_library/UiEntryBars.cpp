// Entry bars: rows of numbered cells that show which entries of a list are chosen, the window and
// marker around a cell, and the slider.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"
#include "UiLibraryHooks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Draws bars of numbered cells coloured from a flags word, the frame and marker around one cell,
// and a vertical slider. One index function turns cell number, flags and count into a palette
// entry, which is handed out as a colour, as a packed word or as a primitive colour command. Both
// bars draw the cell images first and the digits over them, each group after a single image load.
// Frame and marker take their place from the same rectangle function, so a fractional position
// moves both alike.
UiColor gUiLibEntryColors[UI_ENTRY_COLORS];
uint32_t gUiLibEntryColorWords[UI_ENTRY_COLORS];

namespace {

using namespace Game::UiLib;

constexpr std::uint32_t kFirstCellBit = 0x001u;
// This is also bit 10, the bit of cell 10, so its meaning depends on whether count takes in that
// cell.
constexpr std::uint32_t kDisabledBit = 0x400u;
// Where each cell of the narrow bar starts, from the bar's left edge.
constexpr float kNarrowCells[13] = {0, 60, 88, 116, 144, 172, 200, 228, 256, 284, 312, 372, 432};
constexpr float kNarrowLastCell = 10.0f;
constexpr std::int32_t kCellPitch = 28;

// With flags 0x005 and count 4, cell 0 is first-on, cell 2 on, cells 1 and 3 off; cells from 4 up
// are off too, as the disabled bit is clear. Count does not affect cell 0.
std::int32_t CellColorIndex(std::int32_t i, std::int32_t flags, std::int32_t count) {
    const auto bits = static_cast<std::uint32_t>(flags);
    if (i == 0) {
        return (bits & kFirstCellBit) != 0 ? UI_ENTRY_FIRST_ON : UI_ENTRY_OFF;
    }
    if (i < count) {
        // The test against 32 comes first because shifting a 32-bit value by 32 or more is
        // undefined.
        return i < 32 && (bits >> i & 1u) != 0 ? UI_ENTRY_ON : UI_ENTRY_OFF;
    }
    return (bits & kDisabledBit) != 0 ? UI_ENTRY_DISABLED : UI_ENTRY_OFF;
}

// Ignores count, unlike the cell colour, so a digit can be lit on a cell beyond the count.
bool Lit(std::int32_t flags, std::int32_t i) {
    return (static_cast<std::uint32_t>(flags) >> i & 1u) != 0;
}

// Cells take the primitive colour on a black environment.
void BeginCells() {
    PutMode(kModeAlphaImage);
    // On a black environment this ramp comes down to primitive x texture, so a new primitive
    // colour is enough to recolour the next cell without loading its image again.
    PutCombine(kEnvironmentRamp);
    PutEnv(0, 0, 0, 255);
}

void DrawPart(const ImageRecord* image, std::int32_t x, std::int32_t y) {
    if (image != nullptr) {
        LoadImage(image);
        DrawWholeImage(image, static_cast<float>(x), static_cast<float>(y));
    }
}

// Digit cells in the light or dark colours; the first of a bar sets its colours whatever the cache
// holds, as the cells drawn before it have changed the primitive colour.
void DrawDigit(std::int32_t x, std::int32_t y, std::int32_t digit, bool lit, bool first) {
    UiLib_SetCellColors(lit ? 1 : 0, first ? 1 : 0);
    UiLib_DrawDigitCell(x, y, digit);
}

void EmitColor(const UiColor& c) {
    // The alpha is forced to 255 whatever the colour holds; UiLib_EmitCellColorWord sends its word
    // unchanged.
    PutPrim(c, 255);
}

} // namespace

namespace Game::UiLib {

void ResetEntryDataForTests() {
    for (std::int32_t i = 0; i < UI_ENTRY_COLORS; ++i) {
        gUiLibEntryColors[i] = UiColor{};
        gUiLibEntryColorWords[i] = 0;
    }
}

} // namespace Game::UiLib

extern "C" {

const UiColor* UiLib_GetEntryCellColor(int32_t i, int32_t flags, int32_t count) {
    return &gUiLibEntryColors[CellColorIndex(i, flags, count)];
}

uint32_t UiLib_GetEntryCellColorWord(int32_t i, int32_t flags, int32_t count) {
    return gUiLibEntryColorWords[CellColorIndex(i, flags, count)];
}

void UiLib_EmitEntryCellColor(int32_t i, int32_t flags, int32_t count) {
    EmitColor(*UiLib_GetEntryCellColor(i, flags, count));
}

void UiLib_EmitCellColorWord(int32_t i, int32_t flags, int32_t count) {
    Game::Put(kSetPrimColor, UiLib_GetEntryCellColorWord(i, flags, count));
}

void UiLib_DrawEntryBar9(int32_t x, int32_t y, int32_t flags, int32_t count) {
    const UiLibImages& k = gUiLibImages;
    Open();
    BeginCells();
    UiLib_EmitEntryCellColor(0, flags, count);
    DrawPart(k.barParts[2], x, y);
    if (k.barParts[3] != nullptr) {
        LoadImage(k.barParts[3]);
        for (std::int32_t i = 1; i <= 9; ++i) {
            UiLib_EmitEntryCellColor(i, flags, count);
            DrawWholeImage(k.barParts[3], static_cast<float>(x + 60 + kCellPitch * (i - 1)),
                           static_cast<float>(y));
        }
    }
    const bool disabled = (static_cast<std::uint32_t>(flags) & kDisabledBit) != 0;
    // The end cell is number 10. Below a count of 11 it lies outside the list and bit 10 means
    // disabled; from 11 on the same bit is the cell's own and means on.
    if (count < 11) {
        EmitColor(gUiLibEntryColors[disabled ? UI_ENTRY_DISABLED : UI_ENTRY_OFF]);
    } else {
        EmitColor(gUiLibEntryColors[disabled ? UI_ENTRY_ON : UI_ENTRY_OFF]);
    }
    DrawPart(k.barParts[2], x + 312, y);
    // No colour is emitted for these two parts, so they keep the one just set for the end cell.
    DrawPart(k.barParts[0], x + 3, y + 5);
    DrawPart(k.barParts[1], x + 315, y + 5);
    if (k.digits != nullptr) {
        LoadImage(k.digits);
        for (std::int32_t i = 0; i < 9; ++i) {
            // Cell i + 1 starts at x + 60 + 28 x i, which puts its digit 10 pixels inside.
            DrawDigit(x + 70 + kCellPitch * i, y + 6, i + 1, Lit(flags, i + 1), i == 0);
        }
    }
    Close();
}

void UiLib_DrawEntryBar15(int32_t x, int32_t y, int32_t flags, int32_t count) {
    const UiLibImages& k = gUiLibImages;
    BeginCells();
    if (k.barParts[3] != nullptr) {
        LoadImage(k.barParts[3]);
        for (std::int32_t i = 0; i <= 15; ++i) {
            UiLib_EmitEntryCellColor(i, flags, count);
            DrawWholeImage(k.barParts[3], static_cast<float>(x + kCellPitch * i), static_cast<float>(y));
        }
    }
    DrawPart(k.barParts[0], x - 14, y + 5);
    DrawPart(k.barParts[1], x + 406, y + 5);
    if (k.digits != nullptr) {
        LoadImage(k.digits);
        for (std::int32_t i = 1; i <= 15; ++i) {
            const std::int32_t cx = x + kCellPitch * i;
            if (i <= 9) {
                DrawDigit(cx + 10, y + 6, i, Lit(flags, i), i == 1);
            } else {
                DrawDigit(cx + 5, y + 6, 1, Lit(flags, i), false);
                // The units digit follows in the colours just set for the leading 1; cell 12 draws
                // 1 and then 2.
                UiLib_DrawDigitCell(cx + 14, y + 6, i - 10);
            }
        }
    }
    Close();
}

float UiLib_GetEntryCellX(int32_t wide, float p) {
    if (wide != 0) {
        return static_cast<float>(kCellPitch) * p;
    }
    // The clamp keeps k + 1 inside the 13 entries. Between cells the position is interpolated: p =
    // 1.5 gives 60 + 0.5 x 28 = 74, and p = 10.5 gives 312 + 0.5 x 60 = 342.
    const std::int32_t k = std::clamp(static_cast<std::int32_t>(p), 0, 11);
    return kNarrowCells[k] + (p - static_cast<float>(k)) * (kNarrowCells[k + 1] - kNarrowCells[k]);
}

// Reaches from 7 pixels before the cell to 10 past the start of the next. For a narrow bar at x =
// 100, p = 0 gives 93..170, a width of 77; wide cells come out 45 wide.
void UiLib_GetEntryCellRect(UiRect* rect, int32_t x, int32_t y, int32_t wide, float p) {
    if (wide == 0) {
        // Holds the narrow rectangle on the end cell, whose right side is measured from the entry
        // at 372.
        p = std::min(p, kNarrowLastCell);
    }
    const auto fx = static_cast<float>(x);
    const auto left = static_cast<std::int32_t>(fx + UiLib_GetEntryCellX(wide, p) - 7.0f);
    const auto right = static_cast<std::int32_t>(fx + UiLib_GetEntryCellX(wide, p + 1.0f) + 10.0f);
    UiLib_SetRect(rect, left, y - 8, right - left, 43);
}

void UiLib_DrawEntryCellFrame(int32_t x, int32_t y, int32_t wide, float p) {
    UiRect r;
    UiLib_GetEntryCellRect(&r, x, y, wide, p);
    UiLib_DrawWindowFrame(r.x, r.y, r.width, r.height);
}

void UiLib_DrawEntryCellMarker(int32_t x, int32_t y, int32_t wide, float p) {
    const ImageRecord* marker = gUiLibImages.cellMarker;
    if (marker == nullptr) {
        return;
    }
    UiRect r;
    UiLib_GetEntryCellRect(&r, x, y, wide, p);
    Open();
    PutMode(kModeAlphaImage);
    LoadImage(marker);
    // Centred on the frame, less half the marker's 8 pixels. Its 6 rows end at y + 35, level with
    // the bottom of the rectangle (y - 8 + 43).
    UiLib_DrawTexPiece(0.0f, 0.0f, static_cast<float>(r.x + r.width / 2 - 4), static_cast<float>(y + 29),
                       8.0f, 6.0f, 1.0f, 1.0f);
    Close();
}

void UiLib_DrawSlider(int32_t x, int32_t y, int32_t width, int32_t height, float fraction) {
    UiLib_DrawBorderBoxVertical(x, y, width, height);
    UiLib_SetScissorClamped(x, y, width, height);
    // The line where the two knob halves meet, kept 13 pixels from either end: y = 50 and height =
    // 126 give 63 at fraction 0 and 163 at 1. The fraction is not clamped; the scissor cuts off
    // what leaves the box.
    const auto knob =
        static_cast<std::int32_t>(static_cast<float>(height - 26) * fraction + static_cast<float>(y) + 13.0f);
    const UiLibImages& k = gUiLibImages;
    Open();
    PutMode(kModeAlphaImage);
    PutCombine(kTextureTimesPrim);
    PutPrim(255, 255, 0, 255);
    for (const auto& [image, top] : {std::pair{k.sliderTop, knob - 10}, std::pair{k.sliderBottom, knob}}) {
        if (image != nullptr) {
            LoadImage(image);
            UiLib_DrawTexPiece(0.0f, 0.0f, static_cast<float>(x + 3), static_cast<float>(top), 16.0f, 10.0f,
                               1.0f, 1.0f);
        }
    }
    Close();
    UiLib_ResetScissor();
}

} // extern "C"
