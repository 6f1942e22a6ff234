/*
 * Checks the game's clock and timers in two modes. In deterministic mode each clock read steps the
 * time itself, and armed timers wait in a list until the test, acting as the driver, calls
 * TakeDueTimer or FireDueTimer with the tick to go up to. With PORT_REALTIME at 1 the time comes
 * from a fake nanosecond counter, and an armed timer posts from a thread. Mode and speed are read
 * from the environment once and then kept.
 */
#include "port/runtime/Timers.h"
#include "port/runtime/Activity.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/TimerDriver.h"

#include "libtessaro/libkelvo/os.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;

constexpr uint64_t kRetrace = PORT_TICKS_PER_RETRACE;

TEST(DeterministicClock, EachReadMovesTheClockOnByAThousandTicks) {
    GameThreadHarness harness;
    EXPECT_EQ(Port_IsDeterministic(), 1);
    EXPECT_EQ(port_osGetTime(), 1000u);
    EXPECT_EQ(port_osGetTime(), 2000u);
    // The count and the time are one clock here, so this read takes its own step and the next time
    // read gives 4000.
    EXPECT_EQ(port_osGetCount(), 3000u);
    EXPECT_EQ(port_osGetTime(), 4000u);
}

struct DueCase {
    uint64_t readsBefore;
    uint64_t countdown;
    uint64_t due;
};

// The due tick is the clock plus the larger of the countdown and 2000: a countdown of 1 armed at
// tick 0 is due at 2000, and 5000 armed after three reads at 3000 + 5000 = 8000.
TEST(DeterministicTimers, ADueTickIsTheClockPlusTheCountdownOfAtLeastTwoThousand) {
    const DueCase cases[] = {
        {0, 0, 2000},    {0, 1, 2000}, {0, 2000, 2000}, {0, 2001, 2001}, {0, kRetrace, kRetrace},
        {3, 5000, 8000},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.countdown);
        GameThreadHarness harness;
        for (uint64_t i = 0; i < c.readsBefore; ++i) {
            port_osGetTime();
        }
        EXPECT_EQ(port_osSetTimer(nullptr, c.countdown, 0, nullptr, 0), 0);
        EXPECT_FALSE(Port::TakeDueTimer(c.due - 1).has_value());
        const std::optional<Port::TimerEntry> fired = Port::TakeDueTimer(c.due);
        ASSERT_TRUE(fired.has_value());
        EXPECT_EQ(fired->due, c.due);
    }
}

TEST(DeterministicTimers, FireInDueOrderThenArmingOrderAndOnlyOnce) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(8);
    MessageQueue* q = harness.Queue(queue);
    port_osSetTimer(nullptr, 9000, 0, q, 3);
    port_osSetTimer(nullptr, 5000, 1, q, 1); // an interval does not make it repeat
    port_osSetTimer(nullptr, 5000, 0, q, 2);
    port_osSetTimer(nullptr, kRetrace + 1, 0, q, 4); // due after the first retrace
    // Ends at the first call that finds nothing due by kRetrace; the timer due at kRetrace + 1
    // stays armed.
    while (Port::FireDueTimer(kRetrace)) {
    }
    std::vector<uint64_t> got;
    uint64_t message = 0;
    // Flag 0 returns at once, nonzero on an empty queue, which ends the loop. Messages 1 and 2
    // share due tick 5000 and so keep their arming order, ahead of 3 at 9000.
    while (Port_RecvMesg64(q, &message, 0) == 0) {
        got.push_back(message);
    }
    EXPECT_EQ(got, (std::vector<uint64_t>{1, 2, 3}));
    Port::SetClockAtRetrace(kRetrace);
    EXPECT_TRUE(Port::FireDueTimer(2 * kRetrace));
    EXPECT_FALSE(Port::FireDueTimer(100 * kRetrace));
}

