#pragma once

/* The storage PC's item arrange screen: two panes, each showing one of the four item lists (the
 * cartridge's bag, its PC items, the game save's two item boxes), and a column of five commands
 * between them (choose a list, view or move a stack, reorder, swap, sort). A second-generation
 * bag is one list grouped in four pockets that constrain where a stack may go. Every change is made
 * to the item model in memory and marked per list. Game thread only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_ITEM_SCREEN_POOL 0x14000
#define LAB_ITEM_SCREEN_ROWS 8

/* The commands of the middle column. */
enum {
    LAB_ITEM_CHOOSE_LIST = 0,
    LAB_ITEM_MOVE = 1,
    LAB_ITEM_REORDER = 2,
    LAB_ITEM_SWAP = 3,
    LAB_ITEM_SORT = 4,
};

typedef struct LabItemScreen {
    /* The pane with the cursor: 0 left, 1 right. */
    uint8_t side;
    uint32_t menuFocus;
    int16_t command;
    /* The item list (0..3) of each pane; never the same in both. */
    int32_t list[2];
    LabList paneList[2];
    /* The title of list 1: the cartridge player's PC. */
    char pcTitle[64];
    /* Input waits while it is not 0. */
    uint8_t blocked;
    /* A pane shows an empty insertion row. */
    int32_t gap[2];
    int16_t arrangeIndex;
    /* While a stack moves into the pocketed bag: the insertion rows its pocket allows. */
    int16_t pocketFirst;
    int16_t pocketLast;
    /* Image group of the pocket icons. */
    int16_t pocketImages;
    MemPool* pool;
} LabItemScreen;

/* Null while the screen is not running. */
extern LabItemScreen* gLabItemScreen;

void LabItemScreen_Init(void);
void LabItemScreen_OnExit(void);
void LabItemScreen_Update(void);
void LabItemScreen_Draw(void);
void LabItemScreen_BeginMove(void);
void LabItemScreen_StartMove(void);
void LabItemScreen_SetGap(uint32_t pane, int32_t on);
/* The pair at the pane's cursor (1), top row (0) or the reorder's first pick (3); null for none. */
uint8_t* LabItemScreen_PairAt(uint32_t which, uint32_t pane);
/* Whether the pair at the cursor may not go to the other pane's game-save item box. */
int32_t LabItemScreen_IsBound(void);
/* Whether the pane's list holds a pair of the pocket section (0 items .. 3 key items). */
int32_t LabItemScreen_ListHasPocket(uint32_t pane, uint32_t section);
/* Whether a swap would bring a machine of the bag to 100 or more. */
int32_t LabItemScreen_SwapOverflows(void);
void LabItemScreen_JumpToPocket(uint32_t pane, uint32_t section);
/* The pocket section the pocket mark lights. */
uint32_t LabItemScreen_CurrentSection(void);
int32_t LabItemScreen_IsRowMarked(uint32_t pane, int32_t row);
/* The pocket section of an item in the bag of the Lab's cartridge (always items for a first-generation
 * one). */
uint32_t LabItemScreen_SectionOf(const uint8_t* pair);

#ifdef __cplusplus
}
#endif
