#pragma once

/* The game's side of the host runtime's GameInterface. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The heap buffer the boot lays the heap over: 96 MiB. */
#define GAME_HEAP_BUFFER_SIZE 0x6000000u

/* The console's TV type: 1, a 60 Hz display (0 would be 50 Hz). */
#define GAME_TV_TYPE 1

/* Hands the runtime the game's heap, tables, address conversion and boot entries. */
void Game_InstallInterface(void);
uint8_t* Game_HeapBuffer(void);

#ifdef __cplusplus
}
#endif
