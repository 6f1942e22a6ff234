#pragma once

/* The academy's move reference: the move index (page 13), three tabs of moves by name group, by
 * type and by effect, each opening its list with a zoom of the tab's picture; and the move list
 * (page 14), the moves the index chose four to a row with a card for the move under the cursor.
 * A on a move opens its learners (page 15); B goes back a page. The index keeps its tab, open list
 * and cursors while the pages behind it are shown; the library menu resets it. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* MoveIndexState.mode */
    MOVE_INDEX_TABS = 0,
    MOVE_INDEX_NAMES = 1,
    MOVE_INDEX_EFFECTS = 2,
    MOVE_INDEX_EFFECT_SUBS = 3,
    MOVE_INDEX_TYPES = 4,
    MOVE_INDEX_OPENING_NAMES = 5,
    MOVE_INDEX_OPENING_EFFECTS = 6,
    MOVE_INDEX_OPENING_TYPES = 7,
    MOVE_INDEX_CLOSING_NAMES = 8,
    MOVE_INDEX_CLOSING_EFFECTS = 9,
    MOVE_INDEX_CLOSING_TYPES = 10,
    /* MoveIndexState.tab; on screen name, type, effect from left to right. */
    MOVE_INDEX_TAB_NAME = 0,
    MOVE_INDEX_TAB_EFFECT = 1,
    MOVE_INDEX_TAB_TYPE = 2,
    MOVE_INDEX_NAME_ITEMS = 10,
    MOVE_INDEX_TYPE_ITEMS = 18,
    MOVE_INDEX_TYPE_ROWS = 9,
    MOVE_INDEX_CATEGORIES = 9,
    MOVE_INDEX_SUB_ITEMS = 13,
    /* AcademyMoveList */
    MOVE_LIST_ENTRIES = 250,
    MOVE_LIST_COLUMNS = 4,
    MOVE_LIST_EMPTY = 0xFF,
    MOVE_LIST_BY_NAME = 0,
    MOVE_LIST_BY_TYPE = 1,
    MOVE_LIST_BY_EFFECT = 2,
    MOVE_LIST_HEADING_BYTES = 128,
    MOVE_LIST_TEXT_BYTES = 64,
};

/* An entry of a move list; 0xFF 0xFF in the first two bytes is an empty cell, move 0 ends it. */
typedef struct AcademyMoveEntry {
    uint8_t move;
    /* Academy type index of the move's type. */
    uint8_t type;
    /* Set by the move list page: the note of academy table 3 bit 0, and a special move. */
    uint8_t note;
    uint8_t blink;
} AcademyMoveEntry;

typedef struct AcademyMoveList {
    AcademyMoveEntry entries[MOVE_LIST_ENTRIES];
    int16_t kind;
    /* The effect sub-entry, -1 for a name group, a type or a category without sub-entries. */
    int16_t sub;
    char heading1[MOVE_LIST_HEADING_BYTES];
    char heading2[MOVE_LIST_HEADING_BYTES];
    /* The moves of academy table 1 in order, ended by 0. */
    uint8_t order[MOVE_LIST_ENTRIES];
    /* The move list page's place. */
    int16_t column;
    int16_t row;
    AcademyScroll scroll;
    AcademyScroll savedScroll;
    int32_t restore;
    /* The move the learners page shows. */
    uint8_t chosenMove;
} AcademyMoveList;

typedef struct MoveIndexState {
    uint16_t mode;
    uint16_t tab;
    int16_t nameCursor;
    int16_t categoryCursor;
    int16_t subCursor;
    /* column x 9 + row */
    int16_t typeCursor;
    int16_t typeColumn;
    int16_t typeRow;
    int16_t nameCount;
    int16_t categoryCount;
    int16_t typeCount;
    int16_t subCount;
    /* The chosen picture's centre when its list opened. */
    int16_t savedX, savedY;
    /* The tab pictures of "name", "type" and "koka". */
    AcademyStripImage namePicture;
    AcademyStripImage typePicture;
    AcademyStripImage effectPicture;
    AcademyStripImage* selected;
    AcademyStripImage* other1;
    AcademyStripImage* other2;
    UiNode* pictureNodes[3];
    /* By tab name, type, effect: cursor, window and title. */
    UiNode* cursors[3];
    UiNode* windows[3];
    UiNode* titles[3];
    /* The frames of the name list, the type grid, the effect list and the sub-list. */
    UiNode* frames[4];
    AcademyNodePair titleBar;
    AcademyTextItem names[MOVE_INDEX_NAME_ITEMS];
    AcademyTextItem types[MOVE_INDEX_TYPE_ITEMS];
    AcademyTextItem categories[MOVE_INDEX_CATEGORIES];
    AcademyTextItem subs[MOVE_INDEX_CATEGORIES][MOVE_INDEX_SUB_ITEMS];
} MoveIndexState;

typedef struct MoveListPageState {
    /* Index + 1 of the last entry before the end, cells included. */
    int16_t span;
    int16_t moveCount;
    /* Draws since the page opened, up to 10. */
    int16_t frameCounter;
    uint8_t power, pp, accuracy;
    /* The move's place among the special moves, or -1. */
    int16_t special;
    int16_t highlightX, highlightY;
    int16_t windowX, windowY, windowWidth, windowHeight;
    const char* noneText;
    UiNode* book;
    UiNode* note;
    UiNode* mark;
    UiNode* title;
    UiNode* noteLine;
    UiNode* name;
    UiNode* description;
    AcademyStripImage button;
    AcademyStripImage arrowUp;
    AcademyStripImage arrowDown;
    AcademyNodePair pair;
    AcademyNodePair subPair;
    char ppText[MOVE_LIST_TEXT_BYTES];
    char accuracyText[MOVE_LIST_TEXT_BYTES];
    char powerText[MOVE_LIST_TEXT_BYTES];
} MoveListPageState;

extern MoveIndexState gMoveIndex;
extern AcademyMoveList gAcademyMoveList;
extern MoveListPageState gMoveListPage;

void MoveIndex_Init(void);
/* 13 while staying, 14 after a choice, 7 on B from the tabs. */
uint16_t MoveIndex_Update(void);
void MoveIndex_Draw(void);
void MoveIndex_PaintTabs(void);
void MoveIndex_HideWindows(void);
void MoveIndex_ShowWindows(void);
void MoveIndex_NameListCallback(int32_t event, UiNode* node);
void MoveIndex_TypeListCallback(int32_t event, UiNode* node);
void MoveIndex_EffectListCallback(int32_t event, UiNode* node);
void MoveIndex_EffectSubListCallback(int32_t event, UiNode* node);

/* The moves of academy table 1 in order without its group ends, at most 250, zeros after. */
void AcademyMoves_FillOrder(uint8_t* order);
void MoveList_FillOrder(void);
void MoveList_BuildByName(int32_t group);
void MoveList_BuildByType(int32_t typeIndex);
void MoveList_BuildByEffect(int32_t category, int32_t sub);
void MoveList_ResetPosition(void);

void MoveListPage_Init(void);
/* 14 while staying, 15 for a move's learners, 13 back. */
uint16_t MoveListPage_Update(void);
void MoveListPage_Draw(void);
void MoveListPage_ShowCard(const AcademyMoveEntry* entry);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyMoveEntry) == 4, "the move list entry");
#endif
