#pragma once

/* The cartridge SRAM editor, overlay "fragment78" (debug item 4): a hexadecimal editor of the whole
 * battery RAM of the handheld cartridge in port 1, read once on entry, browsed sixteen lines of
 * eight bytes at a time, changed a byte at a time and written back whole with the menu's "Write".
 * Game main thread only. */

#include "game/core/Pads.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SRAM_EDITOR_NAME "fragment78"
#define SRAM_EDITOR_CONSOLE_BASE 0x8F900000u
#define SRAM_EDITOR_ROM_START 0x36DD90u
#define SRAM_EDITOR_ROM_END 0x36F890u

/* The third second-generation edition has 64 KiB of RAM, every other cartridge 32 KiB. */
#define SRAM_EDITOR_BIG_GAME_ID 7
#define SRAM_EDITOR_BIG_SIZE 0x10000u
#define SRAM_EDITOR_SIZE 0x8000u
#define SRAM_EDITOR_LINES 16
#define SRAM_EDITOR_COLUMNS 8
#define SRAM_EDITOR_PAGE_BYTES (SRAM_EDITOR_LINES * SRAM_EDITOR_COLUMNS)

enum {
    SRAM_EDITOR_MENU = 0,
    SRAM_EDITOR_GRID = 1,
    SRAM_EDITOR_BYTE = 2,
};

/* Menu item kinds; 1 and kinds above 3 are neither drawn nor act. */
enum {
    SRAM_ITEM_LEAVE = 0,
    SRAM_ITEM_WRITE = 2,
    SRAM_ITEM_EDIT = 3,
};

/* 34 bytes as the overlay keeps them. */
typedef struct SramEditorMenuItem {
    uint16_t kind;
    uint16_t x;
    uint16_t y;
    uint8_t zero[6];
    /* Up, down, left, right. */
    uint8_t neighbours[4];
    char label[18];
} SramEditorMenuItem;

#define SRAM_EDITOR_MENU_ITEMS 3
extern const SramEditorMenuItem kSramEditorMenu[SRAM_EDITOR_MENU_ITEMS];

typedef struct SramEditorState {
    uint8_t* buffer;
    /* The RAM the cartridge presents: 0x10000 or 0x8000 by the game id, less when its header names
     * less RAM, and 0x8000 when a 64 KiB read gave the same half twice. Write writes this much. */
    uint32_t size;
    /* The highest page address: size - 128. */
    int32_t pageLimit;
    int32_t port;
    int32_t mode;
    int32_t menuItem;
    int32_t column;
    int32_t line;
    /* The address of line 0: a multiple of 8 from 0 to the page limit. */
    int32_t page;
    int32_t cursor;
    /* The text column shows the bytes through the handheld character table. */
    uint8_t convert;
    /* The entry's read succeeded: "Write" writes nothing otherwise. */
    uint8_t readOk;
    uint8_t leaving;
    struct {
        int16_t x;
        int16_t y;
        /* 0 the low digit, 1 the high one. */
        int32_t digitCursor;
        uint8_t digits[2];
    } popup;
    /* The accelerating key repeat. */
    int16_t repeatCountdown;
    int16_t repeatStep;
} SramEditorState;

extern SramEditorState gSramEditor;

uint32_t SramEditor_Main(uint32_t argument, void* pointer);
void SramEditor_RunLoop(void);
/* One button a frame from controller 1's record: a new press first (d-pad left, right, up, down, A,
 * B, Start, L, R, Z, C-up, C-down, C-left, C-right), repeated 11 frames after it, then after 4, 3
 * and 2 frames and then every frame while held; 0 for none. */
uint16_t SramEditor_ReadButton(const PadState* pad);
/* The menu's, the grid's and the byte popup's input of one frame. */
void SramEditor_MenuInput(uint16_t button);
void SramEditor_GridInput(uint16_t button);
void SramEditor_ByteInput(uint16_t dpad, const PadState* pad);
/* The whole RAM of the port's cartridge into the buffer (at most 64 KiB: the size by the game id,
 * then cut to the RAM the cartridge presents); 1 when it was read. */
int32_t SramEditor_ReadCartridge(void);
/* The buffer written back whole; 1 when written. Nothing is written after a failed read. */
int32_t SramEditor_WriteCartridge(void);
void SramEditor_Draw(void);

extern const FragmentRegistryEntry gSramEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(SramEditorMenuItem) == 34, "a menu item of the SRAM editor");
#endif
