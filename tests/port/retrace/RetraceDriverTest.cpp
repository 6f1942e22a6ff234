/*
 * Tests the thread that counts retraces: how it paces them, what it does at each one and how a run
 * ends. The pacing tests install a clock whose sleep jumps straight to the deadline. The driver
 * tests run the loop on a thread of its own beside the harness's game threads, while the test
 * thread runs tasks and takes swaps where the game needs it, and end it with a quit request and a
 * join. The last tests create the retrace manager in a child process and check its exit status and
 * standard error.
 */
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/ProcessorFrames.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include "FakeFrameHooks.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace KorvaneTest;

// The three values differ so that a logged number tells which event came. The logs are decimal:
// 0x40 appears as 64 and 0x90 as 144.
constexpr uint64_t kRetraceMessage = 0x52;
constexpr uint64_t kSpDone = 0x40;
constexpr uint64_t kDpDone = 0x90;

// The retrace clock as the test plays it: a sleep jumps to its deadline, and the sleep that makes
// the count asks for the quit.
std::atomic<int64_t> sNow{0};
std::atomic<int> sSleeps{0};
std::atomic<int> sQuitAfterSleeps{0};
// Needs no lock, because the tests that read it do the sleeping on their own thread.
std::vector<int64_t> sSleptUntil; // written by the one thread that sleeps

int64_t FakeNow() {
    return sNow.load();
}
void FakeSleepUntil(int64_t deadline) {
    sSleptUntil.push_back(deadline);
    sNow.store(deadline);
    // The count is raised before it is compared, so it is at least 1 here and a setting of 0 never
    // asks for the quit.
    if (++sSleeps == sQuitAfterSleeps.load()) {
        Port_RequestQuit();
    }
}

class FakeRetraceClock {
  public:
    // The clock state is shared by the tests, so it is set afresh before the functions are
    // installed. A driver thread that uses this clock must be joined before the object goes.
    explicit FakeRetraceClock(int64_t start, int quitAfterSleeps = 0) {
        sNow = start;
        sSleeps = 0;
        sQuitAfterSleeps = quitAfterSleeps;
        sSleptUntil.clear();
        Port::SetRetraceClockForTests(FakeNow, FakeSleepUntil);
    }
    ~FakeRetraceClock() { Port::SetRetraceClockForTests(nullptr, nullptr); }
};

struct PacerCase {
    const char* name;
    double speed;
    int64_t now; // when Wait is called; the pacer started at 0
    int64_t deadline;
    // Zero when the wait was on time, and also after a backlog was dropped, when the deadline
    // moves up to now.
    int64_t lag;
    bool sleeps;
};

TEST(RetracePacer, StepsByWholeMicrosecondsOverTheSpeedAndDropsABacklog) {
    const PacerCase cases[] = {
        {"speed 1 on time", 1.0, 0, 16667000, 0, true},
        {"speed 2", 2.0, 0, 8333000, 0, true},
        {"speed 4", 4.0, 0, 4166000, 0, true},
        {"speed 2.5", 2.5, 0, 6666000, 0, true},
        {"late, caught up", 1.0, 50000000, 16667000, 33333000, false},
        {"more than 100 ms late at speed 1", 1.0, 116667001, 116667001, 0, false},
        {"late within a period at speed 2", 2.0, 10000000, 8333000, 1667000, false},
        {"more than a period late at speed 2", 2.0, 16666001, 16666001, 0, false},
        {"max: no pacing", 1000000.0, 5, 0, 0, false},
        {"16,667: one microsecond, no pacing", 16667.0, 5, 0, 0, false},
    };
    for (const PacerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRetraceClock clock(0);
        Port::RetracePacer pacer(0);
        // The pacer already counts from 0, so moving the clock here makes it late by a known
        // amount.
        sNow = c.now;
        EXPECT_EQ(pacer.Wait(c.speed), c.lag);
        EXPECT_EQ(pacer.Deadline(), c.deadline);
        EXPECT_EQ(sSleptUntil.size(), c.sleeps ? 1u : 0u);
    }
}

