/*
 * Tests the window base class through a fake: its saved geometry, the choice of a rendering
 * backend, and its ties to the GUI host and the mouse state manager. Settings go through a Config
 * object, and the operations that need one throw when it is null. The backend list is shared with
 * its readers and also decides whether a saved id can be used. Init makes the GUI host a child and
 * gives the manager a non-owning reference, so the window must be held by a shared_ptr.
 * Destruction then shuts the GUI down while the manager may live on.
 */
#include "kit/window/Window.h"
#include "kit/config/Config.h"
#include "kit/window/FileDrop.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "kit/window/MouseStateManager.h"

#include "support/FakeWindow.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kit::WindowBackend;
using KorvaneTest::FakeWindow;
using KorvaneTest::LogCapture;
using KorvaneTest::TempDir;

// A GUI host that notes its shutdown, to see the window's destructor reach it.
class ShutdownRecordingGui : public Kit::Gui {
  public:
    // Keeps a reference to the caller's list, which must outlive this host because the entries are
    // written during destruction.
    explicit ShutdownRecordingGui(std::vector<std::string>& calls) : mCalls(calls) {}
    void PlatformShutdown() override { mCalls.push_back("PlatformShutdown"); }
    void RendererShutdown() override { mCalls.push_back("RendererShutdown"); }

  private:
    std::vector<std::string>& mCalls;
};

// The smallest usable GUI window: it has a name to be found by and draws nothing.
class PlainWindow : public Kit::GuiWindow {
  public:
    explicit PlainWindow(const std::string& name) : GuiWindow("", name) {}
    void DrawElement() override {}
    void UpdateElement() override {}
};

// Gives the settings tests a temporary directory, so that what a window saves can be read back
// from a real file.
class WindowSettingsTest : public ::testing::Test {
  protected:
    // Each call builds a new Config on the same path, so the rows of a table do not share one
    // object in memory.
    std::shared_ptr<Kit::Config> MakeConfig() {
        return std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    }
    // Reads the file and not the Config object, so a value that was set but not written out does
    // not pass.
    nlohmann::json SavedJson() const { return nlohmann::json::parse(mDir.Read("korvane.cfg.json")); }

    TempDir mDir;
};

} // namespace

TEST(Window, AspectRatioIsWidthOverHeight) {
    FakeWindow window(nullptr);
    EXPECT_EQ(window.GetName(), "Window");
    window.mWidth = 1920;
    window.mHeight = 1080;
    EXPECT_FLOAT_EQ(window.GetAspectRatio(), 1920.0f / 1080.0f);
    // The division must be done in floating point, where 1080 replaced by 0 gives infinity; an
    // integer division by zero would be undefined.
    window.mHeight = 0;
    EXPECT_TRUE(std::isinf(window.GetAspectRatio()));
}

TEST(Window, SavesItsStateUnderTheKeysOfItsMode) {
    auto config = std::make_shared<Kit::Config>("None", nullptr);
    FakeWindow window(config);
    window.mWidth = 800;
    window.mHeight = 600;
    window.mPosX = -20;
    window.mPosY = 30;
    window.SaveWindowToConfig();
    // The default handed to each getter differs from the expected value, so a missing key fails
    // the check instead of passing by its default.
    EXPECT_FALSE(config->GetBool("Window.Fullscreen.Enabled", true));
    EXPECT_EQ(config->GetInt("Window.Width", 0), 800);
    EXPECT_EQ(config->GetInt("Window.Height", 0), 600);
    EXPECT_EQ(config->GetInt("Window.PositionX", 0), -20);
    EXPECT_EQ(config->GetInt("Window.PositionY", 0), 30);
    // A windowed save writes the fullscreen flag but no fullscreen size.
    EXPECT_FALSE(config->GetNestedJson("Window.Fullscreen").contains("Width"));

    // The second save goes to the same Config, to show that 1920 by 1080 lands under the
    // fullscreen keys and leaves 800 by 600 in place for the return to windowed mode.
    window.mFullscreen = true;
    window.mWidth = 1920;
    window.mHeight = 1080;
    window.SaveWindowToConfig();
    EXPECT_TRUE(config->GetBool("Window.Fullscreen.Enabled", false));
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Width", 0), 1920);
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Height", 0), 1080);
    EXPECT_EQ(config->GetInt("Window.Width", 0), 800); // the windowed size stays
    EXPECT_EQ(config->GetInt("Window.PositionX", 0), -20);
}

