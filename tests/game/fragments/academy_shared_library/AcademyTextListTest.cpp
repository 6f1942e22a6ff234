// Text lists over messages of the test's own in a font of known widths, drawn into a frame, and the
// scroll window's updates and tests.

#include "AcademyFixture.h"

#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/graphics/MenuElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace TextListCases {
namespace {

constexpr std::uint16_t kMessages = 7;

// Five items 40 pixels apart, one for each message. The text "end" in item 3 closes the list, and
// item 4 behind it shows whether loading reads too far.
class TextList : public AcademyTest {
  protected:
    TextList() {
        InstallFont(ACADEMY_TEXT_LIST_FONT);
        AddMessageGroup(kMessages, {"WW", "i", "WWW", "end", "W"});
        AddImageGroup(MENU_HIGHLIGHT_GROUP, {MakeImage(64, 15, 0, 2)});
        for (std::uint32_t i = 0; i < 5; ++i) {
            // State 1 marks an item as shown. The null text and zero width are what loading has to
            // fill in, and the two colours are for the normal and the selected state.
            mItems[i] = AcademyTextItem{1, 0, static_cast<std::int16_t>(40 * i), kMessages, i, nullptr, 0,
                                        {1, 2, 3, 255}, {9, 8, 7, 255}};
        }
    }

    // The glyphs drawn, as the x of each glyph's left edge and its row.
    static std::vector<std::pair<int, int>> Glyphs(const std::vector<DisplayCommand>& d) {
        std::vector<std::pair<int, int>> out;
        for (const DisplayCommand& c : OfOp(d, 0xE4)) {
            // The upper left corner is in quarter pixels, x from bit 12 and y from bit 0. Shifting
            // by two bits more drops the fraction, which leaves whole pixels of ten bits.
            out.emplace_back(static_cast<int>((c.w1 >> 14) & 0x3FF), static_cast<int>((c.w1 >> 2) & 0x3FF));
        }
        return out;
    }

    AcademyTextItem mItems[5];
};

TEST_F(TextList, LoadingStopsAtTheEndItemAndMeasuresInFontEight) {
    // The closing item is not counted, although it is filled in.
    EXPECT_EQ(AcademyLib_LoadTextList(mItems, 5), 3);
    // In font 8 'W' advances 9 pixels, 'i' 2.
    EXPECT_EQ(std::vector<int>({mItems[0].width, mItems[1].width, mItems[2].width}), std::vector<int>({18, 2, 27}));
    ASSERT_NE(mItems[3].text, nullptr);
    EXPECT_EQ(std::string(mItems[3].text), "end") << "the end item is filled too";
    EXPECT_EQ(mItems[4].text, nullptr) << "nothing after it";

    EXPECT_EQ(AcademyLib_LoadTextList(mItems, 2), 2) << "no end within max";
    // Starting at item 3 puts the closing text first, which gives an empty list and not an error
    // value.
    EXPECT_EQ(AcademyLib_LoadTextList(mItems + 3, 2), 0) << "a list that starts with end";
}

TEST_F(TextList, DrawingShowsTheItemsAndFramesTheSelectedOne) {
    // Loading has to come first: drawing needs the text and the measured width that it stores in
    // the items.
    AcademyLib_LoadTextList(mItems, 5);
    mItems[1].state = 0;
    Mark();
    // The selected item: 27 pixels of text, highlight 20 wider.
    EXPECT_EQ(AcademyLib_DrawTextList(100, 50, mItems, 3, 2), 47);
    // Drawing writes the selection back into the items: state 2 for the selected one, while the
    // hidden item keeps its 0.
    EXPECT_EQ(std::vector<int>({mItems[0].state, mItems[1].state, mItems[2].state}), std::vector<int>({1, 0, 2}));
    // The highlight starts 10 pixels left of the text, half of the extra 20, and 5 above it: 100 -
    // 10 = 90 and 50 + 80 - 5 = 125.
    EXPECT_EQ(gAcademyHighlightOrigin[0], 90);
    EXPECT_EQ(gAcademyHighlightOrigin[1], 125);
    const std::vector<DisplayCommand> d = Drawn();
    EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, 0x010203FFu}, {0xFB000000u, 0x090807FFu}}))
        << "the normal colour, then the selected one";
    const std::vector<std::pair<int, int>> glyphs = Glyphs(d);
    // Two glyphs of "WW" and three of "WWW". Indices 2 to 4 therefore belong to item 2, whose row
    // must lie below that of item 0.
    ASSERT_EQ(glyphs.size(), 5u) << "items 0 and 2; item 1 is not shown";
    EXPECT_EQ(glyphs[0].first, 99) << "a glyph's cell starts a pixel left of the pen";
    EXPECT_EQ(glyphs[2].second, glyphs[4].second);
    EXPECT_GT(glyphs[2].second, glyphs[0].second);

    struct Case {
        const char* what;
        std::int16_t selected;
        std::int16_t width;
        std::int16_t originX, originY;
    };
    // Item 1 still has state 0, so it has no highlight width, yet its place is reported: 50 + 40 -
    // 5 = 85. Index 7 lies outside the three items and gives the origin (0, 0).
    const Case cases[] = {
        {"a selected item that is not shown", 1, -1, 90, 85},
        {"nothing selected", 7, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        // Both forms are drawn after one mark, so the commands examined below hold the brackets of
        // the first call as well as the output of the second.
        AcademyLib_DrawTextListCursor(100, 50, mItems, 3, c.selected);
        EXPECT_EQ(AcademyLib_DrawTextList(100, 50, mItems, 3, c.selected), c.width);
        EXPECT_EQ(gAcademyHighlightOrigin[0], c.originX);
        EXPECT_EQ(gAcademyHighlightOrigin[1], c.originY);
        // The cursor form's brackets are 30 x 30 at the origin; its last piece ends at their corner.
        const std::vector<DisplayCommand> w = Written();
        const std::vector<DisplayCommand> piece =
            TexRect(c.originX + 14, c.originY + 15, c.originX + 30, c.originY + 30, 1536, 0, 1024, 1024);
        // The piece is searched for as a run of consecutive commands, because its position in the
        // combined output is not fixed here.
        EXPECT_NE(std::search(w.begin(), w.end(), piece.begin(), piece.end()), w.end());
    }
}