TEST(RetracePacer, DeadlinesAreARunningSum) {
    FakeRetraceClock clock(1000);
    Port::RetracePacer pacer(1000);
    for (int i = 0; i < 3; ++i) {
        pacer.Wait(1.0);
    }
    // Each deadline adds one period to the one before, with the pacer's start value as the first
    // base.
    EXPECT_EQ(sSleptUntil, (std::vector<int64_t>{1000 + 16667000, 1000 + 2 * 16667000, 1000 + 3 * 16667000}));
}

// Speed 4 paces by 4166 µs, so the third retrace falls at 5000 + 3 × 4166000 = 12503000. The frame
// deadline adds the finer period of 4166666.75 ns without its fraction, which gives 16669666.
TEST(RetraceDriver, WithAnIdleGameRetracesComeOnThePacersClockAndSetTheFrameDeadline) {
    ScopedEnv speed{"PORT_SPEED", "4"};
    GameThreadHarness harness;
    EXPECT_EQ(Port_NextFrameDeadline().deadline, 0); // no retrace yet
    // The quit is asked for inside the third sleep, and the retrace that this sleep leads to is
    // still counted.
    FakeRetraceClock clock(5000, 3);
    std::thread driver(Port_RetraceDriver);
    driver.join();
    EXPECT_EQ(Port_GetRetraceCount(), 3u);
    EXPECT_EQ(Port_GetGameFrame(), 3u);
    const PortFrameDeadline next = Port_NextFrameDeadline();
    EXPECT_DOUBLE_EQ(next.period, 16666667.0 / 4);
    EXPECT_EQ(next.deadline, 5000 + 3 * 4166000 + 4166666);
    EXPECT_EQ(Port_GetRetraceLag(), 0);
    EXPECT_FALSE(Port_RetracesFollowDisplay());
}

TEST(RetraceDriver, AtSpeedMaxThereIsNoFrameDeadline) {
    ScopedEnv speed{"PORT_SPEED", "max"};
    GameThreadHarness harness;
    Port::StoreRetraceCount(0);
    // One retrace from the real-time body, stopped by its own message.
    const int queue = harness.AddQueue(1);
    port_osViSetEvent(harness.Queue(queue), 1, 0);
    FakeRetraceClock clock(10);
    std::thread retraces(Port_RetraceThread);
    // The queue is read under the runtime's lock, as the retrace thread writes it.
    std::uint64_t message = 0;
    // With 0 as its last argument the receive does not wait: it returns non-zero while the queue
    // is empty, and the test thread tries again.
    while (Port_RecvMesg64(harness.Queue(queue), &message, 0) != 0) {
        std::this_thread::yield();
    }
    Port_RequestQuit();
    retraces.join();
    // At speed max more retraces can pass before the quit is seen, so only a lower bound holds.
    EXPECT_GE(Port_GetRetraceCount(), 1u);
    EXPECT_EQ(Port_NextFrameDeadline().deadline, 0);
}

TEST(RetraceDriver, LivePadsBecomeThePacedPadsAtEachRetrace) {
    ScopedEnv speed{"PORT_SPEED", "max"};
    GameThreadHarness harness;
    std::array<ControllerPad, 4> live{};
    live[0].button = kPadButtonA;
    live[2].stickX = -80;
    live[3].rightStickY = 9;
    Port_StoreLivePads(live.data());
    std::array<ControllerPad, 4> paced{};
    Port::CopyPacedPads(paced.data());
    EXPECT_EQ(paced[0].button, 0); // not before a retrace
    FakeRetraceClock clock(0);
    // Speed max does not sleep: the first retrace ends the run through the event's queue.
    const int queue = harness.AddQueue(1);
    port_osViSetEvent(harness.Queue(queue), 1, 1);
    std::thread driver(Port_RetraceDriver);
    // The queue is read under the runtime's lock, as the retrace thread writes it.
    std::uint64_t message = 0;
    while (Port_RecvMesg64(harness.Queue(queue), &message, 0) != 0) {
        std::this_thread::yield();
    }
    Port_RequestQuit();
    driver.join();
    Port::CopyPacedPads(paced.data());
    // Compares all four pads, so the one left at zero has to arrive unchanged too.
    EXPECT_EQ(std::memcmp(paced.data(), live.data(), sizeof(live)), 0);
}

