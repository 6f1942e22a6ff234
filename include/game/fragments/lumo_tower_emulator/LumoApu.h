#pragma once

/* The handheld sound as the I/O registers reach it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Queues a sound register write with its time stamp; returns the pending channel status bytes. */
uint32_t LumoApu_PostRegister(uint16_t address, uint8_t value, uint32_t stamp);
/* A sound register read; 0xFF26 gives the channel status bits. */
uint8_t LumoApu_ReadStatus(uint16_t address);

#ifdef __cplusplus
}
#endif
