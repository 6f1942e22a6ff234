/*
 * Runs one step of the main loop: it shows save failures, posts notices and, when the window is
 * due for service, handles events and passes the pads on to the game. IsWindowServiceDue decides
 * from the clock, the last service and the next frame deadline, so a loop that spins quickly does
 * not service the window on every pass. The debugging aids add their input between reading the
 * pads and storing them. sStep carries the last service time and the aids' progress from step to
 * step.
 */
#include "port/MainLoopStep.h"

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/window/Window.h"
#include "kit/window/gui/Gui.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "libtessaro/ControllerPad.h"
#include "orro/interpreter/EnvSwitch.h"
#include "port/audio/SoundSettings.h"
#include "port/engine/MissingTables.h"
#include "port/engine/ProgramEntry.h"
#include "port/HostWindows.h"
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/SaveFileWriter.h"
#include "port/runtime/Timers.h"
#include "port/TouchControls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace Port {

namespace {

constexpr std::int64_t kServiceAtLeastNs = 33'000'000;
constexpr std::int64_t kDeadlineWindowNs = 1'500'000;
constexpr std::int64_t kQuietBeforeDeadlineNs = 2'000'000;
constexpr double kFramePeriodNs = 16'666'667.0;
constexpr std::int64_t kAutostartDelayNs = 8'001'000'000;
// Inclusive, so a press covers milliseconds 0 to 149 of each period.
constexpr std::int64_t kAutostartPressMs = 149;
constexpr int kKeyTestScancodes[] = {82, 80, 79, 81, 27}; // Up, Left, Right, Down, X

Orro::EnvSwitch sAutostart("PORT_AUTOSTART");
Orro::EnvSwitch sAutoA("PORT_AUTOA");
Orro::EnvSwitch sKeyTest("PORT_KEYTEST");
Orro::EnvSwitch sTracePads("PORT_TRACE_PADS");

struct StepState {
    std::int64_t lastService = 0;
    bool autostartStarted = false;
    std::int64_t autostartStart = 0;
    std::int32_t keyTestCounter = 0;
    std::uint32_t lastTracedButtons = 0;
};
StepState sStep;

// The advice under a failure, true to what it left: only a refused write kept the file as it was.
std::string SaveFailureText(const SaveFailure& failure) {
    switch (failure.kind) {
    case SaveFailureKind::WriteRefused:
        return failure.message +
               "\n\nProgress could not be saved to that file, which keeps what it held before. Free disk "
               "space or restore write access, then save again.";
    case SaveFailureKind::Explained:
        break;
    }
    return failure.message;
}

// One box a step, each failure in its turn; the box waits for the user, so what the game's threads
// record meanwhile waits too, and a repeat of the failure on screen folds into it.
void ShowPendingSaveFailure() {
    const SaveFailure failure = BeginShowingSaveFailure();
    // An empty message means that nothing is waiting. In that case EndShowingSaveFailure is not
    // called; it belongs to a box that was shown.
    if (failure.message.empty()) {
        return;
    }
    Port::ShowErrorBox("Save failed", SaveFailureText(failure).c_str());
    EndShowingSaveFailure();
}

std::int64_t AutostartPeriodMs() {
    // Text that is not a number, zero and negative values all fall back to 5000. A period of 150
    // or less keeps the button down throughout.
    const long long period = std::atoll(sAutostart.Value().c_str());
    return period > 0 ? period : 5000;
}

void Autostart(ControllerPad* pads) {
    if (!sAutostart.IsSet() || Port_IsDeterministic() != 0) {
        return;
    }
    const std::int64_t now = Port_NowNs();
    if (!sStep.autostartStarted) {
        sStep.autostartStarted = true;
        sStep.autostartStart = now;
    }
    const std::int64_t elapsed = now - sStep.autostartStart;
    if (elapsed < kAutostartDelayNs) {
        return;
    }
    // Time counts from the first call, not from the end of the delay. With a period of 5000 the
    // delay ends at 8001 ms, where the remainder is 3001, so the first press runs from 10000 to
    // 10149 ms.
    if ((elapsed / 1'000'000) % AutostartPeriodMs() <= kAutostartPressMs) {
        // The buttons are added with OR, so what the player holds is kept.
        pads[0].button |=
            sAutoA.IsSet() ? static_cast<std::uint16_t>(kPadButtonStart | kPadButtonA) : kPadButtonStart;
    }
}

void KeyTest(HostWindows& windows, SDL_Window* first) {
    if (!sKeyTest.IsSet()) {
        return;
    }
    // Counts serviced steps, not time. The key goes down at step 60 of every 120 and up at step
    // 70.
    const std::int32_t c = sStep.keyTestCounter++;
    const std::int32_t phase = c % 120;
    if (phase != 60 && phase != 70) {
        return;
    }
    // Both phases must pick the same key: counts 60 and 70 give index 0, 180 and 190 give index 1,
    // and 660 wraps round to 0.
    const int scancode = kKeyTestScancodes[((c + 1) / 120) % 5];
    windows.PushKey(first != nullptr ? windows.Id(first) : 0, scancode, phase == 60);
}

void TracePads(const ControllerPad* pads) {
    if (!sTracePads.IsSet() || pads[0].button == sStep.lastTracedButtons) {
        return;
    }
    sStep.lastTracedButtons = pads[0].button;
    std::fprintf(stderr, "[pad] button 0x%04x\n", static_cast<unsigned>(pads[0].button));
}

} // namespace

