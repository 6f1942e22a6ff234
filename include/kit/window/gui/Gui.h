#pragma once

#include "kit/core/Component.h"

#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class Config;
class ConsoleVariable;
class Context;
class GameOverlay;
class GuiWindow;
class ResourceManager;
class Window;

// The GUI host: owns the GUI library's context, a table of GUI windows by name that it updates and
// draws every frame, the optional menu bar and menu, and the game overlay.
//
// Every frame is StartFrame, the renderer's work, EndFrame. The main window "Main - Deck" covers
// the main viewport (with its menu bar while the menu bar is shown); the game view "Main Game" fills
// the rest of it. The GUI library in use has no docking, so the area the dock node "main_dock"
// would hold is kept here and the game view is placed on it each frame (BeginMainGameWindow).
//
// What depends on the platform and the rendering API is left to the hooks, which do nothing here;
// the render GUI fills them. All of it runs on the main thread.
class Gui : public Component {
  public:
    // Flags of "Main - Deck": no title bar, resize, move, collapse or background, not brought to
    // the front, no navigation focus.
    static constexpr ImGuiWindowFlags MainWindowFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
        ImGuiWindowFlags_NoNavFocus;
    // Flags of "Main Game" placed on the main window's work area: it looks and stays as if docked.
    static constexpr ImGuiWindowFlags GameViewWindowFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus;

    // Each reference may be empty; OnInit takes missing ones from the Context. Without an overlay a
    // new one is made. The windows are added in list order.
    Gui(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows, std::shared_ptr<Context> context,
        std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window,
        std::shared_ptr<Config> config, std::shared_ptr<ResourceManager> resourceManager,
        std::shared_ptr<GameOverlay> gameOverlay);
    explicit Gui(const std::vector<std::shared_ptr<GuiWindow>>& guiWindows);
    Gui();
    // Destroys the GUI library's context only when ShutDownImGui has not run.
    ~Gui() override;

    // Hooks for the platform and the renderer; all do nothing here.
    virtual bool SupportsViewports();
    virtual void RefreshGamepads();
    virtual void RenderPlatformWindows();
    // The main window, the shortcuts and every GUI window; see the class comment.
    virtual void DrawMainFrame();
    // Draws the game's picture into "Main Game" and ends that window.
    virtual void DrawGameView();
    // Opens "Main Game" (through BeginMainGameWindow) and sizes the game's picture from it.
    virtual void BeginGameView();
    virtual void RendererNewFrame();
    virtual void PlatformNewFrame();
    virtual void PlatformInit();
    virtual void PlatformShutdown();
    virtual void RendererInit();
    virtual void RendererShutdown();
    virtual void RenderDrawData(ImDrawData* data);

    // Adds and initialises the window under its name; a name already taken is refused.
    void AddGuiWindow(const std::shared_ptr<GuiWindow>& guiWindow);
    std::shared_ptr<GuiWindow> GetGuiWindow(const std::string& name) const;
    // The number of windows removed (0 or 1).
    std::size_t RemoveGuiWindow(const std::string& name);
    std::size_t RemoveGuiWindow(const std::shared_ptr<GuiWindow>& guiWindow);
    void RemoveAllGuiWindows();

    std::shared_ptr<GameOverlay> GetGameOverlay() const { return mGameOverlay; }
    // Store the window and initialise it when it is set.
    void SetMenuBar(const std::shared_ptr<GuiWindow>& menuBar);
    void SetMenu(const std::shared_ptr<GuiWindow>& menu);
    std::shared_ptr<GuiWindow> GetMenuBar() const { return mMenuBar; }
    std::shared_ptr<GuiWindow> GetMenu() const { return mMenu; }
    bool IsAnyMenuVisible() const;
    // Turns gamepad navigation on while "gControlNav" is set and a menu is shown; never off.
    void UpdateNavigationFlag();
    bool IsGamepadNavigationEnabled() const;
    void DisableGamepadNavigation();

    // Asks for one save of the console variables at the end of the current frame.
    void SaveConsoleVariablesNextFrame();
    void SaveConsoleVariablesIfRequested();
    bool IsConsoleVariableSaveRequested() const { return mNeedsConsoleVariableSave; }