TEST(DeterministicTimers, TheDriverStepsMoveTheClockForwardOnly) {
    GameThreadHarness harness;
    port_osSetTimer(nullptr, kRetrace, 0, nullptr, 0);
    // Fires before the first retrace is counted, and the clock jumps to its due tick.
    ASSERT_TRUE(Port::TakeDueTimer(kRetrace).has_value());
    EXPECT_EQ(port_osGetTime(), kRetrace + 1000);
    // A retrace at the same tick cannot move the clock back over the read.
    Port::SetClockAtRetrace(kRetrace);
    EXPECT_EQ(port_osGetTime(), kRetrace + 2000);
    Port::SetClockAtRetrace(2 * kRetrace);
    EXPECT_EQ(port_osGetCount(), 2 * kRetrace + 1000);
    // A timer due before the clock moves the base no further back.
    port_osSetTimer(nullptr, 0, 0, nullptr, 0);
    // The timer just armed is due at 2 * kRetrace + 1000 + 2000, its countdown of 0 being raised
    // to 2000. Five reads take the clock past that, to 2 * kRetrace + 6000, so firing the timer
    // leaves the clock there and the next read adds 1000.
    for (int i = 0; i < 5; ++i) {
        port_osGetTime();
    }
    ASSERT_TRUE(Port::TakeDueTimer(3 * kRetrace).has_value());
    EXPECT_EQ(port_osGetTime(), 2 * kRetrace + 7000);
}

TEST(DeterministicTimers, AThreadWaitingOnATimerRunsWhenTheDriverFiresIt) {
    GameThreadHarness harness;
    const int queue = harness.AddQueue(1);
    const int sleeper = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        port_osSetTimer(nullptr, kRetrace, 0, h.Queue(queue), 9);
        uint64_t message = 0;
        Port_RecvMesg64(h.Queue(queue), &message, 1);
        h.Log("woke " + std::to_string(message) + " at " + std::to_string(port_osGetTime()));
    });
    port_osStartThread(harness.Record(sleeper));
    harness.WaitUntilIdle();
    // The thread is blocked in its receive, so it has logged nothing until the driver fires the
    // timer.
    EXPECT_TRUE(harness.Steps().empty());
    // Due one retrace after the start of the clock, which then reads on from there.
    ASSERT_TRUE(Port::FireDueTimer(kRetrace));
    harness.WaitUntilIdle();
    EXPECT_EQ(JoinSteps(harness.Steps()), "woke 9 at " + std::to_string(kRetrace + 1000));
}

TEST(TimerDiagnostics, ArmingPrintsTheRetraceAndCountdown) {
    ScopedEnv trace("PORT_TRACE_TIMERS", "1");
    GameThreadHarness harness;
    Port::StoreRetraceCount(3);
    EXPECT_EQ(Port_GetRetraceCount(), 3u);
    ::testing::internal::CaptureStderr();
    port_osSetTimer(nullptr, 5, 0, nullptr, 0);
    // The line shows the countdown as passed, 5, not the 2000 ticks that set the due tick.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[timer] frame 3 countdown 5\n");
}

// The kit's clock reads this monotonic time in real-time mode.
std::int64_t sFakeNanoseconds = 0;
std::int64_t FakeNow() {
    return sFakeNanoseconds;
}

class RealTimeClock : public ::testing::Test {
  protected:
    RealTimeClock() { ConsoleSetMonotonicClock(FakeNow); }
    ~RealTimeClock() override { ConsoleSetMonotonicClock(nullptr); }

    // Declared before mHarness, so the variable is set when the harness is built and restored only
    // after the harness is gone. The constructor body installs the fake clock after both.
    ScopedEnv mRealtime{"PORT_REALTIME", "1"};
    GameThreadHarness mHarness;
};

TEST_F(RealTimeClock, ReadsTheKitsClock) {
    EXPECT_EQ(Port_IsDeterministic(), 0);
    sFakeNanoseconds = 64000;
    // Setting the time to 0 at 64000 ns makes later reads count from there: 6400 ns on, at 3 ticks
    // per 64 ns, is 300 ticks.
    ConsoleTimeSet(0);
    sFakeNanoseconds = 64000 + 6400;
    EXPECT_EQ(port_osGetTime(), 300u);
    EXPECT_EQ(port_osGetTime(), 300u); // no step per read
    // The counter is the kit's, without the offset.
    EXPECT_EQ(port_osGetCount(), static_cast<uint64_t>(ConsoleTicksFromNanoseconds(sFakeNanoseconds)));
}

