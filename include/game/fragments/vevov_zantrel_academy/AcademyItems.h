#pragma once

/* The academy's item reference: the item index (page 19), two levels of tabs (the first- or the
 * second-generation editions, then by name group or by pocket) zooming like the move index's; and
 * the item list (page 20), the items of one index entry or one pocket four to a row with a card for
 * the item under the cursor (for a machine, the move it teaches). B goes back a page; the library
 * menu resets the index. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* ItemIndexState.mode */
    ITEM_INDEX_GROUPS = 0,
    ITEM_INDEX_NAMES = 1,
    ITEM_INDEX_OPENING_NAMES = 2,
    ITEM_INDEX_CLOSING_NAMES = 3,
    ITEM_INDEX_KINDS = 4,
    ITEM_INDEX_OPENING_KINDS = 5,
    ITEM_INDEX_CLOSING_KINDS = 6,
    ITEM_INDEX_TABS = 7,
    ITEM_INDEX_OPENING_TABS = 8,
    ITEM_INDEX_CLOSING_TABS = 9,
    /* ItemIndexState.group: the first-generation editions, the second-generation ones. */
    ITEM_INDEX_FIRST_GEN = 2,
    ITEM_INDEX_SECOND_GEN = 3,
    ITEM_INDEX_TAB_NAME = 0,
    ITEM_INDEX_TAB_KIND = 1,
    ITEM_INDEX_NAME_ITEMS = 10,
    ITEM_INDEX_KIND_ITEMS = 7,
    ITEM_INDEX_RECORDS = 22,
    ITEM_RECORD_BYTES = 32,
    /* The item list. */
    ACADEMY_ITEM_ENTRIES = 498,
    ACADEMY_ITEM_COUNTED = 249,
    ACADEMY_ITEM_BLANK = 255,
    ACADEMY_ITEM_TEXT_BYTES = 256,
    /* AcademyItemsState.titleKind */
    ACADEMY_ITEMS_INDEX_TITLE = 0,
    ACADEMY_ITEMS_POCKET_TITLE = 2,
};

typedef struct ItemIndexState {
    uint16_t mode;
    uint16_t group;
    uint16_t kindTab;
    int16_t nameCursor;
    int16_t kindCursor;
    int16_t nameCount;
    int16_t kindCount;
    int16_t savedGroupX, savedGroupY;
    int16_t savedTabX, savedTabY;
    /* The pictures of "name", "koka", "mor_" and "aur_". */
    AcademyStripImage namePicture;
    AcademyStripImage kindPicture;
    AcademyStripImage firstGenPicture;
    AcademyStripImage secondGenPicture;
    AcademyStripImage* chosenGroup;
    AcademyStripImage* otherGroup;
    AcademyStripImage* chosenTab;
    AcademyStripImage* otherTab;
    UiNode* pictureNodes[4];
    UiNode* nameCursorNode;
    UiNode* kindCursorNode;
    /* "n_wi", "k_wi", "a_wi", "g_wi" and their titles "n_f_", "k_f_", "a_f_", "g_f_". */
    UiNode* windows[4];
    UiNode* titles[4];
    UiNode* nameFrame;
    UiNode* kindFrame;
    AcademyNodePair titleBar;
    InlineImageSlot inlineImages[2];
    AcademyTextItem names[ITEM_INDEX_NAME_ITEMS];
    AcademyTextItem kinds[ITEM_INDEX_KIND_ITEMS];
} ItemIndexState;

typedef struct AcademyItemEntry {
    /* 0 ends the list, 255 is a blank cell. */
    uint8_t item;
    /* The move a machine teaches, else 0. */
    uint8_t move;
    const char* name;
    const char* description;
} AcademyItemEntry;

typedef struct AcademyItemsState {
    AcademyItemEntry entries[ACADEMY_ITEM_ENTRIES];
    int16_t column;
    int16_t row;
    /* Cells before the end, blanks included, and those holding an item. */
    int16_t entryCount;
    int16_t itemCount;
    uint16_t titleKind;
    /* ITEM_INDEX_SECOND_GEN or ITEM_INDEX_FIRST_GEN, set by the index. */
    uint16_t edition;
    char title[ACADEMY_ITEM_TEXT_BYTES];
    AcademyScroll scroll;
    int16_t windowX, windowY, windowWidth, windowHeight;
    int16_t highlightX, highlightY;
    const char* powerFallback;
    UiNode* titleNode;
    UiNode* book;
    UiNode* onOff;
    UiNode* typeNode;
    UiNode* moveName;
    UiNode* editionNote;
    UiNode* picture0;
    UiNode* picture1;
    UiNode* decorations[15];
    UiNode* pairNodes[2];
    AcademyStripImage arrowUp, arrowDown;
    AcademyNodePair pair;
    InlineImageSlot inlineImages[7];
    char name[ACADEMY_ITEM_TEXT_BYTES];
    char description[ACADEMY_ITEM_TEXT_BYTES];
    char power[64];
    char pp[64];
    char accuracy[64];
} AcademyItemsState;

extern ItemIndexState gItemIndex;
extern AcademyItemsState gAcademyItems;

/* Console records (32 bytes each, big-endian) into text items without their texts. */
void AcademyItemRecords_Convert(AcademyTextItem* items, const uint8_t* records, int32_t n);
void ItemIndex_BuildLists(void);
void ItemIndex_Init(void);
/* 19 while staying, 20 for a list, 7 on B from the first tabs. */
uint16_t ItemIndex_Update(void);
void ItemIndex_Draw(void);
void ItemIndex_Reset(void);
void ItemIndex_SetVisibility(void);
void ItemIndex_PaintTabs(void);
void ItemIndex_NameListCallback(int32_t event, UiNode* node);
void ItemIndex_KindListCallback(int32_t event, UiNode* node);

/* The move a machine item teaches in the second (first) generation, 0 for other items. */
uint8_t AcademyItems_MachineMoveSecondGen(int32_t item);
uint8_t AcademyItems_MachineMoveFirstGen(int32_t item);
/* 0 for an item the academy state has not made available yet. */
int32_t AcademyItems_IsAvailable(int32_t item);
void AcademyItems_ResetCursor(void);
/* table: academy table 6 (second generation) or 12 (first). */
void AcademyItems_BuildIndexList(int32_t list, int32_t table);
void AcademyItems_BuildIndexListSecondGen(int32_t list);
void AcademyItems_BuildIndexListFirstGen(int32_t list);
void AcademyItems_BuildPocketListSecondGen(int32_t pocket);
void AcademyItems_BuildPocketListFirstGen(int32_t pocket, int32_t titleIndex);
void AcademyItems_Init(void);
/* 20 while staying, 19 back. */
uint16_t AcademyItems_Update(void);
void AcademyItems_Draw(void);
void AcademyItems_ShowCard(const AcademyItemEntry* entry);

#ifdef __cplusplus
}
#endif
