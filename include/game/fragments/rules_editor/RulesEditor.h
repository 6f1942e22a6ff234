#pragma once

/* The rules editor, overlay "fragment82": the player's own rule sets (up to eight) created, named,
 * given their species, levels, level-sum cap and item switches, deleted and swapped. Game's main
 * thread only. This part holds the rule-set values and the edits' rules.
 *
 *   1. placement
 *   2. a new rule set, names and the allowed count
 *   3. level digits and the level-sum cap
 *   4. the species grid's cursor
 *   5. the windows and their animations
 *   6. the editor's states */

#include "game/core/BattleRules.h"
#include "game/fragments/rules_viewer/RulesViewer.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement ---------------------------------------------------------------------------- */

#define RULES_EDIT_NAME "fragment82"
#define RULES_EDIT_CONSOLE_BASE 0x82D00000u
#define RULES_EDIT_ROM_START 0x420E80u
#define RULES_EDIT_ROM_END 0x429850u
#define RULES_EDIT_SETS 8
#define RULES_EDIT_NAME_BYTES 20
#define RULES_EDIT_GRID_ROWS 42
#define RULES_EDIT_GRID_COLUMNS 6

/* ---- 2. A new rule set, names and the allowed count ------------------------------------------ */

/* The new values over the working copy: name (67, 36) with argument 1 = slot + 1, every species,
 * type 14, levels 1..100, cap 300, flags 26 and 27 set and 29..31 clear; bytes 58..63 and the
 * other flag bits kept. */
void RulesEdit_NewRuleSet(BattleRules* rules, int32_t slot);
/* Species 1..251 allowed. */
int32_t RulesEdit_AllowedCount(const BattleRules* rules);
/* At most 19 bytes and a NUL: a stored name need not end within its 20 bytes. */
void RulesEdit_CopyName(char* out, const char* name);
/* 1 when the text holds a character other than a space. */
int32_t RulesEdit_HasVisibleText(const char* text);

/* ---- 3. Level digits and the level-sum cap --------------------------------------------------- */

/* One digit step of a level: digit 0 hundreds, 1 tens, 2 ones. */
int32_t RulesEdit_StepDigit(int32_t value, int32_t digit, int32_t up);
/* Digit 0..2 of the minimum, 3..5 of the maximum; the other level and the cap follow. 1 when the
 * value under the digit changed. */
int32_t RulesEdit_ChangeLevel(BattleRules* rules, int32_t digit, int32_t up);
/* By the step (0: 100, 1: 10, 2: 1) within 3 x minimum .. 3 x maximum; 1 when it changed. */
int32_t RulesEdit_StepCap(BattleRules* rules, int32_t step, int32_t up);

/* ---- 4. The species grid's cursor ------------------------------------------------------------ */

typedef struct RulesEditCell {
    int32_t row;
    int32_t column;
} RulesEditCell;

/* Up (-1) or down (+1): within rows 0..41, row 41 having five cells. */
RulesEditCell RulesEdit_MoveRow(RulesEditCell cell, int32_t delta);
/* Left (-1) or right (+1), wrapping into the row above or below. */
RulesEditCell RulesEdit_MoveColumn(RulesEditCell cell, int32_t delta);

/* ---- 5. The windows and their animations ---------------------------------------------------- */

#define RULES_EDIT_WINDOWS 11

enum {
    RULES_WINDOW_VISIBLE = 0x1,
    RULES_WINDOW_ANIMATING = 0x2,
    RULES_WINDOW_IDLE = 0,
    RULES_WINDOW_OPEN = 1,
    RULES_WINDOW_CLOSE = 2,
    RULES_WINDOW_SHAPE_A_TO_B = 3,
    RULES_WINDOW_SHAPE_B_TO_A = 4,
    RULES_WINDOW_SHAPE_B_TO_C = 5,
    RULES_WINDOW_SHAPE_C_TO_B = 6,
    RULES_WINDOW_WAIT = 7,
};

typedef struct RulesEditRect {
    int16_t x, y, w, h;
} RulesEditRect;

typedef struct RulesEditWindow {
    uint8_t kind;
    uint8_t item;
    RulesEditRect rect;
    uint8_t flags;
    uint8_t command;
    uint8_t timer;
    const void* data;
    RulesEditRect current;
    uint8_t colour[4];
    uint8_t baseAlpha;
    uint8_t textAlpha;
} RulesEditWindow;

