// Demo control's limits at 60 and 50 frames a second, the buttons that end demo play, the single
// fade, the ticker's wrap, and the stopwatch: pausing, sliding in and its digits.

#include "MgScreenFixture.h"

#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Steps the demo control, the ticker and the stopwatch one update or draw at a time, then compares
// the globals they leave and the rectangles they draw. The tests set the fade state by hand, so
// they decide when the screen counts as clear, fading in or covered. Controller one is set the
// same way, through gPadStates[0]. All of this lives in globals that outlast a test, so the
// destructor puts back the held buttons, the ticker and the stopwatch for the next one.
class MgDemoTest : public MgScreenTest {
  protected:
    ~MgDemoTest() override {
        gPadStates[0].held = 0;
        gMgTimer = MgTimer{};
        gMgTimerLimit = 0.0f;
        gMgTimerSecondsScale = 0.0f;
        std::memset(gMgTimerDigitEntries, 0, sizeof gMgTimerDigitEntries);
        gMgDemoTickerX = 160;
    }
    // Updates until the fade-out starts; the count of updates, or -1.
    static int UpdatesToFade(MgDemoControl* demo, int most) {
        // Counts from 1, so the update that starts the fade is included: a limit of 600 gives 600,
        // not 599. Each update on the way, that one too, must return 0.
        for (int u = 1; u <= most; ++u) {
            EXPECT_EQ(MgDemo_Update(demo), 0);
            if (Screen_GetFadeState() == SCREEN_FADE_OUT) {
                return u;
            }
        }
        return -1;
    }
};

TEST_F(MgDemoTest, DemoPlayEndsAtItsLimitWithAFadeAndReportsOnceCovered) {
    // The argument 20 becomes 600 updates at 60 frames a second and 500 at 50: 30 or 25 updates a
    // unit, half the frame rate.
    for (const auto& [fps, limit] : {std::pair{60, 600}, std::pair{50, 500}}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        // The first pass ends with the screen covered; the second has to start from a clear one.
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        MgDemoControl demo{};
        MgDemo_Init(&demo);
        EXPECT_EQ(MgDemo_Update(&demo), 0) << "not running";
        EXPECT_EQ(demo.elapsed, 0);
        MgDemo_Start(&demo, 20);
        EXPECT_EQ(demo.limit, limit);
        EXPECT_EQ(UpdatesToFade(&demo, 1000), limit);
        EXPECT_EQ(demo.elapsed, limit);
        EXPECT_NE(demo.flags & MG_DEMO_FADING, 0);
        // Starting the fade does not end the demo: the update returns 0 until the screen is
        // covered, a state set by hand here.
        EXPECT_EQ(MgDemo_Update(&demo), 0) << "still fading";
        Screen_SetFadeState(SCREEN_FADE_COVERED);
        EXPECT_EQ(MgDemo_Update(&demo), 1);
    }
}

TEST_F(MgDemoTest, AOrBOrStartHeldOnControllerOneEndsDemoPlayOnceTheScreenIsClear) {
    struct Case {
        std::uint16_t held;
        int fadeAt; // -1: never within 30 updates
    };
    // On the N64 controller 0x8000 is A, 0x4000 B and 0x1000 Start; Z (0x2000) and the four
    // directions (0x0F00) must do nothing. Thirty updates stay far below the limit that 20 gives,
    // so a fade within them comes from the button.
    for (const Case c : {Case{0x8000, 1}, Case{0x4000, 1}, Case{0x1000, 1}, Case{0x2000, -1}, Case{0x0F00, -1}}) {
        SCOPED_TRACE(c.held);
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        MgDemoControl demo{};
        MgDemo_Init(&demo);
        MgDemo_Start(&demo, 20);
        gPadStates[0].held = c.held;
        EXPECT_EQ(UpdatesToFade(&demo, 30), c.fadeAt);
    }
    // While a fade-in still runs, A does nothing and the time stands.
    Screen_SetFadeState(SCREEN_FADE_IN);
    MgDemoControl demo{};
    MgDemo_Init(&demo);
    MgDemo_Start(&demo, 20);
    gPadStates[0].held = 0x8000;
    EXPECT_EQ(MgDemo_Update(&demo), 0);
    EXPECT_EQ(demo.elapsed, 0);
    EXPECT_EQ(demo.flags & MG_DEMO_FADING, 0);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_IN);
}

TEST_F(MgDemoTest, ExitingTwiceStartsOneFade) {
    MgDemoControl demo{};
    MgDemo_Init(&demo);
    MgDemo_Start(&demo, 20);
    MgDemo_Exit(&demo);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
    // Back to clear by hand, so that a second fade would show: the state would read
    // SCREEN_FADE_OUT again.
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    MgDemo_Exit(&demo);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_CLEAR) << "no second fade";
}

