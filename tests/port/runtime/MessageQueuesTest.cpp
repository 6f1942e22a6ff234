/*
 * Checks the port's message queues and events by the order in which game threads log their steps
 * and by what the calls leave in queue fields and buffers. A table of scripted scenarios covers
 * sends, jams, receives and wake order, while the hand-written cases cover moments when a host
 * thread has to act at an exact point of a game thread's run. Game threads take turns through one
 * run token, so a log has one right order, and latches or a wait for an idle harness fix the
 * moment of each outside call. Calls from the test's own host thread get a result at once where a
 * game thread would block on a full queue.
 */
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"

#include "support/GameThreadHarness.h"
#include "support/HostResources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <latch>
#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;
constexpr int kSelfStep = ScriptStep::kSelf;

class QueueScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(QueueScenario, RunsInTheExpectedOrder) {
    // Both lists are joined into one string, so a mismatch prints the complete order and not just
    // the first differing step.
    const Scenario& scenario = GetParam();
    EXPECT_EQ(JoinSteps(RunScenario(scenario)), JoinSteps(scenario.expected));
}

// A row holds a name, the queue capacities, the threads as id, priority and steps, the indices to
// start in order, the steps taken from outside afterwards, and the expected log. A step logs its
// text once its call has returned. In OneSendWakesTheHigherReceiver both receivers block, then the
// thread at priority 5 sends 7: this readies the receiver at 20, which takes the token before the
// send returns, hence "r20 7" ahead of "s1". The send of 8 does the same for the receiver at 10.
const Scenario kQueueScenarios[] = {
    {"OneSlotSecondSendWithoutBlockingFails",
     {1},
     {{10, 10, {Send(0, 1, 0, "s1"), Send(0, 2, 0, "s2"), Recv(0, 0, "r"), Recv(0, 0, "r")}}},
     {0},
     {},
     {"s1", "s2 -1", "r 1", "r -1"}},
    {"OneSlotBlockingSendWaitsForAReceive",
     {1},
     {{10, 10, {Send(0, 1, 1, "s1"), Send(0, 2, 1, "s2")}}, {11, 5, {Recv(0, 1, "r"), Recv(0, 1, "r")}}},
     {0, 1},
     {},
     {"s1", "s2", "r 1", "r 2"}},
    {"JamIsReceivedFirst",
     {4},
     {{10,
       10,
       {Send(0, 1, 0, "a"), Send(0, 2, 0, "b"), Jam(0, 9, 0, "jam"), Recv(0, 0, "r"), Recv(0, 0, "r"),
        Recv(0, 0, "r")}}},
     {0},
     {},
     {"a", "b", "jam", "r 9", "r 1", "r 2"}},
    {"JamOnAFullQueueBlocksLikeASend",
     {2},
     {{10, 10, {Send(0, 1, 0, "a"), Send(0, 2, 0, "b"), Jam(0, 9, 0, "jam"), Jam(0, 9, 1, "jam blocking")}},
      {11, 5, {Recv(0, 1, "r"), Recv(0, 1, "r"), Recv(0, 1, "r")}}},
     {0, 1},
     {},
     {"a", "b", "jam -1", "jam blocking", "r 1", "r 9", "r 2"}},
    {"OneSendWakesTheHigherReceiver",
     {1},
     {{10, 10, {Recv(0, 1, "r10")}},
      {20, 20, {Recv(0, 1, "r20")}},
      {5, 5, {Send(0, 7, 1, "s1"), Send(0, 8, 1, "s2")}}},
     {0, 1, 2},
     {},
     {"r20 7", "s1", "r10 8", "s2"}},
    {"EqualReceiversWakeInTheOrderTheyBlocked",
     {1},
     {{10, 10, {Recv(0, 1, "first")}},
      {11, 10, {Recv(0, 1, "second")}},
      {5, 5, {Send(0, 1, 1, "s1"), Send(0, 2, 1, "s2")}}},
     {0, 1, 2},
     {},
     {"first 1", "s1", "second 2", "s2"}},
    {"RaisingAWaiterChangesTheWakeOrder",
     {1},
     {{10, 10, {Recv(0, 1, "first")}},
      {11, 10, {Recv(0, 1, "raised")}},
      {5, 5, {SetPri(1, 15), Send(0, 1, 1, "s1"), Send(0, 2, 1, "s2")}}},
     {0, 1, 2},
     {},
     {"raised 1", "s1", "first 2", "s2"}},
    {"ASenderStopsUntilAHigherReceiverBlocksAgain",
     {1},
     {{20, 20, {Recv(0, 1, "r"), Recv(0, 1, "r again")}}, {10, 10, {Send(0, 1, 1, "sent")}}},
     {0, 1},
     {Post(0, 5)},
     {"r 1", "sent", "r again 5"}},
    {"ASenderContinuesPastAnEqualReceiver",
     {1},
     {{10, 10, {Recv(0, 1, "r"), Recv(0, 1, "r again")}}, {11, 10, {Send(0, 1, 1, "sent")}}},
     {0, 1},
     {Post(0, 5)},
     {"sent", "r 1", "r again 5"}},
    {"AStoppedWaiterIsNotReadiedByAMessage",
     {1},
     {{20, 20, {Recv(0, 1, "r")}},
      {10, 10, {Stop(0, "stopped r"), Send(0, 1, 0, "sent"), Recv(0, 0, "took")}}},
     {0, 1},
     // Started again it waits afresh, and the next message is its own.
     {Start(0), Post(0, 2)},
     {"stopped r", "sent", "took 1", "r 2"}},
    {"AStartedWaiterLeavesItsList",
     {1},
     {{20, 20, {Recv(0, 1, "r")}}, {10, 10, {Stop(0), Start(0, "started r"), Send(0, 1, 0, "sent")}}},
     {0, 1},
     {},
     // The restarted thread outranks the starter, tests the queue again and blocks once more.
     {"started r", "r 1", "sent"}},
    // The destroyed waiter's host thread ends where it waited: the scenario ends.
    {"ADestroyedWaiterDoesNotTakeTheMessage",
     {1},
     {{20, 20, {Recv(0, 1, "dead r")}},
      {15, 15, {Recv(0, 1, "live r")}},
      {10, 10, {Destroy(0, "destroyed"), Send(0, 1, 0, "sent")}}},
     {0, 1, 2},
     {},
     {"destroyed", "live r 1", "sent"}},
};

