#pragma once

/* The game's boot: the idle thread, which starts the retrace manager, the video mode, the game's
 * service threads and the main game thread, then parks for good. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the idle thread (id 1, priority 100) after the game's memory set-up; 0. -1 without the
 * game's code in the program: nothing is started then. */
int32_t Boot_Start(void);
/* The idle thread's body; never returns. */
void Boot_IdleThread(void* argument);

#ifdef __cplusplus
}
#endif
