#pragma once

/* The academy's learnable moves page (page 11): every move the current species can learn, in three
 * scrolling columns (by level, by breeding and by machine, two moves a line), each row with the
 * details of four handheld editions (two of each generation), and a card for the move under the
 * cursor. B goes back to the species data page. The row rules (the same-type mark, the species-move
 * pairs left out) serve the move learners page too. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SPECIES_MOVES_LEVEL_ROWS = 20,
    SPECIES_MOVES_BREED_ROWS = 20,
    SPECIES_MOVES_MACHINE_ROWS = 200,
    SPECIES_MOVES_DISTINCT = 256,
    /* Columns. */
    SPECIES_MOVES_LEVEL = 0,
    SPECIES_MOVES_BREED = 1,
    SPECIES_MOVES_MACHINE = 2,
    /* A second-generation machine number above this is hidden machine n - 50. */
    SPECIES_MOVES_HIDDEN_MACHINE = 50,
    /* The card's texts: string arguments 51..58. */
    SPECIES_MOVES_CARD_TEXTS = 8,
    SPECIES_MOVES_TEXT_BYTES = 256,
    SPECIES_MOVES_PORTRAIT_BYTES = 3200,
};

/* 32 bytes. */
typedef struct SpeciesMoveRow {
    /* 0 ends the list. */
    uint8_t move;
    /* The level it is learned at in editions 1..4; 0 not by level. */
    uint8_t levels[4];
    /* Academy type index of the move's type. */
    uint8_t type;
    /* Machine numbers: 6, 7 the first generation's two editions, 8, 9 the second's. */
    uint8_t machines[4];
    /* 1: the move has the same-type bonus and one of the species' types. */
    uint8_t sameType;
    uint8_t unused11[5];
    /* Message 6 / move - 1. */
    const char* name;
    /* Level bytes of the breeding triples: the first edition pair's, the second's, the own list's. */
    uint8_t breed[3];
    uint8_t unused27[5];
} SpeciesMoveRow;

typedef struct SpeciesMoveLists {
    SpeciesMoveRow level[SPECIES_MOVES_LEVEL_ROWS];
    SpeciesMoveRow breed[SPECIES_MOVES_BREED_ROWS];
    SpeciesMoveRow machine[SPECIES_MOVES_MACHINE_ROWS];
    int16_t levelCount;
    /* The highest row used, 1-based. */
    int16_t breedCount;
    int16_t machineCount;
    /* The moves of the three lists, each once, ended by 0. */
    uint8_t distinct[SPECIES_MOVES_DISTINCT];
} SpeciesMoveLists;

typedef struct SpeciesMovesState {
    uint16_t column;
    int16_t row;
    /* In the machine column: 0 left, 1 right. */
    int16_t side;
    int16_t savedRow[3];
    /* By column: level, breeding, machine. */
    AcademyScroll scroll[3];
    int16_t distinctCount;
    /* The level and breeding lists' last rows (-1 empty) and the machine lines after the first. */
    int16_t lastRow[3];
    int16_t baseX, baseY;
    /* Where the highlight was while the column scrolls. */
    int16_t highlightX, highlightY;
    /* Draws since the page opened, up to 10. */
    int16_t frameCounter;
    int16_t species;
    /* The species' two type codes. */
    uint8_t type1, type2;
    const char* texts[5];
    UiNode* windows[3];
    UiNode* levelHeader;
    UiNode* moveHeader;
    UiNode* name;
    UiNode* description;
    UiNode* moveClass;
    UiNode* frame;
    UiNode* portraitNode;
    UiNode* book;
    AcademyNodePair title;
    /* By column: up and down arrows. */
    AcademyStripImage arrows[3][2];
    char typeName[SPECIES_MOVES_TEXT_BYTES];
    char power[SPECIES_MOVES_TEXT_BYTES];
    char pp[SPECIES_MOVES_TEXT_BYTES];
    char accuracy[SPECIES_MOVES_TEXT_BYTES];
    char cardTexts[SPECIES_MOVES_CARD_TEXTS][SPECIES_MOVES_TEXT_BYTES];
    uint8_t portrait[SPECIES_MOVES_PORTRAIT_BYTES];
    /* The portrait buffer once it holds the species' picture, else null. */
    const void* portraitPixels;
} SpeciesMovesState;

extern SpeciesMoveLists gSpeciesMoveLists;
extern SpeciesMovesState gSpeciesMoves;

/* Never for moves 237, 248 and 251; type 27 by bit 15 of its word of academy table 3, others by a
 * non-zero word of table 2. */
int32_t Move_HasSameTypeBonus(int32_t move);
/* 0 for the twelve species-move pairs the lists leave out, 1 for all others. */
int32_t Move_IsExcludedPair(int32_t species, int32_t move);

void SpeciesMoves_BuildLevelList(int32_t species);
void SpeciesMoves_BuildBreedList(int32_t species, int32_t base);
void SpeciesMoves_BuildMachineList(int32_t species);
/* Rows of the same move fill each other's empty level, machine (and type) bytes. */
void SpeciesMoves_ShareColumns(SpeciesMoveRow* a, int32_t aRows, SpeciesMoveRow* b, int32_t bRows);
/* The distinct moves of the three lists. */
int32_t SpeciesMoves_CountMoves(void);
/* The machine row holding the move, or the first empty one; null when all are used by others. */
SpeciesMoveRow* SpeciesMoves_FindMachineRow(int32_t move);
/* The lowest level of the row, 255 for none. */
uint8_t SpeciesMoves_LowestLevel(const SpeciesMoveRow* row);

/* The three lists of the species (breeding from its chain's first stage), their columns shared
 * in the page's order; the distinct moves. */
int32_t SpeciesMoves_BuildAll(int32_t species);

void SpeciesMoves_Init(void);
/* 11 while staying, 10 back. */
uint16_t SpeciesMoves_Update(void);
void SpeciesMoves_Draw(void);
void SpeciesMoves_SelectLevel(void);
void SpeciesMoves_SelectBreed(void);
void SpeciesMoves_SelectMachine(void);
void SpeciesMoves_SetHeader(void);
void SpeciesMoves_SetCard(const SpeciesMoveRow* row);
void SpeciesMoves_FormatLevels(const SpeciesMoveRow* row);
void SpeciesMoves_FormatBreed(const SpeciesMoveRow* row);

#ifdef __cplusplus
}

static_assert(sizeof(SpeciesMoveRow) == 32 && offsetof(SpeciesMoveRow, type) == 5 &&
                  offsetof(SpeciesMoveRow, machines) == 6 && offsetof(SpeciesMoveRow, sameType) == 10 &&
                  offsetof(SpeciesMoveRow, name) == 16 && offsetof(SpeciesMoveRow, breed) == 24,
              "the learnable move row");
#endif
