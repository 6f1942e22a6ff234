// Text on the emulator screen: the game's two fonts, the twelve palettes, three inline icons and the
// port font for extended characters; the labels with their layouts. Sections: palettes and layouts;
// glyphs; the text itself; labels.

#include "LumoScreenAccess.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>

uint8_t gLumoTextMode = LUMO_TEXT_NORMAL;
uint8_t gLumoTextAltPalette = 0;

namespace {

using namespace LumoScreenDetail;

// ---- Palettes and layouts ----

constexpr std::uint32_t kPaletteBytes = 32;
constexpr std::uint32_t kLayoutRecordBytes = 20;
constexpr std::uint32_t kLayoutRecords = 6;
constexpr std::int32_t kSmallFontHeight = 10;
constexpr std::int32_t kIconAdvance = 14;
constexpr std::int32_t kIconSide = 12;
constexpr std::uint32_t kIconB = 39600;
constexpr std::uint32_t kIconCU = 39888;
constexpr std::uint32_t kIconCR = 40752;
constexpr std::int32_t kGlyphPitch = 16;

// The place of the spare text in the tower segment is not known: it stays empty.
constexpr char kSpareText[] = "";

// The twelve palettes of 16 colours in the tower data: 16-bit RGBA 5-5-5-1 values, big-endian.
struct LumoTextPalettes {
    const std::uint8_t* colours = nullptr;

