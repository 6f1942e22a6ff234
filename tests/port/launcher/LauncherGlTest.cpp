// The launcher on the real render window under the test display, drawing with OpenGL: its screenshot
// switch, a start from PORT_LAUNCHER_PLAY_AFTER, a script that clicks, types and presses the test
// pad while the display sends its own focus and pointer events, and the korvane program itself.

#include "port/launcher/Launcher.h"

#include "kit/core/Context.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/SignalHandlers.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/language/Language.h"
#include "port/language/PortText.h"
#include "port/launcher/ControlsPage.h"
#include "port/launcher/LanguagePrompt.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"
#include "port/launcher/SettingsRecovery.h"
#include "port/RomCheck.h"
#include "support/CommandRun.h"
#include "support/FileSizeLimit.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"
#include "support/VirtualGamepads.h"
#include "TitledGameImage.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The screen point of a design point, as the launcher lays out the current viewport.
ImVec2 DesignPoint(float x, float y) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const L::FrameGeometry geometry = L::ComputeFrameGeometry(viewport->Pos, viewport->Size, 1060.0f, 556.0f);
    return ImVec2(geometry.origin.x + geometry.scale * x, geometry.origin.y + geometry.scale * y);
}

// A window over the launcher's design centre, drawn after it in every launcher frame: a button at
// design (480, 263) to (580, 293), a text field at (480, 305) to (580, 325), and what the GUI saw in
// each frame. The frame number counts the launcher's frames from 0.
class Probe : public Kit::GuiWindow {
  public:
    explicit Probe(std::function<void(int frame)> onFrame)
        : GuiWindow("", true, "zz probe"), mOnFrame(std::move(onFrame)) {}

    void Draw() override {
        if (!Port_GetWindow()->GetGui()->GetGuiWindow("Korvane Launcher")) {
            return;
        }
        const int frame = frames++;
        const ImGuiIO& io = ImGui::GetIO();
        const ImVec2 min = DesignPoint(470.0f, 255.0f);
        const ImVec2 max = DesignPoint(590.0f, 340.0f);
        ImGui::SetNextWindowPos(min);
        ImGui::SetNextWindowSize(ImVec2(max.x - min.x, max.y - min.y));
        // Not focused when it appears: the launcher's keyboard focus stays the launcher's.
        ImGui::Begin("##probe", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const ImVec2 button = DesignPoint(480.0f, 263.0f);
        const ImVec2 buttonEnd = DesignPoint(580.0f, 293.0f);
        ImGui::SetCursorScreenPos(button);
        if (ImGui::Button("probe", ImVec2(buttonEnd.x - button.x, buttonEnd.y - button.y))) {
            clicks.push_back(frame);
        }
        ImGui::SetCursorScreenPos(DesignPoint(480.0f, 305.0f));
        ImGui::SetNextItemWidth(DesignPoint(580.0f, 0.0f).x - DesignPoint(480.0f, 0.0f).x);
        ImGui::InputText("##typed", text, sizeof text);
        ImGui::End();

        if (ImGui::IsKeyPressed(ImGuiKey_S, false)) {
            keys.push_back(std::to_string(frame) + (io.KeyCtrl ? " Ctrl+S" : " S"));
        }
        if (io.MouseWheel != 0.0f) {
            wheels.push_back(std::to_string(frame) + " " + std::to_string(io.MouseWheel));
        }
        mousePositions.push_back(io.MousePos);
        if (mOnFrame) {
            mOnFrame(frame);
        }
    }
    void DrawElement() override {}
    void UpdateElement() override {}

    int frames = 0;
    std::vector<int> clicks;
    std::vector<std::string> keys;
    std::vector<std::string> wheels;
    std::vector<ImVec2> mousePositions;
    char text[32] = {};

  private:
    std::function<void(int)> mOnFrame;
};

// The launcher on the program's own render window, made by the start-up, on OpenGL.
class LauncherGl : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        L::ResetPadPlayersForTests();
        // A repair another test made is no notice of this test's launcher.
        L::TakeSettingsRecoveryReport();
        ASSERT_TRUE(Init());
        mWindow = Port_GetWindow();
        mSdlWindow = L::MainWindowHandle();
        ASSERT_NE(mSdlWindow, nullptr);
    }
    void TearDown() override {
        if (mProbe) {
            mWindow->GetGui()->RemoveGuiWindow(mProbe->GetName());
        }
        L::ResetPadPlayersForTests();
        mWindow.reset();
    }

    Probe& AddProbe(std::function<void(int)> onFrame = {}) {
        mProbe = std::make_shared<Probe>(std::move(onFrame));
        mWindow->GetGui()->AddGuiWindow(mProbe);
        return *mProbe;
    }

    std::string Run() {
        bool restart = false;
        const std::string rom = L::Run(mWindow, restart);
        EXPECT_FALSE(restart);
        return rom;
    }

    std::string Title() const { return SDL_GetWindowTitle(mSdlWindow); }

    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().native()};
    // OpenGL whatever the machine offers, and no automatic play.
    ScopedEnv mSafeMode{"PORT_SAFE_MODE", "1"};
    ScopedEnv mNoScript{"PORT_LAUNCHER_SCRIPT", std::nullopt};
    ScopedEnv mNoShot{"PORT_LAUNCHER_SHOT", std::nullopt};
    ScopedEnv mNoPlay{"PORT_LAUNCHER_PLAY_AFTER", std::nullopt};
    ScopedEnv mFlash{"PORT_FLASH_FILE", std::nullopt};
    KorvaneTest::StartupRenderWindow mStartup;
    std::shared_ptr<Orro::Orro3dWindow> mWindow;
    SDL_Window* mSdlWindow = nullptr;
    std::shared_ptr<Probe> mProbe;
};

