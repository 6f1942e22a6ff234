#pragma once

/* What the storage PC's item screens and prompts ask about an item pair, in the pair's own
 * numbering (first generation when LabStorage_IsGen1Item says so, else second): the kinds it
 * belongs to (filter bits), the move a machine teaches, whether it does anything to a creature and
 * what, whether it is ever used up, merging its stacks, whether the place it would go is full and
 * its description lines. LabItem_UseOn assumes LabItem_CanUseOn answered 1 for the same creature
 * and item: every caller asks first. Game thread only. */

#include "game/fragments/storage_library/LabStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Filter bits: each names some ids of each numbering. */
enum {
    /* Never used up: hidden-technique machines and key items. */
    LAB_ITEM_KEEPS = 0x0001,
    LAB_ITEM_MACHINE = 0x0002,
    /* Second numbering: every id 1..242 and 250 that is no key item. */
    LAB_ITEM_ORDINARY = 0x0004,
    LAB_ITEM_LEVEL = 0x0008,
    /* Stat experience of HP, attack, defence, speed, special: 0x0010 << stat. */
    LAB_ITEM_STAT_HP = 0x0010,
    LAB_ITEM_STAT_SPECIAL = 0x0100,
    LAB_ITEM_PP_UP = 0x0200,
    /* Evolution items of kinds 2..7: 0x0400 << (kind - 2). */
    LAB_ITEM_EVOLVE_2 = 0x0400,
    LAB_ITEM_EVOLVE_6 = 0x4000,
    LAB_ITEM_EVOLVE_7 = 0x8000,
};

#define LAB_ITEM_STAT_STEP 2560
#define LAB_ITEM_STAT_MAX 25600

/* The move a machine teaches; 0 for every other item. */
uint8_t LabItem_GetMachineMove(const uint8_t* pair);
/* Ids of the never-used-up bit in each numbering. */
int32_t LabItem_IsGen1KeyItem(int32_t id);
int32_t LabItem_IsGen2KeyItem(int32_t id);
/* Whether the item has any of the bits. */
int32_t LabItem_MatchesFilter(const uint8_t* pair, uint32_t bits);
/* Whether using the item on the creature would change it. */
int32_t LabItem_CanUseOn(const LabMonSlot* slot, const uint8_t* pair);
/* Applies the item and uses one unit; a PP-up acts on move gLabPcMoveIndex. */
void LabItem_UseOn(LabMonSlot* slot, uint8_t* pair);
/* One unit less (a pair reaching 0 leaves its list), unless the item is never used up. */
void LabItem_ConsumeOne(uint8_t* pair);
/* Every pair of the list with the item of pair index joined into full stacks of 99 in place of
 * the first; the list never gains pairs. */
void LabStorage_MergeStacks(uint32_t list, uint32_t index);
/* Whether the destination of LabMon_TakeHeldItem cannot take the item: a mailbox that is full, an
 * item list without room for one more; 0 for other destinations. */
int32_t LabPc_IsItemDestinationFull(uint32_t destination, uint8_t id);
/* A machine: its move's name, type and PP on line y1, power and accuracy on y2; any other item:
 * its description at (x1, y1). */
void LabItem_DrawDescription(const uint8_t* pair, int32_t y1, int32_t y2, int32_t x1, int32_t x2, int32_t x3,
                             int32_t x4);

#ifdef __cplusplus
}
#endif
