// Frame drawing and presentation.
//
// Index
//   1. Switches and process-wide state
//   2. Debugging aids: draw delay, minimise, resize, quit, title
//   3. The display-list check
//   4. Port_DrawAndPresent and the frame runner's entry points

#include "port/FrameDrawing.h"

#include "kit/window/Window.h"
#include "libtessaro/bridge/windowbridge.h"
#include "orro/interpreter/EnvSwitch.h"
#include "port/GameRenderer.h"
#include "port/HostWindows.h"
#include "port/Resolution.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/Timers.h"
#include "port/runtime/TranslationArena.h"
#include "port/Screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace Port {

// ---- 1. Switches and process-wide state ---------------------------------------------------

namespace {

Orro::EnvSwitch sValidateDl("PORT_VALIDATE_DL");
Orro::EnvSwitch sDebugResize("PORT_DEBUG_RESIZE");
Orro::EnvSwitch sQuitAt("PORT_QUIT_AT");
Orro::EnvSwitch sDebugMinimize("PORT_DEBUG_MINIMIZE");
Orro::EnvSwitch sDrawLog("PORT_DRAWLOG");
Orro::EnvSwitch sDebugDrawMs("PORT_DEBUG_DRAW_MS");

// Report lines the display-list check may print. TakeCheckLine counts them down and nothing but
// the test reset refills them, so a list that is broken on every frame cannot flood stderr.
constexpr int kCheckBudget = 20;
// Ends the walk of a list that has no end command. Nested lists count their own commands, and
// reaching the limit returns without a report.
constexpr std::size_t kMaxCommandsPerList = 200'000;
// Ends the recursion when a list calls itself. Port_DrawAndPresent starts at depth 0, so depths 0
// to 24 are walked and a list at depth 25 is skipped.
constexpr int kMaxCheckDepth = 24;

// Progress of the one minimise and restore that PORT_DEBUG_MINIMIZE asks for. The flags move one
// way: parsed, then minimised, then done, after which DebugMinimize returns at once.
struct MinimizeState {
    bool parsed = false;
    bool usable = false;
    bool minimised = false;
    bool done = false;
    unsigned long long at = 0;
    unsigned long long restoreAt = 0;
};

// What has to survive from one frame to the next. The defaults mean "nothing has happened yet",
// and ResetFrameDrawingForTests relies on that when it assigns a fresh DrawState.
struct DrawState {
    // -1 stands for no frame drawn yet, so the first full frame records its aspect without
    // treating it as a change.
    std::int32_t lastAspect = -1;
    std::uint64_t drawLogCount = 0;
    std::size_t resizeCursor = 0;
    bool quitDone = false;
    bool presentTraced = false;
    std::int64_t lastPresent = 0;
    MinimizeState minimize;
    bool titleStarted = false;
    std::int64_t titleStart = 0;
    std::int32_t titleFrames = 0;
    int checkBudget = kCheckBudget;
    // Read and write ends of the pipe used by Readable. Both are -1 until the first probe, and
    // stay so if the pipe cannot be made.
    int probe[2] = {-1, -1};
    bool probeFailed = false;
};
DrawState sDraw;

// Lets a null overrides pointer become a reference. The map is static, so the reference stays
// valid however long the renderer uses it.
const Orro::MatrixOverrideMap& EmptyOverrides() {
    static const Orro::MatrixOverrideMap sEmpty;
    return sEmpty;
}

// Gives null both for no window and for one that has stopped running, so callers need a single
// test. The returned shared_ptr keeps the window alive while the caller works with it.
std::shared_ptr<Kit::Window> RunningWindow() {
    std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow();
    return window != nullptr && window->IsRunning() ? window : nullptr;
}

// ---- 2. Debugging aids ----------------------------------------------------------------------

void DebugMinimize(std::uint64_t frame) {
    MinimizeState& state = sDraw.minimize;
    if (!sDebugMinimize.IsSet() || state.done) {
        return;
    }
    // The text is parsed once, so a malformed value prints its usage line a single time and leaves
    // the aid off. With "300:420" the window is minimised on the first call at frame 300 or later
    // and restored on the first at 420 or later.
    if (!state.parsed) {
        state.parsed = true;
        state.usable =
            std::sscanf(sDebugMinimize.Value().c_str(), "%llu:%llu", &state.at, &state.restoreAt) == 2;
        if (!state.usable) {
            std::fprintf(stderr, "[minimize] PORT_DEBUG_MINIMIZE=<frame>:<restore frame>\n");
        }
    }
    if (!state.usable) {
        return;
    }
    HostWindows& windows = CurrentHostWindows();
    SDL_Window* first = windows.First();
    // No state has changed yet, so the aid tries again on the next call once a window exists.
    if (first == nullptr) {
        return;
    }
    // The comparison is >= rather than == because the retrace count may pass the wanted frame
    // between two calls. One call does one step, so a restore frame that has already passed takes
    // effect on the call after the minimise.
    if (!state.minimised && frame >= state.at) {
        windows.Minimize(first);
        state.minimised = true;
        std::fprintf(stderr, "[minimize] window minimized at frame %llu\n",
                     static_cast<unsigned long long>(frame));
    } else if (state.minimised && frame >= state.restoreAt) {
        windows.Restore(first);
        state.done = true;
        std::fprintf(stderr, "[minimize] window restored at frame %llu\n",
                     static_cast<unsigned long long>(frame));
    }
}

// One entry of PORT_DEBUG_RESIZE a call, once its frame has come.
void DebugResize(Kit::Window& window, std::uint64_t frame) {
    if (!sDebugResize.IsSet()) {
        return;
    }
    const std::string& list = sDebugResize.Value();
    // The cursor is a character offset into the list, and standing at its end means that every
    // entry was used.
    if (sDraw.resizeCursor >= list.size()) {
        return;
    }
    unsigned long long at = 0;
    int width = 0;
    int height = 0;
    const char* entry = list.c_str() + sDraw.resizeCursor;
    // Entries are taken in text order and the cursor stays put until the current one is due, so
    // their frames should ascend.
    if (std::sscanf(entry, "%llu:%dx%d", &at, &width, &height) != 3 || width <= 0 || height <= 0 ||
        frame < at) {
        return;
    }
    // The cursor moves past the comma before the resize. In "100:640x480,200:800x600" the comma is
    // at offset 11, so the next call parses from 12; after the last entry the cursor becomes the
    // list's size.
    const std::size_t comma = list.find(',', sDraw.resizeCursor);
    sDraw.resizeCursor = comma == std::string::npos ? list.size() : comma + 1;
    window.Resize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    std::fprintf(stderr, "[resize] window -> %dx%d at frame %llu\n", width, height,
                 static_cast<unsigned long long>(frame));
}

void DebugQuit(std::uint64_t frame) {
    if (!sQuitAt.IsSet() || sDraw.quitDone) {
        return;
    }
    const char* text = sQuitAt.Value().c_str();
    char* end = nullptr;
    const unsigned long long at = std::strtoull(text, &end, 10);
    // When end equals text there were no digits, and the switch does nothing. Without this test
    // such a value would read as 0 and quit on the first frame.
    if (end == text || frame < at) {
        return;
    }
    // The quit is pushed once; the count stays past the wanted frame afterwards, so without the
    // flag another event would be queued on every frame.
    sDraw.quitDone = true;
    CurrentHostWindows().PushQuit();
    std::fprintf(stderr, "[quit] window close at frame %llu\n", static_cast<unsigned long long>(frame));
}

// Reports slow frames while pacing is traced: over 20 ms from drawStart to now, or over 40 ms
// since the previous call. Port_DrawAndPresent calls it after the debugging delay, so that delay
// counts as draw time.
void TracePresent(std::int64_t drawStart) {
    if (!Port_PacingTraceEnabled()) {
        return;
    }
    // The first call has no earlier present to measure from, so it uses its own drawStart and both
    // figures come out equal.
    if (!sDraw.presentTraced) {
        sDraw.presentTraced = true;
        sDraw.lastPresent = drawStart;
    }
    const std::int64_t now = Port_NowNs();
    const double since = static_cast<double>(now - sDraw.lastPresent) / 1e6;
    const double draw = static_cast<double>(now - drawStart) / 1e6;
    if (draw > 20.0 || since > 40.0) {
        std::fprintf(stderr, "[present] frame %llu: %.1f ms since the last present (draw %.1f ms)\n",
                     static_cast<unsigned long long>(Port_GetRetraceCount()), since, draw);
    }
    sDraw.lastPresent = now;
}

// ---- 3. The display-list check --------------------------------------------------------------

bool TakeCheckLine() {
    if (sDraw.checkBudget <= 0) {
        return false;
    }
    sDraw.checkBudget -= 1;
    return true;
}

// Whether size bytes at address can be read, found by letting the kernel copy them into a pipe:
// a bad address fails the write instead of faulting here.
bool Readable(const void* address, std::size_t size) {
    // The pipe is made on first use and kept. A failure is remembered, so it is not attempted
    // again for every pointer.
    if (sDraw.probe[0] < 0 && !sDraw.probeFailed) {
        sDraw.probeFailed = pipe2(sDraw.probe, O_CLOEXEC | O_NONBLOCK) != 0;
        if (sDraw.probeFailed) {
            sDraw.probe[0] = sDraw.probe[1] = -1;
        }
    }
    if (sDraw.probe[0] < 0) {
        return true; // no probe: as before the check existed
    }
    ssize_t written = 0;
    do {
        written = write(sDraw.probe[1], address, size);
    } while (written < 0 && errno == EINTR);
    // What went in is drained at once, which leaves the pipe empty for the next probe; a full
    // non-blocking pipe would refuse the write and make good memory look unreadable.
    if (written > 0) {
        char sink[16];
        std::size_t left = static_cast<std::size_t>(written);
        while (left > 0) {
            const ssize_t got = read(sDraw.probe[0], sink, std::min(left, sizeof sink));
            if (got <= 0 && errno != EINTR) {
                break;
            }
            left -= got > 0 ? static_cast<std::size_t>(got) : 0;
        }
    }
    // A short write means that the range runs into unreadable memory part of the way, so it counts
    // as unreadable too.
    return written == static_cast<ssize_t>(size);
}

// Opcodes whose second word CheckList treats as an address. For the others w1 is plain data and
// must not be probed.
bool CarriesPointer(std::uint8_t opcode) {
    switch (opcode) {
    case 0xDA:
    case 0xDC:
    case 0xDE:
    case 0xFD:
    case 0xFE:
    case 0xFF:
    case 0x01:
        return true;
    default:
        return false;
    }
}

constexpr std::uintptr_t kPageMask = ~static_cast<std::uintptr_t>(4095);

// A command is read only once its 16 bytes were probed; a page found readable is not probed again.
bool CommandReadable(const Orro::DisplayCommand* command, std::uintptr_t& readablePage) {
    const auto first = reinterpret_cast<std::uintptr_t>(command);
    const std::uintptr_t last = first + sizeof(Orro::DisplayCommand) - 1;
    // Both the first and the last byte must lie in the known page. A command that straddles a
    // boundary is probed, and then the page of its last byte is remembered, since the walk goes
    // upwards. With 16-byte commands one probe covers up to 256 of them.
    if ((first & kPageMask) == readablePage && (last & kPageMask) == readablePage) {
        return true;
    }
    if (!Readable(command, sizeof(Orro::DisplayCommand))) {
        return false;
    }
    readablePage = last & kPageMask;
    return true;
}

// Walks a list before it is drawn and reports the first fault it meets in it. Any fault ends the
// walk of that list, because what follows can no longer be relied on; a calling list carries on
// after its nested list returns. Nothing is changed and no result is passed back, so the frame is
// drawn either way.
void CheckList(const Orro::DisplayCommand* commands, int depth) {
    if (commands == nullptr || depth > kMaxCheckDepth) {
        return;
    }
    // Zero stands for no page probed yet, so the first command is always probed.
    std::uintptr_t readablePage = 0;
    for (std::size_t walked = 0; walked < kMaxCommandsPerList; ++walked) {
        const Orro::DisplayCommand* command = commands + walked;
        if (!CommandReadable(command, readablePage)) {
            if (TakeCheckLine()) {
                std::fprintf(stderr, "[dlcheck] unreadable command at %p depth %d\n",
                             static_cast<const void*>(command), depth);
            }
            return;
        }
        const std::uint64_t w0 = command->w0;
        const std::uint64_t w1 = command->w1;
        // The opcode is bits 24 to 31 of w0; the cast drops anything above them. A w0 of
        // 0xDE010000 gives opcode 0xDE.
        const auto opcode = static_cast<std::uint8_t>(w0 >> 24);
        if (opcode == 0xDF) {
            return;
        }
        if (opcode >= 0x09 && opcode <= 0xD6) {
            if (TakeCheckLine()) {
                std::fprintf(stderr, "[dlcheck] invalid opcode %02x (w0=%08x w1=%p) at %p depth %d\n", opcode,
                             static_cast<unsigned>(w0 & 0xFFFFFFFFu), reinterpret_cast<void*>(w1),
                             static_cast<const void*>(command), depth);
            }
            return;
        }
        if (!CarriesPointer(opcode)) {
            continue;
        }
        // This has to come before the 32-bit test below, which would otherwise pass over a null
        // call as a small value.
        if (opcode == 0xDE && w1 == 0) {
            if (TakeCheckLine()) {
                std::fprintf(stderr, "[dlcheck] G_DL to NULL at %p depth %d\n",
                             static_cast<const void*>(command), depth);
            }
            return;
        }
        // A value that fits in 32 bits is not taken for a host pointer, so it is neither probed
        // nor followed, even for a list call.
        if (w1 <= 0xFFFFFFFFull) {
            continue;
        }
        if (!Readable(reinterpret_cast<const void*>(w1), 8)) {
            if (TakeCheckLine()) {
                std::fprintf(stderr,
                             "[dlcheck] unreadable pointer %p in cmd %02x (w0=%08x) at %p depth %d (%s)\n",
                             reinterpret_cast<void*>(w1), opcode, static_cast<unsigned>(w0 & 0xFFFFFFFFu),
                             static_cast<const void*>(command), depth, "frame");
            }
            return;
        }
        if (opcode == 0xDE) {
            CheckList(reinterpret_cast<const Orro::DisplayCommand*>(w1), depth + 1);
            // Bits 16 to 23 equal to 1 make the call a jump without return, so the commands after
            // it do not belong to this list. With 0xDE010000 the walk stops here; with 0xDE000000
            // it goes on.
            if (((w0 >> 16) & 0xFF) == 1) {
                return;
            }
        }
    }
}

} // namespace

