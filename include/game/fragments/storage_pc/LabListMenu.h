#pragma once

/* The creature list's menu of nine actions for the current creature (group by its species or its
 * type pair, move, check, use an item, hold an item, take, swap held items, read mail) and the small
 * panels that belong only to it: check, swap items, read mail. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_LIST_MENU_OPTIONS 9

enum {
    LAB_MENU_GROUP_SPECIES = 0,
    LAB_MENU_GROUP_TYPES = 1,
    LAB_MENU_MOVE = 2,
    LAB_MENU_CHECK = 3,
    LAB_MENU_USE_ITEM = 4,
    LAB_MENU_HOLD_ITEM = 5,
    LAB_MENU_TAKE_ITEM = 6,
    LAB_MENU_SWAP_ITEMS = 7,
    LAB_MENU_READ_MAIL = 8,
};

typedef struct LabListMenu {
    uint8_t slot;
    LabOptionSelector selector;
    const char* labels[LAB_LIST_MENU_OPTIONS];
    char speciesLabel[64];
    uint8_t disabled[LAB_LIST_MENU_OPTIONS];
    /* Option 0 sets the species grouping (1) or clears it (0); option 1 the same for the type pair. */
    int32_t speciesGroupOn;
    int32_t typeGroupOn;
    /* gLabPcDialogDone when the menu has closed: 1 back to the list, 0 another dialog follows. */
    int32_t result;
    uint8_t species;
} LabListMenu;

typedef struct LabSwapItemsPanel {
    uint8_t slot;
    char text[512];
    int32_t started;
} LabSwapItemsPanel;

typedef struct LabReadMailPanel {
    uint8_t slot;
    const LabMailRecord* mail;
    char title[64];
} LabReadMailPanel;

extern LabListMenu* gLabListMenu;
extern LabSwapItemsPanel* gLabSwapItems;
extern LabReadMailPanel* gLabReadMail;

/* At (168, y), y the list cursor's row. */
void LabListMenu_Open(uint8_t species, int32_t y);
void LabMonCheck_Open(MonRecord* mon);
void LabSwapItems_Open(MonRecord* mon);
/* Null: the swap was cancelled. The request is the swap animation's from here on. */
void LabSwapItems_Finish(LabSwapRequest* request);
void LabReadMail_Open(uint8_t itemId);
/* The move action's destination dialog. */
void LabMoveDest_Open(void);

/* Tests only: no menu or panel record. */
void LabListMenu_ResetForTests(void);

#ifdef __cplusplus
}
#endif
