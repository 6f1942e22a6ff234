/*
 * Submits tasks from game threads or plain host threads, runs them mostly from the test's own
 * thread, and compares the calls FakeFrameHooks recorded with the expected ones. Normally
 * port_osSpTaskStartGo queues a task and, outside real time, holds the submitter until
 * Port_RunPendingTasks has run it; Port_WaitTasks and SnapshotTaskQueue tell the test when there
 * is something to run. Environment variables, the retrace count and the lag steer which frames are
 * drawn, so they are set before the pass that runs the frame. The resolver test at the end runs no
 * task: it checks how the renderer's addresses become host pointers.
 */
#include "port/runtime/TaskRunner.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "FakeFrameHooks.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace KorvaneTest;

// In nanoseconds: the pace report prints this lag as 20.0 ms, while a lag of 16666667 still counts
// as on time.
constexpr int64_t kLate = 20000000; // more than one retrace behind

// Joins the calls from index `from` to the end, so one growing record can be cut into frames:
// {"interp", "must", "reset", "draw"} from 1 gives "must, reset, draw". With nothing new since
// `from` the result is empty.
std::string Joined(const std::vector<std::string>& calls, size_t from) {
    std::string out;
    for (size_t i = from; i < calls.size(); ++i) {
        out += (out.empty() ? "" : ", ") + calls[i];
    }
    return out;
}

struct FrameCase {
    const char* name;
    std::vector<std::pair<const char*, std::optional<std::string>>> env;
    int64_t lag;
    bool mustDraw;
    // The length of this list also sets how many tasks RunFrames submits.
    std::vector<std::string> frames;     // the runner's calls for each graphics task
    // When given, it needs an entry for each frame, because RunFrames indexes it without a check.
    std::vector<uint64_t> retraces = {}; // the retrace count of each; frame i at i + 1 when empty
};

// A game thread submits one graphics task after another; the test's thread runs each at its own
// retrace count (frame i at retrace i + 1), with the case's lag.
std::vector<std::string> RunFrames(const FrameCase& c) {
    // A deque builds each ScopedEnv in place and never moves it as it grows. Declared first, the
    // variables are set before the harness exists and are restored after it is gone.
    std::deque<ScopedEnv> env;
    for (const auto& [name, value] : c.env) {
        env.emplace_back(name, value);
    }
    GameThreadHarness harness;
    FakeFrameHooks fake;
    fake.mustDraw = c.mustDraw;
    const int frames = static_cast<int>(c.frames.size());
    // One task object serves all frames and cases; that works because the next submission waits
    // for the go message.
    static SpTask task{};
    task.type = PORT_TASK_GRAPHICS;
    // One task a pass: the scheduler submits the next only when the test says so.
    const int go = harness.AddQueue(1);
    const int scheduler = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
        for (int i = 0; i < frames; ++i) {
            // Blocks until the test's loop sends the go message for this frame.
            Port_RecvMesg64(h.Queue(go), nullptr, 1);
            port_osSpTaskStartGo(&task);
        }
    });
    port_osStartThread(harness.Record(scheduler));
    std::vector<std::string> got;
    for (int i = 0; i < frames; ++i) {
        Port_SendMesgNoBlock(harness.Queue(go), 1);
        // The count and the lag must be in place before Port_RunPendingTasks, which decides there
        // whether this frame is drawn or skipped.
        Port::StoreRetraceCount(c.retraces.empty() ? static_cast<uint64_t>(i) + 1 : c.retraces[i]);
        Port::SetRetraceLagForTests(c.lag);
        // Waits up to 20 seconds for the submission. It is an EXPECT because the fatal ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(Port_WaitTasks(20000));
        // The fake's record grows over the whole case, so remember where this frame's calls begin.
        const size_t before = fake.calls.size();
        Port_RunPendingTasks();
        got.push_back(Joined(fake.calls, before));
    }
    // The game thread's function refers to locals of this function, so it has to end before they
    // go out of scope.
    EXPECT_TRUE(harness.WaitUntilEnded());
    return got;
}

