// The coprocessor task scheduler: queueing, starting, the task-done and display-done answers, the
// retrace promotion and broadcast, the reset; then the frame-buffer eraser that runs during a reset.

#include "game/core/Scheduler.h"

#include "game/core/Debug.h"
#include "game/audio/Sound.h"
#include "game/core/Video.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>
#include <cstring>

namespace {

// Task done, display done, retrace, reset and newly queued graphics all arrive in this one queue,
// so the capacity bounds how many can wait while the thread handles another.
constexpr std::int32_t kQueueCapacity = 16;
constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::uint32_t kGraphicsStartStub = 960;
// The reset counter stops climbing here.
constexpr std::int16_t kResetCounterLimit = 30;
// Test-only messages that end the threads' loops.
constexpr std::uint64_t kStopMessage = 0x53544F50u; // "STOP"

// An audio task goes from its next slot to its pending slot at a retrace, and from there to
// running. Graphics can take the same path or go straight to pending, and a JPEG task shares the
// graphics slot. Sched_QueueTask fills the slots; the scheduler thread starts the tasks, answers
// them and empties the pending slots. A pending slot stays filled while its task runs, so it and
// running can name the same task. Tasks and clients are only pointed to, so their memory must stay
// valid while they are linked here.
struct Scheduler {
    std::uint64_t lastRetraceTime = 0;
    SchedClient* clients = nullptr;
    SchedTask* running = nullptr;
    SchedTask* pendingAudio = nullptr;
    SchedTask* pendingGraphics = nullptr;
    SchedTask* nextAudio = nullptr;
    SchedTask* nextGraphics = nullptr;
    bool audioBusy = false;
    bool graphicsBusy = false;
    // Zero means no reset is under way. OnReset sets it to 1 and the following retraces raise it
    // to the limit, so a non-zero value is also the flag that switches Broadcast and the eraser
    // over.
    std::int16_t resetCounter = 0;
    std::uint32_t retraces = 0;