// GoogleTest accepts only unique names of letters, digits and underscores here, which is why the
// scenario names are written as one word.
INSTANTIATE_TEST_SUITE_P(Table, QueueScenario, ::testing::ValuesIn(kQueueScenarios),
                         [](const auto& param) { return param.param.name; });

// A post from a host thread may ready a thread of higher priority than the running one, but the
// token changes hands only when the holder gives it up. The waiter at 20 is readied by message 3
// while the runner at 10 holds the token, so it has to wait for the runner's yield.
TEST(Queues, AnOutsidePostDoesNotTakeTheTokenFromTheRunningThread) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    std::latch running(1);
    std::latch posted(1);
    const int waiter = harness.AddThread(20, 20, [&](GameThreadHarness& h) {
        h.Log("waits");
        // Counted down before the receive, because nothing after a blocking call could tell the
        // test that the thread is about to wait.
        running.count_down();
        uint64_t message = 0;
        Port_RecvMesg64(h.Queue(queue), &message, 1);
        h.Log("woke " + std::to_string(message));
    });
    const int runner = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        posted.wait();
        h.Log("runner keeps the token");
        port_osYieldThread();
        h.Log("runner again");
    });
    port_osStartThread(harness.Record(waiter));
    running.wait();
    // The latch shows just that the waiter has run; idleness shows that it has blocked and let go
    // of the token.
    harness.WaitUntilIdle();
    // This has to come before the post. The token is free here, so the start gives it to the
    // runner; with the post first, the waiter would take it and log "woke 3" ahead of the runner.
    port_osStartThread(harness.Record(runner));
    Port_SendMesgNoBlock(harness.Queue(queue), 3);
    // Holds the runner back until the message is in the queue, so that its yield finds the waiter
    // ready.
    posted.count_down();
    harness.WaitUntilIdle();
    EXPECT_EQ(JoinSteps(harness.Steps()), "waits, runner keeps the token, woke 3, runner again");
}

