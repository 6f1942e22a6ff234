/* The records and calls as the game's C code sees them. */
#include "port/runtime/Activity.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"

#include <stddef.h>

_Static_assert(offsetof(ThreadRecord, priority) == 8, "priority");
_Static_assert(offsetof(ThreadRecord, state) == 32, "state");
_Static_assert(offsetof(ThreadRecord, id) == 36, "id");
_Static_assert(offsetof(MessageQueue, validCount) == 16, "valid count");
_Static_assert(offsetof(MessageQueue, first) == 20, "first");
_Static_assert(offsetof(MessageQueue, capacity) == 24, "capacity");
_Static_assert(offsetof(MessageQueue, messages) == 32, "messages");

int32_t OsRoundTripFromC(void);

/* A one-message queue used as a lock, from C: 0 when both calls behave. */
int32_t OsRoundTripFromC(void) {
    MessageQueue queue;
    uint64_t buffer = 0;
    uint32_t received = 0;
    port_osCreateMesgQueue(&queue, &buffer, 1);
    if (port_osSendMesg(&queue, 0x1234567890ull, 0) != 0) {
        return 1;
    }
    if (port_osRecvMesg(&queue, &received, 0, 4) != 0 || received != 0x34567890u) {
        return 2;
    }
    return port_osRecvMesg(&queue, &received, 0, 4) == -1 && Port_IsDeterministic() >= 0 ? 0 : 3;
}
