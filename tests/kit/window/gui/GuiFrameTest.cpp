/*
 * Runs whole GUI frames against a real ImGui context in a harness that records the platform and
 * renderer steps. A frame updates the menu bar and the menu, then the other windows sorted by
 * name, with the game view placed behind them in the main window's work area. Key presses are fed
 * in per frame and change menus, mouse capture, gamepad navigation or the console. Several checks
 * read ImGui's internal window list, so they need at least one finished frame before the windows
 * can be found.
 */
#include "kit/config/ConsoleVariable.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/MouseStateManager.h"

#include "support/FakeGameOverlay.h"
#include "support/GuiHarness.h"
#include "TestWindows.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ConsoleWindowProbe;
using KorvaneTest::GuiHarness;
using KorvaneTest::RecordingWindow;

// A menu bar that draws into the main window's bar, as a menu bar window does.
class MenuBarWindow : public RecordingWindow {
  public:
    MenuBarWindow(std::vector<std::string>& log, bool visible) : RecordingWindow(log, "", visible, "Bar") {}
    // BeginMenuBar works on whichever window is current, so this must be called while the main
    // window is open. It returns false when that window lacks the menu bar flag, and EndMenuBar
    // may be called only after it returned true.
    void Draw() override {
        if (IsVisible() && ImGui::BeginMenuBar()) {
            ImGui::TextUnformatted("File");
            ImGui::EndMenuBar();
        }
    }
};

// Gives null for a name that has not been submitted in any frame so far.
ImGuiWindow* Find(const char* name) {
    return ImGui::FindWindowByName(name);
}

// ImGui keeps this list from back to front, so index 0 is the rearmost window and a larger index
// lies further in front. An unknown name gives -1.
int DisplayIndex(const char* name) {
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    for (int i = 0; i < context.Windows.Size; ++i) {
        if (context.Windows[i] == Find(name)) {
            return i;
        }
    }
    return -1;
}

} // namespace

TEST(GuiFrame, RunsItsStepsInOrderAndDrawsTheWindowsByName) {
    std::vector<std::string> log;
    GuiHarness harness;
    // Added out of order on purpose. Sorting by bytes gives Console, then
    // SDLAddRemoveDeviceEventHandler, then Stats, because 'D' comes before 't'.
    for (const char* name : {"Stats", "Console", "SDLAddRemoveDeviceEventHandler"}) {
        harness.Gui->AddGuiWindow(std::make_shared<RecordingWindow>(log, "", true, name));
    }
    harness.Gui->SetMenu(std::make_shared<RecordingWindow>(log, "", false, "Menu"));
    harness.Gui->SetMenuBar(std::make_shared<RecordingWindow>(log, "", false, "Bar"));
    harness.Init();
    // Init leaves entries of its own, so both records are emptied to hold just the one frame.
    harness.Gui->Calls.clear();
    log.clear();
    harness.Frame();
    EXPECT_EQ(harness.Gui->Calls,
              (std::vector<std::string>{"RendererNewFrame", "PlatformNewFrame", "BeginGameView",
                                        "DrawGameView", "RenderDrawData", "RenderPlatformWindows"}));
    // The hidden bar and menu are updated but not drawn, while a visible window is drawn right
    // after its own update.
    EXPECT_EQ(
        log, (std::vector<std::string>{"Bar update", "Menu update", "Console update", "Console draw",
                                       "SDLAddRemoveDeviceEventHandler update",
                                       "SDLAddRemoveDeviceEventHandler draw", "Stats update", "Stats draw"}));
    EXPECT_GT(harness.Gui->RenderedVertices, 0);
}

