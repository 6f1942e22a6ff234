#pragma once

/* The archives a mode opens as one set and loads single entries of by number: messages with their
 * '#NN' placeholders, the pictures of asset 8 and the model blobs. */

#include "game/Pools.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Entry n of asset 8 (loaded when needed); null without a set. */
void* Assets_GetEntry8(int32_t n);
/* Loads (or finds) model-bank entry n; null without a set. */
void* ModelBank_Load(int32_t n);
/* Value 0 of the entry's root table; 0 when not loaded. */
uint32_t ModelBank_GetRoot(int32_t n);
/* The model of root 0 of entry n built into the arena; null when there is none. */
void* Model_Create(Arena* arena, int32_t n);
/* Keeps the resident message groups (65 and 0) from the messages archive; at boot. */
void Message_LoadResident(void);
/* The NUL-ended game text of the message; null when there is none. */
const char* Message_Get(int32_t group, int32_t index);
/* The message expanded into the buffer (the buffer), the raw text for a null buffer; null when
 * there is no such message. */
char* Message_Expand(char* buffer, int32_t length, int32_t group, int32_t index);
/* 1 when number slot 1..9 took the value. */
int32_t Message_SetArgNumber(int32_t slot, int32_t value);

#ifdef __cplusplus
}
#endif