    // The GUI library's id of "Main Game" in the current GUI context, 0 until that window exists
    // there (and without a context); kept for the context once found.
    static ImGuiID GetMainGameWindowId();
    static bool IsAnyItemHovered();
    // Whether the hovered window is the window of the topmost open popup.
    static bool IsPopupHovered();
    // The id of the top-level window under the mouse, 0 when there is none (or no GUI).
    static ImGuiID GetHoveredWindowId();
    // The id of the top-level window holding the active item (a text field being edited, a slider
    // being dragged), 0 when no item is active.
    static ImGuiID GetActiveItemWindowId();
    static bool IsModalPopupOpen();

    // Platform and renderer shutdown, then the GUI library's context goes.
    void ShutDownImGui();

    // One GUI frame: StartFrame before the renderer's frame, EndFrame after it.
    void StartFrame();
    void EndFrame();
    // Only the frame's start (no main window, no game view) and only its rendering.
    void BeginImGuiFrame();
    void RenderImGuiFrame();
    // Lets only the game view and the overlay see a captured mouse.
    void ApplyMouseCaptureToWindows();

    // For runs that a script drives: the display's own pointer, key, text, enter and leave, and
    // focus events do not reach the GUI (the platform drops them), nor the pointer position the
    // platform queues each frame, and every frame counts as 1/60 s. The GUI then sees only the
    // input the script queues, whatever else happens on the display and however loaded the machine.
    void SetScriptedInput(bool scripted) { mScriptedInput = scripted; }
    bool IsScriptedInput() const { return mScriptedInput; }

    // Where "Main - Deck" is this frame, and the area under its menu bar that the game view fills.
    ImVec2 GetMainWindowPos() const { return mMainWindowPos; }
    ImVec2 GetMainDockPos() const { return mMainDockPos; }
    ImVec2 GetMainDockSize() const { return mMainDockSize; }

  protected:
    // Finds its dependencies, adds its own windows, creates the GUI library's context with its
    // fonts and files, sets up the overlay, then the platform and the renderer.
    void OnInit(const nlohmann::json& initJson) override;

    // For BeginGameView: opens "Main Game" on the main window's work area, behind every other GUI
    // window. Returns what the library's begin call returns; DrawGameView ends the window.
    bool BeginMainGameWindow(ImGuiWindowFlags extraFlags = ImGuiWindowFlags_None);

    // Reads imgui.ini (a regular file of a bounded size) into the library.
    void LoadLayoutFile();
    // Writes the library's window layout to imgui.ini whole, through a temporary file and a rename.
    void SaveLayoutFile();

    ImVec2 mMainWindowPos{0.0f, 0.0f};
    ImGuiIO* mImGuiIo = nullptr;
    std::map<std::string, std::shared_ptr<GuiWindow>> mGuiWindows;
    bool mNeedsConsoleVariableSave = false;
    // The layout file this host reads and writes, and the log file the library's I/O record points
    // at (which lives as long as its context).
    std::string mImGuiIniPath;
    std::string mImGuiLogPath;
    // Something that is no layout file stood at the layout's path at the start: it is left alone.
    bool mLayoutFileRefused = false;
    std::string mLayoutSaveError;
    std::shared_ptr<GameOverlay> mGameOverlay;
    std::shared_ptr<GuiWindow> mMenuBar;
    std::shared_ptr<GuiWindow> mMenu;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    // Not owned: the window owns this GUI host.
    std::weak_ptr<Window> mWindow;
    std::shared_ptr<Config> mConfig;
    std::shared_ptr<ResourceManager> mResourceManager;
    ImGuiContext* mImGuiContext = nullptr;
    ImVec2 mMainDockPos{0.0f, 0.0f};
    ImVec2 mMainDockSize{0.0f, 0.0f};
    bool mScriptedInput = false;

  private:
    // The parts made from components outside the window and GUI framework, each in one place.
    void AddStatsWindow();
    void AddDeviceEventHandlerWindow();
    void AddConsoleWindow();
    std::shared_ptr<GameOverlay> CreateGameOverlay();
    void RegisterGuiTextureFactory();

    void AddIconFont();
    void DrawWindows();
    void HandleShortcuts(const std::shared_ptr<Window>& window);
};

} // namespace Kit