// Each case gives the hook calls expected for successive frames, so a wrong decision shows up at
// the frame where it was made. A drawn frame goes straight to the interpolating hook; for a frame
// to be skipped, the runner first asks whether it must be drawn anyway.
TEST(FrameRunner, RenderEveryAndFrameSkipsDecideWhichFramesAreDrawn) {
    const std::string drawn = "interp";
    const std::string skipped = "must";
    // The hook answered yes: the interpolation is reset and the frame goes to the plain draw hook
    // instead of the interpolating one.
    const std::string forced = "must, reset, draw";
    // With every 3rd frame, retraces 1, 4 and 7 are drawn and 2, 3, 5 and 6 are skipped; a shot at
    // 2 makes retrace 2 drawn as well, while 3 stays skipped. When late at speed 1, two skips are
    // followed by a drawn frame even though the lag has not shrunk. A forced draw ends the run of
    // skips, so with mustDraw the third late frame is asked about again rather than interpolated.
    const FrameCase cases[] = {
        {"on time", {}, 0, false, {drawn, drawn, drawn}},
        {"every 3rd",
         {{"PORT_RENDER_EVERY", "3"}},
         0,
         false,
         {drawn, skipped, skipped, drawn, skipped, skipped, drawn}},
        {"every 3rd, the others must be drawn",
         {{"PORT_RENDER_EVERY", "3"}},
         0,
         true,
         {drawn, forced, forced, drawn}},
        {"render every under 2 is 1", {{"PORT_RENDER_EVERY", "0"}}, 0, false, {drawn, drawn}},
        {"late at speed 1: at most two skips in a row",
         {},
         kLate,
         false,
         {skipped, skipped, drawn, skipped, skipped, drawn}},
        {"a skipped frame drawn all the same breaks the run", {}, kLate, true, {forced, forced, forced}},
        {"exactly one frame late is on time", {}, 16666667, false, {drawn, drawn}},
        {"no frame skip 1", {{"PORT_NO_FRAME_SKIP", "1"}}, kLate, false, {drawn, drawn, drawn}},
        {"no frame skip 0 allows skips",
         {{"PORT_NO_FRAME_SKIP", "0"}},
         kLate,
         false,
         {skipped, skipped, drawn}},
        {"speed 2 thins out instead of skipping",
         {{"PORT_SPEED", "2"}},
         kLate,
         false,
         {drawn, skipped, drawn, skipped}},
        {"speed 2.5 draws every 2nd", {{"PORT_SPEED", "2.5"}}, 0, false, {drawn, skipped, drawn}},
        {"speed max draws every 10th",
         {{"PORT_SPEED", "max"}},
         0,
         false,
         {drawn, skipped, skipped, skipped, skipped, skipped, skipped, skipped, skipped, skipped, drawn}},
        {"a shot frame is drawn whatever the phase",
         {{"PORT_RENDER_EVERY", "3"}, {"PORT_SHOT_AT", "2"}},
         0,
         false,
         {drawn, "stopshot 2, interp force", skipped}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c), c.frames);
    }
}

// The third task runs at retrace 600, which brings out the report. By then two late frames were
// skipped and the third was drawn because of the limit on skips, hence 1 drawn and 2 skipped.
TEST(FrameRunner, ThePaceReportCountsDrawnAndSkippedFramesOverSixHundredRetraces) {
    // The count jumps from 2 to 600 by being stored, so the test does not wait for 600 real
    // retraces.
    const FrameCase c{"late", {{"PORT_TRACE_PACING", "1"}}, kLate,
                      false,  {"must", "must", "interp"},   {1, 2, 600}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFrames(c), c.frames);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find("[pace] last 600 retraces: 1 game frames drawn, 2 skipped to catch up (lag now 20.0 ms)\n"),
        std::string::npos)
        << err;
}

