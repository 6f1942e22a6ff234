/*
 * Runs scripted steps on the port's game threads and records their labels in one shared log, whose
 * order shows how the threads were scheduled. A scenario's queues and threads are created first,
 * then a boot thread starts the threads in the order asked for, and further steps are issued from
 * outside once the runtime is idle. Threads and queues are named by index, and their records
 * belong to the harness, so the threads must end before it is destroyed. A listener also fails
 * tests that leave host threads running.
 */
#include "support/GameThreadHarness.h"
#include "support/LoadScaledDeadline.h"
#include "support/GameIdle.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace KorvaneTest {

namespace {

ScriptStep Make(ScriptStep::Op op, std::string label) {
    ScriptStep step;
    step.op = op;
    step.label = std::move(label);
    return step;
}

ScriptStep ToThread(ScriptStep::Op op, int thread, std::string label) {
    ScriptStep step = Make(op, std::move(label));
    step.thread = thread;
    return step;
}

// Shared by all queue operations; those without a value or flag pass 0 for it.
ScriptStep ToQueue(ScriptStep::Op op, int queue, std::uint64_t value, std::int32_t flag, std::string label) {
    ScriptStep step = Make(op, std::move(label));
    step.queue = queue;
    step.value = value;
    step.flag = flag;
    return step;
}

constexpr std::int32_t kBootId = 0;
// The largest value the type can hold, so no scripted thread can have a higher priority than the
// boot thread.
constexpr std::int32_t kBootPriority = INT32_MAX;

// A test that leaves a game or timer thread running fails: the thread would go on into the next
// test, and what it keeps (GoogleTest's thread-local trace among it) outlives the process's checks.
class LeftThreadsCheck : public testing::EmptyTestEventListener {
    // GoogleTest calls this after the test body has returned, so a harness local to the test has
    // already been destroyed and its threads waited for.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (const int left = Port::LiveHostThreads(); left != 0) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left " << left
                          << " game or timer thread(s) running; stop and wait for each thread a test starts";
        }
    }
};

// Each test binary that uses the harness links this file; the listener is in place before main runs.
[[maybe_unused]] const bool sLeftThreadsCheckInstalled = [] {
    // GoogleTest takes ownership of an appended listener and deletes it, hence the plain new.
    testing::UnitTest::GetInstance()->listeners().Append(new LeftThreadsCheck);
    return true;
}();

} // namespace

ScriptStep Log(std::string label) {
    return Make(ScriptStep::Op::Log, std::move(label));
}
ScriptStep Yield(std::string label) {
    return Make(ScriptStep::Op::Yield, std::move(label));
}
ScriptStep Send(int queue, std::uint64_t value, std::int32_t flag, std::string label) {
    return ToQueue(ScriptStep::Op::Send, queue, value, flag, std::move(label));
}
ScriptStep Jam(int queue, std::uint64_t value, std::int32_t flag, std::string label) {
    return ToQueue(ScriptStep::Op::Jam, queue, value, flag, std::move(label));
}
ScriptStep Recv(int queue, std::int32_t flag, std::string label) {
    return ToQueue(ScriptStep::Op::Recv, queue, 0, flag, std::move(label));
}
ScriptStep Post(int queue, std::uint64_t value, std::string label) {
    return ToQueue(ScriptStep::Op::Post, queue, value, 0, std::move(label));
}
ScriptStep Start(int thread, std::string label) {
    return ToThread(ScriptStep::Op::Start, thread, std::move(label));
}
ScriptStep Stop(int thread, std::string label) {
    return ToThread(ScriptStep::Op::Stop, thread, std::move(label));
}
ScriptStep Destroy(int thread, std::string label) {
    return ToThread(ScriptStep::Op::Destroy, thread, std::move(label));
}
ScriptStep SetPri(int thread, std::int32_t priority, std::string label) {
    ScriptStep step = ToThread(ScriptStep::Op::SetPri, thread, std::move(label));
    // The priority travels in the unsigned value field. Going through 32 bits keeps its pattern:
    // -1 is stored as 4294967295, and Run casts it back to -1.
    step.value = static_cast<std::uint64_t>(static_cast<std::uint32_t>(priority));
    return step;
}

// Ties a thread's body to its harness, as the runtime passes a thread just one untyped pointer.
// Slots are allocated one by one, so that pointer stays valid when mSlots grows.
struct GameThreadHarness::Slot {
    GameThreadHarness* harness = nullptr;
    Body body;

