#pragma once

/* Controller start-up and reads for the game's threads. The kit's start-up must run on the main
 * thread, so a game thread's call is queued and answered by the main-loop step; the caller keeps
 * the run token while it waits, so the game makes no progress until then. The game reads its pads
 * only through port_osContGetReadData: the console library's osContGetReadData is never called by
 * the game's code, as a second way to the pads would bypass the replay, the recording and the
 * pacing that the runtime's pad read applies. */

#include "libtessaro/ControllerPad.h"
#include "port/runtime/OsRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The game's per-port status record. A port is present when its type is 5. */
typedef struct ContStatus {
    uint16_t type;
    uint8_t status;
    uint8_t error;
} ContStatus;

#define PORT_CONT_TYPE_PRESENT 5
#define PORT_CONT_ERROR_ABSENT 8

/* Queues the start-up and waits for the main thread's answer: the kit's result, 0 or -1. Fills
 * *controllerBits (bit i: port i present) and the four status records. Game threads only. */
int32_t port_osContInit(MessageQueue* queue, uint8_t* controllerBits, ContStatus* status);
/* Serves every queued start-up in order (main thread, once per main-loop step). PORT_PADS, read at
 * every serve: a leading number n from 1 to 4 makes exactly ports 1..n present. */
void Port_ServiceControllerRequests(void);
/* A pad read completes at once: message 0 to the queue without blocking; 0. */
int32_t port_osContStartReadData(MessageQueue* queue);
/* The four pads of the last read (Port_ReadPads: paced or live, the extra button turned into Z
 * unless the enhancements hold it back, its press edge kept). Game threads. */
void port_osContGetReadData(ControllerPad* pads);

#ifdef __cplusplus
}

#include <chrono>

namespace Port {
/* True once a start-up is queued and not yet taken (tests only). */
bool WaitForControllerRequestForTests(std::chrono::milliseconds deadline);
void ResetControllerRequestsForTests();
} // namespace Port
#endif
