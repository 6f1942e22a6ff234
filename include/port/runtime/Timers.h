#pragma once

/* The console clock and one-shot timers. 46,875,000 ticks a second; 781,250 ticks a retrace.
 * Deterministic by default: the clock moves 1,000 ticks at every read and timers fire between
 * retraces, so a run does not depend on the host's speed. PORT_REALTIME (read once) switches to the
 * host's clock and a sleeping host thread per timer. */

#include "port/runtime/OsRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PORT_TICKS_PER_SECOND 46875000ull
#define PORT_TICKS_PER_RETRACE 781250ull

/* 1 unless PORT_REALTIME is set. */
int32_t Port_IsDeterministic(void);
uint64_t port_osGetTime(void);
/* The cycle counter: the same clock as port_osGetTime when deterministic. */
uint64_t port_osGetCount(void);
/* Arms a one-shot timer that posts the message to the queue after the countdown. The timer record
 * and the interval are accepted and not used: every timer fires once. 0. */
int32_t port_osSetTimer(void* timer, uint64_t countdown, uint64_t interval, MessageQueue* queue,
                        uint64_t message);
/* Retraces produced so far. */
uint64_t Port_GetRetraceCount(void);
/* The game speed, PORT_SPEED read once. */
double Port_GetSpeed(void);

#ifdef __cplusplus
}
#endif
