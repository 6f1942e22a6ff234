#pragma once

/* The profile's reverbs: ring-buffer echoes the synthesis runs every update, set up from the
 * profile row's settings and changed at run time through the command queue; and the 8-tap filter
 * coefficient sets that reverbs and channels load from the game's filter tables. Audio thread
 * only. */

#include "game/audio/SoundFont.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SoundProfileParams;

/* One reverb of a profile row; the game's data holds these as 24-byte big-endian records. */
typedef struct ReverbSettings {
    uint8_t downsampleRate;
    /* In units of 64 samples. */
    uint16_t windowSize;
    uint16_t decayRatio;
    /* In units of 64 samples. */
    uint16_t secondTapDelay;
    uint16_t secondTapVolume;
    uint16_t wetVolume;
    uint16_t leakRightToLeft;
    uint16_t leakLeftToRight;
    int8_t feedTarget;
    uint16_t feedStrength;
    /* Low-pass sets; 0: none. */
    int16_t filterLeft;
    int16_t filterRight;
} ReverbSettings;

#define REVERB_SETTINGS_BYTES 24
/* The updates of one task: at most five a retrace at the rates the AI buffers hold, two retraces a
 * task. A later update of a longer task runs without reverbs. */
#define REVERB_SLICE_UPDATES 10

/* One reverb's share of one update of a frame. */
typedef struct ReverbRingSlice {
    int16_t count;
    int16_t chunk;
    int32_t start;
    uint16_t firstSpan;
    uint16_t wrappedSpan;
    uint16_t forwardPitch;
    uint16_t backPitch;
    int16_t resampledCount;
} ReverbRingSlice;

typedef struct ReverbState {
    uint8_t resampleFlags;
    /* The reverb runs while it is non-zero. */
    uint8_t useFlag;
    uint8_t framesToIgnore;
    uint8_t currentFrame;
    uint8_t downsampleRate;
    int8_t feedTarget;
    /* Samples per channel. */
    uint16_t ringSize;
    uint16_t feedStrength;
    uint16_t wetVolume;
    int16_t decayRatio;
    uint16_t resamplePitch;
    uint16_t leakRightToLeft;
    uint16_t leakLeftToRight;
    /* Samples. */
    int16_t secondTapDelay;
    uint16_t secondTapVolume;
    uint8_t resampleEffectOn;
    int8_t resampleEffectExtraSamples;
    uint16_t resamplePhaseForward;
    uint16_t resamplePhaseBack;
    /* Window units / downsample rate of the first set-up: a later window may not be larger. */
    uint8_t firstRingLimit;
    /* Samples each ring holds, as the first set-up made them. */
    uint16_t ringCapacity;
    int32_t nextRingPosition;
    int32_t secondRingPosition;
    int16_t* ringLeft;
    int16_t* ringRight;
    /* 32 bytes each. */
    int16_t* loadResampleLeft;
    int16_t* loadResampleRight;
    int16_t* saveResampleLeft;
    int16_t* saveResampleRight;
    ReverbRingSlice slices[2][REVERB_SLICE_UPDATES];
    ReverbRingSlice secondTapSlices[2][REVERB_SLICE_UPDATES];
    /* Coefficients in use; null: no filter. */
    int16_t* filterLeft;
    int16_t* filterRight;
    /* 16-byte coefficient blocks. */
    int16_t* filterStorageLeft;
    int16_t* filterStorageRight;
    /* 64-byte state blocks. */
    int16_t* filterStateLeft;
    int16_t* filterStateRight;
    /* The ring played like any sample. */
    SoundFontSample sound;
    SampleHeader sample;
    SampleLoop loop;
} ReverbState;

/* Reverb_Change kinds. */
enum {
    REVERB_CHANGE_SETTINGS = 0,
    REVERB_CHANGE_WINDOW = 1,
    REVERB_CHANGE_DECAY = 2,
    REVERB_CHANGE_SECOND_TAP_VOLUME = 3,
    REVERB_CHANGE_WET_VOLUME = 4,
    REVERB_CHANGE_LEAK_RIGHT_TO_LEFT = 5,
    REVERB_CHANGE_LEAK_LEFT_TO_RIGHT = 6,
    REVERB_CHANGE_FILTER_LEFT = 7,
    REVERB_CHANGE_FILTER_RIGHT = 8,
    REVERB_CHANGE_RESAMPLE_EFFECT = 9,
};

/* Decodes one big-endian record. */
void ReverbSettings_Read(const uint8_t* bytes, ReverbSettings* settings);
/* At each profile set-up: the three reverbs unused, then the row's reverbs set up for the first
 * time from its settings. */
void Reverb_SetUpProfile(const struct SoundProfileParams* row);
/* First set-up, or a later one (which never grows the window past the first ring). */
void Reverb_SetUp(int32_t index, const ReverbSettings* settings, int32_t first);
/* Kind 0 takes value as a pointer to a settings record; the others as an integer. */
void Reverb_Change(int32_t index, int32_t kind, int64_t value, int32_t first);

/* Copies one set of 8 coefficients into target; a set outside its table writes nothing. */
void Filter_LoadLowPass(int16_t* target, int32_t cutoff);
void Filter_LoadHighPass(int16_t* target, int32_t cutoff);
/* Low and high cutoffs: a low-pass, a high-pass or a band set; equal non-zero cutoffs write
 * nothing. */
void Filter_Load(int16_t* target, int32_t low, int32_t high);
void Filter_Clear(int16_t* target);
/* 16 values from the two parameters of a filter pair. */
void Filter_BuildPair(int16_t* target, float x, float y);

#ifdef __cplusplus
}
#endif
