#pragma once

/* The game's side of the Cartlink: the handheld's character set. Handheld strings end at 0x50. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A game text of at most 10 characters into handheld characters, 0x50 behind the last. */
void Cartlink_EncodeName(uint8_t* output, const char* text);
/* A 10-byte handheld name field into game text (at most 10 characters and the NUL). */
void Cartlink_DecodeName(char* output, const uint8_t* field);

#ifdef __cplusplus
}
#endif
