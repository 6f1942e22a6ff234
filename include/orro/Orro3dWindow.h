#pragma once

#include "kit/window/Window.h"
#include "orro/interpreter/DisplayCommand.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kit {
class ConsoleVariable;
class ControlDeck;
class GuiWindow;
class ResourceManager;
} // namespace Kit

namespace Orro {

class GfxDebugger;
class GfxRenderingAPI;
class GfxWindowBackend;
class Interpreter;
struct MatrixF;
using MatrixOverrideMap = std::unordered_map<std::uintptr_t, MatrixF>;

// The render window: the program's window component ("Window"). It owns the display-list
// interpreter, chooses and owns the window backend (SDL) and the rendering backend (OpenGL, or
// Vulkan when asked for and a driver with a device exists), creates its GUI host and mouse state manager, turns the window's keyboard and
// mouse events into control-deck events and the two window shortcuts, and offers the frame loop
// and the launcher its per-picture entry points. Main thread only.
//
// Create it with std::make_shared, add it to the Context, then Init it: OnInit opens the window.
class Orro3dWindow : public Kit::Window {
  public:
    Orro3dWindow(const std::vector<std::shared_ptr<Kit::GuiWindow>>& guiWindows, std::shared_ptr<Kit::Config> config,
                 std::shared_ptr<Kit::ConsoleVariable> consoleVariables);
    Orro3dWindow(std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::ConsoleVariable> consoleVariables);
    ~Orro3dWindow() override;

    // Shuts the GUI's renderer down and deletes the rendering backend, which keeps what it learnt
    // (the Vulkan pipeline cache); the window itself stays. For a process that ends without
    // destructors; nothing may draw afterwards. The destructor does it too.
    void ShutDownRenderer();

    // --- Per-picture entry points ---------------------------------------------------------------
    // Either RunCommands for each display list of the picture and then EndFrame, or DrawFrame for a
    // picture of one list. The replacements are read while the list runs.
    void BeginFrame();
    // Begins the picture when needed; always true.
    bool RunCommands(DisplayCommand* list, const MatrixOverrideMap& replacements);
    // Ends the picture RunCommands began and presents it; nothing when no picture was begun, so it
    // may be called unconditionally.
    void EndFrame() override;
    // A whole picture; false when it was skipped (only with PORT_ALLOW_FRAME_DROP). A list of one
    // 0xDF000000 command draws a picture of the GUI alone.
    bool DrawFrame(DisplayCommand* list, const MatrixOverrideMap& replacements);
    // RunCommands began a picture that EndFrame has not yet ended.
    bool IsFrameStarted() const { return mFrameStarted; }

    // --- Render window operations ---------------------------------------------------------------
    std::weak_ptr<Interpreter> GetInterpreterWeak() const { return mInterpreter; }
    std::shared_ptr<Kit::ConsoleVariable> GetConsoleVariables() const;
    // Looked up in the Context on first use; std::runtime_error when there is none.
    std::shared_ptr<Kit::ControlDeck> GetControlDeck();
    std::shared_ptr<GfxDebugger> GetGfxDebugger() const { return mGfxDebugger; }
    // Makes the "Gfx Debugger" tool window. Its class sits above the renderer, so that layer
    // registers the maker before the window is initialised; without one no debugger window opens.
    using GfxDebuggerWindowMaker = std::shared_ptr<Kit::GuiWindow> (*)(
        const std::string& visibilityConsoleVariable, const std::string& name,
        const std::shared_ptr<Orro3dWindow>& renderWindow, std::shared_ptr<GfxDebugger> debugger,
        std::shared_ptr<Kit::ResourceManager> resourceManager);
    static void SetGfxDebuggerWindowMaker(GfxDebuggerWindowMaker maker);
    static GfxDebuggerWindowMaker GetGfxDebuggerWindowMaker();
    void SetTextureFilter(std::int32_t mode);
    std::int32_t GetTargetFps();
    void SetTargetFps(std::int32_t fps);
    void FrameHook();
    // Points in native picture coordinates (the interpreter's depth reads).
    void RequestPixelDepth(float x, float y);
    std::uint16_t ReadPixelDepth(float x, float y);
    void EnableSrgbOutput();
    void SetMicrocodeIndex(std::int32_t index);
    // The interpreter's frame without a display list.
    void DrawBlankFrame();
    // The interpreter's end of frame alone (presentation), outside the per-picture bookkeeping.
    void PresentFrame();
    bool IsOpenGlBackend();
    bool HasBackendCapability();
    GfxWindowBackend* GetWindowBackendImpl() const { return mWindowBackend; }
    GfxRenderingAPI* GetRenderingApi() const { return mRenderingApi; }

