#include "kit/window/gui/Gui.h"

#include "IconFont.h"
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/log/Log.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/window/gui/ConsoleWindow.h"
#include "kit/window/gui/GameOverlay.h"
#include "kit/window/gui/GuiWindow.h"
#include "kit/window/gui/resource/GuiTextureFactory.h"
#include "kit/window/gui/SDLAddRemoveDeviceEventHandler.h"
#include "kit/window/gui/StatsWindow.h"
#include "kit/window/MouseStateManager.h"
#include "kit/window/Window.h"

#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <type_traits>

namespace Kit {
namespace {

// A layout of some hundred windows is tens of kilobytes.
constexpr std::uint64_t kLargestLayoutFile = 1ull << 20;

} // namespace

static_assert(std::is_same_v<ImTextureID, GuiTextureId>,
              "the window hands out the GUI library's texture ids");

namespace {

constexpr const char* kMainWindowName = "Main - Deck";
constexpr const char* kMainDockName = "main_dock";
constexpr const char* kGameViewName = "Main Game";

// The default font's size, of which the icons take two thirds.
constexpr float kIconFontPixels = 13.0f * 2.0f / 3.0f;
constexpr ImWchar kIconGlyphRanges[] = {0xf000, 0xf2e0, 0};

// The id of "Main Game" once found, for the GUI library's context it was found in: a fresh context
// has no such window until its first frame, whatever an earlier context had.
struct GameViewId {
    const ImGuiContext* context = nullptr;
    ImGuiID id = 0;
};
GameViewId sMainGameWindowId;

// Before a context goes, so that a later one made at the same address starts without the id.
void ForgetGameViewId(const ImGuiContext* context) {
    if (sMainGameWindowId.context == context) {
        sMainGameWindowId = {};
    }
}

} // namespace

Gui::Gui(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows, std::shared_ptr<Context> context,
         std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window,
         std::shared_ptr<Config> config, std::shared_ptr<ResourceManager> resourceManager,
         std::shared_ptr<GameOverlay> gameOverlay)
    : Component("Gui", context), mGameOverlay(std::move(gameOverlay)),
      mConsoleVariables(std::move(consoleVariables)), mWindow(window), mConfig(std::move(config)),
      mResourceManager(std::move(resourceManager)) {
    if (!mGameOverlay) {
        mGameOverlay = CreateGameOverlay();
    }
    for (const std::shared_ptr<GuiWindow>& guiWindow : guiWindows) {
        AddGuiWindow(guiWindow);
    }
}

Gui::Gui(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows)
    : Gui(guiWindows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}

Gui::Gui() : Gui(std::vector<std::shared_ptr<GuiWindow>>{}) {}

Gui::~Gui() {
    KIT_LOG_TRACE("destruct gui");
    // The library's I/O record points into this object: its context must not outlive it.
    if (mImGuiContext != nullptr) {
        SaveLayoutFile();
        ForgetGameViewId(mImGuiContext);
        ImGui::DestroyContext(mImGuiContext);
    }
}

// Read here rather than by the library, which would wait on a FIFO and read a device or a huge
// file to its end. A first start has none; anything else that is no layout file is said once and
// kept from the saves, so the windows start at their default places and nothing is changed.
void Gui::LoadLayoutFile() {
    std::string text;
    const RegularFileRead read = ReadRegularFile(mImGuiIniPath, kLargestLayoutFile, text);
    if (read.Read()) {
        ImGui::LoadIniSettingsFromMemory(text.data(), text.size());
    } else if (read.status != RegularFileStatus::Missing) {
        mLayoutFileRefused = true;
        KIT_LOG_ERROR(
            "The window layout file {} {}: the windows take their default places, and their layout is "
            "saved again once it is moved away",
            mImGuiIniPath, read.Clause());
    }
}

void Gui::SaveLayoutFile() {
    ImGuiContext* const current = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(mImGuiContext);
    // As the library does at its end: nothing before the first frame has read the layout.
    if (mImGuiContext->SettingsLoaded && !mLayoutFileRefused) {
        std::size_t size = 0;
        const char* text = ImGui::SaveIniSettingsToMemory(&size);
        std::string error;
        if (WriteFileAtomically(mImGuiIniPath, text, size, &error)) {
            mLayoutSaveError.clear();
        } else if (error != mLayoutSaveError) {
            // The library asks for a save whenever a window moves: a refusal is said once, until
            // it changes or a save goes through again.
            KIT_LOG_ERROR("Cannot save the window layout: {}", error);
            mLayoutSaveError = error;
        }
    }
    mImGuiIo->WantSaveIniSettings = false;
    ImGui::SetCurrentContext(current);
}

// ---------------------------------------------------------------------------------------------------
// The host's own windows, its overlay and its resource type, each made in exactly one place.

void Gui::AddStatsWindow() {
    AddGuiWindow(std::make_shared<StatsWindow>(mConsoleVariables, mWindow.lock(), "gStatsEnabled", false,
                                               "Stats", ImVec2(-1.0f, -1.0f), ImGuiWindowFlags_None));
}

void Gui::AddDeviceEventHandlerWindow() {
    // The control deck may be missing; the handler then only drops the gamepad events.
    const std::shared_ptr<Context> context = GetContext();
    std::shared_ptr<ControlDeck> controlDeck = context ? context->GetChildren().Get<ControlDeck>() : nullptr;
    AddGuiWindow(std::make_shared<SDLAddRemoveDeviceEventHandler>(
        mConsoleVariables, mWindow.lock(), std::move(controlDeck),
        "gOpenWindows.SDLAddRemoveDeviceEventHandler", "SDLAddRemoveDeviceEventHandler"));
}

void Gui::AddConsoleWindow() {
    const std::shared_ptr<Context> context = GetContext();
    const std::shared_ptr<Console> console =
        RequireDependency(context ? context->GetChildren().Get<Console>() : nullptr, "Console");
    AddGuiWindow(std::make_shared<ConsoleWindow>(mConsoleVariables, mWindow.lock(), console,
                                                 "gConsoleEnabled", "Console", ImVec2(520.0f, 600.0f),
                                                 ImGuiWindowFlags_NoFocusOnAppearing));
}

std::shared_ptr<GameOverlay> Gui::CreateGameOverlay() {
    return std::make_shared<GameOverlay>(GetContext(), mResourceManager, mConsoleVariables, mWindow.lock());
}

void Gui::RegisterGuiTextureFactory() {
    // A second GUI host on the same manager is refused by the loader, which says so itself.
    if (const std::shared_ptr<ResourceLoader> loader = mResourceManager->GetResourceLoader()) {
        loader->RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryGuiTextureV0>(),
                                        ResourceFormat::Binary, "GuiTexture", kResourceTypeGuiTexture, 0);
    }
}