TEST_F(LauncherGl, TheScreenshotSwitchWritesThreeTimesAndEndsWithoutAStart) {
    const std::filesystem::path shot = mHome / "launcher.ppm";
    ScopedEnv shotSwitch("PORT_LAUNCHER_SHOT", shot.native());
    // Each write is taken away before the next frame, so the count says how many there were.
    int taken = 0;
    Probe& probe = AddProbe([&](int) { taken += std::filesystem::remove(shot) ? 1 : 0; });

    EXPECT_EQ(Run(), "");
    EXPECT_EQ(probe.frames, 61) << "frames 0 to 60";
    EXPECT_EQ(taken, 2) << "after frames 58 and 59";
    ASSERT_TRUE(std::filesystem::exists(shot)) << "and after frame 60";
    int width = 0;
    int height = 0;
    ASSERT_TRUE(SDL_GetWindowSizeInPixels(mSdlWindow, &width, &height));
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    EXPECT_EQ(mHome.Read("launcher.ppm").substr(0, header.size()), header);
    EXPECT_EQ(std::filesystem::file_size(shot), header.size() + static_cast<std::size_t>(width * height * 3));
    EXPECT_EQ(Title(), "Korvane \xE2\x80\x94 Launcher") << "no start: the launcher's window stays";
}

// A title property of the window as the window manager reads it, through Xlib itself: its type's
// name and its bytes; nullopt off X11.
struct X11Property {
    std::string type;
    std::string bytes;
};
std::optional<X11Property> ReadX11Property(SDL_Window* window, const char* name) {
    const SDL_PropertiesID props = SDL_GetWindowProperties(window);
    void* display = SDL_GetPointerProperty(props, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
    const auto xwindow =
        static_cast<unsigned long>(SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
    SDL_SharedObject* x11 = display != nullptr && xwindow != 0 ? SDL_LoadObject("libX11.so.6") : nullptr;
    if (x11 == nullptr) {
        return std::nullopt;
    }
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
    using GetAtomName = char* (*)(void*, unsigned long);
    using Free = int (*)(void*);
    const auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    const auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    const auto atomName = reinterpret_cast<GetAtomName>(SDL_LoadFunction(x11, "XGetAtomName"));
    const auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    std::optional<X11Property> result;
    unsigned long type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (intern && get && atomName && xfree &&
        get(display, xwindow, intern(display, name, 0), 0, 1024, 0, 0, &type, &format, &items, &after, &data) ==
            0) {
        result = X11Property{};
        if (type != 0) {
            char* typeName = atomName(display, type);
            result->type = typeName != nullptr ? typeName : "";
            xfree(typeName);
        }
        if (data != nullptr) {
            result->bytes.assign(reinterpret_cast<const char*>(data), items);
            xfree(data);
        }
    }
    SDL_UnloadObject(x11);
    return result;
}

// Both titles a window manager may show read the launcher's title, the dash included, whatever the
// program's own locale; so does the game's title after a start.
TEST_F(LauncherGl, BothTitlesTheWindowManagerReadsShowTheLaunchersTitle) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        GTEST_SKIP() << "the window's titles are X11 properties";
    }
    ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("quit.txt", "3 quit\n").native());
    std::optional<X11Property> netName;
    std::optional<X11Property> name;
    SDL_Window* sdlWindow = mSdlWindow;
    AddProbe([&](int frame) {
        if (frame == 2) {
            netName = ReadX11Property(sdlWindow, "_NET_WM_NAME");
            name = ReadX11Property(sdlWindow, "WM_NAME");
        }
    });
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(Run(), "");
    const std::string title = "Korvane \xE2\x80\x94 Launcher";
    ASSERT_TRUE(netName && name);
    EXPECT_EQ(netName->bytes, title);
    EXPECT_EQ(name->bytes, title);
    EXPECT_NE(name->type, "STRING") << "UTF-8 bytes are not Latin-1 text";
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), locale) << "the program's own locale is back";
}