TEST(RetraceDriver, EachRetraceReplaysAndRecordsThePadsBeforeTheyArePaced) {
    TempDir dir;
    ScopedEnv home{"KIT_HOME", dir.Path().string()};
    ScopedEnv replay{"PORT_REPLAY", dir.Write("in.rec", "# end 3\n2 32768 0 0 0 0 0 0 0 0 0 0 0\n").string()};
    ScopedEnv record{"PORT_RECORD", (dir / "out.rec").string()};
    GameThreadHarness harness;
    testing::internal::CaptureStderr();
    // Comes after the replay and record settings are in the environment and before the first
    // retrace, which already needs both.
    Port_InputSetUp();
    std::array<ControllerPad, 4> live{};
    live[0].button = kPadButtonB; // overridden by the replay
    Port_StoreLivePads(live.data());
    {
        FakeRetraceClock clock(0, 3);
        std::thread driver(Port_RetraceDriver);
        driver.join();
    }
    // The expected text closes with the end line, so the recording is ended after the driver has
    // stopped and before the file is read.
    Port_RecordingEnd();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Port_GetRetraceCount(), 3u);
    std::array<ControllerPad, 4> paced{};
    Port::CopyPacedPads(paced.data());
    // Frame 3 is the last one played, and the button from frame 2 is still held because the replay
    // has no later line to change it.
    EXPECT_EQ(paced[0].button, 32768);
    const std::string text = dir.Read("out.rec");
    // The first line is all zeros although B is held on the live pad: the replay replaces the live
    // pads from frame 1 on. Frame 3 changes nothing and gets no line of its own.
    EXPECT_NE(text.find("\n1 0 0 0 0 0 0 0 0 0 0 0 0\n2 32768 0 0 0 0 0 0 0 0 0 0 0\n# end 3\n"), std::string::npos)
        << text;
}

// The game's task scheduler: binds the done events and the retrace event to its queue, submits a
// graphics task for each retrace and logs every message; a timer due exactly at the first retrace's
// tick and one a tick later.
TEST(RetraceDriver, RetracesWaitForIdlenessAndTimersFireOneAtATimeInDueOrder) {
    ScopedEnv speed{"PORT_SPEED", "max"};
    ScopedEnv everyFrame{"PORT_RENDER_EVERY", "1"};
    GameThreadHarness harness;
    FakeFrameHooks fake;
    const int queue = harness.AddQueue(8);
    constexpr int kRetraces = 4;
    std::atomic<bool> done{false};
    static SpTask task{};
    task.type = PORT_TASK_GRAPHICS;
    const int scheduler = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
        MessageQueue* q = h.Queue(queue);
        port_osSetEventMesg(PORT_EVENT_SP_DONE, q, kSpDone);
        port_osSetEventMesg(PORT_EVENT_DP_DONE, q, kDpDone);
        port_osViSetEvent(q, kRetraceMessage, 1);
        // Both timers are single shots, with no interval. The first is due exactly at the first
        // retrace and must arrive before it, the second must wait for the game to go idle again.
        port_osSetTimer(nullptr, PORT_TICKS_PER_RETRACE, 0, q, 100);
        port_osSetTimer(nullptr, PORT_TICKS_PER_RETRACE + 1, 0, q, 101);
        int retraces = 0;
        while (retraces < kRetraces) {
            uint64_t message = 0;
            // The last argument 1 makes the thread wait for a message, and that lets the game go
            // idle between retraces.
            Port_RecvMesg64(q, &message, 1);
            if (message == kRetraceMessage) {
                ++retraces;
                h.Log("retrace " + std::to_string(Port_GetRetraceCount()));
                port_osSpTaskStartGo(&task);
                h.Log("task done");
            } else {
                h.Log("message " + std::to_string(message));
            }
        }
        done = true;
    });
    // The scheduler sets its timers and the event before the first retrace.
    port_osStartThread(harness.Record(scheduler));
    harness.WaitUntilIdle();
    std::thread driver(Port_RetraceDriver);
    // The graphics tasks run on this thread. If it stopped here, the scheduler would stay in its
    // task start call and no further retrace could come.
    while (!done) {
        Port_WaitTasks(1);
        Port_RunPendingTasks();
    }
    Port_RequestQuit();
    driver.join();
    ASSERT_TRUE(harness.WaitUntilEnded());
    // After retrace 1 the two done messages come first and timer 101 next, and only then retrace
    // 2. The thread leaves its loop after the fourth task without receiving that task's done
    // messages, so the log ends at "task done".
    const std::vector<std::string> expected = {
        "message 100", "retrace 1",  "task done",   "message 144", "message 64", "message 101",
        "retrace 2",   "task done",  "message 144", "message 64",  "retrace 3",  "task done",
        "message 144", "message 64", "retrace 4",   "task done",
    };
    EXPECT_EQ(harness.Steps(), expected) << JoinSteps(harness.Steps());
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "interp"), kRetraces);
}

