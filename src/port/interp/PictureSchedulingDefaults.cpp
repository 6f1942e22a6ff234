// The scheduling's default services: the frame drawing, the host runtime's clock and tasks.

#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "orro/Orro3dWindow.h"
#include "port/FrameDrawing.h"
#include "port/interp/PictureScheduling.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"
#include "port/Screenshots.h"

namespace Port {
namespace {

// The render window's interpreter as the scheduling sees it.
class InterpreterSeries final : public InterpSeriesTarget {
  public:
    // The methods dereference the pointer without a test, so it must not be null; the interpreter
    // service below checks that before it builds an adapter.
    explicit InterpreterSeries(std::shared_ptr<Orro::Interpreter> interpreter) : mIn(std::move(interpreter)) {}
    bool IsCompletePicture(Orro::DisplayCommand* dl) override { return mIn->CheckRepaint(dl); }
    void Prepare2DInterpolation(Orro::DisplayCommand* dl) override { mIn->TrackFrameElements(dl); }
    bool CoveringRectMoves() override { return mIn->CoveringRectMoves(); }
    // The list goes unused: the interpreter answers from its own state.
    bool CanInterpolateIncremental(Orro::DisplayCommand*) override { return mIn->InterpolateIncremental(); }
    // The mark is the incremental answer: 0 when the frame repaints itself.
    void SaveSeriesState(bool restore) override { mIn->SaveReplaySnapshot(restore ? 1 : 0); }
    void RestoreSeriesState() override { mIn->EnterReplay(); }
    void EndSeriesState() override { mIn->ExitReplay(); }
    // The fraction is written into the interpreter itself, so it outlasts this adapter.
    void SetPictureFraction(float t) override { mIn->mInterpolationFactor = t; }

  private:
    // A strong reference: the interpreter lives at least as long as the adapter, even if its
    // window lets go of it first.
    std::shared_ptr<Orro::Interpreter> mIn;
};

} // namespace

// The lambdas capture nothing, so the struct may be copied and kept, and each call reads the
// port's state at that moment.
InterpSchedulingServices DefaultInterpSchedulingServices() {
    InterpSchedulingServices s;
    s.drawAndPresent = [](Orro::DisplayCommand* dl, const MatrixOverrides* overrides, bool inBetween,
                          bool capture) { Port_DrawAndPresent(dl, overrides, inBetween, capture); };
    s.drawGameFrame = [](Orro::DisplayCommand* dl) { return Port_DrawGameFrame(dl); };
    s.runFrameCommands = [](Orro::DisplayCommand* dl, const MatrixOverrides* overrides) {
        Port_RunFrameCommands(dl, overrides);
    };
    s.saveScreenshotPpm = [](const char* path) {
        Port_SaveScreenshotPpm(path);
        return true;
    };
    s.retraceCount = [] { return static_cast<std::uint64_t>(Port_GetRetraceCount()); };
    s.speed = [] { return Port_GetSpeed(); };
    s.retraceLag = [] { return static_cast<std::int64_t>(Port_GetRetraceLag()); };
    s.tasksPending = [] { return Port_TasksPending(); };
    s.nowNs = [] { return static_cast<std::int64_t>(Port_NowNs()); };
    // Looks the interpreter up anew on each call and wraps it in a new adapter. Adapters made for
    // the same interpreter share its state. The result is null while there is no interpreter, so
    // callers must test it.
    s.interpreter = []() -> std::shared_ptr<InterpSeriesTarget> {
        std::shared_ptr<Orro::Interpreter> interpreter = Port_GetInterpreter();
        return interpreter != nullptr ? std::make_shared<InterpreterSeries>(std::move(interpreter)) : nullptr;
    };
    // Reads as 0 while the variable is unset.
    s.interpolateSetting = [] { return static_cast<int>(CVarGetInteger("gPort.Interpolate", 0)); };
    return s;
}

} // namespace Port

std::shared_ptr<Orro::Interpreter> Port_GetInterpreter() {
    // The cast gives null both for no window and for a window of another kind.
    const auto window = std::dynamic_pointer_cast<Orro::Orro3dWindow>(WindowBridgeGetWindow());
    // The lock yields null once the interpreter is gone; otherwise the caller shares ownership for
    // as long as it holds the result.
    return window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
}
