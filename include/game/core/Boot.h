#pragma once

/* The game's part of the boot: its memory before any thread runs, and the main thread's body. */

#ifdef __cplusplus
extern "C" {
#endif

#define GAME_MAIN_THREAD_ID 6

/* The heap over the 96 MiB buffer, the loader's reply queue and the 64 KiB system pool. */
void Boot_InitMemory(void);
/* The main game thread (id 6, priority 20). */
void GameMain_Thread(void* argument);

#ifdef __cplusplus
}
#endif
