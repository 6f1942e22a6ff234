// The launcher window's frame on a GUI host without platform or renderer: the style while it draws,
// the design frame, the page table with its test switches, the first-run graphics tuning and when
// the settings are saved.

#include "port/launcher/LauncherWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "port/Resolution.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;

// What the frame looked like from inside, and a way to close pages as their Back would.
class ProbeLauncher : public L::LauncherWindow {
  public:
    using LauncherWindow::LauncherWindow;

    // The style is read before the base class draws, so these values are the ones already in force
    // when DrawElement is entered, not anything the drawing itself pushes later.
    void DrawElement() override {
        seenPadding = ImGui::GetStyle().FramePadding;
        seenFontScale = ImGui::GetStyle().FontScaleMain;
        seenScale = mScale;
        seenOrigin = mOrigin;
        LauncherWindow::DrawElement();
        ++frames;
    }
    void CloseGraphics() { mGraphicsOpen = false; }

    ImVec2 seenPadding{0.0f, 0.0f};
    float seenFontScale = 0.0f;
    float seenScale = 0.0f;
    ImVec2 seenOrigin{0.0f, 0.0f};
    int frames = 0;
};

class LauncherWindowTest : public ::testing::Test {
  protected:
    // The bridges are set before Init and before the launcher exists, so CVar and window calls
    // made from there on reach the harness's own objects. The launcher is handed the addresses of
    // the fixture's settings and flags, which lets a test change or read them from outside.
    LauncherWindowTest() {
        CVarBridgeSetConsoleVariable(mHarness.ConsoleVariables);
        WindowBridgeSetWindow(mHarness.Window);
        mHarness.Init();
        mLauncher = std::make_shared<ProbeLauncher>(&mSettings, &mStart, &mQuit, &mRestart, nullptr, mHarness.Window);
        mLauncher->Init(nlohmann::json::object());
        mLauncher->Show();
        mHarness.Gui->AddGuiWindow(mLauncher);
    }
    // The window leaves the Gui first and the bridges are cleared after it, so neither bridge
    // still points at a harness object when the members are destroyed after this body.
    ~LauncherWindowTest() override {
        mHarness.Gui->RemoveGuiWindow(mLauncher->GetName());
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
    }

    // Reads the file on disk, not the variables in memory, so a value shows up here only after a
    // save.
    std::string SettingsFile() const { return mHarness.Dir.Read("korvane.cfg.json"); }

    // Members are destroyed from the bottom up, so the harness stays first and the launcher last:
    // the launcher is given pointers to everything between them.
    KorvaneTest::GuiHarness mHarness;
    L::LauncherSettings mSettings;
    bool mStart = false;
    bool mQuit = false;
    bool mRestart = false;
    std::shared_ptr<ProbeLauncher> mLauncher;
};

// Inside the frame the padding is expected divided by the font scale: 6 / 1.5 = 4 and 9 / 1.5 = 6.
// Afterwards the style is compared with EXPECT_EQ, because it has to come back exactly and not
// merely rounded.
TEST_F(LauncherWindowTest, ItDrawsAtFontScaleOneAndGivesTheStyleBackUnchanged) {
    ImGuiStyle& style = ImGui::GetStyle();
    style.FontScaleMain = 1.5f;
    style.FramePadding = ImVec2(6.0f, 9.0f);
    const ImVec2 padding = style.FramePadding;
    const float rounding = style.WindowRounding;
    mHarness.Frame();
    EXPECT_FLOAT_EQ(mLauncher->seenFontScale, 1.0f);
    EXPECT_FLOAT_EQ(mLauncher->seenPadding.x, 4.0f);
    EXPECT_FLOAT_EQ(mLauncher->seenPadding.y, 6.0f);
    EXPECT_EQ(style.FontScaleMain, 1.5f);
    EXPECT_EQ(style.FramePadding.x, padding.x);
    EXPECT_EQ(style.FramePadding.y, padding.y);
    EXPECT_EQ(style.WindowRounding, rounding);

    // The 1280 x 720 viewport of the headless host holds the design area by its width.
    EXPECT_FLOAT_EQ(mLauncher->seenScale, 1280.0f / 1060.0f);
    EXPECT_FLOAT_EQ(mLauncher->seenOrigin.x, 0.0f);
    // The scaled design area is about 671.4 high, so the remaining 48.6 is split into two margins
    // of about 24.3.
    EXPECT_NEAR(mLauncher->seenOrigin.y, (720.0f - 556.0f * 1280.0f / 1060.0f) / 2.0f, 1e-3);
}