bool IsWindowServiceDue(std::int64_t now, std::int64_t lastService, std::int64_t deadline, double speed) {
    if (now - lastService >= kServiceAtLeastNs) {
        return true;
    }
    // A deadline of 0 means that none is known, which leaves the 33 ms rule alone to decide.
    if (deadline == 0) {
        return false;
    }
    if (deadline - now <= kDeadlineWindowNs && lastService < deadline - kQuietBeforeDeadlineNs) {
        return true;
    }
    // Higher speed shortens the period: speed 2 gives 8,333,333 ns.
    const auto period = static_cast<std::int64_t>(std::trunc(kFramePeriodNs / speed));
    const std::int64_t previous = deadline - period;
    return lastService < previous && now - previous >= period / 2;
}

void ResetMainLoopStepForTests() {
    sStep = StepState{};
    Orro::EnvSwitch::ResetAllForTests();
}

} // namespace Port

extern "C" {

bool Port_MainLoopStep(void) {
    // Comes before the window test, so a failure is still shown when the window has already
    // stopped running.
    Port::ShowPendingSaveFailure();
    const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow();
    const bool running = window != nullptr && window->IsRunning();
    if (!running) {
        return false;
    }
    if (const std::shared_ptr<Kit::Gui> gui = window->GetGui()) {
        Port::PostPendingNotices(gui->GetGameOverlay().get());
    }
    const std::int64_t now = Port_NowNs();
    if (!Port::IsWindowServiceDue(now, Port::sStep.lastService, Port_NextFrameDeadline().deadline,
                                  Port_GetSpeed())) {
        // The value was taken before events are handled, here and below, so a window closed during
        // this step is reported by the next one.
        return running;
    }
    Port::sStep.lastService = now;
    Port_ServiceControllerRequests();
    window->HandleEvents();

    Port::HostWindows& windows = Port::CurrentHostWindows();
    SDL_Window* first = windows.First();
    if (first != nullptr) {
        Port_PacingWatchDisplay(first);
        Port_SetWindowFocused(windows.HasInputFocus(first));
    }

    const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck();
    if (deck == nullptr) {
        return running;
    }
    ControllerPad pads[kControllerPadPorts];
    // Ports that the deck does not write must read as released, not as leftover stack contents.
    std::memset(pads, 0, sizeof pads);
    try {
        deck->WriteToPad(pads);
    } catch (const std::runtime_error&) {
        // A deck in the middle of a device change: the pads keep what was written.
    }
    // The order matters: touch and autostart change the pads, the trace then prints the result,
    // and storing comes last so the game receives all of it. Keys from KeyTest are queued after
    // this step's events and reach the pads later.
    Port_UpdateTouchControls(pads, window->GetGui().get());
    Port::Autostart(pads);
    Port::KeyTest(windows, first);
    Port::TracePads(pads);
    Port_StoreLivePads(pads);
    return running;
}

} // extern "C"
