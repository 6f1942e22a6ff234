/*
 * Runs the render window against a recording window backend and a null rendering API, so backend
 * choice, opening size, input callbacks and frame dropping can be checked without a display. The
 * fixture owns a context with config and console variables; Open puts a new window into it and
 * CloseWindow takes it out again. Settings and environment variables have to be in place before
 * Open, because Init reads them. The input callbacks are free functions that reach the current
 * window by themselves. Tests that touch process-wide state, such as the Vulkan probe or the
 * cached switches, reset it before and after use.
 */
#include "orro/Orro3dWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/window/MouseStateManager.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/FrameAnalysis.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/OrroMouseStateManager.h"
#include "support/FakeControlDeck.h"
#include "support/FakeWindowBackend.h"
#include "support/HostilePaths.h"
#include "support/NullRenderingAPI.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// A window backend that notes what the window asks of it while a switch of mode happens.
class RecordingWindowBackend : public KorvaneTest::FakeWindowBackend {
  public:
    // The value -2 stands for a backend without a window. It differs from -1, which the window
    // itself reports when no key is noted.
    void SetFullscreen(bool on) override {
        // What the window had noted when the switch came.
        SwitchesWithLastScancode.push_back(Window != nullptr ? Window->GetLastScancode() : -2);
        // Passed on after the note is taken, so the recorded scancode is the one from before the
        // mode changed.
        FakeWindowBackend::SetFullscreen(on);
    }
    void SetMouseCapture(bool on) override { Captured = on; }
    bool IsMouseCaptured() override { return Captured; }
    bool IsFrameReady() override { return Ready; }

    // Not owned. CreateWindowBackend sets it, so it is valid as soon as the window has its
    // backend.
    Kit::Window* Window = nullptr;
    std::vector<std::int32_t> SwitchesWithLastScancode;
    bool Captured = false;
    bool Ready = true;
};

// The render window on stand-in backends: no SDL window, no GL.
class TestWindow : public Orro::Orro3dWindow {
  public:
    TestWindow(std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::ConsoleVariable> cvars)
        : Orro3dWindow(std::move(config), std::move(cvars)) {}

    // Has to be called before Init, which decides on handheld mode from this file.
    void UseOsRelease(const std::string& path) { mOsReleasePath = path; }
    std::shared_ptr<Orro::Interpreter> Interp() const { return mInterpreter; }

    // These observe the objects handed to the window and do not own them. They are null until Init
    // has asked for the backends, and must not be used once the window is closed.
    RecordingWindowBackend* Backend = nullptr;
    KorvaneTest::NullRenderingAPI* Api = nullptr;

  protected:
    Orro::GfxWindowBackend* CreateWindowBackend() override {
        Backend = new RecordingWindowBackend();
        Backend->Window = this;
        return Backend;
    }
    Orro::GfxRenderingAPI* CreateRenderingApi(Kit::WindowBackend id) override {
        if (id != Kit::WindowBackend::OpenGl && id != Kit::WindowBackend::Vulkan) {
            return nullptr;
        }
        Api = new KorvaneTest::NullRenderingAPI();
        if (id == Kit::WindowBackend::Vulkan) {
            Api->Name = "Vulkan";
        }
        // A small conversion buffer: the interpreter sizes it from this.
        Api->MaxTextureSize = 64;
        Api->LogCalls = true;
        return Api;
    }
};

// The probe is installed as a plain function without state of its own, so its answer and its call
// count live at file level and the fixture resets them for each test.
int sProbeCalls = 0;
bool sProbeAnswer = false;
bool FakeProbe() {
    ++sProbeCalls;
    return sProbeAnswer;
}

class RenderWindowTest : public ::testing::Test {
  protected:
    // The fake probe is in place before a window can open, so the result does not depend on the
    // graphics devices of the machine that runs the tests.
    RenderWindowTest() {
        Orro::SetVulkanProbeForTests(FakeProbe);
        sProbeCalls = 0;
        sProbeAnswer = false;
        mOsRelease = (mDir / "os-release").string();
        mContext->GetChildren().Add(mConfig);
        mContext->GetChildren().Add(mCvars);
    }
    // The window goes before the context that it uses, and the probe is put back last so that the
    // fake does not leak into other tests of the process.
    ~RenderWindowTest() override {
        CloseWindow();
        mContext.reset();
        Orro::SetVulkanProbeForTests(nullptr);
    }

