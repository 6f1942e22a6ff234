#pragma once

// Synthetic game threads on the real run token, for tests of the thread and message calls and of
// everything that posts to or waits on game threads (DMA, flash, the retrace driver, the task
// runner).
//
// How to use it:
//  - Make one GameThreadHarness per test. Its constructor resets the runtime (threads, queues,
//    events, clock, timers, switches); its destructor waits until every game thread's host thread
//    has ended and resets again. A scenario must therefore let every body return.
//  - Threads are created with AddThread (a lambda body) or from a scenario table (a scripted body);
//    queues with AddQueue. Add them all before the first thread starts: bodies look them up while
//    they run. Bodies log their steps with Log; the token runs one body at a time, so the log is the
//    run order. A body may also wait on a std::latch the test releases, to hold the token while the
//    test's thread acts.
//  - The test's own thread is a host thread that is not a game thread: its starts and posts only
//    fill a free token. RunScenario starts the scenario's threads from a boot game thread of the
//    highest priority, as the game's idle thread does, so the start order is exact.
//  - WaitUntilIdle is a latch on the runtime's idle notices (no sleeps): it returns once no game
//    thread holds the token or is ready. Steps the test's thread takes "from outside" (the retrace
//    thread's or a timer's posts) run after the game has gone idle, so they are ordered too.
//  - A scenario that parks a thread for good (the idle thread lowering itself to 0) never ends its
//    host thread (a destroyed one does): run it in a subprocess with
//    EXPECT_EXIT(RunScenarioInChild(...), ExitedWithCode(0), "") after
//    GTEST_FLAG_SET(death_test_style, "threadsafe").
//  - Timers: the test's thread plays the retrace driver with Port::FireDueTimer and
//    Port::SetClockAtRetrace between WaitUntilIdle calls.
//
// A scenario table row, for example (thread 0 of priority 20 receives, thread 1 of priority 10
// sends; the receiver outranks the sender, so it runs at the send):
//   {"Name", {1}, {{20, 20, {Recv(0, 1, "r")}}, {10, 10, {Send(0, 7, 1, "sent")}}}, {0, 1}, {},
//    {"r 7", "sent"}}

#include "port/runtime/OsRecords.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvaneTest {

// One step of a scripted game thread (or of the test's own thread in Scenario::outside).
struct ScriptStep {
    enum class Op {
        Log,     // logs label
        Yield,   // port_osYieldThread, then logs label
        Send,    // port_osSendMesg(queue, value, flag); logs label, with " -1" on failure
        Jam,     // port_osJamMesg, logged as Send
        Recv,    // Port_RecvMesg64(queue, flag); logs label and " <message>" or " -1"
        Post,    // Port_SendMesgNoBlock(queue, value), then logs label
        Start,   // port_osStartThread(thread), then logs label
        Stop,    // port_osStopThread(thread), then logs label
        Destroy, // port_osDestroyThread(thread), then logs label
        SetPri,  // port_osSetThreadPri(thread, value), then logs label
    };
    Op op = Op::Log;
    std::string label;
    int queue = 0;      // index into Scenario::queues
    int thread = kSelf; // index into Scenario::threads; kSelf is the calling thread (null record)
    std::uint64_t value = 0;
    std::int32_t flag = 1;

    static constexpr int kSelf = -1;
};

// Shorthands for tables.
ScriptStep Log(std::string label);
ScriptStep Yield(std::string label);
ScriptStep Send(int queue, std::uint64_t value, std::int32_t flag, std::string label);
ScriptStep Jam(int queue, std::uint64_t value, std::int32_t flag, std::string label);
ScriptStep Recv(int queue, std::int32_t flag, std::string label);
ScriptStep Post(int queue, std::uint64_t value, std::string label = {});
ScriptStep Start(int thread, std::string label = {});
ScriptStep Stop(int thread, std::string label = {});
ScriptStep Destroy(int thread, std::string label = {});
ScriptStep SetPri(int thread, std::int32_t priority, std::string label = {});

struct ThreadSpec {
    std::int32_t id = 0;
    std::int32_t priority = 0;
    std::vector<ScriptStep> script;
};

struct Scenario {
    std::string name;
    std::vector<std::int32_t> queueCapacities;
    std::vector<ThreadSpec> threads;
    // Indices into threads, started in this order by the boot thread.
    std::vector<int> startOrder;
    // Steps of the test's own thread, each taken once the game has gone idle.
    std::vector<ScriptStep> outside;
    std::vector<std::string> expected;
};

class GameThreadHarness {
  public:
    using Body = std::function<void(GameThreadHarness&)>;

    GameThreadHarness();
    ~GameThreadHarness();
    GameThreadHarness(const GameThreadHarness&) = delete;
    GameThreadHarness& operator=(const GameThreadHarness&) = delete;

    // Creates (does not start) a game thread; returns its index.
    int AddThread(std::int32_t id, std::int32_t priority, Body body);
    ThreadRecord* Record(int thread);
    // Creates a queue of that capacity (with a one-message buffer of its own); returns its index.
    int AddQueue(std::int32_t capacity);
    MessageQueue* Queue(int queue);

    // From any thread.
    void Log(std::string step);
    std::vector<std::string> Steps() const;

    // Runs one scripted step on the calling thread.
    void Run(const ScriptStep& step);

    // Latch: returns once no game thread holds the token or is ready.
    void WaitUntilIdle();
    // True once every game thread's host thread has ended (within 20 s, more on a loaded machine).
    bool WaitUntilEnded(std::chrono::milliseconds deadline = std::chrono::seconds(20));

    // Builds the scenario's queues and threads, starts them from a boot thread, takes the outside
    // steps (each after the game goes idle) and waits until the game is idle again. Returns the log.
    std::vector<std::string> RunUntilIdle(const Scenario& scenario);

  private:
    struct Slot;

    mutable std::mutex mLogMutex;
    std::vector<std::string> mLog;
    std::deque<std::unique_ptr<Slot>> mSlots;
    std::deque<ThreadRecord> mRecords;
    std::deque<MessageQueue> mQueues;
    std::deque<std::uint64_t> mBuffers;
    ThreadRecord mBootRecord{};
    bool mEnded = false;
};

// Runs the scenario to its end (every body returns) and returns the log.
std::vector<std::string> RunScenario(const Scenario& scenario);

// For EXPECT_EXIT: runs the scenario until the game is idle and ends the process with 0 when the
// log is the expected one, else 1, printing both logs to standard error. Never returns; threads
// parked for good are left waiting.
[[noreturn]] void RunScenarioInChild(const Scenario& scenario);

// "a, b, c": for failure messages.
std::string JoinSteps(const std::vector<std::string>& steps);

} // namespace KorvaneTest