// ---------------------------------------------------------------------------------------------------

void Gui::OnInit(const nlohmann::json& initJson) {
    Component::OnInit(initJson);

    const std::shared_ptr<Context> context = GetContext();
    if (context) {
        const auto& children = context->GetChildren();
        if (!mConsoleVariables) {
            mConsoleVariables = children.Get<ConsoleVariable>();
        }
        if (mWindow.expired()) {
            mWindow = children.Get<Window>();
        }
        if (!mConfig) {
            mConfig = children.Get<Config>();
        }
        if (!mResourceManager) {
            mResourceManager = children.Get<ResourceManager>();
        }
    }
    RequireDependency(mConsoleVariables, "ConsoleVariable");
    const std::shared_ptr<Window> window = mWindow.lock();
    if (!window) {
        // The window need only exist: it initialises this host while it is being initialised.
        throw std::runtime_error("Component '" + GetName() +
                                 "' requires dependency 'Window' to exist before use");
    }
    RequireDependency(mConfig, "Config");
    RequireDependency(mResourceManager, "ResourceManager");

    // The host's own windows. Their OnInit runs before the library's context exists.
    if (!GetGuiWindow("Stats")) {
        AddStatsWindow();
    }
    if (!GetGuiWindow("SDLAddRemoveDeviceEventHandler")) {
        AddDeviceEventHandlerWindow();
    }
    if (!GetGuiWindow("Console")) {
        AddConsoleWindow();
    }

    if (mImGuiContext == nullptr) {
        mImGuiContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(mImGuiContext);
        mImGuiIo = &ImGui::GetIO();
        // The library has no docking to enable; the cursor shape stays the window's business.
        mImGuiIo->ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

        mImGuiIo->Fonts->AddFontDefault();
        AddIconFont();

        // The library would write its layout file in place, where a kill mid-write empties it for
        // good: this host reads it and writes it whole through a temporary (SaveLayoutFile).
        mImGuiIniPath = Context::GetPathRelativeToAppDirectory("imgui.ini");
        mImGuiLogPath = Context::GetPathRelativeToAppDirectory("imgui_log.txt");
        mImGuiIo->IniFilename = nullptr;
        mImGuiIo->LogFilename = mImGuiLogPath.c_str();
        LoadLayoutFile();
    }
    // Multi-viewports would be enabled here when SupportsViewports() and "gEnableMultiViewports"
    // allow them; the library in use has no platform windows.

    if (mConsoleVariables->GetInteger("gControlNav", 0) != 0 && IsAnyMenuVisible()) {
        mImGuiIo->ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    } else {
        mImGuiIo->ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    }

    if (!mGameOverlay || !mGameOverlay->IsInitialized()) {
        mGameOverlay = CreateGameOverlay();
    }
    if (mGameOverlay) {
        mGameOverlay->SetContext(context);
        GetChildren().Add(mGameOverlay);
        mGameOverlay->Init(nlohmann::json::object());
    }

    RegisterGuiTextureFactory();

    PlatformInit();
    RendererInit();
}

