// The launcher's Enhancements page on a headless GUI: the tab the test switch opens, the
// continues-glitch confirmation, and the Stat Exp editor's crossings and handheld steps.

#include "LauncherHarness.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/launcher/LauncherWindow.h"
#include "support/TempDir.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;
using Port::Launcher::SetHandheldModeForTests;

class EnhancementsPage : public KorvaneTest::LauncherFixture {
  protected:
    ~EnhancementsPage() override { SetHandheldModeForTests(std::nullopt); }

    void Open(int tab) {
        Launcher->mEnhancementsOpen = true;
        Launcher->mEnhancementsTabFromEnv = true;
        Launcher->mEnhancementsTab = tab;
        Harness.Frame();
    }

    // A click at a point of the screen rather than of the design.
    void ClickScreen(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.AddMousePosEvent(at.x, at.y);
        Harness.Frame();
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
        Harness.Frame();
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
        Harness.Frame();
    }

    // Opens the preset list of the field at design row y and picks preset 0..6 from it.
    void PickPreset(float y, int preset) {
        Click(260.0f + 60.0f, y + 13.0f);
        // The list lays itself out in the frame after it opens.
        Harness.Frame();
        ImGuiWindow* popup = nullptr;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && std::string(window->Name).rfind("##Combo_", 0) == 0) {
                popup = window;
            }
        }
        ASSERT_NE(popup, nullptr) << "the list is open";
        // Seven entries, one spacing between each two.
        const float line = (popup->ContentSize.y + ImGui::GetStyle().ItemSpacing.y) / 7.0f;
        const ImVec2 start = popup->DC.CursorStartPos;
        ClickScreen(ImVec2(start.x + 10.0f, start.y + line * static_cast<float>(preset) + line / 2.0f));
    }

    static StatExpSetting Setting(int side) {
        StatExpSetting s{};
        Enh_GetStatExp(side, &s);
        return s;
    }

    ScopedEnv mStatExp{"PORT_STATEXP", std::nullopt};
    ScopedEnv mGlitch{"PORT_CONTINUE_GLITCH_FIX", std::nullopt};
};

// The switch is read once per window: 7 is the last tab, -2 or a text the first; a later click
// sticks.
TEST_F(EnhancementsPage, TheTestSwitchChoosesTheFirstTabOnce) {
    struct Case {
        const char* value;
        int tab;
    };
    for (const Case c : {Case{"7", 3}, Case{"-2", 0}, Case{"abc", 0}, Case{"2", 2}}) {
        ScopedEnv page("PORT_LAUNCHER_ENHANCEMENTS_PAGE", c.value);
        Launcher->mEnhancementsTabFromEnv = false;
        Launcher->mEnhancementsTab = 1;
        Launcher->mEnhancementsOpen = true;
        Harness.Frame();
        EXPECT_EQ(Launcher->mEnhancementsTab, c.tab) << c.value;
    }
    ScopedEnv page("PORT_LAUNCHER_ENHANCEMENTS_PAGE", "3");
    Click(30.0f + 114.0f + 55.0f, 58.0f + 56.0f + 13.0f); // Gameplay
    EXPECT_EQ(Launcher->mEnhancementsTab, 1);
    Harness.Frame();
    EXPECT_EQ(Launcher->mEnhancementsTab, 1);
}

// Turning the fix off asks first; Yes stores the warning and the setting, which the switch still
// overrides on the page.
TEST_F(EnhancementsPage, TurningTheContinueFixOffAsksOnce) {
    ScopedEnv glitch("PORT_CONTINUE_GLITCH_FIX", "1");
    Open(1);
    Click(206.0f + 68.0f + 32.0f, 58.0f + 98.0f + 13.0f); // Off
    EXPECT_TRUE(Launcher->mContinueGlitchConfirm);
    EXPECT_EQ(CVarGetInteger("gEnhancements.ContinueGlitchFix", 7), 7) << "nothing stored before the answer";
    Click(40.0f + 47.0f, 58.0f + 239.0f + 14.0f); // Yes
    EXPECT_FALSE(Launcher->mContinueGlitchConfirm);
    EXPECT_EQ(CVarGetInteger("gEnhancements.ContinueGlitchWarned", 0), 1);
    EXPECT_EQ(CVarGetInteger("gEnhancements.ContinueGlitchFix", 7), 0);
    EXPECT_EQ(Enh_GetContinueGlitchFix(), 1) << "the switch still shows On";
    Click(206.0f + 68.0f + 32.0f, 58.0f + 98.0f + 13.0f);
    EXPECT_FALSE(Launcher->mContinueGlitchConfirm) << "warned once";
}

// A bound moved across the other one takes the other along.
TEST_F(EnhancementsPage, StatExpBoundsNeverCross) {
    StatExpSetting opponent = Enh_StatExpDefault();
    opponent.maxPreset = 2; // Easy: 4096 for the opponents
    Enh_SetStatExp(0, &opponent);
    StatExpSetting rental = Enh_StatExpDefault();
    rental.maxPreset = 6;
    rental.maxCustom = 1000;
    Enh_SetStatExp(1, &rental);
    Open(2);
    PickPreset(58.0f + 140.0f + 90.0f, 4); // the opponents' minimum: Hard
    EXPECT_EQ(Setting(0).minPreset, 4);
    EXPECT_EQ(Setting(0).maxPreset, 4) << "the maximum follows";
    PickPreset(58.0f + 140.0f, 1); // the rentals' minimum: Casual, 65535
    EXPECT_EQ(Setting(1).minPreset, 1);
    EXPECT_EQ(Setting(1).maxPreset, 1) << "Custom 1000 lay below it";
    Click(30.0f + 60.0f, 58.0f + 320.0f + 13.0f); // All Vanilla
    for (int side : {0, 1}) {
        const StatExpSetting s = Setting(side);
        EXPECT_EQ(s.minPreset, 0);
        EXPECT_EQ(s.maxPreset, 0);
        EXPECT_EQ(s.maxCustom, 65535);
    }
}

TEST_F(EnhancementsPage, HandheldCustomValuesStepBy1024ToBothEnds) {
    SetHandheldModeForTests(true);
    StatExpSetting rental = Enh_StatExpDefault();
    rental.maxPreset = 6;
    rental.maxCustom = 0;
    Enh_SetStatExp(1, &rental);
    Launcher->SwitchPage(7);
    Launcher->mEnhancementsTabFromEnv = true;
    Launcher->mEnhancementsTab = 2;
    Harness.Frame();
    const float row = 62.0f + 140.0f + 40.0f;
    std::vector<int> up;
    for (int i = 0; i < 64; ++i) {
        Click(658.0f + 17.0f, row + 13.0f);
        up.push_back(Setting(1).maxCustom);
    }
    EXPECT_EQ(up.front(), 1024);
    EXPECT_EQ(up[62], 64512);
    EXPECT_EQ(up.back(), 65535);
    std::vector<int> down;
    for (int i = 0; i < 65; ++i) {
        Click(392.0f + 17.0f, row + 13.0f);
        down.push_back(Setting(1).maxCustom);
    }
    EXPECT_EQ(down.front(), 64511);
    EXPECT_EQ(down[62], 1023);
    EXPECT_EQ(down.back(), 0);
}

} // namespace