TEST(GuiFrame, TheMainWindowCoversTheViewportAndTheGameViewFillsItsWorkArea) {
    std::vector<std::string> log;
    GuiHarness harness;
    auto bar = std::make_shared<MenuBarWindow>(log, false);
    harness.Gui->SetMenuBar(bar);
    harness.Gui->AddGuiWindow(std::make_shared<RecordingWindow>(log, "", true, "Tools"));
    harness.Init();
    harness.Frame();
    // Some ImGui sizes and positions take effect one frame late, so a second frame is run before
    // they are read.
    harness.Frame();

    ImGuiWindow* main = Find("Main - Deck");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Pos.x, 0.0f);
    EXPECT_EQ(main->Pos.y, 0.0f);
    EXPECT_EQ(main->Size.x, 1280.0f);
    EXPECT_EQ(main->Size.y, 720.0f);
    EXPECT_EQ(main->Flags & ImGuiWindowFlags_MenuBar, 0);
    EXPECT_EQ(harness.Gui->GameViewPos.x, 0.0f);
    EXPECT_EQ(harness.Gui->GameViewPos.y, 0.0f);
    EXPECT_EQ(harness.Gui->GameViewSize.x, 1280.0f);
    EXPECT_EQ(harness.Gui->GameViewSize.y, 720.0f);
    // Behind every tool window, with only the main window behind it.
    EXPECT_EQ(DisplayIndex("Main - Deck"), 0);
    EXPECT_EQ(DisplayIndex("Main Game"), 1);
    EXPECT_GT(DisplayIndex("Tools"), 1);

    // With the menu bar shown the game view starts under it, and it follows the display's size.
    bar->Show();
    // The display shrinks while the bar appears, so the next checks cover both changes together.
    harness.Gui->DisplaySize = ImVec2(800.0f, 600.0f);
    harness.Frame();
    harness.Frame();
    EXPECT_NE(main->Flags & ImGuiWindowFlags_MenuBar, 0);
    // The height depends on font and style, so it is read from ImGui. The game view must lose
    // exactly that much: 600 minus the bar height.
    const float barHeight = main->MenuBarHeight;
    EXPECT_GT(barHeight, 0.0f);
    EXPECT_EQ(harness.Gui->GameViewPos.y, barHeight);
    EXPECT_EQ(harness.Gui->GameViewSize.x, 800.0f);
    EXPECT_EQ(harness.Gui->GameViewSize.y, 600.0f - barHeight);
    EXPECT_EQ(harness.Gui->GetMainDockPos().y, barHeight);
    EXPECT_EQ(harness.Gui->GetMainWindowPos().x, 0.0f);
}

