// The retrace manager: set-up, the deterministic per-retrace driver with its idle wait, timer
// firing and freeze check, the real-time retrace thread, the retrace clock and picture tracking.
//
// Sections: state, retrace clock, idle wait, freeze check, driver, real-time thread, C entries.

#include "port/runtime/RetraceManager.h"

#include "RetraceSwitches.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/BootScene.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/TimerDriver.h"
#include "port/runtime/Timers.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Port {

namespace {

// ---- state ---------------------------------------------------------------------------------------

constexpr std::int64_t kNsPerMs = 1000000;
constexpr double kRetracePeriodUs = 16667.0;
// At speed 1.0 up to 100 ms of delay is caught up by shortening later waits; beyond that the
// schedule starts afresh.
constexpr std::int64_t kBacklogAtSpeedOne = 100 * kNsPerMs;
// Passing this size starts a clean-up. It is not a hard limit, since entries still inside the loop
// window stay.
constexpr std::size_t kPictureTableLimit = 20000;

std::atomic<bool> sCreated{false};
// Retraces that do not count as game frames; Port_GetGameFrame subtracts them.
std::atomic<std::uint64_t> sSyncWaits{0};
std::atomic<std::int64_t> sLastRetraceTime{0};
std::atomic<std::int64_t> sLag{0};
// 0 means no stop is set.
std::atomic<std::uint64_t> sStopFrame{0};
// A signal handler writes sStopFrame. A version with a hidden lock could hang if the signal came
// while that lock was held.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the stop signal needs a lock-free word");

struct RetraceEvent {
    std::mutex mutex;
    MessageQueue* queue = nullptr;
    std::uint64_t message = 0;
    std::uint32_t interval = 1;
};
// Allocated once and never freed, because the detached retrace thread may still lock it while the
// process ends.
RetraceEvent& Event() {
    static RetraceEvent* const sEvent = new RetraceEvent;
    return *sEvent;
}

struct Pictures {
    std::mutex mutex;
    // Maps a picture's hash to the retrace at which it was last noted.
    std::unordered_map<std::uint64_t, std::uint64_t> lastSeen;
    std::uint64_t loopCount = 0;
};
Pictures& PictureTable() {
    static Pictures* const sPictures = new Pictures;
    return *sPictures;
}
// Atomic, so the freeze check can read it without taking the picture table's mutex.
std::atomic<std::uint64_t> sLastNewPicture{0};

// The freeze check's own state: the retrace thread's alone.
struct FreezeState {
    // Differs from any real frame, so the first check sets the warning frame even when the last
    // new picture is at 0.
    std::uint64_t seen = ~std::uint64_t{0};
    std::uint64_t warningFrame = 0;
};
FreezeState sFreeze;

std::int64_t SystemNow() {
    return Port_NowNs();
}

void SystemSleepUntil(std::int64_t deadline) {
    // Relative sleeps, resumed after interruptions.
    for (;;) {
        const std::int64_t left = deadline - Port_NowNs();
        if (left <= 0) {
            return;
        }
        // Splits the time into seconds and the rest: 1500000000 ns becomes 1 s and 500000000 ns.
        timespec span{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        // When a signal interrupts the sleep, nanosleep writes the time left back into span and
        // the sleep goes on. The outer loop then checks the clock again.
        while (nanosleep(&span, &span) != 0 && errno == EINTR) {
        }
    }
}

// Time is read and waited for through these two pointers, so tests can put in a clock of their
// own.
std::atomic<RetraceNow> sNow{SystemNow};
std::atomic<RetraceSleepUntil> sSleepUntil{SystemSleepUntil};

// ---- idle wait -------------------------------------------------------------------------------------

struct Driver {
    double speed = 1.0;
    double paceThresholdMs = 27.0;
    std::int64_t busySince = 0;
    std::int64_t lastPacePass = 0;
};

// An empty queue is not enough: a task already taken from it may still be running, so the
// completed count must have caught up too.
bool QueueDrained(const TaskQueueSnapshot& tasks) {
    return tasks.empty && tasks.completed == tasks.submitted;
}

// Returns with the activity mutex unlocked; false when the quit flag ends the thread.
bool WaitUntilGameIdle(std::unique_lock<std::mutex>& activity, Driver& driver) {
    ActivityMonitor& monitor = GetActivityMonitor();
    const std::int64_t warnAfter = GetRetraceSwitches().tracePacing ? 150 : 3000;
    bool warned = false;
    for (;;) {
        // Read before the checks below. If something happens while they run, the counter has moved
        // on and the wait is skipped, so the event is not missed.
        const std::uint64_t counter = monitor.Counter();
        activity.unlock();
        const TaskQueueSnapshot first = SnapshotTaskQueue();
        // Read twice: a task may be submitted between the queue read and the scheduler's answer.
        if (QueueDrained(first) && Port_IsGameIdle() && QueueDrained(SnapshotTaskQueue())) {
            return true;
        }
        // Tested after the idle check, so a game that is already idle returns true even during a
        // quit; the driver tests the flag once more.
        if (QuitRequested()) {
            return false;
        }
        activity.lock();
        // At most one millisecond, so the state is checked again even if no activity is signalled.
        // This wait uses the real clock, not the replaceable one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (monitor.Counter() == counter && !QuitRequested()) {
            if (monitor.Condition().wait_until(activity, deadline) == std::cv_status::timeout) {
                break;
            }
        }
        activity.unlock();
        // The mutex is free here, so the thread dump below does not hold up threads that report
        // activity.
        const std::int64_t busyMs = (RetraceClockNow() - driver.busySince) / kNsPerMs;
        if (!warned && busyMs > warnAfter) {
            std::fprintf(stderr, "[clock] frame %llu: game not idle for %lld ms (tasks drained: %d)\n",
                         static_cast<unsigned long long>(Port_GetRetraceCount()),
                         static_cast<long long>(warnAfter), QueueDrained(SnapshotTaskQueue()) ? 1 : 0);
            Port_DumpThreads();
            warned = true;
        }
        activity.lock();
    }
}

// ---- freeze check ---------------------------------------------------------------------------------

void FreezeCheck(std::uint64_t count) {
    const RetraceSwitches& switches = GetRetraceSwitches();
    const std::uint64_t frames = switches.freezeFrames;
    const std::uint64_t lastNew = sLastNewPicture.load(std::memory_order_acquire);
    // A new picture restarts the count: with a limit of 300 and a new picture at frame 100, the
    // warning frame is 400.
    if (lastNew != sFreeze.seen) {
        sFreeze.seen = lastNew;
        sFreeze.warningFrame = lastNew + frames;
    }
    if (sFreeze.warningFrame < count) {
        // Doubles the quiet time before the next warning, so a long freeze does not flood the log:
        // last new picture 100 and a warning at 401 put the next limit at 702.
        sFreeze.warningFrame = 2 * count - lastNew;
        std::uint64_t loops = 0;
        {
            std::lock_guard lock(PictureTable().mutex);
            loops = PictureTable().loopCount;
        }
        if (loops < 2) {
            std::fprintf(stderr, "[freeze] frame %llu: picture unchanged since frame %llu; game threads:\n",
                         static_cast<unsigned long long>(count), static_cast<unsigned long long>(lastNew));
        } else {
            std::fprintf(stderr,
                         "[freeze] frame %llu: no new picture since frame %llu (looping over %zu pictures); "
                         "game threads:\n",
                         static_cast<unsigned long long>(count), static_cast<unsigned long long>(lastNew),
                         static_cast<std::size_t>(loops));
        }
        Port_DumpThreads();
        std::lock_guard lock(Event().mutex);
        if (MessageQueue* queue = Event().queue; queue != nullptr) {
            std::fprintf(stderr, "  VI queue %p: %d/%d, every %u\n", static_cast<void*>(queue),
                         static_cast<int>(queue->validCount), static_cast<int>(queue->capacity),
                         static_cast<unsigned>(Event().interval));
        }
    }
    // Needs more than three times the limit without a new picture: with 300 frames and the last
    // one at 100, the run ends at frame 1001 with status 3.
    if (switches.exitOnFreeze && count - lastNew > 3 * frames) {
        Port_RecordingEnd();
        std::fflush(stderr);
        _exit(3);
    }
}

// ---- driver ---------------------------------------------------------------------------------------

void SendRetraceMessage(std::uint64_t count) {
    MessageQueue* queue = nullptr;
    std::uint64_t message = 0;
    std::uint32_t interval = 1;
    {
        // Copied under the lock and sent after it is released, so port_osViSetEvent is not held up
        // by the send.
        std::lock_guard lock(Event().mutex);
        queue = Event().queue;
        message = Event().message;
        interval = Event().interval;
    }
    // With interval 2 the message goes out at retraces 2, 4, 6. The interval is at least 1,
    // because port_osViSetEvent turns 0 into 1, so the remainder is always defined.
    if (queue != nullptr && count % interval == 0) {
        Port_SendMesgNoBlock(queue, message);
    }
}

void PublishRetrace(std::uint64_t count, std::int64_t now) {
    StoreRetraceCount(count);
    sLastRetraceTime.store(now, std::memory_order_release);
}

} // namespace