    // The Context holds the window too: it goes only when both let it go.
    void CloseWindow() {
        if (mWindow) {
            mContext->GetChildren().Remove(mWindow);
            mWindow.reset();
        }
    }

    // Kept out of the constructor because one test needs a window without a deck. Call it before
    // the input callbacks are used.
    void AddDeck() {
        mDeck = std::make_shared<KorvaneTest::FakeControlDeck>();
        mContext->GetChildren().Add(mDeck);
    }

    // Closes an earlier window first, so the context holds one at a time. The returned reference
    // is valid until the next Open or CloseWindow.
    TestWindow& Open() {
        CloseWindow();
        mWindow = std::make_shared<TestWindow>(mConfig, mCvars);
        mWindow->UseOsRelease(mOsRelease);
        mContext->GetChildren().Add(mWindow);
        mWindow->Init(nlohmann::json::object());
        return *mWindow;
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // reads it. Earlier content is replaced.
    void WriteOsRelease(const std::string& text) { std::ofstream(mOsRelease) << text; }

    // The directory comes first because KIT_HOME and the config path are built from it; being
    // first, it is also removed last.
    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    // Unset for the whole fixture, so a test run inside a handheld desktop does not open its
    // windows in handheld mode.
    ScopedEnv mDesktop{"XDG_CURRENT_DESKTOP", std::nullopt};
    // The file does not exist until WriteOsRelease is called, and a missing file counts as not
    // handheld.
    std::string mOsRelease;
    std::shared_ptr<Kit::Context> mContext = Kit::Context::CreateInstance("Korvane", "korvane");
    std::shared_ptr<Kit::Config> mConfig =
        std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    std::shared_ptr<KorvaneTest::FakeControlDeck> mDeck;
    std::shared_ptr<TestWindow> mWindow;
};

// Vulkan needs both a saved id of 4 and a probe that finds a device; anything else ends up as
// OpenGL. The id that was really used is written back to the config.
TEST_F(RenderWindowTest, VulkanIsChosenOnlyWhenAskedForAndADeviceExists) {
    // The probe runs only for a saved 4, as the call counts show: "no setting" would find a device
    // but does not ask. "Vulkan without a device" starts with 4 saved and leaves 2 behind.
    const struct {
        const char* what;
        std::optional<std::int32_t> saved;
        bool probe;
        int probeCalls;
        bool vulkan;
    } cases[] = {
        {"no setting", std::nullopt, true, 0, false},
        {"OpenGL", 2, true, 0, false},
        {"Vulkan without a device", 4, false, 1, false},
        {"Vulkan with a device", 4, true, 1, true},
        {"an unknown id", 7, true, 0, false},
    };
    for (const auto& c : cases) {
        CloseWindow();
        // The window before saved its choice under this key, so without the erase the row without
        // a setting would see an old id.
        mConfig->Erase("Window.Backend.Id");
        if (c.saved) {
            mConfig->SetInt("Window.Backend.Id", *c.saved);
        }
        sProbeCalls = 0;
        sProbeAnswer = c.probe;
        TestWindow& window = Open();
        const Kit::WindowBackend expected =
            c.vulkan ? Kit::WindowBackend::Vulkan : Kit::WindowBackend::OpenGl;
        const char* name = c.vulkan ? "Vulkan" : "OpenGL";
        EXPECT_EQ(window.GetWindowBackend(), expected) << c.what;
        EXPECT_EQ(sProbeCalls, c.probeCalls) << c.what;
        // OpenGL is the first entry in the list whatever was chosen, and Vulkan appears once when
        // it is in use and is otherwise missing.
        const auto& available = *window.GetAvailableWindowBackends();
        EXPECT_EQ(available.front(), Kit::WindowBackend::OpenGl) << c.what;
        EXPECT_EQ(std::count(available.begin(), available.end(), Kit::WindowBackend::Vulkan),
                  c.vulkan ? 1 : 0)
            << c.what;
        EXPECT_EQ(mConfig->GetInt("Window.Backend.Id", -1), static_cast<std::int32_t>(expected)) << c.what;
        EXPECT_EQ(mConfig->GetString("Window.Backend.Name"), name) << c.what;
        EXPECT_EQ(window.IsOpenGlBackend(), !c.vulkan) << c.what;
        EXPECT_EQ(window.GetWindowBackendName(), name) << c.what;
        EXPECT_EQ(window.Api->Name == "Vulkan", c.vulkan) << c.what << ": the backend of that id was made";
    }
    // The last choice is on disk.
    Kit::Config reread((mDir / "korvane.cfg.json").string(), nullptr);
    // A second Config reads the file afresh, which shows that the choice was saved and not just
    // held in memory. The last row saved the unknown id 7, and it was replaced by 2.
    EXPECT_EQ(reread.GetInt("Window.Backend.Id", -1), 2);
}

// Handheld mode opens fullscreen even when the setting is off. It shares the saved fullscreen size
// but has its own default, 1280 x 800 instead of 1920 x 1080.
TEST_F(RenderWindowTest, TheWindowOpensAtTheSizeOfItsMode) {
    const struct {
        const char* what;
        bool fullscreen;
        bool handheld;
        bool sizesSet;
        std::uint32_t width, height;
    } cases[] = {
        {"windowed defaults", false, false, false, 640, 480},
        {"windowed", false, false, true, 800, 600},
        {"fullscreen defaults", true, false, false, 1920, 1080},
        {"fullscreen", true, false, true, 1600, 900},
        {"handheld defaults", false, true, false, 1280, 800},
        {"handheld uses the fullscreen size", false, true, true, 1600, 900},
    };
    for (const auto& c : cases) {
        CloseWindow();
        // Clears what earlier rows stored, so that rows without sizes really meet the defaults.
        for (const char* key : {"Window.Width", "Window.Height", "Window.Fullscreen.Width",
                                "Window.Fullscreen.Height", "Window.PositionX", "Window.PositionY"}) {
            mConfig->Erase(key);
        }
        // Set in each row, even to false, so that the mode of the row before does not carry over.
        mConfig->SetBool("Window.Fullscreen.Enabled", c.fullscreen);
        if (c.sizesSet) {
            mConfig->SetInt("Window.Width", 800);
            mConfig->SetInt("Window.Height", 600);
            mConfig->SetInt("Window.Fullscreen.Width", 1600);
            mConfig->SetInt("Window.Fullscreen.Height", 900);
            mConfig->SetInt("Window.PositionX", 30);
            mConfig->SetInt("Window.PositionY", 40);
        }
        WriteOsRelease(c.handheld ? "VARIANT_ID=steamdeck\n" : "VARIANT_ID=workstation\n");
        // Lasts for one round and then restores the unset value from the fixture. Handheld needs
        // this variable as well as the file written above.
        ScopedEnv desktop("XDG_CURRENT_DESKTOP",
                          c.handheld ? std::optional<std::string>("gamescope") : std::nullopt);
        TestWindow& window = Open();
        ASSERT_NE(window.Backend, nullptr);
        EXPECT_EQ(window.Backend->InitTitle, "Korvane") << c.what;
        EXPECT_EQ(window.Backend->InitApiName, "Null") << c.what;
        EXPECT_EQ(window.Backend->InitFullscreen, c.fullscreen || c.handheld) << c.what;
        EXPECT_EQ(window.Backend->Width, c.width) << c.what;
        EXPECT_EQ(window.Backend->Height, c.height) << c.what;
        // Without a saved position the window opens at 100, 100.
        EXPECT_EQ(window.Backend->X, c.sizesSet ? 30 : 100) << c.what;
        EXPECT_EQ(window.Backend->Y, c.sizesSet ? 40 : 100) << c.what;
        // These defaults, 87 for fullscreen and 60 for mouse capture, are the keys that the
        // shortcut test below releases.
        EXPECT_EQ(window.GetFullscreenScancode(), 87) << c.what;
        EXPECT_EQ(window.GetMouseCaptureScancode(), 60) << c.what;
    }
    // The texture filter setting reaches the backend.
    EXPECT_TRUE(mWindow->Api->Logged("SetTextureFilter 0"));
    CloseWindow();
}

// Both conditions must hold exactly: the desktop is "gamescope", not merely a name beginning with
// it, and the first line with VARIANT_ID names steamdeck, with or without quotes.
TEST_F(RenderWindowTest, OnlyTheFirstVariantLineOfASteamDeckInGamescopeCountsAsHandheld) {
    // The search stops at the first variant line even if that line has no value, so a later
    // steamdeck line does not count. An ID line is not a variant line.
    const struct {
        const char* what;
        const char* osRelease; // null: no file
        const char* desktop;   // null: unset
        bool handheld;
    } cases[] = {
        {"Steam Deck in gamescope", "NAME=\"SteamOS\"\nVARIANT_ID=steamdeck\n", "gamescope", true},
        {"quoted variant", "VARIANT_ID=\"steamdeck\"\n", "gamescope", true},
        {"another desktop", "VARIANT_ID=steamdeck\n", "KDE", false},
        {"a desktop that only begins with gamescope", "VARIANT_ID=steamdeck\n", "gamescope-session", false},
        {"no desktop", "VARIANT_ID=steamdeck\n", nullptr, false},
        {"the first variant line decides", "VARIANT_ID=desktop\nVARIANT_ID=steamdeck\n", "gamescope", false},
        {"a bare variant line decides", "VARIANT_ID\nVARIANT_ID=steamdeck\n", "gamescope", false},
        {"no variant line", "ID=steamos\n", "gamescope", false},
        {"no file", nullptr, "gamescope", false},
    };
    for (const auto& c : cases) {
        const std::string path = (mDir / "os-release-case").string();
        // Rows without a file need it to be absent, and the round before may have left one.
        std::filesystem::remove(path);
        if (c.osRelease != nullptr) {
            std::ofstream(path) << c.osRelease;
        }
        ScopedEnv desktop("XDG_CURRENT_DESKTOP",
                          c.desktop != nullptr ? std::optional<std::string>(c.desktop) : std::nullopt);
        EXPECT_EQ(Orro::Orro3dWindow::DetectHandheldGamingMode(path), c.handheld) << c.what;
    }
    // What is no such file is not waited on nor read, and is left as it is.
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "gamescope");
    // The desktop is set to gamescope here, so a false answer can come only from how the path
    // itself is handled.
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        const std::filesystem::path path = mDir / "os-release-hostile";
        // Removes whatever the last round made, including a directory with content, so the next
        // kind starts from a free path.
        std::filesystem::remove_all(path);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, 64 * 1024);
        EXPECT_FALSE(Orro::Orro3dWindow::DetectHandheldGamingMode(path.string()))
            << KorvaneTest::HostileName(kind);
        // Looks at the path again after the call: detection must not have changed, emptied or
        // replaced what was there.
        EXPECT_EQ(KorvaneTest::HostileFound(path, 64 * 1024), KorvaneTest::HostileName(kind));
    }
}

