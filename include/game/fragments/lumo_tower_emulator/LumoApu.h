#pragma once

/* The handheld's sound: two square channels, the wave channel and the noise channel synthesised at
 * 48,000 Hz one retrace at a time from the time-stamped register writes of the processor slice,
 * handed to the handheld sound stream in three rotating buffers sized to keep its queue steady.
 * While the menu is open or a ROM bank is awaited, the menu's sound clips play instead. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_APU_RATE 48000u
#define LUMO_APU_QUEUE_ENTRIES 2400u
#define LUMO_APU_BUFFER_FRAMES 1008u
#define LUMO_APU_BUFFER_BYTES (LUMO_APU_BUFFER_FRAMES * 4u)
/* 2 widths x 16 shifts x 16 KiB of 8-bit noise samples. */
#define LUMO_APU_NOISE_TABLE_BYTES 0x80000u
/* Clips 2..8; clip 1 is silence. */
#define LUMO_APU_FIRST_CLIP 2u
#define LUMO_APU_CLIP_COUNT 7u

/* Output start for TV type 0 (50 frames a second) or any other (60): the rate, the nominal buffer
 * size and the three buffers, placed in the sound area. */
void LumoApu_Init(uint32_t tvType);
/* Places the three output buffers in an area; a buffer that does not fit stays unset and its turns
 * are silent. LumoApu_Init uses the emulator's own sound area. */
void LumoApu_PlaceBuffers(uint8_t* area, uint32_t bytes);
/* Synthesiser start on the noise tables (LUMO_APU_NOISE_TABLE_BYTES; null: the noise channel is
 * silent): the write queue and every register cleared. */
void LumoApu_Start(const uint8_t* noiseTables, uint32_t tvType);
/* The power-off of the sound: channels stopped without their tails; queued writes are kept. */
void LumoApu_Reset(void);

/* Queues a sound register write with its time stamp; returns the pending channel status bytes
 * (channel 1 in bits 0-7 ... channel 4 in bits 24-31: 0 none, 1 reads off, 2 reads on). */
uint32_t LumoApu_PostRegister(uint16_t address, uint8_t value, uint32_t stamp);
/* A sound register read of the rendered sound; 0xFF26 gives the channel status bits. */
uint8_t LumoApu_ReadStatus(uint16_t address);
/* A sound register as the program reads it (0xFF10..0xFF5F, others 0): every posted and direct
 * write counted by the sound's rules, so switching the sound off clears the channel registers at
 * once and they ignore writes until it is on again; 0xFF26 reads as LumoApu_ReadStatus. */
uint8_t LumoApu_ReadRegister(uint16_t address);
/* The processor's speed mode for the frame's time scale. */
void LumoApu_SetClockScale(int32_t doubleSpeed);
/* Applies one register write now. */
void LumoApu_WriteRegister(uint16_t address, uint8_t value);
/* Synthesises `frames` stereo frames from the queued writes into the buffer (null: the frames are
 * computed and dropped). */
void LumoApu_Render(uint32_t frames, uint8_t* buffer);
/* The per-retrace step: submits the previous buffer, sizes and fills the current one. */
void LumoApu_PostFrame(void);
/* Hands a buffer to the handheld sound stream. */
void LumoApu_Submit(const uint8_t* buffer, uint32_t bytes);

/* Fills `frames` stereo frames from the clips (null: they are played and dropped): a newly queued
 * clip becomes the first voice and the one before it the second, each heard once. */
void LumoApu_PlayPrompt(uint32_t frames, uint8_t* buffer);
/* 1: the clips play instead of the emulated sound. */
void LumoApu_SetPromptMode(int32_t on);
/* The clip (1..8) the next buffer starts. */
void LumoApu_QueuePrompt(uint32_t clip);
/* The clip queued last and not started yet; 0 for none. */
uint32_t LumoApu_QueuedPrompt(void);
/* The clips' signed 8-bit samples (LUMO_APU_CLIP_COUNT of them, clip 2 first); null entries are
 * silent. LumoApu_Init takes them from the tower data. */
void LumoApu_SetPromptClips(const int8_t* const clips[LUMO_APU_CLIP_COUNT],
                            const uint32_t sizes[LUMO_APU_CLIP_COUNT]);

#ifdef __cplusplus
}
#endif