// ---- retrace clock --------------------------------------------------------------------------------

std::int64_t RetracePacer::Wait(double speed) {
    // Speed 1.0 gives 16667 microseconds and speed 2.0 gives 8333 after the cast. A period of one
    // microsecond or less means running unpaced: no wait, no lag, and the deadline stays put.
    const double periodUs = kRetracePeriodUs / speed;
    if (periodUs <= 1.0) {
        return 0;
    }
    const std::int64_t period = 1000 * static_cast<std::int64_t>(periodUs);
    // Counted from the previous deadline and not from now, so small oversleeps do not add up.
    mDeadline += period;
    const std::int64_t now = RetraceClockNow();
    const std::int64_t backlog = speed == 1.0 ? kBacklogAtSpeedOne : period;
    // At speed 1.0, being 50 ms late keeps the deadline, reports a lag of 50 ms and skips the
    // sleep. Being 150 ms late moves the deadline to now, and the lag is then 0.
    if (now - mDeadline > backlog) {
        mDeadline = now;
    }
    const std::int64_t lag = now > mDeadline ? now - mDeadline : 0;
    if (now < mDeadline) {
        sSleepUntil.load()(mDeadline);
    }
    return lag;
}

void SetRetraceClockForTests(RetraceNow now, RetraceSleepUntil sleepUntil) {
    // A null pointer brings back the system clock or sleep.
    sNow.store(now != nullptr ? now : SystemNow);
    sSleepUntil.store(sleepUntil != nullptr ? sleepUntil : SystemSleepUntil);
}

