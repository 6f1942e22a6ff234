#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Orro {

// Where the render window's whole-picture drawing spends its time, while PORT_TRACE_FRAMETIME is
// set: every two seconds one line on standard error with the picture rate and, per stage, the
// average and 95th-percentile milliseconds; with the value "2" also the GPU time of named passes.
class FrameTimeStats {
  public:
    static constexpr int kStageCount = 5;
    // In the order of the report: "wait", "run", "gui", "submit", "cpu".
    static const char* const kStageNames[kStageCount];
    static constexpr std::int64_t kReportIntervalNs = 2'000'000'000;

    explicit FrameTimeStats(std::int64_t createdNs);

    // The four time points of one picture (monotonic nanoseconds): before the begin, after it,
    // after the run, after the GUI's end and after the interpreter's end of frame.
    void Record(std::int64_t t0, std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t t4);
    // Prints the report to out when two seconds have passed since the last one; true when it did.
    // With perPass the named passes' GPU times follow, and their table is emptied.
    bool ReportIfDue(std::int64_t nowNs, bool perPass, std::FILE* out);

    // The percentile's index among n sorted values (n at least 1).
    static std::size_t PercentileIndex(std::size_t n);
    std::size_t PictureCount() const { return mStages[0].size(); }

  private:
    std::vector<float> mStages[kStageCount];
    // Sorted copies, kept so that reports allocate nothing once warm.
    std::vector<float> mSorted;
    std::int64_t mLastReportNs;
    std::uint64_t mGpuNsAtLastReport = 0;
    std::uint64_t mCommandBuffersAtLastReport = 0;
};

// The render window's hook: with the switch set, records the picture in the process-wide record
// (made at the first call) and reports when due. Nothing is timed or allocated without it.
bool FrameTimeStatsEnabled();
void RecordFrameTime(std::int64_t t0, std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t t4);

// Totals a rendering backend may advance: GPU time in nanoseconds and command buffers submitted.
std::atomic<std::uint64_t>& GpuTimeNanoseconds();
std::atomic<std::uint64_t>& SubmittedCommandBuffers();
// Adds GPU seconds to a named pass of the per-pass report; any thread. A null name is a logic
// error of the caller and throws std::logic_error.
void RecordGpuPassTime(const char* name, double seconds);

// The record, the pass table, the counters and the switches back to their start (tests only).
void ResetFrameTimeStatsForTests();

} // namespace Orro
