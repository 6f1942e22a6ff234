#pragma once

/* The compressed speech streams of the announcer's voice. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* At each profile set-up: the stream voices of the row (at most 7); the number in use. */
int32_t SpeechStream_InitSlots(int32_t count);

#ifdef __cplusplus
}
#endif