    // Palette n for 1..11, palette 0 for any other n; null without the tower data.
    const std::uint8_t* Palette(std::int32_t n) const {
        const std::int32_t chosen = n >= 1 && n <= 11 ? n : 0;
        return colours != nullptr ? colours + chosen * kPaletteBytes : nullptr;
    }
};

const std::uint8_t* Palette(std::int32_t n) {
    return LumoTextPalettes{LumoTowerData_Table(LUMO_TOWER_TEXT_PALETTES, nullptr)}.Palette(n);
}

std::uint16_t Colour(const std::uint8_t* palette, std::uint32_t index) {
    return palette != nullptr ? Load(palette + (index & 15) * 2) : 0;
}

// One of the six label layout records: the console addresses of its five arrays, each indexed by
// label number: x (u16), row (u8), line height, font height and palette number (s8 each).
struct LumoTextLayout {
    std::uint32_t arrays[5] = {};
};

// The record of the language LumoTower_Init chose; no arrays without the tower data.
LumoTextLayout ChosenLayout() {
    LumoTextLayout layout;
    const std::uint8_t* records = LumoTowerData_Table(LUMO_TOWER_LABEL_LAYOUTS, nullptr);
    if (records == nullptr) {
        return layout;
    }
    const std::uint32_t record = gLumoTower.layoutRecord < kLayoutRecords ? gLumoTower.layoutRecord : 0;
    for (std::uint32_t i = 0; i < 5; ++i) {
        layout.arrays[i] = Load32(records + record * kLayoutRecordBytes + 4 * i);
    }
    return layout;
}

// Where and how one label is drawn.
struct Placement {
    std::int32_t x = 0;
    std::int32_t row = 0;
    std::int32_t lineHeight = 0;
    std::int32_t fontHeight = 0;
    std::int32_t palette = 0;
};

// Entry n of the chosen layout's five arrays; 0 where an array is missing.
Placement LabelPlacement(std::uint32_t n) {
    const LumoTextLayout layout = ChosenLayout();
    Placement placement;
    auto entry = [&](std::uint32_t array, std::uint32_t size) {
        return LumoTowerData_SegmentBytes(layout.arrays[array] + n * size, size);
    };
    if (const std::uint8_t* p = entry(0, 2)) {
        placement.x = Load(p);
    }
    if (const std::uint8_t* p = entry(1, 1)) {
        placement.row = p[0];
    }
    if (const std::uint8_t* p = entry(2, 1)) {
        placement.lineHeight = static_cast<std::int8_t>(p[0]);
    }
    if (const std::uint8_t* p = entry(3, 1)) {
        placement.fontHeight = static_cast<std::int8_t>(p[0]);
    }
    if (const std::uint8_t* p = entry(4, 1)) {
        placement.palette = static_cast<std::int8_t>(p[0]);
    }
    return placement;
}

// ---- Glyphs ----

bool NeedsPortFont() {
    const GameApplication* app = Game_Application();
    return app != nullptr && app->Lang_TextNeedsPortFont != nullptr && app->Lang_TextNeedsPortFont();
}

const std::uint8_t* PortGlyph(std::uint8_t lead, std::uint8_t second, std::int32_t height, std::int32_t* pitch,
                              std::int32_t* width, std::int32_t* advance) {
    const GameApplication* app = Game_Application();
    if (app == nullptr || app->Lang_DecodeExtendedChar == nullptr || app->PortFont_GetGlyph == nullptr) {
        return nullptr;
    }
    return app->PortFont_GetGlyph(app->Lang_DecodeExtendedChar(lead, second), height, pitch, width, advance);
}

bool SingleByteCharset() {
    return gLumoTower.charset != nullptr && gLumoTower.charset[0] == 1;
}

// Draws height x width glyph pixels at (x, y); index(row, column) gives each one's colour index.
template <typename IndexOf>
void PutGlyph(const LumoCanvas* dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const std::uint8_t* palette, bool additive, IndexOf index) {
    std::int32_t skipX = 0;
    std::int32_t skipY = 0;
    if (!Clip(dst, x, y, width, height, skipX, skipY)) {
        return;
    }
    for (std::int32_t row = 0; row < height; ++row) {
        std::uint8_t* to = Pixel(dst, x, y + row);
        for (std::int32_t column = 0; column < width; ++column, to += 2) {
            const std::uint32_t i = index(row + skipY, column + skipX);
            const std::uint16_t colour = Colour(palette, i);
            if (additive) {
                Store(to, AddSaturated(Load(to), Scale(colour, i, 15)));
            } else if (colour != 0) {
                Store(to, colour);
            }
        }
    }
}

struct Pen {
    const LumoCanvas* dst;
    bool drawing;
    bool additive;
    std::int32_t fontHeight;
    std::uint32_t font;
    const std::uint8_t* palette;
    std::int32_t x;
    std::int32_t y;
};

void GameGlyph(Pen& pen, std::uint32_t code) {
    const LumoTower& tower = gLumoTower;
    const std::uint32_t count = tower.charset != nullptr && tower.charset[0] != 0 ? 176 : 256;
    const std::uint32_t glyph = Charset_GlyphIndex(code);
    const std::uint8_t* widths = tower.fontWidths[pen.font];
    if (widths == nullptr || glyph >= count) {
        return;
    }
    const std::int32_t width = widths[glyph];
    const std::uint8_t* bitmap = tower.fontGlyphs[pen.font];
    if (pen.drawing && bitmap != nullptr && pen.fontHeight > 0) {
        const std::uint8_t* start = bitmap + static_cast<std::size_t>(glyph) * pen.fontHeight * kGlyphPitch;
        PutGlyph(pen.dst, pen.x, pen.y, std::min(width, kGlyphPitch), pen.fontHeight, pen.palette, pen.additive,
                 [start](std::int32_t row, std::int32_t column) {
                     return static_cast<std::uint32_t>(start[row * kGlyphPitch + column] & 15);
                 });
    }
    pen.x += width;
}

// False when the port font has no glyph for the pair.
bool PortFontGlyph(Pen& pen, std::uint8_t lead, std::uint8_t second) {
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    const std::uint8_t* glyph = PortGlyph(lead, second, pen.fontHeight, &pitch, &width, &advance);
    if (glyph == nullptr) {
        return false;
    }
    if (pen.drawing && pen.fontHeight > 0) {
        PutGlyph(pen.dst, pen.x, pen.y, width, pen.fontHeight, pen.palette, pen.additive,
                 [glyph, pitch](std::int32_t row, std::int32_t column) {
                     const std::uint32_t byte = glyph[row * pitch + column];
                     return ((byte >> 4) * (byte & 15) + 7) * 137 / 2048;
                 });
    }
    pen.x += advance;
    return true;
}

void Icon(Pen& pen, std::uint32_t at) {
    if (pen.drawing) {
        LumoScreen_PutPiece(pen.dst, pen.x, pen.y, at, kIconSide, kIconSide, 1);
    }
    pen.x += kIconAdvance;
}

} // namespace

