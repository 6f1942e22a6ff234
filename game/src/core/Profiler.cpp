// The frame profiler: rotating records of timestamps from the video thread, the scheduler and the
// audio thread, drawn as bars over a time scale; and the busy timers beside it.
//
// The views show the last complete frame. Main view, top row: the wait for the frame's request
// (marks 0 to 1) and the frame's processing (2 to 3); bottom row: the audio start and end pairs.
// Task view, top row: the graphics task (marks 0 to 1) and the display's finish (1 to 2); bottom
// row: the further pairs. Each view's peak marker stands at the largest end seen lately.

#include "game/core/Debug.h"

#include "../graphics/DisplayWords.h"

#include "game/core/Screens.h"

#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>

namespace {

// One record is being written while the two before it stay readable, which is what the LAST and
// PREV times need.
constexpr int kRecords = 3;
constexpr int kStamps = 8;
constexpr std::int32_t kPeakHoldFrames = 16;
constexpr std::uint64_t kTicksPerMs = 46875;

// One frame of the main view. Count says how many audio stamps are valid, with starts at even
// places and ends at odd ones.
struct MainRecord {
    std::int16_t count;
    std::uint64_t marks[4];
    std::uint64_t audio[kStamps];
};

struct TaskRecord {
    std::int16_t count;
    std::uint64_t marks[3];
    std::uint64_t extra[kStamps];
};

struct PeakMarker {
    std::uint64_t value;
    std::int32_t hold;
};

struct ProfilerState {
    MainRecord main[kRecords] = {};
    TaskRecord task[kRecords] = {};
    int mainIndex = 1;
    int taskIndex = 1;
    std::uint64_t peak = 0;
    PeakMarker markers[2] = {};
    std::uint64_t stopwatchStart = 0;
};

ProfilerState sProfiler;

// Colours (RGBA 5551).
constexpr std::uint16_t kBackground = 0x0001;
constexpr std::uint16_t kFirstBar = 0x07C1;
constexpr std::uint16_t kSecondBar = 0x07FF;
constexpr std::uint16_t kPairBar = 0xF83F;
constexpr std::uint16_t kPeak = 0xFFFF;
constexpr std::uint16_t kBands[4] = {0x2ABF, 0xFFCB, 0xFBCB, 0xF94B};

constexpr std::uint64_t kFillCycle = 0x00300000u;

// The clock runs at 46.875 MHz, so 64/3000 turns ticks into microseconds exactly: 46875 ticks give
// 1000.
std::uint64_t Micros(std::uint64_t ticks) {
    return ticks * 64 / 3000;
}

std::uint64_t FrameTime(const MainRecord& r) {
    // A record whose last mark is not later than its first gives 0 instead of wrapping round in
    // unsigned arithmetic.
    return r.marks[3] > r.marks[0] ? r.marks[3] - r.marks[0] : 0;
}

const MainRecord& LastMain(int back = 0) {
    // Adding kRecords keeps the sum from going negative for back up to 2: index 0 with back 1
    // gives record 1.
    return sProfiler.main[(sProfiler.mainIndex + kRecords - 1 - back) % kRecords];
}

const TaskRecord& LastTask() {
    return sProfiler.task[(sProfiler.taskIndex + kRecords - 1) % kRecords];
}

// A fill rectangle of a 320-wide picture, corners inclusive.
void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t colour) {
    // Rectangle corners are in quarter pixels, so a pixel is 4 units, or 8 when the
    // high-resolution picture doubles the scale.
    const std::int32_t scale = Screen_IsHighRes() != 0 ? 8 : 4;
    const auto corner = [scale](std::int32_t x, std::int32_t y) {
        return (static_cast<std::uint64_t>(x * scale) & 0xFFF) << 12 | (static_cast<std::uint64_t>(y * scale) & 0xFFF);
    };
    Game::Put(Game::kPipeSync, 0);
    // The fill register holds two 16-bit pixels, so the colour is repeated in both halves.
    Game::Put(0xF7000000u, std::uint64_t{colour} * 0x10001u);
    // The command takes the lower right corner in its first word and the upper left in its second.
    Game::Put(0xF6000000u | corner(x1, y1), corner(x0, y0));
}

