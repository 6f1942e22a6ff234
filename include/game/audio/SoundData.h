#pragma once

/* The sound driver's share of the game's resident data: the three sound tables, the
 * sequence-to-font map, the profile table, four fixed values, the filter tables, the tables of the
 * notes and the synthesis, and those of the sequences. The runtime's lifting fills them from the cartridge image before the game's threads start, as the image's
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

/* The notes and the synthesis. Pan volumes: one float array (big-endian f32) whose entries 0-127
 * are the headset curve, 127-254 the headset-stereo curve and 255-382 the plain one. Stereo delays:
 * bytes by pan (even indexes). The vibrato curve: 64 s16. The octave pitch bend: 256 f32. The
 * default note sample state: the record's 40 bytes, its 16-bit fields big-endian, its pointers
 * unused. The default codebook: 256 s16. The envelope mixer's words: its base word, then the packed
 * output addresses for no delay, the left delayed and the right delayed (u32 each). The surround pan
 * curve: 128 f32. */
#define SOUND_PAN_VOLUME_ENTRIES 384
#define SOUND_HAAS_DELAY_BYTES 128
#define SOUND_VIBRATO_CURVE_ENTRIES 64
#define SOUND_PITCH_BEND_ENTRIES 256
#define SOUND_DEFAULT_NOTE_STATE_BYTES 40
#define SOUND_DEFAULT_CODEBOOK_ENTRIES 256
#define SOUND_MIXER_WORDS 4
#define SOUND_SURROUND_CURVE_ENTRIES 128

/* The sequences. The note frequencies: 128 f32, the playback rate of each key relative to a
 * sample's own. The fine pitch bend: 256 f32. The argument types: one byte per command (bits 0-1
 * the number of arguments, bits 7, 6 and 5 a two-byte first, second and third); the byte of 0x90
 * is the change bits of a layer's first update after a note start. The short-note velocities and
 * gates: 16 bytes each. The default envelope: big-endian s16 {delay, argument} points, as many as
 * an envelope can address. The internal player's script: a sequence of its own. */
#define SOUND_NOTE_FREQUENCY_ENTRIES 128
#define SOUND_ARGUMENT_TYPE_ENTRIES 256
#define SOUND_SHORT_NOTE_TABLE_BYTES 16
#define SOUND_DEFAULT_ENVELOPE_BYTES (4 * 256)
#define SOUND_INTERNAL_SCRIPT_BYTES 1024

/* Banded step tables: rows of 15 big-endian s16 band limits and 16 band bytes, and the s16 step
 * lengths the bytes pick. The output modes of the options screen's choices: u32 each. */
#define SOUND_STEP_ROW_BYTES 46
#define SOUND_STEP_ROWS 32
#define SOUND_STEP_LENGTH_ENTRIES 256
#define SOUND_OUTPUT_MODE_CHOICES 8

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
extern uint8_t gSoundPanVolumes[4 * SOUND_PAN_VOLUME_ENTRIES];
extern uint8_t gSoundHaasDelays[SOUND_HAAS_DELAY_BYTES];
extern uint8_t gSoundVibratoCurve[2 * SOUND_VIBRATO_CURVE_ENTRIES];
extern uint8_t gSoundOctavePitchBend[4 * SOUND_PITCH_BEND_ENTRIES];
extern uint8_t gSoundDefaultNoteState[SOUND_DEFAULT_NOTE_STATE_BYTES];
extern uint8_t gSoundDefaultCodebook[2 * SOUND_DEFAULT_CODEBOOK_ENTRIES];
extern uint8_t gSoundEnvelopeMixerWords[4 * SOUND_MIXER_WORDS];
extern uint8_t gSoundSurroundPanCurve[4 * SOUND_SURROUND_CURVE_ENTRIES];
extern uint8_t gSoundNoteFrequencies[4 * SOUND_NOTE_FREQUENCY_ENTRIES];
extern uint8_t gSoundFinePitchBend[4 * SOUND_PITCH_BEND_ENTRIES];
extern uint8_t gSoundArgumentTypes[SOUND_ARGUMENT_TYPE_ENTRIES];
extern uint8_t gSoundShortNoteVelocities[SOUND_SHORT_NOTE_TABLE_BYTES];
extern uint8_t gSoundShortNoteGates[SOUND_SHORT_NOTE_TABLE_BYTES];
extern uint8_t gSoundDefaultEnvelope[SOUND_DEFAULT_ENVELOPE_BYTES];
extern uint8_t gSoundInternalScript[SOUND_INTERNAL_SCRIPT_BYTES];
extern uint8_t gSoundStepRows[SOUND_STEP_ROW_BYTES * SOUND_STEP_ROWS];
extern uint8_t gSoundStepLengths[2 * SOUND_STEP_LENGTH_ENTRIES];
extern uint8_t gSoundOutputModes[4 * SOUND_OUTPUT_MODE_CHOICES];

#ifdef __cplusplus
}
#endif
