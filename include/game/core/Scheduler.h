#pragma once

/* The coprocessor task scheduler (thread 3, priority 100) and the frame-buffer eraser (thread 21,
 * priority 30). One task runs at a time: audio tasks come first and ask a running graphics task to
 * yield, graphics tasks are queued per frame, a JPEG task takes the graphics slot. Every retrace
 * becomes a "VTRE" message for each registered client; a reset stops the ordinary clients, counts
 * retraces and lets the eraser black the picture out. */

#include "port/runtime/OsRecords.h"
#include "port/runtime/TaskRunner.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCHED_THREAD_ID 3
#define SCHED_THREAD_PRIORITY 100
#define FB_ERASER_THREAD_ID 21
#define FB_ERASER_THREAD_PRIORITY 30

/* The scheduler's messages. */
enum {
    SCHED_MSG_TASK_DONE = 100,
    SCHED_MSG_DISPLAY_DONE = 101,
    SCHED_MSG_RETRACE = 102,
    SCHED_MSG_GRAPHICS_QUEUED = 103,
    SCHED_MSG_RESET = 104,
};

#define SCHED_DONE 0x444F4E45u /* "DONE" */
#define SCHED_VTRE 0x56545245u /* "VTRE" */
#define SCHED_NULL 0x4E554C4Cu /* "NULL" */

enum {
    SCHED_TASK_QUEUED = 0,
    SCHED_TASK_RUNNING = 1,
    SCHED_TASK_YIELD_REQUESTED = 2,
    SCHED_TASK_FINISHED = 3,
};

enum {
    SCHED_DISPLAY_WAITING = 1,
    SCHED_DISPLAY_DONE = 2,
};

/* A task a client hands over; the scheduler posts "DONE" to the reply queue once it finished. */
typedef struct SchedTask {
    uint64_t replyCell;
    MessageQueue replyQueue;
    int16_t state;
    int16_t displayState;
    /* Type first: 1 graphics, 2 audio, 4 JPEG. */
    SpTask task;
} SchedTask;

enum {
    SCHED_CLIENT_ORDINARY = 0,
    SCHED_CLIENT_ALWAYS = 1,
    SCHED_CLIENT_RESET_ONLY = 2,
};

#define SCHED_CLIENT_CELLS 4

/* A thread that receives retrace messages: its own thread record comes first, so a reset can stop
 * the thread. */
typedef struct SchedClient {
    ThreadRecord thread;
    uint64_t cells[SCHED_CLIENT_CELLS];
    MessageQueue queue;
    int32_t type;
    struct SchedClient* next;
} SchedClient;

/* Clears the state, creates the queue, binds the events and starts the thread. */
void Sched_Start(void);
/* 1 when queued. Graphics: now = 0 (or a graphics task already pending) waits for the next
 * retrace, replacing an earlier waiting one; otherwise it starts as soon as nothing runs. JPEG:
 * refused while a graphics task is pending. Audio: starts at the next retrace. Other types: 0. */
int32_t Sched_QueueTask(SchedTask* task, int32_t now);
/* Type 0 ordinary, 1 always, 2 only during a reset; 1 to 4 message cells. */
void Sched_InitClient(SchedClient* client, int32_t type, int32_t queueLength);
void Sched_AddClient(SchedClient* client);
void Sched_RemoveClient(SchedClient* client);
/* The next message of the client's queue, blocking. */
uint32_t Sched_WaitRetrace(SchedClient* client);
/* The next message, or "NULL" when none waits. */
uint32_t Sched_PollClient(SchedClient* client);
/* 0 while no reset is in progress, then 1 and one more each retrace up to 30. */
int16_t Sched_GetResetCounter(void);
/* Every retrace the scheduler received. */
uint32_t Sched_GetRetraceCount(void);
/* Where the retrace, task and reset messages arrive. */
MessageQueue* Sched_GetQueue(void);

/* The eraser: a reset-only client with one cell; thread 21. */
void FbEraser_Start(void);

/* Tests only: the stops end the threads after the messages before them; the reset forgets the
 * state (the threads must have ended). */
void Sched_StopThreadForTests(void);
void FbEraser_StopThreadForTests(void);
void Sched_ResetForTests(void);

#ifdef __cplusplus
}
#endif