void Gui::AddIconFont() {
    ImFontConfig config;
    config.MergeMode = true;
    config.PixelSnapH = true;
    config.GlyphMinAdvanceX = kIconFontPixels;
    // The bytes are the program's own, not the atlas's to free.
    config.FontDataOwnedByAtlas = false;
    mImGuiIo->Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(Detail::IconFontData),
                                          static_cast<int>(Detail::IconFontSize), kIconFontPixels, &config,
                                          kIconGlyphRanges);
}

bool Gui::SupportsViewports() {
    return false;
}

void Gui::RefreshGamepads() {}

void Gui::RenderPlatformWindows() {}

void Gui::DrawGameView() {}

void Gui::BeginGameView() {}

void Gui::RendererNewFrame() {}

void Gui::PlatformNewFrame() {}

void Gui::PlatformInit() {}

void Gui::PlatformShutdown() {}

void Gui::RendererInit() {}

void Gui::RendererShutdown() {}

void Gui::RenderDrawData(ImDrawData*) {}

void Gui::AddGuiWindow(const std::shared_ptr<GuiWindow>& guiWindow) {
    if (!guiWindow) {
        return;
    }
    const std::string& name = guiWindow->GetName();
    if (mGuiWindows.contains(name)) {
        KIT_LOG_ERROR("ImGui::AddGuiWindow: Attempting to add duplicate window name {}", name);
        return;
    }
    mGuiWindows.emplace(name, guiWindow);
    if (!guiWindow->GetContext()) {
        guiWindow->SetContext(GetContext());
    }
    guiWindow->Init(nlohmann::json::object());
}

std::shared_ptr<GuiWindow> Gui::GetGuiWindow(const std::string& name) const {
    const auto it = mGuiWindows.find(name);
    return it == mGuiWindows.end() ? nullptr : it->second;
}

std::size_t Gui::RemoveGuiWindow(const std::string& name) {
    return mGuiWindows.erase(name);
}

std::size_t Gui::RemoveGuiWindow(const std::shared_ptr<GuiWindow>& guiWindow) {
    return guiWindow ? RemoveGuiWindow(guiWindow->GetName()) : 0;
}

void Gui::RemoveAllGuiWindows() {
    mGuiWindows.clear();
}

void Gui::SetMenuBar(const std::shared_ptr<GuiWindow>& menuBar) {
    mMenuBar = menuBar;
    if (mMenuBar) {
        mMenuBar->Init(nlohmann::json::object());
    }
}

void Gui::SetMenu(const std::shared_ptr<GuiWindow>& menu) {
    mMenu = menu;
    if (mMenu) {
        mMenu->Init(nlohmann::json::object());
    }
}

bool Gui::IsAnyMenuVisible() const {
    return (mMenuBar && mMenuBar->IsVisible()) || (mMenu && mMenu->IsVisible());
}

void Gui::UpdateNavigationFlag() {
    if (mImGuiIo && mConsoleVariables && mConsoleVariables->GetInteger("gControlNav", 0) != 0 &&
        IsAnyMenuVisible()) {
        mImGuiIo->ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    }
}

bool Gui::IsGamepadNavigationEnabled() const {
    return mImGuiIo && (mImGuiIo->ConfigFlags & ImGuiConfigFlags_NavEnableGamepad) != 0;
}

