#pragma once

/* The sound driver's share of the game's resident data: the three sound tables, the
 * sequence-to-font map, the profile table, four fixed values and the filter tables. The runtime's
 * lifting fills them from the cartridge image before the game's threads start, as the image's
 * big-endian bytes; the driver converts the tables to host order in place when it first starts.
 * Each array is as large as the driver's limits allow (140 sequences, 100 fonts and banks); while
 * nothing fills them they read as empty and the driver plays nothing. */

#include "game/audio/SoundHeap.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOUND_TABLE_HEADER_BYTES 16
#define SOUND_TABLE_ENTRY_BYTES 16
#define SOUND_SEQUENCE_TABLE_BYTES (SOUND_TABLE_HEADER_BYTES + SOUND_TABLE_ENTRY_BYTES * SOUND_MAX_SEQUENCES)
#define SOUND_FONT_TABLE_BYTES (SOUND_TABLE_HEADER_BYTES + SOUND_TABLE_ENTRY_BYTES * SOUND_MAX_FONTS)
#define SOUND_SAMPLE_BANK_TABLE_BYTES                                                                        \
    (SOUND_TABLE_HEADER_BYTES + SOUND_TABLE_ENTRY_BYTES * SOUND_MAX_SAMPLE_BANKS)
/* One big-endian u16 offset per sequence, then the lists (a count byte and that many font ids). */
#define SOUND_SEQ_FONT_MAP_BYTES 4096
/* A profile row as the console lays it out: rate u32 at 0; retraces per task, notes, players,
 * streams, an unread byte and the reverb count at 4-9; the reverb settings' console address at 12;
 * the two sample DMA sizes and the profile value (u16) at 16, 18, 20; the eight cache sizes (u32)
 * from 24. */
#define SOUND_PROFILE_ROW_BYTES 56
#define SOUND_PROFILE_ROWS 64

/* Filter coefficient sets: 8 big-endian s16 each. Low-pass for cutoffs 0..15 (0 passes through),
 * high-pass for 1..15, and two band tables of 105 sets for the pairs low < high and low > high. */
#define SOUND_FILTER_SET_BYTES 16
#define SOUND_FILTER_LOW_PASS_SETS 16
#define SOUND_FILTER_HIGH_PASS_SETS 15
#define SOUND_FILTER_BAND_SETS 105

extern uint8_t gSoundSequenceTable[SOUND_SEQUENCE_TABLE_BYTES];
extern uint8_t gSoundFontTable[SOUND_FONT_TABLE_BYTES];
extern uint8_t gSoundSampleBankTable[SOUND_SAMPLE_BANK_TABLE_BYTES];
extern uint8_t gSoundSeqFontMap[SOUND_SEQ_FONT_MAP_BYTES];
extern uint8_t gSoundProfileTable[SOUND_PROFILE_ROW_BYTES * SOUND_PROFILE_ROWS];
/* s16. */
extern uint8_t gSoundTicksPerBeat[2];
/* u32 each. */
extern uint8_t gSoundHeapSize[4];
extern uint8_t gSoundInitPoolSize[4];
extern uint8_t gSoundPermanentPoolSize[4];
extern uint8_t gSoundFilterLowPass[SOUND_FILTER_SET_BYTES * SOUND_FILTER_LOW_PASS_SETS];
extern uint8_t gSoundFilterHighPass[SOUND_FILTER_SET_BYTES * SOUND_FILTER_HIGH_PASS_SETS];
extern uint8_t gSoundFilterBandLowHigh[SOUND_FILTER_SET_BYTES * SOUND_FILTER_BAND_SETS];
extern uint8_t gSoundFilterBandHighLow[SOUND_FILTER_SET_BYTES * SOUND_FILTER_BAND_SETS];

#ifdef __cplusplus
}
#endif