TEST(Window, WithoutSettingsTheSettingsOperationsFailAndFileDropTakesAnyWindow) {
    auto window = std::make_shared<FakeWindow>(nullptr);
    window->AddAvailableWindowBackend(WindowBackend::OpenGl);
    // Takes any callable, so that the three operations share one check of the exact message. If
    // nothing is thrown, ADD_FAILURE records it without throwing itself.
    const auto expectFailure = [](const auto& operation) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Window requires Config dependency");
        }
    };
    expectFailure([&] { window->SaveWindowToConfig(); });
    expectFailure([&] { window->GetSavedWindowBackend(); });
    expectFailure([&] { window->SetWindowBackend(WindowBackend::OpenGl); });
    // Construction accepts a window without settings and even a null one; FileDrop looks at its
    // window when it is used.
    EXPECT_EQ(Kit::FileDrop(window).GetName(), "FileDrop");
    EXPECT_EQ(Kit::FileDrop(nullptr).GetName(), "FileDrop");
}

TEST_F(WindowSettingsTest, SavedBackendIsUsedOnlyWhenAvailable) {
    // An empty saved value means that the key is not written at all. The fallback is the first
    // available backend, or None when the list is empty: saved 4 with only OpenGl available gives
    // OpenGl, and saved 3 with only Vulkan gives Vulkan.
    struct Row {
        std::optional<int> saved;
        std::vector<WindowBackend> available;
        WindowBackend expected;
        bool logsFallback;
    };
    const Row rows[] = {
        {{}, {WindowBackend::OpenGl, WindowBackend::Vulkan}, WindowBackend::OpenGl, true},
        {4, {WindowBackend::OpenGl, WindowBackend::Vulkan}, WindowBackend::Vulkan, false},
        {2, {WindowBackend::OpenGl, WindowBackend::Vulkan}, WindowBackend::OpenGl, false},
        {4, {WindowBackend::OpenGl}, WindowBackend::OpenGl, true},
        {4, {}, WindowBackend::None, true},
        {{}, {}, WindowBackend::None, true},
        {-1,
         {WindowBackend::None, WindowBackend::Vulkan},
         WindowBackend::None,
         true}, // -1 is never available
        {3, {WindowBackend::Vulkan}, WindowBackend::Vulkan, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved ? std::to_string(*row.saved) : "absent");
        auto config = MakeConfig();
        // An absent key is reported as id -1 in the log line, which is why the expected text below
        // uses value_or(-1).
        if (row.saved) {
            config->SetInt("Window.Backend.Id", *row.saved);
        }
        FakeWindow window(config);
        for (WindowBackend backend : row.available) {
            window.AddAvailableWindowBackend(backend);
        }
        LogCapture log;
        EXPECT_EQ(window.GetSavedWindowBackend(), row.expected);
        const std::string line = "Could not find available WindowBackend matching id from config file (" +
                                 std::to_string(row.saved.value_or(-1)) +
                                 "). Returning default WindowBackend.";
        // Comparing with the flag checks both directions: the line must appear on a fallback and
        // must be absent when the saved id was used.
        EXPECT_EQ(log.HasLine("trace", line), row.logsFallback) << log.Text();
    }
}

TEST_F(WindowSettingsTest, SettingTheBackendStoresItsIdAndNameAndSavesTheFile) {
    struct Row {
        WindowBackend backend;
        const char* name;
    };
    const Row rows[] = {
        {WindowBackend::Vulkan, "Vulkan"}, {WindowBackend::OpenGl, "OpenGL"}, {WindowBackend::None, ""}};
    for (const Row& row : rows) {
        FakeWindow window(MakeConfig());
        // No backend was added to the available list, so setting one does not depend on that list.
        window.SetWindowBackend(row.backend);
        EXPECT_EQ(window.GetWindowBackend(), row.backend);
        // Nothing here saves explicitly, so finding the values in the file proves that
        // SetWindowBackend wrote it.
        const nlohmann::json saved = SavedJson();
        EXPECT_EQ(saved["Window"]["Backend"]["Id"], static_cast<int>(row.backend));
        EXPECT_EQ(saved["Window"]["Backend"]["Name"], row.name);
    }
}

