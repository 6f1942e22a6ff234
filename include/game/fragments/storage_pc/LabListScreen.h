#pragma once

/* The storage PC's creature list screen: the table of the listed boxes' creatures (the model is
 * LabListModel's), its header row of sorting menus, four views of columns, and the two picking
 * modes that the creature menu starts (the partner of a held-item swap, the target of an item).
 * The dialogs it opens are declared here too. Game thread only. */

#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabChoosers.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_LIST_SCREEN_POOL 0x20000u
#define LAB_LIST_VIEWS 4
#define LAB_LIST_VIEW_COLUMNS 7

enum {
    LAB_LIST_BROWSE = 0,
    LAB_LIST_SWAP_PARTNER = 1,
    LAB_LIST_SWAP_CANCELLED = 2,
    LAB_LIST_ITEM_TARGET = 3,
    LAB_LIST_MESSAGE = 4,
};

typedef struct LabListScreen {
    /* 1 rows, 0 header row. */
    uint64_t listFocus;
    /* 0 leave, 1 name column, 2.. the view's columns. */
    uint8_t columnCursor;
    uint8_t columnWidths[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS];
    const char* headerTexts[LAB_LIST_VIEWS * LAB_LIST_VIEW_COLUMNS];
    /* "9", "99", "999" in font 4. */
    uint8_t digitWidth[3];
    int16_t firstIndex;
    /* Row-number header, saved-grouping mark, banner button, egg id dash. */
    ImageRecord* images[4];
    LabTween marks[2];
    LabChooserList choosers[2];
    /* 0 none, 1 chosen, 2 cancelled. */
    uint8_t pendingItemResult;
    MemPool* pool;
} LabListScreen;

/* What a held-item swap hands over; rows 255 when not visible. */
typedef struct LabSwapRequest {
    LabMonSlot* first;
    LabMonSlot* partner;
    uint8_t firstRow;
    uint8_t partnerRow;
} LabSwapRequest;

extern LabListScreen* gLabListScreen;
extern int32_t gLabListBannerRedraw;
extern int32_t gLabListItemApplyTimer;
/* The option the creature menu and the header menus open on. */
extern int32_t gLabListMenuLast;
extern int32_t gLabGroupMenuLast;
/* Columns of each view. */
extern const uint8_t gLabListViewColumns[LAB_LIST_VIEWS];
/* Game data (RGB), zero until lifted: the table's stripes; the sources' place colours (0..2) and the
 * levels below (4) and above (5) a cup's range; one colour per friendship class. */
extern uint8_t gLabListStripeColours[8][3];
extern uint8_t gLabListNameColours[6][3];
extern uint8_t gLabListFriendshipColours[6][3];

void LabListScreen_Init(void);
void LabListScreen_OnExit(void);
void LabListScreen_Update(void);
void LabListScreen_Draw(void);
void LabListScreen_Leave(void);
void LabListScreen_OnLeaveDone(void);
void LabListScreen_SetListFocus(int32_t on);
void LabListScreen_ChangeView(void);
LabChooserList* LabListScreen_GetChooserList(uint32_t mode);

/* The dialogs of the screen, built elsewhere. */
void LabBoxList_Open(void);
void LabListMenu_Open(uint8_t species, int32_t y);
void LabGroupMenu_Open(uint32_t view, uint32_t column);
void LabItemUse_PickDone(int32_t chosen);
void LabItemUse_Resume(int32_t chosen);
/* Null: the swap was cancelled. */
void LabSwapItems_Finish(LabSwapRequest* request);

#ifdef __cplusplus
}
#endif