void Bar(std::uint64_t from, std::uint64_t to, std::uint64_t start, std::int32_t y, std::uint16_t colour) {
    // A stamp of 0 means the mark was never made, so there is no bar to draw.
    if (from == 0 || to == 0) {
        return;
    }
    const std::int32_t x0 = Profiler_TimeToX(from, start);
    const std::int32_t x1 = Profiler_TimeToX(to, start);
    Fill(std::min(x0, x1), y, std::max(x0, x1), y + 3, colour);
}

void Pairs(const std::uint64_t* stamps, std::int16_t count, std::uint64_t start) {
    // Stops before an unpaired last stamp: a count of 5 draws two bars and leaves out the start
    // still waiting for its end.
    for (std::int16_t i = 0; i + 1 < count; i += 2) {
        Bar(stamps[i], stamps[i + 1], start, 216, kPairBar);
    }
}

// Holds the largest end for 16 frames, then falls to the current one.
void DrawPeak(PeakMarker& marker, std::uint64_t end, std::uint64_t start) {
    const std::uint64_t value = end > start ? end - start : 0;
    // An equal value also renews the hold, so a steady load keeps its marker in place.
    if (value >= marker.value) {
        marker.value = value;
        marker.hold = kPeakHoldFrames;
    } else if (marker.hold > 0) {
        marker.hold -= 1;
    } else {
        marker.value = value;
    }
    const std::int32_t x = Profiler_TimeToX(start + marker.value, start);
    Fill(x, 211, x, 219, kPeak);
}

void DrawGrid() {
    for (std::int32_t band = 0; band < 4; ++band) {
        // Four bands of 49 pixels run from x 30 to 225, the same span Profiler_TimeToX maps to. At
        // 3 pixels per millisecond a band stands for about 16.3 ms, close to one 60 Hz frame.
        const std::int32_t x = 30 + 49 * band;
        Fill(x, 220, x + 48, 222, kBands[band]);
    }
}

} // namespace

extern "C" {

void Profiler_MarkMain(int32_t mark) {
    if (mark < 0 || mark > 3) {
        return;
    }
    MainRecord& r = sProfiler.main[sProfiler.mainIndex];
    r.marks[mark] = port_osGetTime();
    // Mark 3 closes the frame. The peak is taken before the index moves on, and only the stamp
    // count of the next record is cleared; its marks stay until they are stamped over.
    if (mark == 3) {
        sProfiler.peak = std::max(sProfiler.peak, FrameTime(r));
        sProfiler.mainIndex = (sProfiler.mainIndex + 1) % kRecords;
        sProfiler.main[sProfiler.mainIndex].count = 0;
    }
}

void Profiler_MarkAudio(void) {
    MainRecord& r = sProfiler.main[sProfiler.mainIndex];
    // Stamps past the eighth in a frame are dropped.
    if (r.count < kStamps) {
        r.audio[r.count++] = port_osGetTime();
    }
}

void Profiler_MarkTask(int32_t mark) {
    if (mark < 0 || mark > 2) {
        return;
    }
    // Here the first mark opens a new record, whereas the main record rotates on its last. The
    // record before the current one is thus the one LastTask shows.
    if (mark == 0) {
        sProfiler.taskIndex = (sProfiler.taskIndex + 1) % kRecords;
        sProfiler.task[sProfiler.taskIndex].count = 0;
    }
    sProfiler.task[sProfiler.taskIndex].marks[mark] = port_osGetTime();
}

void Profiler_MarkTaskExtra(void) {
    TaskRecord& r = sProfiler.task[sProfiler.taskIndex];
    if (r.count < kStamps) {
        r.extra[r.count++] = port_osGetTime();
    }
}

// Flag 1 draws the main view, any other value the task view. Both measure from mark 0 of the last
// main frame, so their bars share one time scale. Fill mode has to be set before the first
// rectangle, and the cycle type goes back to 0 at the end.
void Profiler_Draw(int32_t flag) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, kFillCycle);
    Game::Put(Game::kRenderMode, 0);
    Fill(30, 211, 226, 220, kBackground);
    const MainRecord& frame = LastMain();
    const std::uint64_t start = frame.marks[0];
    if (flag == 1) {
        Bar(frame.marks[0], frame.marks[1], start, 212, kFirstBar);
        Bar(frame.marks[2], frame.marks[3], start, 212, kSecondBar);
        Pairs(frame.audio, frame.count, start);
        DrawPeak(sProfiler.markers[0], frame.marks[3], start);
    } else {
        const TaskRecord& tasks = LastTask();
        Bar(tasks.marks[0], tasks.marks[1], start, 212, kFirstBar);
        Bar(tasks.marks[1], tasks.marks[2], start, 212, kSecondBar);
        Pairs(tasks.extra, tasks.count, start);
        DrawPeak(sProfiler.markers[1], tasks.marks[2], start);
    }
    DrawGrid();
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, 0);
}

