// The render window. Sections:
//   1. construction and destruction
//   2. OnInit: the handheld test, the settings, the backend choice, the interpreter's set-up
//   3. per-picture entry points
//   4. render window operations
//   5. Kit::Window operations
//   6. the window backend's callbacks

#include "orro/Orro3dWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/window/FileDrop.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "kit/window/MouseStateManager.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/backends/GfxRenderingAPIVK.h"
#include "orro/backends/GfxWindowBackendSDL.h"
#include "orro/backends/vulkan/VulkanProbe.h"
#include "orro/FrameTimeStats.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/GfxDebugger.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/Orro3dGui.h"
#include "orro/OrroMouseStateManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace Orro {
namespace {

// While this switch is not set, IsReadyForFrame answers true without asking the window backend,
// and DrawFrame therefore draws every picture it is handed.
EnvSwitch sAllowFrameDrop("PORT_ALLOW_FRAME_DROP");

// Null selects Vulkan_IsSupported. A replacement has to be in place before OnInit, because the
// probe runs from InitWindowManager.
VulkanProbeFn sVulkanProbe = nullptr;
// Shared by all windows of the process. While it is null, OnInit adds no debugger window to the
// GUI.
Orro3dWindow::GfxDebuggerWindowMaker sGfxDebuggerWindowMaker = nullptr;

bool ProbeVulkan() {
    return sVulkanProbe != nullptr ? sVulkanProbe() : Vulkan_IsSupported();
}

// Whether a frame that would be dropped must be drawn all the same because later pictures build
// on it (asked only while frame dropping is switched on).
bool InterpreterMustDrawFrame(Interpreter& interpreter, DisplayCommand* list) {
    return interpreter.MustDrawFrame(list);
}

// The backend's callbacks are free functions with no window argument, so they find the window
// through the owner that OnInit registers with the interpreter. The result is empty when there is
// no owner or the owner is of another class. The returned shared_ptr also keeps the window alive
// until the callback is done.
std::shared_ptr<Orro3dWindow> OwnerWindow() {
    return std::dynamic_pointer_cast<Orro3dWindow>(GetInterpreterOwner());
}

// Clears the interpreter's inside-command-runner flag also when the run throws.
struct CommandRunnerScope {
    explicit CommandRunnerScope(Interpreter& interpreter) : mInterpreter(interpreter) {
        mInterpreter.mInsideCommandRunner = 1;
    }
    // Writes 0 rather than the earlier value, so scopes on one interpreter must not be nested: the
    // inner one would clear the flag while the outer run is still going.
    ~CommandRunnerScope() { mInterpreter.mInsideCommandRunner = 0; }
    // A copy's destructor would clear the flag while the original scope is still running.
    CommandRunnerScope(const CommandRunnerScope&) = delete;
    CommandRunnerScope& operator=(const CommandRunnerScope&) = delete;
    Interpreter& mInterpreter;
};

} // namespace

// Passing null brings the real check back.
void SetVulkanProbeForTests(VulkanProbeFn probe) {
    sVulkanProbe = probe;
}

// ---------------------------------------------------------------------------------------------------
// 1. Construction and destruction

