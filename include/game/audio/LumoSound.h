#pragma once

/* The handheld-style sound engine as the audio thread drives it. */

#ifdef __cplusplus
extern "C" {
#endif

/* One frame of all its channels; nothing while it is not running. */
void LumoSound_Tick(void);

#ifdef __cplusplus
}
#endif