TEST(Queues, HostThreadsCannotBlockASendAndPollAReceive) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    MessageQueue* q = harness.Queue(queue);
    EXPECT_EQ(port_osSendMesg(q, 1, 1), 0);
    EXPECT_EQ(port_osSendMesg(q, 2, 1), -1); // full: a host thread gets -1 even when asking to block
    EXPECT_EQ(port_osJamMesg(q, 2, 1), -1);
    uint64_t message = 0;
    ASSERT_EQ(Port_RecvMesg64(q, &message, 0), 0);
    // The slot still holds 1: neither the refused send nor the refused jam of 2 changed it.
    EXPECT_EQ(message, 1u);

    // A blocking send from a game thread finds the slot free again and leaves 42 for the host
    // thread's receive, which may start before or after it.
    const int sender =
        harness.AddThread(10, 10, [&](GameThreadHarness& h) { port_osSendMesg(h.Queue(queue), 42, 1); });
    port_osStartThread(harness.Record(sender));
    // Polls until the game thread's message is there, whenever it comes.
    ASSERT_EQ(Port_RecvMesg64(q, &message, 1), 0);
    EXPECT_EQ(message, 42u);
}

// Two messages go through three slots in each round, so the pair starts at a different slot each
// time and crosses the end of the ring. The messages count up from 100 without a break, which
// makes a lost, repeated or swapped one show at once.
TEST(Queues, RingArithmeticWrapsAndCountsStayTrue) {
    GameThreadHarness harness;
    MessageQueue queue{};
    // One cell serves even the queue of three: the runtime keeps messages elsewhere for that
    // capacity, and writing three into this buffer would run past its end.
    std::array<uint64_t, 1> gameBuffer{};
    port_osCreateMesgQueue(&queue, gameBuffer.data(), 3);
    EXPECT_NE(queue.messages, gameBuffer.data()); // the runtime's store for two and more
    EXPECT_EQ(queue.receiverList, nullptr);
    uint64_t next = 100;
    uint64_t expected = 100;
    for (int round = 0; round < 7; ++round) {
        ASSERT_EQ(port_osSendMesg(&queue, next++, 0), 0);
        ASSERT_EQ(port_osSendMesg(&queue, next++, 0), 0);
        EXPECT_EQ(queue.validCount, 2);
        uint64_t got = 0;
        ASSERT_EQ(Port_RecvMesg64(&queue, &got, 0), 0);
        EXPECT_EQ(got, expected++);
        ASSERT_EQ(Port_RecvMesg64(&queue, &got, 0), 0);
        EXPECT_EQ(got, expected++);
        EXPECT_EQ(queue.validCount, 0);
        // Both receives move first on by one, modulo 3. Round 0 ends at 2; round 1 uses slots 2
        // and 0 and ends at 4 % 3 = 1; round 2 ends at 6 % 3 = 0, and the cycle starts over.
        EXPECT_EQ(queue.first, (round + 1) * 2 % 3);
        EXPECT_EQ(queue.capacity, 3);
    }
    // A jam from first 0 steps back to the last slot.
    port_osCreateMesgQueue(&queue, gameBuffer.data(), 3);
    ASSERT_EQ(port_osJamMesg(&queue, 5, 0), 0);
    EXPECT_EQ(queue.first, 2);
    uint64_t got = 0;
    ASSERT_EQ(Port_RecvMesg64(&queue, &got, 0), 0);
    EXPECT_EQ(got, 5u);

    port_osCreateMesgQueue(&queue, gameBuffer.data(), 1);
    EXPECT_EQ(queue.messages, gameBuffer.data()); // one message: the game's own buffer
    ASSERT_EQ(port_osSendMesg(&queue, 77, 0), 0);
    EXPECT_EQ(gameBuffer[0], 77u);
    // Created again: empty.
    port_osCreateMesgQueue(&queue, gameBuffer.data(), 1);
    // 77 was sent but not received, so the -1 shows that creating a queue again drops what was
    // waiting in it.
    EXPECT_EQ(Port_RecvMesg64(&queue, &got, 0), -1);
}

