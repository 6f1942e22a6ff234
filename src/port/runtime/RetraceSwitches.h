#pragma once

#include <cstdint>
#include <vector>

namespace Port {

// The switches of the retrace manager, the task runner and the processor frames, read together on
// first use and cached.
struct RetraceSwitches {
    bool tracePacing = false;              // PORT_TRACE_PACING set
    bool traceVi = false;                  // PORT_TRACE_VI set
    bool tracePictures = false;            // PORT_TRACE_PICTURES set
    bool asyncTasks = false;               // PORT_ASYNC_TASKS set
    bool jpegOnWindowThread = false;       // PORT_JPEG_ON_WINDOW_THREAD set
    bool noFrameSkip = false;              // PORT_NO_FRAME_SKIP set and not parsing as 0
    bool exitOnFreeze = false;             // PORT_EXIT_ON_FREEZE set
    bool freezeCheck = false;              // see Port_FreezeCheckEnabled
    std::int64_t renderEvery = 1;          // PORT_RENDER_EVERY, else from the speed
    std::uint64_t freezeFrames = 300;      // PORT_FREEZE_FRAMES
    std::uint64_t loopWindow = 600;        // PORT_LOOP_WINDOW
    std::uint64_t stopAt = 0;              // PORT_STOP_AT
    std::vector<std::uint64_t> shotFrames; // PORT_SHOT_AT, sorted
};

const RetraceSwitches& GetRetraceSwitches();
void ResetRetraceSwitchesForTests();

// "300, 100,100" → {100, 100, 300}: decimal numbers separated by commas, blanks before a number
// skipped, reading ending at the first text that is no number.
std::vector<std::uint64_t> ParseShotFrames(const char* text);

} // namespace Port