    // --- Kit::Window ----------------------------------------------------------------------------
    void Close() override;
    // The blank frame.
    void ResetFrame() override;
    void StartFrame() override;
    bool IsReadyForFrame() override;
    void HandleEvents() override;
    void SetCursorVisibility(bool visible) override;
    std::uint32_t GetWidth() override;
    std::uint32_t GetHeight() override;
    float GetRenderAspectRatio() override;
    std::int32_t GetPosX() override;
    std::int32_t GetPosY() override;
    void SetMousePos(Kit::Coords pos) override;
    Kit::Coords GetMousePos() override;
    Kit::Coords GetMouseDelta() override;
    Kit::CoordsF GetMouseWheel() override;
    bool GetMouseButtonState(std::int32_t button) override;
    void SetMouseCapture(bool capture) override;
    bool IsMouseCaptured() override;
    std::uint32_t GetCurrentRefreshRate() override;
    bool SupportsWindowedFullscreen() override;
    bool CanDisableVsync() override;
    void SetResolutionMultiplier(float multiplier) override;
    void SetMsaaLevel(std::int32_t samples) override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() override;
    bool IsRunning() override;
    std::string GetKeyName(std::int32_t scancode) override;
    Kit::GuiTextureId GetGameFrameBufferTexture() override;
    void Resize(std::uint32_t width, std::uint32_t height) override;
    void SetWindowRect(std::uint32_t width, std::uint32_t height, std::int32_t posX, std::int32_t posY) override;
    void SetFullscreenAndSize(bool fullscreen, std::uint32_t width, std::uint32_t height) override;
    void SetFullscreenAndRect(bool fullscreen, std::uint32_t width, std::uint32_t height, std::int32_t posX,
                              std::int32_t posY) override;
    Kit::WindowRect GetPrimaryMonitorRect() override;
    std::string GetWindowBackendName() override;

    // The handheld gaming mode: the first line of the os-release file naming "VARIANT_ID" also
    // names "steamdeck", and XDG_CURRENT_DESKTOP is exactly "gamescope".
    static bool DetectHandheldGamingMode(const std::string& osReleasePath = "/etc/os-release");

  protected:
    friend void OnFullscreenChanged(bool on);

    void OnInit(const nlohmann::json& initJson) override;
    // Chooses the backend id and creates both backends.
    void InitWindowManager();
    // The backends of the chosen id; tests put stand-ins in their place.
    virtual GfxWindowBackend* CreateWindowBackend();
    // Null when the id has no rendering backend yet.
    virtual GfxRenderingAPI* CreateRenderingApi(Kit::WindowBackend id);

    struct WindowDimensions {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    // The window backend's size and position; zeros before the window opens.
    WindowDimensions Dimensions();

    bool mFrameStarted = false;
    GfxRenderingAPI* mRenderingApi = nullptr;
    GfxWindowBackend* mWindowBackend = nullptr;
    std::shared_ptr<Interpreter> mInterpreter;
    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    std::shared_ptr<Kit::ControlDeck> mControlDeck;
    std::shared_ptr<GfxDebugger> mGfxDebugger;
    // Where the handheld test reads from.
    std::string mOsReleasePath = "/etc/os-release";
};

// The window backend's callbacks. Each finds the window through the interpreter's owner and does
// nothing (false) when it is gone.
void OnFullscreenChanged(bool on);
bool OnKeyDown(std::int32_t keyCode);
bool OnKeyUp(std::int32_t keyCode);
void OnAllKeysUp();
bool OnMouseButtonDown(std::int32_t button);
bool OnMouseButtonUp(std::int32_t button);

// Whether a Vulkan driver with a device exists; tests replace it (null: the real probe).
using VulkanProbeFn = bool (*)();
void SetVulkanProbeForTests(VulkanProbeFn probe);

} // namespace Orro