// Shortcuts act on release, not on press. The order on release is: save the windowed size, switch
// the mode, then forget the noted key.
TEST_F(RenderWindowTest, ReleasingTheShortcutsSwitchesBeforeTheDeckSeesTheKey) {
    AddDeck();
    TestWindow& window = Open();
    // Erased so that the 640 found below must come from the switch to fullscreen and not from
    // opening the window.
    mConfig->Erase("Window.Width");

    // Pressing notes the scancode and does not switch yet; the recorded list below has a single
    // entry, made by the release.
    EXPECT_FALSE(Orro::OnKeyDown(87));
    EXPECT_EQ(window.GetLastScancode(), 87);
    EXPECT_FALSE(Orro::OnKeyUp(87));
    // The switch came while the key was still noted, after the windowed size was saved.
    EXPECT_EQ(window.Backend->SwitchesWithLastScancode, (std::vector<std::int32_t>{87}));
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(mConfig->GetInt("Window.Width", -1), 640);
    // By now the release has cleared the noted key, although the backend still saw 87 during the
    // switch.
    EXPECT_EQ(window.GetLastScancode(), -1);

    // The capture key toggles: the first release captures the mouse, the second lets it go.
    Orro::OnKeyUp(60);
    EXPECT_TRUE(window.IsMouseCaptured());
    Orro::OnKeyUp(60);
    EXPECT_FALSE(window.IsMouseCaptured());
    // Another key changes neither.
    Orro::OnKeyUp(0x1C);
    // Still the one switch from key 87, so neither the capture key nor the unrelated key caused
    // another.
    EXPECT_EQ(window.Backend->SwitchesWithLastScancode.size(), 1u);
    EXPECT_FALSE(Orro::OnMouseButtonDown(0));
    EXPECT_FALSE(Orro::OnMouseButtonUp(0));

    Orro::OnFullscreenChanged(false);
    // The fallback is true, so this fails if the callback did not store the new state.
    EXPECT_FALSE(mConfig->GetBool("Window.Fullscreen.Enabled", true));
}