// A video thread swaps a processor-drawn buffer at each retrace: the retrace waits for the main
// thread to take it, so every swap is shown.
TEST(RetraceDriver, EachSwapIsTakenBeforeTheNextRetrace) {
    ScopedEnv speed{"PORT_SPEED", "max"};
    GameThreadHarness harness;
    FakeFrameHooks fake;
    const int queue = harness.AddQueue(4);
    constexpr int kRetraces = 3;
    static std::array<std::array<uint16_t, PORT_CPU_FRAME_WIDTH * PORT_CPU_FRAME_HEIGHT>, 2> buffers{};
    std::atomic<bool> done{false};
    const int video = harness.AddThread(5, 40, [&](GameThreadHarness& h) {
        port_osViSetEvent(h.Queue(queue), kRetraceMessage, 1);
        for (int i = 0; i < kRetraces; ++i) {
            Port_RecvMesg64(h.Queue(queue), nullptr, 1);
            // The first pixel gets a new value for each swap, so no two pictures are alike even
            // when a buffer is used again.
            buffers[i % 2][0] = static_cast<uint16_t>(i + 1);
            port_osViSwapBuffer(buffers[i % 2].data());
            // Checked right after the swap call returns: by then the main thread must have made
            // this buffer the current one.
            h.Log(port_osViGetCurrentFramebuffer() == buffers[i % 2].data() ? "shown" : "late");
        }
        done = true;
    });
    port_osStartThread(harness.Record(video));
    harness.WaitUntilIdle();
    std::thread driver(Port_RetraceDriver);
    // The game thread can set the flag while the last picture is still being drawn. Drawing
    // happens on this thread, so it is complete before the flag is tested again.
    while (!done) {
        Port_WaitTasks(1);
        Port_RunPendingTasks();
    }
    Port_RequestQuit();
    driver.join();
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), (std::vector<std::string>{"shown", "shown", "shown"}));
    ASSERT_EQ(fake.drawnLists.size(), 3u);
    // The swaps use buffers 0, 1 and 0, so the third list must name the first buffer. Its address
    // is in command 1, the second of the head.
    EXPECT_EQ(fake.drawnLists[2][1].w1, reinterpret_cast<uintptr_t>(buffers[0].data()));
}

std::atomic<int> sNowCalls{0};
// Counting the reads lets the test see that the driver has looked at the clock, without any real
// waiting time.
int64_t CountedNow() {
    ++sNowCalls;
    return sNow.load();
}

struct ClockWarningCase {
    const char* name;
    std::optional<std::string> tracePacing;
    // The text names the limit, not the time passed: the clock moves on by 3001 ms and the line
    // says 3000.
    int64_t busyMs;
    const char* line; // null: no warning
};