TEST_F(LauncherGl, PlayAfterStartsAtOnceWithACleanSetupAndRestoresTheWindow) {
    ScopedEnv anyRom("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    const std::string rom = mHome.Write("roms/velodra.z64", KorvaneTest::TitledGameImage()).native();
    CVarSetString("gLauncher.Rom", "roms/velodra.z64");
    ScopedEnv playAfter("PORT_LAUNCHER_PLAY_AFTER", "0");
    Probe& probe = AddProbe();
    int before = 0;
    ASSERT_TRUE(SDL_GetWindowSize(mSdlWindow, nullptr, &before));

    EXPECT_EQ(Run(), rom);
    EXPECT_EQ(probe.frames, 1);
    EXPECT_EQ(std::filesystem::path(std::getenv("PORT_FLASH_FILE")), mHome / "saves/korvane.flash");
    EXPECT_TRUE(std::filesystem::is_directory(mHome / "saves"));
    EXPECT_EQ(Title(), "Korvane");
    if (const std::optional<X11Property> netName = ReadX11Property(mSdlWindow, "_NET_WM_NAME")) {
        EXPECT_EQ(netName->bytes, "Korvane") << "the game's title replaces the launcher's in both";
    }
    SDL_SyncWindow(mSdlWindow);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(SDL_GetWindowSize(mSdlWindow, &width, &height));
    EXPECT_EQ(height, before);
    EXPECT_EQ(width, before * 4 / 3) << "the 4:3 picture's window";
    EXPECT_EQ(mWindow->GetGui()->GetGuiWindow("Korvane Launcher"), nullptr);
    Port::SetAcceptedRomDigestsForTests({});
}

// Automatic play skips the launcher, and the window keeps its size and title, only when the setup
// is ready and nobody asked to see the launcher; otherwise the launcher shows (its script quits).
TEST_F(LauncherGl, AutomaticPlaySkipsTheLauncherOnlyWhenNothingAsksForIt) {
    ScopedEnv anyRom("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    const std::string rom = mHome.Write("velodra.z64", KorvaneTest::TitledGameImage()).native();
    ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("quit.txt", "0 quit\n").native());
    const std::string unknownCartridge = mHome.Write("unknown.lumo", std::string(0x8000, '\0')).native();
    const struct {
        const char* what;
        bool autoPlay;
        bool force;
        bool shift;
        const char* cartridge;
        bool skips;
    } cases[] = {
        {"ready", true, false, false, "", true},
        {"automatic play off", false, false, false, "", false},
        {"--launcher", true, true, false, "", false},
        {"a shift key held", true, false, true, "", false},
        {"the setup check has a finding", true, false, false, unknownCartridge.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CVarSetString("gLauncher.Rom", rom.c_str());
        CVarSetInteger("gLauncher.AutoPlay", c.autoPlay ? 1 : 0);
        CVarSetInteger("gLauncher.Lumo1.Enabled", *c.cartridge != '\0' ? 1 : 0);
        CVarSetString("gLauncher.Lumo1.Rom", c.cartridge);
        ScopedEnv force("PORT_FORCE_LAUNCHER", c.force ? std::optional<std::string>("1") : std::nullopt);
        SDL_SetModState(c.shift ? SDL_KMOD_LSHIFT : SDL_KMOD_NONE);
        SDL_SetWindowTitle(mSdlWindow, "before");
        EXPECT_EQ(Run(), c.skips ? rom : "");
        EXPECT_EQ(Title() == "before", c.skips);
    }
    SDL_SetModState(SDL_KMOD_NONE);
    Port::SetAcceptedRomDigestsForTests({});
}

// After start-up a first quit signal only sets the program's flag; the launcher ends on it as on a
// closed window, and starts nothing even when the start would come a frame later.
TEST_F(LauncherGl, AQuitSignalEndsTheLauncherWithoutAStart) {
    ScopedEnv anyRom("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    mHome.Write("velodra.z64", KorvaneTest::TitledGameImage());
    CVarSetString("gLauncher.Rom", "velodra.z64");
    ScopedEnv playAfter("PORT_LAUNCHER_PLAY_AFTER", "4");
    Port::ResetQuitSignalForTests();
    Port::MarkStartupDone();
    Probe& probe = AddProbe([](int frame) {
        if (frame == 2) {
            Port_QuitSignalHandler(SIGTERM);
        }
    });

    EXPECT_EQ(Run(), "");
    EXPECT_EQ(probe.frames, 3) << "frames 0 to 2";
    EXPECT_TRUE(mWindow->IsRunning());
    Port::ResetQuitSignalForTests();
    Port::SetAcceptedRomDigestsForTests({});
}

bool TestPadButtonDown(int button) {
    int count = 0;
    SDL_JoystickID* ids = SDL_GetJoysticks(&count);
    bool down = false;
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetJoystickNameForID(ids[i]);
        if (name != nullptr && std::string(name) == "Test Unknown Pad") {
            if (SDL_Joystick* pad = SDL_GetJoystickFromID(ids[i])) {
                down = SDL_GetJoystickButton(pad, button);
            }
        }
    }
    SDL_free(ids);
    return down;
}

void PushWindowEvent(SDL_Window* window, Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

TEST_F(LauncherGl, AScriptClicksTypesAndPressesWhateverTheDisplaySends) {
    const std::filesystem::path shot = mHome / "script.ppm";
    const std::filesystem::path script = mHome.Write(
        "script.txt", "# a click, then the display's focus goes between its press and its release\n"
                      "5 click 530 278\n"
                      "10 move 100 100\n"
                      "12 key Ctrl+S\n"
                      "13 key Nonsense\n"
                      "16 wheel 2.5\n"
                      "20 click 530 310\n"
                      "22 text h\xC3\xA9llo\n"
                      "24 vpad 3\n"
                      "26 vpad -\n"
                      "29 shot " +
                          shot.native() +
                          "\n"
                          "35 quit\n");
    ScopedEnv scriptSwitch("PORT_LAUNCHER_SCRIPT", script.native());
    ScopedEnv testPad("PORT_TEST_UNKNOWN_PAD", "1");
    std::vector<std::string> pad;
    SDL_Window* sdlWindow = mSdlWindow;
    Probe& probe = AddProbe([&](int frame) {
        if (frame == 5) {
            // What another window on a shared display does to this one: the GUI must not see it.
            PushWindowEvent(sdlWindow, SDL_EVENT_WINDOW_FOCUS_LOST);
            PushWindowEvent(sdlWindow, SDL_EVENT_WINDOW_MOUSE_LEAVE);
        }
        if (frame == 25 || frame == 27) {
            pad.push_back(std::to_string(frame) + (TestPadButtonDown(3) ? " down" : " up"));
        }
    });

    EXPECT_EQ(Run(), "");
    EXPECT_EQ(probe.frames, 36);
    EXPECT_EQ(probe.clicks, std::vector<int>{6}) << "pressed in frame 5, released in 6";
    ASSERT_GT(probe.mousePositions.size(), 10u);
    const ImVec2 expected = DesignPoint(100.0f, 100.0f);
    EXPECT_FLOAT_EQ(probe.mousePositions[10].x, expected.x);
    EXPECT_FLOAT_EQ(probe.mousePositions[10].y, expected.y);
    EXPECT_EQ(probe.keys, std::vector<std::string>{"12 Ctrl+S"});
    ASSERT_EQ(probe.wheels.size(), 1u);
    EXPECT_EQ(probe.wheels[0].substr(0, 6), "16 2.5");
    EXPECT_STREQ(probe.text, "h\xC3\xA9llo");
    EXPECT_EQ(pad, (std::vector<std::string>{"25 down", "27 up"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(mWindow->GetGui()->IsScriptedInput()) << "the display's input is back after the run";
}

// The bottom bar on the real window: scripted clicks on the 16:9 chip, the renderer chip and a page
// button; the first two end up in the saved settings.
TEST_F(LauncherGl, ScriptedClicksOnTheBarChangeTheSavedSettings) {
    const int inUse = L::CurrentBackend();
    const int next = L::NextRenderer(L::OfferedBackends(), inUse);
    ASSERT_NE(next, inUse);
    const std::filesystem::path script =
        mHome.Write("bar.txt", "5 click 826 539\n10 click 780 468\n15 click 390 539\n20 quit\n");
    ScopedEnv scriptSwitch("PORT_LAUNCHER_SCRIPT", script.native());
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(CVarGetInteger("gPort.Aspect", -1), 1);
    EXPECT_EQ(CVarGetInteger("gLauncher.Renderer", -1), next);
}

// A setting changed while the data folder is full: the failed save of the settings file is said on
// the launcher's notice line, and the line clears when a later save writes the file.
TEST_F(LauncherGl, AFailedSettingsSaveShowsOnTheNoticeLine) {
    const std::filesystem::path script =
        mHome.Write("full.txt", "5 click 826 539\n15 click 826 539\n22 quit\n");
    ScopedEnv scriptSwitch("PORT_LAUNCHER_SCRIPT", script.native());
    std::optional<KorvaneTest::ScopedFileSizeLimit> full;
    std::string settingsBefore;
    std::string settingsWhileFull;
    std::vector<std::string> notices;
    std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
    AddProbe([&](int frame) {
        if (frame == 2) {
            settingsBefore = mHome.Read("korvane.cfg.json");
            full.emplace(256);
        }
        if (frame == 11 || frame == 20) {
            auto launcher = std::dynamic_pointer_cast<L::LauncherWindow>(
                window->GetGui()->GetGuiWindow("Korvane Launcher"));
            notices.push_back(launcher ? launcher->Notice() : "-");
        }
        if (frame == 11) {
            full.reset();
            settingsWhileFull = mHome.Read("korvane.cfg.json");
        }
    });
    EXPECT_EQ(Run(), "");
    full.reset();
    ASSERT_GT(settingsBefore.size(), 256u);
    EXPECT_EQ(settingsWhileFull, settingsBefore) << "the previous file kept";
    EXPECT_EQ(notices, (std::vector<std::string>{"The settings could not be saved to " +
                                                     (mHome / "korvane.cfg.json").native() + ": " +
                                                     std::strerror(EFBIG) + "; the previous file was kept.",
                                                 ""}));
}

// Where the keyboard focus is, by the part of the launcher its control lies in: "header", "page"
// (the page or the player cards), "bar", with " (hidden)" while no ring shows it; "none" when no
// control drawn in this frame has it.
std::string FocusPlace() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavId == 0 || !g.NavIdIsAlive || g.NavWindow == nullptr) {
        return "none";
    }
    const ImRect rect = ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const L::FrameGeometry geometry = L::ComputeFrameGeometry(viewport->Pos, viewport->Size, 1060.0f, 556.0f);
    const float y = (rect.GetCenter().y - geometry.origin.y) / geometry.scale;
    const std::string place = y < 45.0f ? "header" : y < 440.0f ? "page" : "bar";
    return g.NavCursorVisible ? place : place + " (hidden)";
}

// The desktop layout by keyboard: Tab shows the focus ring on the first control (the header's
// "Files & help"), Enter presses it rather than starting the ready game, and Escape does what Done
// does, there and on every page the bar opens. A page opened by a key takes the focus to its first
// control, Escape to the first control of the view it shows next, and Tab goes on from there; a bar
// button keeps the focus when its label turns to "Players" and back, so Enter presses it again.
TEST_F(LauncherGl, TheKeyboardFocusesAndPressesControlsAndEscapeClosesEveryPage) {
    ScopedEnv anyRom("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    mHome.Write("velodra.z64", KorvaneTest::TitledGameImage());
    CVarSetString("gLauncher.Rom", "velodra.z64");
    using P = L::DesktopPage;
    struct Seen {
        P page;
        std::string focus;
    };
    std::string lines = "5 key Tab\n8 key Enter\n11 key Tab\n14 key Escape\n17 key Tab\n";
    std::vector<std::pair<int, Seen>> expected = {
        {7, {P::Cards, "header"}}, {11, {P::FilesHelp, "page"}}, {13, {P::FilesHelp, "page"}},
        {17, {P::Cards, "page"}},  {19, {P::Cards, "page"}},
    };
    // Sound, Graphics, Controls and Enhancements from the bar: opened by a click, which leaves the
    // focus on the button, without its ring; Tab shows it there; Enter closes the page and opens it
    // again (the button reads "Players" between), which takes the focus into the page; Escape. On
    // the Sound page that Tab makes the Master slider a text field, which one Escape only leaves;
    // the second closes the page without a control focused, until Tab.
    const struct {
        float x;
        P page;
    } bar[] = {{282.0f, P::Sound}, {390.0f, P::Graphics}, {500.0f, P::Controls}, {622.0f, P::Enhancements}};
    int frame = 22;
    for (const auto& button : bar) {
        const auto at = [&](int offset) { return std::to_string(frame + offset); };
        lines += at(0) + " click " + std::to_string(static_cast<int>(button.x)) + " 539\n" + at(4) + " key Tab\n" +
                 at(7) + " key Enter\n" + at(10) + " key Enter\n" + at(14) + " key Tab\n" + at(17) +
                 " key Escape\n" + (button.page == P::Sound ? at(19) + " key Escape\n" : "") + at(21) +
                 " key Tab\n";
        for (const auto& [offset, seen] : std::initializer_list<std::pair<int, Seen>>{
                 {3, {button.page, "bar (hidden)"}},
                 {6, {button.page, "bar"}},
                 {9, {P::Cards, "bar"}},
                 {13, {button.page, "page"}},
                 {16, {button.page, "page"}},
                 {20, {P::Cards, button.page == P::Sound ? "none" : "page"}},
                 {23, {P::Cards, "page"}},
             }) {
            expected.push_back({frame + offset, seen});
        }
        frame += 25;
    }
    lines += std::to_string(frame) + " quit\n";
    ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("keys.txt", lines).native());

    std::vector<std::pair<int, Seen>> seen;
    std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
    AddProbe([&](int at) {
        if (std::any_of(expected.begin(), expected.end(), [at](const auto& e) { return e.first == at; })) {
            auto launcher =
                std::dynamic_pointer_cast<L::LauncherWindow>(window->GetGui()->GetGuiWindow("Korvane Launcher"));
            seen.push_back({at, {launcher ? launcher->CurrentDesktopPage() : P::Editor, FocusPlace()}});
        }
    });

    EXPECT_EQ(Run(), "") << "Enter pressed the focused control, not PLAY";
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(static_cast<int>(seen[i].second.page), static_cast<int>(expected[i].second.page))
            << "frame " << expected[i].first;
        EXPECT_EQ(seen[i].second.focus, expected[i].second.focus) << "frame " << expected[i].first;
    }
    Port::SetAcceptedRomDigestsForTests({});
}

// Tab into the Sound page's Master slider makes it a text field: the first Escape only leaves the
// field, the page stays; the next one closes the page.
TEST_F(LauncherGl, EscapeInAPagesTextFieldLeavesTheFieldNotThePage) {
    using P = L::DesktopPage;
    // The page by a click, the ring by Tab, then Enter twice to close it and open it again with the
    // focus on its first control (Done); Tab goes on to the slider.
    ScopedEnv script("PORT_LAUNCHER_SCRIPT",
                     mHome.Write("escape.txt", "5 click 282 539\n9 key Tab\n12 key Enter\n15 key Enter\n"
                                               "19 key Tab\n23 key Escape\n27 key Escape\n31 quit\n")
                         .native());
    struct Seen {
        P page;
        bool editing;
    };
    std::vector<std::pair<int, Seen>> seen;
    std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
    AddProbe([&](int frame) {
        if (frame != 22 && frame != 26 && frame != 30) {
            return;
        }
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        auto launcher =
            std::dynamic_pointer_cast<L::LauncherWindow>(window->GetGui()->GetGuiWindow("Korvane Launcher"));
        seen.push_back({frame,
                        {launcher ? launcher->CurrentDesktopPage() : P::Editor,
                         g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId}});
    });
    EXPECT_EQ(Run(), "");
    ASSERT_EQ(seen.size(), 3u);
    const Seen expected[] = {{P::Sound, true}, {P::Sound, false}, {P::Cards, false}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(static_cast<int>(seen[i].second.page), static_cast<int>(expected[i].page))
            << "frame " << seen[i].first;
        EXPECT_EQ(seen[i].second.editing, expected[i].editing) << "frame " << seen[i].first;
    }
}

// What SDL answers where the system has no file chooser to show: no list, and its reason.
std::vector<std::string> sChoosersAskedFor;
void NoChooser(const L::DialogFilters& filters, const std::string& /*location*/) {
    sChoosersAskedFor.emplace_back(filters.first.name);
    SDL_SetError("%s", "no file chooser portal");
    L::OnFileDialogResult(nullptr, nullptr, 0);
}

// Player 2's "Load ROM" reached by keyboard on a system without a file chooser: the notice line
// names the variable that gives that slot its ROM instead. Tab goes from the header's first control
// to each card's switch, "Load ROM" and save "Change" in turn.
TEST_F(LauncherGl, AChooserThatCannotOpenTellsTheWayForItsSlot) {
    sChoosersAskedFor.clear();
    L::SetFileDialogShowerForTests(NoChooser);
    const ScopedEnv command("PORT_START_COMMAND", "scripts/run");
    std::string lines;
    for (int tab = 0; tab < 6; ++tab) {
        lines += std::to_string(5 + 3 * tab) + " key Tab\n";
    }
    lines += "23 key Enter\n30 quit\n";
    ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("chooser.txt", lines).native());
    std::string notice;
    std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
    AddProbe([&](int frame) {
        if (frame == 28) {
            auto launcher =
                std::dynamic_pointer_cast<L::LauncherWindow>(window->GetGui()->GetGuiWindow("Korvane Launcher"));
            notice = launcher ? launcher->Notice() : "-";
        }
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), "");
    const std::string log = testing::internal::GetCapturedStderr();
    L::SetFileDialogShowerForTests(nullptr);
    EXPECT_EQ(sChoosersAskedFor, std::vector<std::string>{"Lumetta ROM"});
    EXPECT_EQ(notice, "No file chooser is available on this system. Leave player 2's slot empty and start "
                      "PORT_LUMO_ROM2=<path to it> scripts/run instead.");
    EXPECT_NE(log.find("the file chooser could not be shown: no file chooser portal"), std::string::npos) << log;
}

// A settings file repaired at this start is told in the launcher's notice line, not only on the
// error stream; the next launcher window does not tell it again.
TEST_F(LauncherGl, ARepairedSettingsFileShowsInTheNoticeLine) {
    const std::string damaged = mHome.Write("other.cfg.json", "{ broken").native();
    const std::string report = L::LoadConfigWithRecovery(damaged);
    ASSERT_FALSE(report.empty());
    std::vector<std::string> notices;
    std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
    AddProbe([&](int frame) {
        if (frame == 2) {
            auto launcher =
                std::dynamic_pointer_cast<L::LauncherWindow>(window->GetGui()->GetGuiWindow("Korvane Launcher"));
            notices.push_back(launcher ? launcher->Notice() : "-");
        }
    });
    for (int run = 0; run < 2; ++run) {
        ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("quit.txt", "3 quit\n").native());
        mProbe->frames = 0;
        EXPECT_EQ(Run(), "");
    }
    EXPECT_EQ(notices, (std::vector<std::string>{report, ""}));
}

// The language menu opened from the bar: padded inside, tall enough for its last item's
// descenders, and opaque over the renderer chip.
TEST_F(LauncherGl, TheLanguageMenuIsPaddedSizedToItsItemsAndOpaque) {
    ScopedEnv script("PORT_LAUNCHER_SCRIPT", mHome.Write("menu.txt", "5 click 695 509\n12 quit\n").native());
    bool seen = false;
    ImVec2 padding;
    float contentBottom = 0.0f;
    float windowBottom = 0.0f;
    unsigned backgroundAlpha = 0;
    AddProbe([&](int frame) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        if (frame != 10 || g.OpenPopupStack.empty() || g.OpenPopupStack.back().Window == nullptr) {
            return;
        }
        const ImGuiWindow* menu = g.OpenPopupStack.back().Window;
        seen = true;
        padding = menu->WindowPadding;
        contentBottom = menu->Pos.y + menu->WindowPadding.y + menu->ContentSize.y;
        windowBottom = menu->Pos.y + menu->Size.y;
        backgroundAlpha = menu->DrawList->VtxBuffer.empty() ? 0u : (menu->DrawList->VtxBuffer[0].col >> 24);
    });
    EXPECT_EQ(Run(), "");
    ASSERT_TRUE(seen) << "the menu opened";
    EXPECT_GE(padding.x, 4.0f);
    EXPECT_GE(padding.y, 4.0f);
    EXPECT_LE(contentBottom, windowBottom - padding.y + 0.5f) << "the last item is not cut";
    EXPECT_EQ(backgroundAlpha, 0xFFu);
}

