/*
 * Feeds retrace and picture times to Port_PacingReport and compares the text it prints to stderr.
 * Kind 0 is a retrace and kind 1 a drawn picture; each kind turns successive times into intervals,
 * and every 600th retrace prints the last window and the running totals. Most tests go through
 * Report, which sends the pictures first so that the report on the last retrace covers them. The
 * statistics are shared by the whole process and refuse times that run backwards, hence the resets
 * around each test. The last test covers the display watch with a real SDL window.
 */
#include "port/runtime/PacingStatistics.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/RuntimeTesting.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;

constexpr std::int64_t kStart = 1'000'000'000;

class PacingStatistics : public ::testing::Test {
  protected:
    PacingStatistics() {
        Port::ResetRuntimeForTests();
        Port::ResetPacingStatisticsForTests();
    }
    ~PacingStatistics() override {
        Port::ResetPacingStatisticsForTests();
        Port::ResetRuntimeForTests();
    }
    // 600 retraces 16,666,667 ns apart from kStart, with the pictures reported between them.
    static std::string Report(const std::vector<std::int64_t>& pictureGapsNs) {
        testing::internal::CaptureStderr();
        std::int64_t picture = kStart;
        for (std::size_t i = 0; i < pictureGapsNs.size(); ++i) {
            Port_PacingReport(1, picture);
            picture += pictureGapsNs[i];
        }
        for (int i = 0; i < 600; ++i) {
            Port_PacingReport(0, kStart + i * 16'666'667ll);
        }
        return testing::internal::GetCapturedStderr();
    }
    // Text after the last newline is dropped, so only finished lines count.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
};

TEST_F(PacingStatistics, OffWithoutTheSwitch) {
    EXPECT_FALSE(Port_PacingTraceEnabled());
    // The 600 retraces would bring a report if the trace were on; without the switch nothing may
    // be printed.
    EXPECT_EQ(Report({}), "");
}

TEST_F(PacingStatistics, SteadyRetracesAndAlternatingPictures) {
    ScopedEnv trace("PORT_TRACE_PACING", "1");
    Port::StoreRetraceCount(600);
    std::vector<std::int64_t> alternating;
    for (int i = 0; i < 10; ++i) {
        alternating.push_back(i % 2 == 0 ? 33'333'333 : 16'666'667);
    }
    const std::vector<std::string> lines = Lines(Report(alternating));
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "[pacing] frame 600:");
    // Each of the 599 intervals is 16,666,667 ns, exactly one frame, so nothing is off the grid
    // and no rhythm breaks.
    EXPECT_EQ(
        lines[1],
        "[pacing] 10s    retrace n   599  p50  16.7  p95  16.7  p99  16.7  max   16.7 ms  off-grid   0.0%  "
        "rhythm breaks   0.0%  frames 1:100.0%");
    // Nine intervals: 33.3, 16.7, ... each after the first breaks the rhythm.
    EXPECT_EQ(
        lines[2],
        "[pacing] 10s    drawn   n     9  p50  33.3  p95  33.3  p99  33.3  max   33.3 ms  off-grid   0.0%  "
        "rhythm breaks  88.9%  frames 1:44.4% 2:55.6%");
    // The first 31 characters end just after the sample count; the figures behind it are left out
    // of the comparison.
    EXPECT_EQ(lines[3].substr(0, 31), "[pacing] total  retrace n   599");
    EXPECT_EQ(lines[4].substr(0, 31), "[pacing] total  drawn   n     9");

    // The windows were emptied; the totals go on.
    const std::vector<std::string> next = Lines(Report({}));
    // The second run repeats the same 600 times, none later than the last one seen, so no interval
    // is added, yet the calls still count and bring a report. Empty windows print no line, which
    // leaves the heading and two totals.
    ASSERT_EQ(next.size(), 3u) << testing::PrintToString(next);
    EXPECT_EQ(next[1].substr(0, 31), "[pacing] total  retrace n   599")
        << "times before the last add nothing";
    EXPECT_EQ(next[2].substr(0, 31), "[pacing] total  drawn   n     9");
}