TEST(GuiFrame, MenuKeysToggleTheMenusAndSetCaptureAndNavigation) {
    // One key press on closed menus, with the state expected afterwards. An empty captureCalls
    // means that capture was not touched; {false} means that something opened and released the
    // mouse. F1 together with Escape leaves just the menu open and sets capture once.
    struct Row {
        const char* what;
        std::vector<ImGuiKey> keys;
        int controlNav;
        bool hasMenu;
        bool hasBar;
        bool menuShown;
        bool barShown;
        std::vector<bool> captureCalls;
        bool navigation;
    };
    const Row rows[] = {
        {"F1", {ImGuiKey_F1}, 0, true, true, false, true, {false}, false},
        {"Escape", {ImGuiKey_Escape}, 0, true, true, true, false, {false}, false},
        {"F1 and Escape", {ImGuiKey_F1, ImGuiKey_Escape}, 0, true, true, true, false, {false}, false},
        {"Back without navigation", {ImGuiKey_GamepadBack}, 0, true, true, false, false, {}, false},
        {"Back with navigation", {ImGuiKey_GamepadBack}, 1, true, true, true, false, {false}, true},
        {"Back without a menu", {ImGuiKey_GamepadBack}, 1, false, true, false, true, {false}, true},
        {"Escape without menus", {ImGuiKey_Escape}, 1, false, false, false, false, {true}, false},
        {"another key", {ImGuiKey_A}, 1, true, true, false, false, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> log;
        GuiHarness harness;
        // GamepadBack has an effect only when this variable is 1; it then opens the menu, or the
        // bar if there is no menu, and turns navigation on.
        harness.ConsoleVariables->SetInteger("gControlNav", row.controlNav);
        auto menu = std::make_shared<RecordingWindow>(log, "", false, "Menu");
        auto bar = std::make_shared<RecordingWindow>(log, "", false, "Bar");
        if (row.hasMenu) {
            harness.Gui->SetMenu(menu);
        }
        if (row.hasBar) {
            harness.Gui->SetMenuBar(bar);
        }
        harness.Init();
        // With capture requested, a key that opens nothing can lead to true, as in the Escape row
        // without menus, where the request is applied directly.
        harness.Window->SetMouseCaptureRequested(true);
        // A frame without keys comes first; the rows with an empty list show that such a frame
        // makes no capture call.
        harness.Frame();
        harness.Frame(row.keys);
        // A menu that was not attached is still checked: it must keep the hidden state it was
        // built with.
        EXPECT_EQ(menu->IsVisible(), row.menuShown);
        EXPECT_EQ(bar->IsVisible(), row.barShown);
        EXPECT_EQ(harness.Window->mMouseCaptureCalls, row.captureCalls);
        EXPECT_EQ(harness.Gui->IsGamepadNavigationEnabled(), row.navigation);
    }
}

TEST(GuiFrame, CtrlRHandsTheConsoleAResetOncePerPress) {
    GuiHarness harness;
    auto console = std::make_shared<ConsoleWindowProbe>();
    harness.Gui->AddGuiWindow(console);
    harness.Init();
    harness.Frame({ImGuiKey_R}); // R alone does nothing
    harness.HoldKey(ImGuiKey_RightCtrl, true);
    harness.HoldKey(ImGuiKey_R, true);
    // Both keys stay down for 60 frames, yet one entry is expected, so key repeat must not trigger
    // the shortcut again.
    for (int frame = 0; frame < 60; ++frame) {
        harness.Frame();
    }
    EXPECT_EQ(console->mHistory, std::vector<std::string>{"reset"});
    // No command has that name.
    EXPECT_EQ(console->Lines(), (std::vector<std::string>{"2|> reset", "4|[KVT] Command not found"}));
    // R has to be seen as released for a frame before it can count as a new press; the right Ctrl
    // key stays down to the end of the test.
    harness.HoldKey(ImGuiKey_R, false);
    harness.Frame();
    harness.Frame({ImGuiKey_R});
    EXPECT_EQ(console->mHistory, (std::vector<std::string>{"reset", "reset"}));

    // Without a console window the shortcut does nothing.
    harness.Gui->RemoveGuiWindow("Console");
    harness.Frame({ImGuiKey_R});
    EXPECT_EQ(console->mHistory.size(), 2u);
}

TEST(GuiFrame, ACapturedMouseReachesOnlyTheGameViewAndTheOverlay) {
    std::vector<std::string> log;
    auto overlay = std::make_shared<KorvaneTest::FakeGameOverlay>();
    GuiHarness harness(overlay);
    // Builds an action that runs inside the window's own drawing, where SetWindowPos applies to
    // the current window. The position is captured by value because the action outlives this call.
    auto place = [](ImVec2 pos) { return [pos](RecordingWindow&) { ImGui::SetWindowPos(pos); }; };
    auto tools = std::make_shared<RecordingWindow>(log, "", true, "Tools", ImVec2(200.0f, 150.0f));
    tools->Action = place(ImVec2(100.0f, 100.0f));
    auto overlayWindow =
        std::make_shared<RecordingWindow>(log, "", true, "GameOverlay", ImVec2(200.0f, 150.0f));
    overlayWindow->Action = place(ImVec2(600.0f, 100.0f));
    harness.Gui->AddGuiWindow(tools);
    harness.Gui->AddGuiWindow(overlayWindow);
    harness.Init();
    harness.Frame();
    // The window's ID can be read only after a first frame has created it, and the overlay uses it
    // to say which window is its own.
    overlay->WindowId = Find("GameOverlay")->ID;

    // Returns the name of the window under the point, or an empty string when there is none. The
    // queued position is taken up by the next frame, and the second lets the hover result settle.
    const auto hoveredAt = [&](float x, float y) {
        ImGui::GetIO().AddMousePosEvent(x, y);
        harness.Frame();
        harness.Frame();
        const ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
        return hovered != nullptr ? std::string(hovered->Name) : std::string();
    };
    // Tools covers x 100 to 300 and y 100 to 250, so this point lies inside it.
    EXPECT_EQ(hoveredAt(150.0f, 150.0f), "Tools");
    harness.Window->mMouseCaptured = true;
    // Still inside Tools, but with the mouse captured the hover passes through to the game view.
    // The point is shifted by 10 because ImGui ignores a repeated position.
    EXPECT_EQ(hoveredAt(160.0f, 150.0f), "Main Game");
    // The overlay covers x 600 to 800, and it keeps receiving the mouse during capture.
    EXPECT_EQ(hoveredAt(650.0f, 150.0f), "GameOverlay");
    harness.Window->mMouseCaptured = false;
    // Releasing the capture makes Tools reachable again, so the pass-through is not left behind on
    // the window.
    EXPECT_EQ(hoveredAt(150.0f, 160.0f), "Tools");
}