TEST_F(LauncherWindowTest, TestSwitchesOpenTheirPagesOnceAndTheFirstOpenPageIsDrawn) {
    ScopedEnv graphics("PORT_LAUNCHER_OPEN_GRAPHICS", "");
    // The value 0 still opens the page, so it does not switch this off. Both variables are set
    // after the launcher was built, which is why the page is still Cards until a frame has run.
    ScopedEnv sound("PORT_LAUNCHER_OPEN_SOUND", "0");
    EXPECT_EQ(mLauncher->CurrentDesktopPage(), L::DesktopPage::Cards);
    mHarness.Frame();
    EXPECT_EQ(mLauncher->CurrentDesktopPage(), L::DesktopPage::Graphics) << "graphics comes before sound";
    mLauncher->CloseGraphics();
    mHarness.Frame();
    // The second frame shows that the variable, still set, does not open the graphics page again.
    mHarness.Frame();
    EXPECT_EQ(mLauncher->CurrentDesktopPage(), L::DesktopPage::Sound) << "a closed page stays closed";
}

TEST_F(LauncherWindowTest, OnlyAFrameThatChangedASettingSavesTheSettings) {
    mHarness.Frame();
    // Held in memory only: a save of the settings would write it out.
    CVarSetInteger("gTest.Marker", 7);
    mHarness.Frame();
    mHarness.Frame();
    EXPECT_EQ(SettingsFile().find("Marker"), std::string::npos);
}

TEST_F(LauncherWindowTest, FirstRunTuningAppliesTheAdviceOnceAndSaves) {
    ScopedEnv gpu("PORT_DEBUG_GPU", "Test Graphics 5000,integrated,2048");
    CVarSetInteger("gPort.Resolution.Mode", 1);
    CVarSetInteger("gPort.Resolution.Upscale", 0);
    CVarSetInteger("gPort.Graphics.TunePending", 1);
    const L::GraphicsRecommendation advice = L::RecommendGraphics();
    // Starts as the opposite of the advice, so the check further down can only pass if the tuning
    // really wrote this setting.
    mSettings.interpolate = !advice.smoothMotion;

    testing::internal::CaptureStderr();
    mHarness.Frame();
    const std::string err = testing::internal::GetCapturedStderr();

    // The fallback of -1 comes back only if the variable is gone; a request reset to 0 would fail
    // here.
    EXPECT_EQ(CVarGetInteger("gPort.Graphics.TunePending", -1), -1) << "the request is used up";
    const ResolutionSettings resolution = Port_GetResolutionSettings();
    EXPECT_EQ(resolution.mode, advice.resolutionMode);
    // The mode decides which field carries the recommended value: 1 the multiple, 2 the height.
    // Other modes have no value to compare.
    if (advice.resolutionMode == 1) {
        EXPECT_EQ(resolution.multiple, advice.resolutionValue);
    } else if (advice.resolutionMode == 2) {
        EXPECT_EQ(resolution.height, advice.resolutionValue);
    }
    EXPECT_EQ(resolution.upscale, 2);
    EXPECT_EQ(CVarGetInteger("gMSAAValue", -1), advice.samples);
    EXPECT_EQ(mSettings.interpolate, advice.smoothMotion);
    const std::string description = L::DescribeGraphicsRecommendation(L::QueryGraphicsInfo(), advice);
    EXPECT_NE(err.find("[graphics] for this computer: " + description + " (graphics memory 2.0 GB, system "),
              std::string::npos)
        << err;
    EXPECT_NE(SettingsFile().find("\"Interpolate\""), std::string::npos) << "the launcher settings were saved";

    // Once: a changed resolution stays as the user sets it afterwards.
    CVarSetInteger("gPort.Resolution.Mode", 0);
    mHarness.Frame();
    EXPECT_EQ(Port_GetResolutionSettings().mode, 0);
}

} // namespace