/* The overlay's window data (zero until lifted): the table, the lengths, shapes and the clip. */
typedef struct RulesEditWindowData {
    RulesEditWindow table[RULES_EDIT_WINDOWS];
    /* Kind 2, kind 3, kinds 4 and 6, shape change, kind 5. */
    int32_t lengths[5];
    RulesEditRect shapes[3];
    RulesEditRect clip;
    uint8_t kind3BaseAlpha;
    /* Window colours: kind 0, the default (kinds 1, 3, 5, 6), kind 2, kind 4. */
    uint8_t colours[4][4];
    /* Fills: list rows, allowed cells, not-allowed cells, grid lines, bars. */
    uint8_t fills[5][3];
    /* The level row's formats: minimum, maximum, separator, cap. */
    const char* formats[4];
    /* The digit arrows' bob, advanced each frame they are drawn. */
    uint16_t bobPhase;
} RulesEditWindowData;

typedef struct RulesEditWindows {
    RulesEditWindow windows[RULES_EDIT_WINDOWS];
    RulesEditRect clip;
    uint8_t inputEnabled;
} RulesEditWindows;

extern RulesEditWindowData gRulesEditWindowData;
extern RulesEditWindows gRulesEditWindows;

/* The windows from the table, hidden, at their table rectangles. */
void RulesEdit_ResetWindows(void);
void RulesEdit_StartWindow(int32_t window, int32_t command, int32_t delay);
/* Input enabled only when no window moves, its delay included. */
void RulesEdit_AnimateWindows(void);

/* The assets, each window's colour by its kind and its table rectangle. */
void RulesEdit_LoadAssets(void);
void RulesEdit_DrawWindows(void);

/* ---- 6. The editor's states ----------------------------------------------------------------- */

enum {
    RULES_EDIT_TOP = 1,
    RULES_EDIT_MENU = 2,
    RULES_EDIT_NAMING = 3,
    RULES_EDIT_GRID = 4,
    RULES_EDIT_LEVELS = 5,
    RULES_EDIT_CAP = 6,
    RULES_EDIT_LIST = 7,
    RULES_EDIT_DELETE = 8,
    RULES_EDIT_SWAP = 9,
    RULES_EDIT_MESSAGE = 10,
    RULES_EDIT_WARNING = 11,
    RULES_EDIT_CLOSING = 12,
    RULES_EDIT_LEAVE = 13,
};

/* The 548-byte block of the stored rule sets. */
typedef struct SavedRuleSets {
    uint8_t count;
    uint8_t reserved[3];
    BattleRules sets[RULES_EDIT_SETS];
} SavedRuleSets;

typedef struct RulesEditState {
    uint8_t state;
    uint16_t held, pressed, repeated;
    uint8_t topMode, topCursor;
    uint8_t helpMode, helpChoice, helpMessage, helpMessage2;
    uint8_t contentMode;
    uint8_t editCursor;
    uint8_t subCursor;
    uint8_t swapTarget;
    uint8_t listFirst, listLast, listCursor;
    uint8_t selectedSlot;
    uint8_t nameCount;
    char names[RULES_EDIT_SETS][RULES_EDIT_NAME_BYTES];
    char nameBuffer[RULES_EDIT_NAME_BYTES];
    uint16_t allowedCount;
    BattleRules working;
    /* Whether the rule set being edited is a new one. */
    uint8_t creating;
    RulesEditCell cell;
    uint8_t orderPosition;
    int16_t scrollTarget;
    uint8_t easing;
    SavedRuleSets sets;
    SavedRuleSets original;
} RulesEditState;

#ifdef __cplusplus
static_assert(sizeof(SavedRuleSets) == 548, "the stored rule sets' block");
#endif

extern RulesEditState gRulesEdit;
/* The species grid's six ring rows, its eased scroll and its species list, kept as the viewer's. */
extern RulesViewState gRulesEditGrid;

/* The ring's rows refilled in the current order; the cursor and the scroll stay. */
void RulesEdit_FillGrid(void);
/* One frame of the grid's eased scroll toward the scroll target, refilling the ring's rows. */
void RulesEdit_ScrollGrid(void);

/* The stored sets read (at most eight), the copy kept, the top menu opened. */
void RulesEdit_Setup(void);
/* One frame of the state machine on the copied pad bits. */
void RulesEdit_Step(void);
/* The naming screen's done callback. */
void RulesEdit_OnNameDone(void);
/* 1 when the block differs from the copy taken at the start. */
int32_t RulesEdit_Changed(void);
void RulesEdit_WriteSets(void);
/* 1 when the stored sets changed. */
uint32_t RulesEdit_Main(uint32_t argument, void* pointer);

extern const FragmentRegistryEntry gRulesEditorFragment;

#ifdef __cplusplus
} /* extern "C" */
#endif