// Turns game speed into a frame rate: 1.5 gives 90, while 1.0 and below give 60.
int TargetFpsForSpeed(double speed) {
    // Written as a negation so that NaN also lands on 60.
    if (!(speed > 1.0)) {
        return 60;
    }
    // The cap is applied before the cast, because converting a double too large for int is
    // undefined.
    return static_cast<int>(std::trunc(std::min(60.0 * speed, 1'000'000.0)));
}

void ResetFrameDrawingForTests() {
    // The descriptors must be closed before the state is overwritten, or their numbers would be
    // lost and the pipe would leak.
    if (sDraw.probe[0] >= 0) {
        close(sDraw.probe[0]);
        close(sDraw.probe[1]);
    }
    sDraw = DrawState{};
    SetStopShotFrame(0);
    Orro::EnvSwitch::ResetAllForTests();
}

} // namespace Port

extern "C" {

void Port_DebugDrawDelay(void) {
    if (!Port::sDebugDrawMs.IsSet()) {
        return;
    }
    const double ms = std::strtod(Port::sDebugDrawMs.Value().c_str(), nullptr);
    // Text that is not a number parses as 0 and ends here, as do negative values and NaN.
    if (!(ms > 0.0)) {
        return;
    }
    // The cap keeps the product at 1e15 at most, which fits in long long. A setting of 2.5 becomes
    // 2500 microseconds, that is 0 seconds and 2,500,000 nanoseconds.
    const auto us = static_cast<long long>(std::trunc(std::min(ms, 1e12) * 1000.0));
    timespec wanted{static_cast<time_t>(us / 1'000'000), static_cast<long>((us % 1'000'000) * 1000)};
    timespec left{};
    // A signal cuts nanosleep short and leaves the rest in left; sleeping on with that rest keeps
    // the total delay as asked.
    while (nanosleep(&wanted, &left) != 0 && errno == EINTR) {
        wanted = left;
    }
}

void Port_DebugMinimizeHook(std::uint64_t frame) {
    Port::DebugMinimize(frame);
}

// Counts one picture a call and renews the title once at least half a second has passed.
// In-between pictures count as well, since both routes of Port_DrawAndPresent end here. Thirty
// calls over 0.5 s show 60.0.
void Port_UpdateFpsTitle(void) {
    const std::int64_t now = Port_NowNs();
    if (!Port::sDraw.titleStarted) {
        Port::sDraw.titleStarted = true;
        Port::sDraw.titleStart = now;
    }
    Port::sDraw.titleFrames += 1;
    const double seconds = static_cast<double>(now - Port::sDraw.titleStart) / 1e9;
    if (seconds < 0.5) {
        return;
    }
    char title[96];
    std::snprintf(title, sizeof title, "Korvane - %.1f FPS",
                  static_cast<double>(Port::sDraw.titleFrames) / seconds);
    Port::CurrentHostWindows().SetTitles(title);
    Port::sDraw.titleFrames = 0;
    Port::sDraw.titleStart = now;
}

void Port_CheckDisplayList(const Orro::DisplayCommand* commands, int depth) {
    Port::CheckList(commands, depth);
}

bool Port_MustDrawFrame(Orro::DisplayCommand* displayList) {
    Port::GameRenderer& renderer = Port::CurrentGameRenderer();
    return renderer.HasInterpreter() && renderer.MustDrawFrame(displayList);
}

void Port_RequestStopShot(std::uint64_t frame) {
    Port::SetStopShotFrame(frame);
}

bool Port_DrawGameFrame(Orro::DisplayCommand* displayList) {
    return Port_DrawAndPresent(displayList, nullptr, false, false);
}

// Runs the commands with the in-between mark set and leaves the frame for Port_EndStartedFrame to
// close if it is still started. False means that no window frame was begun; true says that the
// commands were handed over, not what RunCommands returned.
bool Port_RunFrameCommands(Orro::DisplayCommand* displayList, const Orro::MatrixOverrideMap* overrides) {
    const std::shared_ptr<Kit::Window> window = Port::RunningWindow();
    Port::GameRenderer& renderer = Port::CurrentGameRenderer();
    if (window == nullptr || !renderer.HasInterpreter()) {
        return false;
    }
    window->StartFrame();
    renderer.SetPictureMarkers(true, false);
    renderer.RunCommands(displayList, overrides != nullptr ? *overrides : Port::EmptyOverrides());
    renderer.SetPictureMarkers(false, false);
    return true;
}

void Port_EndStartedFrame(void) {
    Port::GameRenderer& renderer = Port::CurrentGameRenderer();
    if (WindowBridgeGetWindow() != nullptr && renderer.IsFrameStarted()) {
        renderer.EndFrame();
    }
}

// Writes 0 by 0 when there is no window or the renderer cannot tell the size. Either pointer may
// be null.
void Port_GetGamePictureSize(int* width, int* height) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (WindowBridgeGetWindow() != nullptr) {
        Port::CurrentGameRenderer().GetPictureSize(&w, &h);
    }
    if (width != nullptr) {
        *width = static_cast<int>(w);
    }
    if (height != nullptr) {
        *height = static_cast<int>(h);
    }
}

