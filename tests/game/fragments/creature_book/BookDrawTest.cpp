// The creature book's picture: regions drawn only while their counters run, the panel frames, and
// the lettered words that skip what the letter sheet does not hold.

#include "../lab_library/LabFixture.h"

#include "game/core/Video.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

class BookDraw : public LabTest {
  protected:
    // The globals point at this fixture's own record and at the shared list, set up with one row.
    // Tests that show more rows have to set the list up again.
    BookDraw() {
        Video_SetFramesPerSecondForTests(60);
        gBookRecord = &mRecord;
        gBookListInUse = &gLabSharedList;
        LabLib_ListInit(&gLabSharedList, 1, 1, 64, 30, 15, 12, 42, 42, 0xF00, 70);
        Book_InitPanels();
        for (BookPanel& p : gBook.panels) {
            // With every panel and region counter at 0, a test gets only the regions it switches
            // on itself.
            p.redraw = 0;
        }
        std::fill(std::begin(gBook.redraw), std::end(gBook.redraw), 0);
        InstallImageGroup(264, std::vector<LabImage>(7, LabImage{32, 32, 0, 2}));
        InstallImageGroup(123, {{80, 140, 0, 2}});
    }
    // Runs before mRecord is destroyed, so the book is reset while gBookRecord still points at a
    // live record.
    ~BookDraw() override {
        Book_ResetForTests();
        BookLib_ResetForTests();
        Video_SetFramesPerSecondForTests(0);
    }
    // Textured rectangles of the frame that start inside the box.
    std::size_t RectsIn(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        std::size_t n = 0;
        for (const TexRect& r : TexRects(Written())) {
            // Only the start of a rectangle counts, with the right and lower edges left out. A
            // tile that begins inside the box and runs past it is still counted.
            n += r.x0 >= x && r.x0 < x + w && r.y0 >= y && r.y0 < y + h ? 1 : 0;
        }
        return n;
    }
    BookRecord mRecord{};
};

TEST_F(BookDraw, ARegionIsDrawnInTheTwoFramesOfItsCounterOnly) {
    gBook.mode = BOOK_MODE_SPECIES_PAGE;
    gBook.redraw[BOOK_REGION_HEADER] = 2;
    std::vector<std::size_t> tiles;
    for (int frame = 0; frame < 3; ++frame) {
        Mark();
        Book_Draw(1);
        tiles.push_back(RectsIn(67, 64, 180, 132));
        // The draw reads the counter and the update lowers it, so a counter of 2 covers exactly
        // two frames: 2, 1, then 0 with nothing drawn.
        Book_Update();
    }
    // 180 x 132 in 32 x 32 tiles: six across, five down.
    EXPECT_EQ(tiles, (std::vector<std::size_t>{30, 30, 0}));
}

TEST_F(BookDraw, PanelFramesAreEightPiecesAndNothingBelowSixteen) {
    Mark();
    Book_DrawPanelFrame(100, 50, 60, 40);
    const std::vector<TexRect> rects = TexRects(Written());
    ASSERT_EQ(rects.size(), 8u);
    // The right corner starts at 100 + 60 - 8 = 152, as corners are 8 pixels wide.
    EXPECT_EQ((std::vector<int>{rects[1].x0, rects[1].y0, rects[1].s, rects[1].t}),
              (std::vector<int>{152, 50, 240, 240}));
    // The left edge runs between two corners, from 50 + 8 = 58 over 40 - 16 = 24 pixels.
    EXPECT_EQ((std::vector<int>{rects[4].y0, rects[4].y1 - rects[4].y0, rects[4].dtdy}),
              (std::vector<int>{58, 24, 0}))
        << "the left edge, no vertical step";
    Mark();
    // Two corners of 8 pixels need a width of 16, so at 15 no piece is drawn at all.
    Book_DrawPanelFrame(100, 50, 15, 40);
    EXPECT_TRUE(TexRects(Written()).empty());
}

TEST_F(BookDraw, ALetteredWordSkipsWhatTheSheetDoesNotHoldButKeepsItsPlace) {
    Mark();
    Book_DrawLetterWord(100, 20, 0, "ab C!z");
    const std::vector<TexRect> rects = TexRects(Written());
    ASSERT_EQ(rects.size(), 3u) << "a, b and z; the space, the capital and the mark draw nothing";
    EXPECT_EQ(rects[0].x0, 100);
    EXPECT_EQ(rects[1].x0, 119);
    // Places are 19 pixels apart and skipped characters take theirs too, so z, at index 5, starts
    // at 195.
    EXPECT_EQ(rects[2].x0, 100 + 5 * 19);
    EXPECT_EQ(rects[1].s, 20 * 32) << "b is the second glyph of its row";
    Mark();
    Book_DrawLetterWord(290, 20, 1, "ab");
    // Here 290 is the middle of the word. Two letters are 19 + 20 = 39 wide, and half of that is
    // cut to 19, so the first starts at 271.
    EXPECT_EQ(TexRects(Written())[0].x0, 290 - 39 / 2);
}

// The x of every scissor box the frame set.
std::vector<int> ScissorXs(const std::vector<DisplayCommand>& commands) {
    std::vector<int> xs;
    for (const DisplayCommand& c : commands) {
        if ((c.w0 >> 24) == 0xED) {
            // The box's x is a 12-bit field in quarter pixels, hence the division by 4.
            xs.push_back(static_cast<int>((c.w0 >> 12) & 0xFFF) / 4);
        }
    }
    return xs;
}

TEST_F(BookDraw, ThePreviewMovesLeftWhileATypeSearchsResultsShow) {
    gBook.mode = BOOK_MODE_LIST;
    for (const auto& [shown, x] : {std::pair{0, 453}, {1, 398}}) {
        mRecord.resultListShown = shown;
        Mark();
        Book_Draw(1);
        const std::vector<int> xs = ScissorXs(Written());
        EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << "results " << shown;
        // The icon's box at 506 must be there with the results shown and absent without them, so
        // both directions are checked.
        EXPECT_EQ(std::find(xs.begin(), xs.end(), 506) != xs.end(), shown != 0) << "the search icon's box";
    }
}

TEST_F(BookDraw, EveryRowOfALetteredListIsMarkedWithItsLetter) {
    gBook.mode = BOOK_MODE_LIST;
    mRecord.listKind = BOOK_LIST_FORMS_LETTER;
    // The forms' ids do not run on: 201 is the letter a, while b and c are 254 and 255.
    mRecord.formIds[0] = 201;
    mRecord.formIds[1] = 254;
    mRecord.formIds[2] = 255;
    std::uint16_t* rows[3] = {&mRecord.formIds[0], &mRecord.formIds[1], &mRecord.formIds[2]};
    // gBookList points at an array local to this test, so it is cleared at the end before the
    // array goes away.
    gBookList = rows;
    gBookListCount = 3;
    LabLib_ListInit(&gLabSharedList, 3, 3, 64, 30, 15, 12, 42, 42, 0xF00, 70);
    Mark();
    Book_Draw(1);
    std::vector<std::pair<int, int>> letters;
    for (const TexRect& r : TexRects(Written())) {
        if (r.x0 == 484) {
            // Texture positions are in 1/32 of a pixel and the letters lie 20 pixels apart on the
            // sheet, so 0, 20 and 40 are the first three. The rows are 30 pixels apart.
            letters.emplace_back(r.y0, r.s / 32);
        }
    }
    EXPECT_EQ(letters, (std::vector<std::pair<int, int>>{{68, 0}, {98, 20}, {128, 40}})) << "a, b and c";
    gBookList = nullptr;
}

} // namespace
} // namespace KorvaneTest
