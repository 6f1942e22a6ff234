#pragma once

/* The sound driver's heartbeat: one call per retrace, one audio frame every R calls. */

#include "port/runtime/AudioTask.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The task to submit, or null. */
AudioTask* Audio_RunFrame(void);
/* The driver's random number generator. */
uint32_t Audio_NextRandom(void);

#ifdef __cplusplus
}
#endif
