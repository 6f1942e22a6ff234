#pragma once

/* In-between pictures: a game frame drawn with interpolation on becomes the last of a series of k
 * pictures shown one retrace period apart, moving from the previous drawn frame to this one. The
 * frame runner starts a series; the main loop's hold check draws the rest when they are due, or
 * drops them when the next game frame waits or the clock lags. Main thread only. */

#include "orro/interpreter/DisplayCommand.h"
#include "port/interp/FrameMatching.h"

#include <cstdint>
#include <functional>
#include <memory>

extern "C" {
/* Draws a game frame, alone or as the first picture of a series; force when the run stops at this
 * frame or a shot is wanted (a hook of the frame runner). */
void Port_InterpolateFrames(Orro::DisplayCommand* displayList, bool force);
/* Finishes a running series of in-between pictures before a frame drawn outside interpolation. */
void Port_InterpReset(void);
/* After each frame-runner pass: the next picture of a running series when it is due. */
void Port_InterpHoldCheck(void);
/* Draws the next picture of the running series. */
void Port_InterpShowNext(void);
/* Cuts the running series short; counting: a due picture lost is lateness; lagging: the clock lags. */
void Port_InterpFinishSeries(bool counting, bool lagging);
/* Ends the series and accounts for its lateness. */
void Port_InterpEndSeries(void);
void Port_InterpReportLate(const char* reason);
/* PORT_INTERP_IMMEDIATE is set or PORT_INTERP_BUDGET is 0. */
bool Port_InterpUnlimited(void);
/* PORT_INTERP_SHOTS covers the frame and PORT_SCREENSHOT_DIR is set. */
bool Port_InterpShotsWanted(std::uint64_t frame);
/* Picture index of k of a frame: the "[picture]" line and the wanted shot. */
void Port_InterpNotePicture(std::uint64_t frame, int index, int k);
}

namespace Port {

/* What a series asks of the interpreter to keep its own state consistent across the pictures. */
class InterpSeriesTarget {
  public:
    virtual ~InterpSeriesTarget() = default;
    /* The frame paints the whole screen. */
    virtual bool IsCompletePicture(Orro::DisplayCommand* displayList) = 0;
    virtual void Prepare2DInterpolation(Orro::DisplayCommand* displayList) = 0;
    /* After the 2D preparation: a rectangle covering the screen moves. */
    virtual bool CoveringRectMoves() = 0;
    virtual bool CanInterpolateIncremental(Orro::DisplayCommand* displayList) = 0;
    virtual void SaveSeriesState(bool restore) = 0;
    virtual void RestoreSeriesState() = 0;
    virtual void EndSeriesState() = 0;
    virtual void SetPictureFraction(float t) = 0;
};

/* The drawing, clock and runtime the scheduling uses; tests put fakes in its place. */
struct InterpSchedulingServices {
    std::function<void(Orro::DisplayCommand*, const MatrixOverrides*, bool inBetween, bool capture)> drawAndPresent;
    std::function<bool(Orro::DisplayCommand*)> drawGameFrame;
    /* Runs the list as an in-between picture without presenting it. */
    std::function<void(Orro::DisplayCommand*, const MatrixOverrides*)> runFrameCommands;
    std::function<bool(const char* path)> saveScreenshotPpm;
    std::function<std::uint64_t()> retraceCount;
    std::function<double()> speed;
    std::function<std::int64_t()> retraceLag;
    std::function<bool()> tasksPending;
    std::function<std::int64_t()> nowNs;
    /* Null when there is no render window or interpreter. */
    std::function<std::shared_ptr<InterpSeriesTarget>()> interpreter;
    /* The "gPort.Interpolate" setting. */
    std::function<int()> interpolateSetting;
};

/* The program's own: the frame drawing, the host runtime and the render window's interpreter. */
InterpSchedulingServices DefaultInterpSchedulingServices();
void SetInterpSchedulingServices(InterpSchedulingServices services);
/* Forgets the series, the budget, the reference and the switches; puts the defaults back. */
void ResetInterpSchedulingForTests();

} // namespace Port

/* The render window's interpreter; null when the window or its interpreter is gone. */
std::shared_ptr<Orro::Interpreter> Port_GetInterpreter();
