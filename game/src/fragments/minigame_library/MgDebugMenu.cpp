// The developers' tuning menu: its pages and grid, the items and their cells, the pointer and the
// editing of the digit under it, and its drawing in the menu's own font.

#include "game/fragments/minigame_library/MgDebugMenu.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"

#include "../../graphics/DisplayWords.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Hidden until shown, page 0 remembered.
double gMgDebugCommonBounds[2];
float gMgDebugFloatBounds[2];
// Cell 360 is column 18 of row 9 on a grid 38 cells wide, the cell under pixel (160, 120): (160 -
// 28) / 7 = 18 and (120 - 25) / 10 = 9.
MgDebugMenuState gMgDebugMenu = {MG_DEBUG_HIDDEN, 0, 160.0f, 120.0f, 360, 18, 9, 0.0f, 0.0f, {}, {}};
DisplayCommand gMgDebugSetupList[MG_DEBUG_SETUP_CAPACITY] = {{Game::kEndList, 0}};

namespace {

constexpr std::uint16_t kRight = 0x0100, kLeft = 0x0200, kDown = 0x0400, kA = 0x8000, kB = 0x4000;
constexpr std::int32_t kGlyphsPerRow = 21;
constexpr std::int32_t kAdvance = 7;

MgDebugMenuState& M() {
    return gMgDebugMenu;
}

// The built-in items' bounds: equal, so they are read-only.
const std::int32_t kFixedInt = 0;
const float kFixedFloat = 0.0f;

// Gives the glyph's place in the font image, or -1 for characters it lacks, such as the space and
// lower-case letters. With 21 glyphs to a row, 'K' (20) ends the first row and 'L' (21) begins the
// second.
std::int32_t GlyphOf(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return 10 + (c - 'A');
    }
    switch (c) {
    case '+': return 36;
    case '-': return 37;
    case ':': return 38;
    case ']': return 39;
    case '.': return 40;
    case '^': return 41;
    default: return -1;
    }
}

bool OnGrid(std::int32_t col, std::int32_t row) {
    return col >= 0 && col < MG_DEBUG_COLUMNS && row >= 0 && row < MG_DEBUG_ROWS;
}

// The value's cells from the rightmost: the decimals, the point, then the integer digits.
std::int32_t RightmostCell(const MgDebugItem& item) {
    // valueCol is the column of the units digit. With valueCol 10, three integer digits and two
    // decimals, the value covers columns 8 to 13, with the point on 11.
    return item.valueCol + item.decimals + (item.decimals > 0 ? 1 : 0);
}

std::int32_t LeftmostCell(const MgDebugItem& item) {
    return item.valueCol - item.intDigits + 1;
}

// A double holds each of the 32-bit integers exactly, so one return type serves all the kinds.
double Read(std::uint8_t kind, const void* p) {
    switch (kind) {
    case MG_DEBUG_I8: return *static_cast<const std::int8_t*>(p);
    case MG_DEBUG_U8: return *static_cast<const std::uint8_t*>(p);
    case MG_DEBUG_I16: return *static_cast<const std::int16_t*>(p);
    case MG_DEBUG_U16: return *static_cast<const std::uint16_t*>(p);
    case MG_DEBUG_I32:
    case MG_DEBUG_I32_B: return *static_cast<const std::int32_t*>(p);
    case MG_DEBUG_U32:
    case MG_DEBUG_U32_B: return *static_cast<const std::uint32_t*>(p);
    case MG_DEBUG_F32: return *static_cast<const float*>(p);
    case MG_DEBUG_F64: return *static_cast<const double*>(p);
    default: return 0.0;
    }
}

