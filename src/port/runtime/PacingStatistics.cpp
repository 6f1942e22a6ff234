/*
 * Measures the time between successive retrace events and between successive drawn events, and
 * prints how well they keep to a 60 Hz grid. Each reported time is compared with the previous one
 * of its kind, and the interval goes into a short window and a running total, both guarded by one
 * mutex. Retrace events also set the pace of the printed summaries. The clock can be replaced for
 * tests, and a separate check reports the display the window is on.
 */
#include "port/runtime/PacingStatistics.h"

#include "orro/interpreter/EnvSwitch.h"
#include "port/runtime/Timers.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace Port {

namespace {

constexpr double kGridMs = 1000.0 / 60.0;
// Counted in retraces: 600 of them at 60 a second take ten seconds, hence the "10s" label.
constexpr std::uint64_t kReportEvery = 600;
constexpr std::int64_t kDisplayCheckNs = 500'000'000;

std::atomic<NowSource> sNowSource{nullptr};

Orro::EnvSwitch sTracePacing("PORT_TRACE_PACING");

struct PacingStats {
    std::vector<float> samples;
    std::uint64_t offGrid = 0;
    std::uint64_t rhythmBreaks = 0;
    // Index 0 counts intervals of one frame, and index 4 those of five or more.
    std::array<std::uint64_t, 5> frameCounts{};

    void Clear() {
        samples.clear();
        offGrid = 0;
        rhythmBreaks = 0;
        frameCounts.fill(0);
    }
};

struct PacingKind {
    explicit PacingKind(const char* kindName) : name(kindName) {}
    const char* name;
    // Zero means no event has been seen yet.
    std::int64_t lastTime = 0;
    // -1 means there is no earlier interval to compare the rhythm with.
    std::int32_t lastFrames = -1;
    // The window is emptied after each summary; the total goes on growing.
    PacingStats window;
    PacingStats total;
};

struct Pacing {
    std::mutex mutex;
    std::array<PacingKind, 2> kinds{PacingKind{"retrace"}, PacingKind{"drawn"}};
    std::uint64_t retraceEvents = 0;
};

Pacing& State() {
    static Pacing sPacing;
    return sPacing;
}

// The display watch is main-thread only.
std::int64_t sNextDisplayCheck = 0;
SDL_DisplayID sLastDisplay = 0;

// The value 2 asks for a line per event; any other value that turns the trace on gives the
// summaries alone.
bool PerEventLines() {
    static Orro::EnvSwitch sValue("PORT_TRACE_PACING");
    return sValue.Value() == "2";
}

void AddSample(PacingStats& stats, float interval, std::int64_t frames, bool offGrid, bool rhythmBreak) {
    stats.samples.push_back(interval);
    stats.offGrid += offGrid ? 1 : 0;
    stats.rhythmBreaks += rhythmBreak ? 1 : 0;
    // An interval that rounds to zero frames enters no bucket, so the printed shares can add up to
    // less than 100%. Seven frames land in the last bucket.
    if (frames > 0) {
        stats.frameCounts[static_cast<std::size_t>(std::min<std::int64_t>(frames, 5) - 1)] += 1;
    }
}

void Report(const char* label, const PacingKind& kind, const PacingStats& stats) {
    if (stats.samples.empty()) {
        return;
    }
    const std::size_t n = stats.samples.size();
    // Sorts a copy, as the statistics passed in must stay unchanged.
    std::vector<float> sorted = stats.samples;
    std::sort(sorted.begin(), sorted.end());
    const auto quantile = [&](double q) {
        // Picks the sample of nearest rank: for q 0.95 and 600 samples, 0.95 * 599 + 0.5 = 569.55
        // gives index 569.
        const auto index = static_cast<std::size_t>(std::floor(q * static_cast<double>(n - 1) + 0.5));
        return static_cast<double>(sorted[std::min(n - 1, index)]);
    };
    char histogram[128] = "";
    std::size_t used = 0;
    for (int j = 1; j <= 5; ++j) {
        const std::uint64_t count = stats.frameCounts[static_cast<std::size_t>(j - 1)];
        if (count == 0 || used >= sizeof histogram) {
            continue;
        }
        const int written =
            std::snprintf(histogram + used, sizeof histogram - used, " %s%d:%.1f%%", j < 5 ? "" : ">=", j,
                          static_cast<double>(count) * 100.0 / static_cast<double>(n));
        // snprintf returns the length it wanted to write, which can exceed the space left. The
        // clamp keeps the remaining size from wrapping around, and a full buffer ends the output.
        used = written < 0 ? sizeof histogram
                           : std::min(sizeof histogram, used + static_cast<std::size_t>(written));
    }
    std::fprintf(
        stderr,
        "[pacing] %-6s %-7s n %5zu  p50 %5.1f  p95 %5.1f  p99 %5.1f  max %6.1f ms  off-grid %5.1f%%  "
        "rhythm breaks %5.1f%%  frames%s\n",
        label, kind.name, n, quantile(0.5), quantile(0.95), quantile(0.99),
        static_cast<double>(sorted.back()),
        static_cast<double>(stats.offGrid) * 100.0 / static_cast<double>(n),
        static_cast<double>(stats.rhythmBreaks) * 100.0 / static_cast<double>(n), histogram);
}

} // namespace

