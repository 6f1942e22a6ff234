// The driver's share of the resident data; the runtime's lifting fills it from the cartridge image.

#include "game/audio/SoundData.h"

extern "C" {

// Reserves the byte arrays behind the driver's tables, sizes and curves, which are zero until
// filled. They are plain bytes, so code such as SoundProfile_Read decodes big-endian fields from
// them, while Audio_StartDriver views the first three and more as tables once they are prepared.
alignas(16) uint8_t gSoundSequenceTable[SOUND_SEQUENCE_TABLE_BYTES];
alignas(16) uint8_t gSoundFontTable[SOUND_FONT_TABLE_BYTES];
alignas(16) uint8_t gSoundSampleBankTable[SOUND_SAMPLE_BANK_TABLE_BYTES];
alignas(16) uint8_t gSoundSeqFontMap[SOUND_SEQ_FONT_MAP_BYTES];
// Rows are found by profile id times the row size; SoundProfile_Read refuses ids outside the
// table.
alignas(16) uint8_t gSoundProfileTable[SOUND_PROFILE_ROW_BYTES * SOUND_PROFILE_ROWS];
// A big-endian halfword and a divisor in Audio_ApplyProfile, where zero makes tempoConversion
// saturate at 32767.
uint8_t gSoundTicksPerBeat[2];
// Audio_StartDriver doubles this and adds a margin when it makes its own heap.
uint8_t gSoundHeapSize[4];
uint8_t gSoundInitPoolSize[4];
// Taken out of the init pool, so that pool has to have room for it.
uint8_t gSoundPermanentPoolSize[4];
alignas(16) uint8_t gSoundFilterLowPass[SOUND_FILTER_SET_BYTES * SOUND_FILTER_LOW_PASS_SETS];
alignas(16) uint8_t gSoundFilterHighPass[SOUND_FILTER_SET_BYTES * SOUND_FILTER_HIGH_PASS_SETS];
alignas(16) uint8_t gSoundFilterBandLowHigh[SOUND_FILTER_SET_BYTES * SOUND_FILTER_BAND_SETS];
alignas(16) uint8_t gSoundFilterBandHighLow[SOUND_FILTER_SET_BYTES * SOUND_FILTER_BAND_SETS];
alignas(16) uint8_t gSoundPanVolumes[4 * SOUND_PAN_VOLUME_ENTRIES];
alignas(16) uint8_t gSoundHaasDelays[SOUND_HAAS_DELAY_BYTES];
alignas(16) uint8_t gSoundVibratoCurve[2 * SOUND_VIBRATO_CURVE_ENTRIES];
alignas(16) uint8_t gSoundOctavePitchBend[4 * SOUND_PITCH_BEND_ENTRIES];
alignas(16) uint8_t gSoundDefaultNoteState[SOUND_DEFAULT_NOTE_STATE_BYTES];
alignas(16) uint8_t gSoundDefaultCodebook[2 * SOUND_DEFAULT_CODEBOOK_ENTRIES];
alignas(16) uint8_t gSoundEnvelopeMixerWords[4 * SOUND_MIXER_WORDS];
alignas(16) uint8_t gSoundSurroundPanCurve[4 * SOUND_SURROUND_CURVE_ENTRIES];
alignas(16) uint8_t gSoundNoteFrequencies[4 * SOUND_NOTE_FREQUENCY_ENTRIES];
alignas(16) uint8_t gSoundFinePitchBend[4 * SOUND_PITCH_BEND_ENTRIES];
alignas(16) uint8_t gSoundArgumentTypes[SOUND_ARGUMENT_TYPE_ENTRIES];
alignas(16) uint8_t gSoundShortNoteVelocities[SOUND_SHORT_NOTE_TABLE_BYTES];
alignas(16) uint8_t gSoundShortNoteGates[SOUND_SHORT_NOTE_TABLE_BYTES];
alignas(16) uint8_t gSoundDefaultEnvelope[SOUND_DEFAULT_ENVELOPE_BYTES];
alignas(16) uint8_t gSoundInternalScript[SOUND_INTERNAL_SCRIPT_BYTES];
alignas(16) uint8_t gSoundStepRows[SOUND_STEP_ROW_BYTES * SOUND_STEP_ROWS];
alignas(16) uint8_t gSoundStepLengths[2 * SOUND_STEP_LENGTH_ENTRIES];
alignas(16) uint8_t gSoundOutputModes[4 * SOUND_OUTPUT_MODE_CHOICES];

} // extern "C"
