#pragma once

/* The game's threads never touch the sound driver's state: they append commands to one ring and
 * hand the unsent part to the audio thread with a small message. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AudioCmd {
    /* Bits 31-24 op, 23-16 player, 15-8 channel or a second argument, 7-0 argument. */
    uint32_t word;
    /* A float's bits, an integer zero-extended or a host pointer, as the op says. */
    uint64_t value;
} AudioCmd;

typedef struct AudioCmdQueue {
    AudioCmd entries[256];
    /* Side by side, writeIndex first: one 16-bit load gives writeIndex | sentIndex << 8. */
    uint8_t writeIndex;
    uint8_t sentIndex;
    /* The audio side's place in a batch a deferral marker interrupted. */
    uint8_t resumePending;
    uint8_t readIndex;
    /* Four 16-bit messages writeIndex | sentIndex << 8. */
    MessageQueue messages;
    uint64_t messageCells[4];
} AudioCmdQueue;

/* At start-up: empty ring, and the frame queue, the command message queue and the reset reply
 * queue created. */
void Audio_InitCmdQueue(void);

#ifdef __cplusplus
}
#endif
