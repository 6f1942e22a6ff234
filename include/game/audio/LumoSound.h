#pragma once

/* The handheld-style sound engine as the sound driver sees it: started over a caller's buffer (a
 * work area and three PCM buffers), it renders through the driver's host sample hook into an
 * instrument on font 7, and the audio thread ticks it once per audio frame. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_SOUND_RATE 32000
#define LUMO_SOUND_WORK_BYTES 9088
#define LUMO_SOUND_PCM_BYTES 8192
#define LUMO_SOUND_PCM_BUFFERS 3
/* What a caller's buffer must hold: 16 bytes of alignment slack, the work area and the buffers. */
#define LUMO_SOUND_BUFFER_BYTES (16 + LUMO_SOUND_WORK_BYTES + LUMO_SOUND_PCM_BUFFERS * LUMO_SOUND_PCM_BYTES)

struct SampleHeader;

/* Only with the port's audio on. */
void LumoSound_Start(void* buffer);
void LumoSound_Stop(void);
/* 1..251; others are ignored. */
void LumoSound_PlayEffect(int32_t n);
uint32_t LumoSound_GetActiveChannels(void);
int32_t LumoSound_IsRunning(void);
/* Rebuilds the engine's instrument and installs it as instrument 0 of font 7. */
void Sound_InstallLumoInstrument(void);
/* The driver's host sample hook (codec 4). */
void* LumoSound_SampleHook(struct SampleHeader* sample, int32_t count, int32_t first, int32_t noteIndex,
                           uint32_t sampleFlags, int32_t gained);

/* The engine and its chip. */
/* One frame of all its channels; nothing while it is not running. */
void LumoSound_Tick(void);
void LumoSound_InitEngine(void);
void LumoSound_StartEffect(int32_t index);
uint32_t LumoSound_GetChannelMask(void);
void LumoChip_Init(int32_t rate, void* work);
/* count mono samples; count, or 0 when nothing was rendered. */
int32_t LumoChip_Render(int16_t* out, int32_t count);

#ifdef __cplusplus
}
#endif
