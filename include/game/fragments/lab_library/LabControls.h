#pragma once

/* The Lab's input controls, read from controller 1 once a frame: the smoothly scrolling list, the
 * left/right value cycler and the plain d-pad repeater, with the key repeat and the cursor sounds
 * every Lab screen shares. A control reports a move as the bit of the button that caused it; the
 * same bits are its accepted directions. The repeat states are the library's (gLabRepeat), one per
 * kind of control: a screen that moves the focus between controls resets them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Direction codes. */
enum {
    LAB_DIR_UP = 0x800,
    LAB_DIR_DOWN = 0x400,
    LAB_DIR_LEFT = 0x200,
    LAB_DIR_RIGHT = 0x100,
    LAB_DIR_L = 0x20,
    LAB_DIR_R = 0x10,
    LAB_DIR_C_UP = 0x8,
    LAB_DIR_C_DOWN = 0x4,
};

/* Frames before a held direction repeats. */
#define LAB_REPEAT_DELAY 10

/* A list of count items with visible rows of rowHeight pixels; moves slide the cursor bar (rows) or
 * the items (pages) by speed pixels a frame and always end on a boundary. Owned by the caller. */
typedef struct LabList {
    /* Direction code of the move in progress, 0 when idle. */
    uint16_t motion;
    /* The move ends at the next row or page boundary; input is ignored until then. */
    uint32_t stopRequested;
    /* top + the bar's row, derived by LabLib_ListClampScroll. */
    int16_t selected;
    int16_t top;
    /* At least 1. */
    uint16_t count;
    /* At most count. */
    uint8_t visible;
    uint8_t rowHeight;
    int16_t cursorY;
    /* Screen y of the first visible row. */
    int16_t baseY;
    /* Signed pixels a frame of the move in progress. */
    int16_t speed;
    /* Speeds of a one-row and a one-page move started by a fresh press and by the key repeat. */
    int16_t rowSpeedFirst;
    int16_t rowSpeedRepeat;
    int16_t pageSpeedFirst;
    int16_t pageSpeedRepeat;
    /* Distance covered since the last boundary. */
    int16_t moved;
    /* One row, or one page (visible x rowHeight). */
    int16_t moveDistance;
    /* Pixels scrolled inside the top row. */
    int16_t scroll;
    uint16_t flags;
    int32_t soundCue;
} LabList;

/* Steps a wrapped s8 value (a page, a box) with an offset inside the step that the caller slides
 * the display by. Owned by the caller. */
typedef struct LabCycler {
    /* Kept in 0 .. count - 1. */
    int8_t* value;
    uint16_t motion;
    uint32_t stopRequested;
    uint8_t count;
    /* Offset units of one step. */
    uint16_t stepDistance;
    /* Offset units a frame for a fresh press and for the key repeat; speedRepeat 0 never repeats. */
    int16_t speedFirst;
    int16_t speedRepeat;
    int16_t speed;
    /* 0 <= offset < stepDistance. */
    int16_t offset;
    /* Of LAB_DIR_LEFT, LAB_DIR_RIGHT, LAB_DIR_L, LAB_DIR_R. */
    uint16_t flags;
    /* While repeating, the cue sounds on every soundPeriod-th repeat. */
    uint8_t soundPeriod;
    int32_t soundCue;
} LabCycler;

/* ---- Lists ------------------------------------------------------------------------------------ */

/* An idle list at its first item with the bar on the first row; the list key repeat is reset. */
void LabLib_ListInit(LabList* list, uint16_t count, uint16_t visible, int16_t baseY, uint8_t rowHeight,
                     int16_t rowSpeedFirst, int16_t rowSpeedRepeat, int16_t pageSpeedFirst,
                     int16_t pageSpeedRepeat, uint16_t flags, int32_t soundCue);
/* count at least 1, visible at most count. */
void LabLib_ListSetCount(LabList* list, uint16_t count, uint16_t visible);
/* The top item and the selected one (the bar on its row), normalised. */
void LabLib_ListSetCursor(LabList* list, int16_t top, int16_t selected);
/* Sets (on non-zero) or clears accepted directions. */
void LabLib_ListSetFlags(LabList* list, uint16_t bits, int32_t on);
/* Holds top, scroll and the bar within the list and derives selected. */
void LabLib_ListClampScroll(LabList* list);
/* Once a frame: reads controller 1, starts, continues or ends moves, plays the cursor cue and
 * advances the move; the selected item. */
int16_t LabLib_ListHandleInput(LabList* list);
/* Advances the move in progress without reading input, then normalises. */
void LabLib_ListStep(LabList* list);
/* The direction of this frame with the list key repeat: a fresh press at once, a held up or down
 * (left or right) after 10 reading frames and then every frame; the cue on a press and on every
 * 2nd (5th) repeat, never at the first or last item. The C buttons never repeat. */
uint16_t LabLib_ListReadDirection(LabList* list);
/* List repeat timer 10, sound counter 1: for a list that gets the focus. */
void LabLib_ResetKeyRepeat(void);

/* ---- Cyclers ---------------------------------------------------------------------------------- */

/* An idle cycler; the repeat state is left alone. */
void LabLib_CyclerInit(LabCycler* cycler, int8_t* value, uint8_t count, uint16_t stepDistance,
                       int16_t speedFirst, int16_t speedRepeat, uint16_t flags, uint8_t soundPeriod,
                       int32_t soundCue);
/* Once a frame: reads controller 1 and advances. A backward step changes the value at its start, a
 * forward one at its end. */
void LabLib_CyclerHandleInput(LabCycler* cycler);
/* Advances the move in progress without reading input. */
void LabLib_CyclerStep(LabCycler* cycler);
/* The direction of this frame (left, right, L, R) with the cycler key repeat. */
uint16_t LabLib_CyclerReadDirection(LabCycler* cycler);
/* Cycler repeat timer 10, sound counter 1. */
void LabLib_CyclerResetRepeat(void);

/* ---- D-pad ------------------------------------------------------------------------------------ */

/* Left, right, up or down of controller 1 (in this order) on a fresh press, then while held after
 * 10 frames and every 2nd frame; 0 otherwise. No sound. */
uint16_t LabLib_ReadDpadRepeat(void);
/* D-pad repeat timer 10. */
void LabLib_ResetDpadRepeat(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(offsetof(LabList, stopRequested) == 4 && offsetof(LabList, count) == 12 &&
                  offsetof(LabList, rowHeight) == 15 && offsetof(LabList, speed) == 20 &&
                  offsetof(LabList, scroll) == 34 && offsetof(LabList, soundCue) == 40 &&
                  sizeof(LabList) == 44,
              "the list record");
static_assert(offsetof(LabCycler, motion) == 8 && offsetof(LabCycler, count) == 16 &&
                  offsetof(LabCycler, offset) == 26 && offsetof(LabCycler, soundCue) == 32,
              "the cycler record");
#endif
