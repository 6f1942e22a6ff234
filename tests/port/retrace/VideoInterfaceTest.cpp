/*
 * Checks the video state that the port_osVi calls change and how a buffer swap passes from a game
 * thread to the presentation. A swap is first stored as pending; outside real time its caller then
 * waits until Port_PresentCpuFrame takes it or a time limit passes. The state is shared between
 * threads, so direct reads of Port::Video() hold the video mutex.
 */
#include "port/runtime/VideoInterface.h"
#include "port/runtime/ProcessorFrames.h"
#include "port/runtime/Threads.h"

#include "FakeFrameHooks.h"

#include "port/runtime/RuntimeTesting.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using namespace KorvaneTest;

// The setter is called before the mutex is taken, so it does not run under this thread's own lock.
float ScaleAfter(float y) {
    port_osViSetYScale(y);
    std::lock_guard lock(Port::VideoMutex());
    return Port::Video().yScale;
}

TEST(VideoInterface, TheVerticalScaleIsKeptOnlyBetweenATenthAndOne) {
    GameThreadHarness harness;
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {0.11f, 0.11f}, {0.999f, 0.999f}, {0.1f, 1.0f},
        {1.0f, 1.0f}, {2.0f, 1.0f},   {0.05f, 1.0f},    {-0.5f, 1.0f},
    };
    for (const auto& [y, kept] : cases) {
        EXPECT_EQ(ScaleAfter(y), kept) << y;
    }
}

TEST(VideoInterface, SetModeClearsRepeatLineButNotBlackout) {
    GameThreadHarness harness;
    port_osViBlack(1);
    port_osViSetRepeatLine(1);
    port_osViSetMode(nullptr);
    std::lock_guard lock(Port::VideoMutex());
    EXPECT_TRUE(Port::Video().blackout);
    EXPECT_FALSE(Port::Video().repeatLine);
}

// The answer has three values: -1 while fewer than two distinct buffers are known, then 1 for a
// swapped buffer and 0 for any other.
TEST(VideoInterface, TheRegistryKnowsNothingUntilTwoDistinctBuffersWereSwapped) {
    GameThreadHarness harness;
    ScopedEnv realtime{"PORT_REALTIME", "1"}; // swaps return at once
    // Clears swaps left by earlier tests, which would make the first answers differ from -1.
    Port::ResetRuntimeForTests();
    std::array<uint16_t, 4> a{}, b{}, other{};
    EXPECT_EQ(Port_IsSwapFramebuffer(a.data()), -1);
    port_osViSwapBuffer(a.data());
    port_osViSwapBuffer(a.data()); // the same buffer twice counts once
    EXPECT_EQ(Port_IsSwapFramebuffer(a.data()), -1);
    EXPECT_EQ(Port_IsSwapFramebuffer(other.data()), -1);
    port_osViSwapBuffer(b.data());
    EXPECT_EQ(Port_IsSwapFramebuffer(a.data()), 1);
    EXPECT_EQ(Port_IsSwapFramebuffer(b.data()), 1);
    EXPECT_EQ(Port_IsSwapFramebuffer(other.data()), 0);
    // The later swap replaced the earlier one as the pending swap.
    std::lock_guard lock(Port::VideoMutex());
    EXPECT_EQ(Port::Video().pendingSwap, b.data());
    // No presentation ran, so nothing has become the current buffer yet.
    EXPECT_EQ(Port::Video().currentFrameBuffer, nullptr);
}

TEST(VideoInterface, ADeterministicSwapWaitsUntilThePresentationTakesIt) {
    GameThreadHarness harness;
    FakeFrameHooks fake;
    // A full frame in size, because the presentation draws this buffer's pixels.
    static std::array<uint16_t, PORT_CPU_FRAME_WIDTH * PORT_CPU_FRAME_HEIGHT> buffer{};
    const int video = harness.AddThread(5, 40, [&](GameThreadHarness& h) {
        port_osViSwapBuffer(buffer.data());
        // Asked right after the swap returns: the buffer is already current, so the call did wait
        // for the presentation.
        h.Log(port_osViGetCurrentFramebuffer() == buffer.data() ? "taken" : "not taken");
    });
    port_osStartThread(harness.Record(video));
    // Makes sure the swap is pending before the next check; otherwise the null there would prove
    // nothing.
    ASSERT_TRUE(Port::WaitForPendingSwapForTests(std::chrono::seconds(20)));
    EXPECT_EQ(port_osViGetCurrentFramebuffer(), nullptr);
    Port_PresentCpuFrame();
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"taken"});
    EXPECT_EQ(fake.drawnLists.size(), 1u); // drawn by the processor: nothing stamped it
}

TEST(VideoInterface, ASwapNobodyTakesStopsWaitingAfterTwoHundredMilliseconds) {
    GameThreadHarness harness;
    static std::array<uint16_t, 4> buffer{};
    const int video = harness.AddThread(5, 40, [&](GameThreadHarness& h) {
        const auto start = std::chrono::steady_clock::now();
        port_osViSwapBuffer(buffer.data());
        const auto waited = std::chrono::steady_clock::now() - start;
        // Allows 10 ms below the 200 ms limit for timing differences.
        h.Log(waited >= std::chrono::milliseconds(190) ? "gave up" : "returned early");
    });
    port_osStartThread(harness.Record(video));
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"gave up"});
    std::lock_guard lock(Port::VideoMutex());
    EXPECT_EQ(Port::Video().pendingSwap, buffer.data()); // still pending, taken later
}

} // namespace
