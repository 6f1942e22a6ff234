/*
 * Checks the port's thread calls: which game thread holds the run token, when it passes on, what
 * the thread records show, and how host threads and their memory go away. Scripted scenarios
 * compare the log of steps with one expected order; the other cases use latches to let a host
 * thread act while a game thread is at a known point. Two waits must be kept apart: an idle
 * harness means that no game thread can go on, while an ended one means that the host threads are
 * gone too. The last parts read the trace output and compare the record layout with the one that C
 * code sees.
 */
#include "port/runtime/Threads.h"
#include "port/runtime/Activity.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RuntimeTesting.h"

#include "support/GameThreadHarness.h"
#include "support/HostResources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <latch>
#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;
using Steps = std::vector<std::string>;
// Stands in a step for the thread that runs it, in place of an index into the scenario's threads.
constexpr int kSelf = ScriptStep::kSelf;

// Whether the text holds a line that starts with the prefix, goes on with a hexadecimal load
// offset and ":" and lists at least one code address.
bool HasStackLine(const std::string& text, const std::string& prefix) {
    // A prefix may also occur in a line that fails the form, so the search goes on one character
    // further instead of giving up at the first hit.
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const std::size_t end = text.find('\n', at);
        // On a last line without a newline, end is npos and the count comes out very large; substr
        // then cuts it to the rest of the text.
        const std::string line = text.substr(at + prefix.size(), end - at - prefix.size());
        const std::size_t colon = line.find(':');
        // The first character that is not a hexadecimal digit has to be the colon, and an address
        // has to follow after one space. "1a000: 0x4010f0" passes with the colon at 5; ":
        // 0x4010f0" has no offset and "1a000:" has no address, so both fail.
        if (colon != std::string::npos && colon > 0 && line.find_first_not_of("0123456789abcdef") == colon &&
            line.find(" 0x", colon) == colon + 1) {
            return true;
        }
    }
    return false;
}

// Scenarios that end with every body returned, run in this process.
class RunTokenScenario : public ::testing::TestWithParam<Scenario> {};

// Order among equals follows the ready stamp, oldest first. In
// StartingTwiceRenewsTheReadyStampWithoutASecondRun the starts are 0, 1, 0: the third gives thread
// 0 a newer stamp than thread 1 has, so the log reads "b", "a", and "a" appears just once. A
// thread that readies a higher one stops inside its own call, which is why "h1" comes before "a
// started h".
TEST_P(RunTokenScenario, RunsInTheExpectedOrder) {
    const Scenario& scenario = GetParam();
    EXPECT_EQ(JoinSteps(RunScenario(scenario)), JoinSteps(scenario.expected));
}