TEST_F(MgDemoTest, TheTickerKeepsItsTwoCopiesSixtyPixelsApartAndWraps) {
    TestFont font;
    ASSERT_TRUE(InstallTestFont(font, 2));
    ASSERT_TRUE(InstallMessageGroup(22, {"WWWW"}));
    ASSERT_EQ(Message_LoadGroup(22), 1);
    const int w = Text_MeasureF(2, 0, "%s", "WWWW");
    ASSERT_GT(w, 30);
    gMgDemoTickerX = 2 - w;
    // One pixel to the left a draw. After -w the next step would be -w - 1, and adding the w + 60
    // between the copies gives 59: the first copy takes the place the second had reached, so
    // nothing jumps.
    const int wantX[] = {1 - w, -w, 59, 58};
    for (int x : wantX) {
        MgDemo_DrawTicker();
        EXPECT_EQ(gMgDemoTickerX, x);
    }
    // The two copies, w + 60 pixels apart.
    Mark();
    MgDemo_DrawTicker();
    // Four glyphs a copy, so glyph 4 opens the second one.
    const std::vector<DrawnRect> glyphs = TexRectsOf(Drawn());
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(glyphs[4].x0 - glyphs[0].x0, w + 60);
}

TEST_F(MgDemoTest, APausedStopwatchNeitherCountsNorChangesItsHundredths) {
    MgTimer_Init();
    MgTimer_Tick(0);
    EXPECT_EQ(gMgTimer.frames, 0) << "not running";
    MgTimer_Start();
    for (int i = 0; i < 5; ++i) {
        MgTimer_Tick(0);
    }
    EXPECT_EQ(gMgTimer.frames, 5);
    gMgTimer.hundredths = 123; // no random draw gives this
    MgTimer_Tick(1);
    EXPECT_EQ(gMgTimer.frames, 5);
    EXPECT_EQ(gMgTimer.hundredths, 123);
    // Running again, this tick replaces the 123 and makes the sixth count; the tick after Stop
    // adds none.
    MgTimer_Tick(0);
    EXPECT_LT(gMgTimer.hundredths, 100);
    MgTimer_Stop();
    MgTimer_Tick(0);
    EXPECT_EQ(gMgTimer.frames, 6);
}

TEST_F(MgDemoTest, TheStopwatchSlidesInAndShowsMinutesModuloAHundred) {
    // Entry e of group 441 is 1 + e rows high, so each drawn rectangle tells its entry.
    std::vector<SyntheticImage> images;
    for (int e = 0; e < 13; ++e) {
        images.push_back(MakeImage(8, static_cast<std::uint16_t>(1 + e), 0, 2));
    }
    ASSERT_TRUE(InstallImageGroup(MG_TIMER_IMAGE_GROUP, images));
    MgTimer_Init();
    // With digit d mapped to entry d, a rectangle's height less one reads back as the digit.
    for (int d = 0; d < MG_TIMER_DIGITS; ++d) {
        gMgTimerDigitEntries[d] = d;
    }
    gMgTimerLimit = 1e9f;
    gMgTimerSecondsScale = 0.01f;
    MgTimer_Draw();
    EXPECT_TRUE(Written().empty()) << "hidden";

    MgTimer_Show();
    // Each draw takes a quarter off x: 240 is three quarters of 320, then come 180 and 135.
    const float slide[] = {240.0f, 180.0f, 135.0f};
    for (float x : slide) {
        MgTimer_Draw();
        EXPECT_FLOAT_EQ(gMgTimer.x, x);
    }
    gMgTimer.x = 1.5f; // a step of 0.375 is dropped
    MgTimer_Draw();
    EXPECT_FLOAT_EQ(gMgTimer.x, 1.5f);

    // 6,125.03 seconds at 60 frames a second: 102 minutes shown as 02, 05 seconds, hundredths 03.
    gMgTimer.x = 0.0f;
    // 183751 / 30 = 6125.03, so one count is worth a thirtieth of a second here. 6125 is 102 x 60
    // + 5, and the fraction left over gives the hundredths.
    gMgTimer.frames = 183751;
    gMgTimer.hundredths = 0;
    Mark();
    MgTimer_Draw();
    const std::vector<DrawnRect> rects = TexRectsOf(Drawn());
    ASSERT_EQ(rects.size(), 9u);
    // In drawing order: the three digit pairs from left to right, entries 10 and 11 in the gaps
    // between the pairs, then entry 12 above and to the left.
    const struct {
        int x, y, entry;
    } want[] = {{121, 164, 0}, {131, 164, 2},  {149, 164, 0},  {159, 164, 5}, {178, 164, 0},
                {188, 164, 3}, {142, 164, 10}, {171, 164, 11}, {96, 147, 12}};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].x0, want[i].x);
        EXPECT_EQ(rects[i].y0, want[i].y);
        EXPECT_EQ(rects[i].y1 - rects[i].y0, want[i].entry + 1);
    }
}

} // namespace
} // namespace KorvaneTest
