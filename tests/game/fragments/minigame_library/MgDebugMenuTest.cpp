// The developers' tuning menu over variables of the test's own, driven through the debug
// controller: where items may go, the digit the pointer edits and the bounds (an edit stops at a
// bound instead of wrapping within the variable's width), the pages shown and hidden, the pointer's
// stick speed and wraps, and the text its drawing writes.

#include "MgScreenFixture.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kDebugA = 0x8000, kDebugB = 0x4000, kDebugRight = 0x0100, kDebugLeft = 0x0200,
                        kDebugDown = 0x0400;

// The menu and the pads are globals, so the fixture clears what would otherwise leak from one test
// to the next. The debug controller is index 2 of gPadStates, and tests drive the menu by writing
// that entry and running an update.
class MgDebugMenuTest : public MgScreenTest {
  protected:
    MgDebugMenuTest() {
        // The set-up keeps the pages and the pointer glyph's last place: the state as at start.
        gMgDebugMenu.page = MG_DEBUG_HIDDEN;
        // The saved page is what a hidden menu comes back to, so a value left from an earlier test
        // would change which page the first press shows.
        gMgDebugMenu.savedPage = 0;
        gMgDebugMenu.markX = 0.0f;
        gMgDebugMenu.markY = 0.0f;
        MgDebugMenu_Init();
    }
    ~MgDebugMenuTest() override {
        // Press clears the buttons itself but leaves the stick as it was, so the whole pad entry
        // is reset here.
        gPadStates[2] = PadState{};
        gMgDebugMenu.page = MG_DEBUG_HIDDEN;
        gMgDebugMenu.savedPage = 0;
    }
    // One update with these buttons pressed (and so repeated) on the debug controller.
    static void Press(std::uint16_t buttons) {
        gPadStates[2].pressed = buttons;
        gPadStates[2].repeated = buttons;
        MgDebugMenu_Update();
        // Cleared after the update so that a following Press(0) is an update with no buttons,
        // moved by the stick alone.
        gPadStates[2].pressed = 0;
        gPadStates[2].repeated = 0;
    }
    // Cells are 7 by 10 pixels from (28, 25), so this lands one pixel inside the cell: column 12,
    // row 3 gives (113, 56), and (113 - 28) / 7 = 12, (56 - 25) / 10 = 3. The menu's cell fields
    // follow only at the next update.
    static void PointAt(int col, int row) {
        gMgDebugMenu.pointerX = static_cast<float>(29 + 7 * col);
        gMgDebugMenu.pointerY = static_cast<float>(26 + 10 * row);
    }
    // The grid is stored row by row and holds the slot number of the item that owns the cell, or
    // -1 for a free one.
    static std::int32_t Cell(int page, int col, int row) {
        return gMgDebugMenu.grid[page][row * MG_DEBUG_COLUMNS + col];
    }
};

