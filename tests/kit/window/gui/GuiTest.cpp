/*
 * Drives the GUI host without a display and checks its set-up, layout file, dependencies, gamepad
 * navigation, window table, menus, hovering and shutdown. Two tests build the host by hand; the
 * others take a GuiHarness, adjust its host or console variables, and run Init and whole frames as
 * needed. Results are read from ImGui's own state, from the log, or from the hook names the
 * headless host collects in Calls. Tests about the final save let go of the harness's Window, Gui
 * and Context themselves, because the layout file is written when the host goes.
 */
#include "kit/window/gui/Gui.h"
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/ResourceManager.h"
#include "kit/window/MouseStateManager.h"

#include "support/FakeGameOverlay.h"
#include "support/GuiHarness.h"
#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "TestWindows.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FakeGameOverlay;
using KorvaneTest::FakeWindow;
using KorvaneTest::GuiHarness;
using KorvaneTest::HeadlessGui;
using KorvaneTest::LogCapture;
using KorvaneTest::RecordingWindow;

} // namespace

TEST(Gui, InitFindsItsDependenciesAndSetsTheLibraryUp) {
    GuiHarness harness;
    harness.Init();
    EXPECT_TRUE(harness.Gui->IsInitialized());
    EXPECT_EQ(harness.Gui->GetContext(), harness.Context);
    // Platform and renderer come last.
    EXPECT_EQ(harness.Gui->Calls, (std::vector<std::string>{"PlatformInit", "RendererInit"}));

    ImGuiIO& io = *harness.Gui->GetIo();
    // Comparing addresses shows that the host hands out the live settings of the current ImGui
    // context and not a copy.
    EXPECT_EQ(&ImGui::GetIO(), &io);
    EXPECT_NE(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange, 0);
    EXPECT_EQ(io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad, 0);
    // With no file name ImGui neither loads nor saves the layout by itself; it only raises
    // WantSaveIniSettings and leaves the writing to the host.
    EXPECT_EQ(io.IniFilename, nullptr) << "the host writes the layout file, never the library in place";
    EXPECT_EQ(std::string(io.LogFilename), Kit::Context::GetPathRelativeToAppDirectory("imgui_log.txt"));
    EXPECT_FALSE(harness.Gui->SupportsViewports());

    // The icon font is merged into the default one.
    ASSERT_EQ(io.Fonts->Fonts.Size, 1);
    ImFont* font = io.Fonts->Fonts[0];
    // Merging adds a second source to the same font, so one string can mix letters and icons
    // without a font switch. The glyph checks take two icon code points and a plain letter, as a
    // merge must not cost the text its glyphs.
    EXPECT_EQ(font->Sources.Size, 2);
    EXPECT_TRUE(font->IsGlyphInFont(0xf000));
    EXPECT_TRUE(font->IsGlyphInFont(0xf2e0));
    EXPECT_TRUE(font->IsGlyphInFont('A'));

    // One frame writes the layout file where the application keeps its files once the GUI goes.
    harness.Frame();
    // The three references are dropped here and not at the end of the test, since the folder in
    // harness.Dir has to outlive the host for its file to be looked at.
    harness.Window.reset();
    harness.Gui.reset();
    harness.Context.reset();
    EXPECT_TRUE(std::filesystem::exists(harness.Dir / "imgui.ini"));
}

