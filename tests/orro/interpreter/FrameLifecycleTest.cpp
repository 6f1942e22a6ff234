// The frame lifecycle the render window drives: set-up, the start of a frame, finishing the
// picture, the blank frame, the end of a frame, and depth reads at a point.

#include "InterpreterFixture.h"

#include "support/FakeWindowBackend.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/core/Component.h"

#include <cstdlib>

namespace KorvaneTest {
namespace {

// The window fake writes into the backend fake's call list, so one log shows the order of calls
// across both. The destructor removes the native size from the environment, where Init reads it; a
// value left behind would change later tests in the same process.
class FrameLifecycle : public InterpreterTest {
  protected:
    FrameLifecycle() : mWindow(&mApi.Calls) {}
    ~FrameLifecycle() override {
        unsetenv("PORT_NATIVE_W");
        unsetenv("PORT_NATIVE_H");
    }

    // The output area gets the picture's size, so by default the picture fills it. With backend
    // logging off the window still adds its line, which is cleared so that a test can compare the
    // log from here on.
    void Init(std::uint32_t width = 640, std::uint32_t height = 480) {
        mInterpreter->Init(&mWindow, &mApi, "Korvane", false, width, height, 10, 20, nullptr, nullptr);
        mInterpreter->mOutputWidth = width;
        mInterpreter->mOutputHeight = height;
        if (!mApi.LogCalls) {
            mApi.Calls.clear(); // the window's line alone
        }
    }