    static void Enter(void* argument) {
        Slot* slot = static_cast<Slot*>(argument);
        slot->body(*slot->harness);
    }
};

// The runtime's state is shared by the process, so it is reset here and again in the destructor,
// to keep one test's threads and queues out of the next.
GameThreadHarness::GameThreadHarness() {
    Port::ResetRuntimeForTests();
}

GameThreadHarness::~GameThreadHarness() {
    // A wait that already succeeded is not repeated. Otherwise the threads get one more chance to
    // end before the process is aborted.
    if (!mEnded && !WaitUntilEnded()) {
        // Their records would be freed under them; nothing sensible can follow in this process.
        std::fprintf(stderr,
                     "GameThreadHarness: game threads still running at the end of the test; log: %s\n",
                     JoinSteps(Steps()).c_str());
        Port_DumpThreads();
        std::abort();
    }
    Port::ResetRuntimeForTests();
}

// Creates the thread without starting it and returns its index, 0 for the first, which scripts and
// Record use. The runtime keeps the record's address, so adding more records must not move earlier
// ones.
int GameThreadHarness::AddThread(std::int32_t id, std::int32_t priority, Body body) {
    mSlots.push_back(std::make_unique<Slot>(Slot{this, std::move(body)}));
    mRecords.emplace_back();
    port_osCreateThread(&mRecords.back(), id, &Slot::Enter, mSlots.back().get(), nullptr, priority);
    return static_cast<int>(mRecords.size()) - 1;
}

ThreadRecord* GameThreadHarness::Record(int thread) {
    return &mRecords.at(static_cast<std::size_t>(thread));
}

// Returns the queue's index, counted from 0 in the order of creation; scripts name queues by it.
int GameThreadHarness::AddQueue(std::int32_t capacity) {
    mQueues.emplace_back();
    mBuffers.push_back(0);
    port_osCreateMesgQueue(&mQueues.back(), &mBuffers.back(), capacity);
    return static_cast<int>(mQueues.size()) - 1;
}

MessageQueue* GameThreadHarness::Queue(int queue) {
    return &mQueues.at(static_cast<std::size_t>(queue));
}

void GameThreadHarness::Log(std::string step) {
    // Game threads and the test's own thread both write to the log, so each access takes the lock.
    std::lock_guard lock(mLogMutex);
    mLog.push_back(std::move(step));
}

std::vector<std::string> GameThreadHarness::Steps() const {
    std::lock_guard lock(mLogMutex);
    // Returns a copy made under the lock, so the caller can read it while threads go on logging.
    return mLog;
}

// Carries out one step on the calling thread, which is a game thread for scripts and the test's
// thread for outside steps. Apart from Log, a label is recorded after the runtime call returns, so
// its place in the log shows when the thread got control back, not when it made the call. A step
// that blocks logs nothing until it resumes.
void GameThreadHarness::Run(const ScriptStep& step) {
    using Op = ScriptStep::Op;
    // kSelf becomes a null record pointer, which is handed to the runtime as it is.
    ThreadRecord* target = step.thread == ScriptStep::kSelf ? nullptr : Record(step.thread);
    const auto logged = [&](std::string suffix = {}) {
        // An empty label keeps the step out of the log, together with its result.
        if (!step.label.empty()) {
            Log(step.label + suffix);
        }
    };
    switch (step.op) {
    case Op::Log:
        Log(step.label);
        break;
    case Op::Yield:
        port_osYieldThread();
        logged();
        break;
    case Op::Send:
    case Op::Jam: {
        const int32_t result = step.op == Op::Send ? port_osSendMesg(Queue(step.queue), step.value, step.flag)
                                                   : port_osJamMesg(Queue(step.queue), step.value, step.flag);
        // A successful send logs the bare label, and a failed one adds -1: "s" becomes "s -1".
        logged(result == 0 ? "" : " -1");
        break;
    }
    case Op::Recv: {
        std::uint64_t message = 0;
        const int32_t result = Port_RecvMesg64(Queue(step.queue), &message, step.flag);
        // The received value follows the label, so taking 7 with label "r" logs "r 7", while a
        // failed receive logs "r -1".
        logged(result == 0 ? " " + std::to_string(message) : " -1");
        break;
    }
    case Op::Post:
        Port_SendMesgNoBlock(Queue(step.queue), step.value);
        logged();
        break;
    case Op::Start:
        port_osStartThread(target);
        logged();
        break;
    case Op::Stop:
        port_osStopThread(target);
        logged();
        break;
    case Op::Destroy:
        port_osDestroyThread(target);
        logged();
        break;
    case Op::SetPri:
        port_osSetThreadPri(target, static_cast<std::int32_t>(static_cast<std::uint32_t>(step.value)));
        logged();
        break;
    }
}