TEST_F(MgDebugMenuTest, ItemsTakeTheirValueCellsOnTheGridOfAPage) {
    float f = 0.0f, lo = -1.0f, hi = 1.0f;
    // The value column is that of the units digit. Three integer digits reach left to 12 - 2 = 10,
    // and the point and three decimals reach right to 12 + 1 + 3 = 16.
    EXPECT_EQ(MgDebugMenu_AddItem(0, 1, 3, "SPEED", 12, 3, MG_DEBUG_F32, 3, 3, &f, &lo, &hi), MG_DEBUG_ADDED);
    // After the five built-in items: slot 5, on cells 10..16 (three digits, the point, three decimals).
    for (int c = 10; c <= 16; ++c) {
        EXPECT_EQ(Cell(0, c, 3), 5) << c;
    }
    EXPECT_EQ(Cell(0, 9, 3), -1);
    EXPECT_EQ(Cell(0, 17, 3), -1);
    EXPECT_EQ(Cell(1, 12, 3), -1) << "another page";
    // Built-in items take the first slots, so their cells hold low slot numbers, and a new item
    // cannot be placed over them.
    EXPECT_EQ(Cell(0, 37, 16), 0) << "the page number";
    EXPECT_EQ(Cell(0, 32, 17), 1);

    struct Case {
        int page, valueCol, valueRow, kind, intDigits, decimals, want;
    };
    // The rows run in order on one menu, and an added item blocks later ones. The second takes
    // cells 17 and 18, right beside SPEED, so the third, which needs 17 to 20, is refused. Columns
    // end at 37 and rows at 18: a units digit at 37 with a decimal would need 39, and four digits
    // ending at 2 would start at -1. A label claims no cells, so it may name occupied ones.
    const Case cases[] = {
        {0, 10, 3, MG_DEBUG_I32, 1, 0, MG_DEBUG_TAKEN},     {0, 18, 3, MG_DEBUG_I32, 2, 0, MG_DEBUG_ADDED},
        {0, 20, 3, MG_DEBUG_I32, 4, 0, MG_DEBUG_TAKEN},     {0, 37, 5, MG_DEBUG_F32, 1, 1, MG_DEBUG_OFF_GRID},
        {0, 2, 5, MG_DEBUG_I32, 4, 0, MG_DEBUG_OFF_GRID},   {0, 2, 19, MG_DEBUG_I32, 1, 0, MG_DEBUG_OFF_GRID},
        {0, 37, 16, MG_DEBUG_I32, 1, 0, MG_DEBUG_TAKEN},    {0, 12, 3, MG_DEBUG_LABEL, 3, 0, MG_DEBUG_ADDED},
        {3, 0, 0, MG_DEBUG_I32, 1, 0, MG_DEBUG_NO_PAGE},    {2, 5, 5, MG_DEBUG_I32, 0, 0, MG_DEBUG_ADDED},
    };
    std::int32_t v = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.valueCol << " " << c.valueRow);
        EXPECT_EQ(MgDebugMenu_AddItem(static_cast<std::uint16_t>(c.page), 0, 0, nullptr, c.valueCol, c.valueRow, c.kind,
                                      c.intDigits, c.decimals, &v, &v, &v),
                  c.want);
    }
    EXPECT_EQ(Cell(2, 5, 5), -1) << "no digits, no cell";

    // The cases above added nothing to page 1, so it holds just the five built-in items and the
    // count starts at 5. Labels without digits can share one position, which leaves the number of
    // slots as the only limit.
    for (int i = 5; i < MG_DEBUG_ITEMS; ++i) {
        ASSERT_EQ(MgDebugMenu_AddItem(1, 0, 0, "X", 0, 0, MG_DEBUG_LABEL, 0, 0, nullptr, nullptr, nullptr), 0) << i;
    }
    EXPECT_EQ(MgDebugMenu_AddItem(1, 0, 0, "X", 0, 0, MG_DEBUG_LABEL, 0, 0, nullptr, nullptr, nullptr),
              MG_DEBUG_PAGE_FULL);
    // A new set-up empties the pages.
    MgDebugMenu_Init();
    // The grid must be emptied along with the slots, or cells would still point at items that are
    // gone.
    EXPECT_EQ(Cell(0, 12, 3), -1);
    EXPECT_EQ(MgDebugMenu_AddItem(1, 0, 0, "X", 0, 0, MG_DEBUG_LABEL, 0, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(MgDebugMenuTest, APressChangesTheDigitUnderThePointerWithinTheBounds) {
    float f = 5.0f, fLo = -1000.0f, fHi = 1000.0f;
    std::int16_t s = 7, sLo = -500, sHi = 500;
    std::uint8_t u = 250, uLo = 0, uHi = 255;
    double d = 0.5, dLo = 0.0, dHi = 2.0;
    // Equal bounds make an item read-only. The value 3 lies outside them on purpose: it must stay
    // 3 and not be pulled to 9.
    std::int32_t fixed = 3, fixedBound = 9;
    ASSERT_EQ(MgDebugMenu_AddItem(0, 0, 3, "F", 12, 3, MG_DEBUG_F32, 3, 3, &f, &fLo, &fHi), 0);
    ASSERT_EQ(MgDebugMenu_AddItem(0, 0, 5, "S", 20, 5, MG_DEBUG_I16, 3, 2, &s, &sLo, &sHi), 0);
    ASSERT_EQ(MgDebugMenu_AddItem(0, 0, 7, "U", 20, 7, MG_DEBUG_U8, 3, 0, &u, &uLo, &uHi), 0);
    ASSERT_EQ(MgDebugMenu_AddItem(0, 0, 9, "D", 20, 9, MG_DEBUG_F64, 1, 2, &d, &dLo, &dHi), 0);
    ASSERT_EQ(MgDebugMenu_AddItem(0, 0, 11, "R", 20, 11, MG_DEBUG_I32, 2, 0, &fixed, &fixedBound, &fixedBound), 0);
    // The menu starts hidden and ignores edits in that state, so it has to be shown before the
    // presses below.
    Press(kDebugRight);
    ASSERT_EQ(gMgDebugMenu.page, 0);

    struct Case {
        int col, row;
        std::uint16_t button;
        // All four values are checked after each press, so a row repeats the results of the rows
        // before it and a press that touches the wrong item is noticed.
        double f, s, u, d;
    };
    // The step is the place value of the column: for F, column 10 is two left of the units digit,
    // so B takes 100 from 16 and gives -84. The order matters, since U must reach 255 before the
    // next press brings it to 155.
    const Case cases[] = {
        {12, 3, kDebugA, 6.0f, 7, 250, 0.5},   // units
        {11, 3, kDebugA, 16.0f, 7, 250, 0.5},  // tens
        {10, 3, kDebugB, -84.0f, 7, 250, 0.5}, // hundreds down
        {13, 3, kDebugA, -84.0f, 7, 250, 0.5}, // the point: nothing
        {14, 3, kDebugA, -83.9f, 7, 250, 0.5}, // tenths
        {15, 3, kDebugB, -83.91f, 7, 250, 0.5},
        {19, 5, kDebugA, -83.91f, 17, 250, 0.5},
        {22, 5, kDebugA, -83.91f, 17, 250, 0.5},  // an integer on a decimal column
        {19, 7, kDebugA, -83.91f, 17, 255, 0.5},  // 250 + 10 stops at the bound, not at 4
        {18, 7, kDebugB, -83.91f, 17, 155, 0.5},
        {22, 9, kDebugA, -83.91f, 17, 155, 0.6}, // tenths of a double
        {20, 9, kDebugA, -83.91f, 17, 155, 1.6},
        {20, 9, kDebugA, -83.91f, 17, 155, 2.0},  // clamped to the upper bound
        {20, 11, kDebugA, -83.91f, 17, 155, 2.0}, // read-only
        {25, 11, kDebugA, -83.91f, 17, 155, 2.0}, // no item there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << " " << c.row);
        PointAt(c.col, c.row);
        Press(c.button);
        EXPECT_EQ(gMgDebugMenu.cellCol, c.col);
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.f));
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(u, c.u);
        EXPECT_NEAR(d, c.d, 1e-12);
        EXPECT_EQ(fixed, 3);
    }
    // The low bound holds the same way, and nothing is edited without A or B.
    u = 3;
    PointAt(19, 7);
    // 3 - 10 is below zero and must stop at 0; wrapped in eight bits it would be 249.
    Press(kDebugB);
    EXPECT_EQ(u, 0);
    // The pointer still rests on the tens digit, so only the missing button keeps the value
    // unchanged.
    Press(0);
    EXPECT_EQ(u, 0);
}

