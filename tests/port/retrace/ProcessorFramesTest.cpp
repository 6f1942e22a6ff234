/*
 * Tests how pictures drawn by the processor are shown, and when a run takes a shot or stops. One
 * table test compares the built display list word by word. The presentation tests set the pending
 * swap and the retrace count by hand, call the presenter on the test's own thread and count the
 * lists that reach the fake hooks. The last two tests step the retrace count and compare the
 * answers of the stop check with the hook calls. Environment switches are set before the harness
 * is built, or are followed by a runtime reset.
 */
#include "port/runtime/ProcessorFrames.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include "FakeFrameHooks.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;
using Orro::DisplayCommand;

using FrameBuffer = std::array<uint16_t, PORT_CPU_FRAME_WIDTH * PORT_CPU_FRAME_HEIGHT>;

// The lists carry host addresses in their second word, so textures can be compared as integers.
uint64_t Host(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// The nine commands that open each list checked here. The test puts the address of its buffer into
// the second one, in a copy.
const std::vector<std::pair<uint64_t, uint64_t>> kHead = {
    {0xE7000000, 0},          {0xFF10013F, 0 /* the buffer */}, {0xED000000, 0x005003C0}, {0xE3000A01, 0},
    {0xE200001C, 0x0F0A4000}, {0xFCFFFFFF, 0xFFFCF279},         {0xE3000C00, 0},          {0xE3001201, 0},
    {0xE3001001, 0},
};

// Seven commands that come before each strip and before the fill. With the three that follow them,
// a strip takes ten commands.
std::vector<std::pair<uint64_t, uint64_t>> StripHead(uint64_t texture) {
    return {{0xFD10013F, texture},    {0xF510A000, 0x07080200}, {0xE6000000, 0},
            {0xF4000000, 0x074FC014}, {0xE7000000, 0},          {0xF510A000, 0x00080200},
            {0xF2000000, 0x004FC014}};
}

// The length is asserted first, since a short list would otherwise be read past its end. A failed
// assertion leaves only this function, and the caller goes on.
void ExpectCommands(const std::vector<DisplayCommand>& list, size_t at,
                    const std::vector<std::pair<uint64_t, uint64_t>>& expected) {
    ASSERT_LE(at + expected.size(), list.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[at + i].w0, expected[i].first) << "command " << at + i;
        EXPECT_EQ(list[at + i].w1, expected[i].second) << "command " << at + i;
    }
}

struct DrawCase {
    const char* name;
    bool wide;
    bool blackout;
    bool repeat;
    bool oneColour;
    float scale;
    // Strips give 9 + 40 × 10 + 2 = 411 commands, the single fill 9 + 7 + 3 + 2 = 21.
    size_t commands;
    uint64_t step; // the horizontal step word d × 65536 + 1024, strips only
};

