#pragma once

/* The game's threads never touch the sound driver's state: they append commands to one ring and
 * hand the unsent part to the audio thread with a small message. The audio thread drains the ring
 * at the start of each audio frame and executes each command by its op byte: 0x00-0x3F a channel
 * of a player, 0x40-0x7F a player, 0x80 and up the driver as a whole. A marker (0xF8) makes the
 * rest of a batch wait for a later frame. Game threads append and send; only the audio thread
 * drains. The run token keeps them apart, so the ring takes no lock. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_CMD_QUEUE_ENTRIES 256

typedef struct AudioCmd {
    /* Bits 31-24 op, 23-16 player, 15-8 channel or a second argument, 7-0 argument. */
    uint32_t word;
    /* A float's bits, an integer zero-extended or a host pointer, as the op says. */
    uint64_t value;
} AudioCmd;

typedef struct AudioCmdQueue {
    AudioCmd entries[AUDIO_CMD_QUEUE_ENTRIES];
    /* Side by side, writeIndex first: one 16-bit load gives writeIndex | sentIndex << 8. */
    uint8_t writeIndex;
    uint8_t sentIndex;
    /* The audio side's place in a batch a deferral marker interrupted. */
    uint8_t resumePending;
    uint8_t readIndex;
    /* Four 16-bit messages writeIndex | sentIndex << 8. */
    MessageQueue messages;
    uint64_t messageCells[4];
    /* Commands dropped because 255 were waiting to be sent. */
    uint32_t droppedCount;
} AudioCmdQueue;

/* Ops with a name of their own. */
enum {
    AUDIO_CMD_START_SEQUENCE = 0x82,
    AUDIO_CMD_DEFER = 0xF8,
    AUDIO_CMD_RESET = 0xF9,
};

/* ---- Game side ---- */

/* Appends one command. With 255 commands unsent the command is dropped and counted, and the first
 * drop says so on standard error. */
void Audio_QueueCmdF32(uint32_t word, float value);
void Audio_QueueCmdS32(uint32_t word, int32_t value);
void Audio_QueueCmdS8(uint32_t word, int8_t value);
void Audio_QueueCmdU16(uint32_t word, uint16_t value);
void Audio_QueueCmdPtr(uint32_t word, void* value);
/* The eight bytes at value. */
void Audio_QueueCmdU64(uint32_t word, const void* value);
/* 0, or -1 when the message queue was full (the commands stay unsent and go with the next send).
 * With the port's audio off the commands are discarded. */
int32_t Audio_SendCmdQueue(void);
/* Forgets every unsent command and an interrupted batch. */
void Audio_ResetCmdQueue(void);
/* At start-up: empty ring, and the frame queue, the command message queue, the reset reply queue
 * and the load reply queue created. */
void Audio_InitCmdQueue(void);
/* The internal player's channel 0: ports 2, 1, 0 = a, b, c; cleared: port 4 = 255. */
void Audio_SetInternalChannelPorts(uint8_t a, uint8_t b, uint8_t c);
void Audio_ClearInternalChannelPorts(void);
void Audio_SetInternalChannelPitch(int32_t bend, uint8_t depth);
/* Commands dropped on a full ring since start-up. */
uint32_t Audio_DroppedCmdCount(void);

/* ---- Audio side ---- */

struct SeqPlayer;
struct SeqChannel;

void Audio_ProcessCmd(AudioCmd* cmd);
void Audio_ProcessGlobalCmd(AudioCmd* cmd);
void Audio_ProcessPlayerCmd(struct SeqPlayer* player, AudioCmd* cmd);
void Audio_ProcessChannelCmd(struct SeqChannel* channel, AudioCmd* cmd);
/* One message's range: 0 when it was finished, 1 when it stopped at a marker. */
int32_t Audio_ProcessCmdBatch(uint16_t message);
/* Every message waiting, once per audio frame. */
void Audio_DrainCmdQueue(void);

#ifdef __cplusplus
}

namespace Game::Sound {
/* The first drop's line may be printed again (tests only). */
void ResetCmdQueueNoticeForTests();
} // namespace Game::Sound
#endif
