// The title screen's pieces over records of the test's own: the diagonal reveal and its tiles, the
// prompt's confirm blink, the stored picture index and the scrolling notice.

#include "../ui_library/UiDrawingFixture.h"
#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/Text.h"
#include "game/fragments/title/Title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Start only arms the sweep; each update then advances it one diagonal. The top-left tile is 14
// rows and 19 columns from the bottom-right one, so it begins 33 updates after it, and five levels
// per tile give 33 + 5 = 38.
TEST(TitleReveal, SweepsFromTheBottomRightTileToTheTopLeftAndStoresTheTarget) {
    TitleScreen title{};
    title.reveal.current = 0;
    title.reveal.target = 2;
    Title_StartReveal(&title);
    ASSERT_EQ(title.reveal.state, 1);
    Title_UpdateReveal(&title);
    EXPECT_EQ(title.reveal.levels[14][19], 1);
    EXPECT_EQ(title.reveal.levels[14][18], 0);
    EXPECT_EQ(title.reveal.levels[0][0], 0);
    // Starts at 1 because the update checked above already counts as the first frame.
    int frames = 1;
    // The cap ends the loop if the state never leaves 1, so a stuck reveal fails the count below
    // instead of hanging.
    while (title.reveal.state == 1 && frames < 400) {
        Title_UpdateReveal(&title);
        ++frames;
    }
    EXPECT_EQ(frames, 38) << "the top-left tile starts at 33 and takes five frames";
    EXPECT_EQ(title.reveal.current, 2);
    // Finishing also writes the target into the unlock flags, the byte from which the earned
    // picture is later saved.
    EXPECT_EQ(title.unlockFlags[6], 2);

    // Nothing to reveal when the shown picture is the earned one or a later one.
    TitleScreen shown{};
    shown.reveal.current = 2;
    shown.reveal.target = 1;
    Title_StartReveal(&shown);
    EXPECT_EQ(shown.reveal.state, 0);
}

TEST(TitleReveal, AStoredIndexPastThePicturesStandsForTheFirst) {
    // 2 is the last valid picture, so 3 tests the first value past it and 255 the largest a byte
    // can hold.
    const std::pair<std::uint8_t, std::int16_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {255, 0}};
    for (const auto& [stored, index] : cases) {
        EXPECT_EQ(Title_PictureIndex(stored), index) << static_cast<int>(stored);
    }
}

TEST(TitlePrompt, TheConfirmBlinkLastsLongerWhileTheStartCountdownRuns) {
    struct Case {
        std::int32_t fps;
        std::int32_t countdown;
        // Updates spent in the confirm state, counting the one that switches to the fade-out.
        int frames;
    };
    // The limit, then the frames until the blink's alpha is at 255 again.
    for (const Case c : {Case{60, 5, 38}, Case{50, 5, 33}, Case{60, 0, 13}}) {
        // Gives each case its own trace number: 6005, 5005 and 6000.
        SCOPED_TRACE(c.fps * 100 + c.countdown);
        Video_SetFramesPerSecondForTests(c.fps);
        TitleScreen title{};
        title.startCountdown = c.countdown;
        // Without this flag Title_StartConfirm leaves the prompt hidden, as the last check of this
        // test shows.
        title.prompt.flags = TITLE_PROMPT_STANDARD;
        Title_StartConfirm(&title);
        int frames = 0;
        while (title.prompt.state == TITLE_PROMPT_CONFIRM && frames < 200) {
            Title_UpdatePrompt(&title);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(title.prompt.state, TITLE_PROMPT_FADE_OUT);
        // The fade-out takes fps x 2 / 5 frames.
        frames = 0;
        while (title.prompt.state == TITLE_PROMPT_FADE_OUT && frames < 200) {
            Title_UpdatePrompt(&title);
            ++frames;
        }
        // Integer arithmetic: 24 frames at 60 fps, 20 at 50.
        EXPECT_EQ(frames, c.fps * 2 / 5);
        EXPECT_EQ(title.prompt.alpha, 0);
    }
    // The frame rate is shared state that outlives the test. The checks above are all EXPECT,
    // which do not return early, so this line is reached even when a case fails.
    Video_SetFramesPerSecondForTests(0);

    // Another controller type never shows the prompt.
    TitleScreen other{};
    Title_StartPrompt(&other);
    Title_StartConfirm(&other);
    EXPECT_EQ(other.prompt.state, TITLE_PROMPT_HIDDEN);
}

class TitleDrawing : public ::testing::Test {
  protected:
    TitleDrawing() {
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Marked after the render target is set, so Drawn() leaves out the commands that setting
        // it may have written.
        mMark = gDlCursor;
    }
    ~TitleDrawing() override { Screen_ResetForTests(); }

    std::vector<DisplayCommand> Drawn() const { return DisplayListReader::Run(mMark, gDlCursor); }

    FrameList mFrame;
    // A member, not a constructor local, because its address is handed to the renderer and must
    // stay valid while the test draws.
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
    // One block of 512 bytes per tile, stored row by row.
    std::vector<std::uint8_t> mPicture = std::vector<std::uint8_t>(TITLE_TILE_ROWS * TITLE_TILE_COLUMNS * 512);
};

// Level 5 is a finished tile, lower levels are still fading. The fading tiles follow in row order,
// so (0, 0) comes before (14, 18) although its level is lower.
TEST_F(TitleDrawing, FinishedTilesComeFirstThenTheFadingOnesWithTheirAlpha) {
    TitleReveal reveal{};
    reveal.state = 1;
    reveal.target = 1;
    reveal.pictures[1] = mPicture.data();
    reveal.levels[14][19] = 5;
    reveal.levels[14][18] = 2;
    reveal.levels[0][0] = 1;
    Title_DrawRevealTiles(&reveal);
    std::vector<std::uint64_t> textures;
    std::vector<std::uint32_t> alphas;
    for (const DisplayCommand& c : Drawn()) {
        // The top byte of w0 is the command. Texture addresses and alphas go to separate lists, so
        // the order within each can be compared exactly.
        if ((c.w0 >> 24) == 0xFD) {
            textures.push_back(c.w1);
        } else if ((c.w0 >> 24) == 0xFB) {
            alphas.push_back(static_cast<std::uint32_t>(c.w1 & 0xFF));
        }
    }
    const auto tile = [this](int row, int column) {
        // A row is 20 tiles of 512 bytes, hence 10240. Tile (14, 18) lies at 143360 + 9216 =
        // 152576.
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mPicture.data() + row * 10240 + column * 512));
    };
    EXPECT_EQ(textures, (std::vector<std::uint64_t>{tile(14, 19), tile(0, 0), tile(14, 18)}));
    // Alpha is 51 per level, so levels 1 and 2 give 51 and 102. The finished tile adds no entry.
    EXPECT_EQ(alphas, (std::vector<std::uint32_t>{51, 102}));
}

