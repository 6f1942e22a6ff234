/*
 * Collects the stage times of each picture and prints their averages and 95th percentiles about
 * every two seconds, together with GPU time and command buffer counts. RecordFrameTime feeds a
 * statistics object made on first use and then asks it for a report. GPU totals arrive separately,
 * through the two shared atomics and the mutex-guarded map of pass times, and a report divides
 * them by the pictures recorded since the last one.
 */
#include "orro/FrameTimeStats.h"

#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/RenderTiming.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Orro {
namespace {

EnvSwitch sTraceFrameTime("PORT_TRACE_FRAMETIME");

std::unique_ptr<FrameTimeStats> sStats;
std::atomic<std::uint64_t> sGpuTimeNs{0};
std::atomic<std::uint64_t> sCommandBuffers{0};

std::mutex sPassMutex;
std::map<std::string, double> sPassSeconds;

float Ms(std::int64_t from, std::int64_t to) {
    // The subtraction is done in 64-bit integers and only the difference becomes a float, so large
    // clock values cost no precision.
    return static_cast<float>(static_cast<double>(to - from) / 1e6);
}

} // namespace

const char* const FrameTimeStats::kStageNames[kStageCount] = {"wait", "run", "gui", "submit", "cpu"};

FrameTimeStats::FrameTimeStats(std::int64_t createdNs) : mLastReportNs(createdNs) {}

void FrameTimeStats::Record(std::int64_t t0, std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t t4) {
    const float wait = Ms(t0, t1);
    const float run = Ms(t1, t2);
    const float gui = Ms(t2, t3);
    const float submit = Ms(t3, t4);
    mStages[0].push_back(wait);
    mStages[1].push_back(run);
    mStages[2].push_back(gui);
    mStages[3].push_back(submit);
    // The begin waits on the previous picture's pacing; it is not work of this one.
    mStages[4].push_back(run + gui + submit);
}

std::size_t FrameTimeStats::PercentileIndex(std::size_t n) {
    // Adding 0.5 before the cast rounds to the nearest index: 100 values give 94.55, so index 94,
    // and one value gives 0. The count must be at least 1, because n - 1 would wrap at zero;
    // ReportIfDue returns before that.
    const auto k = static_cast<std::size_t>(static_cast<double>(n - 1) * 0.95 + 0.5);
    return std::min(n - 1, k);
}

bool FrameTimeStats::ReportIfDue(std::int64_t nowNs, bool perPass, std::FILE* out) {
    const double elapsed = static_cast<double>(nowNs - mLastReportNs) / 1e9;
    const std::size_t n = mStages[0].size();
    if (elapsed < 2.0 || n == 0) {
        return false;
    }
    char text[512];
    std::size_t used = 0;
    auto append = [&used](int written) {
        if (written > 0) {
            // snprintf returns the length it wanted, which may exceed the space left. Capping at
            // 511 keeps the next write inside the buffer.
            used = std::min(sizeof(text) - 1, used + static_cast<std::size_t>(written));
        }
    };
    append(std::snprintf(text, sizeof(text), "[frametime] %5.1f pictures/s", static_cast<double>(n) / elapsed));
    const std::size_t k = PercentileIndex(n);
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Sorting happens in a copy whose storage is kept between reports.
        mSorted.assign(mStages[stage].begin(), mStages[stage].end());
        std::sort(mSorted.begin(), mSorted.end());
        double sum = 0.0;
        for (const float value : mSorted) {
            sum += value;
        }
        append(std::snprintf(text + used, sizeof(text) - used, "  %s %.2f/%.2f", kStageNames[stage],
                             sum / static_cast<double>(n), static_cast<double>(mSorted[k])));
    }
    const std::uint64_t gpuNs = sGpuTimeNs.load(std::memory_order_relaxed);
    const std::uint64_t commandBuffers = sCommandBuffers.load(std::memory_order_relaxed);
    // The atomics are running totals that a report never resets, so the interval's share is the
    // difference. With 480 ms over 2 s and 120 pictures this prints 4.00 ms and 24% busy.
    const double gpuMs = static_cast<double>(gpuNs - mGpuNsAtLastReport) / 1e6;
    append(std::snprintf(text + used, sizeof(text) - used, "  gpu %.2f ms/picture (%.0f%% busy, %.1f cmdbufs)",
                         gpuMs / static_cast<double>(n), gpuMs * 100.0 / (elapsed * 1000.0),
                         static_cast<double>(commandBuffers - mCommandBuffersAtLastReport) /
                             static_cast<double>(n)));
    std::fprintf(out, "%s   (avg/p95 ms)\n", text);
    if (perPass) {
        const std::lock_guard<std::mutex> lock(sPassMutex);
        for (const auto& [name, seconds] : sPassSeconds) {
            std::fprintf(out, "[frametime]    gpu %-36s %.2f ms/picture\n", name.c_str(),
                         seconds * 1000.0 / static_cast<double>(n));
        }
        // Cleared under the same lock as the printing, so no pass time added by another thread is
        // lost in between.
        sPassSeconds.clear();
    }
    for (std::vector<float>& values : mStages) {
        values.clear();
    }
    mLastReportNs = nowNs;
    mGpuNsAtLastReport = gpuNs;
    mCommandBuffersAtLastReport = commandBuffers;
    return true;
}

bool FrameTimeStatsEnabled() {
    return sTraceFrameTime.IsSet();
}

void RecordFrameTime(std::int64_t t0, std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t t4) {
    if (!sStats) {
        sStats = std::make_unique<FrameTimeStats>(MonotonicNanoseconds());
    }
    sStats->Record(t0, t1, t2, t3, t4);
    sStats->ReportIfDue(MonotonicNanoseconds(), sTraceFrameTime.Value() == "2", stderr);
}

std::atomic<std::uint64_t>& GpuTimeNanoseconds() {
    return sGpuTimeNs;
}

std::atomic<std::uint64_t>& SubmittedCommandBuffers() {
    return sCommandBuffers;
}

void RecordGpuPassTime(const char* name, double seconds) {
    // Checked before the map lookup, which would build a std::string from the pointer.
    if (name == nullptr) {
        throw std::logic_error("basic_string: construction from null is not valid");
    }
    const std::lock_guard<std::mutex> lock(sPassMutex);
    sPassSeconds[name] += seconds;
}

void ResetFrameTimeStatsForTests() {
    sStats.reset();
    sGpuTimeNs = 0;
    sCommandBuffers = 0;
    const std::lock_guard<std::mutex> lock(sPassMutex);
    sPassSeconds.clear();
}

} // namespace Orro
