#pragma once

/* The handle table: host pointers remembered under 16-bit handles, so that a loaded block can be
 * found again from a 32-bit field of the game's records. Handle 0 means none; handles are given
 * out from 1 on and never released. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handles 1..65535. */
#define HANDLE_TABLE_CELLS 65536

/* The pointer's handle, a new one when it has none; 0 for null and when the table is full. */
uint32_t Handle_Register(void* pointer);
/* Null for 0 and for a handle not given out. */
void* Handle_Get(uint32_t handle);

/* Tests only: forgets every handle. */
void Handle_ResetForTests(void);

#ifdef __cplusplus
}
#endif
