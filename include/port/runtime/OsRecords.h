#pragma once

/* The game's own thread and queue records. The game allocates them; the runtime writes only the
 * fields named below and keeps its authoritative copies elsewhere, so the game's layout is all
 * that must hold here. Messages are 64-bit values: the game sends host pointers and small
 * integers alike. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ThreadRecord {
    struct ThreadRecord* next;
    /* Written at creation and on every priority change. */
    int32_t priority;
    void* queue;
    /* The crash screen walks all threads through this link; the host never fills it. */
    struct ThreadRecord* allThreadsNext;
    /* Written as 1 at creation and never again. */
    uint16_t state;
    /* Fault flags the crash screen reads; the host never fills them. */
    uint16_t flags;
    /* Written at creation. */
    int32_t id;
} ThreadRecord;

typedef struct MessageQueue {
    /* Both lists are set to null at creation; the runtime keeps its waiting threads itself. */
    void* receiverList;
    void* senderList;
    /* Always the true number of messages held and of slots. */
    int32_t validCount;
    int32_t first;
    int32_t capacity;
    /* The ring of capacity messages. */
    uint64_t* messages;
} MessageQueue;

/* The body of a game thread. */
typedef void (*PortThreadEntry)(void* argument);

#ifdef __cplusplus
}
#define KORVANE_OS_STATIC_ASSERT static_assert
#else
#define KORVANE_OS_STATIC_ASSERT _Static_assert
#endif

KORVANE_OS_STATIC_ASSERT(offsetof(ThreadRecord, priority) == 8, "priority at byte 8");
KORVANE_OS_STATIC_ASSERT(offsetof(ThreadRecord, state) == 32, "state at byte 32");
KORVANE_OS_STATIC_ASSERT(offsetof(ThreadRecord, id) == 36, "id at byte 36");
KORVANE_OS_STATIC_ASSERT(offsetof(MessageQueue, validCount) == 16, "valid count after two pointers");
KORVANE_OS_STATIC_ASSERT(offsetof(MessageQueue, messages) == 32, "message store naturally aligned");

#undef KORVANE_OS_STATIC_ASSERT
