#pragma once

/* The handheld-style sound chip: the handheld's sound registers 0xFF10..0xFF3F (only the low byte
 * of a register number counts), fed by a queue of writes that the next render applies, and turned
 * into mono PCM from its two pulse channels and its noise channel, the noise played from recorded
 * samples in the cartridge image. LumoChip_Init and LumoChip_Render are declared in LumoSound.h. */

#include "game/audio/LumoSound.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the noise samples are listed in the cartridge image, and the resident table that picks
 * one by the polynomial register. */
#define LUMO_NOISE_BANK_ROM 0x154F190u
#define LUMO_NOISE_TABLE_ADDRESS 0x80092120u
/* The work area: the noise directory (32 entries of {ROM address, size}), then the loaded sample. */
#define LUMO_NOISE_DIRECTORY_BYTES 256
#define LUMO_NOISE_SAMPLE_BYTES 8832
#define LUMO_CHIP_QUEUE_ENTRIES 100

/* Queues a write that the next render applies, and remembers the value as the register's shadow. */
void LumoChip_WriteRegister(uint32_t reg, uint8_t value, uint16_t time);
/* The last value queued for the register. */
uint8_t LumoChip_ReadShadow(uint32_t reg);
/* Applies every pending write whose time is at least the argument. */
void LumoChip_ApplyWrites(uint16_t time);
/* The register's value as the channels see it (after the applied writes). */
uint8_t LumoChip_ReadRegister(uint32_t reg);

#ifdef __cplusplus
}
#endif
