// The desktop bottom bar on a GUI host without platform: clicks on its page buttons, chips,
// checkboxes and PLAY, the Enter key, and the dialogs its ROM and save buttons ask for.

#include "LauncherHarness.h"
#include "TitledGameImage.h"

#include "kit/window/Window.h"
#include "port/launcher/StartChecks.h"
#include "port/RomCheck.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;

std::vector<std::string> sShown;
void RecordShown(const L::DialogFilters& filters, const std::string& location) {
    sShown.push_back(std::string(filters.first.name) + "|" + location);
}

class LauncherBottomBar : public KorvaneTest::LauncherFixture {
  protected:
    LauncherBottomBar() {
        sShown.clear();
        L::SetFileDialogShowerForTests(RecordShown);
        Port::SetAcceptedRomDigestsForTests({});
    }
    ~LauncherBottomBar() override { Port::SetAcceptedRomDigestsForTests({}); }

    // A file the ROM check takes with PORT_ANY_ROM: big-endian, with the game's title.
    void ChooseGoodRom() {
        Settings.rom = Harness.Dir.Write("velodra.z64", KorvaneTest::TitledGameImage()).native();
        Settings.save = (Harness.Dir / "saves/korvane.flash").native();
        ASSERT_EQ(L::CheckRom(Settings), "");
    }

    ScopedEnv mAnyRom{"PORT_ANY_ROM", "1"};
};

TEST_F(LauncherBottomBar, PageButtonsToggleOnePageAtATime) {
    const float graphics = 390.0f;
    const float sound = 282.0f;
    Click(graphics, 539.0f);
    EXPECT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Graphics);
    Click(graphics, 539.0f);
    EXPECT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Cards) << "a second click returns to the cards";
    Click(graphics, 539.0f);
    Launcher->mProgressOpen = false;
    Launcher->mCheatsOpen = true;
    Click(sound, 539.0f);
    EXPECT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Sound) << "every other page closes";
    EXPECT_FALSE(Launcher->mGraphicsOpen);
    EXPECT_FALSE(Launcher->mCheatsOpen);

    // The enhancements page's "Done" closes it.
    Click(622.0f, 539.0f);
    EXPECT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Enhancements);
    Click(1028.0f - 92.0f + 47.0f, 58.0f + 9.0f + 13.0f);
    EXPECT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Cards);
}

TEST_F(LauncherBottomBar, ChipsChangeTheSavedShapeAndRenderer) {
    Harness.Window->AddAvailableWindowBackend(Kit::WindowBackend::OpenGl);
    Harness.Window->SetWindowBackend(Kit::WindowBackend::OpenGl);
    Settings.renderer = 2;
    Click(826.0f, 539.0f);
    EXPECT_EQ(Settings.aspect, 1);
    EXPECT_EQ(CVarGetInteger("gPort.Aspect", -1), 1) << "saved at the end of the frame";
    Click(770.0f, 539.0f);
    EXPECT_EQ(CVarGetInteger("gPort.Aspect", -1), 0);

    // OpenGL in use, Vulkan always offered: the chip steps 2, 4, 2; Restart shows only under 4.
    const struct {
        int renderer;
        bool restartShown;
    } steps[] = {{4, true}, {2, false}, {4, true}};
    for (const auto& step : steps) {
        Restart = false;
        Click(780.0f, 468.0f);
        EXPECT_EQ(Settings.renderer, step.renderer);
        EXPECT_EQ(CVarGetInteger("gLauncher.Renderer", -1), step.renderer);
        Click(780.0f, 498.0f);
        EXPECT_EQ(Restart, step.restartShown) << step.renderer;
    }
}

TEST_F(LauncherBottomBar, DebugOffClearsTheCheatsAndClosesTheirPages) {
    Settings.debug = true;
    CVarSetInteger("gCheats.InfiniteHp", 1);
    Launcher->mCheatsOpen = true;
    Launcher->mCheatCodesLoaded = true;
    Click(172.0f, 536.0f);
    EXPECT_FALSE(Settings.debug);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), -1);
    EXPECT_FALSE(Launcher->mCheatsOpen);
    EXPECT_FALSE(Launcher->mCheatCodesLoaded);
    EXPECT_EQ(CVarGetInteger("gLauncher.Debug", -1), 0);

    // Turning it on clears nothing.
    CVarSetInteger("gCheats.InfiniteHp", 1);
    Click(172.0f, 536.0f);
    EXPECT_TRUE(Settings.debug);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), 1);
}

