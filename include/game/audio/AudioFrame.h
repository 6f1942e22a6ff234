#pragma once

/* The sound driver's heartbeat: one call per retrace, one audio frame every R calls (R the
 * profile's retraces per task). A frame hands the buffer filled two frames earlier to the output,
 * collects the sample transfers, advances the loads and a running reset, drains the command queue,
 * runs the sequences and writes one command list into a fresh output buffer, and fills the task
 * that runs the list. Beside it: the reset handshake, waiting for a frame, and the read-only
 * queries the game makes on players, channels, layers and notes. The frame runs on the audio thread
 * only; the queries and the reset request run on any game thread under the run token. */

#include "port/runtime/AudioTask.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most samples an output buffer holds (2,688 bytes of stereo 16-bit frames). */
#define AUDIO_AI_BUFFER_FRAMES 672

/* The task to submit, or null. */
AudioTask* Audio_RunFrame(void);

/* 0 queued, -1 the message could not be sent, -2 that profile is already being reset to, -3 a
 * reset in its early stages now aims at this profile instead. Waits while a reset is in its last
 * two stages. */
int32_t Audio_RequestReset(uint8_t profile);
/* The driver plays out 16 more frames and starts nothing new; a reset to profile 0 is asked for
 * (without waiting for a running one). */
void Audio_StopDriver(void);
/* 0 no answer yet, 1 the reset to the current target is done, -1 an answer for another profile. */
int32_t Audio_CheckResetDone(void);
void Audio_DrainResetReplies(void);
/* Blocks until the next audio frame (a stale notice is dropped first). */
void Audio_WaitForFrame(void);
/* The driver's random number generator. */
uint32_t Audio_NextRandom(void);
/* A load started by a command answered: its top byte (0 when none waits), the low 24 bits in
 * data. */
uint8_t Audio_PollLoadReply(uint32_t* data);

/* The font list of a sequence (count in count), null when empty. */
const uint8_t* Audio_GetSequenceFonts(int32_t sequenceId, int32_t* count);
/* The two sample banks of a font (255: none). */
void Audio_GetFontSampleBanks(int32_t fontId, uint8_t* bank1, uint8_t* bank2);
/* 255 when the player is not enabled or an index is out of range. */
uint8_t Audio_GetChannelPort(int32_t player, int32_t channel, int32_t port);
/* No enabled check; 255 for an index out of range. */
uint8_t Audio_GetPlayerPort(int32_t player, int32_t port);
void Audio_SetExternalPool(void* buffer, uint32_t size);
void Audio_ClearExternalPool(void);

/* The sample the layer's note plays: 0 when the port's audio is off, the player, channel or layer
 * is not on, the layer has no note of its own or its note plays a synthetic wave or nothing. */
uint32_t Audio_GetLayerSamplePos(int32_t player, int32_t channel, int32_t layer);
/* The sample's loop end and the note's position; 1, or 0 as above. */
int32_t Audio_GetLayerSampleProgress(int32_t player, int32_t channel, int32_t layer, uint32_t* length,
                                     uint32_t* position);
int32_t Audio_GetLayerSamplesLeft(int32_t player, int32_t channel, int32_t layer);
/* Non-zero while the layer's own note still plays its sample (what is left of it, at least 1); 0
 * under the same conditions as above. Player 4, channel 1, layer 0 is the announcer's voice. */
int32_t Sound_GetNoteRemaining(int32_t player, int32_t channel, int32_t layer);

/* Notes sounding (synthesis on, envelope active); 1 with the port's audio off, so that a wait for
 * silence ends. */
uint32_t Audio_CountActiveNotes(void);
/* Of those, the ones that play a sample not in memory (streamed from the cartridge image). */
uint32_t Audio_CountActiveStreamNotes(void);
/* Counts the active notes (mode 0-1 all, 2 and up the streamed ones); an odd mode also releases
 * each of them. */
uint32_t Audio_CountOrReleaseNotes(uint32_t mode);

/* Hands a finished buffer to the output. */
void Audio_SetNextOutputBuffer(const void* buffer, uint32_t bytes);
void Audio_InvalidateCache(void* address, int32_t length);
void Audio_WritebackCache(void* address, int32_t length);

/* Banded step tables of the game's data: a row of 15 ascending big-endian s16 limits and 16
 * bytes, the first 15 of which pick each band's step length in the step-length table. */
void Audio_SelectStepTable(int32_t row);
/* The step length of the band the position falls in; 0 past the last limit. */
int32_t Audio_GetStepLength(int32_t position);
/* Walks up from *position taking each step length from *count until the count is smaller than
 * the current step: 0 with both stored, -1 at a zero step or past the last limit. */
int32_t Audio_AdvanceSteps(int32_t* position, int32_t* count);

#ifdef __cplusplus
}

namespace Game::Sound {
/* Forgets the pending task and the selected step table (tests only). */
void ResetAudioFrameForTests();
} // namespace Game::Sound
#endif
