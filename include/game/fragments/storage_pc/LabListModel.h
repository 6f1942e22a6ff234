#pragma once

/* The model behind the storage PC's creature list: which stored creatures are entries (those of
 * the listed boxes; with a first-generation cartridge only those that could live there), the
 * groupings that narrow them, the sort orders, the rebuild that keeps the creature under the cursor
 * in place and the saved copy of a grouping that the list screen restores. The list screen's menus
 * set the values and call these. Game thread only. */

#include "game/core/BattleRules.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/storage_library/LabStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Grouping bits, tested in this order. */
enum {
    LAB_GROUP_LEVEL = 0x001,
    LAB_GROUP_MOVES = 0x002,
    LAB_GROUP_TYPE = 0x004,
    LAB_GROUP_TYPE_PAIR = 0x008,
    LAB_GROUP_SPECIES = 0x010,
    LAB_GROUP_CUP = 0x020,
    LAB_GROUP_GENDER = 0x040,
    LAB_GROUP_SHINY = 0x080,
    LAB_GROUP_VIRUS = 0x100,
    LAB_GROUP_TRANSFER = 0x200,
    LAB_GROUP_MAIL = 0x400,
    LAB_GROUP_LAST = LAB_GROUP_MAIL,
    /* hiddenReason: the current creature is not even a candidate. */
    LAB_HIDDEN_NOT_LISTED = 0x800,
};

/* Sort keys. */
enum {
    LAB_SORT_NONE = 0,
    LAB_SORT_LEVEL = 1,
    /* 2..7: HP, attack, defence, special attack, special defence, speed. */
    LAB_SORT_SPECIES = 8,
    LAB_SORT_DEX = 9,
    LAB_SORT_PLACE = 10,
    LAB_SORT_TRAINER_ID = 11,
    LAB_SORT_LIST_ORDER = 12,
    LAB_SORT_FRIENDSHIP = 13,
    LAB_SORT_NICKNAME = 14,
    LAB_SORT_TRAINER_NAME = 15,
    LAB_SORT_HELD_ITEM = 16,
    LAB_SORT_KEYS = 17,
};

#define LAB_LIST_VISIBLE_ROWS 14
#define LAB_LIST_STANDARD_CUPS 3
#define LAB_LIST_REGISTERED_RULES 8
/* The species grouping's value for eggs. */
#define LAB_LIST_EGGS 253
#define LAB_LIST_NO_TYPE 255

typedef struct LabListFilter {
    uint16_t bits;
    /* Taken in either order. */
    uint8_t levelLow;
    uint8_t levelHigh;
    uint8_t species;
    uint8_t typePair[2];
    /* LAB_LIST_NO_TYPE: none. */
    uint8_t types[2];
    /* 0 ends the list. */
    uint8_t moves[4];
    /* 0 none, 1 male, 2 female. */
    uint8_t gender;
    /* 1 infected, 2 cured. */
    int32_t virus;
    /* 0 movable to a first-generation cartridge as it is, 1 after forgetting moves, 2 not movable. */
    int32_t transferClass;
    /* 0..2 the standard cups, then the registered rule sets. */
    uint32_t cup;
    /* The name colouring's bounds. */
    uint8_t colourLevelLow;
    uint8_t colourLevelHigh;
} LabListFilter;

typedef struct LabListState {
    LabListFilter filter;
    int32_t sortKey;
    int32_t sortAscending;
    LabListFilter savedFilter;
    int32_t savedSortKey;
    int32_t savedSortAscending;
    int16_t savedCursor;
    int16_t savedTop;
    int32_t savedScroll;
    int32_t restoring;
    int32_t hasSaved;
    /* The genders in the order of the gender menu. */
    uint8_t genderChoices[3];
    /* Why the current creature dropped out at the last rebuild: the grouping bit that removed it,
     * LAB_HIDDEN_NOT_LISTED, or 0. */
    uint16_t hiddenReason;
    /* Some stored creature is infected or cured. */
    int32_t virusSeen;
    /* The direction the comparators read. */
    int32_t comparatorAscending;
} LabListState;

/* The standard cups' rule sets and the game save's registered ones. */
typedef struct LabListRules {
    const BattleRules* standard[LAB_LIST_STANDARD_CUPS];
    int32_t registeredCount;
    BattleRules registered[LAB_LIST_REGISTERED_RULES];
} LabListRules;

/* Room for every creature read; null until loaded. */
extern LabMonSlot** gLabListEntries;
extern uint16_t gLabListCount;
extern LabListState gLabListState;
extern LabListRules* gLabListRules;
/* The list screen's table, its mode (0 browse; the other modes are the list screen's and its
 * dialogs'), and its request for frames of redraw of the saved-grouping mark. */
extern LabList gLabList;
extern uint32_t gLabListMode;
extern int32_t gLabListMarkRedraw;

/* Takes the entries and rules from the pool, resets the grouping and sort, builds the entries with
 * the virus scan, makes the first the current creature and reads the rules. */
void LabList_Load(MemPool* pool);
void LabList_ResetFilter(void);
void LabList_ResetFilterAndSort(void);
/* No grouping and no sort. */
int32_t LabList_IsPlain(void);
/* Every candidate in slot order; with scan, also notes whether some creature has the virus. */
void LabList_BuildEntries(int32_t scan);
void LabList_SetFilterBits(uint32_t mask, int32_t on);

/* What the menus show as chosen. */
int32_t LabList_HasLevelGrouping(void);
int32_t LabList_HasMoveGrouping(void);
int32_t LabList_HasTypeGrouping(void);
int32_t LabList_HasShinyGrouping(void);
int32_t LabList_HasMailGrouping(void);
int32_t LabList_IsSpeciesGrouped(int32_t species);
int32_t LabList_IsTypePairGrouped(int32_t a, int32_t b);
/* i: the gender menu's option 0..2. */
int32_t LabList_IsGenderGrouped(int32_t i);
int32_t LabList_IsVirusGrouped(int32_t virus);
int32_t LabList_IsClassGrouped(int32_t transferClass);
void LabList_PickGender(int32_t i);

void LabList_SetSort(int32_t key, int32_t ascending);
/* The same, and sorts at once when there are two or more entries. */
void LabList_SetSortAndApply(int32_t key, int32_t ascending);
/* Key 0 leaves the order; a key above 16 sorts as key 1. Equal keys keep the slots' order. */
void LabList_Sort(int32_t key, int32_t ascending);

/* The test of one grouping bit. */
int32_t LabList_Matches(uint32_t bit, const LabMonSlot* slot);
/* Keeps, in order, those of the first count entries that pass; how many remain. */
uint16_t LabList_ApplyGrouping(uint32_t bit, uint16_t count);
/* -1 when absent. */
int32_t LabList_IndexOf(const LabMonSlot* slot);
/* Rebuilds the entries with the grouping and sort and keeps the cursor row on the current creature
 * (or on its place); whether the current creature is still an entry, or was none before. */
int32_t LabList_Rebuild(void);
/* After a held item changed: only when the entries are sorted by held item. */
void LabList_RebuildIfItemSort(void);
void LabList_SaveGrouping(void);
/* Without a saved grouping nothing. */
void LabList_RestoreGrouping(void);
void LabList_SetHasSaved(int32_t on);

/* Tests only: every global of the list model cleared. */
void LabList_ResetForTests(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(LabListFilter) == 32 && offsetof(LabListFilter, virus) == 16 &&
                  offsetof(LabListFilter, cup) == 24 && offsetof(LabListFilter, colourLevelLow) == 28,
              "the list filter");
static_assert(sizeof(LabListRules) == 576, "the list's rule sets");
#endif