// The layout file is read at the start and written whole through a temporary and a rename, when the
// library asks and when the GUI goes: a second name of the old file keeps the old bytes, which a
// write in place (which a kill can cut to nothing) would not.
TEST(Gui, TheLayoutFileIsReadAtTheStartAndReplacedWholeNeverWrittenInPlace) {
    GuiHarness harness;
    const std::string old = "[Window][Moved]\nPos=40,50\nSize=100,80\nCollapsed=0\n\n";
    harness.Dir.Write("imgui.ini", old);
    std::filesystem::create_hard_link(harness.Dir / "imgui.ini", harness.Dir / "before.ini");
    harness.Init();
    // No window called Moved is ever begun in this test, so its settings can only have come from
    // the file.
    const ImGuiWindowSettings* moved = ImGui::FindWindowSettingsByID(ImHashStr("Moved"));
    ASSERT_NE(moved, nullptr) << "read at the start";
    EXPECT_EQ(moved->Pos.x, 40);

    // MarkIniSettingsDirty starts a countdown of this many seconds, and ImGui asks for the save
    // when it runs out. At one millisecond that happens in the very next frame instead of after
    // the default of several seconds.
    ImGui::GetIO().IniSavingRate = 0.001f;
    harness.Frame();
    ImGui::MarkIniSettingsDirty();
    harness.Frame();
    // ImGui raises this flag but never lowers it; the host has to clear it after saving, or it
    // would save again in each frame.
    EXPECT_FALSE(ImGui::GetIO().WantSaveIniSettings) << "the request was answered";
    const std::string saved = harness.Dir.Read("imgui.ini");
    EXPECT_NE(saved.find("[Window][Moved]\nPos=40,50"), std::string::npos) << saved;
    // The new text must differ from the old one, otherwise the check of before.ini below could not
    // tell a replaced file from a rewritten one.
    EXPECT_NE(saved, old);
    EXPECT_EQ(harness.Dir.Read("before.ini"), old) << "the old file was replaced, not rewritten";

    // The second name is moved on to the file just saved, so that the same proof can be made for
    // the save at the end.
    std::filesystem::remove(harness.Dir / "before.ini");
    std::filesystem::create_hard_link(harness.Dir / "imgui.ini", harness.Dir / "before.ini");
    // The position is changed in memory without marking the settings dirty, so only the save made
    // when the host goes can bring 77 into the file. The 50 beside it is the y value read at the
    // start.
    ImGui::FindWindowSettingsByID(ImHashStr("Moved"))->Pos.x = 77;
    harness.Window.reset();
    harness.Gui.reset();
    harness.Context.reset();
    EXPECT_EQ(harness.Dir.Read("before.ini"), saved) << "at the end too";
    EXPECT_NE(harness.Dir.Read("imgui.ini").find("Pos=77,50"), std::string::npos);
    // A temporary left behind would show up here by the .tmp. in its name.
    for (const auto& entry : std::filesystem::directory_iterator(harness.Dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    }
}

// A FIFO, a link to a device, a folder, a huge file, a loop of links or a file the user cannot read
// at the layout's path is said in one line at the start; the windows take their default places, and
// neither a frame's save nor the last one replaces it. A link into a missing folder is no layout yet:
// its saves are refused, said once however often the library asks, and it stays.
TEST(Gui, ALayoutFileThatIsNoFileIsRefusedAtOnceAndLeftAsItIs) {
    const KorvaneTest::HostileStartFile row = KorvaneTest::StartFile("imgui.ini");
    // Each kind gets a harness of its own, and with it a folder in which only this one obstacle
    // stands in the layout's place.
    for (const KorvaneTest::Hostile kind : KorvaneTest::HostileKindsFor(row)) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        GuiHarness harness;
        const std::filesystem::path path = harness.Dir / row.file;
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, row.bound);
        // The capture starts before Init because the complaint about an unreadable layout is
        // logged there.
        LogCapture log;
        harness.Init();
        EXPECT_TRUE(harness.Gui->IsInitialized());
        const bool dangling = kind == KorvaneTest::Hostile::DanglingLink;
        // The two log checks mirror each other: a dangling link passes silently at the start and
        // is refused when saving, while the other kinds are refused at the start and never reach
        // the message about the temporary file.
        EXPECT_EQ(log.HasLine("error", "The window layout file " + path.string() + " "), !dangling)
            << log.Text();
        ImGui::GetIO().IniSavingRate = 0.001f;
        harness.Frame();
        // Two chances to save follow: the request answered in the second frame and the save when
        // the host goes.
        ImGui::MarkIniSettingsDirty();
        harness.Frame();
        harness.Window.reset();
        harness.Gui.reset();
        harness.Context.reset();
        const std::string refused =
            "Cannot save the window layout: cannot create a temporary file beside " +
            KorvaneTest::DanglingTarget(path).string();
        EXPECT_EQ(log.HasLine("error", refused), dangling) << log.Text();
        const std::string text = log.Text();
        // First and last occurrence agree when the message appears once. They also agree when it
        // is absent, as both are then npos, so the line holds for the other kinds too.
        EXPECT_EQ(text.find(refused), text.rfind(refused)) << "said once:\n" << text;
        // What stands at the path afterwards is classified again and must still be the kind that
        // was put there.
        EXPECT_EQ(KorvaneTest::HostileFound(path, row.bound), KorvaneTest::HostileName(kind));
    }
}