// A game thread holds the token while the test moves the retrace clock on.
TEST(RetraceDriver, AGameThatStaysBusyIsReportedOncePerRetrace) {
    const ClockWarningCase cases[] = {
        {"3 s", std::nullopt, 3001, "[clock] frame 0: game not idle for 3000 ms (tasks drained: 1)\n"},
        {"under 3 s", std::nullopt, 2999, nullptr},
        {"150 ms while tracing the pacing", "1", 151,
         "[clock] frame 0: game not idle for 150 ms (tasks drained: 1)\n"},
    };
    for (const ClockWarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv speed{"PORT_SPEED", "max"};
        ScopedEnv pacing{"PORT_TRACE_PACING", c.tracePacing};
        GameThreadHarness harness;
        sNow = 1000;
        // The counting clock goes in directly instead of through the clock object above, so it has
        // to be taken out by hand after the join.
        Port::SetRetraceClockForTests(CountedNow, FakeSleepUntil);
        std::latch release(1);
        std::latch running(1);
        const int busy = harness.AddThread(10, 10, [&](GameThreadHarness&) {
            running.count_down();
            release.wait();
        });
        port_osStartThread(harness.Record(busy));
        // The driver must not start before the game thread is running, or it could find the game
        // idle and count a retrace.
        running.wait();
        testing::internal::CaptureStderr();
        std::thread driver(Port_RetraceDriver);
        sNowCalls = 0;
        // Two reads after the counter was cleared show that the driver is at work before the time
        // jumps.
        while (sNowCalls < 2) {
            std::this_thread::yield();
        }
        sNow += c.busyMs * 1000000;
        // Several passes of the idle wait with the clock moved on.
        const int seen = sNowCalls.load();
        // Five more reads give the driver the chance to repeat the warning. The check for a second
        // "[clock]" below relies on them.
        while (sNowCalls < seen + 5) {
            std::this_thread::yield();
        }
        release.count_down();
        ASSERT_TRUE(harness.WaitUntilEnded());
        Port_RequestQuit();
        driver.join();
        const std::string err = testing::internal::GetCapturedStderr();
        Port::SetRetraceClockForTests(nullptr, nullptr);
        const size_t first = err.find("[clock]");
        if (c.line == nullptr) {
            EXPECT_EQ(first, std::string::npos) << err;
            continue;
        }
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.substr(first, std::string(c.line).size()), c.line);
        EXPECT_EQ(err.find("[clock]", first + 1), std::string::npos) << err;
        EXPECT_NE(err.find("[threads]"), std::string::npos) << err; // the thread dump follows
    }
}

// ---- the set-up and the exits, in their own processes ---------------------------------------------

// Their set-up records the input into the program's data folder: one of the test's own.
class RetraceManagerExits : public ::testing::Test {
  protected:
    // Runs in the parent process once the child has ended, so the file found here is the one the
    // child's set-up left behind.
    void TearDown() override { EXPECT_TRUE(std::filesystem::exists(mHome.Path() / "last_input.rec")); }
    DeathTestHome mHome;
};

[[noreturn]] void WaitForTheExit() {
    // A handled signal makes pause return, so the wait has to start again.
    for (;;) {
        pause();
    }
}

// No picture is noted in this run, so the unchanged time counts from frame 0. With a limit of 2
// the first warning comes at frame 3. The exit must not come with that one, since the output has
// to hold the second warning, at frame 7, as well.
TEST_F(RetraceManagerExits, AFrozenPictureIsReportedAndWithExitOnFreezeEndsWithStatusThree) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PORT_SPEED", "max", 1);
            setenv("PORT_FREEZE_CHECK", "1", 1);
            setenv("PORT_FREEZE_FRAMES", "2", 1);
            setenv("PORT_EXIT_ON_FREEZE", "1", 1);
            Port::ResetRuntimeForTests();
            port_osCreateViManager(0);
            WaitForTheExit();
        },
        ::testing::ExitedWithCode(3),
        "\\[freeze\\] frame 3: picture unchanged since frame 0; game threads:(.|\n)*"
        "\\[freeze\\] frame 7: picture unchanged since frame 0");
}

TEST_F(RetraceManagerExits, ANewPictureMovesTheFreezeWarningOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PORT_SPEED", "max", 1);
            setenv("PORT_FREEZE_CHECK", "1", 1);
            setenv("PORT_FREEZE_FRAMES", "5", 1);
            setenv("PORT_EXIT_ON_FREEZE", "1", 1);
            Port::ResetRuntimeForTests();
            // Three new pictures, then two known ones last seen before the newest: a loop of 2.
            for (uint64_t picture = 1; picture <= 5; ++picture) {
                // The pictures fall on frames 10 to 14 as 1, 2, 3, 1, 2. The last new one is
                // picture 3 at frame 12, and with a limit of 5 the warning comes at frame 18, the
                // first more than 5 frames later. Pictures 1 and 2, seen again since then, make
                // the loop of 2.
                Port::StoreRetraceCount(9 + picture);
                Port_NotePicture(picture <= 3 ? picture : picture - 3);
            }
            port_osCreateViManager(0);
            WaitForTheExit();
        },
        ::testing::ExitedWithCode(3),
        "\\[freeze\\] frame 18: no new picture since frame 12 \\(looping over 2 pictures\\)");
}