// The table the program ships: every text of the language prompt, and every language name it puts
// in them, is written in each language the prompt may speak, so that a German system reads the
// German paragraph above the English one, not the English one twice.
TEST_F(LauncherGl, TheShippedPromptTextsAreInEveryLanguage) {
    Port::ResetLanguagesForTests();
    const char* const ids[] = {"LANGUAGE_PROMPT_OFFICIAL", "LANGUAGE_PROMPT_OFFICIAL_UNSUPPORTED",
                               "LANGUAGE_PROMPT_UNOFFICIAL", "LANGUAGE_PROMPT_QUESTION",
                               "LANGUAGE_PROMPT_NO", "LANGUAGE_PROMPT_YES", "LANGUAGE_PROMPT_AFTER",
                               "LANGUAGE_PROMPT_LANGUAGE_ROM_UNSUPPORTED", "LANGUAGE_NAME_EN", "LANGUAGE_NAME_DE",
                               "LANGUAGE_NAME_ES", "LANGUAGE_NAME_FR", "LANGUAGE_NAME_IT", "LANGUAGE_NAME_PT"};
    for (const char* language : {"es", "jp", "pt", "de", "ko", "fr", "it"}) {
        for (const char* id : ids) {
            const std::string text = Lang_PortText(id, language);
            EXPECT_NE(text, Lang_PortText(id, "en")) << id << " in " << language;
            // The English article rule ("a" or "an") fits no other language.
            EXPECT_EQ(text.find("{a_rom}"), std::string::npos) << id << " in " << language;
        }
    }
    const L::PromptLanguages names{"de", "en"};
    const std::string german = L::FormatPromptText(names, "LANGUAGE_PROMPT_OFFICIAL", "de");
    EXPECT_NE(german.find("Englisch"), std::string::npos) << german;
    EXPECT_NE(german.find("Deutsch"), std::string::npos) << german;
    EXPECT_EQ(german.find('{'), std::string::npos) << german;
    EXPECT_EQ(L::FormatPromptText(names, "LANGUAGE_PROMPT_OFFICIAL", "en").substr(0, 35),
              "You have loaded an English ROM, but");
    EXPECT_EQ(L::BilingualText(names, "LANGUAGE_PROMPT_NO"), "Nein, weiter auf Englisch\nNo, continue in English");
}

