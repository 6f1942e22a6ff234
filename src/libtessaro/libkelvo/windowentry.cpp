/*
 * Keeps one shared window in a holder of its own and exposes its size, aspect ratio, position and
 * running and fullscreen states as plain C functions. WindowEntrySetWindow fills the holder and
 * WindowEntryGetWindow hands the pointer back. The C functions go through Forward, passing a zero
 * or false value of the result's type and a lambda that asks the window. No answer is cached here.
 */
#include "libtessaro/libkelvo/windowentry.h"

#include "../bridge/BridgeHolder.h"

#include "kit/window/Window.h"

#include <utility>

namespace {

// Apart from the window bridge's window, though the start-up hands both the same one.
struct WindowEntryWindow;
using HeldEntryWindow = KVT::Detail::HeldComponent<Kit::Window, WindowEntryWindow>;

} // namespace

void WindowEntrySetWindow(std::shared_ptr<Kit::Window> window) {
    // The parameter is already this function's own reference, so moving it on avoids a needless
    // copy of the shared pointer.
    HeldEntryWindow::Store(std::move(window));
}

std::shared_ptr<Kit::Window> WindowEntryGetWindow() {
    return HeldEntryWindow::Load();
}

extern "C" {

uint32_t WindowEntryGetWidth(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, uint32_t{0},
                                    [](Kit::Window& window) { return window.GetWidth(); });
}

uint32_t WindowEntryGetHeight(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, uint32_t{0},
                                    [](Kit::Window& window) { return window.GetHeight(); });
}

float WindowEntryGetAspectRatio(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, 0.0f,
                                    [](Kit::Window& window) { return window.GetAspectRatio(); });
}

bool WindowEntryIsRunning(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, false,
                                    [](Kit::Window& window) { return window.IsRunning(); });
}

int32_t WindowEntryGetPosX(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, int32_t{0},
                                    [](Kit::Window& window) { return window.GetPosX(); });
}

int32_t WindowEntryGetPosY(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, int32_t{0},
                                    [](Kit::Window& window) { return window.GetPosY(); });
}

bool WindowEntryIsFullscreen(void) {
    return HeldEntryWindow::Forward(KVT_ENTRY_POINT, false,
                                    [](Kit::Window& window) { return window.IsFullscreen(); });
}

} // extern "C"