void SetNowSourceForTests(NowSource source) {
    sNowSource.store(source, std::memory_order_release);
}

void ResetPacingStatisticsForTests() {
    Pacing& pacing = State();
    std::lock_guard lock(pacing.mutex);
    for (PacingKind& kind : pacing.kinds) {
        kind.lastTime = 0;
        kind.lastFrames = -1;
        kind.window.Clear();
        kind.total.Clear();
    }
    pacing.retraceEvents = 0;
    sNextDisplayCheck = 0;
    sLastDisplay = 0;
    Orro::EnvSwitch::ResetAllForTests();
}

} // namespace Port

extern "C" {

std::int64_t Port_NowNs(void) {
    if (const Port::NowSource source = Port::sNowSource.load(std::memory_order_acquire)) {
        return source();
    }
    // The steady clock never runs backwards, so a change of the system time does not distort the
    // intervals.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Port_PacingTraceEnabled(void) {
    return Port::sTracePacing.IsSet();
}

// Kind 0 is a retrace and kind 1 a drawn frame; others are ignored. The caller passes the time, in
// nanoseconds.
void Port_PacingReport(std::uint32_t kind, std::int64_t time) {
    if (!Port::sTracePacing.IsSet() || kind > 1) {
        return;
    }
    Port::Pacing& pacing = Port::State();
    std::lock_guard lock(pacing.mutex);
    Port::PacingKind& entry = pacing.kinds[kind];
    // The first event only sets the starting point. A time equal to or before the last one adds no
    // sample and does not move that point.
    if (entry.lastTime != 0 && entry.lastTime < time) {
        const auto interval = static_cast<float>(static_cast<double>(time - entry.lastTime) / 1e6);
        const auto ms = static_cast<double>(interval);
        if (Port::PerEventLines()) {
            std::fprintf(stderr, "[pacing] %s %.2f phase %.2f at %.3f\n", entry.name, ms, -1.0,
                         static_cast<double>(time) / 1e6);
        }
        // A gap of more than a second is left out of the statistics, and the interval after it is
        // not judged for rhythm.
        if (ms > 1000.0) {
            entry.lastFrames = -1;
        } else {
            // 20 ms rounds to one frame and is 3.3 ms away from it, so it is off the grid; 34 ms
            // is two frames and only 0.7 ms away. Zero frames needs its own test, because 1 ms
            // would otherwise pass as close to zero.
            const std::int64_t frames = std::llround(ms / Port::kGridMs);
            const bool offGrid =
                frames == 0 || std::fabs(ms - static_cast<double>(frames) * Port::kGridMs) > 2.0;
            // Frame counts of 2, 2, 3, 2 make two breaks, one going to 3 and one coming back.
            const bool rhythmBreak = entry.lastFrames >= 0 && frames != entry.lastFrames;
            entry.lastFrames = static_cast<std::int32_t>(frames);
            Port::AddSample(entry.window, interval, frames, offGrid, rhythmBreak);
            Port::AddSample(entry.total, interval, frames, offGrid, rhythmBreak);
        }
    }
    if (entry.lastTime < time) {
        entry.lastTime = time;
    }
    // The kind is tested first so that drawn frames do not advance the counter.
    if (kind == 0 && ++pacing.retraceEvents % Port::kReportEvery == 0) {
        std::fprintf(stderr, "[pacing] frame %llu:\n",
                     static_cast<unsigned long long>(Port_GetRetraceCount()));
        for (Port::PacingKind& each : pacing.kinds) {
            Port::Report("10s", each, each.window);
            each.window.Clear();
        }
        for (const Port::PacingKind& each : pacing.kinds) {
            Port::Report("total", each, each.total);
        }
    }
}

void Port_PacingWatchDisplay(SDL_Window* window) {
    if (window == nullptr) {
        return;
    }
    const std::int64_t now = Port_NowNs();
    if (now < Port::sNextDisplayCheck) {
        return;
    }
    // Set before the display is looked up, so a failed lookup also waits half a second for the
    // next try.
    Port::sNextDisplayCheck = now + Port::kDisplayCheckNs;
    const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (display == 0 || display == Port::sLastDisplay) {
        return;
    }
    // Remembered even while tracing is off, so a line appears only when the window is found on a
    // different display.
    Port::sLastDisplay = display;
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(display);
    if (Port::sTracePacing.IsSet() && mode != nullptr) {
        const char* name = SDL_GetDisplayName(display);
        std::fprintf(stderr, "[pacing] window on display %u (%s): %dx%d at %.2f Hz\n",
                     static_cast<unsigned>(display), name != nullptr ? name : "?", mode->w, mode->h,
                     static_cast<double>(mode->refresh_rate));
    }
}

} // extern "C"