// Four tasks give five messages: 9 and 4 for the graphics task, then one 4 each for the audio
// task, the unknown type and the loaded audio task. The unknown type reaches no hook but still
// reports that it is done, so its submitter is not left waiting.
TEST(FrameRunner, GraphicsTasksPostEventNineThenFourAndOtherTasksFour) {
    GameThreadHarness harness;
    FakeFrameHooks fake;
    const int queue = harness.AddQueue(16);
    static SpTask graphics{}, audio{}, unknown{};
    graphics.type = PORT_TASK_GRAPHICS;
    audio.type = PORT_TASK_AUDIO;
    audio.dataSize = 16;
    unknown.type = 7;
    const int scheduler = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
        port_osSetEventMesg(PORT_EVENT_SP_DONE, h.Queue(queue), 4);
        port_osSetEventMesg(PORT_EVENT_DP_DONE, h.Queue(queue), 9);
        for (SpTask* task : {&graphics, &audio, &unknown}) {
            port_osSpTaskStartGo(task);
        }
        port_osSpTaskLoad(&audio);
        port_osSpTaskStartGo(nullptr); // the loaded task
        uint64_t message = 0;
        // Polls without blocking: each start returned after its task was done, so the messages are
        // already in the queue and the first failed receive means it is drained.
        while (Port_RecvMesg64(h.Queue(queue), &message, 0) == 0) {
            h.Log(std::to_string(message));
        }
    });
    port_osStartThread(harness.Record(scheduler));
    // One pass may run several tasks: the scheduler queues the next as soon as one is done.
    while (Port::SnapshotTaskQueue().completed < 4) {
        Port_WaitTasks(1);
        Port_RunPendingTasks();
    }
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), (std::vector<std::string>{"9", "4", "4", "4", "4"}));
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"interp", "audio 16", "audio 16"}));
    const Port::TaskQueueSnapshot tasks = Port::SnapshotTaskQueue();
    EXPECT_TRUE(tasks.empty);
    EXPECT_EQ(tasks.submitted, 4u);
    EXPECT_EQ(tasks.completed, 4u);
}

// The drawing reads a frame's list only inside the span its task was handed: a list that ran its
// buffer full without its end command ends at the span's last command, with one line; a closed list
// is handed on as it is.
TEST(FrameRunner, AFramesListIsReadOnlyInsideItsSpan) {
    struct Case {
        const char* name;
        std::uint32_t spanCommands;
        std::vector<std::uint64_t> walked; // the first words the drawing reads
        bool told;
    };
    // With a span of 4 the walk gives commands 1 to 3 and then an end in the fourth place,
    // although the buffer goes on to 7. With 8 the buffer's own end command lies inside the span
    // and nothing is reported. With 0 there is no command to read, so the drawing gets a lone end
    // command.
    const Case cases[] = {
        {"no end in the span", 4, {0xE7000001, 0xE7000002, 0xE7000003, 0xDF000000}, true},
        {"closed at the span's end",
         8,
         {0xE7000001, 0xE7000002, 0xE7000003, 0xE7000004, 0xE7000005, 0xE7000006, 0xE7000007, 0xDF000000},
         false},
        {"an empty span", 0, {0xDF000000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What lies past the span: more of the buffer, then the rest of the heap.
        static Orro::DisplayCommand buffer[8];
        for (std::uint64_t i = 0; i < 7; ++i) {
            // Each first word is different, so the walked list shows exactly which commands were
            // read.
            buffer[i] = {0xE7000001 + i, 0};
        }
        buffer[7] = {0xDF000000, 0};
        GameThreadHarness harness;
        FakeFrameHooks fake;
        static SpTask graphics{};
        graphics.type = PORT_TASK_GRAPHICS;
        graphics.data = buffer;
        // The task gives its span in bytes: 4 commands become 4 * sizeof(DisplayCommand).
        graphics.dataSize = c.spanCommands * static_cast<std::uint32_t>(sizeof(Orro::DisplayCommand));
        const int scheduler =
            harness.AddThread(3, 100, [](GameThreadHarness&) { port_osSpTaskStartGo(&graphics); });
        port_osStartThread(harness.Record(scheduler));
        testing::internal::CaptureStderr();
        while (Port::SnapshotTaskQueue().completed < 1) {
            Port_WaitTasks(1);
            Port_RunPendingTasks();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(harness.WaitUntilEnded());
        ASSERT_EQ(fake.interpolatedLists.size(), 1u);
        std::vector<std::uint64_t> walked;
        for (const Orro::DisplayCommand& command : fake.interpolatedLists[0]) {
            walked.push_back(command.w0);
        }
        EXPECT_EQ(walked, c.walked);
        // Compares both ways: the line must appear for an unclosed list and must be absent for a
        // closed one.
        EXPECT_EQ(err.find("has no end command within its") != std::string::npos, c.told) << err;
    }
}

// With an empty queue the submitter runs the JPEG task itself, inside port_osSpTaskStartGo. The
// test's thread makes no pass at all, so the game thread could not end if the task had been
// queued.
TEST(FrameRunner, AJpegTaskWithNothingQueuedRunsOnTheGamesThread) {
    GameThreadHarness harness;
    FakeFrameHooks fake;
    const int queue = harness.AddQueue(4);
    static SpTask jpeg{};
    jpeg.type = PORT_TASK_JPEG;
    const int game = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
        port_osSetEventMesg(PORT_EVENT_SP_DONE, h.Queue(queue), 4);
        port_osSpTaskStartGo(&jpeg);
        // A receive that does not block is enough, because the event must already be posted when
        // the start call returns.
        h.Log(Port_RecvMesg64(h.Queue(queue), nullptr, 0) == 0 ? "event 4" : "no event");
    });
    // The lambda limits the lock to this one read, so the mutex is free again before the game
    // thread starts.
    const uint64_t activityBefore = [] {
        std::lock_guard lock(Port::GetActivityMonitor().Mutex());
        return Port::GetActivityMonitor().Counter();
    }();
    port_osStartThread(harness.Record(game));
    ASSERT_TRUE(harness.WaitUntilEnded()); // no frame runner ran
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"event 4"});
    EXPECT_EQ(fake.calls, std::vector<std::string>{"jpeg"});
    std::lock_guard lock(Port::GetActivityMonitor().Mutex());
    // Work done on the game's thread has to count as activity too, although no runner pass took
    // part.
    EXPECT_GT(Port::GetActivityMonitor().Counter(), activityBefore);
}

