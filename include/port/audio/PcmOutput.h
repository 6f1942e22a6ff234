#pragma once

/* The game's audio output. The console's two-buffer output FIFO is modelled against the emulated
 * retrace clock, so the game sees the timing it expects whatever the host does; the same bytes go
 * to an SDL stream whose playback speed is steered by a few per cent so the device neither starves
 * nor lags. The handheld emulator's sound has a second stream with the same control.
 *
 * Samples are signed 16-bit stereo, left first (4 bytes a frame). Every function is safe to call
 * from any thread. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the output rate from the console clock's nearest divisor; returns the rate used, or -1 for 0
 * and for rates above the clock's limit. Also hands the asked rate to the handheld stream. */
int32_t Port_SetAudioRate(uint32_t asked);
/* 0 when the buffer is taken (buffers under 8 bytes are ignored, trailing bytes beyond a multiple of
 * 8 dropped), -1 while both FIFO slots are busy: keep the buffer and try again later. */
int32_t Port_QueueAudioBuffer(const void* pcm, uint32_t bytes);
/* Bytes left of the buffer now playing, 0 when none. */
uint32_t Port_GetAudioBufferRemaining(void);
/* 0x80000000 while the FIFO is full, else 0. */
uint32_t Port_GetAudioStatus(void);

void Port_SetLumoAudioRate(int32_t rate);
void Port_QueueLumoAudio(const void* pcm, uint32_t bytes);
/* Bytes the handheld stream's clock model has not played yet. */
uint32_t Port_GetLumoAudioPending(void);
bool Port_LumoSoundEnabled(void);
void Port_OpenLumoAudioStream(int32_t rate);

#ifdef __cplusplus
}
#endif