void Gui::DisableGamepadNavigation() {
    if (mImGuiIo) {
        mImGuiIo->ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    }
}

void Gui::SaveConsoleVariablesNextFrame() {
    mNeedsConsoleVariableSave = true;
}

void Gui::SaveConsoleVariablesIfRequested() {
    if (!mNeedsConsoleVariableSave) {
        return;
    }
    if (mConsoleVariables) {
        mConsoleVariables->Save();
    }
    mNeedsConsoleVariableSave = false;
}

ImGuiID Gui::GetMainGameWindowId() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr) {
        return 0;
    }
    if (sMainGameWindowId.context != context) {
        sMainGameWindowId = {context, 0};
    }
    if (sMainGameWindowId.id == 0) {
        if (const ImGuiWindow* window = ImGui::FindWindowByName(kGameViewName)) {
            sMainGameWindowId.id = window->ID;
        }
    }
    return sMainGameWindowId.id;
}

bool Gui::IsAnyItemHovered() {
    return ImGui::GetCurrentContext() != nullptr && ImGui::IsAnyItemHovered();
}

bool Gui::IsPopupHovered() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context->OpenPopupStack.empty() || context->HoveredWindow == nullptr) {
        return false;
    }
    // A popup opened this frame has no window until it is begun.
    const ImGuiWindow* popup = context->OpenPopupStack.back().Window;
    return popup != nullptr && context->HoveredWindow->ID == popup->ID;
}

ImGuiID Gui::GetHoveredWindowId() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context->HoveredWindow == nullptr) {
        return 0;
    }
    return context->HoveredWindow->RootWindow->ID;
}

ImGuiID Gui::GetActiveItemWindowId() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context->ActiveId == 0 || context->ActiveIdWindow == nullptr) {
        return 0;
    }
    return context->ActiveIdWindow->RootWindow->ID;
}

bool Gui::IsModalPopupOpen() {
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetTopMostPopupModal() != nullptr;
}

void Gui::ShutDownImGui() {
    PlatformShutdown();
    RendererShutdown();
    if (mImGuiContext != nullptr) {
        SaveLayoutFile();
        ForgetGameViewId(mImGuiContext);
        ImGui::DestroyContext(mImGuiContext);
        mImGuiContext = nullptr;
        mImGuiIo = nullptr;
    }
}

void Gui::ApplyMouseCaptureToWindows() {
    const std::shared_ptr<Window> window = mWindow.lock();
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!window || context == nullptr) {
        return;
    }
    const bool captured = window->IsMouseCaptured();
    const ImGuiID gameViewId = GetMainGameWindowId();
    const ImGuiID overlayId = mGameOverlay ? mGameOverlay->GetWindowId() : 0;
    // Set before the library's new frame, so its search for the hovered window already sees it.
    for (ImGuiWindow* guiWindow : context->Windows) {
        if ((gameViewId != 0 && guiWindow->ID == gameViewId) ||
            (overlayId != 0 && guiWindow->ID == overlayId)) {
            continue;
        }
        if (captured) {
            guiWindow->Flags |= ImGuiWindowFlags_NoMouseInputs;
        } else {
            guiWindow->Flags &= ~ImGuiWindowFlags_NoMouseInputs;
        }
    }
}

void Gui::BeginImGuiFrame() {
    ApplyMouseCaptureToWindows();
    RendererNewFrame();
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int queued = context != nullptr ? context->InputEventsQueue.Size : 0;
    PlatformNewFrame();
    if (mScriptedInput && context != nullptr) {
        // What the platform queued itself this frame is the display's pointer; the script's own
        // events came before it.
        ImVector<ImGuiInputEvent>& events = context->InputEventsQueue;
        for (int i = events.Size - 1; i >= queued; --i) {
            if (events[i].Type == ImGuiInputEventType_MousePos) {
                events.erase(events.Data + i);
            }
        }
        context->IO.DeltaTime = 1.0f / 60.0f;
    }
    ImGui::NewFrame();
}

void Gui::StartFrame() {
    BeginImGuiFrame();
    DrawMainFrame();
    BeginGameView();
}

void Gui::RenderImGuiFrame() {
    ImGui::Render();
    RenderDrawData(ImGui::GetDrawData());
    ImGui::EndFrame();
    // The library asks, a few seconds after the layout changed, instead of writing the file itself.
    if (mImGuiIo != nullptr && mImGuiIo->WantSaveIniSettings) {
        SaveLayoutFile();
    }
}

