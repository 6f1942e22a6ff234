// The scheduling's default services: the frame drawing, the host runtime's clock and tasks.

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/interp/PictureScheduling.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"

namespace Port {

InterpSchedulingServices DefaultInterpSchedulingServices() {
    InterpSchedulingServices s;
    // Until the frame drawing takes matrix overrides, a picture is the plain frame; without an
    // interpreter target no series starts, so in-between pictures are never asked for.
    s.drawAndPresent = [](Orro::DisplayCommand* dl, const MatrixOverrides*, bool, bool) { Port_DrawGameFrame(dl); };
    s.drawGameFrame = [](Orro::DisplayCommand* dl) { return Port_DrawGameFrame(dl); };
    s.runFrameCommands = [](Orro::DisplayCommand*, const MatrixOverrides*) {};
    s.retraceCount = [] { return static_cast<std::uint64_t>(Port_GetRetraceCount()); };
    s.speed = [] { return Port_GetSpeed(); };
    s.retraceLag = [] { return static_cast<std::int64_t>(Port_GetRetraceLag()); };
    s.tasksPending = [] { return Port_TasksPending(); };
    s.nowNs = [] { return static_cast<std::int64_t>(Port_NowNs()); };
    s.interpolateSetting = [] { return static_cast<int>(CVarGetInteger("gPort.Interpolate", 0)); };
    return s;
}

} // namespace Port