extern "C" {

// ---- The text itself ----

int32_t LumoText_Draw(const LumoCanvas* dst, int32_t x, int32_t row, int32_t lineHeight, int32_t fontHeight,
                      int32_t palette, const char* text) {
    const std::uint8_t mode = gLumoTextMode;
    const std::uint8_t* alternate = Palette(gLumoTextAltPalette);
    Pen pen{dst,
            (mode == LUMO_TEXT_NORMAL || mode == LUMO_TEXT_ADDITIVE) && dst != nullptr && dst->pixels != nullptr,
            mode == LUMO_TEXT_ADDITIVE,
            fontHeight,
            fontHeight == kSmallFontHeight ? 0u : 1u,
            Palette(palette),
            x,
            row};
    std::int32_t widest = x;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text != nullptr ? text : "");
    const bool singleByte = SingleByteCharset();
    while (*p != 0) {
        const std::uint8_t ch = *p;
        if (ch == '\n' || (ch == '\\' && p[1] == 'n')) {
            widest = std::max(widest, pen.x);
            pen.y += lineHeight;
            pen.x = x;
            p += ch == '\n' ? 1 : 2;
        } else if (ch == '\\') {
            if (p[1] == 'R') {
                std::swap(pen.palette, alternate);
                p += 2;
            } else if (p[1] == 'B') {
                Icon(pen, kIconB);
                p += 2;
            } else if (p[1] == 'C' && (p[2] == 'U' || p[2] == 'R')) {
                Icon(pen, p[2] == 'U' ? kIconCU : kIconCR);
                p += 3;
            } else {
                // Only the backslash goes; what follows is read as it stands.
                ++p;
            }
        } else if (ch >= 0x81 && ch <= 0x8F && (p[1] & 0x80) != 0 && NeedsPortFont()) {
            if (!PortFontGlyph(pen, ch, p[1])) {
                GameGlyph(pen, '?');
            }
            p += 2;
        } else if ((ch & 0x80) != 0 && !singleByte && p[1] != 0) {
            GameGlyph(pen, static_cast<std::uint32_t>(ch) << 8 | p[1]);
            p += 2;
        } else {
            GameGlyph(pen, ch);
            ++p;
        }
    }
    widest = std::max(widest, pen.x);
    gLumoTextMode = LUMO_TEXT_NORMAL;
    return widest - x;
}

// ---- Labels ----

int32_t LumoText_DrawLabel(const LumoCanvas* dst, int32_t originX, int32_t originY, int32_t n) {
    const std::int32_t entry = n < 0 ? -n : n;
    if (entry >= LUMO_LABEL_COUNT) {
        gLumoTextMode = LUMO_TEXT_NORMAL;
        return 0;
    }
    const char* text = n < 0 ? kSpareText : gLumoTower.labels[entry];
    const Placement placement = LabelPlacement(static_cast<std::uint32_t>(entry));
    return LumoText_Draw(dst, originX + placement.x, originY + placement.row, placement.lineHeight,
                         placement.fontHeight, placement.palette, text);
}

int32_t LumoText_MeasureLabel(int32_t n) {
    gLumoTextMode = LUMO_TEXT_MEASURE;
    return LumoText_DrawLabel(nullptr, 0, 0, n);
}

} // extern "C"
