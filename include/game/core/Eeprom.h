#pragma once

/* The controller-side EEPROM as the game reads and writes it: 64 blocks of 8 bytes, reached under
 * the pad lock (game/Pads.h), so that EEPROM traffic never interleaves with a pad read. A request
 * names a byte offset and length; it moves whole blocks from block (offset / 8) & 0xFF on. Game
 * threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EEPROM_BYTES 512
#define EEPROM_BLOCK_BYTES 8

/* Asks the host whether an EEPROM is there and keeps the answer; the pad start-up does. */
void Eeprom_Probe(void);
/* 1 when the probe found an EEPROM (the host always has one). */
int32_t Eeprom_IsPresent(void);
/* The first length bytes of the blocks from (offset / 8) on into the destination. 0 on success;
 * 1 without an EEPROM; non-zero after four failed attempts or for a length outside 0..512. */
int32_t Eeprom_Read(void* destination, int32_t offset, int32_t length);
/* The source into the first length bytes of those blocks; the rest of the last block keeps the
 * EEPROM's contents. Results as Eeprom_Read. */
int32_t Eeprom_Write(const void* source, int32_t offset, int32_t length);

/* Tests only: no EEPROM until the next probe. */
void Eeprom_ResetForTests(void);

#ifdef __cplusplus
}
#endif
