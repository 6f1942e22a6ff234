// The creature book frame by frame: the modes' transitions, the input held back while panels move
// or a cry is due, the failed type search's timing, the panels' flip and the sliding row cursor.

#include "BookFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// These bits match the layout of the held and pressed words in PadState.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x20;
constexpr std::uint16_t kR = 0x10;
constexpr std::uint16_t kDown = 0x400;

// Kept at file scope so that the listener, a lambda without captures, can reach it.
std::vector<std::int32_t> sCues;

// Starts each test with the number list at rest on species 3, with 3, 9 and 12 owned. The video
// rate is fixed at 60 because the tests count exact frames and pixels per frame.
class BookModes : public BookTest {
  protected:
    BookModes() {
        Video_SetFramesPerSecondForTests(60);
        Sound_SetCueListenerForTests([](int32_t cue) { sCues.push_back(cue); });
        sCues.clear();
        Dex(3, 2);
        Dex(9, 2);
        Dex(12, 2);
        Load();
        // Set before the lists are built, since the cursor is placed on the species current at
        // that moment.
        gBook.currentSpecies = 3;
        Lists(BOOK_LIST_NUMBER);
        Book_InitColumns();
        Book_InitPanels();
        // A known starting value, so that a later change must come from a button.
        gLabNextScreen = BOOK_STAY;
    }
    // The listener, the video rate and the pad state are global and would otherwise carry over
    // into the next test.
    ~BookModes() override {
        Sound_SetCueListenerForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
        gPadStates[0] = PadState{};
    }
    // One frame with these buttons freshly pressed (and held).
    void Frame(std::uint16_t buttons = 0) {
        // Both words are cleared again after the update, so every call with a button counts as a
        // new press. Two calls of Frame(kR) in a row are two presses, not one press held.
        PadState& pad = gPadStates[0];
        pad.pressed = static_cast<std::uint16_t>(buttons & ~pad.held);
        pad.held = buttons;
        Book_Update();
        pad.pressed = 0;
        pad.held = 0;
    }
    // Frames until every panel is open again.
    int Settle() {
        // The bound of 100 frames ends the loop even if a panel never opens. With all panels open
        // already, the result is 0.
        int n = 0;
        while (Book_PanelsOpen() == 0 && n < 100) {
            Frame();
            ++n;
        }
        // The lock and the redraw counters are cleared by hand, so that the next press is not held
        // back by what the transition left behind.
        gBook.inputLock = 0;
        std::fill(std::begin(gBook.redraw), std::end(gBook.redraw), 0);
        return n;
    }
    // Swapping empties sCues, so each call returns only the cues played since the last one.
    static std::vector<std::int32_t> TakeCues() {
        std::vector<std::int32_t> cues;
        cues.swap(sCues);
        return cues;
    }
};

// B leads one level back: from the menu, the search or the species page to the list, and from the
// list out to the Lab's front screen. Each mode change moves panels, so Settle must run before the
// next button is taken.
TEST_F(BookModes, TheButtonsLeadFromModeToModeAsTheTableSays) {
    Frame(kR);
    EXPECT_EQ(gBook.mode, BOOK_MODE_ORDER_MENU);
    Settle();
    Frame(kB);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST);
    Settle();
    Frame(kL);
    EXPECT_EQ(gBook.mode, BOOK_MODE_TYPE_SEARCH);
    Settle();
    Frame(kB);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST);
    Settle();
    TakeCues();
    Frame(kA);
    EXPECT_EQ(gBook.mode, BOOK_MODE_SPECIES_PAGE);
    EXPECT_EQ(gBook.button, BOOK_BUTTON_ZOOM);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{71}));
    Settle();
    Frame(kA);
    EXPECT_EQ(gLabNextScreen, BOOK_TO_ZOOM);
    // Reset by hand, since the book is not really left and the zoom request would still stand at
    // the later check.
    gLabNextScreen = BOOK_STAY;
    Frame(kB);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST);
    Settle();
    TakeCues();
    Frame(kB);
    EXPECT_EQ(gLabNextScreen, BOOK_TO_LAB_FRONT);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{86}));
}

// A single moving panel is enough to block input. With a delay of 3, the first three presses of R
// are lost, the third on the very frame the delay reaches 0, and the fourth opens the menu.
TEST_F(BookModes, NoInputWhilePanelsFlipOrACryIsDue) {
    Book_ReopenPanel(2);
    Frame(kR);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST) << "a panel is moving";
    Settle();
    gBook.cryDelay = 3;
    Frame(kR);
    Frame(kR);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST) << "the cry is due";
    Frame(kR);
    EXPECT_EQ(gBook.cryDelay, 0);
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST) << "the frame of the cry takes no input either";
    Frame(kR);
    EXPECT_EQ(gBook.mode, BOOK_MODE_ORDER_MENU);
}

