#pragma once

/* The academy's species grid (page 9): the species the search found as a scrolling grid of
 * portraits, six to a row. A opens the species data page (page 10) for the species under the
 * cursor, B goes back to the search; back from page 10 the grid stands as it was. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SpeciesResultsState {
    SpeciesGrid grid;
    SpeciesGrid savedGrid;
    int16_t savedNameCursor, savedTypeCursor;
    /* 1 once a species was opened: the next visit restores the grid. */
    int16_t restore;
    AcademyScroll scroll;
    AcademyScroll savedScroll;
    int16_t scrollRestore;
    AcademyNodePair title;
    AcademyStripImage button;
    AcademyStripImage arrowUp, arrowDown;
} SpeciesResultsState;

/* What page 10 shows and where it goes back to. */
typedef struct SpeciesDataLink {
    int16_t species;
    uint16_t returnPage;
    /* Its button under the cursor: 1 the left one. */
    int16_t cursor;
} SpeciesDataLink;

extern SpeciesResultsState gSpeciesResults;
extern SpeciesDataLink gSpeciesDataLink;

void SpeciesResults_Init(void);
uint16_t SpeciesResults_Update(void);
void SpeciesResults_Draw(void);
void SpeciesResults_ClearScroll(void);

#ifdef __cplusplus
}
#endif
