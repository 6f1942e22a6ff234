#pragma once

/* Game threads under one run token: every game thread is a host thread, but only the holder of the
 * token runs game code, and the token moves only inside these calls and the message calls. A null
 * record means the calling game thread (nothing on a host thread that is not a game thread); a
 * record that was never created makes a call do nothing. */

#include "port/runtime/OsRecords.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records a stopped thread under the record and writes priority, id and state 1 into it. The stack
 * is not used: every host thread has its own. */
void port_osCreateThread(ThreadRecord* record, int32_t id, PortThreadEntry entry, void* argument, void* stack,
                         int32_t priority);
/* Makes the thread ready (its host thread is made at the first start). A game thread that starts a
 * thread of higher priority hands it the token at once. */
void port_osStartThread(ThreadRecord* record);
/* Stops the thread; stopping oneself returns once another thread has started it again. */
void port_osStopThread(ThreadRecord* record);
/* Ends the thread for good, also where it is blocked: its host thread unwinds and ends. A game
 * thread's call returns once that is done; destroying oneself never returns. */
void port_osDestroyThread(ThreadRecord* record);
/* Changes the priority. Thread 1 lowering itself to 0 parks for good: the game's idle thread. */
void port_osSetThreadPri(ThreadRecord* record, int32_t priority);
/* A game thread gives the token to a ready thread of the same priority, if there is one. */
void port_osYieldThread(void);
/* The host keeps no list of all threads: always null. */
ThreadRecord* port_osGetActiveThreads(void);

/* No thread holds the token and none is ready. */
bool Port_IsGameIdle(void);
/* Writes the thread table to standard error. */
void Port_DumpThreads(void);

#ifdef __cplusplus
}
#endif