// Nothing of a queue stays in the runtime once no thread waits on it: the game makes queues on its
// stacks and in memory it frees, at new addresses all the time.
TEST(Queues, AQueueNoThreadWaitsOnHoldsNoHostMemory) {
    if (!HostHeapBytesCounted()) {
        GTEST_SKIP() << "the host's heap bytes are counted in the sanitizer trees only";
    }
    constexpr int kQueues = 64;
    GameThreadHarness harness;
    std::vector<MessageQueue> waitedOn(kQueues);
    std::vector<MessageQueue> passedThrough(kQueues);
    std::vector<uint64_t> cells(2 * kQueues);
    // The waiter creates each queue just before it blocks on it, so at any time it waits on at
    // most one and has left the earlier ones behind.
    const int waiter = harness.AddThread(20, 20, [&](GameThreadHarness&) {
        for (int i = 0; i < kQueues; ++i) {
            port_osCreateMesgQueue(&waitedOn[i], &cells[i], 1);
            uint64_t message = 0;
            Port_RecvMesg64(&waitedOn[i], &message, 1);
        }
    });
    port_osStartThread(harness.Record(waiter));
    // Without this wait the first queue's wait lists might be allocated after the count below and
    // be taken for a leak.
    harness.WaitUntilIdle();
    // The waiter blocks on its first queue: what it and its host thread hold is counted.
    const std::size_t before = HostHeapBytes();
    // Each round sends one message through a queue that no thread waits on and wakes the waiter
    // from one that it does wait on, so both ways of using a queue are measured.
    for (int i = 0; i < kQueues; ++i) {
        port_osCreateMesgQueue(&passedThrough[i], &cells[kQueues + i], 1);
        ASSERT_EQ(port_osSendMesg(&passedThrough[i], 1, 0), 0);
        uint64_t message = 0;
        ASSERT_EQ(Port_RecvMesg64(&passedThrough[i], &message, 0), 0);
        Port_SendMesgNoBlock(&waitedOn[i], 2);
        // Has to finish before the next round: by then the waiter has created queue i + 1 and
        // blocked on it. A post sent sooner could reach a queue that is not created yet.
        harness.WaitUntilIdle();
    }
    // A queue's lists are some thousand bytes: the queues' would be some hundred thousand.
    EXPECT_LE(HostHeapBytes(), before + 4096) << "before: " << before;
}

struct WidthCase {
    int32_t width;
    // How many low bytes of the message the receive is expected to write for this width.
    std::size_t bytesStored;
};

TEST(Queues, ReceiveWidthsStoreTheLowBitsTheGameAsksFor) {
    // Widths 1, 2, 4 and 8 store that many bytes and 16 stores the 8 that a message has. Other
    // values, zero and negative ones included, store a single byte.
    const WidthCase cases[] = {{1, 1}, {2, 2}, {3, 1},  {4, 4}, {5, 1}, {6, 1},
                               {7, 1}, {8, 8}, {16, 8}, {0, 1}, {-1, 1}};
    constexpr uint64_t kMessage = 0x1122334455667788ull;
    GameThreadHarness harness;
    const int queue = harness.AddQueue(4);
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.width);
        Port_SendMesgNoBlock(harness.Queue(queue), kMessage);
        std::array<uint8_t, 16> out;
        out.fill(0xAA);
        // The destination starts one byte into the filled array, so a write on either side of the
        // wanted range changes an 0xAA. For width 4, bytes 1 to 4 become 88 77 66 55 and the other
        // twelve stay as they were.
        ASSERT_EQ(port_osRecvMesg(harness.Queue(queue), out.data() + 1, 0, c.width), 0);
        std::array<uint8_t, 16> expected;
        expected.fill(0xAA);
        std::memcpy(expected.data() + 1, &kMessage, c.bytesStored); // little-endian low bytes
        EXPECT_EQ(out, expected);
        // An empty queue stores nothing.
        EXPECT_EQ(port_osRecvMesg(harness.Queue(queue), out.data() + 1, 0, c.width), -1);
        EXPECT_EQ(out, expected);
    }
    // A null destination takes and discards the message.
    Port_SendMesgNoBlock(harness.Queue(queue), kMessage);
    EXPECT_EQ(port_osRecvMesg(harness.Queue(queue), nullptr, 0, 4), 0);
    EXPECT_EQ(harness.Queue(queue)->validCount, 0);
}