// The manager's thread is already counting, so a retrace may pass between reading the count and
// raising the signal. If the count read is 4, the stop frame may be 5 or 6. The child ends itself
// with _exit, which does not flush, so the line is flushed first.
TEST_F(RetraceManagerExits, SigusrOneAsksToStopAtTheNextFrameAndASecondCreateDoesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Port::ResetRuntimeForTests();
            port_osCreateViManager(0);
            port_osCreateViManager(0);
            const uint64_t before = Port_GetRetraceCount();
            raise(SIGUSR1);
            const uint64_t stop = Port::StopFrame();
            std::fprintf(stderr, "stop %s\n", stop >= before + 1 && stop <= before + 2 ? "next" : "wrong");
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "stop next");
}

// The game submits a task at each retrace and neither of its loops ever ends. The run can
// therefore only finish through the stop check, which must print its line and exit with status 0.
TEST_F(RetraceManagerExits, PortStopAtEndsTheRunAtThatGraphicsFrameWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PORT_SPEED", "max", 1);
            setenv("PORT_STOP_AT", "3", 1);
            GameThreadHarness harness;
            const int queue = harness.AddQueue(8);
            static SpTask task{};
            task.type = PORT_TASK_GRAPHICS;
            const int scheduler = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
                port_osViSetEvent(h.Queue(queue), kRetraceMessage, 1);
                for (;;) {
                    Port_RecvMesg64(h.Queue(queue), nullptr, 1);
                    port_osSpTaskStartGo(&task);
                }
            });
            port_osStartThread(harness.Record(scheduler));
            harness.WaitUntilIdle();
            port_osCreateViManager(0);
            for (;;) {
                // The main thread has to keep running tasks here, or the frame count would never
                // reach the stop frame.
                Port_WaitTasks(1);
                Port_RunPendingTasks();
            }
        },
        ::testing::ExitedWithCode(0), "\\[stop\\] reached frame 3\n");
}

// No graphics task is ever submitted here, so the stop frame can only be noticed on the way out of
// showing a swapped picture. The statement never returns, and the child's exit must come from the
// runtime.
[[noreturn]] void SwapAProcessorPictureAtEachRetrace() {
    setenv("PORT_SPEED", "max", 1);
    setenv("PORT_STOP_AT", "2", 1);
    setenv("PORT_TRACE_VI", "1", 1);
    GameThreadHarness harness;
    const int queue = harness.AddQueue(8);
    static std::array<uint16_t, PORT_CPU_FRAME_WIDTH * PORT_CPU_FRAME_HEIGHT> buffer{};
    const int video = harness.AddThread(5, 40, [&](GameThreadHarness& h) {
        port_osViSetEvent(h.Queue(queue), kRetraceMessage, 1);
        for (;;) {
            // One swap per retrace message, each with the same buffer: a swap is shown even if its
            // pixels have not changed.
            Port_RecvMesg64(h.Queue(queue), nullptr, 1);
            port_osViSwapBuffer(buffer.data());
        }
    });
    // The event is set before the first retrace.
    port_osStartThread(harness.Record(video));
    harness.WaitUntilIdle();
    port_osCreateViManager(0);
    for (;;) {
        Port_WaitTasks(1);
        Port_RunPendingTasks();
    }
}

// The taken swap releases the video thread before the picture is drawn, so the game may be a
// retrace further when the lines print the retrace count: the run ends right after a processor
// picture, the only way it can end here.
TEST_F(RetraceManagerExits, AStopFrameReachedOnAProcessorPictureEndsAfterThatPicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern ends with the stop line, so nothing may be printed after it. The frame numbers
    // are left open because the count can move on while a picture is drawn.
    EXPECT_EXIT(
        SwapAProcessorPictureAtEachRetrace(), ::testing::ExitedWithCode(0),
        "\\[vi\\] CPU present 0x[0-9a-f]+ black 0 frame [0-9]+\n(.|\n)*\\[stop\\] reached frame [0-9]+\n$");
}

} // namespace
