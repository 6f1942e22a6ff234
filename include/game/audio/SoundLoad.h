#pragma once

/* The sound tables and the synchronous loads. Three tables of the game's data list the sequences,
 * the sound fonts and the sample banks in the cartridge image; a map lists the fonts each sequence
 * needs. The driver converts the tables to host order once and loads entries into the audio heap,
 * blocking the audio thread for the copy. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Media. */
enum {
    SOUND_MEDIUM_MEMORY = 0,
    /* A device this driver does not serve: nothing is copied. */
    SOUND_MEDIUM_UNSERVED = 1,
    SOUND_MEDIUM_CARTRIDGE = 2,
    /* A second device; the host has no handle for it. */
    SOUND_MEDIUM_SECOND = 3,
    /* Data the game makes in memory and points the entry at. */
    SOUND_MEDIUM_RUNTIME = 5,
};

/* Cache policies. */
enum {
    SOUND_POLICY_PERMANENT = 0,
    SOUND_POLICY_PERSISTENT = 1,
    SOUND_POLICY_TEMPORARY = 2,
    SOUND_POLICY_EITHER = 3,
    /* Either; a sample bank of this policy is not loaded for a font. */
    SOUND_POLICY_EITHER_NOT_FOR_FONTS = 4,
};

/* 16 bytes, host order after start-up. */
typedef struct SoundTableEntry {
    /* After start-up an absolute ROM address for medium 2; in an entry of size 0 the id of the entry
     * it aliases. */
    uint32_t romAddress;
    /* 0: alias. */
    uint32_t size;
    uint8_t medium;
    uint8_t cachePolicy;
    /* Fonts: first sample bank << 8 | second (255: none). */
    uint16_t shortData1;
    /* Fonts: instrument count << 8 | drum count. */
    uint16_t shortData2;
    /* Fonts: sound effect count. */
    uint16_t shortData3;
} SoundTableEntry;

/* The 16-byte header; the entries follow it. */
typedef struct SoundTable {
    uint16_t count;
    /* Passed to loads from medium 1. */
    uint16_t mediumParameter;
    uint32_t romBase;
    uint8_t unused[8];
} SoundTable;

static inline SoundTableEntry* SoundTable_Entries(SoundTable* table) {
    return (SoundTableEntry*)(table + 1);
}

struct Instrument;
struct Drum;
struct SoundFontSample;

/* One per font, from the font table; the three lists stay null until the font is relocated. */
typedef struct SoundFontInfo {
    uint8_t instrumentCount;
    uint8_t drumCount;
    uint8_t sampleBank1;
    uint8_t sampleBank2;
    uint16_t soundEffectCount;
    struct Instrument** instruments;
    struct Drum** drums;
    struct SoundFontSample* soundEffects;
} SoundFontInfo;

/* Where one of a font's sample banks is: its copy in memory with medium 0, else its ROM address
 * with the table's medium. */
typedef struct SampleBankLocation {
    /* 255: none. */
    uint8_t id;
    uint8_t medium;
    uintptr_t base;
} SampleBankLocation;

/* The link-time ROM bases of the three kinds' data in this build. */
#define SOUND_SEQUENCE_ROM_BASE 0x014D6660u
#define SOUND_FONT_ROM_BASE 0x004AD450u
#define SOUND_SAMPLE_BANK_ROM_BASE 0x0050F7E0u

/* Sets the header's ROM base and medium parameter and adds the base to every entry of medium 2
 * with a non-zero size. */
void SoundLoad_InitTable(SoundTable* table, uint32_t romBase, uint16_t mediumParameter);
/* 0 sequences, 1 fonts, 2 sample banks; null for other types and before start-up. */
SoundTable* SoundLoad_GetTable(int32_t tableType);
/* The entry of the id, null outside the table. */
SoundTableEntry* SoundLoad_GetEntry(int32_t tableType, int32_t id);
/* Only for entries of medium 5: which 0 sets the ROM field, 1 the size. */
void SoundLoad_SetTableEntry(int32_t tableType, int32_t id, int32_t which, uint32_t value);
void SoundLoad_RefreshFontInfo(int32_t fontId);
SoundFontInfo* SoundLoad_GetFontInfo(int32_t fontId);

/* The loaded copy (loading it when it is not in memory) or null; didLoad tells whether it was
 * copied now. */
void* SoundLoad_SyncLoad(int32_t tableType, int32_t id, int32_t* didLoad);
void* SoundLoad_SyncLoadPtr(int32_t tableType, int32_t id);
/* Permanent entries, then the caches; no load. */
void* SoundLoad_FindLoaded(int32_t tableType, int32_t id);
/* The font with its sample banks, relocated when it was loaded now; null when it is being loaded or
 * cannot be had. */
void* SoundLoad_SyncLoadFont(int32_t fontId);
/* The bank's copy (medium 0) or its ROM address (the table's medium). */
uintptr_t SoundLoad_GetSampleBank(int32_t id, int32_t* medium, int32_t noLoad);
uintptr_t SoundLoad_FindSampleBank(int32_t id, int32_t* medium);
/* The first font id of the sequence's list, null when the list is empty. */
const uint8_t* SoundLoad_GetSeqFonts(int32_t sequenceId, int32_t* count);
/* Loads every font of the sequence; the memory of the last one. */
void* SoundLoad_SyncLoadSeqFonts(int32_t sequenceId, int32_t* lastFont);
/* Flag 2 the fonts, flag 1 the sequence unless it is being loaded; then a non-zero message << 24 on
 * the queue. */
void SoundLoad_SyncLoadSeqParts(int32_t sequenceId, int32_t flags, int32_t message, MessageQueue* queue);
void SoundLoad_SyncLoadSeqIfIdle(int32_t sequenceId);
/* Only while the driver is not stopping. */
void SoundLoad_StartSeqPlayer(int32_t playerIndex, int32_t sequenceId);
void SoundLoad_StartSeqPlayerSkipping(int32_t playerIndex, int32_t sequenceId, int32_t ticks);
void SoundLoad_InitSeqPlayer(int32_t playerIndex, int32_t sequenceId);
void SoundLoad_DiscardSeqFonts(int32_t sequenceId);
void SoundLoad_DropFont(int32_t fontId);
/* Takes a pending change of the announcer's voice fonts (5, 6 and 8) to another region's cartridge
 * image and reloads those in memory. */
void SoundLoad_SwitchAnnouncerFonts(int32_t reset);

#ifdef __cplusplus
}
#endif