// Without a deck, an open window answers a key with an exception that names the missing
// dependency. Without a window the callbacks return quietly, even though there is still no deck.
TEST_F(RenderWindowTest, CallbacksNeedTheDeckAndDoNothingOnceTheWindowIsGone) {
    Open();
    // Caught by hand because the message is checked too. FAIL leaves the test if nothing was
    // thrown.
    try {
        Orro::OnKeyDown(30);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "Component 'Window' requires dependency 'ControlDeck' to exist before use");
    }
    // Backends may still deliver events while closing down, so from here on the callbacks have to
    // cope with having no window.
    CloseWindow();
    EXPECT_FALSE(Orro::OnKeyDown(30));
    EXPECT_FALSE(Orro::OnKeyUp(87));
    EXPECT_FALSE(Orro::OnMouseButtonDown(1));
    Orro::OnAllKeysUp();
    Orro::OnFullscreenChanged(true);
}

TEST_F(RenderWindowTest, ADroppedPictureDrawsNothing) {
    TestWindow& window = Open();
    // The switches remember what they read, so they are reset before the variable is set;
    // otherwise an earlier test could decide the value.
    Orro::EnvSwitch::ResetAllForTests();
    {
        ScopedEnv allowDrop("PORT_ALLOW_FRAME_DROP", "1");
        window.Backend->Ready = false;
        // Opening the window already logged calls, which would hide whether DrawFrame made any.
        window.Api->Calls.clear();
        Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
        // False tells the caller that the picture was dropped. The empty call log shows that the
        // rendering API was not touched at all.
        EXPECT_FALSE(window.DrawFrame(list, {}));
        EXPECT_TRUE(window.Api->Calls.empty());
        EXPECT_FALSE(window.IsReadyForFrame());
        window.Backend->Ready = true;
        EXPECT_TRUE(window.IsReadyForFrame());
    }
    // The variable is unset again by now, and the reset makes the next check read that.
    Orro::EnvSwitch::ResetAllForTests();
    // Without the switch the backend is not asked.
    window.Backend->Ready = false;
    // The backend still says it is not ready, yet the window reports ready because dropping is not
    // allowed.
    EXPECT_TRUE(window.IsReadyForFrame());
    Orro::EnvSwitch::ResetAllForTests();
}