// "WW" is 18 pixels wide, so the frame is 38 wide and ends at 90 + 38 = 128 and 45 + 30 = 75. The
// last piece, 16 x 15, sits in that corner and closes the output.
TEST_F(TextList, TheCursorFormFramesTheSelectedTextTwentyWider) {
    AcademyLib_LoadTextList(mItems, 5);
    Mark();
    AcademyLib_DrawTextListCursor(100, 50, mItems, 3, 0);
    const std::vector<DisplayCommand> d = Drawn();
    // Guards the step back of three commands from the end.
    ASSERT_GE(d.size(), 3u);
    // Highlight from (90, 45), 38 wide and 30 high.
    EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), TexRect(112, 60, 128, 75, 1536, 0, 1024, 1024));
}

TEST(AcademyScroll, InitialisingAndUpdating) {
    AcademyScroll s;
    // Fills the record with a nonzero pattern, so a field that initialising left out would show up
    // in the comparison.
    std::memset(&s, 0x5A, sizeof s);
    AcademyLib_ScrollInit(&s, 12, 20, 4, 5);
    EXPECT_EQ(std::vector<int>({s.offset, s.top, s.direction, s.rows, s.rowHeight, s.lastVisible, s.step}),
              std::vector<int>({0, 0, 0, 12, 20, 4, 5}));

    // The cursor goes from row 4 to row 5: one row down, the offset a step toward it per update.
    AcademyLib_ScrollUpdate(&s, 4);
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.direction, 0);
    std::vector<int> offsets;
    // With top 0 the window reaches row 4, so cursor 5 needs top 1 and an offset of 20. Steps of 5
    // get there in four updates and the fifth must not overshoot.
    for (int i = 0; i < 5; ++i) {
        AcademyLib_ScrollUpdate(&s, 5);
        offsets.push_back(s.offset);
        EXPECT_EQ(s.top, 1);
    }
    EXPECT_EQ(offsets, std::vector<int>({5, 10, 15, 20, 20}));
    EXPECT_EQ(s.direction, 0);

    // A jump moves the window one row an update.
    AcademyLib_ScrollUpdate(&s, 11);
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.direction, 1);
    // The jump had moved the offset on to 25. The first update toward row 0 gives top 1 and offset
    // 20, the second gives top 0 and offset 15, so the offset still trails the window.
    AcademyLib_ScrollUpdate(&s, 0);
    AcademyLib_ScrollUpdate(&s, 0);
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.direction, -1);
    EXPECT_EQ(s.offset, 15);
}

