/*
 * Hides a resting cursor after a countdown and decides whether the window captures the mouse. The
 * window is held weakly, so the updates do nothing before SetWindow or once the window is gone. A
 * capture request is only stored until UpdateMouseCapture applies it, and a visible menu overrides
 * it.
 */
#include "kit/window/MouseStateManager.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

namespace Kit {

MouseStateManager::MouseStateManager() = default;

MouseStateManager::~MouseStateManager() = default;

void MouseStateManager::SetWindow(std::shared_ptr<Window> window) {
    mWindow = std::move(window);
}

void MouseStateManager::UpdateCursorVisibility() {
    if (mCursorAutoHideSuppressed) {
        return;
    }
    const std::shared_ptr<Window> window = mWindow.lock();
    // The last position is not refreshed during capture, so the first update after release
    // compares against the position from before it.
    if (!window || window->IsMouseCaptured()) {
        return;
    }
    const Coords pos = window->GetMousePos();
    const bool moved = pos.x != mLastMouseX || pos.y != mLastMouseY;
    mLastMouseX = pos.x;
    mLastMouseY = pos.y;
    if (moved) {
        window->SetCursorVisibility(true);
        ResetCursorHideCountdown();
    } else if (mCursorHideCountdown > 0) {
        // The countdown is in calls, not time: from 3, three resting calls bring it to 0 and the
        // fourth hides the cursor. The -1 set then stops further hiding until a reset.
        --mCursorHideCountdown;
    } else if (mCursorHideCountdown == 0) {
        window->SetCursorVisibility(false);
        mCursorHideCountdown = -1;
    }
}

bool MouseStateManager::IsCaptureRequested() {
    return mCaptureRequested;
}

void MouseStateManager::SetCaptureRequested(bool requested) {
    mCaptureRequested = requested;
}

bool MouseStateManager::IsCursorAutoHideSuppressed() {
    return mCursorAutoHideSuppressed;
}

void MouseStateManager::SetCursorAutoHideSuppressed(bool suppressed) {
    mCursorAutoHideSuppressed = suppressed;
}

// Leaves mCaptureRequested alone, so the next UpdateMouseCapture replaces the toggled state.
void MouseStateManager::ToggleMouseCapture() {
    if (const std::shared_ptr<Window> window = mWindow.lock()) {
        window->SetMouseCapture(!window->IsMouseCaptured());
    }
}

void MouseStateManager::UpdateMouseCapture() {
    const std::shared_ptr<Window> window = mWindow.lock();
    if (!window) {
        return;
    }
    const std::shared_ptr<Gui> gui = window->GetGui();
    if (gui && gui->IsAnyMenuVisible()) {
        window->SetMouseCapture(false);
        // The full hiding delay thus starts over from the last update that found a menu visible.
        ResetCursorHideCountdown();
    } else {
        window->SetMouseCapture(IsCaptureRequested());
    }
}

void MouseStateManager::ResetCursorHideCountdown() {
    mCursorHideCountdown = mCursorHideDelay;
}

} // namespace Kit
