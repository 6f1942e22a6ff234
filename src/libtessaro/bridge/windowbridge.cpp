/*
 * Keeps one shared window for the program and lets C callers reach its graphics operations. C++
 * code stores and loads it through HeldWindow, while the extern "C" functions go through
 * ForwardToRenderWindow, which runs the call on an Orro3dWindow and otherwise gives back the
 * caller's default.
 */
#include "libtessaro/bridge/windowbridge.h"

#include "BridgeHolder.h"

#include "orro/interpreter/Interpreter.h"
#include "orro/Orro3dWindow.h"

#include <utility>

namespace {

using HeldWindow = KVT::Detail::HeldComponent<Kit::Window>;

// The graphics calls need the render window's own operations. Checked, so that a window of another
// kind is served like no window rather than called through the wrong type.
template <typename Result, typename Call>
Result ForwardToRenderWindow(const spdlog::source_loc& where, Result defaultValue, Call&& call) noexcept {
    return HeldWindow::Forward(where, defaultValue, [&](Kit::Window& window) {
        auto* renderWindow = dynamic_cast<Orro::Orro3dWindow*>(&window);
        return renderWindow != nullptr ? call(*renderWindow) : defaultValue;
    });
}

} // namespace

void WindowBridgeSetWindow(std::shared_ptr<Kit::Window> window) {
    HeldWindow::Store(std::move(window));
}

std::shared_ptr<Kit::Window> WindowBridgeGetWindow() {
    return HeldWindow::Load();
}

extern "C" {

void GfxSetNativeDimensions(uint32_t width, uint32_t height) {
    // The 0 is a dummy result: the forwarder needs a value to return even when the entry point has
    // none.
    ForwardToRenderWindow(KVT_ENTRY_POINT, 0, [&](Orro::Orro3dWindow& window) {
        // The window hands out its interpreter weakly; when it is gone, the new dimensions are
        // dropped without an error.
        if (const std::shared_ptr<Orro::Interpreter> interpreter = window.GetInterpreterWeak().lock()) {
            interpreter->SetNativeDimensions(static_cast<float>(width), static_cast<float>(height));
        }
        return 0;
    });
}

void GfxPrepareDepthRead(float x, float y) {
    ForwardToRenderWindow(KVT_ENTRY_POINT, 0, [&](Orro::Orro3dWindow& window) {
        window.RequestPixelDepth(x, y);
        return 0;
    });
}

// A result of 0 can also mean that the held window is of another kind, so it is no proof of a
// depth of 0.
uint16_t GfxReadDepth(float x, float y) {
    return ForwardToRenderWindow(KVT_ENTRY_POINT, uint16_t{0},
                                 [&](Orro::Orro3dWindow& window) { return window.ReadPixelDepth(x, y); });
}

} // extern "C"