TEST_F(MgDebugMenuTest, ThePagesTurnHideAndComeBackAndTheBuiltInItemsNeverChange) {
    struct Step {
        std::uint16_t button;
        int page, saved;
    };
    // From hidden, left and right both bring back the saved page without turning it. While shown
    // they turn through the three pages and wrap, so left from 0 gives 2. Only hiding stores the
    // page, which is why the saved number stays 1 while the last two steps go on to 2 and 0.
    const Step steps[] = {
        {kDebugRight, 0, 0}, {kDebugLeft, 2, 0},  {kDebugRight, 0, 0}, {kDebugRight, 1, 0}, {kDebugDown, -1, 1},
        {kDebugDown, -1, 1}, {kDebugRight, 1, 1}, {kDebugDown, -1, 1}, {kDebugLeft, 1, 1},  {kDebugRight, 2, 1},
        {kDebugRight, 0, 1},
    };
    for (const Step& s : steps) {
        Press(s.button);
        EXPECT_EQ(gMgDebugMenu.page, s.page);
        EXPECT_EQ(gMgDebugMenu.savedPage, s.saved);
    }
    // A and B on every built-in item's digits.
    const int cells[][2] = {{37, 16}, {32, 17}, {33, 17}, {36, 17}, {37, 17}, {31, 18}, {33, 18}, {37, 18}};
    // These positions are on page 0, which the last step above leaves on show. They cover the page
    // number in row 16, the pointer's column and row in row 17 and the mark's place in row 18.
    for (const auto& cell : cells) {
        for (std::uint16_t b : {kDebugA, kDebugB}) {
            PointAt(cell[0], cell[1]);
            Press(b);
            EXPECT_EQ(gMgDebugMenu.page, 0);
            EXPECT_EQ(gMgDebugMenu.cellCol, cell[0]);
            EXPECT_EQ(gMgDebugMenu.cellRow, cell[1]);
        }
    }
    // Hidden, nothing moves or edits.
    Press(kDebugDown);
    // A deflection of 100 is far beyond the small one that the stick test treats as rest, so an
    // unchanged pointer shows that the hidden menu ignored it.
    gPadStates[2].rawX = 100;
    const float x = gMgDebugMenu.pointerX;
    Press(0);
    EXPECT_EQ(gMgDebugMenu.pointerX, x);
}

