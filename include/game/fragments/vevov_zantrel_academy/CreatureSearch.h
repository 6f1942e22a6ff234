#pragma once

/* The academy's species search (page 8): two panels, "name" and "type"; the chosen one shrinks
 * aside while the other fades, and a list opens, the name groups or the 17 types in a 2 x 9 grid.
 * An entry chosen opens the species grid (page 9) with the search kind and the cursor; coming back
 * from it reopens the same list at once. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SPECIES_SEARCH_CHOOSING = 0,
    SPECIES_SEARCH_NAME_LIST = 1,
    SPECIES_SEARCH_TYPE_GRID = 2,
    SPECIES_SEARCH_OPENING_NAMES = 3,
    SPECIES_SEARCH_OPENING_TYPES = 4,
    SPECIES_SEARCH_CLOSING_NAMES = 5,
    SPECIES_SEARCH_CLOSING_TYPES = 6,
    SPECIES_SEARCH_NAME_ITEMS = 10,
    SPECIES_SEARCH_TYPE_ITEMS = 18,
    SPECIES_SEARCH_TYPE_ROWS = 9,
    /* Search kinds handed to page 9. */
    SPECIES_SEARCH_BY_NAME = 0,
    SPECIES_SEARCH_BY_TYPE = 1,
};

typedef struct SpeciesSearchState {
    uint16_t state;
    /* 0 name, 1 type. */
    int16_t panel;
    int16_t nameCursor;
    /* column x 9 + row. */
    int16_t typeCursor;
    int16_t typeColumn, typeRow;
    int16_t searchKind;
    AcademyStripImage nameRecord, typeRecord;
    AcademyStripImage* selected;
    AcademyStripImage* other;
    /* The selected panel's place before it moved aside. */
    float savedX, savedY;
    AcademyTextItem names[SPECIES_SEARCH_NAME_ITEMS];
    AcademyTextItem types[SPECIES_SEARCH_TYPE_ITEMS];
    int16_t nameCount, typeCount;
    UiNode* nameNode;
    UiNode* typeNode;
    UiNode* nameMarker;
    UiNode* typeMarker;
    /* "n_wi", "n_20", "t_wi", "t_20". */
    UiNode* windows[4];
    UiNode* nameList;
    UiNode* typeList;
    AcademyNodePair title;
} SpeciesSearchState;

extern SpeciesSearchState gSpeciesSearch;

void SpeciesSearch_Init(void);
uint16_t SpeciesSearch_Update(void);
void SpeciesSearch_Draw(void);
void SpeciesSearch_RefreshPanels(void);
void SpeciesSearch_NameListCallback(int32_t event, UiNode* node);
void SpeciesSearch_TypeListCallback(int32_t event, UiNode* node);

#ifdef __cplusplus
}
#endif
