#pragma once

// Input recording, replay, sync points and the script pipes (bot and planner), with the pad read
// of the game and the frame waits. The retrace driver calls the first three entries in the order
// given; everything but the pad read, the phase marks and the frame waits runs on its thread.

#include "libtessaro/ControllerPad.h"

#include <stdbool.h>
#include <stdint.h>

extern "C" {
// Deterministic set-up: replay file, planner pipes, recording file, sync points.
void Port_InputSetUp(void);
// After the retrace count moved: sync points, then the planner's poll and idle requests.
void Port_InputBeforePads(void);
// On the copy of the live pads: autostart, replay, bot pipe, recording, in that order.
void Port_InputOnPads(ControllerPad* pads);
// Ends an open input recording with its "# end" line; before every orderly end of the process.
void Port_RecordingEnd(void);

// The game's pad read: the paced pads (deterministic) or the live ones (real time), with the extra
// button turned into Z unless the enhancements hold it back.
void Port_ReadPads(ControllerPad* pads);
// 1 when the extra button of port 0..3 went down at the last pad read.
uint8_t Port_ExtraButtonPressed(int32_t port);
// The game reached a named phase: releases a sync point of that name, tells the planner.
void Port_MarkPhase(const char* name);

// The accessory timing setting, and the waits that use the game clock in deterministic mode.
bool Port_CartlinkTimingEnabled(void);
void Port_CartlinkTimingWait(void);
void Port_SleepOneFrame(void);

// A setting carried through recordings: the switch as an integer when set; else on without a
// replay; else on only when the replayed file has the line (read once per switch).
bool Port_RecordedSetting(const char* switchName, const char* line, const char* label);
// Plugged ports, bit n - 1 for port n; port 1 always.
uint32_t Port_PluggedControllerMask(void);

// Opens the planner pipes once; true when the planner is on.
bool Port_PlannerOpen(void);
// A planned press of pad 1 (and its release at frame + duration) in the replay list, in frame order.
void Port_InsertPlannedPress(uint64_t frame, uint16_t buttons, uint64_t duration);
}

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Port {

// One input change of a recording: the game frame and the four pads' buttons and sticks.
struct ReplayRecord {
    std::uint64_t frame = 0;
    ControllerPad pads[kControllerPadPorts] = {};
};

// What a recording may hold. Hours of play recorded change by change are some hundred thousand
// changes; the header's "#" lines are a handful, followed by an "# end" line every ten seconds.
inline constexpr std::size_t kLargestReplayChanges = std::size_t{1} << 21; // 185 MB as records
inline constexpr std::size_t kKeptRecordingComments = 64;
inline constexpr std::size_t kKeptCommentLength = 256;

struct ParsedRecording {
    std::vector<ReplayRecord> records;
    // More input changes than kLargestReplayChanges: `records` is then empty, the file no recording.
    bool tooManyChanges = false;
    // The value of the last "# end" line; 0 without one.
    std::uint64_t endLine = 0;
    std::optional<std::string> bootScene;
    std::optional<std::string> controllers; // what follows the last "# controllers " prefix
    // The first kKeptRecordingComments "#" lines but the "# end" ones, each cut to kKeptCommentLength
    // bytes, for the recorded settings: a file of nothing but "#" lines keeps no more.
    std::vector<std::string> comments;
};

// A recording's text, from any bytes: unparseable lines and unknown "#" lines are skipped.
ParsedRecording ParseRecording(const void* data, std::size_t size);

// Closes the files and pipes and forgets the switches and lists.
void ResetInputAutomationForTests();
// How long a script has to open its ends of the bot's or the planner's pipes, until the next reset
// (tests only).
void SetScriptConnectTimeForTests(std::chrono::milliseconds time);
// Records the replay list holds, applied or still to come (tests only).
std::size_t ReplayRecordsHeldForTests();

} // namespace Port