// v lies within the variable's bounds, so within its type's range.
void Write(std::uint8_t kind, void* p, double v) {
    // The two floating-point kinds are not handled here, because Edit stores those itself.
    switch (kind) {
    case MG_DEBUG_I8: *static_cast<std::int8_t*>(p) = static_cast<std::int8_t>(v); break;
    case MG_DEBUG_U8: *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v); break;
    case MG_DEBUG_I16: *static_cast<std::int16_t*>(p) = static_cast<std::int16_t>(v); break;
    case MG_DEBUG_U16: *static_cast<std::uint16_t*>(p) = static_cast<std::uint16_t>(v); break;
    case MG_DEBUG_I32:
    case MG_DEBUG_I32_B: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v); break;
    case MG_DEBUG_U32:
    case MG_DEBUG_U32_B: *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(v); break;
    default: break;
    }
}

// The bounds are read through the item's own kind, so min and max must point to variables of the
// same type as the value. They are read again at each edit, so a bound may move while the menu is
// in use.
void Edit(const MgDebugItem& item, double change) {
    const double lo = Read(item.kind, item.min), hi = Read(item.kind, item.max);
    // Equal bounds mark a read-only item.
    if (lo == hi) {
        return;
    }
    // Clamps in the type it is given: float for F32, double for the rest. A U8 at 250 with a
    // maximum of 255, raised by 10, is compared as 260 and stops at 255.
    auto clamp = [lo, hi](auto v) { return v < lo ? static_cast<decltype(v)>(lo) : v > hi ? static_cast<decltype(v)>(hi) : v; };
    if (item.kind == MG_DEBUG_F32) {
        float& v = *static_cast<float*>(item.value);
        v = clamp(v + static_cast<float>(change));
    } else if (item.kind == MG_DEBUG_F64) {
        double& v = *static_cast<double*>(item.value);
        v = clamp(v + change);
    } else {
        // In a wider type than the variable's, so that an edit stops at the bound instead of
        // wrapping past it.
        Write(item.kind, item.value, clamp(Read(item.kind, item.value) + std::trunc(change)));
    }
}

// The change a press makes with the pointer on column col: 0 for none.
bool StepAt(const MgDebugItem& item, std::int32_t col, double* step) {
    // Counts columns leftward from the units digit. With valueCol 10, column 8 gives 100, column
    // 10 gives 1, column 12 gives 0.1 and column 13 gives 0.01; column 11 is the point and leaves
    // step unset.
    const std::int32_t k = item.valueCol - col;
    if (k >= 0) {
        *step = 1.0;
        for (std::int32_t i = 0; i < k; ++i) {
            *step *= 10.0;
        }
        return true;
    }
    if (k == -1) {
        // The decimal point.
        return false;
    }
    *step = 1.0;
    for (std::int32_t i = 0; i < -k - 1; ++i) {
        *step *= 0.1;
    }
    return true;
}

// Moves one coordinate by the square of the scaled stick reading, which allows fine aim near the
// centre and speed further out: 10 gives 0.09 and is ignored as drift, 11 gives 0.11, and 70 gives
// 4.41 pixels. Leaving one end of the range brings the pointer in at the other.
void MovePointer(float& p, std::int16_t raw, bool positiveAdds, float low, float high) {
    const float s = static_cast<float>(raw) * 0.03f;
    const float speed = s * s;
    if (speed < 0.1f) {
        return;
    }
    // The vertical call passes false for positiveAdds, so a positive reading lowers y, which moves
    // the pointer up the screen.
    p += (raw >= 0) == positiveAdds ? speed : -speed;
    if (p > high) {
        p = low;
    } else if (p < low) {
        p = high;
    }
}

