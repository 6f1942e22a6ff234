#pragma once

/* The sound driver's heartbeat: one call per retrace, one audio frame every R calls. */

#include "port/runtime/AudioTask.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The task to submit, or null. */
AudioTask* Audio_RunFrame(void);

#ifdef __cplusplus
}
#endif