TEST_F(RealTimeClock, TheModeIsReadOnce) {
    EXPECT_EQ(Port_IsDeterministic(), 0);
    ScopedEnv unset("PORT_REALTIME", std::nullopt);
    EXPECT_EQ(Port_IsDeterministic(), 0);
    sFakeNanoseconds = 0;
    EXPECT_EQ(port_osSetTimer(nullptr, 0, 0, nullptr, 0), 0); // still a timer thread, not the list
    EXPECT_FALSE(Port::TakeDueTimer(UINT64_MAX).has_value());
    EXPECT_TRUE(mHarness.WaitUntilEnded());
}

TEST_F(RealTimeClock, ATimerThreadPostsAfterItsCountdown) {
    const int queue = mHarness.AddQueue(2);
    MessageQueue* q = mHarness.Queue(queue);
    EXPECT_EQ(port_osSetTimer(nullptr, 0, 0, q, 5), 0);
    EXPECT_EQ(port_osSetTimer(nullptr, 3000, 0, q, 6), 0); // 64 microseconds
    uint64_t first = 0;
    uint64_t second = 0;
    ASSERT_EQ(Port_RecvMesg64(q, &first, 1), 0);
    ASSERT_EQ(Port_RecvMesg64(q, &second, 1), 0);
    // The two timers run on their own threads, so either message may arrive first; only the sum 5
    // + 6 is fixed.
    EXPECT_EQ(first + second, 11u);
    EXPECT_TRUE(mHarness.WaitUntilEnded());
}

struct DelayCase {
    const char* speed;
    uint64_t countdown;
    uint64_t microseconds;
};

// The delay is countdown * 64 / 3000 microseconds over the speed, fraction dropped: 46 ticks give
// 2944 / 3000 = 0, 47 give 3008 / 3000 = 1, and 3000 ticks at speed 4 give 64 / 4 = 16. The speed
// for max is 1e6, which shrinks a retrace to 0.
TEST(RealTimeTimers, SleepTheCountdownOverTheSpeed) {
    const DelayCase cases[] = {
        {"1", kRetrace, 16666},
        {"2", kRetrace, 8333},
        {"1", 0, 0},
        {"1", 46, 0},
        {"1", 47, 1},
        {"max", kRetrace, 0},
        {"4", 3000, 16},
        // No overflow for the largest countdowns.
        {"1", UINT64_MAX, UINT64_MAX / 3000 * 64 + UINT64_MAX % 3000 * 64 / 3000},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " " + std::to_string(c.countdown));
        ScopedEnv speed("PORT_SPEED", c.speed);
        GameThreadHarness harness; // reads the speed afresh
        if (c.countdown == UINT64_MAX) {
            // Past 2^53 the double rounds; a product wrapped at 64 bits would stay under 2^53.
            EXPECT_GT(Port::RealTimeTimerDelayMicroseconds(c.countdown), uint64_t{1} << 58);
        } else {
            EXPECT_EQ(Port::RealTimeTimerDelayMicroseconds(c.countdown), c.microseconds);
        }
    }
}

struct SpeedCase {
    std::optional<std::string> text;
    double speed;
};

// Unset means 1, and a number between 0 and 1 is raised to 1, as 0.5 shows. Zero, a negative
// number or text that is not wholly a number, such as 2x, gives 1e6, the same as max.
TEST(Speed, ParsesTheSwitch) {
    const SpeedCase cases[] = {
        {std::nullopt, 1.0}, {"max", 1e6}, {"0", 1e6},   {"-2", 1e6}, {"fast", 1e6}, {"2x", 1e6},
        {"", 1e6},           {"2.5", 2.5}, {"0.5", 1.0}, {"4", 4.0},  {"1", 1.0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.text.value_or("(unset)"));
        ScopedEnv speed("PORT_SPEED", c.text);
        EXPECT_EQ(Port_ParseSpeed(), c.speed);
    }
}

TEST(Speed, TheGameSpeedIsParsedOnce) {
    GameThreadHarness harness;
    {
        ScopedEnv speed("PORT_SPEED", "4");
        EXPECT_EQ(Port_GetSpeed(), 4.0);
    }
    ScopedEnv speed("PORT_SPEED", "8");
    EXPECT_EQ(Port_GetSpeed(), 4.0);
    // Port_ParseSpeed reads the environment again and sees 8, while Port_GetSpeed keeps the 4 from
    // its first call.
    EXPECT_EQ(Port_ParseSpeed(), 8.0);
}

} // namespace
