/*
 * Checks the profiler by setting the clock, calling its mark functions and reading back what it
 * draws. The fill commands a draw adds to the display list are turned into pixel rectangles, which
 * the tests compare with positions worked out from the mark times. The last test also covers the
 * printed time lines, the stopwatch and the millisecond wait.
 */
#include "game/core/Debug.h"

#include "../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"

#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TimerDriver.h"
#include "port/runtime/Timers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace KorvaneTest {
namespace {

// Clock ticks in a millisecond, so a pixel at three a millisecond is 15,625 ticks.
constexpr std::uint64_t kMs = 46875;

struct Rect {
    std::int32_t x0, y0, x1, y1;
    std::uint16_t colour;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") " << std::hex << r.colour
               << std::dec;
}

// The fill rectangles in pixels of the picture, each with the fill colour before it.
std::vector<Rect> Rects(const std::vector<DisplayCommand>& list) {
    std::vector<Rect> rects;
    std::uint16_t colour = 0;
    for (const DisplayCommand& c : list) {
        // 0xF7 sets the fill colour and 0xF6 fills a rectangle, so the colour is carried over to
        // the rectangles that follow it.
        if ((c.w0 >> 24) == 0xF7) {
            colour = static_cast<std::uint16_t>(c.w1);
        } else if ((c.w0 >> 24) == 0xF6) {
            // Corners are fields with two fraction bits, which the shifts by 14 and 2 drop: an x
            // of 30 is stored as 120 and comes back as 30. The first corner lies in w1, the second
            // in w0.
            rects.push_back({static_cast<std::int32_t>(c.w1 >> 14 & 0x3FF), static_cast<std::int32_t>(c.w1 >> 2 & 0x3FF),
                             static_cast<std::int32_t>(c.w0 >> 14 & 0x3FF), static_cast<std::int32_t>(c.w0 >> 2 & 0x3FF),
                             colour});
        }
    }
    return rects;
}

class Profiler : public ::testing::Test {
  protected:
    Profiler() {
        Port::ResetRuntimeForTests();
        Profiler_Reset();
        Profiler_ResetPeak();
        Screen_ResetForTests();
        // One millisecond ahead of the clock, so that the first At(0) moves it forward.
        mStart = port_osGetTime() + kMs;
    }
    ~Profiler() override {
        Profiler_Reset();
        Profiler_ResetPeak();
        Screen_ResetForTests();
        Port::ResetRuntimeForTests();
    }

    // The clock moves to the frame's start plus the offset, then the mark reads it (1,000 ticks on).
    void At(std::uint64_t offset) { Port::SetClockAtRetrace(mStart + offset); }

    // A main-thread frame from mStart: request taken at `taken`, processed from `processing` to `shown`.
    void MainFrame(std::uint64_t taken, std::uint64_t processing, std::uint64_t shown,
                   const std::vector<std::uint64_t>& audio = {}) {
        At(0);
        Profiler_MarkMain(0);
        for (std::uint64_t a : audio) {
            At(a);
            Profiler_MarkAudio();
        }
        At(taken);
        Profiler_MarkMain(1);
        At(processing);
        Profiler_MarkMain(2);
        At(shown);
        Profiler_MarkMain(3);
        mStart += shown + kMs;
    }

    std::vector<Rect> Draw(std::int32_t flag) {
        DisplayCommand* mark = gDlCursor;
        Profiler_Draw(flag);
        return Rects(mList.Since(mark));
    }