// Either condition alone sends the JPEG task to the queue: a task already waiting, which keeps the
// order of submission, or the environment variable, even with an empty queue.
TEST(FrameRunner, AJpegTaskBehindAQueuedTaskOrOnTheWindowThreadGoesThroughTheQueue) {
    for (const bool windowThread : {false, true}) {
        SCOPED_TRACE(windowThread ? "PORT_JPEG_ON_WINDOW_THREAD" : "behind a graphics task");
        ScopedEnv onWindow{"PORT_JPEG_ON_WINDOW_THREAD",
                           windowThread ? std::optional<std::string>("1") : std::nullopt};
        GameThreadHarness harness;
        FakeFrameHooks fake;
        static SpTask graphics{}, jpeg{};
        graphics.type = PORT_TASK_GRAPHICS;
        jpeg.type = PORT_TASK_JPEG;
        // Host threads that are not game threads, so both can wait at once.
        std::optional<std::thread> first;
        if (!windowThread) {
            first.emplace([] { port_osSpTaskStartGo(&graphics); });
            // The graphics task must be queued before the second thread starts; otherwise the JPEG
            // task could find the queue empty and run on its own thread.
            while (Port::SnapshotTaskQueue().submitted < 1) {
                std::this_thread::yield();
            }
        }
        std::thread second([] { port_osSpTaskStartGo(&jpeg); });
        while (Port::SnapshotTaskQueue().submitted < (windowThread ? 1u : 2u)) {
            std::this_thread::yield();
        }
        EXPECT_TRUE(fake.calls.empty());
        // Both tasks are queued by now, so this single pass runs them in order.
        Port_RunPendingTasks();
        // Joining comes after the pass because the submitters stay blocked until their tasks have
        // run.
        second.join();
        if (first) {
            first->join();
        }
        const std::vector<std::string> expected =
            windowThread ? std::vector<std::string>{"jpeg"} : std::vector<std::string>{"interp", "jpeg"};
        EXPECT_EQ(fake.calls, expected);
    }
}

// In real time a submitter may leave before its task has run: after at most 250 ms, or at once
// with PORT_ASYNC_TASKS. The task stays queued in both cases.
TEST(FrameRunner, InRealTimeASubmitterGoesOnWithoutTheRunner) {
    struct Case {
        const char* name;
        std::optional<std::string> async;
        bool waits;
    };
    const Case cases[] = {{"at most 250 ms", std::nullopt, true}, {"async: not at all", "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv realtime{"PORT_REALTIME", "1"};
        ScopedEnv async{"PORT_ASYNC_TASKS", c.async};
        GameThreadHarness harness;
        FakeFrameHooks fake;
        // Static, so the task still exists when it is run after the submitting thread has ended.
        static SpTask audio{};
        audio.type = PORT_TASK_AUDIO;
        const int game = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
            const auto start = std::chrono::steady_clock::now();
            port_osSpTaskStartGo(&audio);
            const auto waited = std::chrono::steady_clock::now() - start;
            // The limit lies 10 ms below the 250 ms wait to leave room for timing differences.
            h.Log(waited >= std::chrono::milliseconds(240) ? "waited" : "went on");
        });
        port_osStartThread(harness.Record(game));
        ASSERT_TRUE(harness.WaitUntilEnded());
        EXPECT_EQ(harness.Steps(), std::vector<std::string>{c.waits ? "waited" : "went on"});
        // The task still runs later.
        EXPECT_TRUE(Port_TasksPending());
        Port_RunPendingTasks();
        EXPECT_FALSE(Port_TasksPending());
        EXPECT_EQ(fake.calls, std::vector<std::string>{"audio 0"});
    }
}