    ThreadRecord thread{};
    MessageQueue queue{};
    std::uint64_t cells[kQueueCapacity] = {};
    bool started = false;
};

Scheduler sSched;

// Steps 0 to 15 erase the picture, step 16 blacks the video output, and 17 means the work is
// finished.
struct Eraser {
    SchedClient client{};
    std::int32_t step = 0;
    std::uint16_t capturedChannels[3] = {};
    bool started = false;
};

Eraser sEraser;

std::uint32_t TypeOf(const SchedTask* task) {
    return task->task.type;
}

void Reply(SchedTask* task) {
    // The last argument asks the send not to wait, so a caller whose reply queue is full cannot
    // hold up the scheduler thread.
    port_osSendMesg(&task->replyQueue, SCHED_DONE, 0);
}

// --- Starting and finishing ------------------------------------------------------------------------

void StartTask(SchedTask* task) {
    // Callers pass a pending slot without testing it; an empty slot means there is nothing to
    // start.
    if (task == nullptr) {
        return;
    }
    // A queued task starts afresh. One that yielded still carries the yield-requested state and
    // resumes without its start marks being repeated. A running or finished task is refused, so a
    // graphics task that only awaits its display event cannot be run twice.
    if (task->state == SCHED_TASK_QUEUED) {
        switch (TypeOf(task)) {
        case PORT_TASK_GRAPHICS:
            task->displayState = SCHED_DISPLAY_WAITING;
            Profiler_MarkTask(0);
            port_EmptyStub(kGraphicsStartStub);
            sSched.graphicsBusy = true;
            break;
        case PORT_TASK_JPEG:
            // No display event is awaited for a JPEG task, so that half counts as done from the
            // start and OnTaskFinished can free the slot at once.
            task->displayState = SCHED_DISPLAY_DONE;
            sSched.graphicsBusy = true;
            break;
        case PORT_TASK_AUDIO:
            Profiler_MarkTaskExtra();
            sSched.audioBusy = true;
            break;
        default:
            break;
        }
    } else if (task->state != SCHED_TASK_YIELD_REQUESTED) {
        return;
    }
    // A resumed task must lose its yield request here, or its next done message would be read as
    // the answer to the old request.
    task->state = SCHED_TASK_RUNNING;
    sSched.running = task;
    port_osSpTaskLoad(&task->task);
    port_osSpTaskStartGo(&task->task);
}

// Whether the pending audio task starts now.
bool OnTaskDone(SchedTask* p) {
    const std::uint32_t type = TypeOf(p);
    if (p->state == SCHED_TASK_YIELD_REQUESTED) {
        // A task that really yielded keeps its state: that is what makes OnTaskFinished leave it
        // in its slot and lets StartTask resume it after the audio task.
        if (port_osSpTaskYielded(&p->task) != 0) {
            return true;
        }
        // The task reached its end before the yield took hold, so it is finished and answered
        // normally. The result is still true, because the audio task that caused the request is
        // waiting.
        p->state = SCHED_TASK_FINISHED;
        if (type == PORT_TASK_JPEG) {
            Reply(p);
        } else if (type == PORT_TASK_GRAPHICS) {
            Profiler_MarkTask(1);
            if (p->displayState == SCHED_DISPLAY_DONE) {
                Reply(p);
            }
        }
        return true;
    }
    if (type == PORT_TASK_GRAPHICS) {
        Profiler_MarkTask(1);
        // If the display event has not come yet, no answer is sent here and OnDisplayDone sends it
        // later.
        if (p->displayState == SCHED_DISPLAY_DONE) {
            Reply(p);
        }
    } else if (type == PORT_TASK_JPEG) {
        Reply(p);
    } else if (type == PORT_TASK_AUDIO) {
        Profiler_MarkTaskExtra();
        Reply(p);
    }
    p->state = SCHED_TASK_FINISHED;
    return false;
}

void OnTaskFinished() {
    SchedTask* p = sSched.running;
    if (p == nullptr) {
        return;
    }
    const bool startAudio = OnTaskDone(p);
    // This must come before StartTask, which records the audio task in the same field.
    sSched.running = nullptr;
    if (startAudio) {
        StartTask(sSched.pendingAudio);
    }
    // A yielded task stops here with its pending slot still filled, so the graphics start after
    // the audio task picks it up again.
    if (p->state != SCHED_TASK_FINISHED) {
        return;
    }
    const std::uint32_t type = TypeOf(p);
    // A finished graphics task whose display event is outstanding matches neither branch; it holds
    // its slot until OnDisplayDone, and no other graphics task can be promoted meanwhile.
    if ((type == PORT_TASK_GRAPHICS && p->displayState == SCHED_DISPLAY_DONE) || type == PORT_TASK_JPEG) {
        if (sSched.pendingGraphics == p) {
            sSched.pendingGraphics = nullptr;
            sSched.graphicsBusy = false;
        }
    } else if (type == PORT_TASK_AUDIO) {
        if (sSched.pendingAudio == p) {
            sSched.pendingAudio = nullptr;
            sSched.audioBusy = false;
        }
        // With the audio task gone, graphics that yielded or never started get their turn without
        // waiting for the next retrace.
        if (sSched.running == nullptr) {
            StartTask(sSched.pendingGraphics);
        }
    }
}

// A graphics task is answered by whichever of its two events comes second.
void OnDisplayDone() {
    SchedTask* g = sSched.pendingGraphics;
    Profiler_MarkTask(2);
    if (g == nullptr) {
        return;
    }
    if (g->state == SCHED_TASK_FINISHED) {
        Reply(g);
    }
    // While the task is still running this mark is the only effect, and OnTaskDone sends the
    // answer when it finds it.
    g->displayState = SCHED_DISPLAY_DONE;
    if (g->state == SCHED_TASK_FINISHED) {
        sSched.pendingGraphics = nullptr;
        sSched.graphicsBusy = false;
    }
}

// --- Retraces and the reset ----------------------------------------------------------------------

void Broadcast(std::uint64_t message) {
    const bool reset = sSched.resetCounter != 0;
    for (SchedClient* c = sSched.clients; c != nullptr; c = c->next) {
        // Ordinary clients hear retraces only outside a reset and reset-only clients only during
        // one; other types hear both.
        const bool wanted = reset ? c->type != SCHED_CLIENT_ORDINARY : c->type != SCHED_CLIENT_RESET_ONLY;
        if (wanted) {
            port_osSendMesg(&c->queue, message, 0);
        }
    }
}

void OnRetrace() {
    sSched.lastRetraceTime = port_osGetTime();
    sSched.retraces += 1;
    // Zero stays zero, so the counter moves only after OnReset. From 1 it takes 29 retraces to
    // reach 30, where it stays.
    if (sSched.resetCounter >= 1 && sSched.resetCounter < kResetCounterLimit) {
        sSched.resetCounter += 1;
    }
    // Promotion happens only into an empty slot, so a next task waits until the pending one is
    // done with.
    if (sSched.pendingAudio == nullptr) {
        sSched.pendingAudio = sSched.nextAudio;
        sSched.nextAudio = nullptr;
    }
    if (sSched.pendingGraphics == nullptr) {
        sSched.pendingGraphics = sSched.nextGraphics;
        sSched.nextGraphics = nullptr;
    }
    // Audio goes first: it starts on an idle processor or asks running graphics or JPEG work to
    // yield. A task already asked is not asked again, and graphics start here only when no audio
    // is pending.
    if (sSched.pendingAudio != nullptr) {
        SchedTask* r = sSched.running;
        if (r == nullptr) {
            StartTask(sSched.pendingAudio);
        } else if ((TypeOf(r) == PORT_TASK_GRAPHICS || TypeOf(r) == PORT_TASK_JPEG) &&
                   r->state == SCHED_TASK_RUNNING) {
            // The host cannot interrupt a task: it ends normally, and the audio task follows.
            r->state = SCHED_TASK_YIELD_REQUESTED;
            port_osSpTaskYield();
        }
    } else if (sSched.running == nullptr) {
        StartTask(sSched.pendingGraphics);
    }
    // Sent last, so woken clients find the time, the counters and the slots already brought up to
    // date.
    Broadcast(SCHED_VTRE);
}

void OnReset() {
    // Ordinary clients are stopped before the counter changes. The others keep running, and the
    // next retrace message already goes out under the reset rule.
    for (SchedClient* c = sSched.clients; c != nullptr; c = c->next) {
        if (c->type == SCHED_CLIENT_ORDINARY) {
            port_osStopThread(&c->thread);
        }
    }
    sSched.resetCounter = 1;
    Sound_Halt();
}

void SchedulerThread(void*) {
    Port_SetFpuControl(kGameFpuControl);
    for (;;) {
        std::uint64_t message = 0;
        Port_RecvMesg64(&sSched.queue, &message, 1);
        switch (message) {
        case SCHED_MSG_TASK_DONE:
            OnTaskFinished();
            break;
        case SCHED_MSG_DISPLAY_DONE:
            OnDisplayDone();
            break;
        case SCHED_MSG_RETRACE:
            OnRetrace();
            break;
        case SCHED_MSG_GRAPHICS_QUEUED:
            // If a task is running, the message is dropped without loss: the graphics task stays
            // in its slot and is started by a later retrace or by the end of an audio task.
            if (sSched.running == nullptr) {
                StartTask(sSched.pendingGraphics);
            }
            break;
        case SCHED_MSG_RESET:
            OnReset();
            break;
        case kStopMessage:
            return;
        default:
            break;
        }
    }
}

// --- The eraser -----------------------------------------------------------------------------------

constexpr std::uint16_t kBlackPixel = 0x0001;

void BlackRow(std::uint8_t* pixels, std::uint32_t width, std::uint32_t row) {
    // A pixel takes two bytes, and the sum is widened to 64 bits before multiplying. The pixel is
    // written byte by byte, high byte first, whatever the host's byte order.
    std::uint8_t* p = pixels + std::uint64_t{row} * width * 2;
    for (std::uint32_t x = 0; x < width; ++x) {
        p[2 * x] = kBlackPixel >> 8;
        p[2 * x + 1] = kBlackPixel & 0xFF;
    }
}

// Step n of 16 blacks out rows n, n + 16, ... of a 320-wide picture; a 640-wide one (480 rows) has
// its rows in pairs.
void EraseRows(void* pixels, std::uint32_t width, std::int32_t n) {
    auto* bytes = static_cast<std::uint8_t*>(pixels);
    if (width == 640) {
        // Step 1 takes rows 2 and 3, then 34 and 35, and so on. Step 15 ends with rows 478 and
        // 479, so sixteen steps cover the 480 rows exactly once.
        for (std::uint32_t row = 2 * static_cast<std::uint32_t>(n); row + 1 < 480; row += 32) {
            BlackRow(bytes, width, row);
            BlackRow(bytes, width, row + 1);
        }
        return;
    }
    for (std::uint32_t row = static_cast<std::uint32_t>(n); row < 240; row += 16) {
        BlackRow(bytes, 320, row);
    }
}

void DarkenBlank(std::int32_t n) {
    Eraser& e = sEraser;
    // The colour is captured once, because later steps overwrite the blank image; scaling its
    // current colour each time would compound the darkening.
    if (n == 0) {
        const std::uint16_t c = Video_GetBlankColour();
        e.capturedChannels[0] = c >> 11 & 0x1F;
        e.capturedChannels[1] = c >> 6 & 0x1F;
        e.capturedChannels[2] = c >> 1 & 0x1F;
    }
    const auto scale = [&](int i) {
        // A channel of 31 becomes 29 at step 0, 15 at step 7 and 0 at step 15.
        return static_cast<std::uint16_t>(e.capturedChannels[i] * (15 - n) / 16);
    };
    Video_FillBlankImage(static_cast<std::uint16_t>(scale(0) << 11 | scale(1) << 6 | scale(2) << 1 | 1));
}

void EraserStep() {
    Eraser& e = sEraser;
    const std::int32_t n = e.step;
    if (n == 16) {
        port_osViBlack(1);
        port_osViSetXScale(1.0f);
    } else if (n < 16) {
        // The game's own framebuffer comes first, then the blank image, then whatever the video
        // interface shows, which is taken to be 320 wide. With none of these the step still
        // counts.
        if (FrameImage* shown = Video_GetShownFramebuffer(); shown != nullptr) {
            EraseRows(shown->pixels, shown->width, n);
        } else if (Video_IsBlankImageShown() != 0) {
            DarkenBlank(n);
        } else if (void* current = port_osViGetCurrentFramebuffer(); current != nullptr) {
            EraseRows(current, 320, n);
        }
    }
    // The step comes to rest at 17, where neither branch above applies, so later retraces do
    // nothing.
    if (e.step <= 16) {
        e.step += 1;
    }
}

void EraserThread(void*) {
    Port_SetFpuControl(kGameFpuControl);
    // The thread links itself into the scheduler's list, and Sched_Start empties that list, so the
    // scheduler has to be started before the eraser.
    Sched_AddClient(&sEraser.client);
    for (;;) {
        const std::uint32_t message = Sched_WaitRetrace(&sEraser.client);
        if (message == kStopMessage) {
            return;
        }
        if (sSched.resetCounter != 0) {
            EraserStep();
        }
    }
}

} // namespace