TEST(Window, AvailableBackendsAreTheSharedListInOrderOfAddition) {
    FakeWindow window(nullptr);
    // Fetched before anything is added; the later additions appear through this same pointer, so
    // callers see the live list and not a snapshot.
    const auto backends = window.GetAvailableWindowBackends();
    EXPECT_TRUE(backends->empty());
    window.AddAvailableWindowBackend(WindowBackend::Vulkan);
    window.AddAvailableWindowBackend(WindowBackend::OpenGl);
    window.AddAvailableWindowBackend(WindowBackend::Vulkan);
    // A backend that is added twice is listed twice, as no duplicates are removed.
    EXPECT_EQ(*backends, (std::vector{WindowBackend::Vulkan, WindowBackend::OpenGl, WindowBackend::Vulkan}));
    EXPECT_TRUE(window.IsAvailableWindowBackend(2));
    EXPECT_FALSE(window.IsAvailableWindowBackend(3));
    window.AddAvailableWindowBackend(WindowBackend::None);
    // The id -1 is rejected even though None was just added to the list, so None cannot count as a
    // usable saved choice.
    EXPECT_FALSE(window.IsAvailableWindowBackend(-1));
    EXPECT_EQ(window.GetWindowBackend(), WindowBackend::None);
    EXPECT_EQ(window.GetLastScancode(), -1);
}

TEST(Window, ShortConstructorsMakeTheirOwnGuiHostAndMouseStateManager) {
    auto first = std::make_shared<PlainWindow>("First");
    auto second = std::make_shared<PlainWindow>("Second");
    FakeWindow fromList(nullptr);
    EXPECT_NE(fromList.GetGui(), nullptr);
    EXPECT_NE(fromList.GetMouseStateManager(), nullptr);

    FakeWindow listed({first, second}, nullptr);
    EXPECT_EQ(listed.GetGui()->GetGuiWindow("First"), first);
    EXPECT_EQ(listed.GetGui()->GetGuiWindow("Second"), second);
    // The listed window was not initialised here, and Init was not called on the outer window
    // either: handing it to the GUI host was enough.
    EXPECT_TRUE(first->IsInitialized());
}

TEST(Window, InitAdoptsTheGuiHostAndBindsTheMouseStateManager) {
    auto gui = std::make_shared<Kit::Gui>();
    auto mouse = std::make_shared<Kit::MouseStateManager>();
    auto window = std::make_shared<FakeWindow>(gui, mouse, nullptr);
    window->Init(nlohmann::json::object());
    EXPECT_TRUE(window->IsInitialized());
    EXPECT_TRUE(window->GetChildren().Has(gui));
    EXPECT_FALSE(gui->IsInitialized()); // the concrete window initialises it once the real window exists

    // Toggling through the manager changes the window's state, which works only once Init has
    // bound the two.
    mouse->ToggleMouseCapture();
    EXPECT_TRUE(window->mMouseCaptured);
    // The request and the suppression flag are set on the window and read from both objects, so
    // the two must agree.
    window->SetMouseCaptureRequested(true);
    window->SetCursorAutoHideSuppressed(true);
    EXPECT_TRUE(mouse->IsCaptureRequested());
    EXPECT_TRUE(window->IsMouseCaptureRequested());
    EXPECT_TRUE(mouse->IsCursorAutoHideSuppressed());
    EXPECT_TRUE(window->IsCursorAutoHideSuppressed());

    // Nothing owns this one, so it cannot hand the manager a reference to itself.
    FakeWindow unowned(nullptr);
    EXPECT_THROW(unowned.Init(nlohmann::json::object()), std::bad_weak_ptr);
}

TEST(Window, DestroyingTheWindowShutsTheGuiDownAndFreesTheManager) {
    std::vector<std::string> calls;
    // Held outside the inner scope so that the manager outlives its window.
    auto mouse = std::make_shared<Kit::MouseStateManager>();
    std::weak_ptr<Kit::Window> weakWindow;
    {
        // The window is the sole owner of this host, and the host has to be alive still when the
        // window's destructor makes the two shutdown calls.
        auto window =
            std::make_shared<FakeWindow>(std::make_shared<ShutdownRecordingGui>(calls), mouse, nullptr);
        window->Init(nlohmann::json::object());
        weakWindow = window;
    }
    // The manager refers to the window without keeping it alive.
    EXPECT_TRUE(weakWindow.expired());
    // The platform side is shut down before the renderer side, once each.
    EXPECT_EQ(calls, (std::vector<std::string>{"PlatformShutdown", "RendererShutdown"}));
    mouse->UpdateCursorVisibility(); // a manager whose window is gone does nothing
}