// The fill needs three things at once: a wide last frame, one colour in what is shown, and no
// blackout. With repeat line only the first row counts, so a buffer of many colours can still give
// the fill. The step is 1024 times the scale without its fraction: 0.3 gives 307.2, hence 307.
TEST(ProcessorFrames, TheListIsTheHeadThenOneFillOrFortyStrips) {
    const DrawCase cases[] = {
        {"strips", false, false, false, false, 1.0f, 411, 1024 * 65536 + 1024},
        {"one colour without a wide frame", false, false, false, true, 1.0f, 411, 1024 * 65536 + 1024},
        {"one colour after a wide frame: fill", true, false, false, true, 1.0f, 21, 0},
        {"wide but two colours", true, false, false, false, 1.0f, 411, 1024 * 65536 + 1024},
        {"black, blacked out, after a wide frame", true, true, false, true, 1.0f, 411, 1024 * 65536 + 1024},
        {"half scale", false, false, false, false, 0.5f, 411, 512 * 65536 + 1024},
        {"scale 0.3", false, false, false, false, 0.3f, 411, 307 * 65536 + 1024},
        {"repeat line", false, false, true, false, 1.0f, 411, 1024 * 65536 + 1024},
        {"repeat line, one first row, wide: fill", true, false, true, false, 1.0f, 21, 0},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameThreadHarness harness;
        FakeFrameHooks fake;
        fake.lastFrameWide = c.wide;
        static FrameBuffer buffer;
        buffer.fill(c.oneColour ? 0x1235 : 0);
        if (!c.oneColour) {
            // The first row is 0x0041 throughout and the rows below count up, so the first row has
            // one colour while the whole buffer has many.
            for (size_t i = 0; i < buffer.size(); ++i) {
                buffer[i] = static_cast<uint16_t>(i < PORT_CPU_FRAME_WIDTH ? 0x0041 : i);
            }
        }
        Port_DrawCpuFrameBuffer(buffer.data(), c.blackout, c.repeat, c.scale);
        ASSERT_EQ(fake.drawnLists.size(), 1u);
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"reset", "draw"}));
        const std::vector<DisplayCommand>& list = fake.drawnLists[0];
        ASSERT_EQ(list.size(), c.commands);
        auto head = kHead;
        head[1].second = Host(buffer.data());
        ExpectCommands(list, 0, head);
        ExpectCommands(list, list.size() - 2, {{0xE9000000, 0}, {0xDF000000, 0}});
        if (c.commands == 21) {
            ExpectCommands(list, 9, StripHead(Host(buffer.data())));
            ExpectCommands(list, 16, {{0xE45003C0, 0}, {0xE1000000, 0}, {0xF1000000, 0}});
            continue;
        }
        const uint64_t firstTexture = list[9].w1;
        for (int k = 0; k < 40; ++k) {
            const size_t at = 9 + 10 * static_cast<size_t>(k);
            uint64_t texture = firstTexture;
            // Strip k starts six rows after the one before: 320 pixels × 2 bytes × 6 = 3840 bytes,
            // so strip 2 starts at 7680. Blacked out or with repeat line, all forty strips share
            // one texture.
            if (!c.blackout && !c.repeat) {
                texture = Host(buffer.data()) + 3840 * static_cast<uint64_t>(k);
            }
            ExpectCommands(list, at, StripHead(texture));
            // Edges count in quarter pixels: six rows are 24 units, and the last strip runs from
            // 936 to 960, which is row 240.
            const uint64_t top = 24 * static_cast<uint64_t>(k);
            ExpectCommands(list, at + 7,
                           {{0xE4500000 | (top + 24), top}, {0xE1000000, 0}, {0xF1000000, c.step}});
        }
        // The texture is read after the draw has returned, so the shared strip has to stay in
        // memory that long.
        const auto* strip = reinterpret_cast<const uint16_t*>(firstTexture);
        if (c.blackout) {
            for (int i = 0; i < PORT_CPU_FRAME_WIDTH * 6; ++i) {
                ASSERT_EQ(strip[i], 0) << i;
            }
        } else if (c.repeat) {
            EXPECT_NE(firstTexture, Host(buffer.data()));
            for (int i = 0; i < PORT_CPU_FRAME_WIDTH * 6; ++i) {
                ASSERT_EQ(strip[i], buffer[i % PORT_CPU_FRAME_WIDTH]) << i;
            }
        }
    }
}

// The presentation on the main thread, with the video state set as the game's calls leave it.
class Presentation : public ::testing::Test {
  protected:
    // Sets the pending swap directly, so no game thread is needed to make the call.
    void Swap(const void* buffer) {
        std::lock_guard lock(Port::VideoMutex());
        Port::Video().pendingSwap = const_cast<void*>(buffer);
    }
    void* Pending() {
        std::lock_guard lock(Port::VideoMutex());
        return Port::Video().pendingSwap;
    }
    size_t Drawn() const { return mFake.drawnLists.size(); }
    void NextRetrace() { Port::StoreRetraceCount(Port_GetRetraceCount() + 1); }

    // Members are destroyed in reverse order, so the hooks are removed while the harness still
    // stands.
    GameThreadHarness mHarness;
    FakeFrameHooks mFake;
    FrameBuffer mBuffer{};
};

TEST_F(Presentation, AProcessorPictureIsShownAgainOnlyWhenItChangesAndAtMostOnceARetrace) {
    Swap(mBuffer.data());
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 1u);
    EXPECT_EQ(Pending(), nullptr);
    EXPECT_EQ(port_osViGetCurrentFramebuffer(), mBuffer.data());
    NextRetrace();
    Port_PresentCpuFrame(); // unchanged
    EXPECT_EQ(Drawn(), 1u);
    mBuffer[100] = 7;       // changed in place, without a swap
    Port_PresentCpuFrame(); // the same retrace: not looked at again
    EXPECT_EQ(Drawn(), 1u);
    NextRetrace();
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 2u);
    NextRetrace();
    // Blackout alone is enough for a new draw: the pixels have not changed since the last one.
    port_osViBlack(1); // the same picture, blacked out
    Port_PresentCpuFrame();
    ASSERT_EQ(Drawn(), 3u);
    // Command 9 is the first after the head and names the texture. Blacked out, that is no longer
    // the buffer.
    EXPECT_NE(mFake.drawnLists[2][9].w1, Host(mBuffer.data()));
}

