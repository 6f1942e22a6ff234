#pragma once

/* The handheld-style sound command engine: eight channels (0-3 music, 4-7 effects) of byte-code
 * scripts in the game's resident data, run once per audio frame, that program the chip of
 * LumoChip.h. Channels 0 and 4 drive pulse 1, 1 and 5 pulse 2, 3 and 7 the noise; 2 and 6 (the
 * handheld's wave channel) are read but write nothing. LumoSound_Tick, LumoSound_InitEngine,
 * LumoSound_StartEffect and LumoSound_GetChannelMask are declared in LumoSound.h. */

#include "game/audio/LumoSound.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_CHANNEL_COUNT 8
/* The resident tables the engine reads, as console addresses. */
#define LUMO_EFFECT_TABLE_ADDRESS 0x80092620u
#define LUMO_EFFECT_COUNT 255
#define LUMO_EFFECT_RECORD_BYTES 6
#define LUMO_HEADER_TABLE_ADDRESS 0x80094454u
#define LUMO_HEADER_ROWS 71
#define LUMO_PITCH_TABLE_ADDRESS 0x800925ECu
#define LUMO_PITCH_ENTRIES 26
#define LUMO_SOUND_OPTION_ADDRESS 0x80092520u
#define LUMO_PAN_TABLES_ADDRESS 0x800925E4u

enum {
    LUMO_A_ACTIVE = 0x01,
    LUMO_A_SUBROUTINE = 0x02,
    LUMO_A_LOOP = 0x04,
    LUMO_A_EFFECT_NOTES = 0x08,
    LUMO_A_SKIP_PARAMETER = 0x10,
    LUMO_A_EFFECT = 0x20,
};

enum {
    LUMO_B_VIBRATO = 0x01,
    LUMO_B_READING = 0x02,
    LUMO_B_DUTY_PATTERN = 0x04,
    LUMO_B_E2 = 0x08,
    LUMO_B_PITCH_SLIDE = 0x10,
    LUMO_B_E8 = 0x20,
    LUMO_B_E7 = 0x40,
};

/* What the register write-out does this frame. */
enum {
    LUMO_UPDATE_DUTY = 0x01,
    LUMO_UPDATE_FREQUENCY = 0x02,
    LUMO_UPDATE_SWEEP = 0x08,
    LUMO_UPDATE_NOTE_START = 0x10,
    LUMO_UPDATE_NOTE_OFF = 0x20,
    LUMO_UPDATE_FREQUENCY_LOW = 0x40,
};

typedef struct LumoChannel {
    uint16_t tag;
    uint8_t tag2;
    uint8_t flagsA;
    uint8_t flagsB;
    uint8_t flagsC;
    uint32_t script;
    uint32_t returnAddress;
    uint8_t update;
    uint8_t param21;
    uint8_t duty;
    uint8_t envelope;
    uint16_t frequency;
    uint8_t pitch;
    uint8_t octave;
    uint8_t transpose;
    uint8_t delayFrames;
    uint8_t delayFraction;
    uint8_t loopCount;
    uint16_t tempo;
    uint8_t pan;
    uint8_t dutyPattern;
    uint8_t vibratoDelay;
    uint8_t vibratoDelayReload;
    uint8_t vibratoExtent;
    uint8_t vibratoRate;
    int16_t slideStep;
    uint8_t param50;
    uint8_t param51;
    uint8_t param53;
    uint8_t speed;
} LumoChannel;

/* The channel's record (null past 7). */
const LumoChannel* LumoSound_GetChannel(int32_t channel);

/* LumoSound_InitEngine keeping the master-volume lock. */
void LumoSound_InitKeepingLock(void);
void LumoSound_TickN(int32_t n);
void LumoSound_Pause(void);
void LumoSound_Resume(void);
/* Starts the channels of header row `row` with the effect's slide step and tempo. */
void LumoSound_StartEffectRow(int32_t row, int16_t slideStep, int16_t tempo);
/* Starts one channel from an 8-byte header entry at the console address, without slide, tempo,
 * pan or effect flags. */
void LumoSound_StartChannel(uint32_t entryAddress);
/* Pauses the engine and sets the tag new channels take; the second form re-initialises the engine
 * instead for a low byte of 0. */
void LumoSound_SetTag(uint16_t value);
void LumoSound_SetTagOrInit(uint16_t value);
int32_t LumoSound_AnyEffectActive(void);
/* Presets 0, 1, 2: master volume 0x77, 0x33, 0. */
void LumoSound_SetMasterVolume(int32_t preset);
/* 4 or 132 keep command 0xE5 from changing the master volume; 0 releases it. */
void LumoSound_LockMasterVolume(uint8_t lock);
/* Writes 0, 0, 0x08, 0, 0x80 to the five registers from the first. */
void LumoSound_SilenceHwChannel(uint32_t firstRegister);
void LumoSound_ClearWave(void);

#ifdef __cplusplus
}
#endif