// The hook below captures nothing, so it records its masks here. The contents outlive a test run,
// hence the clear before use.
std::vector<std::uint32_t> gDebugMenuSuspensions;

TEST_F(MgDebugMenuTest, TheStickMovesThePointerBySquaredSpeedAndItWrapsInsideTheFrame) {
    // The first two controllers' sticks are read as sticks on every update the menu is shown.
    GameApplication app{};
    app.Enh_SuspendAnalogToDigital = [](std::uint32_t mask) { gDebugMenuSuspensions.push_back(mask); };
    Game_InstallApplication(&app);
    gDebugMenuSuspensions.clear();
    Press(0);
    EXPECT_TRUE(gDebugMenuSuspensions.empty()) << "hidden";
    Press(kDebugRight);
    // The mask has one bit per controller: 3 is bits 0 and 1, and the debug controller at index 2
    // is left out.
    EXPECT_EQ(gDebugMenuSuspensions, std::vector<std::uint32_t>{3u});
    struct Case {
        float x, y;
        std::int16_t rawX, rawY;
        float wantX, wantY;
        int col;
    };
    // The speed is the square of the deflection times 0.03: 50 gives 1.5 squared, 2.25 pixels an
    // update. A deflection of 10 gives 0.3 squared, 0.09, which is under the floor and moves
    // nothing.
    const float fast = (50 * 0.03f) * (50 * 0.03f);
    // A wrap sets the pointer to the opposite limit and drops the excess: 296.5 + 2.25 = 298.75
    // becomes 22. The limits lie outside the cells, so a wrapped pointer has no cell, and a row
    // off the grid makes the column -1 too, although x = 100 alone would be column 10.
    const Case cases[] = {
        {100.0f, 100.0f, 10, -10, 100.0f, 100.0f, 10},             // below the 0.1 floor
        {100.0f, 100.0f, 50, 50, 100.0f + fast, 100.0f - fast, 10}, // up for a positive stick
        {100.0f, 100.0f, -50, -50, 100.0f - fast, 100.0f + fast, 9},
        {296.5f, 100.0f, 50, 0, 22.0f, 100.0f, -1},  // past 297: to 22, off the grid
        {22.5f, 100.0f, -50, 0, 297.0f, 100.0f, -1}, // below 22: to 297
        {100.0f, 20.5f, 0, 50, 100.0f, 215.0f, -1},
        {100.0f, 214.5f, 0, -50, 100.0f, 20.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        gMgDebugMenu.pointerX = c.x;
        gMgDebugMenu.pointerY = c.y;
        gPadStates[2].rawX = c.rawX;
        gPadStates[2].rawY = c.rawY;
        Press(0);
        EXPECT_FLOAT_EQ(gMgDebugMenu.pointerX, c.wantX);
        EXPECT_FLOAT_EQ(gMgDebugMenu.pointerY, c.wantY);
        EXPECT_EQ(gMgDebugMenu.cellCol, c.col);
        EXPECT_EQ(gMgDebugMenu.cellIndex < 0, c.col < 0);
    }
    // The first and last pixels of the grid: 28 + 38 * 7 - 1 = 293 and 25 + 19 * 10 - 1 = 214. One
    // pixel to the left of the first column or below the last row is already outside.
    EXPECT_EQ(MgDebugMenu_CellAtPixel(28, 25), 0);
    EXPECT_EQ(MgDebugMenu_CellAtPixel(293, 214), 18 * 38 + 37);
    EXPECT_EQ(MgDebugMenu_CellAtPixel(27, 100), -1);
    EXPECT_EQ(MgDebugMenu_CellAtPixel(100, 215), -1);
    EXPECT_EQ(MgDebugMenu_CellAt(37, 18), 721);
    EXPECT_EQ(MgDebugMenu_CellAt(38, 0), -1);
}

// The glyphs drawn: each rectangle's corner and its glyph's texel.
struct DrawnGlyph {
    int x, y, s, t;
    bool operator==(const DrawnGlyph&) const = default;
};

// A texture rectangle is three commands in a row: the corners, the texel start and the steps. The
// loop stops two short of the end so that both followers can be read. It also checks size and
// mode, so callers need to compare only places and texels.
std::vector<DrawnGlyph> GlyphsOf(const std::vector<DisplayCommand>& commands) {
    std::vector<DrawnGlyph> out;
    for (std::size_t i = 0; i + 2 < commands.size(); ++i) {
        const DisplayCommand& c = commands[i];
        if ((c.w0 >> 24) != 0xE4) {
            continue;
        }
        // Corners are 12-bit fields with two fraction bits, so these shifts keep whole pixels. The
        // first word has the lower right corner and the second the upper left.
        const int x0 = static_cast<int>((c.w1 >> 14) & 0x3FF), y0 = static_cast<int>((c.w1 >> 2) & 0x3FF);
        EXPECT_EQ((c.w0 >> 14) & 0x3FF, static_cast<std::uint64_t>(x0 + 5)) << "6 pixels across, inclusive";
        EXPECT_EQ((c.w0 >> 2) & 0x3FF, static_cast<std::uint64_t>(y0 + 7));
        // The upper half is the horizontal step, 4.0 with ten fraction bits, because copy mode
        // writes four pixels a cycle; the vertical step is 1.0.
        EXPECT_EQ(commands[i + 2].w1, 0x10000400u) << "copy mode";
        const std::uint64_t st = commands[i + 1].w1;
        // Texel coordinates have five fraction bits, which the shift by 5 removes.
        out.push_back({x0, y0, static_cast<int>(st >> 16) >> 5, static_cast<int>(st & 0xFFFF) >> 5});
    }
    return out;
}

// The font image has 21 glyphs of 6 by 8 texels in a row. Glyph 25 is the fifth of the second row,
// at (24, 8). Digits are 0 to 9 and capitals follow from 10, so H is 17.
DrawnGlyph Glyph(int x, int y, int n) {
    return {x, y, 6 * (n % 21), 8 * (n / 21)};
}

TEST_F(MgDebugMenuTest, TheDrawingWritesEachCharacterOfTheFontAsACopiedRectangle) {
    Mark();
    MgDebugMenu_Draw(&gDlCursor);
    EXPECT_TRUE(Written().empty()) << "hidden";
    std::int32_t hp = -42, lo = -100, hi = 100;
    ASSERT_EQ(MgDebugMenu_AddItem(0, 2, 2, "HP:", 10, 2, MG_DEBUG_I32, 3, 0, &hp, &lo, &hi), 0);
    Press(kDebugRight);
    PointAt(5, 4);
    // An update is needed after the pointer is placed, since the cell numbers that the built-in
    // items show are computed there.
    Press(0);
    Mark();
    MgDebugMenu_Draw(&gDlCursor);
    const std::vector<DisplayCommand> written = Written();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], (DisplayCommand{0xDE000000u, reinterpret_cast<std::uintptr_t>(gMgDebugSetupList)}));
    const std::vector<DrawnGlyph> glyphs = GlyphsOf(written);
    // Items from the last slot: the label and value, then the built-ins (page 0, column 5, row 4,
    // the mark's last place 0, 0), then the cell's corners and the pointer.
    const std::vector<DrawnGlyph> want = {
        Glyph(43, 46, 17), Glyph(50, 46, 25), Glyph(57, 46, 38), Glyph(85, 46, 37), Glyph(92, 46, 4),
        Glyph(99, 46, 2),  Glyph(288, 206, 0), Glyph(260, 206, 0), Glyph(288, 196, 4), Glyph(260, 196, 5),
        Glyph(288, 186, 0), Glyph(62, 68, 21), Glyph(66, 64, 39), Glyph(64, 74, 41),
    };
    // The comparison fixes the drawing order as well as the places. The value's last digit is on
    // column 10, at 29 + 7 * 10 = 99, and the minus sign two cells before it, at 85.
    EXPECT_EQ(glyphs, want);
    // The mark's place is stored after the items have been drawn, which is why they still show 0.
    // It is the pointer's y, 26 + 10 * 4 = 66, plus 8.
    EXPECT_EQ(gMgDebugMenu.markY, 74.0f);
}