TEST(Queues, TheRuntimesPostDropsWhenFullAndIgnoresNull) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(2);
    MessageQueue* q = harness.Queue(queue);
    Port_SendMesgNoBlock(nullptr, 1);
    Port_SendMesgNoBlock(q, 1);
    Port_SendMesgNoBlock(q, 2);
    // Both slots are taken, so 3 is dropped without a result to tell of it, and 1 and 2 keep their
    // places.
    Port_SendMesgNoBlock(q, 3);
    EXPECT_EQ(q->validCount, 2);
    uint64_t got = 0;
    Port_RecvMesg64(q, &got, 0);
    EXPECT_EQ(got, 1u);
    Port_RecvMesg64(q, &got, 0);
    EXPECT_EQ(got, 2u);
}

TEST(Events, BoundEventsPostTheirMessageAndOthersNothing) {
    GameThreadHarness harness;
    // Three messages are expected in four slots: the spare one lets a stray message show up in the
    // result where a full queue would drop it.
    const int queue = harness.AddQueue(4);
    MessageQueue* q = harness.Queue(queue);
    Port_PostEvent(4); // unbound
    EXPECT_EQ(q->validCount, 0);
    port_osSetEventMesg(4, q, 100);
    port_osSetEventMesg(9, q, 101);
    port_osSetEventMesg(14, q, 104);
    port_osSetEventMesg(15, q, 999); // past the table: ignored
    // Read as a signed number this would be -1 and pass a check against the upper bound alone.
    port_osSetEventMesg(0xFFFFFFFFu, q, 999);
    Port_PostEvent(9);
    Port_PostEvent(4);
    Port_PostEvent(15);
    Port_PostEvent(0xFFFFFFFFu);
    port_osSetEventMesg(4, nullptr, 0); // bound again to no queue
    Port_PostEvent(4);
    Port_PostEvent(14);
    std::vector<uint64_t> got;
    uint64_t message = 0;
    while (Port_RecvMesg64(q, &message, 0) == 0) {
        got.push_back(message);
    }
    // The messages come in the order of the posts, 9, 4 and 14, not in the order of the bindings.
    // The second post of 4 adds nothing, as that event had lost its queue by then.
    EXPECT_EQ(got, (std::vector<uint64_t>{101, 100, 104}));
}

TEST(QueueDiagnostics, OperationLinesUnderTheirSwitch) {
    ScopedEnv ops("PORT_TRACE_OPS", "1");
    GameThreadHarness harness;
    const int queue = harness.AddQueue(2);
    MessageQueue* q = harness.Queue(queue);
    ::testing::internal::CaptureStderr();
    // The line names the caller as t-1 because the test's thread is not a game thread.
    port_osSendMesg(q, 1, 0);
    port_osJamMesg(q, 2, 0);    // jams are not traced
    Port_SendMesgNoBlock(q, 3); // nor the runtime's own posts (this one is dropped)
    Port_RecvMesg64(q, nullptr, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    char text[128];
    // The text of %p differs between C libraries, so the expected lines are printed with the same
    // format instead of being written out.
    std::snprintf(text, sizeof text, "[op] t-1 send %p\n[op] t-1 recv %p\n", static_cast<void*>(q),
                  static_cast<void*>(q));
    // The whole capture is compared, so a line from the jam or from the dropped post would fail
    // here.
    EXPECT_EQ(err, text);
}

} // namespace