// A key tapped shorter than a frame during a binding capture, pressed and let go between two of the
// window's event reads, is the capture's answer all the same.
TEST_F(LauncherGl, AKeyTappedWithinOneFrameIsTheCapturesAnswer) {
    // The players page from the bar, then the first row's "+".
    ScopedEnv script("PORT_LAUNCHER_SCRIPT",
                     mHome.Write("tap.txt", "5 click 500 539\n10 click 455 126\n30 quit\n").native());
    SDL_Window* sdlWindow = mSdlWindow;
    AddProbe([&](int frame) {
        if (frame == 20) {
            for (const Uint32 type : {SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP}) {
                SDL_Event event{};
                event.type = type;
                event.key.windowID = SDL_GetWindowID(sdlWindow);
                event.key.scancode = SDL_SCANCODE_K;
                event.key.down = type == SDL_EVENT_KEY_DOWN;
                SDL_PushEvent(&event);
            }
        }
    });
    EXPECT_EQ(Run(), "");
    bool hasK = false;
    for (const L::BindingChip& chip : L::RowChips(L::ControllerForPort(0), 0, 0)) {
        hasK = hasK || (!chip.gamepad && chip.id.find("KB37") != std::string::npos);
    }
    EXPECT_TRUE(hasK) << "K bound to the first row";
}