void GameThreadHarness::WaitUntilIdle() {
    WaitUntilGameIdle();
}

bool GameThreadHarness::WaitUntilEnded(std::chrono::milliseconds deadline) {
    // The result is kept so that the destructor knows whether it still has to wait. The deadline
    // is scaled by load first.
    mEnded = Port::WaitForHostThreadsToEnd(ScaledByLoad(deadline));
    return mEnded;
}

// Returns the log as it stands once the threads have settled after the last outside step. Threads
// may still be blocked then, so returning does not mean that they have ended.
std::vector<std::string> GameThreadHarness::RunUntilIdle(const Scenario& scenario) {
    for (const std::int32_t capacity : scenario.queueCapacities) {
        AddQueue(capacity);
    }
    for (const ThreadSpec& spec : scenario.threads) {
        // The body keeps a pointer into the scenario, not a copy, so the scenario must outlive the
        // threads that run it.
        const std::vector<ScriptStep>* script = &spec.script;
        AddThread(spec.id, spec.priority, [script](GameThreadHarness& harness) {
            for (const ScriptStep& step : *script) {
                harness.Run(step);
            }
        });
    }
    std::vector<ThreadRecord*> order;
    for (const int thread : scenario.startOrder) {
        order.push_back(Record(thread));
    }
    // One game thread starts all the others, in startOrder. Its slot holds its own copy of the
    // record pointers, so the local vector may go.
    mSlots.push_back(std::make_unique<Slot>(Slot{this, [order](GameThreadHarness&) {
                                                     for (ThreadRecord* record : order) {
                                                         port_osStartThread(record);
                                                     }
                                                 }}));
    // The boot thread's record is kept apart from mRecords, so it does not shift the indices that
    // scripts use.
    port_osCreateThread(&mBootRecord, kBootId, &Slot::Enter, mSlots.back().get(), nullptr, kBootPriority);
    port_osStartThread(&mBootRecord);
    WaitUntilIdle();
    for (const ScriptStep& step : scenario.outside) {
        Run(step);
        // Waiting after each outside step lets its effects reach the log before the next step is
        // issued.
        WaitUntilIdle();
    }
    return Steps();
}

std::vector<std::string> RunScenario(const Scenario& scenario) {
    GameThreadHarness harness;
    // The steps are taken before the wait for the end, so anything logged later is not in the
    // result, though it does appear in the message below. If the threads have not ended by the
    // destructor's own wait either, the process aborts and the caller gets nothing.
    std::vector<std::string> steps = harness.RunUntilIdle(scenario);
    if (!harness.WaitUntilEnded()) {
        std::fprintf(stderr, "scenario \"%s\" did not end; log: %s\n", scenario.name.c_str(),
                     JoinSteps(harness.Steps()).c_str());
    }
    return steps;
}

// Ends the calling process instead of returning: status 0 if the log equals the expected steps, 1
// otherwise. This suits scenarios whose threads stay parked, which the harness destructor would
// abort on.
void RunScenarioInChild(const Scenario& scenario) {
    // Leaked on purpose: parked threads keep using it until the process ends.
    auto* harness = new GameThreadHarness;
    const std::vector<std::string> steps = harness->RunUntilIdle(scenario);
    const bool same = steps == scenario.expected;
    if (!same) {
        std::fprintf(stderr, "scenario \"%s\"\n  expected: %s\n  actual:   %s\n", scenario.name.c_str(),
                     JoinSteps(scenario.expected).c_str(), JoinSteps(steps).c_str());
    }
    // _exit runs no destructors or exit handlers and does not flush stdio, so the output is
    // flushed by hand.
    std::fflush(stderr);
    _exit(same ? 0 : 1);
}

// Puts the log on one line for messages: steps "a" and "b" give "a, b", and an empty log gives an
// empty string.
std::string JoinSteps(const std::vector<std::string>& steps) {
    std::string joined;
    for (const std::string& step : steps) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += step;
    }
    return joined;
}

} // namespace KorvaneTest