extern "C" {

void Sched_Start(void) {
    // This also drops the client list and the queued tasks, so clients have to be added
    // afterwards.
    sSched = Scheduler{};
    // The queue must exist before the events are bound to it, and the thread starts last, with its
    // sources in place.
    port_osCreateMesgQueue(&sSched.queue, sSched.cells, kQueueCapacity);
    port_osSetEventMesg(PORT_EVENT_SP_DONE, &sSched.queue, SCHED_MSG_TASK_DONE);
    port_osSetEventMesg(PORT_EVENT_DP_DONE, &sSched.queue, SCHED_MSG_DISPLAY_DONE);
    port_osSetEventMesg(14, &sSched.queue, SCHED_MSG_RESET);
    port_osViSetEvent(&sSched.queue, SCHED_MSG_RETRACE, 1);
    port_osCreateThread(&sSched.thread, SCHED_THREAD_ID, SchedulerThread, nullptr, nullptr,
                        SCHED_THREAD_PRIORITY);
    sSched.started = true;
    port_osStartThread(&sSched.thread);
}

int32_t Sched_QueueTask(SchedTask* task, int32_t now) {
    // The task's data must be in memory before the coprocessor reads it, so the caches are written
    // back first.
    port_CacheWritebackAll();
    task->state = SCHED_TASK_QUEUED;
    switch (TypeOf(task)) {
    case PORT_TASK_GRAPHICS:
        // The next slot holds one task: a later call replaces one that no retrace has promoted
        // yet.
        if (now == 0 || sSched.pendingGraphics != nullptr) {
            sSched.nextGraphics = task;
            return 1;
        }
        sSched.pendingGraphics = task;
        sSched.nextGraphics = nullptr;
        port_osSendMesg(&sSched.queue, SCHED_MSG_GRAPHICS_QUEUED, 0);
        return 1;
    case PORT_TASK_JPEG:
        // JPEG tasks have no next slot. Zero tells the caller that the task was not taken and has
        // to be offered again.
        if (sSched.pendingGraphics != nullptr) {
            return 0;
        }
        sSched.pendingGraphics = task;
        port_osSendMesg(&sSched.queue, SCHED_MSG_GRAPHICS_QUEUED, 0);
        return 1;
    case PORT_TASK_AUDIO:
        // Even on an idle processor an audio task waits for the next retrace to promote it.
        sSched.nextAudio = task;
        return 1;
    default:
        return 0;
    }
}

void Sched_InitClient(SchedClient* client, int32_t type, int32_t queueLength) {
    client->type = type;
    // Do not call this on a client that is already in the list: clearing the link would cut off
    // the clients behind it.
    client->next = nullptr;
    // The length is held between 1 and the cells inside the client: 0 gives 1, and a larger
    // request gives SCHED_CLIENT_CELLS.
    const std::int32_t cells = queueLength < 1                    ? 1
                               : queueLength > SCHED_CLIENT_CELLS ? SCHED_CLIENT_CELLS
                                                                  : queueLength;
    port_osCreateMesgQueue(&client->queue, client->cells, cells);
}

void Sched_AddClient(SchedClient* client) {
    // Walking the links rather than the clients lets an empty list and a tail append share the
    // same code. A client already present is left where it is, since linking it twice would make a
    // loop.
    SchedClient** link = &sSched.clients;
    while (*link != nullptr) {
        if (*link == client) {
            return;
        }
        link = &(*link)->next;
    }
    client->next = nullptr;
    *link = client;
}

void Sched_RemoveClient(SchedClient* client) {
    for (SchedClient** link = &sSched.clients; *link != nullptr; link = &(*link)->next) {
        if (*link == client) {
            *link = client->next;
            client->next = nullptr;
            return;
        }
    }
}

uint32_t Sched_WaitRetrace(SchedClient* client) {
    std::uint64_t message = 0;
    Port_RecvMesg64(&client->queue, &message, 1);
    return static_cast<std::uint32_t>(message);
}

uint32_t Sched_PollClient(SchedClient* client) {
    std::uint64_t message = 0;
    // A non-zero result means the queue was empty; SCHED_NULL reports that to the caller without
    // blocking.
    if (Port_RecvMesg64(&client->queue, &message, 0) != 0) {
        return SCHED_NULL;
    }
    return static_cast<std::uint32_t>(message);
}

int16_t Sched_GetResetCounter(void) {
    return sSched.resetCounter;
}

uint32_t Sched_GetRetraceCount(void) {
    return sSched.retraces;
}

MessageQueue* Sched_GetQueue(void) {
    return &sSched.queue;
}

void FbEraser_Start(void) {
    Sched_InitClient(&sEraser.client, SCHED_CLIENT_RESET_ONLY, 1);
    sEraser.step = 0;
    port_osCreateThread(&sEraser.client.thread, FB_ERASER_THREAD_ID, EraserThread, nullptr, nullptr,
                        FB_ERASER_THREAD_PRIORITY);
    sEraser.started = true;
    port_osStartThread(&sEraser.client.thread);
}

void Sched_StopThreadForTests(void) {
    if (sSched.started) {
        // This send may wait for room, so the stop message is not lost to a full queue. The thread
        // ends only when it reads the message, after those ahead of it.
        port_osSendMesg(&sSched.queue, kStopMessage, 1);
    }
}

void FbEraser_StopThreadForTests(void) {
    if (sEraser.started) {
        port_osSendMesg(&sEraser.client.queue, kStopMessage, 1);
    }
}

void Sched_ResetForTests(void) {
    // Both threads use queues that live in these objects, so they have to be stopped before this.
    sSched = Scheduler{};
    sEraser = Eraser{};
}

} // extern "C"
