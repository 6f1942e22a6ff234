#pragma once

/* The developers' tuning menu of the mini-games: up to three pages of numeric items on a grid of
 * 38 x 19 text cells, a pointer moved by the debug controller's stick, and A and B raising or
 * lowering the digit under it. Items point at the mini-game's own variables with their bounds. It
 * draws itself with its own 6 x 8 font into the caller's display list. Game threads only. */
#include "game/core/DisplayBuffers.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_DEBUG_COLUMNS 38
#define MG_DEBUG_ROWS 19
#define MG_DEBUG_CELLS (MG_DEBUG_COLUMNS * MG_DEBUG_ROWS)
#define MG_DEBUG_PAGES 3
#define MG_DEBUG_ITEMS 96
#define MG_DEBUG_HIDDEN (-1)

/* MgDebugItem kinds */
enum MgDebugKind {
    MG_DEBUG_FREE = 0,
    MG_DEBUG_LABEL = 1,
    MG_DEBUG_I8 = 2,
    MG_DEBUG_U8 = 3,
    MG_DEBUG_I16 = 4,
    MG_DEBUG_U16 = 5,
    MG_DEBUG_I32 = 6,
    MG_DEBUG_U32 = 7,
    MG_DEBUG_I32_B = 8,
    MG_DEBUG_U32_B = 9,
    MG_DEBUG_F32 = 10,
    MG_DEBUG_F64 = 11,
};

/* MgDebugMenu_AddItem */
#define MG_DEBUG_ADDED 0
#define MG_DEBUG_OFF_GRID (-1)
#define MG_DEBUG_TAKEN (-2)
#define MG_DEBUG_PAGE_FULL (-3)
#define MG_DEBUG_NO_PAGE (-4)

typedef struct MgDebugItem {
    int8_t labelCol, labelRow;
    const char* label;
    /* The units digit's cell. */
    int8_t valueCol, valueRow;
    uint8_t kind;
    int8_t intDigits;
    int8_t decimals;
    void* value;
    /* Of the value's type; equal values make the item read-only. */
    const void* min;
    const void* max;
} MgDebugItem;

typedef struct MgDebugMenuState {
    /* 0..2, or MG_DEBUG_HIDDEN. */
    int32_t page;
    int32_t savedPage;
    float pointerX, pointerY;
    /* -1 each off the grid. */
    int32_t cellIndex, cellCol, cellRow;
    float markX, markY;
    int32_t grid[MG_DEBUG_PAGES][MG_DEBUG_CELLS];
    MgDebugItem items[MG_DEBUG_PAGES][MG_DEBUG_ITEMS];
} MgDebugMenuState;

extern MgDebugMenuState gMgDebugMenu;

/* Library data, zeros until the data images are lifted: the minimum and maximum that most double
 * items of the mini-games' tuning pages share. */
extern double gMgDebugCommonBounds[2];
/* The same for float items [0x87F0FB6C, 0x87F0FB70]. */
extern float gMgDebugFloatBounds[2];

/* Game data, filled from the cartridge image when the data images are lifted (an end command until
 * then): the set-up list that loads the font texture and sets copy-mode drawing. */
#define MG_DEBUG_SETUP_CAPACITY 16
extern DisplayCommand gMgDebugSetupList[MG_DEBUG_SETUP_CAPACITY];

/* Keeps the shown and remembered pages. */
void MgDebugMenu_Init(void);
int32_t MgDebugMenu_AddItem(uint16_t page, int32_t labelCol, int32_t labelRow, const char* label, int32_t valueCol,
                            int32_t valueRow, int32_t kind, int32_t intDigits, int32_t decimals, void* value,
                            const void* min, const void* max);
/* Reads the debug controller (the third). An edit is made in a wider type and clamped to the
 * bounds, so it never wraps within the variable's width. */
void MgDebugMenu_Update(void);
/* Nothing while hidden. */
void MgDebugMenu_Draw(DisplayCommand** cursor);
/* -1 off the grid. */
int32_t MgDebugMenu_CellAtPixel(uint32_t x, uint32_t y);
int32_t MgDebugMenu_CellAt(uint32_t column, uint32_t row);

/* ---- Text in the menu's font: 7 pixels a character ---------------------------------------------- */

void MgDebugMenu_BeginDraw(DisplayCommand** cursor);
void MgDebugMenu_DrawText(DisplayCommand** cursor, int32_t x, int32_t y, const char* text);
void MgDebugMenu_DrawTextSetUp(DisplayCommand** cursor, int32_t x, int32_t y, const char* text);
/* The last digit at x. */
void MgDebugMenu_DrawInt(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value);
/* The first character at x. */
void MgDebugMenu_DrawIntLeft(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value);
void MgDebugMenu_DrawIntLeftSetUp(DisplayCommand** cursor, int32_t x, int32_t y, int32_t value);
/* Right-aligned in width characters from x. */
void MgDebugMenu_DrawIntWidth(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t value);
void MgDebugMenu_DrawIntWidthSetUp(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t value);
/* The units digit at x, the point and decimals digits after it. */
void MgDebugMenu_DrawFloat(DisplayCommand** cursor, int32_t x, int32_t y, int32_t decimals, float value);
/* The length; the buffer holds at least 12 characters, or width + 1 when wider. */
int32_t MgDebugMenu_FormatInt(char* out, int32_t value);
int32_t MgDebugMenu_FormatIntWidth(char* out, int32_t width, int32_t value);

#ifdef __cplusplus
}
#endif
