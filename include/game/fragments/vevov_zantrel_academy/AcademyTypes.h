#pragma once

/* The academy's type pages: the type chart (page 16), 17 attacking types against 17 defending ones
 * with a pair view of the type pairs a defending type comes in; the species of one type or one
 * pair (page 17) and the moves of one type (page 18), which the chart's C buttons open. B on the
 * chart goes back to the library menu, which resets it; pages 17 and 18 go back to the chart. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    TYPE_CHART_TYPES = 17,
    /* TypeChartState.view */
    TYPE_CHART_VIEW = 0,
    TYPE_CHART_PAIR_VIEW = 3,
    TYPE_CHART_PAIR_COLUMNS = 7,
    TYPE_SPECIES_MAX = 252,
    TYPE_MOVES_ENTRIES = 250,
    TYPE_MOVES_MARKER = 254,
    TYPE_MOVES_EMPTY = 255,
    TYPE_TITLE_BYTES = 128,
};

typedef struct TypePair {
    uint8_t first, second;
} TypePair;

typedef struct TypeChartState {
    uint16_t view;
    /* Chart column 0..16, or pair column 0..6 in the pair view. */
    int16_t column;
    int16_t row;
    /* The chart column the pair view was opened from. */
    int16_t rememberedColumn;
    int16_t firstPair;
    int16_t pairCount;
    TypePair pairs[TYPE_CHART_TYPES];
    /* [attacking][defending] in tenths. */
    int16_t factors[TYPE_CHART_TYPES][TYPE_CHART_TYPES];
    /* Species by the type indices of their two types, both ways round. */
    int16_t pairCounts[TYPE_CHART_TYPES][TYPE_CHART_TYPES];
    int16_t scrollX;
    int16_t width;
    /* Images 1, 3 and 5 of group 179. */
    const ImageRecord* marks[3];
    UiNode* chartNode;
    UiNode* onOff;
    AcademyStripImage arrowLeft, arrowRight;
    AcademyNodePair pair;
} TypeChartState;

typedef struct TypeSpeciesState {
    /* Ended by -1. */
    int16_t species[TYPE_SPECIES_MAX + 1];
    int16_t count;
    /* Type indices; equal for one type. */
    uint8_t type1, type2;
    SpeciesGrid grid;
    char title[TYPE_TITLE_BYTES];
    AcademyScroll scroll;
    AcademyStripImage arrowUp, arrowDown;
    AcademyNodePair pair;
} TypeSpeciesState;

/* 255 an empty cell, 254 the heading of the flagged moves, 0 the end. */
typedef struct TypeMoveEntry {
    uint8_t move;
    uint8_t type;
    uint8_t flagged;
} TypeMoveEntry;

typedef struct TypeMovesState {
    TypeMoveEntry entries[TYPE_MOVES_ENTRIES];
    uint8_t order[TYPE_MOVES_ENTRIES];
    int16_t type;
    int16_t flaggedCount;
    /* Entries before the end, and those of them that are moves. */
    int16_t span;
    int16_t moveCount;
    int16_t targetRow;
    AcademyScroll scroll;
    int16_t windowX, windowY, windowWidth, windowHeight;
    UiNode* heading;
    AcademyStripImage arrowUp, arrowDown;
    AcademyNodePair pair;
} TypeMovesState;

extern TypeChartState gTypeChartPage;
extern TypeSpeciesState gTypeSpecies;
extern TypeMovesState gTypeMoves;

void TypeChart_Init(void);
/* 16 while staying, 17 or 18 by the C buttons, 7 on B from the chart. */
uint16_t TypeChart_Update(void);
void TypeChart_Draw(void);
void TypeChart_Reset(void);
void TypeChart_NodeCallback(int32_t event, UiNode* node);
void TypeChart_BuildPairs(int32_t type);
/* A bar of the overlay's texture in the colour word (R in the top byte). */
void TypeChart_DrawBar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

void TypeSpecies_BuildType(int32_t type);
void TypeSpecies_BuildPair(int32_t first, int32_t second);
void TypeSpecies_Init(void);
/* 17 while staying, 16 back. */
uint16_t TypeSpecies_Update(void);
void TypeSpecies_Draw(void);

void TypeMoves_Build(int32_t type);
void TypeMoves_Init(void);
/* 18 while staying, 16 back. */
uint16_t TypeMoves_Update(void);
void TypeMoves_Draw(void);

#ifdef __cplusplus
}

static_assert(sizeof(TypeMoveEntry) == 3, "the type move entry");
#endif
