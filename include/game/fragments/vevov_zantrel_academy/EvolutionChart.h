#pragma once

/* The academy's evolution chart (page 12): the family of the species the species data page shows.
 * What the academy's frame asks of it every frame: its portraits advance while it has them. */

#include <stdint.h>

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    EVOLUTION_CHART_SLOTS = 8,
    /* Members after the first stage; members[7] counts them. */
    EVOLUTION_CHART_MAX_EVOLVED = 6,
    EVOLUTION_CHART_COUNT_SLOT = 7,
    EVOLUTION_CHART_WINDOWS = 6,
    EVOLUTION_CHART_ARROWS = 8,
    EVOLUTION_CHART_KINDS = 8,
};

/* Where window i was drawn this frame; index is i + 1, 0 when not drawn. */
typedef struct EvolutionChartPlace {
    int16_t index;
    int16_t x, y;
} EvolutionChartPlace;

/* How a member is reached, as the species' evolution list holds it. */
typedef struct EvolutionChartStep {
    uint8_t method;
    uint8_t parameter;
    uint8_t species;
} EvolutionChartStep;

typedef struct EvolutionChartState {
    uint16_t chartKind;
    uint16_t firstStage;
    /* Slot 0 the first stage, 1..6 the evolved species in the order found, 7 their count. */
    uint16_t members[EVOLUTION_CHART_SLOTS];
    /* Entry k (1..6): how member k is reached. */
    EvolutionChartStep evolutions[EVOLUTION_CHART_SLOTS];
    PortraitSet* portraits;
    ModelLoader* loader;
    EvolutionChartPlace places[EVOLUTION_CHART_WINDOWS];
    UiNode* windows[EVOLUTION_CHART_WINDOWS];
    UiNode* names[EVOLUTION_CHART_WINDOWS];
    UiNode* data[EVOLUTION_CHART_WINDOWS];
    /* cond[0] is always null. */
    UiNode* conditions[EVOLUTION_CHART_WINDOWS + 1];
    /* The layout's arrows in the order bound, then those of "on_1" and "on_2". */
    AcademyNodeFx arrows[EVOLUTION_CHART_ARROWS];
    uint32_t arrowNames[EVOLUTION_CHART_ARROWS];
    AcademyNodeFx onArrows[2];
    UiNode* onNodes[2];
    AcademyNodePair pair;
    InlineImageSlot inlineImages[2];
    char levels[2][8];
    char typeTitle[64];
} EvolutionChartState;

extern EvolutionChartState gEvolutionChart;

/* Adds the species' evolutions to the members depth first, each followed by its own; a family
 * stops growing at six evolved species. */
void EvolutionChart_CollectFamily(int32_t species);

void EvolutionChart_Init(void);
/* 12 to stay, 10 once B is pressed with every portrait rendered. */
uint16_t EvolutionChart_Update(void);
void EvolutionChart_Draw(void);
/* The frame's step: the portraits render while the set exists. */
void EvolutionChart_Tick(void);
/* The portraits' size by chart kind; false (and -1, -1) above kind 6. */
bool EvolutionChart_PortraitSize(int32_t kind, int32_t* width, int32_t* height);
/* A 16-bit portrait of the current chart kind at (x, y), in strips of at most 4096 bytes. */
void EvolutionChart_DrawPortrait(int32_t x, int32_t y, const uint16_t* pixels);
void EvolutionChart_PlaceCallback(int32_t event, UiNode* node);
void EvolutionChart_DataCallback(int32_t event, UiNode* node);
void EvolutionChart_BackgroundCallback(PortraitEntry* entry);

#ifdef __cplusplus
}

static_assert(sizeof(EvolutionChartStep) == 3, "an evolution entry");
#endif
