// The coprocessor task queue: submission from the game's task scheduler, the main thread's frame
// runner with render-every and frame skipping, the done events, and the renderer's resolver.
//
// Sections: state, submission, the frame runner, resolver, C entries.

#include "port/runtime/TaskRunner.h"

#include "RetraceSwitches.h"
#include "RuntimeSwitches.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/runtime/Activity.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/ProcessorFrames.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/Timers.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>

namespace Port {

namespace {

// ---- state ---------------------------------------------------------------------------------------

constexpr auto kWaitSlice = std::chrono::milliseconds(250);
// The lag a due frame may have before it can be skipped, about 16.7 ms.
constexpr std::int64_t kOneFrameNs = 16666667;
constexpr std::uint64_t kPaceWindow = 600;
// Types 0 to 6 have a slot each; the last slot takes the rest.
constexpr int kTimingSlots = 8;

// The queue holds bare pointers, so a submitted task must stay alive until it has run. A task is
// popped before it runs: an empty queue does not mean idle, but completed equal to submitted does.
struct TaskQueue {
    std::mutex mutex;
    std::deque<SpTask*> queue;
    std::uint64_t submitted = 0;
    std::atomic<std::uint64_t> completed{0};
    // Stays set after a start, so another start with a null task submits the same one again.
    SpTask* loaded = nullptr;
    std::condition_variable queued;
    std::condition_variable done;
};

TaskQueue& Tasks() {
    // Never destroyed: submitters may still wait while the process ends.
    static TaskQueue* const sTasks = new TaskQueue;
    return *sTasks;
}

// Set without the queue's mutex, so a waiter that has just checked it can miss the wake. The waits
// have a time limit for that reason and look at the flag again.
std::atomic<bool> sQuit{false};
// Readable from the quit on, for waits on a descriptor (a script's pipe) that must end with it.
// Made before any test counts descriptors, and never closed.
const int sQuitWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

// The frame runner's counters: the main thread's alone.
struct RunnerState {
    std::uint64_t graphicsTasks = 0;
    // Due frames skipped in a row; frames that render-every leaves out do not count.
    std::uint64_t consecutiveSkips = 0;
    std::uint64_t drawn = 0;
    std::uint64_t skipped = 0;
    std::uint64_t windowStart = 0;
    std::array<double, kTimingSlots> slotMs{};
    std::array<int, kTimingSlots> slotCount{};
    std::uint64_t slotRetrace = 0;
    bool unclosedReported = false;
};
RunnerState sRunner;

// The count rises under the mutex so that a submitter cannot test it, miss the notify and then
// sleep. All waiters are woken because each waits for its own number.
void CompleteTask() {
    {
        std::lock_guard lock(Tasks().mutex);
        Tasks().completed.fetch_add(1, std::memory_order_acq_rel);
    }
    Tasks().done.notify_all();
    Port_NoteActivity();
}

// ---- the frame runner -----------------------------------------------------------------------------

[[noreturn]] void StopAtThisFrame() {
    std::fprintf(stderr, "[stop] reached frame %llu\n",
                 static_cast<unsigned long long>(Port_GetRetraceCount()));
    Port_RecordingEnd();
    std::fflush(stderr);
    // _exit runs no destructors or exit handlers, so the recording is ended and the stream flushed
    // by hand before it.
    _exit(0);
}

constexpr std::uint8_t kEndList = 0xDF;

// The list ends inside the span the task was handed: one that ran its buffer full without its end
// command is drawn up to the span's end, its last command given over to the end, and never read on
// into what lies past the buffer. The span is the drawing's until the task is done.
Orro::DisplayCommand* ClosedList(const SpTask& task) {
    // Static because the pointer outlives this call. It stands in for a span too short to hold
    // even one command.
    static Orro::DisplayCommand sEmpty[1] = {{std::uint64_t{kEndList} << 24, 0}};
    auto* list = static_cast<Orro::DisplayCommand*>(task.data);
    // The division drops a partial command at the end: with 16-byte commands, 40 bytes give n = 2.
    const std::size_t n = task.dataSize / sizeof(Orro::DisplayCommand);
    // Just the last command of the span is looked at. A null list passes through to the hooks as
    // it is.
    if (list == nullptr || (n > 0 && Orro::OpcodeOf(list[n - 1]) == kEndList)) {
        return list;
    }
    if (!sRunner.unclosedReported) {
        sRunner.unclosedReported = true;
        std::fprintf(
            stderr,
            "[task] a frame's display list has no end command within its %u bytes: it is drawn up to "
            "there\n",
            static_cast<unsigned>(task.dataSize));
    }
    if (n == 0) {
        return sEmpty;
    }
    list[n - 1] = Orro::DisplayCommand{std::uint64_t{kEndList} << 24, 0};
    return list;
}

// Draws, skips or replaces one game frame. With renderEvery at 3, tasks 0, 3 and 6 have phase 0
// and are due; the others are drawn only for a stop, a screenshot or when the hook insists.
// renderEvery must not be 0, since it is the divisor.
void RunGraphicsTask(SpTask& task) {
    const FrameHooks& hooks = GetFrameHooks();
    const RetraceSwitches& switches = GetRetraceSwitches();
    Orro::DisplayCommand* const list = ClosedList(task);
    bool stop = false;
    bool shot = false;
    Port_CheckStopAndShot(&stop, &shot);
    const std::uint64_t n = sRunner.graphicsTasks++;
    const std::uint64_t phase = n % static_cast<std::uint64_t>(switches.renderEvery);
    bool skipWanted = false;
    // At most two due frames are skipped in a row. Under steady lag the counter goes 0, 1, 2; at 2
    // no skip is wanted, the frame is drawn and the counter returns to 0. A lag of 20 ms asks for
    // a skip, one of 10 ms does not.
    if (phase == 0 && sRunner.consecutiveSkips <= 1 && !switches.noFrameSkip && Port_GetSpeed() == 1.0 &&
        Port_IsDeterministic() != 0 && CVarGetInteger("gPort.FrameSkip", 1) != 0) {
        skipWanted = Port_GetRetraceLag() > kOneFrameNs;
    }
    bool drawn = false;
    if ((phase == 0 && !skipWanted) || stop || shot) {
        hooks.interpolateFrames(list, stop || shot);
        drawn = true;
    } else if (hooks.mustDrawFrame(list)) {
        hooks.interpReset();
        hooks.drawGameFrame(list);
        drawn = true;
    }
    if (phase == 0) {
        // A skip that was wanted but overruled by a stop, a screenshot or the hook ends the run of
        // skips, because the frame was drawn.
        sRunner.consecutiveSkips = skipWanted && !drawn ? sRunner.consecutiveSkips + 1 : 0;
        (drawn ? sRunner.drawn : sRunner.skipped) += 1;
        const std::uint64_t count = Port_GetRetraceCount();
        // Checked on due frames only: a window begun at retrace 1200 closes at the first due frame
        // from 1800 on. It restarts even when nothing was skipped and nothing is printed.
        if (switches.tracePacing && count >= sRunner.windowStart + kPaceWindow) {
            if (sRunner.skipped != 0) {
                std::fprintf(
                    stderr,
                    "[pace] last %llu retraces: %llu game frames drawn, %llu skipped to catch up (lag "
                    "now %.1f ms)\n",
                    static_cast<unsigned long long>(count - sRunner.windowStart),
                    static_cast<unsigned long long>(sRunner.drawn),
                    static_cast<unsigned long long>(sRunner.skipped),
                    static_cast<double>(Port_GetRetraceLag()) / 1e6);
            }
            sRunner.drawn = 0;
            sRunner.skipped = 0;
            sRunner.windowStart = count;
        }
    }
    // Comes after the drawing, so that the frame stopped at is still drawn.
    if (stop) {
        StopAtThisFrame();
    }
    // Posted for skipped frames too: the game gets its done event whether or not anything was
    // drawn.
    Port_PostEvent(PORT_EVENT_DP_DONE);
}

// Sums the time and number of tasks per type within one retrace. A retrace is judged when the
// first task of another one finishes, so its line appears late, under the number kept in
// slotRetrace.
void NoteTaskTime(std::uint32_t type, std::int64_t t0) {
    const std::uint64_t count = Port_GetRetraceCount();
    if (count != sRunner.slotRetrace) {
        for (int slot = 0; slot < kTimingSlots; ++slot) {
            if (sRunner.slotMs[slot] > 30.0 || sRunner.slotCount[slot] > 20) {
                std::fprintf(stderr, "[task] frame %llu: %d tasks of type %d took %.1f ms\n",
                             static_cast<unsigned long long>(sRunner.slotRetrace), sRunner.slotCount[slot],
                             slot, sRunner.slotMs[slot]);
            }
        }
        sRunner.slotMs.fill(0.0);
        sRunner.slotCount.fill(0);
        sRunner.slotRetrace = count;
    }
    // Type 3 goes to slot 3, while type 12 goes to slot 7 and is reported as type 7.
    const int slot = static_cast<int>(type < 7 ? type : 7);
    sRunner.slotMs[slot] += static_cast<double>(Port_NowNs() - t0) / 1e6;
    sRunner.slotCount[slot] += 1;
}

void RunTask(SpTask& task) {
    const std::int64_t t0 = Port_NowNs();
    switch (task.type) {
    case PORT_TASK_GRAPHICS:
        RunGraphicsTask(task);
        break;
    case PORT_TASK_JPEG:
        GetFrameHooks().runJpegTask(static_cast<JpegTaskParams*>(task.data));
        break;
    case PORT_TASK_AUDIO:
        GetFrameHooks().runAudioTask(static_cast<const AudioListCmd*>(task.data), task.dataSize);
        break;
    // An unknown type does no work but still completes below; otherwise its submitter would wait
    // for it in vain.
    default:
        break;
    }
    if (GetRetraceSwitches().tracePacing) {
        NoteTaskTime(task.type, t0);
    }
    // The event goes out before the completion, so a submitter waiting for this task finds it
    // already posted. After CompleteTask the submitter may reuse the task, so it must not be
    // touched from there on.
    Port_PostEvent(PORT_EVENT_SP_DONE);
    CompleteTask();
}

// ---- resolver -------------------------------------------------------------------------------------

std::uint64_t ResolveConsoleAddress(std::uint32_t address) {
    const GameInterface* game = Port_Game();
    if (address <= 0x0FFFFFFFu) {
        if (game->segments == nullptr) {
            return address;
        }
        // The top byte picks the segment and the low 24 bits are the offset: 0x06001234 becomes
        // the base of segment 6 plus 0x1234. The check above keeps the index within 0 to 15.
        const SegmentEntry& segment = game->segments[address >> 24];
        if (segment.base == nullptr) {
            return address;
        }
        return reinterpret_cast<std::uintptr_t>(segment.base) + (address & 0x00FFFFFFu);
    }
    if (address >= 0x81000000u && address <= 0x8FFFFFFFu) {
        return game->Fragment_ToHost != nullptr ? game->Fragment_ToHost(address) : address;
    }
    return address;
}

} // namespace

// One lock covers all three values, so they belong to the same moment.
TaskQueueSnapshot SnapshotTaskQueue() {
    std::lock_guard lock(Tasks().mutex);
    return TaskQueueSnapshot{Tasks().queue.empty(), Tasks().submitted,
                             Tasks().completed.load(std::memory_order_relaxed)};
}

bool QuitRequested() {
    return sQuit.load(std::memory_order_acquire);
}

int QuitWakeDescriptor() {
    return sQuitWake;
}

std::mutex& TaskMutex() {
    return Tasks().mutex;
}

// The caller must hold TaskMutex(). A graphics task already being run is no longer in the queue
// and is not seen.
bool GraphicsTaskQueuedLocked() {
    for (const SpTask* task : Tasks().queue) {
        if (task->type == PORT_TASK_GRAPHICS) {
            return true;
        }
    }
    return false;
}

void ResetTaskRunnerForTests() {
    {
        std::lock_guard lock(Tasks().mutex);
        Tasks().queue.clear();
        Tasks().submitted = 0;
        Tasks().completed.store(0);
        Tasks().loaded = nullptr;
    }
    sQuit.store(false);
    if (sQuitWake >= 0) {
        // Reading sets the descriptor's counter back to 0, so it is no longer readable. It is
        // non-blocking, so the read returns at once when no quit was requested.
        std::uint64_t count = 0;
        (void)!::read(sQuitWake, &count, sizeof count);
    }
    sRunner = RunnerState{};
}

} // namespace Port