// ---- The handheld layout on the real window, driven by a pad ------------------------------------

// The handheld launcher in German with a usable ROM; a script ends it (and counts each frame as
// 1/60 s of GUI time), and a virtual gamepad presses what the table says, each press held for two
// frames.
class HandheldLauncherGl : public LauncherGl {
  protected:
    void SetUp() override {
        LauncherGl::SetUp();
        if (IsSkipped()) {
            return;
        }
        // What PORT_LAUNCHER_HANDHELD does; the switch itself is read once a process.
        L::SetHandheldModeForTests(true);
        Port::SetAcceptedRomDigestsForTests({});
        mRom = mHome.Write("roms/velodra.z64", KorvaneTest::TitledGameImage()).native();
        CVarSetString("gLauncher.Rom", mRom.c_str());
        CVarSetInteger("gLauncher.AutoPlay", 0);
        CVarSetInteger("gLauncher.LanguagePrompted", 0);
        CVarSetString("gPort.TextLanguage", "");
        // The system language is read again.
        L::ResetFontsForTests();
    }
    void TearDown() override {
        L::SetHandheldModeForTests(std::nullopt);
        Port::SetAcceptedRomDigestsForTests({});
        L::ResetFontsForTests();
        LauncherGl::TearDown();
    }

    struct Press {
        int frame;
        int button;
    };
    // Runs the launcher until the script's quit; the pages seen at the frames asked for.
    std::string RunWithPad(const std::vector<Press>& presses, int quitFrame, const std::vector<int>& pageFrames,
                           std::vector<int>& pages) {
        KorvaneTest::VirtualGamepads pads(true);
        const SDL_JoystickID pad = pads.Attach();
        ScopedEnv script("PORT_LAUNCHER_SCRIPT",
                         mHome.Write("quit.txt", std::to_string(quitFrame) + " quit\n").native());
        std::shared_ptr<Orro::Orro3dWindow> window = mWindow;
        AddProbe([&](int frame) {
            for (const Press& press : presses) {
                if (frame == press.frame || frame == press.frame + 2) {
                    pads.SetButton(pad, press.button, frame == press.frame);
                }
            }
            for (const int at : pageFrames) {
                if (at == frame) {
                    auto launcher = std::dynamic_pointer_cast<L::LauncherWindow>(
                        window->GetGui()->GetGuiWindow("Korvane Launcher"));
                    pages.push_back(launcher ? launcher->CurrentPage() : -1);
                    focuses.push_back(launcher ? launcher->FocusedItem() : -2);
                }
            }
        });
        const std::string rom = Run();
        frames = mProbe->frames;
        mWindow->GetGui()->RemoveGuiWindow(mProbe->GetName());
        mProbe.reset();
        pads.Detach(pad);
        return rom;
    }

