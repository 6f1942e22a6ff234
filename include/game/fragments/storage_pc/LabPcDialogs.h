#pragma once

/* The small dialogs that the storage PC's sub-screens open over their panes: where an item taken
 * from a creature goes, which item list or box a pane shows, how many items move, how an item list
 * is sorted, the creature info panel for viewing or releasing, the evolution panel after an item,
 * and where a creature's held item goes before it receives mail. Each opener clears
 * gLabPcDialogDone and answers its address; the last closing sets it again. Game thread only. */

#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boxes of the largest source (the game save's). */
#define LAB_MAX_BOXES_PER_SOURCE 14

/* gLabQtyState. */
enum {
    LAB_QTY_NONE = 0,
    LAB_QTY_CHOOSING = 1,
    /* Chosen; the screen picks the target row. */
    LAB_QTY_CHOSEN = 2,
};

/* The by-type orders of the two numberings' item ids (a list of ids, position 1 first): the
 * overlay's data, zeros until it is lifted. */
#define LAB_ITEM_TYPE_ORDER 250
extern uint8_t gLabItemTypeOrder[2][LAB_ITEM_TYPE_ORDER];

extern uint32_t gLabQtyState;
extern uint8_t gLabQtyChosen;

typedef struct LabTakeItem {
    uint8_t menuSlot;
    uint8_t eraseSlot;
    LabPcPromptBlock menu;
    LabPcPromptBlock erase;
    const char* labels[5];
    const char* eraseLabels[2];
    uint8_t codes[5];
    uint8_t count;
    uint8_t disabled[5];
    uint8_t item;
    /* The menu takes no input while the erase question is open. */
    uint8_t asking;
    int32_t erased;
    int32_t stored;
    int32_t destination;
    char title[128];
    char eraseTitle[128];
    char pcLabel[64];
} LabTakeItem;

typedef struct LabQtyChooser {
    uint8_t slot;
    uint8_t qty;
    uint8_t maxQty;
    int16_t x;
    int16_t y;
    int16_t signX;
    int16_t unitsX;
    int16_t tensX;
    /* 1 units, 0 tens. */
    int16_t digit;
    uint16_t bob;
    LabCallback onChosen;
} LabQtyChooser;

typedef struct LabListChooser {
    uint8_t slot;
    uint8_t side;
    LabOptionSelector selector;
    const char* labels[4];
    uint8_t disabled[4];
} LabListChooser;

typedef struct LabSortPrompt {
    uint8_t slot;
    uint32_t list;
    /* The pane's list: its cursor follows the pair it was on. */
    LabList* pane;
    LabPcPromptBlock block;
    const char* labels[2];
    char title[128];
} LabSortPrompt;

typedef struct LabBoxChooser {
    uint8_t side;
    uint8_t sourceSlot;
    uint8_t listSlot;
    int32_t sourceFocus;
    int16_t source;
    LabOptionMask mask;
    uint8_t disabled[3];
    const char* labels[3];
    uint16_t labelWidth;
    int16_t countX;
    int16_t columnX;
    /* The cartridge's boxes in list A, the game save's in list B. */
    LabTwoListMenu menu;
    const char* names[2][LAB_MAX_BOXES_PER_SOURCE];
    uint8_t boxDisabled[2][LAB_MAX_BOXES_PER_SOURCE];
} LabBoxChooser;

extern LabTakeItem* gLabTakeItem;
extern LabQtyChooser* gLabQtyChooser;
extern LabListChooser* gLabListChooser;
extern LabSortPrompt* gLabSortPrompt;
extern LabBoxChooser* gLabBoxChooser;

int32_t* TakeItem_Open(uint8_t item);
int32_t* LabPc_OpenEvolution(uint32_t kind);
int32_t* ItemListChooser_Open(uint32_t side, const uint32_t shownLists[2], const char* pcLabel);
void ItemListChooser_DrawDescription(void);
int32_t* QtyChooser_Open(uint32_t side, int16_t rowY, uint8_t maxQty, LabCallback onChosen);
int32_t* ItemSortPrompt_Open(uint32_t list, LabList* paneList, const char* pcLabel);
/* Sorts the prompt's list (by name, or by type); the pane's cursor stays on its pair. */
void ItemList_Sort(int32_t byName);
/* The same on a list and pane of the caller's. */
void ItemList_SortList(uint32_t list, LabList* pane, int32_t byName);
/* Pane values {source, box}. */
int32_t* BoxChooser_Open(uint32_t side, const uint8_t paneA[2], const uint8_t paneB[2]);
int32_t* LabPc_OpenMonInfo(LabMonSlot* slot, uint32_t kind);
int32_t* MailStoreHeld_Open(void);

/* Tests only: every dialog closed, no record kept. */
void LabPcDialogs_ResetForTests(void);

#ifdef __cplusplus
}
#endif