// A stamp that is new since the last swap marks the renderer's work, an unchanged one the
// processor's. Stamp 5 therefore suppresses the first draw but not the second, and the later 9
// stops the re-show although a pixel has changed.
TEST_F(Presentation, ABufferTheRendererDrewIsLeftToItsGraphicsTask) {
    mFake.stamps[mBuffer.data()] = 5;
    Swap(mBuffer.data());
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 0u);
    EXPECT_EQ(Pending(), nullptr); // taken all the same
    // Swapped again without a new stamp: now the processor drew it.
    Swap(mBuffer.data());
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 1u);
    // The renderer drew into it since: a re-show is abandoned.
    mBuffer[0] = 1;
    mFake.stamps[mBuffer.data()] = 9;
    NextRetrace();
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Presentation, RepeatLineShowsTheFirstRowAndStopsReShowing) {
    port_osViSetRepeatLine(1);
    mBuffer[3] = 0x7777;
    Swap(mBuffer.data());
    Port_PresentCpuFrame();
    ASSERT_EQ(Drawn(), 1u);
    const auto* strip = reinterpret_cast<const uint16_t*>(mFake.drawnLists[0][9].w1);
    // Column 3 of the strip's sixth row, which must repeat the first row's pixel.
    EXPECT_EQ(strip[3 + 5 * PORT_CPU_FRAME_WIDTH], 0x7777);
    mBuffer[3] = 0x1111;
    // With the count moved on, the limit of one look per retrace cannot be why nothing is drawn.
    NextRetrace();
    Port_PresentCpuFrame();
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Presentation, NoSwapIsTakenWhileAGraphicsTaskIsQueued) {
    ScopedEnv realtime{"PORT_REALTIME", "1"};
    ScopedEnv async{"PORT_ASYNC_TASKS", "1"};
    Port::ResetRuntimeForTests(); // the switches once more, with the environment above
    static SpTask graphics{};
    graphics.type = PORT_TASK_GRAPHICS;
    // The task stays queued until this thread runs it, and that keeps the presenter from taking
    // the swap below.
    port_osSpTaskStartGo(&graphics); // returns at once
    Swap(mBuffer.data());
    Port_PresentCpuFrame();
    EXPECT_EQ(Pending(), mBuffer.data());
    EXPECT_EQ(Drawn(), 0u);
    // The frame runner runs the task, then takes the swap on its way out.
    Port_RunPendingTasks();
    EXPECT_EQ(Pending(), nullptr);
    EXPECT_EQ(Drawn(), 1u);
}

struct ShotCase {
    const char* name;
    std::optional<std::string> shotAt;
    std::vector<std::pair<uint64_t, bool>> frames; // game frame, shot expected
};

// In the second case the list becomes 100 and 300: frame 101 takes the shot for both entries of
// 100, 102 takes none and 300 is met exactly. In the third case the text after 5 ends the reading,
// so 7 is no shot. Frame 10 passes both 3 and 4 but takes one shot.
TEST(ShotFrames, TheListIsSortedAndAFrameThatJumpsPastAShotTakesIt) {
    const ShotCase cases[] = {
        {"unset", std::nullopt, {{1, false}, {100, false}}},
        {"300, 100,100", "300, 100,100", {{99, false}, {101, true}, {102, false}, {300, true}, {301, false}}},
        {"reading ends at a text", " 5,x,7", {{5, true}, {7, false}}},
        {"two shots passed at once", "3,4", {{10, true}, {11, false}}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv shots{"PORT_SHOT_AT", c.shotAt};
        GameThreadHarness harness;
        FakeFrameHooks fake;
        std::vector<std::string> expectedCalls;
        for (const auto& [frame, shot] : c.frames) {
            Port::StoreRetraceCount(frame);
            // Starts as true so that the call has to write the false that is expected.
            bool stop = true;
            bool gotShot = false;
            Port_CheckStopAndShot(&stop, &gotShot);
            EXPECT_FALSE(stop);
            EXPECT_EQ(gotShot, shot) << frame;
            if (shot) {
                expectedCalls.push_back("stopshot " + std::to_string(frame));
            }
        }
        EXPECT_EQ(fake.calls, expectedCalls);
    }
}

TEST(StopFrame, IsReachedAtTheGameFrameAndAfter) {
    GameThreadHarness harness;
    FakeFrameHooks fake;
    Port::SetStopFrame(5);
    const std::pair<uint64_t, bool> frames[] = {{4, false}, {5, true}, {6, true}};
    for (const auto& [frame, stops] : frames) {
        Port::StoreRetraceCount(frame);
        bool stop = false;
        bool shot = true;
        Port_CheckStopAndShot(&stop, &shot);
        EXPECT_EQ(stop, stops) << frame;
        EXPECT_FALSE(shot);
    }
    // Reaching the stop frame also calls the shot hook, although the shot answer stays false.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"stopshot 5", "stopshot 6"}));
}

} // namespace
