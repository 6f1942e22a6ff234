#pragma once

/* Coprocessor tasks: the game's task scheduler queues graphics, audio and JPEG tasks and blocks
 * until the main thread's frame runner has run them. After each task the runner posts system
 * event 9 (graphics only, display processor done) and event 4 (every task, coprocessor done). */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PORT_TASK_GRAPHICS 1u
#define PORT_TASK_AUDIO 2u
#define PORT_TASK_JPEG 4u

#define PORT_EVENT_SP_DONE 4u
#define PORT_EVENT_DP_DONE 9u

/* The console's task record as the game's scheduler fills it, with host pointers. Only type,
 * flags, data and dataSize are read; the records stay the game's. Other types run as nothing. */
typedef struct SpTask {
    uint32_t type;
    uint32_t flags;
    void* ucodeBoot;
    uint32_t ucodeBootSize;
    void* ucode;
    uint32_t ucodeSize;
    void* ucodeData;
    uint32_t ucodeDataSize;
    void* dramStack;
    uint32_t dramStackSize;
    void* outputBuffer;
    void* outputBufferSize;
    /* A display list, an audio command list or a JPEG parameter block. */
    void* data;
    uint32_t dataSize;
    void* yieldData;
    uint32_t yieldDataSize;
} SpTask;

/* Remembers the task for a later port_osSpTaskStartGo(null). */
void port_osSpTaskLoad(SpTask* task);
/* Queues the task (the loaded one when null) and returns once it ran: deterministic mode waits
 * until then (or a quit); real time at most 250 ms, and not at all with PORT_ASYNC_TASKS. A JPEG
 * task with nothing else queued runs right here in deterministic mode. 0. */
int32_t port_osSpTaskStartGo(SpTask* task);
void port_osSpTaskYield(void);
/* No task is ever yielded: 0. */
uint32_t port_osSpTaskYielded(SpTask* task);

/* The main thread's frame runner: shows a due processor-drawn picture, then runs every queued task
 * in order, then looks at the processor picture once more. */
void Port_RunPendingTasks(void);
/* Waits up to ms for a queued task: true when one is queued and no quit was asked for. */
bool Port_WaitTasks(uint32_t ms);
/* Sets the quit flag (submitters stop waiting, the retrace thread ends); its previous value. */
bool Port_RequestQuit(void);
bool Port_TasksPending(void);
/* The renderer's resolver for console addresses its own segments leave: game segments, overlay
 * slots and relocatable blobs; null when none of them translates the address. */
void* Port_ResolveForInterpreter(uint32_t address);

#ifdef __cplusplus
}

#include <cstdint>
#include <mutex>

namespace Port {

/* What the retrace driver reads of the queue, under the task mutex. */
struct TaskQueueSnapshot {
    bool empty = true;
    std::uint64_t submitted = 0;
    std::uint64_t completed = 0;
};
TaskQueueSnapshot SnapshotTaskQueue();
bool QuitRequested();
/* A descriptor that polls readable once a quit was asked for (until the reset for tests), for a
 * wait on another descriptor that the quit must end too; -1 when the system gave none. */
int QuitWakeDescriptor();
/* True when a queued task is a graphics task; the caller holds TaskMutex(). */
bool GraphicsTaskQueuedLocked();
std::mutex& TaskMutex();

void ResetTaskRunnerForTests();

} // namespace Port
#endif