TEST(Gui, InitStopsAtTheFirstMissingDependency) {
    struct Row {
        bool consoleVariables;
        bool window;
        bool config;
        bool resourceManager;
        bool console;
        const char* message;
    };
    // Every row leaves out exactly one dependency, so the message names that one and no other can
    // be to blame.
    const Row rows[] = {
        {false, true, true, true, true,
         "Component 'Gui' requires dependency 'ConsoleVariable' to exist before use"},
        {true, false, true, true, true, "Component 'Gui' requires dependency 'Window' to exist before use"},
        {true, true, false, true, true, "Component 'Gui' requires dependency 'Config' to exist before use"},
        {true, true, true, false, true,
         "Component 'Gui' requires dependency 'ResourceManager' to exist before use"},
        // The console window needs the Context's command console.
        {true, true, true, true, false, "Component 'Gui' requires dependency 'Console' to exist before use"},
    };
    KorvaneTest::TempDir dir;
    KorvaneTest::ScopedEnv home("KIT_HOME", dir.Path().string());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        auto context = Kit::Context::CreateInstance("Korvane", "korvane");
        // The config is built in every row, because the console variables and the window take it
        // in their constructors. The row without it only keeps it out of the Context, which is
        // where the host looks.
        auto config = std::make_shared<Kit::Config>("None", nullptr);
        if (row.config) {
            context->GetChildren().Add(config);
        }
        if (row.consoleVariables) {
            context->GetChildren().Add(std::make_shared<Kit::ConsoleVariable>(config));
        }
        if (row.console) {
            auto console = std::make_shared<Kit::Console>();
            context->GetChildren().Add(console);
            console->Init(nlohmann::json::object());
        }
        if (row.resourceManager) {
            std::filesystem::create_directories(dir / "archive");
            auto manager = std::make_shared<Kit::ResourceManager>(nullptr);
            manager->Init({{"archivePaths", {(dir / "archive").string()}}});
            context->GetChildren().Add(manager);
        }
        // The GUI host of a window that need not be initialised, held only when the row has one.
        auto gui = std::make_shared<HeadlessGui>(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, context,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
        auto window = std::make_shared<FakeWindow>(gui, std::make_shared<Kit::MouseStateManager>(), config);
        if (row.window) {
            context->GetChildren().Add(window);
        }
        // The exception is caught by hand so that its text can be compared. ADD_FAILURE does not
        // throw, so reaching it records the failure without entering the handler.
        try {
            gui->Init(nlohmann::json::object());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_FALSE(gui->IsInitialized());
        // The dependencies are looked up before any library work: no hook has run and no ImGui
        // context exists, so a failed Init leaves nothing to shut down.
        EXPECT_TRUE(gui->Calls.empty());
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    }
}

TEST(Gui, GamepadNavigationStartsOnOnlyWithAVisibleMenuAndTheSetting) {
    struct Row {
        int controlNav;
        bool menuVisible;
        bool expected;
    };
    for (const Row row : {Row{0, true, false}, Row{1, false, false}, Row{1, true, true}}) {
        std::vector<std::string> log;
        GuiHarness harness;
        // The setting and the menu bar are put in place before Init, because Init takes the
        // starting state of navigation from them. Either one alone is not enough, as the first two
        // rows show.
        harness.ConsoleVariables->SetInteger("gControlNav", row.controlNav);
        harness.Gui->SetMenuBar(std::make_shared<RecordingWindow>(log, "", row.menuVisible, "Bar"));
        harness.Init();
        EXPECT_EQ(harness.Gui->IsGamepadNavigationEnabled(), row.expected);
        EXPECT_EQ(harness.Gui->IsAnyMenuVisible(), row.menuVisible);

        // The update only ever turns navigation on; turning it off is explicit.
        harness.ConsoleVariables->SetInteger("gControlNav", 1);
        // Now setting and menu both allow navigation, whatever the row began with, so the update
        // has to turn it on.
        harness.Gui->GetMenuBar()->Show();
        harness.Gui->UpdateNavigationFlag();
        EXPECT_TRUE(harness.Gui->IsGamepadNavigationEnabled());
        harness.Gui->GetMenuBar()->Hide();
        // With the menu hidden the condition no longer holds, yet the update leaves the flag
        // alone; a caller that wants navigation off must call DisableGamepadNavigation.
        harness.Gui->UpdateNavigationFlag();
        EXPECT_TRUE(harness.Gui->IsGamepadNavigationEnabled());
        harness.Gui->DisableGamepadNavigation();
        EXPECT_FALSE(harness.Gui->IsGamepadNavigationEnabled());
    }
}

TEST(Gui, AnInitialisedOverlayIsKeptAndBecomesAChild) {
    auto overlay = std::make_shared<FakeGameOverlay>();
    GuiHarness harness(overlay);
    harness.Init();
    EXPECT_EQ(harness.Gui->GetGameOverlay(), overlay);
    EXPECT_TRUE(harness.Gui->GetChildren().Has(overlay));
    // The test gives the overlay no Context of its own, so this one was handed to it on the way
    // through the host.
    EXPECT_EQ(overlay->GetContext(), harness.Context);
}

TEST(Gui, TheWindowTableRefusesDuplicateNames) {
    std::vector<std::string> log;
    GuiHarness harness;
    // Both windows share name and log, so the log can show whether the refused one was
    // initialised.
    auto first = std::make_shared<RecordingWindow>(log, "", false, "Tools");
    auto second = std::make_shared<RecordingWindow>(log, "", false, "Tools");
    harness.Gui->AddGuiWindow(first);
    {
        LogCapture capture;
        harness.Gui->AddGuiWindow(second);
        EXPECT_TRUE(
            capture.HasLine("error", "ImGui::AddGuiWindow: Attempting to add duplicate window name Tools"));
    }
    EXPECT_EQ(harness.Gui->GetGuiWindow("Tools"), first);
    // The name is checked before the window is initialised, so a refused window stays untouched
    // and can be added later, as happens below once the name is free.
    EXPECT_FALSE(second->IsInitialized());
    EXPECT_EQ(log, std::vector<std::string>{"Tools init"});
    // A window without a Context gets the host's.
    EXPECT_EQ(first->GetContext(), harness.Context);

    EXPECT_EQ(harness.Gui->RemoveGuiWindow("Nothing"), 0u);
    // The second window was never in the table. Passing it removes the first one, since only the
    // name is compared, and the result is the number of entries removed.
    EXPECT_EQ(harness.Gui->RemoveGuiWindow(second), 1u); // by name
    EXPECT_EQ(harness.Gui->GetGuiWindow("Tools"), nullptr);
    harness.Gui->AddGuiWindow(second);
    harness.Gui->AddGuiWindow(std::make_shared<RecordingWindow>(log, "", false, "More"));
    harness.Gui->RemoveAllGuiWindows();
    EXPECT_EQ(harness.Gui->GetGuiWindow("More"), nullptr);
    EXPECT_EQ(harness.Gui->GetGuiWindow("Tools"), nullptr);
}

TEST(Gui, WindowsGivenToTheConstructorAreAddedInOrder) {
    std::vector<std::string> log;
    auto a = std::make_shared<RecordingWindow>(log, "", false, "B window");
    auto b = std::make_shared<RecordingWindow>(log, "", false, "A window");
    auto c = std::make_shared<RecordingWindow>(log, "", false, "B window");
    // The capture has to exist before the host, because the constructor itself adds the windows
    // and logs the duplicate.
    LogCapture capture;
    // The names are given against alphabetical order, so the log would differ if the windows were
    // initialised in sorted order. No Init of the host is needed for this.
    Kit::Gui gui({a, b, c});
    EXPECT_EQ(log, (std::vector<std::string>{"B window init", "A window init"}));
    EXPECT_EQ(gui.GetGuiWindow("B window"), a);
    EXPECT_TRUE(capture.HasLine("error", "duplicate window name B window"));
}

TEST(Gui, MenusAreInitialisedWhenSetAndCountWhenVisible) {
    std::vector<std::string> log;
    GuiHarness harness;
    EXPECT_FALSE(harness.Gui->IsAnyMenuVisible());
    auto bar = std::make_shared<RecordingWindow>(log, "", false, "Bar");
    auto menu = std::make_shared<RecordingWindow>(log, "", false, "Menu");
    // The host has not been initialised here: setting a menu initialises it at once.
    harness.Gui->SetMenuBar(bar);
    harness.Gui->SetMenu(menu);
    EXPECT_EQ(log, (std::vector<std::string>{"Bar init", "Menu init"}));
    EXPECT_FALSE(harness.Gui->IsAnyMenuVisible());
    // Menu and menu bar are shown one at a time to prove that either is enough.
    menu->Show();
    EXPECT_TRUE(harness.Gui->IsAnyMenuVisible());
    menu->Hide();
    bar->Show();
    EXPECT_TRUE(harness.Gui->IsAnyMenuVisible());
    // The bar itself is still visible, but once the host has let go of it, it no longer counts.
    harness.Gui->SetMenuBar(nullptr);
    EXPECT_EQ(harness.Gui->GetMenuBar(), nullptr);
    EXPECT_FALSE(harness.Gui->IsAnyMenuVisible());
}

TEST(Gui, TheGameViewIdIsZeroUntilTheGameViewExists) {
    // A second host's fresh context has no game view before its first frame, whatever the first had.
    for (int host = 0; host < 2; ++host) {
        SCOPED_TRACE(host);
        GuiHarness harness;
        harness.Init();
        EXPECT_EQ(Kit::Gui::GetMainGameWindowId(), 0u);
        harness.Frame();
        const ImGuiID id = Kit::Gui::GetMainGameWindowId();
        EXPECT_NE(id, 0u);
        EXPECT_EQ(id, ImGui::FindWindowByName("Main Game")->ID);
        harness.Frame();
        EXPECT_EQ(Kit::Gui::GetMainGameWindowId(), id);
    }
}

TEST(Gui, APopupCountsAsHoveredOnlyUnderThePointer) {
    std::vector<std::string> log;
    GuiHarness harness;
    auto tools = std::make_shared<RecordingWindow>(log, "", true, "Tools", ImVec2(300.0f, 200.0f));
    bool openPopup = false;
    tools->Action = [&](RecordingWindow&) {
        // With its size of 300 by 200 the window covers x 100 to 400 and y 100 to 300. The pointer
        // at (120, 120) is therefore inside it, and the popup at (600, 400) is clear of it.
        ImGui::SetWindowPos(ImVec2(100.0f, 100.0f));
        // The popup is opened in one frame only; afterwards ImGui keeps it open by itself, and
        // BeginPopup reports that.
        if (openPopup) {
            ImGui::OpenPopup("choices");
            openPopup = false;
        }
        ImGui::SetNextWindowPos(ImVec2(600.0f, 400.0f));
        if (ImGui::BeginPopup("choices")) {
            ImGui::TextUnformatted("one");
            ImGui::EndPopup();
        }
    };
    harness.Gui->AddGuiWindow(tools);
    harness.Init();
    harness.Frame();
    // Input events are queued and take effect at the start of the next frame, so each move of the
    // pointer is followed by a frame before anything is checked.
    ImGui::GetIO().AddMousePosEvent(120.0f, 120.0f);
    harness.Frame();
    EXPECT_FALSE(Kit::Gui::IsPopupHovered()); // a window is hovered, but no popup is open

    openPopup = true;
    harness.Frame();
    ImGui::GetIO().AddMousePosEvent(610.0f, 405.0f);
    // Two frames are run because a new popup spends its first one hidden while its size is
    // measured, and because hovering is worked out at the start of a frame from the windows laid
    // out before.
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(Kit::Gui::IsPopupHovered());
    ImGui::GetIO().AddMousePosEvent(120.0f, 120.0f);
    harness.Frame();
    // The popup is still open here, as nothing was clicked; only the pointer has left it.
    EXPECT_FALSE(Kit::Gui::IsPopupHovered());
}

TEST(Gui, ShuttingDownReleasesPlatformRendererAndContext) {
    GuiHarness harness;
    harness.Init();
    // The names noted during Init are dropped so that the comparison sees the shutdown alone.
    harness.Gui->Calls.clear();
    harness.Gui->ShutDownImGui();
    EXPECT_EQ(harness.Gui->Calls, (std::vector<std::string>{"PlatformShutdown", "RendererShutdown"}));
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    // The settings belong to the destroyed context, so the host must give out null and not the old
    // pointer.
    EXPECT_EQ(harness.Gui->GetIo(), nullptr);
}
