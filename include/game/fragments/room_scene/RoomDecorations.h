#pragma once

/* The room decoration library, overlay "fragment87" (a library without an entry, mapped before the
 * room scene): stores the room's decorations into the loaded second-generation save of the
 * cartridge in a port (game ids 5, 6 and 7) and keeps the save's event flags, room map, object
 * records and sprite records in step, so the handheld shows them when it resumes in the room. Any
 * other port is left alone. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROOM_DECO_NAME "fragment87"
#define ROOM_DECO_CONSOLE_BASE 0x81B00000u
#define ROOM_DECO_ROM_START 0x435A70u
#define ROOM_DECO_ROM_END 0x436C20u
#define ROOM_DECO_CATEGORIES 8
#define ROOM_DECO_MAP_BYTES 30

/* The overlay's templates (zero until lifted). */
typedef struct RoomDecoData {
    uint8_t mapTemplate[ROOM_DECO_MAP_BYTES];
    /* The four 16-byte sprite records one after the other. */
    uint8_t spriteTemplate[64];
    /* The 40-byte object record of categories 4..7. */
    uint8_t objectTemplates[4][40];
} RoomDecoData;

extern RoomDecoData gRoomDecoData;

/* Decoration `value` into category 0..7 (a value outside the category's range stores none); in a
 * room the save was made in, the room is prepared first and its map, sprite and visibility bytes
 * follow. Categories above 7 do nothing. */
void RoomDeco_Set(int32_t port, int32_t category, uint8_t value);
/* In a room the save was made in, rebuilds the decoration objects. */
void RoomDeco_Finish(int32_t port);
/* Unless both room-state bytes are 2 already: marks the room prepared, writes the map template and
 * every category again from the save, then rebuilds the objects. */
void RoomDeco_PrepareRoom(int32_t port);
/* The four decoration object records, the character layout and the four sprite records anew. */
void RoomDeco_RebuildObjects(int32_t port);

/* Tests: told of every RoomDeco_Set (category, value) and RoomDeco_Finish (-1, 0) before it acts. */
void RoomDeco_SetListenerForTests(void (*listener)(int32_t port, int32_t category, int32_t value));

#ifdef __cplusplus
}
#endif