// Ten entries by four fill three pages, which leaves two after the first; eight fill exactly two,
// which leaves one. A total below one page gives 0 and not a negative count, and a page size of
// zero gives 0 as well.
TEST(AcademyScroll, PagedRowsCountThePagesAfterTheFirst) {
    struct Case {
        std::int16_t total, perPage, rows;
    };
    const Case cases[] = {{10, 4, 2}, {8, 4, 1}, {4, 4, 0}, {3, 4, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " by " << c.perPage);
        // The offset, top and direction start out nonzero to show that, unlike the plain
        // initialising, this form leaves them alone.
        AcademyScroll s{7, 3, 1, 0, 0, 0, 0};
        AcademyLib_ScrollInitPaged(&s, c.total, 30, c.perPage, 2, 6);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(std::vector<int>({s.offset, s.top, s.direction, s.rowHeight, s.lastVisible, s.step}),
                  std::vector<int>({7, 3, 1, 30, 2, 6}))
            << "the position is kept";
    }
}

TEST(AcademyScroll, TheTenTests) {
    // Rows 10, row height 20, four rows visible below top 3, scrolled to 50.
    const AcademyScroll s{50, 3, 0, 10, 20, 4, 5};
    struct Case {
        const char* what;
        int got, expected;
    };
    // The last visible row is 3 + 4 = 7, and a cursor has to pass it before the window counts as
    // too high. The pairs sit on both sides of each limit, so a strict comparison turned inclusive
    // would fail.
    const Case cases[] = {
        {"above: cursor 2 < top", AcademyLib_ScrollAbove(2, &s), 1},
        {"above: cursor 3", AcademyLib_ScrollAbove(3, &s), 0},
        {"below: cursor 8 > 3 + 4", AcademyLib_ScrollBelow(8, &s), 1},
        {"below: cursor 7", AcademyLib_ScrollBelow(7, &s), 0},
        {"offset above: 49 < 50", AcademyLib_OffsetAbove(49, &s), 1},
        {"offset above: 50", AcademyLib_OffsetAbove(50, &s), 0},
        {"offset below: 51 > 50", AcademyLib_OffsetBelow(51, &s), 1},
        {"offset below: 50", AcademyLib_OffsetBelow(50, &s), 0},
        {"can go up: 1", AcademyLib_CanGoUp(1), 1},
        {"can go up: 0", AcademyLib_CanGoUp(0), 0},
        {"in range: 9 < 10", AcademyLib_IsInRange(9, &s), 1},
        {"in range: 10", AcademyLib_IsInRange(10, &s), 0},
        {"arrow up: cursor 1", AcademyLib_ArrowUp(&s, 1), 1},
        {"arrow up: cursor 0", AcademyLib_ArrowUp(&s, 0), 0},
        {"arrow down: cursor 9", AcademyLib_ArrowDown(&s, 9), 1},
        {"arrow down: cursor 10", AcademyLib_ArrowDown(&s, 10), 0},
        // m = min(2, 3) = 2: 50 > 20 x 1.
        {"more up: two rows", AcademyLib_ScrollHasMoreUp(&s, 2), 1},
        // m = 3: 50 > 0.
        {"more up: more than top", AcademyLib_ScrollHasMoreUp(&s, 9), 1},
        {"more up: none asked", AcademyLib_ScrollHasMoreUp(&s, 0), 0},
        // m = 10 - 7 = 3: 50 < 20 x 6.
        {"more down: from the window's end", AcademyLib_ScrollHasMoreDown(&s, 0), 1},
        // m = 10 - 10 = 0.
        {"more down: from the last row", AcademyLib_ScrollHasMoreDown(&s, 10), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // The arrows need more rows than fit.
    const AcademyScroll fits{0, 0, 0, 4, 20, 4, 5};
    // Cursor 1 would earn an up arrow in a longer list; here four rows against a limit of four
    // leave nothing to scroll.
    EXPECT_EQ(AcademyLib_ArrowUp(&fits, 1), 0);
    EXPECT_EQ(AcademyLib_ArrowDown(&fits, 0), 0);
    // Scrolled up to the top of the window already: nothing more above.
    const AcademyScroll settled{40, 3, 0, 10, 20, 4, 5};
    // One row up from top 3 lies at 20 x 2 = 40, which the offset has already reached; only a
    // larger offset counts as more.
    EXPECT_EQ(AcademyLib_ScrollHasMoreUp(&settled, 1), 0);
}

} // namespace
} // namespace TextListCases
} // namespace KorvaneTest