// Nothing here runs the task, so no fake hooks are needed: the quit alone must free the submitter,
// or the harness would not see its thread end.
TEST(FrameRunner, AQuitReleasesADeterministicSubmitterAndWaitTasksThenSaysNo) {
    GameThreadHarness harness;
    static SpTask audio{};
    audio.type = PORT_TASK_AUDIO;
    EXPECT_FALSE(Port_WaitTasks(1)); // empty: false after about a millisecond
    const int game = harness.AddThread(3, 100, [&](GameThreadHarness& h) {
        port_osSpTaskStartGo(&audio);
        h.Log("released");
    });
    port_osStartThread(harness.Record(game));
    // The quit has to come after the submission, or it would not show that a waiting submitter is
    // released.
    while (!Port_TasksPending()) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(Port_WaitTasks(1));
    EXPECT_FALSE(Port_RequestQuit());
    // The return value tells whether a quit had already been requested: false for the first
    // request, true for the second.
    EXPECT_TRUE(Port_RequestQuit());
    // The audio task was never run, yet the quit takes precedence and the answer is no.
    EXPECT_FALSE(Port_WaitTasks(1));
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"released"});
}

// ---- the renderer's resolver ---------------------------------------------------------------------

std::array<uint8_t, 64> sSegmentMemory{};
std::array<uint8_t, 64> sSlotMemory{};

// Maps 0x81000000 to 0x810FFFFF onto the slot memory, so 0x81000020 becomes its byte 0x20. Any
// other address comes back unchanged, which the resolver has to turn into null.
uint64_t FakeFragmentToHost(uint32_t address) {
    return address >> 20 == 0x810 ? reinterpret_cast<uintptr_t>(sSlotMemory.data()) + (address & 0xFFFFF)
                                  : address;
}

// The cases cover each kind of address in both outcomes: a host pointer where something backs it,
// null where nothing does.
TEST(Resolver, GameSegmentsOverlaySlotsAndBlobsOrNullWhenUnchanged) {
    GameThreadHarness harness;
    Port::ResetVblobsForTests();
    std::array<SegmentEntry, 16> segments{};
    // The top byte of an address picks the segment: 0x06000010 is byte 0x10 of this memory, while
    // segment 7 stays zeroed and has no base.
    segments[6] = {sSegmentMemory.data(), sSegmentMemory.size()};
    GameInterface game{};
    game.segments = segments.data();
    game.Fragment_ToHost = FakeFragmentToHost;
    std::array<uint8_t, 32> blob{};
    ASSERT_EQ(Port_VblobAlloc(blob.data(), 32, 0x80400000), 0x30000000u);

    EXPECT_EQ(Port_ResolveForInterpreter(0x06000010), nullptr); // no game code installed
    Port_InstallGameInterface(&game);
    const std::pair<uint32_t, void*> cases[] = {
        {0x06000010, sSegmentMemory.data() + 0x10},
        {0x07000010, nullptr}, // segment without a base
        {0x81000020, sSlotMemory.data() + 0x20},
        {0x82000020, nullptr}, // empty slot
        {0x30000004, blob.data() + 4},
        {0x30100000, nullptr}, // no live blob there
        {0x80001234, nullptr},
        {0x10000000, nullptr},
    };
    for (const auto& [address, host] : cases) {
        EXPECT_EQ(Port_ResolveForInterpreter(address), host) << std::hex << address;
    }
    // The interface and its segment table are locals, so they are uninstalled before they go out
    // of scope.
    Port_InstallGameInterface(nullptr);
    Port::ResetVblobsForTests();
}

} // namespace
