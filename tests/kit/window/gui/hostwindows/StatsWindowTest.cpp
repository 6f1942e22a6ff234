/*
 * Checks that the GUI host creates its statistics and device handler windows, keeps ones added
 * earlier under the same names, and shows the right figures. The host is initialised with
 * variables or windows already in place, then frames are run and ImGui's windows are inspected.
 * For the figures, a GUI with a chosen time step runs the frames while a probe window captures the
 * statistics text from inside each one.
 */
#include "kit/window/gui/StatsWindow.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/window/gui/SDLAddRemoveDeviceEventHandler.h"

#include "../TestWindows.h"
#include "support/GuiHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;
using KorvaneTest::RecordingWindow;

// Frames of a time step the test chooses.
class TimedGui : public KorvaneTest::HeadlessGui {
  public:
    // The base call comes first so that its own time step is overwritten; ImGui reads DeltaTime
    // when the frame begins.
    void PlatformNewFrame() override {
        HeadlessGui::PlatformNewFrame();
        ImGui::GetIO().DeltaTime = NextDelta;
    }
    float NextDelta = 1.0f / 60.0f;
};

} // namespace

TEST(StatsWindow, TheGuiHostMakesItsOwnHiddenWindows) {
    GuiHarness harness;
    // Set before Init, so that the handler is already visible when the host has made it.
    harness.ConsoleVariables->SetInteger("gOpenWindows.SDLAddRemoveDeviceEventHandler", 1);
    harness.Init();
    const auto stats = std::dynamic_pointer_cast<Kit::StatsWindow>(harness.Gui->GetGuiWindow("Stats"));
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->IsVisible());
    EXPECT_EQ(stats->GetWindow(), harness.Window);
    const auto handler = std::dynamic_pointer_cast<Kit::SDLAddRemoveDeviceEventHandler>(
        harness.Gui->GetGuiWindow("SDLAddRemoveDeviceEventHandler"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetWindow(), harness.Window);

    // The handler's variable shows it, as an empty window; the statistics stay hidden.
    EXPECT_TRUE(handler->IsVisible());
    harness.Frame();
    const ImGuiWindow* handlerWindow = ImGui::FindWindowByName("SDLAddRemoveDeviceEventHandler");
    ASSERT_NE(handlerWindow, nullptr);
    EXPECT_TRUE(handlerWindow->Active);
    // Null means that the window has never been submitted, which is stronger than being inactive
    // now.
    EXPECT_EQ(ImGui::FindWindowByName("Stats"), nullptr);

    stats->Show();
    // Show also writes the window's variable, so the setting and the visible state stay in step.
    EXPECT_EQ(harness.ConsoleVariables->GetInteger("gStatsEnabled", 0), 1);
    harness.Frame();
    EXPECT_NE(ImGui::FindWindowByName("Stats"), nullptr);
}

// Both names are taken before Init, and the pointer comparison shows that the host leaves those
// objects in place.
TEST(StatsWindow, WindowsOfTheSameNamesAddedEarlierAreKept) {
    std::vector<std::string> log;
    GuiHarness harness;
    auto stats = std::make_shared<RecordingWindow>(log, "", false, "Stats");
    auto handler = std::make_shared<RecordingWindow>(log, "", false, "SDLAddRemoveDeviceEventHandler");
    harness.Gui->AddGuiWindow(stats);
    harness.Gui->AddGuiWindow(handler);
    harness.Init();
    EXPECT_EQ(harness.Gui->GetGuiWindow("Stats"), stats);
    EXPECT_EQ(harness.Gui->GetGuiWindow("SDLAddRemoveDeviceEventHandler"), handler);
}

TEST(StatsWindow, ShowsThePlatformAndTheLastFrameTime) {
    std::vector<std::string> log;
    auto gui = std::make_shared<TimedGui>();
    GuiHarness harness(nullptr, gui);
    auto probe = std::make_shared<RecordingWindow>(log, "", true, "Probe");
    std::string shown;
    // Runs while the probe is being drawn, since ImGui can log widget text only within a frame.
    // The hidden statistics window is drawn by a direct call, and the buffer is copied before
    // LogFinish, which empties it. Each frame overwrites shown, so it holds the latest one.
    probe->Action = [&](RecordingWindow&) {
        ImGui::LogToBuffer();
        std::static_pointer_cast<Kit::StatsWindow>(harness.Gui->GetGuiWindow("Stats"))->DrawElement();
        shown = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
    };
    harness.Gui->AddGuiWindow(probe);
    harness.Init();
    // ImGui averages its rate over the last 60 frames, so 120 equal steps fill that span
    // completely: 1/60 s is 16.667 ms and 60.0 FPS.
    for (int frame = 0; frame < 120; ++frame) {
        harness.Frame();
    }
    EXPECT_NE(shown.find("Platform: Linux"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Status: 16.667 ms/frame (60.0 FPS)"), std::string::npos) << shown;

    // One slow frame: its own time, beside a rate that is still averaged over many frames.
    gui->NextDelta = 0.1f;
    // The average now spans 59 steps of 1/60 s and one of 0.1 s, about 1.083 s for 60 frames, or
    // roughly 55.4 FPS.
    harness.Frame();
    char rate[32];
    std::snprintf(rate, sizeof(rate), "%0.1f", ImGui::GetIO().Framerate);
    EXPECT_NE(shown.find(std::string("Status: 100.000 ms/frame (") + rate + " FPS)"), std::string::npos)
        << shown;
    // 10.0 would be the rate of the slow frame alone, so this rules out a figure derived from one
    // step.
    EXPECT_STRNE(rate, "10.0");
}

TEST(StatsWindow, SaysWhenItIsDestroyed) {
    KorvaneTest::LogCapture log;
    // The temporary pointer is the sole owner, so reset destroys the window at once, while the log
    // capture above is already listening.
    std::make_shared<Kit::StatsWindow>("gStatsEnabled", "Stats").reset();
    EXPECT_TRUE(log.HasLine("trace", "destruct stats window")) << log.Text();
    EXPECT_TRUE(log.Contains("StatsWindow.cpp")) << log.Text();
}
