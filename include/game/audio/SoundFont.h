#pragma once

/* Sound fonts as host records. A font in the cartridge image is a block of big-endian records that
 * point at each other by offsets from the font's start and at sample data by offsets into one of
 * two sample banks. The loaded bytes stay as they are (the envelopes are read there); instruments,
 * drums, effects, sample headers, loops and codebooks are built as host records in an arena of the
 * font's own, and each sample is rebased onto its bank. A font keeps two generations of records:
 * the notes may still hold the last one while the next is built. Audio thread only. */

#include "game/audio/SoundLoad.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* At most this many distinct sample headers per font, and instruments per font. */
#define SOUND_FONT_MAX_SAMPLES 2048
#define SOUND_FONT_MAX_INSTRUMENTS 126

/* SampleHeader flag word. */
enum {
    SAMPLE_FLAG_LEADING = 0x01,
    SAMPLE_FLAG_CODEC_SHIFT = 1,
    SAMPLE_FLAG_CODEC_MASK = 0x0E,
    SAMPLE_FLAG_MEDIUM_SHIFT = 4,
    SAMPLE_FLAG_MEDIUM_MASK = 0x30,
    SAMPLE_FLAG_PRELOAD = 0x40,
    SAMPLE_FLAG_RELOCATED = 0x80,
    SAMPLE_FLAG_SIZE_SHIFT = 8,
};

typedef struct SampleLoop {
    uint32_t start;
    uint32_t end;
    /* 0: no decoder state. */
    int32_t count;
    uint32_t sampleEnd;
    /* Big-endian s16, as in the image. */
    uint8_t state[32];
} SampleLoop;

typedef struct AdpcmBook {
    int32_t order;
    int32_t predictorCount;
    int32_t reserved[2];
    /* order x predictor count x 8 big-endian s16, as in the image. */
    uint8_t book[];
} AdpcmBook;

typedef struct SampleHeader {
    /* Bit 0 leading, 1-3 codec, 4-5 medium (0: in memory), 6 preload, 7 relocated, 8-31 size. */
    uint32_t flags;
    /* A host pointer for medium 0, else a device address. */
    uint64_t address;
    SampleLoop* loop;
    AdpcmBook* book;
} SampleHeader;

typedef struct SoundFontSample {
    /* Null: no sample. */
    SampleHeader* sample;
    float tuning;
} SoundFontSample;

typedef struct Instrument {
    uint8_t relocated;
    /* Notes below it use the low sample; 0: none. */
    uint8_t lowRangeTop;
    /* Notes above it use the high sample; 127: none. */
    uint8_t highRangeBottom;
    uint8_t releaseRate;
    /* Into the font's loaded bytes (big-endian s16 pairs). */
    const uint8_t* envelope;
    SoundFontSample lowSample;
    SoundFontSample normalSample;
    SoundFontSample highSample;
} Instrument;

typedef struct Drum {
    uint8_t releaseRate;
    uint8_t pan;
    uint8_t relocated;
    SoundFontSample sound;
    const uint8_t* envelope;
} Drum;

static inline uint32_t SampleHeader_Codec(const SampleHeader* h) {
    return (h->flags & SAMPLE_FLAG_CODEC_MASK) >> SAMPLE_FLAG_CODEC_SHIFT;
}
static inline uint32_t SampleHeader_Medium(const SampleHeader* h) {
    return (h->flags & SAMPLE_FLAG_MEDIUM_MASK) >> SAMPLE_FLAG_MEDIUM_SHIFT;
}
static inline void SampleHeader_SetMedium(SampleHeader* h, uint32_t medium) {
    h->flags = (h->flags & ~(uint32_t)SAMPLE_FLAG_MEDIUM_MASK) |
               ((medium << SAMPLE_FLAG_MEDIUM_SHIFT) & SAMPLE_FLAG_MEDIUM_MASK);
}
static inline uint32_t SampleHeader_Size(const SampleHeader* h) {
    return h->flags >> SAMPLE_FLAG_SIZE_SHIFT;
}

/* Builds the host records of a loaded font (its real id), then caches the samples it marks for
 * preloading: into the persistent sample cache at once for a synchronous load, through queued
 * transfers into the temporary one for an asynchronous load. */
void SoundFont_Relocate(int32_t fontId, void* fontData, const SampleBankLocation banks[2],
                        int32_t asynchronous);
/* The build alone. Every offset it follows must lie in the font's bytes with its whole record;
 * a record that does not is absent (null). */
void SoundFont_Build(int32_t fontId, void* fontData, const SampleBankLocation banks[2]);
/* Builds the sample of the reference at position (a sample offset and a big-endian tuning) of the
 * font being built. */
void SoundFont_BuildSample(SoundFontSample* target, const uint8_t* position);
/* The distinct samples of the font's drums and instruments (low, high, normal as they exist), in
 * that order; the list holds up to capacity. */
int32_t SoundFont_CollectSamples(int32_t fontId, SampleHeader** list, int32_t capacity);
/* Appends unless a sample of the same address is listed; the new count. */
int32_t SoundFont_AddUniqueSample(SampleHeader* sample, int32_t count, SampleHeader** list);
/* The console's separate sample relocation: the build does that here, so it only says so. */
void SoundFont_RelocateSamplesSeparately(void);

/* The records of a loaded font; null when the font is not loaded, was not built, or the index lies
 * outside its lists. */
Instrument* SoundFont_GetInstrument(int32_t fontId, int32_t index);
Drum* SoundFont_GetDrum(int32_t fontId, int32_t index);
SoundFontSample* SoundFont_GetSoundEffect(int32_t fontId, int32_t index);
/* Calls visit for every sample of the font: each instrument's low (when it has one), high (when it
 * has one) and normal sample, then the drums', then the effects'; null samples are skipped. */
void SoundFont_ForEachSample(int32_t fontId, void (*visit)(SampleHeader* sample, void* context),
                             void* context);

#ifdef __cplusplus
}

namespace Game {
/* Frees every font arena (tests only). */
void ResetSoundFontsForTests();
} // namespace Game
#endif
