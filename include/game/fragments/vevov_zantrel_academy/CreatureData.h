#pragma once

/* The academy's species data page (page 10): one species' name and texts, its types, the cups and
 * editions it belongs to, its base stats as bars, how each attacking type fares against it and its
 * model. A opens the learnable moves (page 11, left button) or the evolution chart (page 12, right
 * button); B goes back to the page that opened it. The type icons serve the type chart page too. */

#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SPECIES_DATA_STATS = 6,
    SPECIES_DATA_TYPE_ICONS = 18,
    SPECIES_DATA_FACTORS = 5,
    SPECIES_DATA_DECORATIONS = 15,
    /* A factor of 10: the type does normal damage. */
    SPECIES_DATA_NEUTRAL = 10,
};

typedef struct SpeciesDataState {
    /* Updates since the page opened, input read once above 4. */
    int16_t frameCounter;
    /* 0..2 draw the chart, 3 on only the model. */
    int16_t drawStep;
    int16_t species;
    /* Base stat kinds 0..6. */
    uint8_t stats[7];
    /* Academy type indices of the first and second type. */
    uint8_t type1, type2;
    /* By attacking type index. */
    uint8_t factors[17];
    char typeTitle[64];
    UiNode* statNodes[SPECIES_DATA_STATS];
    UiNode* cursors[2];
    UiNode* book;
    UiNode* decorations[SPECIES_DATA_DECORATIONS];
    UiNode* erasers[3];
    UiNode* modelNode;
    const ImageRecord* factorImages[SPECIES_DATA_FACTORS];
    /* Left cap, middle and right cap of each of the three styles. */
    const ImageRecord* barImages[9];
    const ImageRecord* typeIcons[SPECIES_DATA_TYPE_ICONS];
    AcademyStripImage button;
} SpeciesDataState;

extern SpeciesDataState gSpeciesDataPage;

void SpeciesData_Init(void);
/* 10 while staying. */
uint16_t SpeciesData_Update(void);
void SpeciesData_Draw(void);
void SpeciesData_LoadTypeIcons(void);
/* The icon of the academy type index as a 20 x 20 rectangle; nothing for an icon not loaded. */
void SpeciesData_DrawTypeIcon(int32_t x, int32_t y, int32_t type);
void SpeciesData_DrawStatBar(int32_t x, int32_t y, int32_t width, int32_t value, int32_t maximum, int32_t style);
/* The bar of the stat the node's value names (0..5), 150 wide at the node. */
void SpeciesData_StatBarCallback(int32_t event, UiNode* node);
void SpeciesData_ModelBackground(ModelView* view, int32_t zero, DisplayCommand** cursor);
/* Tests only: 0 leaves the model view without a species to load (there is no loader thread to
 * answer the request). */
void SpeciesData_SetModelRequestsForTests(int32_t on);

#ifdef __cplusplus
}
#endif
