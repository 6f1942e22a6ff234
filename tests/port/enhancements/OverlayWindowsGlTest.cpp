// The overlay windows in the real render window: created once, and the summary bars making both
// of the card models' frame buffers on their first frame.

#include "port/enhancements/Enhancements.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/OverlayWindows.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "orro/Orro3dWindow.h"
#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using KorvaneTest::ScopedEnv;

TEST(OverlayWindowsGl, TheWindowsAreAddedOnceAndTheBarsMakeTheirFrameBuffers) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::TempDir home;
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    ScopedEnv backend("PORT_SAFE_MODE", "1");
    ScopedEnv bars("PORT_SUMMARY_BARS", "1");
    Port::Enhancements::ResetOverlayWindowsForTests();
    {
        KorvaneTest::StartupRenderWindow startup;
        ASSERT_TRUE(Init());
        const std::shared_ptr<Kit::Gui> gui = startup.Window->GetGui();
        Port::Enhancements::CreateWindows(gui);
        const std::shared_ptr<Kit::GuiWindow> summary = gui->GetGuiWindow("Summary bars");
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->IsVisible());
        EXPECT_NE(gui->GetGuiWindow("Trainer memory"), nullptr);
        EXPECT_NE(gui->GetGuiWindow("Trial Cup seed"), nullptr);
        Port::Enhancements::CreateWindows(gui);
        EXPECT_EQ(gui->GetGuiWindow("Summary bars"), summary) << "a second call adds nothing";

        Orro::DisplayCommand guiOnly[1] = {{0xDF000000u, 0}};
        startup.Window->DrawFrame(guiOnly, {});
        const std::int32_t first = Enh_GetSummaryBarsTarget(0);
        const std::int32_t second = Enh_GetSummaryBarsTarget(1);
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
        EXPECT_NE(first, second);
        startup.Window->DrawFrame(guiOnly, {});
        EXPECT_EQ(Enh_GetSummaryBarsTarget(0), first) << "made once";
    }
    Port::Enhancements::ResetOverlayWindowsForTests();
}

} // namespace