void Gui::EndFrame() {
    DrawGameView();
    RenderImGuiFrame();
    RenderPlatformWindows();
    SaveConsoleVariablesIfRequested();
}

void Gui::DrawMainFrame() {
    // Held for the whole frame: a window's drawing may drop the table's last other reference.
    const std::shared_ptr<Window> window = mWindow.lock();
    const bool menuBarVisible = mMenuBar && mMenuBar->IsVisible();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::Begin(kMainWindowName, nullptr,
                 MainWindowFlags | (menuBarVisible ? ImGuiWindowFlags_MenuBar : ImGuiWindowFlags_None));
    ImGui::PopStyleVar(3);
    mMainWindowPos = ImGui::GetWindowPos();

    // The dock node's place: everything under the menu bar. The game view is put on it each frame
    // (BeginMainGameWindow); the area is an item of its own so the library can tell it is hovered.
    mMainDockPos = ImGui::GetCursorScreenPos();
    mMainDockSize = ImGui::GetContentRegionAvail();
    ImGui::ItemAdd(
        ImRect(mMainDockPos, ImVec2(mMainDockPos.x + mMainDockSize.x, mMainDockPos.y + mMainDockSize.y)),
        ImGui::GetID(kMainDockName), nullptr, ImGuiItemFlags_NoNav);

    if (window) {
        HandleShortcuts(window);
    }
    DrawWindows();

    ImGui::End();
}

void Gui::HandleShortcuts(const std::shared_ptr<Window>& window) {
    const bool controlNav = mConsoleVariables && mConsoleVariables->GetInteger("gControlNav", 0) != 0;
    const bool f1 = ImGui::IsKeyPressed(ImGuiKey_F1, false);
    const bool escape = ImGui::IsKeyPressed(ImGuiKey_Escape, false);
    const bool back = controlNav && ImGui::IsKeyPressed(ImGuiKey_GamepadBack, false);
    if (f1 || escape || back) {
        if ((escape || back) && mMenu) {
            mMenu->ToggleVisibility();
        } else if ((f1 || back) && mMenuBar) {
            mMenuBar->ToggleVisibility();
        }
        if (const std::shared_ptr<MouseStateManager> mouse = window->GetMouseStateManager()) {
            mouse->UpdateMouseCapture();
        }
        if (controlNav && IsAnyMenuVisible()) {
            mImGuiIo->ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
        } else {
            mImGuiIo->ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
        }
    }

    const bool ctrl = ImGui::IsKeyDown(ImGuiKey_LeftCtrl) || ImGui::IsKeyDown(ImGuiKey_RightCtrl);
    if (ctrl && ImGui::IsKeyPressed(ImGuiKey_R, false)) {
        const std::shared_ptr<Gui> gui = window->GetGui();
        if (auto console =
                std::dynamic_pointer_cast<ConsoleWindow>(gui ? gui->GetGuiWindow("Console") : nullptr)) {
            console->Dispatch("reset");
        }
    }
}

void Gui::DrawWindows() {
    if (mMenuBar) {
        mMenuBar->Update();
        mMenuBar->Draw();
    }
    if (mMenu) {
        mMenu->Update();
        mMenu->Draw();
    }
    // A window may add or remove windows while it draws: walk a copy of the table.
    std::vector<std::shared_ptr<GuiWindow>> windows;
    windows.reserve(mGuiWindows.size());
    for (const auto& [name, guiWindow] : mGuiWindows) {
        windows.push_back(guiWindow);
    }
    for (const std::shared_ptr<GuiWindow>& guiWindow : windows) {
        guiWindow->Update();
        guiWindow->Draw();
    }
}

bool Gui::BeginMainGameWindow(ImGuiWindowFlags extraFlags) {
    ImGui::SetNextWindowPos(mMainDockPos);
    ImGui::SetNextWindowSize(mMainDockSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const bool open = ImGui::Begin(kGameViewName, nullptr, GameViewWindowFlags | extraFlags);
    ImGui::PopStyleVar(2);
    // Behind every other GUI window, as a docked window would be, with only the main window behind it.
    ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
    if (ImGuiWindow* mainWindow = ImGui::FindWindowByName(kMainWindowName)) {
        ImGui::BringWindowToDisplayBack(mainWindow);
    }
    return open;
}

} // namespace Kit
