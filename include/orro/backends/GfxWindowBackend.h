#pragma once

#include <cstdint>

namespace Orro {

// The window the pictures are presented in: the interpreter opens it, asks its size and paces
// presentation through it; the render window forwards the window framework's operations to it.
class GfxWindowBackend {
  public:
    // Callbacks get the program's key codes (PC set-1 scan codes, 0x100 added for prefixed keys)
    // or a mouse button index (0 left); their results are not used by the window.
    using KeyCallback = bool (*)(int keyCode);
    using AllKeysUpCallback = void (*)();
    using MouseButtonCallback = bool (*)(int button);
    using FullscreenChangedCallback = void (*)(bool fullscreen);

    struct MonitorRect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    virtual ~GfxWindowBackend() = default;

    // Opens the window titled "title (API name)"; when no window can be opened it throws
    // Orro::WindowOpenError (orro/backends/WindowErrors.h) with the window system's reason.
    virtual void Init(const char* title, const char* apiName, bool startFullscreen, std::uint32_t width,
                      std::uint32_t height, std::int32_t x, std::int32_t y) = 0;
    virtual void Close() = 0;
    virtual void SetKeyboardCallbacks(KeyCallback keyDown, KeyCallback keyUp,
                                      AllKeysUpCallback allKeysUp) = 0;
    virtual void SetMouseCallbacks(MouseButtonCallback buttonDown, MouseButtonCallback buttonUp) = 0;
    virtual void SetFullscreenChangedCallback(FullscreenChangedCallback callback) = 0;
    virtual void SetFullscreen(bool on) = 0;
    // In whole pictures a second; 60 when the display does not say.
    virtual void GetActiveWindowRefreshRate(std::uint32_t* rate) = 0;
    virtual void SetCursorVisibility(bool visible) = 0;
    virtual void SetMousePos(std::int32_t x, std::int32_t y) = 0;
    virtual void GetMousePos(std::int32_t* x, std::int32_t* y) = 0;
    virtual void GetMouseDelta(std::int32_t* x, std::int32_t* y) = 0;
    // The wheel movement since the last read; reading clears it.
    virtual void GetMouseWheel(float* x, float* y) = 0;
    virtual bool GetMouseState(std::uint32_t button) = 0;
    virtual void SetMouseCapture(bool on) = 0;
    virtual bool IsMouseCaptured() = 0;
    // Size in pixels and position of the window.
    virtual void GetDimensions(std::uint32_t* width, std::uint32_t* height, std::int32_t* x,
                               std::int32_t* y) = 0;
    virtual void SetDimensions(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y) = 0;
    virtual MonitorRect GetPrimaryMonitorRect() = 0;
    virtual void HandleEvents() = 0;
    virtual bool IsFrameReady() = 0;
    // Presentation: vertical sync and the frame limiter run between the two.
    virtual void SwapBuffersBegin() = 0;
    virtual void SwapBuffersEnd() = 0;
    virtual double GetTimeValue() = 0;
    virtual std::int32_t GetTargetFps() = 0;
    virtual void SetTargetFps(std::int32_t fps) = 0;
    virtual void FrameHook() = 0;
    // The key's name for the settings screens; empty when it has none.
    virtual const char* GetKeyName(std::int32_t keyCode) = 0;
    virtual bool HasCapability() = 0;
    virtual bool IsRunning() = 0;
    virtual void Destroy() = 0;
    virtual bool IsFullscreen() = 0;
};

} // namespace Orro
