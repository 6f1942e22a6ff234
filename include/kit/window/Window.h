#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace Kit {

class Config;
class Gui;
class GuiWindow;
class MouseStateManager;

// Which rendering API drives the window. The ids are what the settings file stores.
enum class WindowBackend : std::int32_t {
    None = -1,
    OpenGl = 2,
    Vulkan = 4,
};

struct Coords {
    std::int32_t x;
    std::int32_t y;
};

struct CoordsF {
    float x;
    float y;
};

struct WindowRect {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t width;
    std::uint32_t height;
};

// The GUI library's texture id (ImTextureID).
using GuiTextureId = unsigned long long;

// The program's one main window. What every window shares lives here: the GUI host, the mouse
// state manager, the backend choice and the window's state in the settings file. The concrete window
// (the render window) implements the virtual operations, mostly by forwarding to its window backend
// and renderer; everything else reaches the window only through this class.
//
// Create it with std::make_shared: OnInit hands the mouse state manager a reference to it.
class Window : public Component {
  public:
    Window(std::shared_ptr<Gui> gui, std::shared_ptr<MouseStateManager> mouseStateManager,
           std::shared_ptr<Config> config);
    // A new mouse state manager.
    Window(std::shared_ptr<Gui> gui, std::shared_ptr<Config> config);
    // A new mouse state manager and a new GUI host holding the windows.
    Window(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows, std::shared_ptr<Config> config);
    // A new mouse state manager and a new GUI host without windows. The settings may be empty.
    explicit Window(std::shared_ptr<Config> config);
    // Shuts the GUI library down while the window still exists.
    ~Window() override;

    virtual void Close() = 0;
    // The renderer's preparation for running a display list, without running one.
    virtual void ResetFrame() = 0;
    // Counts the frame and adapts the picture and frame buffers to the window's current size.
    virtual void StartFrame() = 0;
    // Finishes the picture and presents it.
    virtual void EndFrame() = 0;
    virtual bool IsReadyForFrame() = 0;
    // Polls and dispatches every pending window, keyboard, mouse and gamepad event.
    virtual void HandleEvents() = 0;
    virtual void SetCursorVisibility(bool visible) = 0;
    // Size of the drawable area in pixels.
    virtual std::uint32_t GetWidth() = 0;
    virtual std::uint32_t GetHeight() = 0;
    // Width over height of the picture the renderer draws now.
    virtual float GetRenderAspectRatio() = 0;
    virtual std::int32_t GetPosX() = 0;
    virtual std::int32_t GetPosY() = 0;
    virtual void SetMousePos(Coords pos) = 0;
    virtual Coords GetMousePos() = 0;
    // Relative motion since the last query.
    virtual Coords GetMouseDelta() = 0;
    // Wheel motion since the last query; the query resets it.
    virtual CoordsF GetMouseWheel() = 0;
    // The button is a bit position of the platform's button state, 0 for the left button.
    virtual bool GetMouseButtonState(std::int32_t button) = 0;
    // Relative (captured) mouse mode.
    virtual void SetMouseCapture(bool capture) = 0;
    virtual bool IsMouseCaptured() = 0;
    // In Hz; 60 when the display reports none.
    virtual std::uint32_t GetCurrentRefreshRate() = 0;
    virtual bool SupportsWindowedFullscreen() = 0;
    virtual bool CanDisableVsync() = 0;
    virtual void SetResolutionMultiplier(float multiplier) = 0;
    virtual void SetMsaaLevel(std::int32_t samples) = 0;
    // Saves the window's state first, so the windowed size and position survive the switch.
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() = 0;
    // False once the window has been asked to close.
    virtual bool IsRunning() = 0;
    virtual std::string GetKeyName(std::int32_t scancode) = 0;
    // The GUI texture holding the game's current picture.
    virtual GuiTextureId GetGameFrameBufferTexture() = 0;
    // Keeps the current position.
    virtual void Resize(std::uint32_t width, std::uint32_t height) = 0;
    virtual void SetWindowRect(std::uint32_t width, std::uint32_t height, std::int32_t posX,
                               std::int32_t posY) = 0;
    virtual void SetFullscreenAndSize(bool fullscreen, std::uint32_t width, std::uint32_t height) = 0;
    virtual void SetFullscreenAndRect(bool fullscreen, std::uint32_t width, std::uint32_t height,
                                      std::int32_t posX, std::int32_t posY) = 0;
    // The desktop mode of the display holding the window; x and y are 0.
    virtual WindowRect GetPrimaryMonitorRect() = 0;
    // The active backend's name; empty here.
    virtual std::string GetWindowBackendName();

