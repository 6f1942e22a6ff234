#pragma once

// Drawing a finished display list and presenting it, with the per-frame duties of a presented game
// frame: window events, the debugging switches that resize, minimise or close the window at given
// retraces, the display-list check, the aspect and the frame-rate target, the present trace, the
// translation arena's end of frame, screenshots and the frame rate in the title. Main thread only.
// The frame runner reaches Port_DrawGameFrame, Port_MustDrawFrame and Port_RequestStopShot through
// the hooks the application installs (port/runtime/FrameHooks.h).

#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"

#include <cstdint>

extern "C" {
// Whether a frame the runner would skip must be drawn all the same (it builds on the last picture).
bool Port_MustDrawFrame(Orro::DisplayCommand* displayList);
// Draws and presents the list plainly; false when nothing was drawn.
bool Port_DrawGameFrame(Orro::DisplayCommand* displayList);
// The next presented picture is kept as the stop or shot picture of this game frame.
void Port_RequestStopShot(std::uint64_t frame);
// One picture. overrides may be null. An in-between picture of a series draws only the picture;
// capture says whether it must stay readable for a screenshot. False when the window no longer
// runs or, for an in-between picture, when there is no interpreter; otherwise true, also when a
// game frame was not drawn.
bool Port_DrawAndPresent(Orro::DisplayCommand* displayList, const Orro::MatrixOverrideMap* overrides,
                         bool inBetween, bool capture);
// Runs the list into a started frame without presenting it; true when it ran.
bool Port_RunFrameCommands(Orro::DisplayCommand* displayList, const Orro::MatrixOverrideMap* overrides);
// Ends and presents a frame that Port_RunFrameCommands started.
void Port_EndStartedFrame(void);
// The interpreter's picture size; 0, 0 without one.
void Port_GetGamePictureSize(int* width, int* height);
// PORT_VALIDATE_DL: walks host display lists and reports invalid opcodes, calls to null and
// unreadable pointers ("[dlcheck]", 20 lines a run) without ever reading unreadable memory.
void Port_CheckDisplayList(const Orro::DisplayCommand* commands, int depth);
// PORT_DEBUG_DRAW_MS: sleeps that long, resuming after signals.
void Port_DebugDrawDelay(void);
// Counts a picture and puts the frame rate into the window titles at most twice a second.
void Port_UpdateFpsTitle(void);
// PORT_DEBUG_MINIMIZE ("<frame>:<restore frame>"): minimises the first window at the first frame
// and restores it at the second, each once, with a line on standard error. The game's frames count
// retraces; other loops (the launcher's) give their own frame numbers.
void Port_DebugMinimizeHook(std::uint64_t frame);
}

namespace Port {

// The renderer's frame-rate target at a game speed: 60, or 60 x speed when faster, at most 10^6.
int TargetFpsForSpeed(double speed);

// Everything back to the start, switches read again (tests only).
void ResetFrameDrawingForTests();

} // namespace Port