    FakeWindowBackend mWindow;
};

TEST_F(FrameLifecycle, InitOpensTheWindowSetsUpTheBackendAndTheNativeSize) {
    mApi.LogCalls = true;
    mApi.MaxTextureSize = 16384;
    // Starts away from 4, so the last check proves that Init sets the index.
    Orro::SetMicrocodeIndex(1);
    Init();
    EXPECT_EQ(mWindow.InitTitle, "Korvane");
    EXPECT_EQ(mWindow.InitApiName, "Null");
    // The creation order decides the ids: the game framebuffer is 1, the resolve framebuffer 2.
    const std::vector<std::string> expected = {"Window.Init", "Init",
                                               "UpdateFramebufferParameters 0 640 480 1 0 1 1 1",
                                               "CreateFramebuffer", "CreateFramebuffer"};
    EXPECT_EQ(mApi.Calls, expected);
    Orro::Interpreter& in = *mInterpreter;
    EXPECT_EQ(in.mGameFramebuffer, 1);
    EXPECT_EQ(in.mMsaaResolveFramebuffer, 2);
    EXPECT_EQ(in.mPictureWidth, 640u);
    EXPECT_EQ(in.mResolutionMultiplier, 1.0f);
    EXPECT_EQ(in.mMsaaLevel, 1);
    EXPECT_EQ(in.mNativeWidth, 320);
    EXPECT_EQ(in.mNativeHeight, 240);
    // The limit of 16384 still gives a buffer side of 8192.
    EXPECT_EQ(in.mPixelBufferBytes, 8192ull * 8192 * 4);
    EXPECT_EQ(Orro::GetMicrocodeIndex(), 4u);
}

TEST_F(FrameLifecycle, InitReadsResolutionAndMsaaAndDestroyReleasesTheBuffers) {
    auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
    variables->SetFloat("gInternalResolution", 2.0f);
    variables->SetInteger("gMSAAValue", 4);
    mInterpreter->Init(&mWindow, &mApi, "Korvane", true, 640, 480, 0, 0, variables, nullptr);
    EXPECT_TRUE(mWindow.InitFullscreen);
    EXPECT_EQ(mInterpreter->mResolutionMultiplier, 2.0f);
    EXPECT_EQ(mInterpreter->mMsaaLevel, 4);
    EXPECT_EQ(mInterpreter->mConsoleVariables, variables);
    EXPECT_EQ(mInterpreter->mPixelBufferBytes, 4096ull * 4096 * 4);

    mWindow.Calls.clear();
    mApi.Calls.clear();
    mInterpreter->Destroy();
    EXPECT_EQ(mInterpreter->mPixelBuffer, nullptr);
    EXPECT_EQ(mApi.Calls, std::vector<std::string>{"Window.Destroy"});
}

TEST_F(FrameLifecycle, NativeSizeFromTheEnvironmentBelow2CountsAsUnset) {
    struct Case {
        const char* width;
        const char* height;
        std::int32_t nativeWidth, nativeHeight;
    };
    // Width and height fall back separately, to 320 and 240. Non-numeric text, 0, negatives and 1
    // count as unset; 2 is the smallest size accepted.
    const Case cases[] = {
        {"640", nullptr, 640, 240}, {"abc", "1", 320, 240}, {"0", "-5", 320, 240}, {"2", "480", 2, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " " + (c.height ? c.height : "unset"));
        setenv("PORT_NATIVE_W", c.width, 1);
        if (c.height != nullptr) {
            setenv("PORT_NATIVE_H", c.height, 1);
        } else {
            unsetenv("PORT_NATIVE_H");
        }
        Init();
        EXPECT_EQ(mInterpreter->mNativeWidth, c.nativeWidth);
        EXPECT_EQ(mInterpreter->mNativeHeight, c.nativeHeight);
    }
    // A first frame with such sizes stays finite.
    setenv("PORT_NATIVE_W", "1", 1);
    Init();
    // Init has replaced the 1 by 320, so only a direct write gets it to StartFrame.
    mInterpreter->mNativeWidth = 1; // as an unchecked setting would leave it
    mInterpreter->mFramebuffers[5] = Orro::FramebufferInfo{320, 240, 0, 0, 1, 1, true, false};
    mInterpreter->StartFrame();
    EXPECT_EQ(mInterpreter->mFramebuffers[5].appliedWidth, 320u);
    EXPECT_EQ(mInterpreter->ReadPixelDepth(1.0f, 1.0f), 0);
}

TEST_F(FrameLifecycle, StartFrameResizesFollowingFramebuffersOnlyOnAChange) {
    Init();
    Orro::Interpreter& in = *mInterpreter;
    // Framebuffer 7 follows the window: 320 x 240 in a native 320 x 240 doubles to 640 x 480.
    // Framebuffer 8 has a fixed size, already applied, so no update may be sent for it.
    in.mFramebuffers[7] = Orro::FramebufferInfo{320, 240, 0, 0, 320, 240, true, false};
    in.mFramebuffers[8] = Orro::FramebufferInfo{64, 32, 64, 32, 320, 240, false, false};
    mApi.LogCalls = true;
    in.StartFrame();
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 7 640 480 1 1 1 1 1"));
    EXPECT_EQ(mApi.CountOf("UpdateFramebufferParameters 8 "), 0u);
    EXPECT_TRUE(in.mRendersToFramebuffer);
    EXPECT_EQ(in.mWindowX, 10);
    EXPECT_EQ(in.mWindowY, 20);

    in.mPictureWidth = 1280;
    in.mPictureHeight = 960;
    mApi.Calls.clear();
    in.StartFrame();
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 7 1280 960 1 1 1 1 1"));
    EXPECT_EQ(in.mFramebuffers[7].appliedWidth, 1280u);
    mApi.Calls.clear();
    in.StartFrame();
    EXPECT_EQ(mApi.CountOf("UpdateFramebufferParameters 7 "), 0u);
    // The picture is smaller than the output area: the game framebuffer has the picture's size.
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 1 1280 960 1 1 1 1 1"));
}

TEST_F(FrameLifecycle, HistoryFramebuffersShrinkAfter91StartsUnused) {
    Init();
    Orro::Interpreter& in = *mInterpreter;
    // Raises the frame count first, as next - 91 is unsigned and must not wrap.
    for (int i = 0; i < 100; ++i) {
        in.StartFrame();
    }
    const std::uint64_t next = Orro::GetStartOfFrameCount() + 1;
    // Id, sample count, frame of last use. At the coming start 5 is 90 frames old and keeps the
    // picture's size, while 6, at 91, shrinks to 1 x 1. Entry 9, with zeroes, gets no update.
    in.mHistoryFramebuffers = {{5, 1, next - 90}, {6, 1, next - 91}, {9, 0, 0}};
    in.mMsaaLevel = 2;
    mApi.LogCalls = true;
    in.StartFrame();
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 5 640 480 2 0 1 0 0"));
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 6 1 1 1 1 1 0 0"));
    EXPECT_EQ(mApi.CountOf("UpdateFramebufferParameters 9 "), 0u);
    EXPECT_EQ(in.mHistoryFramebuffers[0].msaa, 2);
    // 0 is recorded though the update asked for 1 sample, which tells a shrunken entry from one in
    // use without MSAA.
    EXPECT_EQ(in.mHistoryFramebuffers[1].msaa, 0);
}

TEST_F(FrameLifecycle, FinishingThePictureWithMsaa) {
    struct Case {
        const char* what;
        std::int32_t msaa;
        std::uint32_t outputWidth;
        std::vector<std::string> calls;
        std::uintptr_t texture;
        std::int32_t framebuffer;
    };
    // Only the output width separates a picture that fills the output (640) from a smaller one
    // (800). The texture is asked for only when the picture stays off-screen. The fake's texture
    // ids are the framebuffer's id plus 1000, so 1002 belongs to framebuffer 2.
    const Case cases[] = {
        {"no MSAA: the game framebuffer",
         1,
         640,
         {"StartDrawToFramebuffer 0 1", "ClearFramebuffer 1 1", "GetFramebufferTextureId 1"},
         1001,
         1},
        {"MSAA, picture fills the output: straight to the window",
         4,
         640,
         {"StartDrawToFramebuffer 0 1", "ClearFramebuffer 1 1", "ResolveMSAAColorBuffer 0 1"},
         0,
         -1},
        {"MSAA, smaller picture: the resolve framebuffer",
         4,
         800,
         {"StartDrawToFramebuffer 0 1", "ClearFramebuffer 1 1", "ResolveMSAAColorBuffer 2 1",
          "GetFramebufferTextureId 2"},
         1002,
         2},
    };
    Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Orro::Interpreter& in = *mInterpreter;
        in.mRendersToFramebuffer = 1;
        in.mMsaaLevel = c.msaa;
        in.mOutputWidth = c.outputWidth;
        // Reset so that a value from the previous case cannot pass for this one's result.
        in.mPictureTexture = 0;
        in.mPictureFramebuffer = -1;
        mApi.LogCalls = true;
        mApi.Calls.clear();
        in.FinishGamePicture();
        EXPECT_EQ(mApi.Calls, c.calls);
        EXPECT_EQ(in.mPictureTexture, c.texture);
        EXPECT_EQ(in.mPictureFramebuffer, c.framebuffer);
        mApi.LogCalls = false;
    }
    // On screen, a target left current is closed.
    mInterpreter->mRendersToFramebuffer = 0;
    mInterpreter->mDrawingToFramebuffer = 1;
    mApi.LogCalls = true;
    mApi.Calls.clear();
    mInterpreter->FinishGamePicture();
    EXPECT_EQ(mApi.Calls, std::vector<std::string>{"StartDrawToFramebuffer 0 1"});
    EXPECT_FALSE(mInterpreter->mDrawingToFramebuffer);
}

TEST_F(FrameLifecycle, StartFrameSizesTheGameFramebufferToTheWindowWhenThePictureFillsIt) {
    Init();
    mInterpreter->mMsaaLevel = 4;
    mWindow.Width = 700;
    mWindow.Height = 500;
    mApi.LogCalls = true;
    mInterpreter->StartFrame();
    // The samples will be resolved straight into the window, so the game framebuffer takes its 700
    // x 500, not the picture's 640 x 480, and framebuffer 2 is left alone.
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 1 700 500 4 0 1 1 1"));
    EXPECT_EQ(mApi.CountOf("UpdateFramebufferParameters 2 "), 0u);
    // Now the picture is smaller than the output: both the game and the resolve framebuffer get
    // its size, the latter with 1 sample.
    mInterpreter->mOutputWidth = 800;
    mInterpreter->StartFrame();
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 1 640 480 4 1 1 1 1"));
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 2 640 480 1 0 0 0 0"));
}

TEST_F(FrameLifecycle, BlankFrameClearsAndFinishesThePicture) {
    Init();
    Orro::Interpreter& in = *mInterpreter;
    in.StartFrame();
    // A depth kept from an earlier picture would be returned for the new one, so the blank frame
    // must drop requests and results alike.
    in.mDepthRequests.insert({1.0f, 2.0f});
    in.mDepthResults[{1.0f, 2.0f}] = 5;
    mApi.LogCalls = true;
    in.DrawBlankFrame();
    const std::vector<std::string> expected = {"UpdateFramebufferParameters 0 640 480 1 0 1 1 0",
                                               "StartFrame",
                                               "StartDrawToFramebuffer 1 2",
                                               "ClearFramebuffer 1 1",
                                               "StartDrawToFramebuffer 0 1",
                                               "ClearFramebuffer 1 1",
                                               "GetFramebufferTextureId 1"};
    EXPECT_EQ(mApi.Calls, expected);
    EXPECT_TRUE(in.mDepthRequests.empty());
    EXPECT_TRUE(in.mDepthResults.empty());
    EXPECT_EQ(in.mPictureFramebuffer, 1);
}

std::int64_t sClockNs = 0;
// Each read adds 1 ms, so a measured time equals the number of clock reads it spans. The counter
// is shared; set it to 0 before a run that expects absolute times.
std::int64_t SteppingClock() {
    sClockNs += 1000000;
    return sClockNs;
}

TEST_F(FrameLifecycle, EndFramePresentsInOrderAndTracesItsTimes) {
    Init();
    mApi.LogCalls = true;
    mApi.Calls.clear();
    mInterpreter->mFramesStarted = 1;
    mInterpreter->mInBetweenPicture = 1;
    setenv("PORT_TRACE_RENDER_TIMING", "1", 1);
    setenv("PORT_TRACE_RENDER_SPIKES", "1", 1);
    setenv("PORT_RENDER_SPIKE_MS", "2.5", 1);
    // Reset after the variables change, so that EndFrame sees their new values.
    Orro::EnvSwitch::ResetAllForTests();
    sClockNs = 0;
    Orro::SetMonotonicClock(SteppingClock);
    testing::internal::CaptureStderr();
    mInterpreter->EndFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PORT_TRACE_RENDER_TIMING");
    unsetenv("PORT_TRACE_RENDER_SPIKES");
    unsetenv("PORT_RENDER_SPIKE_MS");
    const std::vector<std::string> expected = {"EndFrame", "Window.SwapBuffersBegin", "OnSwapBuffersBegun",
                                               "Window.SwapBuffersEnd"};
    EXPECT_EQ(mApi.Calls, expected);
    EXPECT_EQ(mInterpreter->mFramesStarted, 0);
    EXPECT_TRUE(Orro::GetSkipReadback());
    // a = 1, b = 2, d = 3, now = 4 ms.
    EXPECT_NE(err.find("[render-end] frame 0 submit=1.00 present=2.00 swap_wait=1.00\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[render-present-spike] frame 0 submit=1.00 present=2.00 swap_wait=1.00\n"),
              std::string::npos)
        << err;

    // The companion flag turns readback on again after the first EndFrame had it skipped.
    mInterpreter->mInBetweenCompanion = 1;
    Orro::EnvSwitch::ResetAllForTests();
    mInterpreter->EndFrame();
    EXPECT_FALSE(Orro::GetSkipReadback());
}

TEST_F(FrameLifecycle, DepthReadsAskTheBackendOncePerBatchOfPoints) {
    Init();
    Orro::Interpreter& in = *mInterpreter;
    in.StartFrame(); // off-screen from here on
    mApi.LogCalls = true;
    // Answers the sum of the coordinates, so a result reveals which target point was asked for;
    // points with a first coordinate from 1000 upwards get no answer.
    mApi.DepthReader = [](const Orro::DepthPoints& points) {
        Orro::DepthValues values;
        for (const auto& p : points) {
            if (p.first < 1000.0f) {
                values[p] = static_cast<std::uint16_t>(p.first + p.second);
            }
        }
        return values;
    };
    // 640 x 480 for 320 x 240: twice in both directions, no offset off-screen.
    in.RequestPixelDepth(5.0f, 6.0f);
    EXPECT_EQ(in.ReadPixelDepth(10.0f, 20.0f), 60);
    EXPECT_EQ(in.ReadPixelDepth(10.0f, 20.0f), 60);
    EXPECT_EQ(in.ReadPixelDepth(5.0f, 6.0f), 22);
    EXPECT_EQ(mApi.Calls, std::vector<std::string>{"GetPixelDepth 1 2"});
    // A point the backend does not answer reads 0.
    EXPECT_EQ(in.ReadPixelDepth(600.0f, 0.0f), 0);

    // On screen the picture's place in the window counts.
    in.mRendersToFramebuffer = 0;
    in.mPictureOffsetX = 3;
    in.mPictureOffsetY = 4;
    in.mWindowHeight = 500;
    in.mOutputHeight = 480;
    const auto point = in.DepthPoint(10.0f, 20.0f);
    // 10 x 2 + 3 = 23; 20 x 2 = 40, plus 500 - (4 + 480) = 16 for the place in the window, makes
    // 56.
    EXPECT_EQ(point.first, 23.0f);
    EXPECT_EQ(point.second, 56.0f);
}

TEST_F(FrameLifecycle, OwnerAndFramebufferTargetsReachTheCurrentInterpreter) {
    Init();
    EXPECT_EQ(Orro::GetInterpreterOwner(), nullptr);
    auto owner = std::make_shared<Kit::Component>("Owner");
    mInterpreter->SetOwner(owner);
    EXPECT_EQ(Orro::GetInterpreterOwner(), owner);

    mApi.LogCalls = true;
    // Init took ids 1 and 2. The picture is twice the native 320 x 240 given here, so the
    // requested 160 x 120 is applied as 320 x 240.
    const std::int32_t id = Orro::CreateFramebufferTarget(160, 120, 320, 240, true, true);
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 3 320 240 1 1 1 1 1"));
    const Orro::FramebufferInfo& info = mInterpreter->mFramebuffers.at(3);
    EXPECT_EQ(info.requestedWidth, 160u);
    EXPECT_EQ(info.appliedHeight, 240u);
    EXPECT_TRUE(info.keepProportions);

    // The interpreter holds its owner weakly: dropping this last strong reference ends it.
    owner.reset();
    EXPECT_EQ(Orro::GetInterpreterOwner(), nullptr);
    // Without a current interpreter creation answers -1. info refers into the destroyed one and
    // must not be used from here on.
    mInterpreter.reset();
    EXPECT_EQ(Orro::CreateFramebufferTarget(1, 1, 1, 1, false, false), -1);
}

} // namespace
} // namespace KorvaneTest
