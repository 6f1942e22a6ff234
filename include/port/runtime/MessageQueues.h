#pragma once

/* Message queues on top of the run token: a game thread that blocks gives the token away, and a
 * message that readies a thread of higher priority hands the token to it. Returns are 0, or -1 for
 * a full or empty queue when the caller does not block (and for a full queue when the caller is a
 * host thread that is not a game thread, which cannot block). */

#include "port/runtime/OsRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* System events the runtime posts: 0 to 14. */
#define PORT_SYSTEM_EVENT_COUNT 15

/* Resets the queue. Capacities of 2 and more keep their messages in the runtime's store; a
 * capacity of 1 uses the game's one-message buffer. */
void port_osCreateMesgQueue(MessageQueue* queue, uint64_t* buffer, int32_t capacity);
/* Appends the message; a non-zero flag blocks while the queue is full. */
int32_t port_osSendMesg(MessageQueue* queue, uint64_t message, int32_t flag);
/* Puts the message at the front, so it is received next; blocking as a send. */
int32_t port_osJamMesg(MessageQueue* queue, uint64_t message, int32_t flag);
/* Takes the oldest message into *message (discarded when null); a non-zero flag blocks while the
 * queue is empty. */
int32_t Port_RecvMesg64(MessageQueue* queue, uint64_t* message, int32_t flag);
/* The game's receive: stores the low 16 bits for width 2, 32 for 4, all for 8 or more, and 8 for
 * any other width; nothing on failure. */
int32_t port_osRecvMesg(MessageQueue* queue, void* message, int32_t flag, int32_t width);
/* The runtime's own post: never blocks, never traces, drops the message when the queue is full. */
void Port_SendMesgNoBlock(MessageQueue* queue, uint64_t message);
/* Binds a system event to a queue and message; numbers above 14 are ignored. */
void port_osSetEventMesg(uint32_t event, MessageQueue* queue, uint64_t message);
/* Posts the event's bound message, if any. */
void Port_PostEvent(uint32_t event);

#ifdef __cplusplus
}
#endif