// Draws one picture by one of two routes. An in-between picture is drawn and counted, without
// events, debugging aids, aspect changes or screenshots. A full frame does all of these; capture
// has no effect on it. False means that nothing was drawn for want of a window or, in between, an
// interpreter.
bool Port_DrawAndPresent(Orro::DisplayCommand* displayList, const Orro::MatrixOverrideMap* overrides,
                         bool inBetween, bool capture) {
    Port::GameRenderer& renderer = Port::CurrentGameRenderer();
    const Orro::MatrixOverrideMap& matrices = overrides != nullptr ? *overrides : Port::EmptyOverrides();
    if (inBetween) {
        const std::shared_ptr<Kit::Window> window = Port::RunningWindow();
        if (window == nullptr || !renderer.HasInterpreter()) {
            return false;
        }
        window->StartFrame();
        renderer.SetPictureMarkers(true, capture);
        renderer.DrawFrame(displayList, matrices);
        Port_DebugDrawDelay();
        // The marks are cleared at once, otherwise the next full frame would still be drawn as an
        // in-between picture.
        renderer.SetPictureMarkers(false, false);
        Port_PacingReport(1, Port_NowNs());
        Port_UpdateFpsTitle();
        return true;
    }

    if (Port::sValidateDl.IsSet()) {
        Port_CheckDisplayList(displayList, 0);
    }
    const std::shared_ptr<Kit::Window> window = Port::RunningWindow();
    if (window == nullptr) {
        return false;
    }
    window->HandleEvents();
    const std::uint64_t retrace = Port_GetRetraceCount();
    Port::DebugMinimize(retrace);
    Port::DebugResize(*window, retrace);
    Port::DebugQuit(retrace);

    // A frame may be skipped only if none is started, the window is not ready and the renderer
    // does not insist on this list. The skip still ends the arena's frame and returns true, so
    // callers see it as handled.
    if (!renderer.IsFrameStarted() && !window->IsReadyForFrame() && !Port_MustDrawFrame(displayList)) {
        Port_ArenaEndFrame();
        return true;
    }

    const std::int32_t wide = Port_IsWideAspect();
    if (wide != Port::sDraw.lastAspect) {
        // Settings are applied on a change, not on the first frame: going from -1 to 1 just
        // records, going from 1 to 0 applies.
        if (Port::sDraw.lastAspect != -1) {
            Port_ApplyAspectSettings();
        }
        Port::sDraw.lastAspect = wide;
    }
    window->StartFrame();
    renderer.SetTargetFps(Port::TargetFpsForSpeed(Port_GetSpeed()));

    // Logging needs both the switch and a requested stop shot, where frame 0 means none.
    const bool drawLog = Port::sDrawLog.IsSet() && Port::StopShotFrame() != 0;
    renderer.SetDrawLog(drawLog);
    if (drawLog) {
        Port::sDraw.drawLogCount += 1;
        std::fprintf(stderr, "[draw-frame] route=%llu vi=%llu\n",
                     static_cast<unsigned long long>(Port_GetGameFrame()),
                     static_cast<unsigned long long>(retrace));
    }

    const std::int64_t drawStart = Port_NowNs();
    renderer.DrawFrame(displayList, matrices);
    Port_DebugDrawDelay();
    Port_PacingReport(1, Port_NowNs());
    Port::TracePresent(drawStart);

    renderer.SetDrawLog(false);
    Port_ArenaEndFrame();
    Port::RunScreenshotStep();
    Port_UpdateFpsTitle();
    return true;
}

} // extern "C"