    int frames = 0;
    // The focused item at each frame asked for, beside its page.
    std::vector<int> focuses;
    std::string mRom;
    ScopedEnv mAnyRom{"PORT_ANY_ROM", "1"};
    ScopedEnv mNoForce{"PORT_FORCE_LAUNCHER", std::nullopt};
};

TEST_F(HandheldLauncherGl, APadAnswersThePromptOpensATileAndGoesBack) {
    ScopedEnv locale("PORT_LOCALE", "de_DE");
    std::vector<int> pages;
    const std::vector<Press> presses = {
        {4, SDL_GAMEPAD_BUTTON_DPAD_DOWN}, // to "Yes"
        {8, SDL_GAMEPAD_BUTTON_SOUTH},     // the closing note
        {12, SDL_GAMEPAD_BUTTON_SOUTH},    // OK: the home screen, PLAY focused
        {20, SDL_GAMEPAD_BUTTON_DPAD_DOWN},
        {24, SDL_GAMEPAD_BUTTON_SOUTH}, // a tile below PLAY
        {32, SDL_GAMEPAD_BUTTON_EAST},
    };
    EXPECT_EQ(RunWithPad(presses, 40, {18, 30, 38}, pages), "");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], 0);
    EXPECT_TRUE(pages[1] == 1 || pages[1] == 2) << "the Cartlink or Controls tile, not " << pages[1];
    ASSERT_EQ(focuses.size(), 3u);
    EXPECT_EQ(focuses[1], 1) << "the page's first control, not the header's Files & help (item 0)";
    EXPECT_EQ(pages[2], 0) << "B returns home";
    EXPECT_EQ(CVarGetInteger("gLauncher.LanguagePrompted", 0), 1);
    EXPECT_STREQ(CVarGetString("gPort.TextLanguage", ""), "de");
}

TEST_F(HandheldLauncherGl, TheCountdownStartsTheGameUnlessADpadPressCancelsIt) {
    ScopedEnv locale("PORT_LOCALE", "en_US");
    CVarSetInteger("gLauncher.AutoPlay", 1);
    std::vector<int> pages;
    const std::vector<Press> cancel = {{10, SDL_GAMEPAD_BUTTON_DPAD_LEFT}};
    EXPECT_EQ(RunWithPad(cancel, 240, {}, pages), "") << "cancelled: the launcher stays until the quit";
    L::ResetFontsForTests();
    EXPECT_EQ(RunWithPad({}, 240, {}, pages), mRom) << "3 s of frames, then the start";
    EXPECT_LT(frames, 200);
}

// The Files & help page opened by its test switch: the pad moves from "Check again" to "Export save"
// and presses it; the copy lands in exports/.
TEST_F(HandheldLauncherGl, ThePadExportsTheSaveFromFilesAndHelp) {
    ScopedEnv locale("PORT_LOCALE", "en_US");
    ScopedEnv tools("PORT_LAUNCHER_OPEN_TOOLS", "1");
    mHome.Write("saves/korvane.flash", std::string(131072, '\0'));
    std::vector<int> pages;
    const std::vector<Press> presses = {{6, SDL_GAMEPAD_BUTTON_DPAD_DOWN}, {10, SDL_GAMEPAD_BUTTON_SOUTH}};
    EXPECT_EQ(RunWithPad(presses, 16, {4, 15}, pages), "");
    EXPECT_EQ(pages, (std::vector<int>{3, 3}));
    ASSERT_TRUE(std::filesystem::is_directory(mHome / "exports"));
    EXPECT_FALSE(std::filesystem::is_empty(mHome / "exports"));
}

// With Debug on, the pad goes down Files & help's left column through every control and back up:
// Check again, Export save, the weak-COM checkbox, Cheats, and up again to Export save.
TEST_F(HandheldLauncherGl, EveryControlOfFilesAndHelpIsReachedBothWays) {
    ScopedEnv locale("PORT_LOCALE", "en_US");
    ScopedEnv tools("PORT_LAUNCHER_OPEN_TOOLS", "1");
    CVarSetInteger("gLauncher.Debug", 1);
    CVarSetInteger("gLauncher.LanguagePrompted", 1);
    CVarSetString("gPort.TextLanguage", "en");
    mHome.Write("saves/korvane.flash", std::string(131072, '\0'));
    std::vector<int> pages;
    std::vector<Press> presses;
    std::vector<int> at;
    for (int step = 0; step < 5; ++step) {
        const int frame = 6 + 5 * step;
        presses.push_back({frame, step < 3 ? SDL_GAMEPAD_BUTTON_DPAD_DOWN : SDL_GAMEPAD_BUTTON_DPAD_UP});
        at.push_back(frame + 3);
    }
    at.insert(at.begin(), 4);
    EXPECT_EQ(RunWithPad(presses, 34, at, pages), "");
    // Files & help (0), Done (1), Check again (2), Export save (3), the checkbox (4), Cheats (5).
    EXPECT_EQ(focuses, (std::vector<int>{2, 3, 4, 5, 4, 3}));
    EXPECT_EQ(pages, std::vector<int>(6, 3));
    CVarSetInteger("gLauncher.Debug", 0);
}