// A picture that could be dropped is dropped only when the frame analysis agrees: here the frame
// draws what the last one drew, and the walk of the analysis stamps its colour image.
TEST_F(RenderWindowTest, ADroppedPictureIsAskedOfTheFrameAnalysis) {
    TestWindow& window = Open();
    Orro::EnvSwitch::ResetAllForTests();
    // The stamps and the memory of earlier frames are shared by the process. Without these resets
    // the first frame would not count as new and the stamp below would be off.
    Orro::ResetFrameAnalysisForTests();
    Orro::ResetHostRuntimeServicesForTests();
    {
        ScopedEnv allowDrop("PORT_ALLOW_FRAME_DROP", "1");
        window.Backend->Ready = false;
        Orro::DisplayCommand list[3] = {{0xFF000000ull | 2u << 19 | 319, 0x80200000},
                                        {0xF6000000ull | 40u << 12 | 40, 0},
                                        {0xDF000000ull, 0}};
        const std::shared_ptr<Orro::Interpreter> interpreter = window.GetInterpreterWeak().lock();
        ASSERT_NE(interpreter, nullptr);
        // The first walk has nothing to compare with and must ask for drawing. It also leaves the
        // state that makes the same list droppable in DrawFrame, so the test stops here if it
        // fails.
        ASSERT_TRUE(interpreter->MustDrawFrame(list)) << "the first frame of that image";
        window.Api->Calls.clear();
        EXPECT_FALSE(window.DrawFrame(list, {}));
        EXPECT_TRUE(window.Api->Calls.empty());
        // One stamp comes from the direct MustDrawFrame call and one from the dropped DrawFrame: a
        // dropped picture is still analysed, so its colour image counts as written.
        EXPECT_EQ(Port_ColorImageStamp(0x80200000), 2u);
    }
    Orro::EnvSwitch::ResetAllForTests();
    Orro::ResetHostRuntimeServicesForTests();
}