Orro3dWindow::Orro3dWindow(const std::vector<std::shared_ptr<Kit::GuiWindow>>& guiWindows,
                           std::shared_ptr<Kit::Config> config,
                           std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : Kit::Window(std::make_shared<Orro3dGui>(guiWindows), std::make_shared<OrroMouseStateManager>(),
                  std::move(config)),
      mInterpreter(std::make_shared<Interpreter>()), mConsoleVariables(std::move(consoleVariables)) {
    // The command handlers and the input callbacks reach the window's interpreter as the current one.
    SetCurrentInterpreter(mInterpreter);
    // OpenGL is on offer without any test. Vulkan joins the list later, in InitWindowManager, and
    // only when it is the saved choice and the probe accepts it.
    AddAvailableWindowBackend(Kit::WindowBackend::OpenGl);
}

Orro3dWindow::Orro3dWindow(std::shared_ptr<Kit::Config> config,
                           std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : Orro3dWindow(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, std::move(config),
                   std::move(consoleVariables)) {}

// Takes things down in dependency order: the GUI renderer and rendering backend first, then the
// interpreter's Destroy, and the window backend object last, since Destroy still works with it.
Orro3dWindow::~Orro3dWindow() {
    KIT_LOG_DEBUG("destruct orro3dwindow");
    ShutDownRenderer();
    // A window whose OnInit never created a backend has nothing for the interpreter to close.
    if (mWindowBackend != nullptr) {
        mInterpreter->Destroy();
    }
    delete mWindowBackend;
    mWindowBackend = nullptr;
    // Another window built later may have made its own interpreter the current one; that one has
    // to stay registered.
    if (GetCurrentInterpreter() == mInterpreter.get()) {
        SetCurrentInterpreter(nullptr);
    }
}

void Orro3dWindow::ShutDownRenderer() {
    // The GUI's renderer needs the OpenGL context, which the window backend's Destroy takes along.
    if (mGui) {
        mGui->ShutDownImGui();
    }
    // The rendering backend goes before the window: the Vulkan one releases its surface and device
    // while the SDL window and the Vulkan loader still exist (the interpreter's Destroy closes the
    // window and quits SDL, which unloads the loader).
    delete mRenderingApi;
    // The null makes a second delete harmless should this run again.
    mRenderingApi = nullptr;
    if (mInterpreter) {
        // Init gave the interpreter this same raw pointer. Without the reset it would still hold
        // the deleted object when the destructor calls Destroy.
        mInterpreter->SetRenderingApi(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------
// 2. OnInit

bool Orro3dWindow::DetectHandheldGamingMode(const std::string& osReleasePath) {
    // Through the checked reader, as every file the program reads: a few lines of text at the most.
    std::string text;
    // A file that cannot be read, or that the reader refuses, counts as "not handheld", so
    // start-up goes on with the ordinary window settings.
    if (!Kit::ReadRegularFile(osReleasePath, 64 * 1024, text).Read()) {
        return false;
    }
    std::istringstream file(text);
    std::string line;
    while (std::getline(file, line)) {
        // "VARIANT_ID" is 10 characters long, so the length test only skips lines that could not
        // contain it anyway.
        if (line.size() < 10 || line.find("VARIANT_ID") == std::string::npos) {
            continue;
        }
        // The first such line decides.
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        // Both signs must be there. VARIANT_ID=steamdeck with XDG_CURRENT_DESKTOP=gamescope gives
        // true; the same line with the desktop set to KDE gives false, as does an unset variable,
        // whose null must not reach strcmp.
        return line.find("steamdeck") != std::string::npos && desktop != nullptr &&
               std::strcmp(desktop, "gamescope") == 0;
    }
    return false;
}

// Runs in a fixed order: the owner is registered, the settings are read, InitWindowManager creates
// the two backends, the interpreter is initialised with them, and only then are callbacks, texture
// filter and debugger window attached. Exceptions from InitWindowManager pass through to the
// caller.
void Orro3dWindow::OnInit(const nlohmann::json& initJson) {
    Kit::Window::OnInit(initJson);
    // OwnerWindow depends on this. It is done here and not in the constructor because a shared_ptr
    // must already hold the window before it can hand out another.
    mInterpreter->SetOwner(SharedFromThis());

    const bool handheld = DetectHandheldGamingMode(mOsReleasePath);
    Kit::Config& config = RequireConfig();
    const bool fullscreen = config.GetBool("Window.Fullscreen.Enabled", false);
    const std::int32_t x = config.GetInt("Window.PositionX", 100);
    const std::int32_t y = config.GetInt("Window.PositionY", 100);
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A handheld is treated as fullscreen even when the setting says otherwise. The sizes here are
    // only fallbacks for missing settings: a handheld with nothing saved gets 1280 x 800, another
    // machine in fullscreen 1920 x 1080. The same condition is passed to the interpreter's Init as
    // its fullscreen argument.
    if (handheld || fullscreen) {
        width = config.GetInt("Window.Fullscreen.Width", handheld ? 1280 : 1920);
        height = config.GetInt("Window.Fullscreen.Height", handheld ? 800 : 1080);
    } else {
        width = config.GetInt("Window.Width", 640);
        height = config.GetInt("Window.Height", 480);
    }
    // OnKeyUp compares released keys with these two codes; 87 and 60 apply when the settings have
    // no entry.
    SetFullscreenScancode(config.GetInt("Shortcuts.Fullscreen", 87));
    SetMouseCaptureScancode(config.GetInt("Shortcuts.MouseCapture", 60));

    // Has to come before the interpreter's Init and the callback registration below, which use the
    // two pointers it fills in.
    InitWindowManager();

    // The interpreter checks the debugger's break state on every run, from the first one on.
    mGfxDebugger = std::make_shared<GfxDebugger>();
    mInterpreter->SetGfxDebugger(mGfxDebugger);

    const std::shared_ptr<Kit::Context> context = GetContext();
    // Without a Context the window still opens, under its own name and with a null resource
    // manager.
    const std::string appName = context ? context->GetName() : GetName();
    std::shared_ptr<Kit::ResourceManager> resourceManager =
        context ? context->GetChildren().Get<Kit::ResourceManager>() : nullptr;
    // The interpreter receives raw pointers to both backends; this window remains their owner and
    // deletes them in ShutDownRenderer and the destructor.
    mInterpreter->Init(mWindowBackend, mRenderingApi, appName.c_str(), handheld || fullscreen,
                       static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), x, y,
                       GetConsoleVariables(), std::move(resourceManager));

    // The handlers are plain functions that look the window up on each call, so no pointer to it
    // is stored with them.
    mWindowBackend->SetFullscreenChangedCallback(OnFullscreenChanged);
    mWindowBackend->SetKeyboardCallbacks(OnKeyDown, OnKeyUp, OnAllKeysUp);
    mWindowBackend->SetMouseCallbacks(OnMouseButtonDown, OnMouseButtonUp);

    // Applies the saved filter once at start-up, with 0 when the variable has no value. Later
    // changes go through SetTextureFilter.
    mRenderingApi->SetTextureFilter(GetConsoleVariables()->GetInteger("gTextureFilter", 0));

    const std::shared_ptr<Kit::Gui> gui = GetGui();
    // The name check keeps a window already registered as "Gfx Debugger" and avoids adding a
    // second one.
    if (gui && sGfxDebuggerWindowMaker != nullptr && !gui->GetGuiWindow("Gfx Debugger")) {
        // Looked up again because the earlier pointer was moved into Init. There it may be null;
        // here it goes through RequireDependency, as the debugger window needs one.
        std::shared_ptr<Kit::ResourceManager> resources = RequireDependency(
            context ? context->GetChildren().Get<Kit::ResourceManager>() : nullptr, "ResourceManager");
        gui->AddGuiWindow(sGfxDebuggerWindowMaker("gGfxDebuggerEnabled", "Gfx Debugger",
                                                  std::static_pointer_cast<Orro3dWindow>(SharedFromThis()),
                                                  mGfxDebugger, std::move(resources)));
    }
}

// Takes effect for windows whose OnInit runs afterwards; a GUI that is already set up does not
// change.
void Orro3dWindow::SetGfxDebuggerWindowMaker(GfxDebuggerWindowMaker maker) {
    sGfxDebuggerWindowMaker = maker;
}

Orro3dWindow::GfxDebuggerWindowMaker Orro3dWindow::GetGfxDebuggerWindowMaker() {
    return sGfxDebuggerWindowMaker;
}

// Settles which backend to use and creates the window and rendering backends for it. On return
// both pointers are set; if no usable backend is found it throws.
void Orro3dWindow::InitWindowManager() {
    const std::int32_t saved = RequireConfig().GetInt("Window.Backend.Id", -1);
    // The probe is the second operand, so Vulkan is not touched at all unless the settings ask for
    // it. It must also be added before GetSavedWindowBackend is asked below.
    if (saved == static_cast<std::int32_t>(Kit::WindowBackend::Vulkan) && ProbeVulkan()) {
        AddAvailableWindowBackend(Kit::WindowBackend::Vulkan);
    }
    SetWindowBackend(GetSavedWindowBackend());

    const Kit::WindowBackend id = GetWindowBackend();
    // Only these two can be built by CreateRenderingApi. Throwing here, before anything is
    // created, leaves nothing to undo.
    if (id != Kit::WindowBackend::OpenGl && id != Kit::WindowBackend::Vulkan) {
        KIT_LOG_ERROR("Could not load the correct rendering backend");
        throw std::runtime_error("Could not load the correct rendering backend");
    }
    mWindowBackend = CreateWindowBackend();
    mRenderingApi = CreateRenderingApi(id);
    // Reached only if CreateRenderingApi lacks a case for an id that the check above lets through,
    // so a new backend has to be added in both places.
    if (mRenderingApi == nullptr) {
        KIT_LOG_ERROR("Could not load the correct rendering backend");
        throw std::runtime_error("Could not load the correct rendering backend");
    }
}

// Both rendering backends use this one SDL window backend. The caller owns the result. File drop
// is null without a Context, and the GUI pointer is null if the GUI is not an Orro3dGui.
GfxWindowBackend* Orro3dWindow::CreateWindowBackend() {
    const std::shared_ptr<Kit::Context> context = GetContext();
    std::shared_ptr<Kit::FileDrop> fileDrop = context ? context->GetChildren().Get<Kit::FileDrop>() : nullptr;
    return new GfxWindowBackendSDL(mConfig, std::move(fileDrop), GetConsoleVariables(),
                                   std::dynamic_pointer_cast<Orro3dGui>(mGui));
}

// The caller owns the result; null means the id has no rendering backend.
GfxRenderingAPI* Orro3dWindow::CreateRenderingApi(Kit::WindowBackend id) {
    const std::shared_ptr<Kit::Context> context = GetContext();
    std::shared_ptr<Kit::ResourceManager> resourceManager =
        context ? context->GetChildren().Get<Kit::ResourceManager>() : nullptr;
    switch (id) {
    case Kit::WindowBackend::OpenGl:
        return new GfxRenderingAPIOGL(GetConsoleVariables(), std::move(resourceManager));
    case Kit::WindowBackend::Vulkan:
        // Its device comes up with the GUI's renderer (Orro3dGui::RendererInit).
        return new GfxRenderingAPIVK(GetConsoleVariables(), std::move(resourceManager));
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// 3. Per-picture entry points

void Orro3dWindow::BeginFrame() {
    // Opens a picture for the GUI first and the interpreter second, the order in which EndFrame
    // and DrawFrame close them. It does not touch mFrameStarted; the callers keep that flag.
    if (mMouseStateManager) {
        mMouseStateManager->UpdateCursorVisibility();
    }
    if (mGui) {
        mGui->StartFrame();
    }
    mInterpreter->StartFrame();
}

// May be called several times for one picture. The first call opens the frame, later ones add to
// it, and EndFrame closes it: two calls followed by EndFrame give one BeginFrame, two runs and one
// presentation. There is no drop test here, so the result is true whenever the call returns.
bool Orro3dWindow::RunCommands(DisplayCommand* list, const MatrixOverrideMap& replacements) {
    if (!mFrameStarted) {
        BeginFrame();
        // Set after BeginFrame, so a frame whose opening throws does not count as started.
        mFrameStarted = true;
    }
    {
        // The inner block ends this scope before FinishRender, which therefore runs with the flag
        // back at 0.
        const CommandRunnerScope scope(*mInterpreter);
        gfx_step(mInterpreter.get(), list, &replacements);
    }
    mRenderingApi->FinishRender();
    return true;
}

void Orro3dWindow::EndFrame() {
    // Makes the call harmless when RunCommands has opened nothing, or when DrawFrame has already
    // closed the picture.
    if (!mFrameStarted) {
        return;
    }
    // Cleared before the closing calls, so that if one of them throws, the next picture still
    // begins with a fresh BeginFrame.
    mFrameStarted = false;
    if (mGui) {
        mGui->EndFrame();
    }
    mInterpreter->EndFrame();
}

// Draws and presents a whole picture in one call. It returns false, with nothing begun, only when
// no frame is open, the backend is not ready and the interpreter does not insist on the list. A
// frame already opened by RunCommands is never dropped; it is continued and closed here.
bool Orro3dWindow::DrawFrame(DisplayCommand* list, const MatrixOverrideMap& replacements) {
    if (!mFrameStarted && !IsReadyForFrame() && !InterpreterMustDrawFrame(*mInterpreter, list)) {
        return false;
    }
    // Read once, so all the time stamps of a picture are either taken or skipped together.
    const bool timed = FrameTimeStatsEnabled();
    const std::int64_t t0 = timed ? MonotonicNanoseconds() : 0;
    // The local copy keeps this GUI alive until its EndFrame below, even if mGui is replaced while
    // the list runs.
    const std::shared_ptr<Kit::Gui> gui = mGui;
    if (!mFrameStarted) {
        BeginFrame();
    }
    // This call closes the picture itself, so a following EndFrame must find nothing open.
    mFrameStarted = false;
    const std::int64_t t1 = timed ? MonotonicNanoseconds() : 0;
    // Without the command-runner flag: the run finishes the game picture itself.
    gfx_step(mInterpreter.get(), list, &replacements);
    const std::int64_t t2 = timed ? MonotonicNanoseconds() : 0;
    if (gui) {
        gui->EndFrame();
    }
    const std::int64_t t3 = timed ? MonotonicNanoseconds() : 0;
    mInterpreter->EndFrame();
    if (timed) {
        // The five stamps bound four spans: opening the frame, running the list, closing the GUI,
        // and the interpreter's EndFrame.
        RecordFrameTime(t0, t1, t2, t3, MonotonicNanoseconds());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// 4. Render window operations

std::shared_ptr<Kit::ConsoleVariable> Orro3dWindow::GetConsoleVariables() const {
    return RequireDependency(mConsoleVariables, "ConsoleVariables");
}

std::shared_ptr<Kit::ControlDeck> Orro3dWindow::GetControlDeck() {
    // Looked up on first use and then kept. A failed lookup is not remembered: the call throws,
    // and a later one tries again once the deck exists. The input callbacks rely on this.
    if (!mControlDeck) {
        if (const std::shared_ptr<Kit::Context> context = GetContext()) {
            mControlDeck = context->GetChildren().Get<Kit::ControlDeck>();
        }
    }
    if (!mControlDeck) {
        throw std::runtime_error("Component 'Window' requires dependency 'ControlDeck' to exist before use");
    }
    return mControlDeck;
}

void Orro3dWindow::SetTextureFilter(std::int32_t mode) {
    mRenderingApi->SetTextureFilter(mode);
}

std::int32_t Orro3dWindow::GetTargetFps() {
    // Before the window opens there is no limiter; its starting rate.
    return mInterpreter->mWindowBackend != nullptr ? mInterpreter->mWindowBackend->GetTargetFps() : 60;
}

void Orro3dWindow::SetTargetFps(std::int32_t fps) {
    // A rate set before the window opens is not kept; GetTargetFps goes on answering 60 until
    // then.
    if (mInterpreter->mWindowBackend != nullptr) {
        mInterpreter->mWindowBackend->SetTargetFps(fps);
    }
}

void Orro3dWindow::FrameHook() {
    if (mInterpreter->mWindowBackend != nullptr) {
        mInterpreter->mWindowBackend->FrameHook();
    }
}

void Orro3dWindow::RequestPixelDepth(float x, float y) {
    mInterpreter->RequestPixelDepth(x, y);
}

std::uint16_t Orro3dWindow::ReadPixelDepth(float x, float y) {
    return mInterpreter->ReadPixelDepth(x, y);
}

void Orro3dWindow::EnableSrgbOutput() {
    mInterpreter->GetRenderingApi()->EnableSrgbOutput();
}

void Orro3dWindow::SetMicrocodeIndex(std::int32_t index) {
    // The Orro:: prefix picks the free function. Without it the name would mean this member, which
    // would call itself without end.
    Orro::SetMicrocodeIndex(static_cast<std::uint32_t>(index));
}

void Orro3dWindow::DrawBlankFrame() {
    mInterpreter->DrawBlankFrame();
}

void Orro3dWindow::PresentFrame() {
    // Ends the interpreter's frame only; neither the GUI nor mFrameStarted is involved, unlike in
    // EndFrame.
    mInterpreter->EndFrame();
}

bool Orro3dWindow::IsOpenGlBackend() {
    return GetWindowBackend() == Kit::WindowBackend::OpenGl;
}

bool Orro3dWindow::HasBackendCapability() {
    return mWindowBackend->HasCapability();
}

// ---------------------------------------------------------------------------------------------------
// 5. Kit::Window operations

Orro3dWindow::WindowDimensions Orro3dWindow::Dimensions() {
    WindowDimensions d;
    // The Context saves the window's state when it goes, also when the window never opened.
    if (mWindowBackend != nullptr) {
        mWindowBackend->GetDimensions(&d.width, &d.height, &d.x, &d.y);
    }
    return d;
}

void Orro3dWindow::Close() {
    mWindowBackend->Close();
}

void Orro3dWindow::ResetFrame() {
    DrawBlankFrame();
}

// Starts the interpreter's frame alone. It is no replacement for BeginFrame, which also prepares
// the cursor and the GUI.
void Orro3dWindow::StartFrame() {
    mInterpreter->StartFrame();
}

bool Orro3dWindow::IsReadyForFrame() {
    // With the switch off, the backend is not consulted, so this works as a plain "yes".
    return !sAllowFrameDrop.IsSet() || mWindowBackend->IsFrameReady();
}

void Orro3dWindow::HandleEvents() {
    mWindowBackend->HandleEvents();
}

void Orro3dWindow::SetCursorVisibility(bool visible) {
    mWindowBackend->SetCursorVisibility(visible);
}

// This and the height and position getters go through Dimensions, so they can be called before the
// window exists.
std::uint32_t Orro3dWindow::GetWidth() {
    return Dimensions().width;
}

std::uint32_t Orro3dWindow::GetHeight() {
    return Dimensions().height;
}

float Orro3dWindow::GetRenderAspectRatio() {
    return mInterpreter->mAspect;
}

std::int32_t Orro3dWindow::GetPosX() {
    return Dimensions().x;
}

std::int32_t Orro3dWindow::GetPosY() {
    return Dimensions().y;
}

void Orro3dWindow::SetMousePos(Kit::Coords pos) {
    mWindowBackend->SetMousePos(pos.x, pos.y);
}

Kit::Coords Orro3dWindow::GetMousePos() {
    Kit::Coords pos{0, 0};
    mWindowBackend->GetMousePos(&pos.x, &pos.y);
    return pos;
}

Kit::Coords Orro3dWindow::GetMouseDelta() {
    Kit::Coords delta{0, 0};
    mWindowBackend->GetMouseDelta(&delta.x, &delta.y);
    return delta;
}

Kit::CoordsF Orro3dWindow::GetMouseWheel() {
    Kit::CoordsF wheel{0.0f, 0.0f};
    mWindowBackend->GetMouseWheel(&wheel.x, &wheel.y);
    return wheel;
}

bool Orro3dWindow::GetMouseButtonState(std::int32_t button) {
    // The sign test comes first because the cast would turn -1 into 4294967295.
    return button >= 0 && mWindowBackend->GetMouseState(static_cast<std::uint32_t>(button));
}

void Orro3dWindow::SetMouseCapture(bool capture) {
    mWindowBackend->SetMouseCapture(capture);
}

bool Orro3dWindow::IsMouseCaptured() {
    return mWindowBackend->IsMouseCaptured();
}

std::uint32_t Orro3dWindow::GetCurrentRefreshRate() {
    // Stays the answer if the backend leaves the value unwritten.
    std::uint32_t rate = 60;
    mWindowBackend->GetActiveWindowRefreshRate(&rate);
    return rate;
}

bool Orro3dWindow::SupportsWindowedFullscreen() {
    return IsOpenGlBackend();
}

bool Orro3dWindow::CanDisableVsync() {
    return HasBackendCapability();
}

void Orro3dWindow::SetResolutionMultiplier(float multiplier) {
    mInterpreter->SetResolutionMultiplier(multiplier);
}

void Orro3dWindow::SetMsaaLevel(std::int32_t samples) {
    mInterpreter->SetMsaaLevel(samples);
}

void Orro3dWindow::SetFullscreen(bool fullscreen) {
    // The settings keep the size and position from before the switch; leaving fullscreen restores them.
    SaveWindowToConfig();
    mWindowBackend->SetFullscreen(fullscreen);
}

bool Orro3dWindow::IsFullscreen() {
    // Answers false before the window opens, where most neighbouring operations need an existing
    // backend.
    return mWindowBackend != nullptr && mWindowBackend->IsFullscreen();
}

bool Orro3dWindow::IsRunning() {
    return mWindowBackend->IsRunning();
}

std::string Orro3dWindow::GetKeyName(std::int32_t scancode) {
    const char* name = mWindowBackend->GetKeyName(scancode);
    // Building a std::string from a null pointer is undefined, so a key without a name becomes an
    // empty string.
    return name != nullptr ? name : "";
}

Kit::GuiTextureId Orro3dWindow::GetGameFrameBufferTexture() {
    return static_cast<Kit::GuiTextureId>(mInterpreter->mPictureTexture);
}

void Orro3dWindow::Resize(std::uint32_t width, std::uint32_t height) {
    // The current position is read and passed back in, so that only the size changes.
    mWindowBackend->SetDimensions(width, height, GetPosX(), GetPosY());
}

void Orro3dWindow::SetWindowRect(std::uint32_t width, std::uint32_t height, std::int32_t posX,
                                 std::int32_t posY) {
    mWindowBackend->SetDimensions(width, height, posX, posY);
}

void Orro3dWindow::SetFullscreenAndSize(bool fullscreen, std::uint32_t width, std::uint32_t height) {
    // Goes first because it saves the window's state to the settings; resizing earlier would save
    // the new size in place of the old one. The position below is then read after the switch.
    SetFullscreen(fullscreen);
    mWindowBackend->SetDimensions(width, height, GetPosX(), GetPosY());
}

void Orro3dWindow::SetFullscreenAndRect(bool fullscreen, std::uint32_t width, std::uint32_t height,
                                        std::int32_t posX, std::int32_t posY) {
    // As above, the switch comes first so that the old rectangle is what gets saved.
    SetFullscreen(fullscreen);
    mWindowBackend->SetDimensions(width, height, posX, posY);
}

Kit::WindowRect Orro3dWindow::GetPrimaryMonitorRect() {
    const GfxWindowBackend::MonitorRect rect = mWindowBackend->GetPrimaryMonitorRect();
    return {rect.x, rect.y, static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)};
}

std::string Orro3dWindow::GetWindowBackendName() {
    // A backend other than these two yields an empty name.
    switch (GetWindowBackend()) {
    case Kit::WindowBackend::Vulkan:
        return "Vulkan";
    case Kit::WindowBackend::OpenGl:
        return "OpenGL";
    default:
        return "";
    }
}

// ---------------------------------------------------------------------------------------------------
// 6. The window backend's callbacks

void OnFullscreenChanged(bool on) {
    const std::shared_ptr<Orro3dWindow> window = OwnerWindow();
    if (!window) {
        return;
    }
    // OnInit reads the same key, so a later start with these settings opens in the mode last used.
    window->RequireConfig().SetBool("Window.Fullscreen.Enabled", on);
}

bool OnKeyDown(std::int32_t keyCode) {
    const std::shared_ptr<Orro3dWindow> window = OwnerWindow();
    if (!window) {
        return false;
    }
    // The first argument tells the events apart: 0 here for a press, 1 in OnKeyUp for a release, 2
    // in OnAllKeysUp. The control deck's answer is returned to the backend.
    const bool used = window->GetControlDeck()->ProcessKeyboardEvent(0, keyCode);
    // Holds the latest key pressed until OnKeyUp sets it back to -1.
    window->SetLastScancode(keyCode);
    return used;
}

bool OnKeyUp(std::int32_t keyCode) {
    const std::shared_ptr<Orro3dWindow> window = OwnerWindow();
    if (!window) {
        return false;
    }
    // Shortcuts act on release, so holding the key down does not toggle repeatedly. The two tests
    // are independent: a key assigned to both does both, and it still reaches the control deck
    // below.
    if (keyCode == window->GetFullscreenScancode()) {
        window->ToggleFullscreen();
    }
    if (keyCode == window->GetMouseCaptureScancode()) {
        if (const std::shared_ptr<Kit::MouseStateManager> mouse = window->GetMouseStateManager()) {
            mouse->ToggleMouseCapture();
        }
    }
    // Any release resets this, also while another key is held: press 30, press 31, release 31, and
    // it reads -1 although 30 is still down.
    window->SetLastScancode(-1);
    return window->GetControlDeck()->ProcessKeyboardEvent(1, keyCode);
}

void OnAllKeysUp() {
    if (const std::shared_ptr<Orro3dWindow> window = OwnerWindow()) {
        // The last scancode is left as it was; this informs only the control deck.
        window->GetControlDeck()->ProcessKeyboardEvent(2, 0);
    }
}

bool OnMouseButtonDown(std::int32_t button) {
    const std::shared_ptr<Orro3dWindow> window = OwnerWindow();
    // With no window the event counts as unused. With one, GetControlDeck throws if there is no
    // deck to be found.
    return window && window->GetControlDeck()->ProcessMouseButtonEvent(true, button);
}

bool OnMouseButtonUp(std::int32_t button) {
    const std::shared_ptr<Orro3dWindow> window = OwnerWindow();
    return window && window->GetControlDeck()->ProcessMouseButtonEvent(false, button);
}

} // namespace Orro
