#pragma once

/* The academy's species by type and its scrolling species grids. The type lists are built at the
 * overlay's start: one list of species for each of the 17 types in the academy's order, in the
 * order of the game's species list. A grid shows species as cells, each an 80 x 60 picture rendered
 * once (a gradient, the species' 40 x 40 icon and its name) and copied to the screen wherever the
 * cell is; it keeps a cursor, scrolls a row at a time a few pixels a frame, renders the rows that
 * come into view through loaders the frame runs and frees the cells that leave it. */

#include "game/core/RenderTargets.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_TYPE_COUNT = 17,
    /* Academy_TypeIndex of a code that is not in the table. */
    ACADEMY_TYPE_UNKNOWN = 17,
    ACADEMY_TYPE_TEXT_COUNT = 20,
    /* Every list may hold every species and its end. */
    ACADEMY_TYPE_LIST_ENTRIES = ACADEMY_TYPE_COUNT * 252,
    ACADEMY_LIST_END = -1,
    SPECIES_GRID_KIND = 4,
    SPECIES_GRID_CELLS = 36,
    SPECIES_GRID_CELL_WIDTH = 80,
    SPECIES_GRID_CELL_HEIGHT = 60,
    /* A cell's picture is copied in three strips of 20 rows. */
    SPECIES_GRID_STRIP_ROWS = 20,
    /* Bytes of one 40 x 40 16-bit icon. */
    SPECIES_GRID_ICON_BYTES = 3200,
    /* Input modes: the cursor, paging with the d-pad, paging with the C buttons. */
    SPECIES_GRID_CURSOR = 0,
    SPECIES_GRID_PAGE_DPAD = 1,
    SPECIES_GRID_PAGE_C = 2,
    /* The overlay's loaders: the top row's, the bottom row's, the default full load's and three more
     * that pages set up with tags of their own. */
    SPECIES_LOADER_TOP = 0,
    SPECIES_LOADER_BOTTOM = 1,
    SPECIES_LOADER_DEFAULT = 2,
    SPECIES_LOADER_COUNT = 6,
};

typedef struct SpeciesGridCell {
    /* 1 used, 0 free. */
    int16_t state;
    int16_t column;
    int16_t x, y;
    int16_t species;
    uint8_t unused[6];
    /* 80 x 60, 16-bit. */
    FrameImage* picture;
} SpeciesGridCell;

/* 2,536 bytes, owned by the page: the page fills it from a template, then calls an init. */
typedef struct SpeciesGrid {
    /* SPECIES_GRID_KIND for a working grid. */
    int32_t kind;
    int32_t x, y;
    int16_t width, height;
    /* Pixels, 0 or negative. */
    int32_t scrollPos;
    int32_t scrollTarget;
    int16_t column;
    /* The cursor's row inside the window, and in the list. */
    int16_t windowRow;
    int16_t row;
    int16_t moving;
    int16_t speed;
    int16_t mode;
    /* Ended by a negative entry. */
    const int16_t* list;
    int32_t count;
    int32_t columnWidth, rowHeight;
    int32_t columns;
    int32_t lastRow;
    int32_t cellX, cellY;
    /* The cursor rows of the window are 0..visibleRows. */
    int16_t visibleRows;
    /* Rows kept below the window besides the visible ones. */
    int16_t extraRows;
    int16_t maxRow;
    int16_t maxScroll;
    /* The list row of the top row of cells. */
    int16_t firstRow;
    int16_t loadRows;
    int16_t cellCount;
    /* The window's top edge, from y. */
    int16_t windowTop;
    SpeciesGridCell cells[SPECIES_GRID_CELLS];
    /* The rest of the page's template. */
    uint8_t pageData[1576];
} SpeciesGrid;

/* Renders the cells of rows of a grid's list in the frame after it was set. */
typedef struct SpeciesGridLoader {
    uint32_t tag;
    SpeciesGrid* grid;
    const int16_t* first;
    int16_t columns;
    int16_t rows;
    int16_t y;
    int16_t rowStep;
    int16_t active;
} SpeciesGridLoader;

/* The 17 lists one after the other, each ended by ACADEMY_LIST_END. */
extern int16_t gAcademyTypeLists[ACADEMY_TYPE_LIST_ENTRIES];
extern SpeciesGridLoader gSpeciesGridLoaders[SPECIES_LOADER_COUNT];

/* Builds gAcademyTypeLists. */
void Academy_BuildTypeLists(void);
/* The index of the code in the academy's type order (first match), ACADEMY_TYPE_UNKNOWN when absent. */
int16_t Academy_TypeIndex(int16_t code);
/* 0 for an index past the table. */
uint16_t Academy_TypeCode(int32_t index);
/* The name of the type index (message group 12 by the overlay's text indices); null for an index
 * past them or while they are not lifted. */
const char* Academy_TypeName(int32_t index);
/* The start of list n of a run of `words` entries of lists each ended by ACADEMY_LIST_END; an empty
 * list when the run ends before list n's end mark; null for null lists. */
const int16_t* Academy_SkipLists(const int16_t* lists, uint32_t words, uint16_t n);
/* The species' two group codes (high and low nibble); 0 for a species without gender whose groups
 * are not 13 and neither of them 15. */
uint8_t Academy_GetSpeciesGroups(int32_t species);

void SpeciesGrid_Init(SpeciesGrid* grid, const int16_t* list, SpeciesGridLoader* loader, uint32_t tag);
/* With the default loader, tag "ICAL". */
void SpeciesGrid_InitDefault(SpeciesGrid* grid, const int16_t* list);
/* Once a frame first in the page's update: -1 when it used this frame's input (the page then reads
 * none), else 0. */
int32_t SpeciesGrid_Update(SpeciesGrid* grid);
/* Every used cell's picture at its place; the page sets a scissor around the window first. */
void SpeciesGrid_Draw(SpeciesGrid* grid);

/* The frame's part: every loader idle (at the frame loop's start); the set loaders' cells rendered
 * (before the frame begins drawing); their heap regions released (after the frame is handed over). */
void SpeciesGrid_ResetLoaders(void);
void SpeciesGrid_RunLoaders(void);
void SpeciesGrid_ReleaseLoaders(void);

#ifdef __cplusplus
}

static_assert(sizeof(SpeciesGridCell) == 24, "the grid cell");
static_assert(sizeof(SpeciesGrid) == 2536, "the species grid");
#endif