extern "C" {

void port_osSpTaskLoad(SpTask* task) {
    std::lock_guard lock(Port::Tasks().mutex);
    Port::Tasks().loaded = task;
}

// Submits a task and, depending on the mode, waits for it: until it has run or a quit when
// deterministic, at most one slice otherwise, and not at all with asyncTasks.
int32_t port_osSpTaskStartGo(SpTask* task) {
    Port::TaskQueue& tasks = Port::Tasks();
    const Port::RetraceSwitches& switches = Port::GetRetraceSwitches();
    const bool deterministic = Port_IsDeterministic() != 0;
    std::unique_lock lock(tasks.mutex);
    if (task == nullptr) {
        task = tasks.loaded;
    }
    if (task == nullptr) {
        return 0;
    }
    if (Port::RuntimeSwitches::Trace()) {
        std::fprintf(stderr, "[sp] task type=%u flags=0x%x data=%p\n", task->type, task->flags, task->data);
    }
    // The queue alone is not enough to go by: with 5 submitted and 4 completed it may be empty
    // while the fifth still runs.
    if (task->type == PORT_TASK_JPEG && !switches.jpegOnWindowThread && !switches.asyncTasks &&
        deterministic && tasks.queue.empty() &&
        tasks.completed.load(std::memory_order_relaxed) == tasks.submitted) {
        // Nothing to keep in order with: decode on this thread, without a handover.
        tasks.submitted += 1;
        // CompleteTask takes this mutex again. The task was counted as submitted first, so that
        // its completion does not make a later submitter's number come up early.
        lock.unlock();
        Port::GetFrameHooks().runJpegTask(static_cast<JpegTaskParams*>(task->data));
        Port_PostEvent(PORT_EVENT_SP_DONE);
        Port::CompleteTask();
        return 0;
    }
    tasks.queue.push_back(task);
    // Tasks run in the order queued, so a count is enough: after 7 submissions this is number 8,
    // done once completed reaches 8.
    const std::uint64_t mine = tasks.submitted + 1;
    tasks.submitted = mine;
    tasks.queued.notify_one();
    const auto ran = [&] { return tasks.completed.load(std::memory_order_relaxed) >= mine; };
    if (deterministic) {
        // The slices only look at the quit flag again; there is no time-out.
        while (!ran() && !Port::QuitRequested()) {
            tasks.done.wait_for(lock, Port::kWaitSlice);
        }
    } else if (!switches.asyncTasks) {
        // The task may still be queued or running when this gives up.
        tasks.done.wait_for(lock, Port::kWaitSlice, [&] { return ran() || Port::QuitRequested(); });
    }
    return 0;
}

void port_osSpTaskYield(void) {}

// Tasks run to their end once begun, so none is ever reported as yielded.
uint32_t port_osSpTaskYielded(SpTask* /*task*/) {
    return 0;
}

void Port_RunPendingTasks(void) {
    Port_PresentCpuFrame();
    for (;;) {
        SpTask* task = nullptr;
        {
            // The lock covers just the pop. Submitters can queue more while a task runs, and the
            // loop takes those too before it returns.
            std::lock_guard lock(Port::Tasks().mutex);
            if (!Port::Tasks().queue.empty()) {
                task = Port::Tasks().queue.front();
                Port::Tasks().queue.pop_front();
            }
        }
        if (task == nullptr) {
            Port_PresentCpuFrame();
            return;
        }
        Port::RunTask(*task);
    }
}

bool Port_WaitTasks(uint32_t ms) {
    std::unique_lock lock(Port::Tasks().mutex);
    Port::Tasks().queued.wait_for(lock, std::chrono::milliseconds(ms),
                                  [] { return !Port::Tasks().queue.empty() || Port::QuitRequested(); });
    // False on a quit even when tasks are still queued, as well as on a time-out.
    return !Port::Tasks().queue.empty() && !Port::QuitRequested();
}

bool Port_RequestQuit(void) {
    // The exchange lets only the first request write to the descriptor; later ones just notify
    // again.
    const bool previous = Port::sQuit.exchange(true, std::memory_order_acq_rel);
    if (!previous && Port::sQuitWake >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(Port::sQuitWake, &one, sizeof one);
    }
    // Wake submitters and the retrace thread's idle wait so they see it.
    Port::Tasks().done.notify_all();
    Port::Tasks().queued.notify_all();
    return previous;
}

bool Port_TasksPending(void) {
    std::lock_guard lock(Port::Tasks().mutex);
    return !Port::Tasks().queue.empty();
}

void* Port_ResolveForInterpreter(uint32_t address) {
    if (address >= 0x30000000u && address <= 0x4FFFFFFFu) {
        return Port_VblobToHost(address);
    }
    const std::uint64_t resolved = Port::ResolveConsoleAddress(address);
    // An address such as 0x80001000 comes back unchanged and so gives null.
    return resolved == address ? nullptr : reinterpret_cast<void*>(static_cast<std::uintptr_t>(resolved));
}

} // extern "C"
