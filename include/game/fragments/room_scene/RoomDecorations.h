#pragma once

/* The room's save helper: stores the room's decorations into the loaded second-generation save of
 * the cartridge in a port and keeps the save's derived room data in step. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Decoration id `value` into decoration slot `category` 0..7 of the port's loaded save. */
void RoomDeco_Set(int32_t port, int32_t category, uint8_t value);
/* Rebuilds the save's derived room data from the eight slots, for saves that carry it. */
void RoomDeco_Finish(int32_t port);

/* Tests: told of every RoomDeco_Set (category, value) and RoomDeco_Finish (-1, 0). */
void RoomDeco_SetListenerForTests(void (*listener)(int32_t port, int32_t category, int32_t value));

#ifdef __cplusplus
}
#endif
