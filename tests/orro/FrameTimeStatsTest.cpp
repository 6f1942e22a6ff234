/*
 * Feeds pictures with made-up time stamps to the frame time statistics and compares the report
 * text they write. No real clock is involved: the time passed to ReportIfDue decides whether a
 * report is due. GPU time, command buffer and pass counts live outside the stats object and are
 * shared by the process, so the fixture resets them after each test.
 */
#include "orro/FrameTimeStats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using Orro::FrameTimeStats;

constexpr std::int64_t kMs = 1'000'000;

// What a report writes, through a memory stream.
struct Output {
    char* buffer = nullptr;
    std::size_t size = 0;
    // Declared after buffer and size, because the stream keeps their addresses and their own
    // initializers must have run by then.
    std::FILE* file = open_memstream(&buffer, &size);
    ~Output() {
        if (file != nullptr) {
            std::fclose(file);
        }
        // Freed only after fclose, which may still write to the buffer or move it; open_memstream
        // leaves the freeing to the caller.
        std::free(buffer);
    }
    std::string Text() {
        // buffer and size are only brought up to date by a flush or a close.
        std::fflush(file);
        return std::string(buffer, size);
    }
};

class FrameTimeStatsTest : public ::testing::Test {
  protected:
    ~FrameTimeStatsTest() override { Orro::ResetFrameTimeStatsForTests(); }
};

// One picture at time base whose stages take wait, run, gui and submit milliseconds.
void Picture(FrameTimeStats& stats, std::int64_t base, std::int64_t wait, std::int64_t run, std::int64_t gui,
             std::int64_t submit) {
    // Each stage begins where the one before ends, so four durations give the five stamps Record
    // takes.
    const std::int64_t t1 = base + wait * kMs;
    const std::int64_t t2 = t1 + run * kMs;
    const std::int64_t t3 = t2 + gui * kMs;
    stats.Record(base, t1, t2, t3, t3 + submit * kMs);
}

TEST_F(FrameTimeStatsTest, OnePictureIsItsOwnAverageAndPercentile) {
    FrameTimeStats stats(0);
    Picture(stats, 0, 1, 2, 3, 4);
    Output out;
    // Reports come two seconds apart: 1999 ms is too early. One picture in 2 s makes 0.5 per
    // second, and cpu is 2 + 3 + 4 = 9 ms, without the wait.
    EXPECT_FALSE(stats.ReportIfDue(1999 * kMs, false, out.file));
    EXPECT_TRUE(stats.ReportIfDue(2000 * kMs, false, out.file));
    EXPECT_EQ(out.Text(), "[frametime]   0.5 pictures/s  wait 1.00/1.00  run 2.00/2.00  gui 3.00/3.00  submit "
                          "4.00/4.00  cpu 9.00/9.00  gpu 0.00 ms/picture (0% busy, 0.0 cmdbufs)   (avg/p95 ms)\n");
    // A written report empties the samples.
    EXPECT_EQ(stats.PictureCount(), 0u);
}

TEST_F(FrameTimeStatsTest, TheNinetyFifthPercentileOfTwentyIsTheNineteenthValue) {
    // The index counts from 0: 95 % of 20 is 19, the nineteenth value, at index 18.
    EXPECT_EQ(FrameTimeStats::PercentileIndex(1), 0u);
    EXPECT_EQ(FrameTimeStats::PercentileIndex(20), 18u);
    EXPECT_EQ(FrameTimeStats::PercentileIndex(100), 94u);

    FrameTimeStats stats(0);
    // Run times 20, 19 ... 1 ms: sorted, index 18 holds 19 ms; the average is 10.5.
    for (int i = 0; i < 20; ++i) {
        Picture(stats, i * 100 * kMs, 0, 20 - i, 0, 0);
    }
    Output out;
    ASSERT_TRUE(stats.ReportIfDue(4000 * kMs, false, out.file));
    const std::string text = out.Text();
    EXPECT_NE(text.find("[frametime]   5.0 pictures/s"), std::string::npos) << text;
    EXPECT_NE(text.find("  run 10.50/19.00"), std::string::npos) << text;
}

TEST_F(FrameTimeStatsTest, GpuCountersAndNamedPassesAreReportedPerPicture) {
    FrameTimeStats stats(0);
    Picture(stats, 0, 0, 1, 0, 0);
    Picture(stats, 10 * kMs, 0, 1, 0, 0);
    // Shared by two pictures in 2 s: 20 ms makes 10 ms each and 1 % busy, and 3 buffers make 1.5.
    Orro::GpuTimeNanoseconds() += 20 * kMs;
    Orro::SubmittedCommandBuffers() += 3;
    // Pass times are given in seconds and added up by name: shadows gets 0.004 s, or 2 ms per
    // picture.
    Orro::RecordGpuPassTime("shadows", 0.002);
    Orro::RecordGpuPassTime("main", 0.001);
    Orro::RecordGpuPassTime("shadows", 0.002);

    Output out;
    ASSERT_TRUE(stats.ReportIfDue(2000 * kMs, true, out.file));
    const std::string text = out.Text();
    EXPECT_NE(text.find("  gpu 10.00 ms/picture (1% busy, 1.5 cmdbufs)   (avg/p95 ms)\n"), std::string::npos) << text;
    // Name order, and the table is emptied by the report.
    auto line = [](std::string name, const char* ms) {
        // Names are padded to 36 characters so the times line up.
        name.resize(36, ' ');
        return "[frametime]    gpu " + name + " " + ms + " ms/picture\n";
    };
    const std::string passes = line("main", "0.50") + line("shadows", "2.00");
    EXPECT_NE(text.find(passes), std::string::npos) << text;

    // The next report counts from the last: nothing new on the GPU, no passes left.
    Picture(stats, 2000 * kMs, 0, 1, 0, 0);
    Output next;
    ASSERT_TRUE(stats.ReportIfDue(4000 * kMs, true, next.file));
    EXPECT_NE(next.Text().find("gpu 0.00 ms/picture (0% busy, 0.0 cmdbufs)"), std::string::npos) << next.Text();
    EXPECT_EQ(next.Text().find("gpu main"), std::string::npos) << next.Text();
}

TEST_F(FrameTimeStatsTest, ANullPassNameIsALogicError) {
    try {
        Orro::RecordGpuPassTime(nullptr, 1.0);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        // This text is the one libstdc++ gives when a std::string is built from null.
        EXPECT_STREQ(error.what(), "basic_string: construction from null is not valid");
    }
    // The table's lock was not left held.
    Orro::RecordGpuPassTime("after", 1.0);
}

} // namespace
