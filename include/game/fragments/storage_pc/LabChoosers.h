#pragma once

/* The chooser lists of the storage PC: each is an array of entry pointers (item pairs of the item
 * storage, or stored creatures) and the list that scrolls it. The screens that open the chooser
 * own them and make them with these inits; the chooser finds the one of its mode. Game thread
 * only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A pointer to every pair of the four item lists: 250 + 250 + 50 + 114. */
#define LAB_CHOOSER_ITEM_ENTRIES 664
#define LAB_CHOOSER_MODES 6
#define LAB_CHOOSER_VISIBLE_ROWS 7
#define LAB_CHOOSER_ROW_HEIGHT 23
#define LAB_CHOOSER_LIST_SCREEN_Y 210
#define LAB_CHOOSER_MAIL_SCREEN_Y 199

typedef struct LabChooserList {
    /* From the owner's pool; null when it had no room. */
    void** entries;
    LabList list;
} LabChooserList;

/* The list screen's two item choosers: the first for using an item (modes 0 and 1), the second
 * for holding one (mode 2). */
void LabPc_InitItemChoosers(MemPool* pool, LabChooserList* first, LabChooserList* second);
/* The mail screen's three: the stationery (mode 3), then the creatures that may receive mail
 * (mode 4) and those that hold mail (mode 5), one pointer per loaded creature each. */
void LabPc_InitMailChoosers(MemPool* pool, LabChooserList* items, LabChooserList* receivers,
                            LabChooserList* holders);
/* The chooser list of the mode; null for another mode or before its screen made it. */
LabChooserList* LabPc_GetChooserList(uint32_t mode);

/* The lists go with their screen's pool: none is found after it left. */
void LabPc_ClearChoosers(void);

/* Tests only: no chooser lists. */
void LabPc_ResetChoosersForTests(void);

#ifdef __cplusplus
}
#endif