void Profiler_PrintTimes(void) {
    DebugPrint_Once(240, 200, "PEAK %d", static_cast<std::int32_t>(Micros(sProfiler.peak)));
    DebugPrint_Once(240, 210, "LAST %d", static_cast<std::int32_t>(Micros(FrameTime(LastMain()))));
    DebugPrint_Once(240, 220, "PREV %d", static_cast<std::int32_t>(Micros(FrameTime(LastMain(1)))));
}

void Profiler_Reset(void) {
    // The peak and a running stopwatch survive the reset; records, indices and peak markers start
    // afresh.
    const ProfilerState kept = sProfiler;
    sProfiler = ProfilerState{};
    sProfiler.peak = kept.peak;
    sProfiler.stopwatchStart = kept.stopwatchStart;
}

void Profiler_ResetPeak(void) {
    sProfiler.peak = 0;
}

// Maps 0 to 65 ms onto x 30 to 225 at 3 pixels per millisecond: 16000 microseconds give 78. Times
// at or before the start stay at the left edge, which also keeps the subtraction from wrapping.
int32_t Profiler_TimeToX(uint64_t time, uint64_t frameStart) {
    if (time <= frameStart) {
        return 30;
    }
    const std::uint64_t micros = Micros(time - frameStart);
    // Limited while still in 64 bits, so a very long time cannot overflow the cast below.
    if (micros >= 65000) {
        return 225;
    }
    return 30 + static_cast<std::int32_t>(micros * 3 / 1000);
}

// Kind 1 starts the watch, and kind 2 returns the microseconds since then without stopping it.
// There is one shared start, so a second user would restart the first one's measurement.
int32_t Stopwatch(int32_t kind) {
    if (kind == 1) {
        sProfiler.stopwatchStart = port_osGetTime();
        return 0;
    }
    if (kind == 2) {
        return static_cast<std::int32_t>(Micros(port_osGetTime() - sProfiler.stopwatchStart));
    }
    return 0;
}

void Time_WaitMs(int32_t ms) {
    // From now rather than from a restarted clock: the console clock also times the game's timers.
    const std::uint64_t start = port_osGetTime();
    // A negative wait becomes 0 before the unsigned cast, which would otherwise make it enormous.
    const std::uint64_t ticks = static_cast<std::uint64_t>(std::max(ms, 0)) * kTicksPerMs;
    // Spins without yielding the thread. Comparing the elapsed difference, not an end time, stays
    // right even if the counter wraps.
    while (port_osGetTime() - start < ticks) {
    }
}

} // extern "C"