// The pad reaches the Cheats page from Files & help's Cheats button, moves from its Done to "All
// off" and presses it.
TEST_F(HandheldLauncherGl, ThePadOpensTheCheatsPageAndPressesItsControls) {
    ScopedEnv locale("PORT_LOCALE", "en_US");
    ScopedEnv tools("PORT_LAUNCHER_OPEN_TOOLS", "1");
    CVarSetInteger("gLauncher.Debug", 1);
    CVarSetInteger("gLauncher.LanguagePrompted", 1);
    CVarSetString("gPort.TextLanguage", "en");
    CVarSetInteger("gCheats.NeverMiss", 3);
    mHome.Write("saves/korvane.flash", std::string(131072, '\0'));
    std::vector<int> pages;
    std::vector<Press> presses;
    for (int step = 0; step < 3; ++step) {
        presses.push_back({6 + 5 * step, SDL_GAMEPAD_BUTTON_DPAD_DOWN});
    }
    presses.push_back({22, SDL_GAMEPAD_BUTTON_SOUTH}); // Cheats
    presses.push_back({30, SDL_GAMEPAD_BUTTON_DPAD_LEFT}); // from Done to All off
    presses.push_back({36, SDL_GAMEPAD_BUTTON_SOUTH});
    EXPECT_EQ(RunWithPad(presses, 44, {20, 28, 34, 42}, pages), "");
    EXPECT_EQ(pages, (std::vector<int>{3, 8, 8, 8}));
    ASSERT_EQ(focuses.size(), 4u);
    EXPECT_EQ(focuses[1], 2) << "Done";
    EXPECT_EQ(focuses[2], 1) << "All off";
    EXPECT_EQ(CVarGetInteger("gCheats.NeverMiss", -1), -1) << "All off pressed by the pad";
    CVarSetInteger("gLauncher.Debug", 0);
}

// The pad goes from PLAY down the home screen's tiles to Enhancements and opens it, moves from its
// Done to the tab strip, down to the first row's On, right to its Off and presses it.
TEST_F(HandheldLauncherGl, ThePadOpensTheEnhancementsPageAndTogglesARow) {
    ScopedEnv locale("PORT_LOCALE", "en_US");
    CVarSetInteger("gLauncher.LanguagePrompted", 1);
    CVarSetString("gPort.TextLanguage", "en");
    Enh_SetOrderQueue(1);
    std::vector<int> pages;
    std::vector<Press> presses;
    std::vector<int> at;
    const int steps[] = {SDL_GAMEPAD_BUTTON_DPAD_DOWN,  SDL_GAMEPAD_BUTTON_DPAD_DOWN, SDL_GAMEPAD_BUTTON_DPAD_DOWN,
                         SDL_GAMEPAD_BUTTON_SOUTH,      SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_DPAD_DOWN,
                         SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_SOUTH};
    int frame = 6;
    for (const int button : steps) {
        presses.push_back({frame, button});
        at.push_back(frame + 4);
        frame += 6;
    }
    EXPECT_EQ(RunWithPad(presses, frame + 8, at, pages), "");
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 0, 7, 7, 7, 7, 7}));
    ASSERT_EQ(focuses.size(), 8u);
    EXPECT_EQ(focuses[2], 10) << "the Enhancements tile";
    EXPECT_EQ(focuses[3], 2) << "the page opens on Done";
    EXPECT_EQ(focuses[5], 6) << "Order queueing's On";
    EXPECT_EQ(focuses[6], 7) << "its Off";
    EXPECT_EQ(Enh_GetOrderQueue(), 0) << "Off pressed by the pad";
}

// The program as a user starts it, with the screenshot switch to end it.
TEST(LauncherProgram, KorvaneWithTheLauncherSwitchShowsItAndEndsWithZero) {
    KORVANE_REQUIRE_DISPLAY();
    TempDir home;
    const std::filesystem::path shot = home / "launcher.ppm";
    const std::string command = "KIT_HOME='" + home.Path().native() + "' PORT_LAUNCHER_SHOT='" +
                                shot.native() + "' '" KORVANE_PROGRAM "' --launcher 2>&1";
    const KorvaneTest::CommandRun run = KorvaneTest::RunCommand(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << output;
    EXPECT_EQ(home.Read("launcher.ppm").substr(0, 3), "P6\n");
    EXPECT_TRUE(std::filesystem::exists(home / "korvane.cfg.json")) << "the launcher saved its settings";
}

} // namespace

// The players page opened from the bar, the test pad's set-up started from its bottom line and
// answered by "vpad" lines, one button a step, the two right-stick steps skipped.
TEST_F(LauncherGl, TheTestPadIsSetUpThroughScriptLines) {
    std::string lines = "5 click 500 539\n10 click 975 408\n";
    for (int step = 0; step < 16; ++step) {
        const int frame = 14 + 4 * step;
        lines += std::to_string(frame) + " vpad " + std::to_string(step) + "\n" + std::to_string(frame + 2) +
                 " vpad -\n";
    }
    lines += "80 click 591 290\n84 click 591 290\n90 quit\n";
    const std::filesystem::path script = mHome.Write("script.txt", lines);
    ScopedEnv scriptSwitch("PORT_LAUNCHER_SCRIPT", script.native());
    ScopedEnv testPad("PORT_TEST_UNKNOWN_PAD", "1");

    EXPECT_EQ(Run(), "");
    const std::string db = mHome.Read("gamecontrollerdb.txt");
    EXPECT_NE(db.find(",Test Unknown Pad,a:b0,b:b1,x:b2,y:b3,start:b4,back:b5,leftshoulder:b6,rightshoulder:b7,"
                      "lefttrigger:b8,righttrigger:b9,dpup:b10,dpdown:b11,dpleft:b12,dpright:b13,leftx:b14,lefty:b15,"
                      "platform:"),
              std::string::npos)
        << db;
    EXPECT_EQ(db.back(), '\n');
}
