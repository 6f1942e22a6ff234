// The main-loop step, frame drawing and the aspect settings are not built yet. These plain
// versions keep the program's loop turning: each step services the window's events and the game
// threads' controller requests, and a game frame is drawn as one plain picture. The frame-loop
// code replaces this whole file.

#include "orro/Orro3dWindow.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/FrameLoop.h"
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/FrameHooks.h"

extern "C" {

bool Port_MainLoopStep(void) {
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    if (!window) {
        return false;
    }
    window->HandleEvents();
    Port_ServiceControllerRequests();
    return window->IsRunning();
}

bool Port_DrawGameFrame(Orro::DisplayCommand* displayList) {
    static const Orro::MatrixOverrideMap kNoReplacements;
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    return window && window->DrawFrame(displayList, kNoReplacements);
}

void Port_ApplyAspectSettings(void) {}

} // extern "C"