    std::shared_ptr<Gui> GetGui() const { return mGui; }
    std::shared_ptr<MouseStateManager> GetMouseStateManager() const { return mMouseStateManager; }

    WindowBackend GetWindowBackend() const { return mWindowBackend; }
    // Stores the id, writes it and its name into the settings and saves the settings file.
    void SetWindowBackend(WindowBackend backend);
    // The backend the settings name when it is available, else the first available one (None when
    // there is none).
    WindowBackend GetSavedWindowBackend();
    // The first one added is the default. Not checked for duplicates.
    void AddAvailableWindowBackend(WindowBackend backend);
    // The list itself: callers see later additions.
    std::shared_ptr<std::vector<WindowBackend>> GetAvailableWindowBackends() const {
        return mAvailableBackends;
    }
    bool IsAvailableWindowBackend(std::int32_t backendId) const;

    // Writes the window's mode, and its size (and position when windowed) under the keys of that
    // mode, into the settings in memory; the next save of the settings writes them out.
    void SaveWindowToConfig();
    void ToggleFullscreen();
    // Width over height; a height of 0 is not checked.
    float GetAspectRatio();

    // The scancode of the key held down, -1 when none. A key going down is also kept as pressed.
    std::int32_t GetLastScancode() const { return mLastScancode; }
    void SetLastScancode(std::int32_t scancode) {
        mLastScancode = scancode;
        if (scancode >= 0) {
            mPressedScancode = scancode;
        }
    }
    // The last key that went down since the previous call, even one already let go again (a tap
    // shorter than a frame), -1 for none; the call forgets it.
    std::int32_t TakePressedScancode() { return std::exchange(mPressedScancode, -1); }
    std::int32_t GetFullscreenScancode() const { return mFullscreenScancode; }
    void SetFullscreenScancode(std::int32_t scancode) { mFullscreenScancode = scancode; }
    std::int32_t GetMouseCaptureScancode() const { return mMouseCaptureScancode; }
    void SetMouseCaptureScancode(std::int32_t scancode) { mMouseCaptureScancode = scancode; }

    bool IsMouseCaptureRequested();
    void SetMouseCaptureRequested(bool requested);
    bool IsCursorAutoHideSuppressed();
    void SetCursorAutoHideSuppressed(bool suppressed);

  protected:
    // Marks the window initialised at once, makes the GUI host its child (not initialised here: the
    // concrete window does that once the real window exists) and binds the mouse state manager.
    void OnInit(const nlohmann::json& initJson) override;

    std::shared_ptr<Gui> mGui;
    std::int32_t mLastScancode = -1;
    std::int32_t mPressedScancode = -1;
    WindowBackend mWindowBackend = WindowBackend::None;
    std::shared_ptr<MouseStateManager> mMouseStateManager;
    std::shared_ptr<std::vector<WindowBackend>> mAvailableBackends;
    std::shared_ptr<Config> mConfig;
    std::int32_t mFullscreenScancode = 0;
    std::int32_t mMouseCaptureScancode = 0;

    // The settings, checked: throws std::runtime_error when missing or not initialised.
    Config& RequireConfig() const;
};

} // namespace Kit