TEST_F(MgDebugMenuTest, TheTextHelpersPlaceNumbersByTheirLastDigitFirstCharacterOrField) {
    char text[16];
    EXPECT_EQ(MgDebugMenu_FormatInt(text, -42), 3);
    EXPECT_EQ(std::string(text), "-42");
    EXPECT_EQ(MgDebugMenu_FormatIntWidth(text, 5, -42), 5);
    EXPECT_EQ(std::string(text), "  -42");
    // The width is a minimum: a longer number is written in full, so the buffer must have room for
    // all of it.
    EXPECT_EQ(MgDebugMenu_FormatIntWidth(text, 1, 1234), 4);

    Mark();
    // The given x is that of the units digit. The minus sign goes left of the integer digits and
    // is drawn last, so it ends the list.
    MgDebugMenu_DrawFloat(&gDlCursor, 100, 50, 2, -3.25f);
    EXPECT_EQ(GlyphsOf(Written()), (std::vector<DrawnGlyph>{Glyph(100, 50, 3), Glyph(107, 50, 40), Glyph(114, 50, 2),
                                                            Glyph(121, 50, 5), Glyph(93, 50, 37)}));
    Mark();
    // The zero right after the point must be kept, or 12.05 would read as 12.5; the third decimal
    // is filled with a zero.
    MgDebugMenu_DrawFloat(&gDlCursor, 100, 50, 3, 12.05f);
    EXPECT_EQ(GlyphsOf(Written()), (std::vector<DrawnGlyph>{Glyph(93, 50, 1), Glyph(100, 50, 2), Glyph(107, 50, 40),
                                                            Glyph(114, 50, 0), Glyph(121, 50, 5), Glyph(128, 50, 0)}));
    Mark();
    MgDebugMenu_DrawIntWidthSetUp(&gDlCursor, 10, 20, 4, 7);
    const std::vector<DisplayCommand> field = Written();
    EXPECT_EQ(field[0].w0, 0xDE000000u);
    // Spaces draw no rectangle but still take 7 pixels each, so the 7 lands at 10 + 3 * 7 = 31.
    EXPECT_EQ(GlyphsOf(field), (std::vector<DrawnGlyph>{Glyph(31, 20, 7)})) << "three spaces advance";
    Mark();
    MgDebugMenu_DrawIntLeft(&gDlCursor, 10, 20, -5);
    // Here x is the last digit's place, so 123 starts two cells to the left, at 36, while the call
    // before it starts at its x.
    MgDebugMenu_DrawInt(&gDlCursor, 50, 20, 123);
    // The font has no small letters: the a draws nothing but still advances, which puts the plus
    // sign at 7.
    MgDebugMenu_DrawText(&gDlCursor, 0, 0, "a+Z");
    EXPECT_EQ(GlyphsOf(Written()), (std::vector<DrawnGlyph>{Glyph(10, 20, 37), Glyph(17, 20, 5), Glyph(36, 20, 1),
                                                            Glyph(43, 20, 2), Glyph(50, 20, 3), Glyph(7, 0, 36),
                                                            Glyph(14, 0, 35)}));
}

} // namespace
} // namespace KorvaneTest
