#pragma once

/* The audio thread (thread 4, priority 80): once per retrace message of the task scheduler it runs
 * one audio frame and submits the frame's task, alternating between two task records. Beside it,
 * the synchronous ROM reads of the sound code and the count of audio frames the front end reads.
 * With the port's audio off the thread still turns every retrace but starts no driver and makes no
 * task. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_THREAD_ID 4
#define AUDIO_THREAD_PRIORITY 80
/* The ROM reads' piece. */
#define AUDIO_ROM_READ_PIECE 16384

/* Creates and starts the thread; the boot thread calls it once. */
void Audio_StartThread(void);
/* The thread's body; never returns (but for the tests' stop). */
void Audio_ThreadEntry(void* argument);
/* After every audio frame: the handheld-style engine's tick, and one more frame for the front end. */
void Audio_FrameTick(void);
/* The audio frames since the last call, and the count back to 0. */
int32_t Audio_TakeFrameTicks(void);
/* Incremented once per turn of the thread's loop; other threads wait on its change. */
int32_t Audio_GetThreadFrameCount(void);
/* Mode 1 keeps the cartridge handle it has; then the completion queue is made. */
void Audio_InitRomDma(int32_t mode);
/* Copies bytes from the cartridge image in pieces of 16,384 bytes, waiting for each. */
void Audio_ReadRom(uint32_t romOffset, void* destination, uint32_t bytes);
/* 1 while frames are made. */
int32_t Audio_IsRunning(void);

/* Tests only: the stop ends the loop at its next message; the reset forgets the thread's state
 * (the thread must have ended). */
void Audio_StopThreadForTests(void);
void Audio_ResetThreadForTests(void);

#ifdef __cplusplus
}
#endif
