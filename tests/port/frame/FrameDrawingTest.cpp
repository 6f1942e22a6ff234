/*
 * Checks what drawing a game frame does to the window, the renderer and the host windows, all of
 * them fakes that record their calls. A test sets the fakes' answers, the retrace count or the
 * clock, draws a small list, and then compares the recorded calls or the lines on stderr. The
 * debugging switches come from environment variables and act when the retrace count reaches their
 * frame. Time moves only when a test adds to the clock, so frame rates and pacing figures come out
 * exact.
 */
#include "FrameFakes.h"

#include "game/core/Application.h"
#include "port/engine/HookInstallation.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/TranslationArena.h"

#include "support/DisplayListBuilder.h"

namespace {

using FrameTest::sNow;
using KorvaneTest::ScopedEnv;

// The test clock counts nanoseconds.
constexpr std::int64_t kMillisecond = 1'000'000;

class FrameDrawing : public FrameTest::FrameFixture {
  protected:
    FrameDrawing() {
        Port::ResetArenaForTests();
        list.Op(0xE7).EndDl();
    }
    ~FrameDrawing() override { Port::ResetArenaForTests(); }

    // The count is stored first because the switches compare their frame with it during the draw.
    bool DrawAt(std::uint64_t retrace) {
        Port::StoreRetraceCount(retrace);
        return Port_DrawGameFrame(list.Data());
    }
    std::uint64_t ArenaFrames() const { return Port::GetArenaStatistics().frame; }

