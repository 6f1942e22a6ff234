#pragma once

/* The rules viewer (overlay "fragment83"): shows what a rule set demands, a window with its title
 * and a list of rule items, each opening a text window that explains it; the species item opens a
 * scrolling grid of all 251 species with those the rules allow marked. It changes nothing. Main
 * thread only. */

#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RULES_VIEW_NAME "fragment83"
#define RULES_VIEW_ROM_START 0x429850u
#define RULES_VIEW_CONSOLE_BASE 0x82C00000u
#define RULES_VIEW_ITEMS 10
#define RULES_VIEW_RING 6
#define RULES_VIEW_COLUMNS 6
#define RULES_VIEW_LIST_ROWS 42
#define RULES_VIEW_SPECIES 251
#define RULES_VIEW_ROW_PIXELS 61
#define RULES_VIEW_SCROLL_END 2257
#define RULES_VIEW_PICTURE_BYTES 3200
#define RULES_VIEW_LIST_COMMANDS 7

enum {
    RULES_VIEW_OPENING = 0,
    RULES_VIEW_LIST = 1,
    RULES_VIEW_ITEM_OPENING = 2,
    RULES_VIEW_ITEM_SHOWN = 3,
    RULES_VIEW_ITEM_CLOSING = 4,
    RULES_VIEW_GRID_IN = 5,
    RULES_VIEW_GRID = 6,
    RULES_VIEW_GRID_OUT = 7,
    RULES_VIEW_LEAVE = 9,
};

enum {
    RULES_VIEW_TEXT_ITEM = 0,
    RULES_VIEW_SPECIES_ITEM = 1,
};

typedef struct RulesViewRect {
    int16_t x, y, w, h;
} RulesViewRect;

typedef struct RulesViewItem {
    int32_t kind;
    char label[80];
    char body[360];
    RulesViewRect stored;
    RulesViewRect current;
} RulesViewItem;

/* One row of the species grid; six of them make a ring. */
typedef struct RulesViewRow {
    int32_t present;
    /* Bit j: the species in column j is allowed. */
    uint8_t allowed;
    uint8_t species[RULES_VIEW_COLUMNS];
    int16_t speciesWords[RULES_VIEW_COLUMNS];
    /* The species whose picture each column's buffer holds. */
    int16_t loaded[RULES_VIEW_COLUMNS];
    uint8_t pictures[RULES_VIEW_COLUMNS][RULES_VIEW_PICTURE_BYTES];
} RulesViewRow;

/* The overlay's data, zeros until lifted: the rectangles and colours at 0x4900 of its image, the
 * three lists at 0x4968, 0x49A0 and 0x49D8, the input-enable byte and the two frame counts at
 * 0x4A10, 0x4A14 and 0x4A18. */
typedef struct RulesViewData {
    /* The first clip rectangle, the main window and the list clip rectangle. */
    RulesViewRect rects[3];
    uint8_t allowedFill[3];
    uint8_t notAllowedFill[3];
    uint8_t gridLines[3];
    uint8_t normalText[3];
    uint8_t selectedText[3];
    uint8_t bars[3];
    /* Render set-ups of the frames, the bars and the scroll thumb, each closed by an end command. */
    DisplayCommand lists[3][RULES_VIEW_LIST_COMMANDS + 1];
    /* 0: the controllers are ignored. */
    uint8_t inputEnable;
    /* Frames of a window's opening or closing, and of the slide into the grid. */
    uint8_t openFrames;
    uint8_t slideFrames;
} RulesViewData;

typedef struct RulesViewState {
    uint8_t state;
    uint8_t cursor;
    uint8_t itemCount;
    uint8_t textAlpha;
    int16_t slide[2];
    uint8_t countdown;
    RulesViewRect window;
    int16_t modeCode;
    char title[50];
    char countText[60];
    uint8_t order[RULES_VIEW_SPECIES];
    uint8_t orderPosition;
    uint8_t firstRow;
    uint8_t firstRing;
    int16_t rowOffset;
    int16_t scrollTarget;
    int16_t scrollPosition;
    uint8_t easing;
    RulesViewRect clip;
    RulesViewRect mainWindow;
    RulesViewRect listClip;
    uint16_t held;
    uint16_t pressed;
    uint16_t repeated;
    /* The grid's repeat counter. */
    int16_t repeat;
    const BattleRules* rules;
    RulesViewItem items[RULES_VIEW_ITEMS];
    RulesViewRow rows[RULES_VIEW_RING];
    /* Pictures loaded since the set-up. */
    uint32_t pictureLoads;
} RulesViewState;

extern RulesViewData gRulesViewData;
extern RulesViewState gRulesView;
extern const FragmentRegistryEntry gRulesViewerFragment;

/* mode code: the caller's group in the high byte, its variant in the low byte. 0 always; at once
 * for null rules. */
uint32_t RulesView_Main(uint32_t modeCode, void* rules);
void RulesView_SetUp(int32_t modeCode, const BattleRules* rules);
/* The rule items for the rules and caller, at most ten. */
void RulesView_BuildItems(RulesViewState* view, const BattleRules* rules, int32_t modeCode);
void RulesView_BuildTitle(RulesViewState* view, const BattleRules* rules);
int32_t RulesView_IsAllowed(const BattleRules* rules, int32_t species);
int32_t RulesView_AllowedCount(const BattleRules* rules);
/* One frame of input, then of animation. */
void RulesView_Input(RulesViewState* view);
void RulesView_Animate(RulesViewState* view);
void RulesView_Draw(RulesViewState* view);
/* The species list in order 0 (numbers), 1 or 2. */
void RulesView_FillOrder(RulesViewState* view, int32_t order);
/* The ring record takes list row row (empty outside 0..41). */
void RulesView_FillRow(RulesViewState* view, int32_t ring, int32_t row);
void RulesView_GridInput(RulesViewState* view);
void RulesView_ScrollStep(RulesViewState* view);

/* The data before it is lifted: zeros, and display lists that end at once. */
RulesViewData RulesView_EmptyData(void);
void RulesView_ResetForTests(void);

#ifdef __cplusplus
}
static_assert(sizeof(RulesViewItem) == 460, "a rules view item");
#endif