TEST_F(PacingStatistics, ShortLongAndSingleIntervals) {
    ScopedEnv trace("PORT_TRACE_PACING", "1");
    // 10 ms: one frame, off the grid; 5 ms: no frame, off the grid, a rhythm break; 1.5 s: a gap,
    // no sample, and the next interval breaks no rhythm.
    const std::vector<std::string> lines =
        Lines(Report({10'000'000, 5'000'000, 1'500'000'000, 33'333'333, 0}));
    ASSERT_GE(lines.size(), 3u);
    // The samples are 10, 5 and 33.3 ms, so the median is 10.0 and two of three are off the grid.
    // The 5 ms interval rounds to 0 frames, which has no column, so the frame shares add up to
    // only two thirds.
    EXPECT_EQ(
        lines[2],
        "[pacing] 10s    drawn   n     3  p50  10.0  p95  33.3  p99  33.3  max   33.3 ms  off-grid  66.7%  "
        "rhythm breaks  33.3%  frames 1:33.3% 2:33.3%");
    // The next run starts again at kStart; without the reset its times would be older than the
    // last ones and add nothing.
    Port::ResetPacingStatisticsForTests();
    const std::vector<std::string> single = Lines(Report({40'000'000, 0}));
    ASSERT_GE(single.size(), 3u);
    // 40 ms is 2.4 frames: counted as 2, but too far from a whole number to be on the grid. A
    // single interval has none before it and so cannot break a rhythm.
    EXPECT_EQ(
        single[2],
        "[pacing] 10s    drawn   n     1  p50  40.0  p95  40.0  p99  40.0  max   40.0 ms  off-grid 100.0%  "
        "rhythm breaks   0.0%  frames 2:100.0%");
}

TEST_F(PacingStatistics, PerEventLinesWithTwo) {
    ScopedEnv trace("PORT_TRACE_PACING", "2");
    testing::internal::CaptureStderr();
    Port_PacingReport(1, 2'000'000'000);
    Port_PacingReport(1, 2'016'666'667);
    Port_PacingReport(1, 2'010'000'000); // older: nothing
    Port_PacingReport(7, 2'100'000'000); // no such kind
    // The first picture has no predecessor and prints nothing; the second comes 16.67 ms later, at
    // 2,016.667 ms. No retrace was reported in this test, and the phase reads -1.00.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[pacing] drawn 16.67 phase -1.00 at 2016.667\n");
}

TEST_F(PacingStatistics, RetracesAndPicturesFromTwoThreadsAddUp) {
    ScopedEnv trace("PORT_TRACE_PACING", "1");
    testing::internal::CaptureStderr();
    std::thread pictures([] {
        for (int i = 1; i <= 1199; ++i) {
            Port_PacingReport(1, kStart + i * 16'666'667ll);
        }
    });
    for (int i = 1; i <= 1200; ++i) {
        Port_PacingReport(0, kStart + i * 16'666'667ll);
    }
    // The reports at the 600th and 1,200th retrace may come while the other thread is still
    // running, so their picture counts vary. Joining before the last 600 calls makes the final
    // totals exact: 1,200 retraces give 1,199 intervals and 1,199 pictures give 1,198.
    pictures.join();
    // Older times add no interval but count: the 1,800th retrace reports the totals of all of them.
    for (int i = 0; i < 600; ++i) {
        Port_PacingReport(0, kStart);
    }
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 31), "[pacing] total  retrace n  1199");
    EXPECT_EQ(lines.back().substr(0, 31), "[pacing] total  drawn   n  1198");
}

std::int64_t sClock = 0;
std::int64_t Clock() {
    return sClock;
}

TEST_F(PacingStatistics, TheDisplayWatchRemembersTheDisplayWithTheTraceOff) {
    // SDL picks the video driver when the subsystem starts, so this must come first. The dummy
    // driver needs no screen.
    ScopedEnv driver("SDL_VIDEO_DRIVER", "dummy");
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("pacing", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Port::SetNowSourceForTests(Clock);
    sClock = 5'000'000'000;
    testing::internal::CaptureStderr();
    Port_PacingWatchDisplay(window); // trace off: remembered, not printed
    // Without this reset the display would already be known when the trace goes on, and the next
    // call would have nothing new to print.
    Port::ResetPacingStatisticsForTests();
    {
        ScopedEnv trace("PORT_TRACE_PACING", "1");
        Port_PacingWatchDisplay(window);
        sClock += 600'000'000;
        Port_PacingWatchDisplay(window); // the same display: nothing
    }
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(printed.starts_with("[pacing] window on display ")) << printed;
    // Three calls give one line: the first is silent with the trace off, the second prints, and
    // the third sees the same display 600 ms later.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    Port_PacingWatchDisplay(nullptr);
    Port::SetNowSourceForTests(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
