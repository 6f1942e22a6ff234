#pragma once

/* The creature list's header menus: sorting the table by a column, grouping it by a value of the
 * column, the name column's general actions, and the level range, transfer class and cup dialogs;
 * the type and move pickers of two columns. Every change keeps the previous grouping for B in the
 * list screen. Game thread only. */

#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_GROUP_MENU_OPTIONS 8
#define LAB_TYPE_ORDER 17
#define LAB_MOVE_PICKS 4
#define LAB_MOVE_LIST_MAX 250

/* Options of each column of each view (columns 2..8): the overlay's data. */
extern uint8_t gLabGroupMenuCounts[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS];
/* The type codes in the type picker's order: the overlay's data, zeros until it is lifted. */
extern uint8_t gLabTypeOrder[LAB_TYPE_ORDER];

typedef struct LabGroupMenu {
    uint8_t slot;
    LabOptionSelector selector;
    const char* labels[LAB_GROUP_MENU_OPTIONS];
    char buffers[LAB_GROUP_MENU_OPTIONS][64];
    uint8_t disabled[LAB_GROUP_MENU_OPTIONS];
    /* Per toggle option: 1 when choosing it turns its grouping on, 0 when off. */
    uint8_t classState[3];
    uint32_t view;
    uint32_t column;
    /* gLabPcDialogDone when the menu has closed: 1 unless another dialog follows. */
    int32_t result;
} LabGroupMenu;

typedef struct LabLevelRange {
    uint8_t slot;
    int16_t low;
    int16_t high;
    int16_t digitWidth;
    /* Three digits of low, three of high. */
    int16_t digitX[6];
    int16_t separatorX;
    /* 0..2 the digits of low, 3..5 those of high, 6 the buttons. */
    int16_t cursor;
    /* 0 group, 1 cancel grouping. */
    int16_t button;
    uint16_t phase;
} LabLevelRange;

typedef struct LabClassGroup {
    uint8_t slot;
    LabPcPromptBlock block;
    const char* labels[4];
    uint8_t disabled[4];
} LabClassGroup;

typedef struct LabCupGroup {
    uint8_t slot;
    uint8_t rulesSlot;
    uint8_t legendSlot;
    LabPcPromptBlock block;
    const char* labels[5];
    uint8_t disabled[5];
    char ruleNames[LAB_LIST_REGISTERED_RULES][24];
    const char* ruleLabels[LAB_LIST_REGISTERED_RULES];
    int32_t ruleCount;
    int16_t rulesCursor;
    uint8_t rulesDisabled[LAB_LIST_REGISTERED_RULES];
    LabOptionMask rulesMask;
    /* The rules list has the input. */
    int32_t inRules;
} LabCupGroup;

typedef struct LabTypeGroup {
    uint8_t slot;
    LabList list;
    int32_t slotsActive;
    int16_t cursor;
    uint8_t picks[2];
} LabTypeGroup;

typedef struct LabMoveGroup {
    uint8_t slot;
    LabList list;
    int32_t slotsActive;
    int16_t cursor;
    uint8_t picks[LAB_MOVE_PICKS];
    uint16_t count;
    uint8_t moves[LAB_MOVE_LIST_MAX];
    LabTween pulse;
} LabMoveGroup;

extern LabGroupMenu* gLabGroupMenu;
extern LabLevelRange* gLabLevelRange;
extern LabClassGroup* gLabClassGroup;
extern LabCupGroup* gLabCupGroup;
extern LabTypeGroup* gLabTypeGroup;
extern LabMoveGroup* gLabMoveGroup;

void LabGroupMenu_Open(uint32_t view, uint32_t column);
void LabGroupMenu_Sort(int32_t key, int32_t ascending);
/* Saves the grouping, runs the change, rebuilds, puts the cursor on top and closes the menu. */
void LabGroupMenu_Apply(void (*change)(void));
void LabLevelRange_Open(void);
void LabClassGroup_Open(void);
void LabCupGroup_Open(void);
void LabTypeGroup_Open(void);
void LabMoveGroup_Open(void);
void LabTypeGroup_Pick(void);
void LabMoveGroup_Pick(void);

/* Tests only: no menu or dialog record. */
void LabGroupMenu_ResetForTests(void);

#ifdef __cplusplus
}
#endif
