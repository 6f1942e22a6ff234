/*
 * Runs the game's engine on a game thread while the test's own thread plays the host's main loop,
 * and records what comes out. The constructor installs frame hooks that write into one static
 * record, and the accessors copy from it under its mutex. RunGame starts the thread, then takes
 * turns between Settle, which serves tasks, swaps and due timers until the game is idle, and one
 * retrace, until the body has returned. Game time thus moves when the game has nothing left to do,
 * not with the wall clock.
 */
#include "EngineFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Dma.h"
#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/graphics/ModelLoader.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/TimerDriver.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include "support/GameThreadHarness.h"
#include "support/LoadScaledDeadline.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace KorvaneTest {

namespace {

// Bounds the copy in Draw when no end command turns up.
constexpr std::size_t kListLimit = 100000;

// What the main thread's side saw; its hooks run on the test's thread, the JPEG task on the
// scheduler's.
struct Record {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::vector<DisplayCommand>> lists;
    std::map<const void*, std::string> names;
    std::uint64_t stamp = 0;
    bool recording = true;
    std::function<void(JpegTaskParams*)>* jpeg = nullptr;
    std::function<void(const AudioListCmd*, std::uint32_t)>* audio = nullptr;
};

Record* sRecord = nullptr;

void Note(std::string event) {
    std::lock_guard lock(sRecord->mutex);
    if (sRecord->recording) {
        sRecord->events.push_back(std::move(event));
    }
}

bool Recording() {
    std::lock_guard lock(sRecord->mutex);
    return sRecord->recording;
}

// Copies the list flat, with its end command: a G_DL stays in the copy as a command and its target
// is not read. DisplayListReader is the one that follows calls.
bool Draw(Orro::DisplayCommand* list) {
    if (!Recording()) {
        return true;
    }
    std::vector<DisplayCommand> copy;
    for (const auto* at = reinterpret_cast<const DisplayCommand*>(list); at != nullptr; ++at) {
        copy.push_back(*at);
        if ((at->w0 >> 24 & 0xFF) == 0xDF || copy.size() >= kListLimit) {
            break;
        }
    }
    // The event's number is the size before the push, so "list 0" goes with lists[0]. Both change
    // under one lock, so a reader finds the two in step.
    std::lock_guard lock(sRecord->mutex);
    sRecord->events.push_back("list " + std::to_string(sRecord->lists.size()));
    sRecord->lists.push_back(std::move(copy));
    return true;
}

void Interpolate(Orro::DisplayCommand* list, bool) {
    Draw(list);
}

// Every buffer counts as drawn by the renderer, so the presentation draws nothing of its own.
std::uint64_t Stamp(const void* buffer) {
    std::lock_guard lock(sRecord->mutex);
    // A stamp is handed out even while recording is off, so the numbers keep rising; after a reset
    // to 0 the first one is 1.
    if (!sRecord->recording) {
        return ++sRecord->stamp;
    }
    const auto named = sRecord->names.find(buffer);
    char unnamed[32];
    std::snprintf(unnamed, sizeof unnamed, "%p", buffer);
    sRecord->events.push_back("swap " +
                              (named != sRecord->names.end() ? named->second : std::string(unnamed)));
    return ++sRecord->stamp;
}

void Jpeg(JpegTaskParams* params) {
    // The first test is for the pointer, the second for an empty std::function: a test that sets
    // no callback gets the host's decoder.
    if (sRecord->jpeg != nullptr && *sRecord->jpeg) {
        (*sRecord->jpeg)(params);
    } else {
        Port_RunJpegTask(params);
    }
    Note("jpeg");
}

void Audio(const AudioListCmd* list, std::uint32_t bytes) {
    if (sRecord->audio != nullptr && *sRecord->audio) {
        (*sRecord->audio)(list, bytes);
    }
    Note("audio " + std::to_string(bytes));
}

Record sStorage;

bool SwapPending() {
    std::lock_guard lock(Port::VideoMutex());
    return Port::Video().pendingSwap != nullptr;
}

// The main thread's part: tasks and swaps until the game is idle with nothing left to take, firing
// the timers due before the next retrace as the retrace driver does.
void Settle() {
    Port::ActivityMonitor& activity = Port::GetActivityMonitor();
    // Twenty seconds on an idle machine; on a loaded one the game's threads get less of it.
    LoadScaledDeadline deadline(std::chrono::seconds(20));
    for (;;) {
        if (deadline.Passed()) {
            std::fprintf(stderr, "EngineTest: the game has not gone idle for %lld s\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(deadline.Allowed()).count()));
            Port_DumpThreads();
            std::abort();
        }
        if (Port_TasksPending() || SwapPending()) {
            Port_RunPendingTasks();
            continue;
        }
        if (Port_IsGameIdle()) {
            // The limit is the time of the next retrace: at count 4, timers due by 5 *
            // PORT_TICKS_PER_RETRACE fire. A fired timer can wake a thread, so the loop starts
            // over.
            if (Port::FireDueTimer((Port_GetRetraceCount() + 1) * PORT_TICKS_PER_RETRACE)) {
                continue;
            }
            // A thread may have queued a task after the first test and then gone idle, so both are
            // looked at again before the game counts as settled.
            if (!Port_TasksPending() && !SwapPending()) {
                return;
            }
            continue;
        }
        std::unique_lock lock(activity.Mutex());
        // Read under the monitor's lock, so that a later change ends the wait. The one millisecond
        // limit brings the loop back to its deadline even when the counter stands still.
        const std::uint64_t seen = activity.Counter();
        activity.Condition().wait_for(lock, std::chrono::milliseconds(1),
                                      [&] { return activity.Counter() != seen; });
    }
}

void MakeRetrace() {
    const std::uint64_t count = Port_GetRetraceCount() + 1;
    // Clock and count are set before the message goes out, so a thread that it wakes reads the new
    // time. The event is noted before the send too, which puts "retrace 5" ahead of what that
    // retrace sets off.
    Port::SetClockAtRetrace(count * PORT_TICKS_PER_RETRACE);
    Port::StoreRetraceCount(count);
    Note("retrace " + std::to_string(count));
    Port_SendMesgNoBlock(Sched_GetQueue(), SCHED_MSG_RETRACE);
}

void ResetGameModules() {
    Video_ResetForTests();
    Sched_ResetForTests();
    Screen_ResetForTests();
    Dma_ResetForTests();
    Model_ResetForTests();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
}

} // namespace

EngineTest::EngineTest() {
    sStorage.events.clear();
    sStorage.lists.clear();
    sStorage.names.clear();
    sStorage.stamp = 0;
    sStorage.recording = true;
    // The address is kept, not a copy, so a callback the test sets later in its body still takes
    // effect.
    sStorage.jpeg = &mJpegTask;
    sStorage.audio = &mAudioTask;
    sRecord = &sStorage;
    Port::SetFrameHooksForTests(
        Port::FrameHooks{Interpolate, [] {}, [](Orro::DisplayCommand*) { return false; }, Draw,
                         [](std::uint64_t) {}, Stamp, [] { return false; }, Jpeg, Audio});
    ResetGameModules();
    // Members are built before this body runs, so mHeap is already laid out and the pool comes
    // from it.
    gSystemPool = Pool_Create(0x10000, 0);
    Game_InstallInterface();
    // The graphics task's boot code, so that its read has something to find.
    mRom.Put(VIDEO_BOOT_CODE_ROM_START, Pattern(VIDEO_BOOT_CODE_ROM_END - VIDEO_BOOT_CODE_ROM_START));
}

EngineTest::~EngineTest() {
    Port_InstallGameInterface(nullptr);
    // The hooks use sRecord without a null test, so they are taken out before it is cleared below.
    Port::ResetFrameHooksForTests();
    ResetGameModules();
    // The pool lies in mHeap, which is destroyed after this body; the global must not keep
    // pointing there.
    gSystemPool = nullptr;
    Port::SetRomImageForTests({});
    for (SegmentEntry& s : gSegments) {
        s = SegmentEntry{};
    }
    sRecord = nullptr;
}

void EngineTest::RunGame(const std::function<void()>& body, unsigned services, int maxRetraces,
                         bool waitForThreads) {
    mRom.Install();
    auto owned = std::make_unique<GameThreadHarness>();
    GameThreadHarness& harness = *owned;
    std::atomic<bool> done{false};
    std::int32_t heapBefore = 0, heapAfter = 0;
    harness.AddThread(6, 20, [&](GameThreadHarness&) {
        // Measured before the first service starts and again after the last has stopped, so what
        // the services take and give back cancels out.
        heapBefore = Heap_GetFreeBytes();
        Dma_InitLoaderQueue();
        Dma_StartThread();
        if ((services & kScheduler) != 0) {
            Sched_Start();
        }
        if ((services & kVideo) != 0) {
            Video_Start();
        }
        if ((services & kEraser) != 0) {
            FbEraser_Start();
        }
        body();
        // The stops run whatever the services mask says. The DMA service, first to start, is the
        // last to stop.
        ModelLoader_StopThreadForTests();
        Video_StopThreadForTests();
        FbEraser_StopThreadForTests();
        Sched_StopThreadForTests();
        Dma_StopThreadForTests();
        heapAfter = Heap_GetFreeBytes();
        // Set last, because the test's thread reads heapAfter as soon as it has seen done.
        done = true;
    });
    harness.Run(Start(0));
    for (int made = 0;; ++made) {
        Settle();
        if (done) {
            break;
        }
        if (mOnIdle && mOnIdle()) {
            continue;
        }
        if (made == maxRetraces) {
            std::fprintf(stderr, "EngineTest: the game did not finish in %d retraces\n", maxRetraces);
            Port_DumpThreads();
            // The game thread still holds references to this function's locals, so the process
            // ends here instead of returning with a failure.
            std::abort();
        }
        MakeRetrace();
    }
    // A run that keeps heap memory leaves the next run less: enough runs in one test, and the modes
    // would find no room and leave at once while the test still passed.
    EXPECT_EQ(heapAfter, heapBefore) << "the game heap's free bytes after the run as before it";
    if (!waitForThreads) {
        // Its records stay in use by the parked threads until the process ends.
        owned.release();
        return;
    }
    ASSERT_TRUE(harness.WaitUntilEnded());
}

void EngineTest::RunGameInMark(const std::function<void()>& body, unsigned services, int maxRetraces) {
    constexpr std::int32_t kRunTag = GAME_TAG('R', 'U', 'N', ' ');
    RunGame(
        [&] {
            Heap_PushTag(kRunTag);
            body();
            // Pops before RunGame measures the heap again, so blocks the body left inside the mark
            // do not count as kept memory.
            Heap_PopTag(kRunTag);
        },
        services, maxRetraces);
}

std::vector<std::string> EngineTest::Events() const {
    std::lock_guard lock(sStorage.mutex);
    return sStorage.events;
}

std::vector<std::vector<DisplayCommand>> EngineTest::Lists() const {
    std::lock_guard lock(sStorage.mutex);
    return sStorage.lists;
}

// Numbering starts again at "list 0" since the lists go too; buffer names and the stamp count
// stay.
void EngineTest::ClearEvents() {
    std::lock_guard lock(sStorage.mutex);
    sStorage.events.clear();
    sStorage.lists.clear();
}

void EngineTest::RecordFrames(bool record) {
    std::lock_guard lock(sStorage.mutex);
    sStorage.recording = record;
}

void EngineTest::NameBuffer(const void* pixels, const std::string& name) {
    std::lock_guard lock(sStorage.mutex);
    // Applies to swaps recorded from now on; a second name for the same address replaces the
    // first.
    sStorage.names[pixels] = name;
}

std::uint64_t EngineTest::Retraces() const {
    return Port_GetRetraceCount();
}

std::vector<DisplayCommand> Commands(const DisplayCommand* start, const DisplayCommand* end) {
    return std::vector<DisplayCommand>(start, end);
}

} // namespace KorvaneTest