TEST_F(BookModes, APanelShrinksInHeightThenWidthAndGrowsBack) {
    Book_ReopenPanel(1);
    std::vector<std::pair<int, int>> sizes;
    const int frames = Settle();
    EXPECT_EQ(frames, 8 + 1 + 9) << "eight steps closing, one closed, nine opening at 60 frames a second";
    // The first round ran through Book_Update to count frames. This second one steps the panels
    // directly, so that the size after each step can be recorded.
    Book_ReopenPanel(1);
    for (int i = 0; i < 18; ++i) {
        Book_StepPanels();
        sizes.emplace_back(gBook.panels[1].w, gBook.panels[1].h);
    }
    // Steps 7, 6, 5 (height shrinking), 4..0 (width shrinking), then closed at 16 x 32.
    EXPECT_EQ(sizes[0], (std::pair<int, int>{276, 16 + 155}));
    // Height shrinks from 222 to 16 over four steps, 206 pixels in quarters: step 7 leaves three
    // quarters, 154.5, rounded to 155 above the 16. Width then goes from 276 to 16 in the same
    // way.
    EXPECT_EQ(sizes[3], (std::pair<int, int>{276, 16}));
    EXPECT_EQ(sizes[7], (std::pair<int, int>{16, 16}));
    EXPECT_EQ(sizes[8], (std::pair<int, int>{16, 32}));
    EXPECT_EQ(sizes[17], (std::pair<int, int>{276, 222}));
    EXPECT_EQ(gBook.panels[1].x, 305);
}

// Follows messageTimer through its three stages: it counts down from 24 while the message speaks,
// rests at -1 until a key comes, then runs from -15 while input is still refused.
TEST_F(BookModes, AFailedSearchSpeaksForTwentyFourFramesWaitsForAKeyThenIgnoresAAndB) {
    gBookData.column0[0] = 5;
    gBookData.column1[0] = 6; // no species of these two
    Frame(kL);
    Settle();
    for (int row = 1; row <= 2; ++row) {
        Frame(kDown);
        // A press during the slide might be lost, so each row is reached at rest before the next
        // Down.
        while (gBook.slider.motion != 0) {
            Frame();
        }
    }
    ASSERT_EQ(gBook.slider.selected, 2);
    // Drops the cues of moving the cursor, leaving only those from the A press through the
    // countdown.
    TakeCues();
    Frame(kA);
    EXPECT_EQ(gBook.searchCountdown, 33);
    for (int i = 0; i < 33; ++i) {
        Frame();
    }
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{76, 79}));
    EXPECT_EQ(gBook.messageTimer, 24);
    for (int i = 0; i < 24; ++i) {
        Frame();
    }
    EXPECT_EQ(gBook.messageTimer, -1) << "the message waits for a key";
    Frame();
    EXPECT_EQ(gBook.messageTimer, -1);
    Frame(kDown);
    EXPECT_EQ(gBook.messageTimer, -15);
    int ignored = 0;
    // The count includes the B that gets through, so 14 means thirteen refused and one taken. The
    // limit of 40 keeps the loop from hanging if none is taken.
    while (gBook.mode == BOOK_MODE_TYPE_SEARCH && ignored < 40) {
        Frame(kB);
        ++ignored;
    }
    EXPECT_EQ(ignored, 14) << "B taken on the fifteenth frame, the key's own counted";
    EXPECT_EQ(gBook.mode, BOOK_MODE_LIST);
}

// With three rows counted and the cursor on row 1, going up must start no motion, while going down
// works as usual.
TEST_F(BookModes, TheFirstGenerationsOrderMenuNeverReachesRowZero) {
    UseGame(1);
    mRecord.listKind = BOOK_LIST_NUMBER;
    Book_SetMode(BOOK_MODE_ORDER_MENU);
    EXPECT_EQ(gBook.slider.count, 3);
    EXPECT_EQ(gBook.slider.selected, 1);
    Book_SliderUp(1);
    EXPECT_EQ(gBook.slider.motion, 0);
    Book_SliderDown();
    EXPECT_EQ(gBook.slider.motion, 2);
    Book_StepSlider();
    EXPECT_EQ(gBook.slider.y, 145 + 13) << "13 pixels a frame at 60";
    for (int i = 0; i < 4; ++i) {
        Book_StepSlider();
    }
    EXPECT_EQ(gBook.slider.selected, 2);
    // Rows stand 50 pixels apart, from 145 to 195. Four steps of 13 would make 52, so the cursor
    // is set on the row's exact place instead of running past it.
    EXPECT_EQ(gBook.slider.y, 195);
}

} // namespace
} // namespace KorvaneTest