std::int64_t RetraceClockNow() {
    return sNow.load()();
}

std::uint64_t StopFrame() {
    return sStopFrame.load(std::memory_order_acquire);
}

void SetStopFrame(std::uint64_t frame) {
    sStopFrame.store(frame, std::memory_order_release);
}

void AddSyncWait() {
    sSyncWaits.fetch_add(1, std::memory_order_acq_rel);
}

void SetRetraceLagForTests(std::int64_t lag) {
    sLag.store(lag);
}

// Meant for when no retrace thread is running: sFreeze is plain data without a lock.
void ResetRetraceManagerForTests() {
    sCreated.store(false);
    sSyncWaits.store(0);
    sLastRetraceTime.store(0);
    sLag.store(0);
    sStopFrame.store(0);
    {
        std::lock_guard lock(Event().mutex);
        Event().queue = nullptr;
        Event().message = 0;
        Event().interval = 1;
    }
    {
        std::lock_guard lock(PictureTable().mutex);
        PictureTable().lastSeen.clear();
        PictureTable().loopCount = 0;
    }
    sLastNewPicture.store(0);
    sFreeze = FreezeState{};
    SetRetraceClockForTests(nullptr, nullptr);
    ResetRetraceSwitchesForTests();
}

} // namespace Port

extern "C" {

void port_osCreateViManager(uint32_t /*priority*/) {
    // Only the first call sets things up; the exchange settles it even if two threads call at
    // once.
    if (Port::sCreated.exchange(true)) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = Port_OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Installed before the retrace thread starts, so a stop signal from then on sets the stop
    // frame instead of ending the process.
    sigaction(SIGUSR1, &action, nullptr);
    // The boot scene is parsed here, before the game's threads run, so a value that cannot be used
    // ends the run at once.
    BootScene_Get();
    if (Port_IsDeterministic() != 0) {
        // Input set-up and the stop frame come before the thread starts, so its first retrace
        // already finds them. Neither is done in the real-time branch.
        Port_InputSetUp();
        if (const std::uint64_t stopAt = Port::GetRetraceSwitches().stopAt; stopAt != 0) {
            Port::SetStopFrame(stopAt);
        }
        std::thread(Port_RetraceDriver).detach();
    } else {
        std::thread(Port_RetraceThread).detach();
    }
}

void port_osViSetEvent(MessageQueue* queue, uint64_t message, uint32_t count) {
    std::lock_guard lock(Port::Event().mutex);
    Port::Event().queue = queue;
    Port::Event().message = message;
    Port::Event().interval = count == 0 ? 1 : count;
}

uint64_t Port_GetGameFrame(void) {
    return Port_GetRetraceCount() - Port::sSyncWaits.load(std::memory_order_acquire);
}

int64_t Port_GetRetraceLag(void) {
    return Port::sLag.load(std::memory_order_acquire);
}

bool Port_RetracesFollowDisplay(void) {
    return false;
}

PortFrameDeadline Port_NextFrameDeadline(void) {
    // Deadline 0 tells the caller there is none: no retrace has been published yet, or the period
    // is under one millisecond. The period itself is filled in either way.
    PortFrameDeadline next{0, static_cast<double>(PORT_RETRACE_PERIOD_NS) / Port_GetSpeed()};
    const std::int64_t last = Port::sLastRetraceTime.load(std::memory_order_acquire);
    if (last != 0 && next.period >= static_cast<double>(Port::kNsPerMs)) {
        next.deadline = last + static_cast<std::int64_t>(next.period);
    }
    return next;
}

bool Port_FreezeCheckEnabled(void) {
    return Port::GetRetraceSwitches().freezeCheck;
}

void Port_NotePicture(uint64_t hash) {
    const std::uint64_t window = Port::GetRetraceSwitches().loopWindow;
    const bool trace = Port::GetRetraceSwitches().tracePictures;
    Port::Pictures& pictures = Port::PictureTable();
    std::lock_guard lock(pictures.mutex);
    const std::uint64_t count = Port_GetRetraceCount();
    const auto found = pictures.lastSeen.find(hash);
    // A picture last seen longer ago than the window counts as new again: with window 600, one
    // noted at 100 is known at 700 and new at 701.
    const bool known = found != pictures.lastSeen.end() && count - found->second <= window;
    const std::uint64_t previous = found != pictures.lastSeen.end() ? found->second : 0;
    pictures.lastSeen[hash] = count;
    if (!known) {
        if (trace) {
            std::fprintf(stderr, "[pic] frame %llu new picture %016llx (known %zu)\n",
                         static_cast<unsigned long long>(count), static_cast<unsigned long long>(hash),
                         pictures.lastSeen.size());
        }
        Port::sLastNewPicture.store(count, std::memory_order_release);
        pictures.loopCount = 0;
    } else if (previous < Port::sLastNewPicture.load(std::memory_order_acquire)) {
        // Counted once until the next new picture: the entry now holds the current retrace, so the
        // test above fails on the following visit.
        pictures.loopCount += 1;
    }
    if (pictures.lastSeen.size() > Port::kPictureTableLimit) {
        // The entries removed would count as new anyway, so clearing them does not change a later
        // answer. The picture just noted has distance 0 and stays.
        std::erase_if(pictures.lastSeen, [&](const auto& entry) { return count - entry.second > window; });
    }
}

void Port_OnStopSignal(int /*signal*/) {
    // Only atomic work is done here, as this runs inside a signal handler. Adding 1 at retrace 0
    // keeps the value from being 0, which means no stop.
    Port::sStopFrame.exchange(Port_GetRetraceCount() + 1);
}

void Port_RetraceDriver(void) {
    Port::Driver driver;
    driver.speed = Port_GetSpeed();
    Port::RetracePacer pacer(Port::RetraceClockNow());
    // One and a half periods plus 2 ms: about 27 ms at speed 1.0 and 14.5 ms at speed 2.0.
    driver.paceThresholdMs = (Port::kRetracePeriodUs / driver.speed) / 1000.0 * 1.5 + 2.0;
    driver.busySince = Port::RetraceClockNow();
    const Port::RetraceSwitches& switches = Port::GetRetraceSwitches();
    // WaitUntilGameIdle expects this mutex locked and returns with it unlocked, so each path back
    // to the top of the loop locks it again.
    std::unique_lock activity(Port::GetActivityMonitor().Mutex());
    for (;;) {
        if (!Port::WaitUntilGameIdle(activity, driver) || Port::QuitRequested()) {
            return;
        }
        const std::uint64_t count = Port_GetRetraceCount();
        const std::uint64_t tick = (count + 1) * PORT_TICKS_PER_RETRACE;
        // Timers due by the coming retrace fire before it. After one fires the loop starts over,
        // so the game has handled it before the next timer or the retrace itself.
        if (Port::FireDueTimer(tick)) {
            // The message may wake a game thread: wait for the game to go idle again.
            driver.busySince = Port::RetraceClockNow();
            activity.lock();
            continue;
        }
        if (switches.tracePacing) {
            const std::int64_t now = Port::RetraceClockNow();
            const double elapsedMs =
                driver.lastPacePass == 0 ? 0.0 : static_cast<double>(now - driver.lastPacePass) / 1e6;
            if (elapsedMs > driver.paceThresholdMs) {
                std::fprintf(stderr,
                             "[pace] frame %llu: %.1f ms since the last retrace (game busy %.1f ms)\n",
                             static_cast<unsigned long long>(count), elapsedMs,
                             static_cast<double>(now - driver.busySince) / 1e6);
            }
            driver.lastPacePass = now;
        }
        Port::sLag.store(pacer.Wait(driver.speed), std::memory_order_release);
        const std::int64_t now = Port::RetraceClockNow();
        Port_PacingReport(0, now);
        // The clock is set to a whole number of retraces, not to measured time, so the game sees
        // the same clock values however fast the host runs.
        Port::SetClockAtRetrace(tick);
        Port::PublishRetrace(count + 1, now);
        Port_InputBeforePads();
        ControllerPad pads[kControllerPadPorts];
        // Input automation works on a private copy of the live pads, and the result is published
        // as the paced set. The live set stays as the host stored it.
        Port::CopyLivePads(pads);
        Port_InputOnPads(pads);
        Port::PublishPacedPads(pads);
        if (Port_FreezeCheckEnabled()) {
            Port::FreezeCheck(count + 1);
        }
        // Sent last, since it may wake a game thread, which then finds the clock, count and pads
        // of this retrace in place.
        Port::SendRetraceMessage(count + 1);
        driver.busySince = Port::RetraceClockNow();
        activity.lock();
    }
}

void Port_RetraceThread(void) {
    const double speed = Port_GetSpeed();
    Port::RetracePacer pacer(Port::RetraceClockNow());
    // Counts by itself from 1 and does not wait for the game, fire timers or pace the pads. The
    // quit flag is tested once a period, so the thread ends after the current wait at the latest.
    for (std::uint64_t count = 1; !Port::QuitRequested(); ++count) {
        Port::sLag.store(pacer.Wait(speed), std::memory_order_release);
        const std::int64_t now = Port::RetraceClockNow();
        Port_PacingReport(0, now);
        Port::PublishRetrace(count, now);
        Port::SendRetraceMessage(count);
    }
}

} // extern "C"
