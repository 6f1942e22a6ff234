#pragma once

#include <cstdint>
#include <memory>

namespace Kit {

class Window;

// The window's mouse policy: whether the mouse should be captured while no menu is open, and the
// countdown that hides a pointer left still. It acts only through the window's operations.
//
// It refers to the window without owning it: the window owns the manager.
class MouseStateManager {
  public:
    MouseStateManager();
    virtual ~MouseStateManager();

    // Once per rendered frame: hides the pointer after the hide delay's worth of frames without
    // movement, shows it again when it moves. Does nothing while the auto-hide is suppressed or the
    // mouse is captured.
    virtual void UpdateCursorVisibility();
    virtual bool IsCaptureRequested();
    virtual void SetCaptureRequested(bool requested);
    virtual bool IsCursorAutoHideSuppressed();
    virtual void SetCursorAutoHideSuppressed(bool suppressed);
    virtual void ToggleMouseCapture();
    // Releases the capture while a menu is visible, else captures as requested.
    virtual void UpdateMouseCapture();
    // Restarts the hide countdown from the hide delay.
    virtual void ResetCursorHideCountdown();

    void SetWindow(std::shared_ptr<Window> window);
    // In rendered frames. Does not restart the countdown.
    void SetCursorHideDelay(std::int32_t frames) { mCursorHideDelay = frames; }
    std::int32_t GetCursorHideDelay() const { return mCursorHideDelay; }
    // Frames left before the pointer is hidden; -1 once it is hidden.
    std::int32_t GetCursorHideCountdown() const { return mCursorHideCountdown; }

  protected:
    std::weak_ptr<Window> mWindow;
    bool mCaptureRequested = false;
    bool mCursorAutoHideSuppressed = false;
    std::int32_t mCursorHideDelay = 180;
    std::int32_t mCursorHideCountdown = 180;
    // Where the pointer was at the previous visibility update.
    std::int32_t mLastMouseX = 0;
    std::int32_t mLastMouseY = 0;
};

} // namespace Kit