    KorvaneTest::DisplayListBuilder list;
};

TEST_F(FrameDrawing, DrawsWhenStartedReadyOrNeededAndEndsTheArenaFrameEitherWay) {
    struct Case {
        bool started, ready, interpreter, must;
        bool drawn;
    };
    // A frame is drawn if it has been started, the window is ready or the list must be drawn, but
    // the last case shows that a list that must be drawn is still skipped without an interpreter.
    const Case cases[] = {
        {false, true, true, false, true},   {true, false, true, false, true},
        {false, false, true, true, true},   {false, false, true, false, false},
        {false, false, false, true, false},
    };
    for (const Case& c : cases) {
        renderer.calls.clear();
        renderer.frameStarted = c.started;
        window->ready = c.ready;
        renderer.interpreter = c.interpreter;
        renderer.mustDraw = c.must;
        const std::uint64_t before = ArenaFrames();
        // A skipped frame also returns true: the result tells whether the window is still running,
        // as the check after the loop shows.
        EXPECT_TRUE(Port_DrawGameFrame(list.Data()));
        const bool drawn = std::count(renderer.calls.begin(), renderer.calls.end(), "draw") == 1;
        EXPECT_EQ(drawn, c.drawn) << c.started << c.ready << c.interpreter << c.must;
        EXPECT_EQ(ArenaFrames(), before + 1);
    }
    window->mRunning = false;
    EXPECT_FALSE(Port_DrawGameFrame(list.Data()));
}

TEST_F(FrameDrawing, AGameFrameHandlesEventsStartsTheFrameAndDrawsTheList) {
    EXPECT_TRUE(Port_DrawGameFrame(list.Data()));
    EXPECT_EQ(window->calls, (std::vector<std::string>{"events", "start"}));
    ASSERT_EQ(renderer.drawnLists.size(), 1u);
    EXPECT_EQ(renderer.drawnLists[0], list.Data());
    EXPECT_EQ(renderer.targetFps, std::vector<int>{60});
}

TEST_F(FrameDrawing, InBetweenPicturesNeedTheInterpreterAndCarryTheirMarkers) {
    bool markedWhileDrawn = false;
    // The markers have to be looked at during the draw, since they are cleared again before the
    // call returns.
    renderer.onDraw = [&] { markedWhileDrawn = renderer.inBetween && renderer.capture; };
    EXPECT_TRUE(Port_DrawAndPresent(list.Data(), nullptr, true, true));
    EXPECT_TRUE(markedWhileDrawn);
    EXPECT_FALSE(renderer.inBetween);
    EXPECT_EQ(window->calls, std::vector<std::string>{"start"}) << "no events, no debugging switches";
    renderer.interpreter = false;
    EXPECT_FALSE(Port_DrawAndPresent(list.Data(), nullptr, true, false));
}

TEST(FrameRateTarget, SixtyOrTheSpeedTimesSixtyCapped) {
    // Half speed would give 30 and is raised to 60; 1.5 gives 90; 1e9 would give 60,000,000,000,
    // more than an int holds, and is cut to 1,000,000.
    const std::pair<double, int> cases[] = {{0.5, 60}, {1.0, 60}, {1.5, 90}, {4.0, 240}, {1e9, 1'000'000}};
    for (const auto& [speed, fps] : cases) {
        EXPECT_EQ(Port::TargetFpsForSpeed(speed), fps) << speed;
    }
}

TEST_F(FrameDrawing, TheFrameRateTargetFollowsTheGameSpeed) {
    ScopedEnv speed("PORT_SPEED", "4");
    // The fixture has already reset the runtime once, before the variable was set, so it is reset
    // again ahead of the first draw.
    Port::ResetRuntimeForTests();
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(renderer.targetFps, std::vector<int>{240});
}

TEST_F(FrameDrawing, ReappliesTheAspectOnlyWhenItChangesAfterTheFirstDraw) {
    Port_DrawGameFrame(list.Data());
    EXPECT_TRUE(window->resolutionMultipliers.empty()) << "the first draw only notes the aspect";
    CVarSetInteger("gPort.Aspect", 1);
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(window->resolutionMultipliers.size(), 1u);
    EXPECT_EQ(CVarGetFloat("gAdvancedResolution.AspectRatioX", 0.0f), 16.0f);
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(window->resolutionMultipliers.size(), 1u);
    // The forced aspect wins over the console variable, and its 1 is not the variable's 1: the
    // variable gave a width of 16, this gives 4.
    Port_SetForcedAspect(1);
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(window->resolutionMultipliers.size(), 2u);
    EXPECT_EQ(CVarGetFloat("gAdvancedResolution.AspectRatioX", 0.0f), 4.0f);
}

TEST_F(FrameDrawing, ResizesOneEntryPerDrawnFrameWhenItsRetraceHasCome) {
    // Entries are used up in order, one for each draw that finds the next one due: nothing at 99,
    // the first at 250, the second at 251, and none left at 252.
    ScopedEnv resize("PORT_DEBUG_RESIZE", "100:640x480,200:1280x720");
    testing::internal::CaptureStderr();
    DrawAt(99);
    DrawAt(250); // both are due: only the first is used
    DrawAt(251);
    DrawAt(252);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[resize] window -> 640x480 at frame 250\n[resize] window -> 1280x720 at frame 251\n");
    EXPECT_EQ(std::count_if(window->calls.begin(), window->calls.end(),
                            [](const std::string& call) { return call.starts_with("resize"); }),
              2);
    EXPECT_EQ(window->mWidth, 1280u);
}

TEST_F(FrameDrawing, QuitsOnceAtItsRetrace) {
    ScopedEnv quit("PORT_QUIT_AT", "50");
    testing::internal::CaptureStderr();
    DrawAt(49);
    DrawAt(50);
    // Past the frame as well, but the quit has already been pushed and isn't repeated.
    DrawAt(51);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[quit] window close at frame 50\n");
    EXPECT_EQ(hostWindows.calls, std::vector<std::string>{"quit"});
}

TEST_F(FrameDrawing, MinimisesAndRestoresTheFirstWindowOrSaysHowToUseTheSwitch) {
    // The switch acts on the first host window, so the fake must report one.
    hostWindows.hasWindow = true;
    {
        ScopedEnv minimize("PORT_DEBUG_MINIMIZE", "10:20");
        testing::internal::CaptureStderr();
        for (const std::uint64_t retrace : {5, 10, 15, 20, 30}) {
            DrawAt(retrace);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[minimize] window minimized at frame 10\n[minimize] window restored at frame 20\n");
        EXPECT_EQ(hostWindows.calls, (std::vector<std::string>{"minimize", "restore"}));
    }
    // The switch was already taken up by the draws above; the reset makes the next draw look at
    // the new value.
    Port::ResetFrameDrawingForTests();
    hostWindows.calls.clear();
    ScopedEnv minimize("PORT_DEBUG_MINIMIZE", "soon");
    testing::internal::CaptureStderr();
    DrawAt(1);
    // A second draw with the same malformed value shows that the usage line is printed once.
    DrawAt(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[minimize] PORT_DEBUG_MINIMIZE=<frame>:<restore frame>\n");
    EXPECT_TRUE(hostWindows.calls.empty());
}

TEST_F(FrameDrawing, PutsTheFrameRateIntoTheTitlesAtMostTwiceASecond) {
    for (int i = 0; i < 30; ++i) {
        // Draws fall at 0, 20, 40 ms and so on. After the title at 500 ms the last four reach only
        // 580 ms, too soon for another.
        Port_DrawGameFrame(list.Data());
        sNow += 20 * kMillisecond;
    }
    // The count starts at the first draw; the 26th draw comes 500 ms later: 26 frames in 0.5 s.
    EXPECT_EQ(hostWindows.titles, std::vector<std::string>{"Korvane - 52.0 FPS"});
}

TEST_F(FrameDrawing, TracesSlowPresentsWithThePacingSwitch) {
    ScopedEnv trace("PORT_TRACE_PACING", "1");
    // Time passes only inside the draw, so the whole 25 ms counts both as draw time and as time
    // since the last present. The second draw takes 5 ms and leaves no line.
    renderer.onDraw = [] { sNow += 25 * kMillisecond; };
    Port::StoreRetraceCount(7);
    testing::internal::CaptureStderr();
    Port_DrawGameFrame(list.Data());
    renderer.onDraw = [] { sNow += 5 * kMillisecond; };
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[present] frame 7: 25.0 ms since the last present (draw 25.0 ms)\n");
}

TEST_F(FrameDrawing, LogsTheDrawOfAPendingStopShot) {
    ScopedEnv drawLog("PORT_DRAWLOG", "1");
    Port_DrawGameFrame(list.Data());
    Port_RequestStopShot(12);
    Port::StoreRetraceCount(12);
    testing::internal::CaptureStderr();
    Port_DrawGameFrame(list.Data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[draw-frame] route=12 vi=12\n");
    // Each draw sets the log switch before drawing and clears it afterwards, giving two entries a
    // draw; only the draw at the requested frame turns it on.
    EXPECT_EQ(renderer.drawLog, (std::vector<bool>{false, false, true, false}));
}

TEST_F(FrameDrawing, TheApplicationInstallsTheseFunctionsAsTheFrameRunnersHooks) {
    Port::ResetFrameHooksForTests();
    EXPECT_NE(Port::GetFrameHooks().drawGameFrame, &Port_DrawGameFrame);
    Port::InstallApplicationHooks();
    // The hooks are copied so that the installation can be undone before the checks, and a failed
    // check leaves nothing behind for later tests.
    const Port::FrameHooks hooks = Port::GetFrameHooks();
    Port::ResetFrameHooksForTests();
    Port_InstallApplicationHooks(nullptr);
    Game_InstallApplication(nullptr);
    EXPECT_EQ(hooks.drawGameFrame, &Port_DrawGameFrame);
    EXPECT_EQ(hooks.mustDrawFrame, &Port_MustDrawFrame);
    EXPECT_EQ(hooks.requestStopShot, &Port_RequestStopShot);
    EXPECT_EQ(hooks.runJpegTask, Port::RuntimeFrameHooks().runJpegTask);
    renderer.mustDraw = true;
    EXPECT_TRUE(Port_MustDrawFrame(list.Data()));
    renderer.interpreter = false;
    EXPECT_FALSE(Port_MustDrawFrame(list.Data()));
}

TEST_F(FrameDrawing, RunsCommandsIntoAStartedFrameAndEndsIt) {
    EXPECT_TRUE(Port_RunFrameCommands(list.Data(), nullptr));
    EXPECT_TRUE(renderer.frameStarted);
    Port_EndStartedFrame();
    // The first call cleared the started flag, so this one finds no frame to end and adds no
    // second "end".
    Port_EndStartedFrame();
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"run", "end"}));
    int width = -1;
    int height = -1;
    Port_GetGamePictureSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

} // namespace
