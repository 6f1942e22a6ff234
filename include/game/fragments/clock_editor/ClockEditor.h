#pragma once

/* The cartridge clock editor, overlay "fragment41" (debug item 15): the clock of the
 * second-generation cartridge in port 1 as the handheld game sees it, running on an analogue face,
 * and an edited day, hour, minute and second that A writes to the cartridge. A second controller's
 * Start sets the cartridge's own clock to its last second. Game main thread only. */

#include "game/cartlink/CartlinkData.h"
#include "game/core/Pads.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CLOCK_EDITOR_NAME "fragment41"
#define CLOCK_EDITOR_CONSOLE_BASE 0x88C00000u
#define CLOCK_EDITOR_ROM_START 0x1E2E90u
#define CLOCK_EDITOR_ROM_END 0x1E4D70u

/* The cartridge clock counts days in 9 bits. */
#define CLOCK_EDITOR_DAY_SPAN 511

enum {
    CLOCK_EDITOR_HAS_CLOCK = 0,
    CLOCK_EDITOR_NO_CLOCK = 1,
    CLOCK_EDITOR_READ_FAILED = 2,
};

enum {
    CLOCK_EDITOR_DAY = 0,
    CLOCK_EDITOR_HOUR = 1,
    CLOCK_EDITOR_MINUTE = 2,
    CLOCK_EDITOR_SECOND = 3,
};

typedef CartlinkClockTime ClockTime;

/* 48 bytes from the system pool. */
typedef struct ClockEditorState {
    ClockTime running;
    uint32_t retraceNoted;
    uint16_t retraces;
    ClockTime raw;
    ClockTime edited;
    uint16_t cursor;
    int32_t mode;
    uint16_t lowestDay;
    uint16_t highestDay;
    /* 0 fading in, 1 editing, 2 fading out: only the editing phase ticks audibly. */
    int32_t phase;
    /* 1 once a press changed the edited time. */
    uint8_t chosen;
    uint8_t reserved[7];
} ClockEditorState;

/* The overlay's data from the cartridge image (zeros until a table set lifts them): the fade
 * factors, the texts and formats, the weekday pictures. A format that asks for other
 * arguments than the editor gives is not used. */
typedef struct ClockEditorData {
    float fadeIn;
    float fadeOut;
    char title[32];
    /* The second line formats the highest day. */
    char lines[3][48];
    char instructions[2][48];
    char errors[2][48];
    char labels[4][16];
    char weekdays[7][12];
    /* One integer each. */
    char dayFormat[8];
    char fieldFormat[8];
    uint8_t weekdayImages[7];
} ClockEditorData;
extern ClockEditorData gClockEditorData;

uint32_t ClockEditor_Main(uint32_t argument, void* pointer);
/* The cartridge read into a new state: its mode, day range, running and edited time. Unlike the
 * game's reads, the editor latches the clock before it reads it (the game's driver latches only
 * once a run, so a later entry would show, and A write back, a stale time) and takes its whole
 * 9-bit day, so that A with nothing edited writes back the day it read. The range starts at the
 * game's day less the cartridge's, in full (the offset's day and the hours' carry, up to 256). */
void ClockEditor_Setup(ClockEditorState* state);
/* One frame's input (controller 1's record and d-pad repeat, controller 2's record); 1 to leave.
 * Only the field a press changes is kept to its range; after a failed read A is refused (cue 5)
 * until a press changed the edited time. */
int32_t ClockEditor_HandleInput(ClockEditorState* state, const PadState* pad, uint16_t dpad,
                                const PadState* second);
/* The running clock advanced by the retraces since the last call, a second per frame rate's worth. */
void ClockEditor_Tick(ClockEditorState* state);
void ClockEditor_Draw(ClockEditorState* state);

extern const FragmentRegistryEntry gClockEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(ClockEditorState) == 48, "the clock editor's state");
#endif