void DrawGlyphs(DisplayCommand** cursor, std::int32_t x, std::int32_t y, const char* text) {
    for (const char* c = text; *c != '\0'; ++c, x += kAdvance) {
        const std::int32_t g = GlyphOf(*c);
        // A character without a glyph still advances x, so a space leaves a gap.
        if (g < 0) {
            continue;
        }
        const auto x0 = static_cast<std::uint64_t>(x), y0 = static_cast<std::uint64_t>(y);
        // Texel coordinates with five fraction bits, for glyphs 6 wide and 8 high: 'L' is column 0
        // of row 1, so s is 0 and t is 8 << 5 = 256.
        const std::uint64_t s = static_cast<std::uint64_t>(6 * (g % kGlyphsPerRow)) << 5;
        const std::uint64_t t = static_cast<std::uint64_t>(8 * (g / kGlyphsPerRow)) << 5;
        // Copy mode: the corners inclusive, four texels a step across.
        Gfx_Put(cursor, 0xE4000000u | ((x0 + 5) << 2 & 0xFFF) << 12 | ((y0 + 7) << 2 & 0xFFF),
                (x0 << 2 & 0xFFF) << 12 | (y0 << 2 & 0xFFF));
        Gfx_Put(cursor, 0xE1000000u, s << 16 | t);
        Gfx_Put(cursor, 0xF1000000u, 0x10000400u);
    }
}

} // namespace

