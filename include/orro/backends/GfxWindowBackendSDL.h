#pragma once

#include "orro/backends/GfxWindowBackend.h"

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <memory>

namespace Kit {
class Config;
class ConsoleVariable;
class FileDrop;
} // namespace Kit

namespace Orro {

class Orro3dGui;

// The program's one SDL window (and, for OpenGL, its context): event dispatch, fullscreen
// switching, presentation pacing and the translation of SDL scancodes into the program's key codes
// (PC set-1 scan codes, 0x100 added for keys sent with the extension prefix). Main thread only.
class GfxWindowBackendSDL final : public GfxWindowBackend {
  public:
    static constexpr std::size_t kKeyCodeTableSize = 512;
    using KeyCodeTable = std::array<std::int32_t, kKeyCodeTableSize>;

    // Any reference may be empty; without settings the windowed defaults are used, without
    // console variables their defaults.
    GfxWindowBackendSDL(std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::FileDrop> fileDrop,
                        std::shared_ptr<Kit::ConsoleVariable> consoleVariables, std::shared_ptr<Orro3dGui> gui);
    ~GfxWindowBackendSDL() override;

    void Init(const char* title, const char* apiName, bool startFullscreen, std::uint32_t width,
              std::uint32_t height, std::int32_t x, std::int32_t y) override;
    void Close() override;
    void SetKeyboardCallbacks(KeyCallback keyDown, KeyCallback keyUp, AllKeysUpCallback allKeysUp) override;
    void SetMouseCallbacks(MouseButtonCallback buttonDown, MouseButtonCallback buttonUp) override;
    void SetFullscreenChangedCallback(FullscreenChangedCallback callback) override;
    void SetFullscreen(bool on) override;
    void GetActiveWindowRefreshRate(std::uint32_t* rate) override;
    void SetCursorVisibility(bool visible) override;
    void SetMousePos(std::int32_t x, std::int32_t y) override;
    void GetMousePos(std::int32_t* x, std::int32_t* y) override;
    void GetMouseDelta(std::int32_t* x, std::int32_t* y) override;
    void GetMouseWheel(float* x, float* y) override;
    bool GetMouseState(std::uint32_t button) override;
    void SetMouseCapture(bool on) override;
    bool IsMouseCaptured() override;
    void GetDimensions(std::uint32_t* width, std::uint32_t* height, std::int32_t* x, std::int32_t* y) override;
    void SetDimensions(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y) override;
    MonitorRect GetPrimaryMonitorRect() override;
    void HandleEvents() override;
    bool IsFrameReady() override;
    void SwapBuffersBegin() override;
    void SwapBuffersEnd() override;
    double GetTimeValue() override;
    std::int32_t GetTargetFps() override;
    // Kept at 1 or more: the frame limiter divides by it.
    void SetTargetFps(std::int32_t fps) override;
    void FrameHook() override;
    const char* GetKeyName(std::int32_t keyCode) override;
    bool HasCapability() override;
    bool IsRunning() override;
    void Destroy() override;
    bool IsFullscreen() override;

    // One event as HandleEvents dispatches it (tests push events through SDL's queue instead).
    void HandleSingleEvent(const SDL_Event& event);

    SDL_Window* GetSdlWindow() const { return mWindow; }
    SDL_GLContext GetGlContext() const { return mGlContext; }

    // The scancode -> key code table Init fills.
    static KeyCodeTable BuildKeyCodeTable();
    // 0 for a scancode above 511 or without a key.
    std::int32_t TranslateScancode(std::int32_t scancode) const;
    // The first scancode with the key code, 0 when none has it.
    std::int32_t UntranslateScancode(std::int32_t keyCode) const;

  private:
    void SetFullscreenImpl(bool on, bool callCallback);

    FullscreenChangedCallback mOnFullscreenChanged = nullptr;
    KeyCallback mOnKeyDown = nullptr;
    KeyCallback mOnKeyUp = nullptr;
    MouseButtonCallback mOnMouseButtonDown = nullptr;
    MouseButtonCallback mOnMouseButtonUp = nullptr;
    std::int32_t mTargetFps = 60;
    // The frame limiter's next deadline, in ticks of 100 ns (0: none yet).
    std::uint64_t mNextFrameDeadline = 0;
    bool mFullscreen = false;
    bool mRunning = true;
    bool mVsync = true;
    SDL_Window* mWindow = nullptr;
    SDL_Rect mMouseConfinement{0, 0, 0, 0};
    SDL_GLContext mGlContext = nullptr;
    KeyCodeTable mKeyCodeTable{};
    float mMouseWheelX = 0.0f;
    float mMouseWheelY = 0.0f;
    std::int32_t mWidth = 640;
    std::int32_t mHeight = 480;
    AllKeysUpCallback mOnAllKeysUp = nullptr;
    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    std::shared_ptr<Kit::Config> mConfig;
    std::shared_ptr<Kit::FileDrop> mFileDrop;
    std::shared_ptr<Orro3dGui> mGui;
};

// The presentation pacing, on a clock that tests replace. Ticks are 100 ns.
struct FrameClock {
    std::uint64_t (*now)();
    void (*sleep)(std::uint64_t ticks);
};
// The performance counter and nanosleep.
const FrameClock& SystemFrameClock();
// Sleeps until one picture period after the previous deadline and returns the next deadline: the
// ideal one when the wake-up came within 1 ms of it, else the time of the wake-up (a late frame
// or a late wake-up restarts the cadence from the present). The rate must be at least 1.
std::uint64_t LimitFrameRate(std::uint64_t previousDeadline, std::int32_t targetFps, const FrameClock& clock);
// The clock the window backends' frame limiter runs on (null: the system's).
void ResetFrameLimiterForTests(const FrameClock* clock = nullptr);

} // namespace Orro