TEST_F(LauncherBottomBar, PlayAndEnterStartOnlyWithAGoodRomAndNoPageOpen) {
    const float playX = 1060.0f - 206.0f + 91.0f;
    Click(playX, 485.0f);
    Harness.Frame({ImGuiKey_Enter});
    EXPECT_FALSE(Start) << "no ROM: PLAY is disabled and Enter does nothing";

    ChooseGoodRom();
    Launcher->mSoundOpen = true;
    Harness.Frame({ImGuiKey_Enter});
    EXPECT_FALSE(Start) << "a page is open";
    Launcher->mSoundOpen = false;
    Harness.Frame({ImGuiKey_KeypadEnter});
    EXPECT_TRUE(Start);

    Start = false;
    Click(playX, 485.0f);
    EXPECT_TRUE(Start);

    // Escape leaves a page with the ring shown; an Enter in the next frame, while the focus goes to
    // the player cards' first control, is that control's, not PLAY's.
    Start = false;
    Click(282.0f, 539.0f);
    Harness.Frame({ImGuiKey_Tab});
    Harness.Frame();
    Harness.Frame({ImGuiKey_Escape});
    ASSERT_EQ(Launcher->CurrentDesktopPage(), L::DesktopPage::Cards);
    Harness.Frame({ImGuiKey_Enter});
    Harness.Frame();
    EXPECT_FALSE(Start);
}

TEST_F(LauncherBottomBar, TheRomAndSaveButtonsAskForTheirFiles) {
    Click(202.0f, 509.0f);
    ASSERT_EQ(sShown.size(), 1u);
    EXPECT_EQ(sShown[0], "Vantix ROM (.z64)|");
    L::ForgetFileDialogRequest();
    Settings.save = "/saves/mine/korvane.flash";
    Click(500.0f, 509.0f);
    ASSERT_EQ(sShown.size(), 2u);
    EXPECT_EQ(sShown[1], "Vantix cartridge save|/saves/mine");
}

} // namespace

namespace {

// On a small window every tooltip that Tab brings up beside its control (the bar's long ones,
// the language button's longest of all) wraps: its text stays inside the window, never cut off.
TEST_F(LauncherBottomBar, TooltipsForTheKeyboardFocusStayInsideASmallWindow) {
    Harness.Gui->DisplaySize = ImVec2(480.0f, 270.0f);
    Harness.Frame();
    int shown = 0;
    float widest = 0.0f;
    for (int tab = 0; tab < 60; ++tab) {
        Harness.Frame({ImGuiKey_Tab});
        // The focus moves at the next frame; a tooltip is sized in the frame it appears.
        Harness.Frame();
        Harness.Frame();
        const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
        if (tooltip == nullptr || !tooltip->Active) {
            continue;
        }
        ++shown;
        widest = std::max(widest, tooltip->Size.x);
        EXPECT_GE(tooltip->Pos.x, 0.0f) << "Tab " << tab;
        EXPECT_LE(tooltip->Pos.x + tooltip->Size.x, 480.0f) << "Tab " << tab;
        EXPECT_GE(tooltip->Pos.y, 0.0f) << "Tab " << tab;
        EXPECT_LE(tooltip->Pos.y + tooltip->Size.y, 270.0f) << "Tab " << tab;
        // The library keeps the window inside; the text must fit in it rather than be cut at its edge.
        EXPECT_LE(tooltip->ContentSize.x + 2.0f * tooltip->WindowPadding.x, tooltip->Size.x) << "Tab " << tab;
    }
    EXPECT_GE(shown, 5) << "the bar's controls with tooltips were reached";
    EXPECT_GT(widest, 400.0f) << "a long one wraps at the window's width, not before";
}

} // namespace