// Thread indices: the order of Scenario::threads.
const Scenario kRunTokenScenarios[] = {
    {"EqualPriorityFirstReadyRunsAndIsNotDisplaced",
     {},
     {{10, 10, {Log("a1"), Log("a2")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {},
     {"a1", "a2", "b1"}},
    {"YieldPassesToAnEqualPriorityThread",
     {},
     {{10, 10, {Log("a1"), Yield("a yielded")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {},
     {"a1", "b1", "a yielded"}},
    {"YieldWithoutAnEqualContinuesAtOnce",
     {},
     {{10, 10, {Log("a1"), Yield("a yielded")}}, {11, 5, {Log("low")}}},
     {0, 1},
     {},
     {"a1", "a yielded", "low"}},
    {"StartingAHigherThreadStopsAtTheStart",
     {},
     {{10, 10, {Log("a1"), Start(1, "a started h")}}, {11, 20, {Log("h1")}}},
     {0},
     {},
     {"a1", "h1", "a started h"}},
    {"StartingAnEqualOrLowerThreadReturnsAtOnce",
     {},
     {{10, 10, {Start(1, "a started e"), Start(2, "a started l")}},
      {11, 10, {Log("e1")}},
      {12, 5, {Log("l1")}}},
     {0},
     {},
     {"a started e", "a started l", "e1", "l1"}},
    {"StartingTwiceRenewsTheReadyStampWithoutASecondRun",
     {},
     {{10, 10, {Log("a")}}, {11, 10, {Log("b")}}},
     {0, 1, 0},
     {},
     {"b", "a"}},
    {"StartingADeadThreadDoesNothing",
     {},
     {{10, 10, {Log("a")}}},
     {0},
     {Start(0, "restarted")},
     {"a", "restarted"}},
    {"LoweringOwnPriorityHandsTheTokenOver",
     {},
     {{10, 20, {Log("a1"), SetPri(kSelf, 5, "a lowered")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {},
     {"a1", "b1", "a lowered"}},
    {"RaisingAnotherThreadDoesNotTakeTheToken",
     {},
     {{10, 20, {SetPri(1, 30, "b raised"), Log("a2")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {},
     {"b raised", "a2", "b1"}},
    {"AnotherThreadLoweringItselfToZeroOnlyReschedules",
     {},
     {{7, 10, {Log("x1"), SetPri(kSelf, 0, "x continued")}}, {11, 5, {Log("b1")}}},
     {0, 1},
     {},
     {"x1", "b1", "x continued"}},
    {"StoppingOneselfReturnsWhenStartedAgain",
     {},
     {{10, 10, {Log("a1"), Stop(kSelf, "a resumed")}}, {11, 5, {Log("b1"), Start(0, "b started a")}}},
     {0, 1},
     {},
     {"a1", "b1", "a resumed", "b started a"}},
    {"StoppingAReadyThreadKeepsItFromRunning",
     {},
     {{10, 20, {Stop(1, "a stopped b"), Log("a2")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {Start(1)},
     {"a stopped b", "a2", "b1"}},
    {"DestroyingAThreadThatNeverRanEndsIt",
     {},
     {{10, 20, {Destroy(1, "a destroyed b"), Log("a2")}}, {11, 10, {Log("b1")}}},
     {0, 1},
     {Start(1, "outside started b")},
     {"a destroyed b", "a2", "outside started b"}},
    {"DestroyingOneselfNeverReturns",
     {},
     {{10, 10, {Log("a1"), Destroy(kSelf, "a returned")}}, {11, 5, {Log("b1")}}},
     {0, 1},
     {},
     {"a1", "b1"}},
};

INSTANTIATE_TEST_SUITE_P(Table, RunTokenScenario, ::testing::ValuesIn(kRunTokenScenarios),
                         [](const auto& param) { return param.param.name; });

// A scenario that leaves a thread parked for good: in its own process.
TEST(RunTokenForGood, IdleThreadLoweringItselfToZeroParks) {
    // This style runs the test program anew for the child, instead of going on in a fork of a
    // process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the table, thread 7 lowers itself to 0 and goes on once the others have run. Thread 1
    // does not come back from the same call, so "idle returned" is missing from the expected
    // steps.
    const Scenario scenario{"IdleParks",
                            {},
                            {{1, 100, {Start(1, "idle started main"), SetPri(kSelf, 0, "idle returned")}},
                             {6, 20, {Log("main runs")}}},
                            {0},
                            {},
                            {"idle started main", "main runs"}};
    // The child's verdict reaches this process as its exit code, 0.
    EXPECT_EXIT(RunScenarioInChild(scenario), ::testing::ExitedWithCode(0), "");
}

// A destroyed thread's host thread unwinds where it waits and ends, its frames' objects gone before
// the destroying game thread goes on; the stack of a thread blocked for good is not kept.
TEST(RunToken, DestroyingABlockedThreadUnwindsItBeforeTheCallReturns) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    // Its destructor logs, which makes the moment visible at which the waiter's frame is left
    // without a return from the receive.
    struct NotedAtUnwind {
        GameThreadHarness* harness;
        ~NotedAtUnwind() { harness->Log("waiter unwound"); }
    };
    const int waiter = harness.AddThread(20, 20, [&](GameThreadHarness& h) {
        NotedAtUnwind noted{&h};
        h.Log("waits");
        Port_RecvMesg64(h.Queue(queue), nullptr, 1);
        // Not among the expected steps: the receive of a destroyed thread does not return to the
        // body.
        h.Log("waiter went on");
    });
    const int destroyer = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        port_osDestroyThread(h.Record(waiter));
        h.Log("destroyed");
        // Neither a message nor a start brings the destroyed thread back. The send does not block
        // either, as the dead waiter took nothing and the single slot is free.
        port_osSendMesg(h.Queue(queue), 1, 0);
        port_osStartThread(h.Record(waiter));
        h.Log("sent and started");
    });
    port_osStartThread(harness.Record(waiter));
    // The waiter at 20 was started first and keeps the token until it blocks, so the destroyer
    // finds it waiting whenever this start comes.
    port_osStartThread(harness.Record(destroyer));
    harness.WaitUntilIdle();
    // Needed before the count of host threads, since an idle harness may still have threads on
    // their way out.
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(Port::LiveHostThreads(), 0);
    EXPECT_EQ(JoinSteps(harness.Steps()), "waits, waiter unwound, destroyed, sent and started");
}

// The outside start readies a thread at 50 while one at 10 runs. The holder is not interrupted: it
// logs "a2" and returns, and then the higher thread gets the token.
TEST(RunToken, AHostThreadStartingAThreadWhileTheTokenIsHeldDoesNotPreempt) {
    GameThreadHarness harness;
    std::latch running(1);
    std::latch started(1);
    const int high = harness.AddThread(11, 50, [](GameThreadHarness& h) { h.Log("h1"); });
    const int low = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        h.Log("a1");
        running.count_down();
        started.wait(); // holds the token while the outside start happens
        h.Log("a2");
    });
    port_osStartThread(harness.Record(low));
    // Without this the higher thread could be started before the lower one has logged "a1" and is
    // known to hold the token.
    running.wait();
    port_osStartThread(harness.Record(high));
    started.count_down();
    harness.WaitUntilIdle();
    EXPECT_EQ(JoinSteps(harness.Steps()), "a1, a2, h1");
}

TEST(RunToken, AReturningBodyWithNothingReadyNotesActivity) {
    GameThreadHarness harness;
    Port::ActivityMonitor& activity = Port::GetActivityMonitor();
    std::uint64_t before = 0;
    {
        // The block ends the lock before the thread calls below, which take the runtime's own
        // lock.
        std::lock_guard lock(activity.Mutex());
        before = activity.Counter();
    }
    const int only = harness.AddThread(10, 10, [](GameThreadHarness& h) { h.Log("a"); });
    port_osStartThread(harness.Record(only));
    harness.WaitUntilIdle();
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_TRUE(Port_IsGameIdle());
    // Never the OS lock under the activity mutex.
    std::lock_guard lock(activity.Mutex());
    // The only thread returned and left nothing ready, and that alone has to raise the counter:
    // waiting for a change of activity would otherwise miss the end of the last thread.
    EXPECT_GT(activity.Counter(), before);
}

// A thread-local object of a game thread whose destruction waits for the test's word.
struct HeldAtThreadEnd {
    std::latch* release = nullptr;
    std::atomic<bool>* gone = nullptr;
    ~HeldAtThreadEnd() {
        // The pointers are null until the body sets them, and an object that was never given a
        // latch must not wait on one.
        if (release != nullptr) {
            release->wait();
            // Stored after the wait, so a true value shows that the destructor got past the latch.
            gone->store(true);
        }
    }
};

// A game thread counts as running until its host thread is gone, thread-local objects and all
// (GoogleTest's trace of a SCOPED_TRACE in its body among them): a test that waited for its threads
// leaves none behind.
TEST(RunToken, AThreadRunsUntilItsThreadLocalObjectsAreGone) {
    GameThreadHarness harness;
    std::latch release(1);
    std::atomic<bool> gone{false};
    const int only = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        // Made when the body reaches this line and destroyed when the host thread exits, which is
        // after the body has returned and given up the token.
        thread_local HeldAtThreadEnd held;
        held.release = &release;
        held.gone = &gone;
        h.Log("ran");
    });
    port_osStartThread(harness.Record(only));
    harness.WaitUntilIdle();
    // Has to time out: the harness is already idle, yet the destructor holds the host thread until
    // the latch opens.
    EXPECT_FALSE(Port::WaitForHostThreadsToEnd(std::chrono::milliseconds(50)))
        << "its body returned, its thread-local objects are still going";
    EXPECT_EQ(Port::LiveHostThreads(), 1);
    release.count_down();
    ASSERT_TRUE(harness.WaitUntilEnded());
    // Read after the wait for the end, so it also shows that the thread was not counted as gone
    // while its destructor was still at work.
    EXPECT_TRUE(gone.load());
    EXPECT_EQ(Port::LiveHostThreads(), 0);
    EXPECT_EQ(JoinSteps(harness.Steps()), "ran");
}

TEST(ThreadRecords, PriorityIdAndStateAreWrittenAtCreationAndPriorityOnEachChange) {
    GameThreadHarness harness;
    const int other = harness.AddThread(43, 7, [](GameThreadHarness& h) { h.Log("never started"); });
    const int changer = harness.AddThread(42, 12, [&](GameThreadHarness& h) {
        // A thread that was not started can have its priority changed as well. The caller at 12
        // goes on although 33 is higher, because the other thread is not ready to run.
        port_osSetThreadPri(h.Record(other), 33);
        // Null means the calling thread, whose own record then shows 14.
        port_osSetThreadPri(nullptr, 14);
        h.Log("changed");
    });
    ThreadRecord* record = harness.Record(changer);
    EXPECT_EQ(record->priority, 12);
    EXPECT_EQ(record->id, 42);
    // Already 1 before the start, so this field does not tell whether a thread runs.
    EXPECT_EQ(record->state, 1);
    port_osStartThread(record);
    harness.WaitUntilIdle();
    ASSERT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(JoinSteps(harness.Steps()), "changed");
    EXPECT_EQ(harness.Record(other)->priority, 33);
    EXPECT_EQ(record->priority, 14);
    // Written once: an ended thread's record still says 1.
    EXPECT_EQ(record->state, 1);
}

void ReturnAtOnce(void*) {}

// The game creates some of its threads again and again under the same record (the battle's rules
// thread once a battle, the handheld's threads once a run): over a long play nothing may pile up.
TEST(ThreadRecords, CreatingRecordsAgainAndAgainKeepsTheHostHeapAndTheRecordsLevel) {
    struct Case {
        const char* name;
        // How many records take turns being created again.
        std::size_t records;
    };
    const Case cases[] = {{"one record", 1}, {"ten records in turn", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameThreadHarness harness;
        std::vector<ThreadRecord> records(c.records);
        bool ended = true;
        // Goes through the records in turn and stops at the first thread that does not end in
        // time, so a hang costs one timeout and not one for each round.
        const auto rounds = [&](int count) {
            for (int i = 0; i < count && ended; ++i) {
                ThreadRecord* record = &records[static_cast<std::size_t>(i) % records.size()];
                port_osCreateThread(record, 30, ReturnAtOnce, nullptr, nullptr, 10);
                port_osStartThread(record);
                // Each thread has to be gone before its record is used again; a record replaced
                // under a running thread is kept for a while and would blur the counts.
                ended = Port::WaitForHostThreadsToEnd(std::chrono::seconds(20));
            }
        };
        rounds(100); // the table and the lists reach their size
        const std::size_t heldRecords = Port::HostThreadRecords();
        const std::size_t heapBytes = HostHeapBytes();
        rounds(1000);
        ASSERT_TRUE(ended);
        // Creating a thread again on the same record replaces the runtime's entry: after 100
        // rounds there is one entry for one record and ten for ten.
        EXPECT_EQ(heldRecords, c.records);
        EXPECT_EQ(Port::HostThreadRecords(), heldRecords);
        if (HostHeapBytesCounted()) {
            // A record kept at every creation would be some 300 KB here.
            EXPECT_LT(HostHeapBytes(), heapBytes + 16 * 1024);
        }
    }
}

// Lets the test know that the thread's body has begun, and keeps it there until the test lets go.
struct HeldThread {
    std::latch running{1};
    std::latch release{1};
};

void RunUntilReleased(void* argument) {
    auto* held = static_cast<HeldThread*>(argument);
    held->running.count_down();
    held->release.wait();
}

TEST(ThreadRecords, ARecordReplacedWhileItsThreadRunsIsKeptUntilThatThreadEnds) {
    GameThreadHarness harness;
    HeldThread held;
    ThreadRecord record{};
    port_osCreateThread(&record, 30, RunUntilReleased, &held, nullptr, 10);
    port_osStartThread(&record);
    held.running.wait();
    // The same record now belongs to a second thread, while the first is still inside its body and
    // needs its own entry. The runtime therefore holds two until the latch opens.
    port_osCreateThread(&record, 31, ReturnAtOnce, nullptr, nullptr, 10);
    EXPECT_EQ(Port::HostThreadRecords(), 2u) << "the first thread still runs on its record";
    held.release.count_down();
    ASSERT_TRUE(Port::WaitForHostThreadsToEnd(std::chrono::seconds(20)));
    EXPECT_EQ(Port::HostThreadRecords(), 1u) << "freed when its thread ended";
    // The end of the first thread removes its own entry and leaves the new thread's id in the
    // shared record.
    EXPECT_EQ(record.id, 31);
    // The replacement can still be started after the older thread has ended, and its entry stays
    // because the record still names it.
    port_osStartThread(&record);
    ASSERT_TRUE(Port::WaitForHostThreadsToEnd(std::chrono::seconds(20)));
    EXPECT_EQ(Port::HostThreadRecords(), 1u);
}

TEST(ThreadRecords, UnknownRecordsAndNonGameCallersDoNothing) {
    GameThreadHarness harness;
    // Never passed to the creating call, so the runtime has no entry for it.
    ThreadRecord unknown{};
    port_osStartThread(&unknown);
    port_osStopThread(&unknown);
    port_osDestroyThread(&unknown);
    port_osSetThreadPri(&unknown, 3);
    // Null stands for the calling game thread, and the test's thread is none, so there is nothing
    // to change.
    port_osSetThreadPri(nullptr, 3);
    port_osYieldThread();
    EXPECT_EQ(unknown.priority, 0);
    EXPECT_EQ(port_osGetActiveThreads(), nullptr);
    EXPECT_TRUE(Port_IsGameIdle());
}

TEST(ThreadDiagnostics, TraceLinesAndTheDumpHaveTheirFormat) {
    ScopedEnv trace("PORT_TRACE", "1");
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    MessageQueue* q = harness.Queue(queue);
    ::testing::internal::CaptureStderr();
    const int waiter =
        harness.AddThread(9, 15, [&](GameThreadHarness& h) { Port_RecvMesg64(h.Queue(queue), nullptr, 1); });
    port_osStartThread(harness.Record(waiter));
    // The dump must find the waiter blocked: before that, neither its state nor the queue it waits
    // on would match the expected line.
    harness.WaitUntilIdle();
    Port_DumpThreads();
    // Lets the waiter's receive return, so that its body ends before the captured text is read.
    Port_SendMesgNoBlock(q, 1);
    harness.WaitUntilIdle();
    const std::string err = ::testing::internal::GetCapturedStderr();
    char queueText[32];
    std::snprintf(queueText, sizeof queueText, "%p", static_cast<void*>(q));
    EXPECT_NE(err.find("[os] create thread id=9 pri=15\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[os] start thread id=9 (from -1)\n"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("[os] thread 9 blocks on recv ") + queueText + "\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[threads] token: -1\n"), std::string::npos) << err;
    // The queue shows as 0/1, no messages in one slot. The state=2 is the runtime's own view of a
    // waiting thread and not the record's state field, which is written once as 1.
    EXPECT_NE(err.find(std::string("  id=9 pri=15 state=2 dead=0 waitingOn=") + queueText +
                       " (queue 0/1) blocks=1\n"),
              std::string::npos)
        << err;
    // Code addresses and the load offset change from run to run, so the form of the line is
    // checked and not its values.
    EXPECT_TRUE(HasStackLine(err, "@stack thread=9 slide=0x")) << err;
}

TEST(ThreadDiagnostics, DeepTraceStacksEveryBlockingReceive) {
    ScopedEnv trace("PORT_TRACE", "2");
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    ::testing::internal::CaptureStderr();
    const int waiter =
        harness.AddThread(9, 15, [&](GameThreadHarness& h) { Port_RecvMesg64(h.Queue(queue), nullptr, 1); });
    port_osStartThread(harness.Record(waiter));
    harness.WaitUntilIdle();
    // Ends the waiter, whose stack line was written when it blocked.
    Port_SendMesgNoBlock(harness.Queue(queue), 1);
    harness.WaitUntilIdle();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // At level 2 the receive writes the stack itself, under a prefix with "recv" in it; no dump is
    // asked for here.
    EXPECT_TRUE(HasStackLine(err, "@stack recv thread=9 slide=0x")) << err;
}

} // namespace

// The function is compiled as C, so it needs C linkage here or the linker would look for a C++
// name.
extern "C" int32_t OsRoundTripFromC(void);

namespace {

TEST(OsRecordsFromC, TheGamesCCodeSeesTheSameRecordsAndCalls) {
    KorvaneTest::GameThreadHarness harness;
    // Another result tells what failed: 1 the send, 2 the four-byte receive, 3 the receive from
    // the emptied queue or the last call.
    EXPECT_EQ(OsRoundTripFromC(), 0);
    // The C side asserts the same numbers when it is compiled; both languages have to agree, or
    // one would read another field of a shared record.
    EXPECT_EQ(offsetof(ThreadRecord, priority), 8u);
    EXPECT_EQ(offsetof(ThreadRecord, state), 32u);
    EXPECT_EQ(offsetof(ThreadRecord, id), 36u);
}

} // namespace