    FrameList mList;
    std::uint64_t mStart = 0;
};

// Four steps of 49 pixels from x 30, about 16.3 ms each at three pixels a millisecond; together
// they span the 65 ms a view can show.
const std::vector<Rect> kGrid = {
    {30, 220, 78, 222, 0x2ABF}, {79, 220, 127, 222, 0xFFCB}, {128, 220, 176, 222, 0xFBCB}, {177, 220, 225, 222, 0xF94B}};

std::vector<Rect> WithGrid(std::vector<Rect> rects) {
    rects.insert(rects.end(), kGrid.begin(), kGrid.end());
    return rects;
}

// x is 30 + 3 x milliseconds, held to 30..225: 70 ms would give 240 but stops at 225. Fifty ticks
// short of 65 ms gives 224, so part pixels are cut, not rounded.
TEST_F(Profiler, TimesMapToThreePixelsAMillisecondUpTo65) {
    const struct {
        std::int64_t ticks;
        std::int32_t x;
    } cases[] = {{0, 30}, {-5 * static_cast<std::int64_t>(kMs), 30}, {static_cast<std::int64_t>(kMs), 33},
                 {static_cast<std::int64_t>(10 * kMs), 60}, {static_cast<std::int64_t>(65 * kMs) - 50, 224},
                 {static_cast<std::int64_t>(65 * kMs), 225}, {static_cast<std::int64_t>(70 * kMs), 225}};
    const std::uint64_t start = 1000 * kMs;
    for (const auto& c : cases) {
        EXPECT_EQ(Profiler_TimeToX(start + c.ticks, start), c.x) << c.ticks;
    }
}

TEST_F(Profiler, TheViewsDrawTheLastFramesMarksAsBars) {
    const struct {
        std::uint64_t ms;
        void (*mark)();
    } steps[] = {
        {0, [] { Profiler_MarkMain(0); }},  {2, [] { Profiler_MarkTask(0); }},  {3, Profiler_MarkAudio},
        {5, Profiler_MarkAudio},            {6, Profiler_MarkTaskExtra},        {7, Profiler_MarkTaskExtra},
        {8, [] { Profiler_MarkTask(1); }},  {10, [] { Profiler_MarkMain(1); }}, {12, [] { Profiler_MarkMain(2); }},
        {20, [] { Profiler_MarkMain(3); }}, {70, [] { Profiler_MarkTask(2); }},
        // The next frame's records, which are not drawn yet.
        {71, [] { Profiler_MarkMain(0); }}, {72, [] { Profiler_MarkTask(0); }},
    };
    for (const auto& step : steps) {
        At(step.ms * kMs);
        step.mark();
    }

    // Main marks 0 and 1 at 0 and 10 ms give 30..60, marks 2 and 3 at 12 and 20 ms give 66..90,
    // and the audio pair at 3 and 5 ms gives 39..45 on the lower row. The white marker stands at
    // the end, 90.
    EXPECT_EQ(Draw(1), WithGrid({{30, 211, 226, 220, 0x0001},
                                 {30, 212, 60, 215, 0x07C1},
                                 {66, 212, 90, 215, 0x07FF},
                                 {39, 216, 45, 219, 0xF83F},
                                 {90, 211, 90, 219, 0xFFFF}}));
    // Task marks at 2 and 8 ms give 36..54, the stretch from 8 to 70 ms runs from 54 to the limit
    // of 225, and the extra pair at 6 and 7 ms gives 48..51.
    EXPECT_EQ(Draw(0), WithGrid({{30, 211, 226, 220, 0x0001},
                                 {36, 212, 54, 215, 0x07C1},
                                 {54, 212, 225, 215, 0x07FF},
                                 {48, 216, 51, 219, 0xF83F},
                                 {225, 211, 225, 219, 0xFFFF}}));

    // A 640-wide picture doubles everything.
    TestHeap heap;
    GameScreen* screen = Screen_Create(1, 1, 1, 0, 1, 0);
    ASSERT_NE(screen, nullptr);
    Screen_Adopt(screen);
    const std::vector<Rect> high = Draw(1);
    ASSERT_FALSE(high.empty());
    EXPECT_EQ(high[0], (Rect{60, 422, 452, 440, 0x0001}));
}

TEST_F(Profiler, APeakMarkerHoldsSixteenFramesThenFallsToTheCurrentEnd) {
    MainFrame(1 * kMs, 2 * kMs, 40 * kMs);
    std::vector<std::int32_t> peaks;
    const auto peakX = [&] {
        // White belongs to the marker and to none of the bars or grid pieces, so the first white
        // rectangle is the marker; -1 means none was drawn.
        for (const Rect& r : Draw(1)) {
            if (r.colour == 0xFFFF) {
                return r.x0;
            }
        }
        return -1;
    };
    peaks.push_back(peakX());
    for (int frame = 0; frame < 17; ++frame) {
        MainFrame(1 * kMs, 2 * kMs, 10 * kMs);
        peaks.push_back(peakX());
    }
    // 40 ms ends at 30 + 120 = 150. Of the 17 short frames the first 16 still show it; the last
    // falls to 30 + 30 = 60.
    EXPECT_EQ(peaks.front(), 150);
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ(peaks[frame], 150) << frame;
    }
    EXPECT_EQ(peaks.back(), 60);
}

TEST_F(Profiler, TheTimesLinesAndTheTimers) {
    gSystemPool = Pool_Create(0x4000, 0);
    DebugPrint_ResetForTests();
    MainFrame(1 * kMs, 2 * kMs, 4 * kMs);
    MainFrame(1 * kMs, 2 * kMs, 3 * kMs);
    Profiler_PrintTimes();
    DisplayCommand* mark = gDlCursor;
    DebugPrint_Flush(&gDlCursor, 0);
    std::vector<std::uint32_t> rows;
    for (const DisplayCommand& c : mList.Since(mark)) {
        // 0xE4 draws a textured rectangle whose top edge is the low 12 bits of w1 in quarter
        // pixels, so 880 is y 220. Repeats in a run are skipped, leaving one entry for a line of
        // text.
        if ((c.w0 >> 24) == 0xE4 && (rows.empty() || rows.back() != (c.w1 & 0xFFF))) {
            rows.push_back(static_cast<std::uint32_t>(c.w1 & 0xFFF));
        }
    }
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{880, 840, 800})) << "newest first: y 220, 210, 200";
    gSystemPool = nullptr;
    DebugPrint_ResetForTests();

    EXPECT_EQ(Stopwatch(1), 0);
    const std::uint64_t before = port_osGetTime();
    Port::SetClockAtRetrace(before + 2 * kMs);
    const std::int32_t micros = Stopwatch(2);
    // Reading the clock moves it 1,000 ticks, about 21 microseconds, so the result may pass 2,000
    // by a few reads.
    EXPECT_GE(micros, 2000);
    EXPECT_LT(micros, 2100);
    EXPECT_EQ(Stopwatch(3), 0);

    const std::uint64_t waitStart = port_osGetTime();
    Time_WaitMs(5);
    EXPECT_GE(port_osGetTime() - waitStart, 5 * kMs);
}

} // namespace
} // namespace KorvaneTest