extern "C" {

// Empties every page before filling it, so it has to run before other code adds its items. The
// page shown and the page remembered are left as they are.
void MgDebugMenu_Init(void) {
    MgDebugMenuState& m = M();
    m.pointerX = 160.0f;
    m.pointerY = 120.0f;
    m.cellIndex = 360;
    m.cellCol = 18;
    m.cellRow = 9;
    for (std::int32_t p = 0; p < MG_DEBUG_PAGES; ++p) {
        for (MgDebugItem& item : m.items[p]) {
            item.kind = MG_DEBUG_FREE;
        }
        for (std::int32_t& cell : m.grid[p]) {
            // -1 marks a cell no item covers; the other values are slots in the page's item list.
            cell = -1;
        }
        const auto page = static_cast<std::uint16_t>(p);
        // Each page gets the same five read-outs near its lower right corner: page, cell column
        // and row, and the mark's position. They point into the menu's own state, so they follow
        // it without being updated.
        MgDebugMenu_AddItem(page, 0, 0, "", 37, 16, MG_DEBUG_I32, 1, 0, &m.page, &kFixedInt, &kFixedInt);
        MgDebugMenu_AddItem(page, 0, 0, "", 33, 17, MG_DEBUG_I32, 2, 0, &m.cellCol, &kFixedInt, &kFixedInt);
        MgDebugMenu_AddItem(page, 0, 0, "", 37, 17, MG_DEBUG_I32, 2, 0, &m.cellRow, &kFixedInt, &kFixedInt);
        MgDebugMenu_AddItem(page, 0, 0, "", 33, 18, MG_DEBUG_F32, 3, 0, &m.markX, &kFixedFloat, &kFixedFloat);
        MgDebugMenu_AddItem(page, 0, 0, "", 37, 18, MG_DEBUG_F32, 3, 0, &m.markY, &kFixedFloat, &kFixedFloat);
    }
}

// Puts an item into the page's first free slot and claims the cells of its value, so that the
// pointer can find it. All checks come before the first write, so a refusal leaves the page as it
// was. The label, value and bounds are kept as pointers and must outlive the item.
int32_t MgDebugMenu_AddItem(uint16_t page, int32_t labelCol, int32_t labelRow, const char* label, int32_t valueCol,
                            int32_t valueRow, int32_t kind, int32_t intDigits, int32_t decimals, void* value,
                            const void* min, const void* max) {
    if (page >= MG_DEBUG_PAGES) {
        return MG_DEBUG_NO_PAGE;
    }
    MgDebugMenuState& m = M();
    MgDebugItem item{static_cast<std::int8_t>(labelCol),
                     static_cast<std::int8_t>(labelRow),
                     label,
                     static_cast<std::int8_t>(valueCol),
                     static_cast<std::int8_t>(valueRow),
                     static_cast<std::uint8_t>(kind),
                     static_cast<std::int8_t>(intDigits),
                     static_cast<std::int8_t>(decimals),
                     value,
                     min,
                     max};
    std::int32_t* grid = m.grid[page];
    // A label has no value to edit, so its cells need not be free or on the grid.
    if (kind != MG_DEBUG_LABEL) {
        for (std::int32_t c = RightmostCell(item); c >= LeftmostCell(item); --c) {
            if (!OnGrid(c, valueRow)) {
                return MG_DEBUG_OFF_GRID;
            }
            if (grid[MgDebugMenu_CellAt(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(valueRow))] != -1) {
                return MG_DEBUG_TAKEN;
            }
        }
    }
    std::int32_t slot = 0;
    while (slot < MG_DEBUG_ITEMS && m.items[page][slot].kind != MG_DEBUG_FREE) {
        ++slot;
    }
    if (slot == MG_DEBUG_ITEMS) {
        return MG_DEBUG_PAGE_FULL;
    }
    for (std::int32_t c = LeftmostCell(item); c <= RightmostCell(item); ++c) {
        // Tested again because a label comes here without the check above.
        if (OnGrid(c, valueRow)) {
            grid[MgDebugMenu_CellAt(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(valueRow))] = slot;
        }
    }
    m.items[page][slot] = item;
    return MG_DEBUG_ADDED;
}

void MgDebugMenu_Update(void) {
    MgDebugMenuState& m = M();
    const PadState* pad = PadStatePtrs[2];
    if ((pad->pressed & kRight) != 0) {
        // Coming out of hiding returns to the remembered page; otherwise the next page is taken,
        // the last leading to the first.
        m.page = m.page == MG_DEBUG_HIDDEN ? m.savedPage : (m.page + 1) % MG_DEBUG_PAGES;
    } else if ((pad->pressed & kLeft) != 0) {
        // Adding MG_DEBUG_PAGES - 1 steps back one page without a negative remainder: from page 0
        // it gives the last page.
        m.page = m.page == MG_DEBUG_HIDDEN ? m.savedPage : (m.page + MG_DEBUG_PAGES - 1) % MG_DEBUG_PAGES;
    } else if ((pad->pressed & kDown) != 0 && m.page != MG_DEBUG_HIDDEN) {
        m.savedPage = m.page;
        m.page = MG_DEBUG_HIDDEN;
        return;
    }
    // A page outside the range means the menu is hidden, and then the pointer and the values stay
    // as they are.
    if (m.page < 0 || m.page >= MG_DEBUG_PAGES) {
        return;
    }
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    // The pointer's range is a little larger than the grid, which spans x 28 to 293 and y 25 to
    // 214, so the pointer can rest on no cell at all.
    MovePointer(m.pointerX, pad->rawX, true, 22.0f, 297.0f);
    MovePointer(m.pointerY, pad->rawY, false, 20.0f, 215.0f);
    const auto x = static_cast<std::int32_t>(m.pointerX), y = static_cast<std::int32_t>(m.pointerY);
    m.cellIndex = MgDebugMenu_CellAtPixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    // Off the grid, the -1 also keeps MgDebugMenu_Draw from framing a cell.
    if (m.cellIndex < 0) {
        m.cellCol = -1;
        m.cellRow = -1;
        return;
    }
    m.cellCol = (x - 28) / 7;
    m.cellRow = (y - 25) / 10;
    // The index is known to be on the grid here, as the -1 case has returned above.
    const std::int32_t slot = m.grid[m.page][m.cellIndex];
    if (slot < 0) {
        return;
    }
    const MgDebugItem& item = m.items[m.page][slot];
    if (item.kind == MG_DEBUG_LABEL || item.kind == MG_DEBUG_FREE) {
        return;
    }
    // A raises and B lowers; with both down, A wins.
    const double direction = (pad->repeated & kA) != 0 ? 1.0 : (pad->repeated & kB) != 0 ? -1.0 : 0.0;
    double step = 0.0;
    // The decimal point yields no step, so a press there changes nothing.
    if (direction == 0.0 || !StepAt(item, m.cellCol, &step)) {
        return;
    }
    Edit(item, direction * step);
}

void MgDebugMenu_Draw(DisplayCommand** cursor) {
    MgDebugMenuState& m = M();
    if (m.page < 0 || m.page >= MG_DEBUG_PAGES) {
        return;
    }
    MgDebugMenu_BeginDraw(cursor);
    // Goes from the last slot to the first, so where texts overlap the item added earlier ends up
    // on top.
    for (std::int32_t slot = MG_DEBUG_ITEMS - 1; slot >= 0; --slot) {
        const MgDebugItem& item = m.items[m.page][slot];
        if (item.kind == MG_DEBUG_FREE) {
            continue;
        }
        if (item.label != nullptr) {
            // Cells are 7 x 10 pixels from (28, 25); the text starts one pixel inside its cell.
            MgDebugMenu_DrawText(cursor, 29 + 7 * item.labelCol, 26 + 10 * item.labelRow, item.label);
        }
        const std::int32_t x = 29 + 7 * item.valueCol, y = 26 + 10 * item.valueRow;
        // Relies on the integer kinds lying together between MG_DEBUG_I8 and MG_DEBUG_U32_B in the
        // enumeration; a kind placed among them is drawn as an integer.
        if (item.kind >= MG_DEBUG_I8 && item.kind <= MG_DEBUG_U32_B) {
            // The unsigned 32-bit kinds show their bits as a signed number.
            const double v = Read(item.kind, item.value);
            MgDebugMenu_DrawInt(cursor, x, y,
                                item.kind == MG_DEBUG_U32 || item.kind == MG_DEBUG_U32_B
                                    ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                                    : static_cast<std::int32_t>(v));
        } else if (item.kind == MG_DEBUG_F32 || item.kind == MG_DEBUG_F64) {
            MgDebugMenu_DrawFloat(cursor, x, y, item.decimals, static_cast<float>(Read(item.kind, item.value)));
        }
    }
    if (m.cellIndex >= 0) {
        // The two glyphs frame the cell: the L sits 2 pixels left of and below the text's place,
        // the bracket 2 pixels right of and above it.
        MgDebugMenu_DrawText(cursor, 27 + 7 * m.cellCol, 28 + 10 * m.cellRow, "L");
        MgDebugMenu_DrawText(cursor, 31 + 7 * m.cellCol, 24 + 10 * m.cellRow, "]");
    }
    // Set after the items are drawn, so the read-outs of the mark show its place from the previous
    // draw.
    m.markX = m.pointerX;
    m.markY = m.pointerY + 8.0f;
    MgDebugMenu_DrawText(cursor, static_cast<std::int32_t>(m.markX), static_cast<std::int32_t>(m.markY), "^");
}

int32_t MgDebugMenu_CellAtPixel(uint32_t x, uint32_t y) {
    // 266 x 190 pixels, which is 38 columns of 7 by 19 rows of 10. A negative coordinate arrives
    // as a huge unsigned number and is turned away too.
    if (x < 28 || x > 293 || y < 25 || y > 214) {
        return -1;
    }
    return MgDebugMenu_CellAt((x - 28) / 7, (y - 25) / 10);
}

int32_t MgDebugMenu_CellAt(uint32_t column, uint32_t row) {
    // Cells are numbered row by row: column 18 of row 9 is 9 * 38 + 18 = 360.
    return column < MG_DEBUG_COLUMNS && row < MG_DEBUG_ROWS ? static_cast<int32_t>(row * MG_DEBUG_COLUMNS + column) : -1;
}

void MgDebugMenu_BeginDraw(DisplayCommand** cursor) {
    // Glyphs rely on the state this list sets, so it goes before them. The functions ending in
    // SetUp call it themselves; the plain ones leave it to the caller, which lets one call serve
    // many texts.
    Gfx_Put(cursor, Game::kCallList, Game::PointerWord(gMgDebugSetupList));
}

void MgDebugMenu_DrawText(DisplayCommand** cursor, int32_t x, int32_t y, const char* text) {
    DrawGlyphs(cursor, x, y, text);
}

void MgDebugMenu_DrawTextSetUp(DisplayCommand** cursor, int32_t x, int32_t y, const char* text) {
    MgDebugMenu_BeginDraw(cursor);
    DrawGlyphs(cursor, x, y, text);
}

void MgDebugMenu_DrawInt(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value) {
    char text[16];
    const std::int32_t n = MgDebugMenu_FormatInt(text, value);
    // x is the place of the last digit, so the text grows to the left: 125 has three characters
    // and starts 14 pixels before x.
    DrawGlyphs(cursor, x - kAdvance * (n - 1), y, text);
}

void MgDebugMenu_DrawIntLeft(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value) {
    char text[16];
    MgDebugMenu_FormatInt(text, value);
    DrawGlyphs(cursor, x, y, text);
}

void MgDebugMenu_DrawIntLeftSetUp(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value) {
    MgDebugMenu_BeginDraw(cursor);
    MgDebugMenu_DrawIntLeft(cursor, x, y, value);
}

void MgDebugMenu_DrawIntWidth(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t value) {
    char text[64];
    // The cap of 48 needs 49 bytes with the terminator and so fits the buffer.
    MgDebugMenu_FormatIntWidth(text, width < 48 ? width : 48, value);
    DrawGlyphs(cursor, x, y, text);
}

void MgDebugMenu_DrawIntWidthSetUp(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t value) {
    MgDebugMenu_BeginDraw(cursor);
    MgDebugMenu_DrawIntWidth(cursor, x, y, width, value);
}

// Draws the number in parts around the units digit at x, cutting off further decimals instead of
// rounding. For -3.25 with two decimals, e is 100 and n is 325: 3 goes at x, the point at x + 7,
// 25 at x + 14 and the minus at x - 7.
void MgDebugMenu_DrawFloat(DisplayCommand** cursor, int32_t x, int32_t y, int32_t decimals, float value) {
    std::int64_t e = 1;
    // Stops at nine decimals, the same limit the fraction's width has below.
    for (std::int32_t i = 0; i < decimals && i < 9; ++i) {
        e *= 10;
    }
    const auto n = static_cast<std::int64_t>(std::fabs(static_cast<double>(value)) * static_cast<double>(e));
    const auto whole = static_cast<std::int32_t>(n / e);
    char text[16];
    const std::int32_t length = MgDebugMenu_FormatInt(text, whole);
    DrawGlyphs(cursor, x - kAdvance * (length - 1), y, text);
    if (decimals > 0) {
        DrawGlyphs(cursor, x + kAdvance, y, ".");
        char fraction[16];
        // Padded with zeros, as 3.0625 with three decimals leaves 62 and must show 062.
        std::snprintf(fraction, sizeof fraction, "%0*lld", static_cast<int>(decimals < 9 ? decimals : 9),
                      static_cast<long long>(n % e));
        DrawGlyphs(cursor, x + 2 * kAdvance, y, fraction);
    }
    // The sign is drawn apart because the whole part of -0.25 is 0 and would lose it.
    if (value < 0.0f) {
        DrawGlyphs(cursor, x - kAdvance * length, y, "-");
    }
}

int32_t MgDebugMenu_FormatInt(char* out, int32_t value) {
    // Twelve bytes hold the longest number, -2147483648, with its terminator; out must have that
    // much room.
    return std::snprintf(out, 12, "%d", value);
}

int32_t MgDebugMenu_FormatIntWidth(char* out, int32_t width, int32_t value) {
    // A negative width would make the format align to the left, so it counts as 0.
    const std::int32_t w = width > 0 ? width : 0;
    // out must hold width + 1 bytes, and at least 12. A number longer than the width is written
    // whole, not cut.
    return std::snprintf(out, static_cast<std::size_t>(w > 11 ? w + 1 : 12), "%*d", static_cast<int>(w), value);
}

} // extern "C"