TEST_F(RenderWindowTest, EndingAPictureThatWasNotBegunDoesNothing) {
    TestWindow& window = Open();
    // Opening the window noted calls of its own, so the list is emptied to leave just what
    // follows.
    window.Backend->Calls.clear();
    // No picture was begun, so EndFrame must not swap buffers, however often it is called.
    window.EndFrame();
    window.EndFrame();
    EXPECT_TRUE(window.Backend->Calls.empty());
    // The plain presentation always presents.
    window.PresentFrame();
    // PresentFrame swaps without a begun picture, and begin comes before end.
    EXPECT_EQ(window.Backend->Calls,
              (std::vector<std::string>{"Window.SwapBuffersBegin", "Window.SwapBuffersEnd"}));
}

TEST_F(RenderWindowTest, TheCursorHidesAfterItsDelayInSecondsAtTheTargetRate) {
    TestWindow& window = Open();
    // The window hands out the general manager type, and the countdown belongs to the derived one,
    // hence the cast.
    auto mouse = std::dynamic_pointer_cast<Orro::OrroMouseStateManager>(window.GetMouseStateManager());
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetCursorHideDelaySeconds(), 3);
    // The countdown runs in frames, so the delay depends on the rate: 3 seconds at 30 frames per
    // second make 90.
    window.SetTargetFps(30);
    EXPECT_EQ(window.GetTargetFps(), 30);
    // The reset works out the delay from the current rate, so it comes after SetTargetFps.
    mouse->ResetCursorHideCountdown();
    EXPECT_EQ(mouse->GetCursorHideDelay(), 90);
    EXPECT_EQ(mouse->GetCursorHideCountdown(), 90);
}

// Follows one window through a chain of calls; later checks build on the size and position set by
// earlier ones.
TEST_F(RenderWindowTest, WindowOperationsReachTheBackendAndTheInterpreter) {
    TestWindow& window = Open();
    window.SetWindowRect(800, 600, 5, 6);
    EXPECT_EQ(window.GetWidth(), 800u);
    EXPECT_EQ(window.GetHeight(), 600u);
    EXPECT_EQ(window.GetPosX(), 5);
    EXPECT_EQ(window.GetPosY(), 6);
    window.Resize(1024, 768);
    // Resize changes the size alone, so the position from SetWindowRect stays.
    EXPECT_EQ(window.GetPosX(), 5);
    EXPECT_EQ(window.GetWidth(), 1024u);
    window.SetFullscreenAndRect(true, 1920, 1080, 0, 0);
    EXPECT_TRUE(window.IsFullscreen());
    // The windowed width, 1024, is saved before the fullscreen size replaces it. The window then
    // reports 1920 while the config keeps the size to return to.
    EXPECT_EQ(mConfig->GetInt("Window.Width", 0), 1024);
    EXPECT_EQ(window.GetWidth(), 1920u);

    window.SetResolutionMultiplier(2.0f);
    window.SetMsaaLevel(4);
    EXPECT_FLOAT_EQ(window.Interp()->mResolutionMultiplier, 2.0f);
    EXPECT_EQ(window.Interp()->mMsaaLevel, 4);
    // Any non-zero number would do: the window passes on the interpreter's texture id without
    // looking it up.
    window.Interp()->mPictureTexture = 77;
    EXPECT_EQ(window.GetGameFrameBufferTexture(), 77u);
    EXPECT_TRUE(window.SupportsWindowedFullscreen());
    EXPECT_TRUE(window.CanDisableVsync());
    EXPECT_TRUE(window.IsRunning());
    window.Close();
    // Close is forwarded to the backend, and nothing else is called on it afterwards.
    EXPECT_TRUE(window.Backend->Calls.back() == "Window.Close");
}

} // namespace
