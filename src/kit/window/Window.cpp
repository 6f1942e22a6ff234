/*
 * Ties a window to its Gui, mouse state and configuration, and keeps the list of backends it can
 * choose from. OnInit has to run before the mouse state manager can reach the window. Backend
 * choice and window geometry go through RequireConfig, which throws when the Config is absent or
 * not yet initialized, so those methods need an initialized Config first.
 */
#include "kit/window/Window.h"

#include "kit/config/Config.h"
#include "kit/log/Log.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/MouseStateManager.h"

#include <algorithm>
#include <stdexcept>

namespace Kit {

Window::Window(std::shared_ptr<Gui> gui, std::shared_ptr<MouseStateManager> mouseStateManager,
               std::shared_ptr<Config> config)
    : Component("Window"), mGui(std::move(gui)), mMouseStateManager(std::move(mouseStateManager)),
      mAvailableBackends(std::make_shared<std::vector<WindowBackend>>()), mConfig(std::move(config)) {}

Window::Window(std::shared_ptr<Gui> gui, std::shared_ptr<Config> config)
    : Window(std::move(gui), std::make_shared<MouseStateManager>(), std::move(config)) {}

Window::Window(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows, std::shared_ptr<Config> config)
    : Window(std::make_shared<Gui>(guiWindows), std::move(config)) {}

// The shorter constructors delegate step by step: the empty list becomes a Gui, then a new
// MouseStateManager joins it. The vector type is spelled out because a bare {} would fit the Gui
// pointer overload equally well.
Window::Window(std::shared_ptr<Config> config)
    : Window(std::vector<std::shared_ptr<GuiWindow>>{}, std::move(config)) {}

Window::~Window() {
    // The Gui is shared and may outlive this window, so ImGui is shut down explicitly instead of
    // when the last owner lets go.
    if (mGui) {
        mGui->ShutDownImGui();
    }
    KIT_LOG_DEBUG("destruct window");
}

void Window::OnInit(const nlohmann::json& initJson) {
    Component::OnInit(initJson);
    MarkInitialized();
    // The check keeps a repeated OnInit from adding the Gui as a child twice.
    if (mGui && !GetChildren().Has(mGui)) {
        GetChildren().Add(mGui);
    }
    if (mMouseStateManager) {
        // Done here because no shared_ptr owns the window yet during construction. The manager
        // keeps only a weak reference, so the two do not keep each other alive.
        mMouseStateManager->SetWindow(std::static_pointer_cast<Window>(SharedFromThis()));
    }
}

std::string Window::GetWindowBackendName() {
    return "";
}

Config& Window::RequireConfig() const {
    if (!mConfig) {
        throw std::runtime_error("Window requires Config dependency");
    }
    if (!mConfig->IsInitialized()) {
        throw std::runtime_error("Window requires Config to be initialized");
    }
    return *mConfig;
}

// Writes the choice out at once with Save, unlike SaveWindowToConfig, which only sets values and
// leaves saving to its caller.
void Window::SetWindowBackend(WindowBackend backend) {
    mWindowBackend = backend;
    Config& config = RequireConfig();
    config.SetInt("Window.Backend.Id", static_cast<std::int32_t>(backend));
    config.SetString("Window.Backend.Name", GetWindowBackendName());
    config.Save();
}

WindowBackend Window::GetSavedWindowBackend() {
    // A missing entry reads as -1, which is never available, so it takes the same fallback as an
    // unknown id: the backend added first, or None when none was added.
    const std::int32_t saved = RequireConfig().GetInt("Window.Backend.Id", -1);
    if (IsAvailableWindowBackend(saved)) {
        return static_cast<WindowBackend>(saved);
    }
    KIT_LOG_TRACE(
        "Could not find available WindowBackend matching id from config file ({}). Returning default "
        "WindowBackend.",
        saved);
    return mAvailableBackends->empty() ? WindowBackend::None : mAvailableBackends->front();
}

void Window::AddAvailableWindowBackend(WindowBackend backend) {
    mAvailableBackends->push_back(backend);
}

bool Window::IsAvailableWindowBackend(std::int32_t backendId) const {
    // Rejected before the cast, so the -1 marker cannot match an enumerator in the list.
    if (backendId < 0) {
        return false;
    }
    return std::find(mAvailableBackends->begin(), mAvailableBackends->end(),
                     static_cast<WindowBackend>(backendId)) != mAvailableBackends->end();
}

void Window::SaveWindowToConfig() {
    Config& config = RequireConfig();
    const bool fullscreen = IsFullscreen();
    config.SetBool("Window.Fullscreen.Enabled", fullscreen);
    // Separate keys let the windowed geometry survive fullscreen: after saving 1280 by 720
    // windowed and then 1920 by 1080 fullscreen, Window.Width still holds 1280.
    if (fullscreen) {
        config.SetInt("Window.Fullscreen.Width", static_cast<std::int32_t>(GetWidth()));
        config.SetInt("Window.Fullscreen.Height", static_cast<std::int32_t>(GetHeight()));
    } else {
        config.SetInt("Window.Width", static_cast<std::int32_t>(GetWidth()));
        config.SetInt("Window.Height", static_cast<std::int32_t>(GetHeight()));
        config.SetInt("Window.PositionX", GetPosX());
        config.SetInt("Window.PositionY", GetPosY());
    }
}

void Window::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

float Window::GetAspectRatio() {
    // Converting before dividing keeps the fraction: 1920 by 1080 gives about 1.78, where integer
    // division would give 1.
    return static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
}

bool Window::IsMouseCaptureRequested() {
    return mMouseStateManager->IsCaptureRequested();
}

// Only records the request; the capture itself changes when the manager's UpdateMouseCapture next
// runs.
void Window::SetMouseCaptureRequested(bool requested) {
    mMouseStateManager->SetCaptureRequested(requested);
}

bool Window::IsCursorAutoHideSuppressed() {
    return mMouseStateManager->IsCursorAutoHideSuppressed();
}

void Window::SetCursorAutoHideSuppressed(bool suppressed) {
    mMouseStateManager->SetCursorAutoHideSuppressed(suppressed);
}

} // namespace Kit