class TitleNotice : public UiDrawingTest {
  protected:
    ~TitleNotice() override {
        // The scroll position is a global that drawing changes, so it is put back for the tests
        // that follow.
        gTitleNoticeX = 160;
        Pad_ResetForTests();
    }
};

TEST_F(TitleNotice, ScrollsTwoPixelsAFrameAndWrapsByItsWidthAndTheGap) {
    Load();
    ASSERT_TRUE(InstallMessageGroup(22, {"WWWWW"}));
    TestFont font;
    ASSERT_TRUE(InstallTestFont(font, 16));
    TitleScreen title{};
    title.bandX = 0;
    title.bandY = 400;
    title.bandWidth = 640;
    title.bandHeight = 24;
    title.lineY = 404;
    const std::int32_t width = Text_Measure(16, 0, "WWWWW");
    ASSERT_GT(width, 10);
    // Placed so that the first draw only scrolls and the second wraps. With a width of 50, x goes
    // from -44 to -46, then to -48 + 50 + 120 = 122.
    gTitleNoticeX = 6 - width;
    Title_DrawNotice(&title);
    EXPECT_EQ(gTitleNoticeX, 4 - width);
    // Two pixels further it would reach the text's width: one text and the gap further right.
    Title_DrawNotice(&title);
    EXPECT_EQ(gTitleNoticeX, 2 - width + width + 120);
    const std::vector<DisplayCommand> drawn = Drawn();
    // The band's origin and size become corner coordinates: 400 + 24 = 424.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), Scissor(0, 400, 640, 424)), drawn.end());
    EXPECT_EQ(drawn.back(), Scissor(0, 0, 640, 480)) << "the scissor is reset at the end";
}

class TitleChooser : public UiDrawingTest {
  protected:
    ~TitleChooser() override {
        // The format table is global, so the formats written by the cases are cleared again.
        std::memset(gTitleChooserFormats, 0, sizeof gTitleChooserFormats);
    }
};

// The formats are the cartridge's data: only a single conversion of the kind each part passes is
// used, so no format can make the line read an argument it was not given.
TEST_F(TitleChooser, FormatsFromTheDataPassOnlyTheConversionTheirPartGives) {
    Load();
    // The name is the message after the chooser index, so index 0 reads "one" and index 1 "two";
    // "zero" must never appear.
    ASSERT_TRUE(InstallMessageGroup(22, {"zero", "one", "two"}));
    struct Case {
        const char* index;
        const char* name;
        std::int32_t chooserIndex;
        const char* line;
    };
    // A format with a wrong conversion or more than one is dropped and the plain number or name is
    // printed: "%d%d" with index 1 gives "1". A format without conversions is copied as it is, so
    // an empty one adds nothing.
    const Case cases[] = {
        {"No.%03d", " %s", 0, "No.000 one"},
        {"%5x%%", "", 1, "    1%"},
        {"%s%s", "%n", 0, "0one"},
        {"%d%d", "%s %d", 1, "1two"},
        {"ABCDEFGHIJKLMNOP", "%d", 0, "ABCDEFGHIJKLMNOPone"},
    };
    for (const Case& c : cases) {
        // Copies the terminator only if it fits in 16 bytes. The 16-letter format fills its slot
        // without one, so the reader has to stop at the slot's end rather than run into the next
        // format.
        std::memcpy(gTitleChooserFormats[0], c.index, std::min<std::size_t>(16, std::strlen(c.index) + 1));
        std::memcpy(gTitleChooserFormats[1], c.name, std::min<std::size_t>(16, std::strlen(c.name) + 1));
        TitleScreen title{};
        title.chooserIndex = c.chooserIndex;
        char line[128];
        Title_ChooserLine(&title, line, sizeof line);
        EXPECT_STREQ(line, c.line) << c.index << " / " << c.name;
    }
}

} // namespace
} // namespace KorvaneTest
