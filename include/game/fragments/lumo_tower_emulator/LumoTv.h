#pragma once

/* The handheld's TV adapter as the I/O side reaches it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every P1 write on the monochrome hardware, with value & 0x30. */
void LumoTv_ReceivePulse(uint8_t p1);
/* Performs a scheduled screen transfer (palettes, border tiles, border map, attribute files). */
void LumoTv_Transfer(uint8_t command, uint8_t argument);

#ifdef __cplusplus
}
#endif
