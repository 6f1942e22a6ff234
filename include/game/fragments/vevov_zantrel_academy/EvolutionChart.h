#pragma once

/* The academy's evolution chart (page 12): the family of the species the species data page shows.
 * What the academy's frame asks of it every frame: its portraits advance while it has them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    EVOLUTION_CHART_SLOTS = 8,
    /* Members after the first stage; members[7] counts them. */
    EVOLUTION_CHART_MAX_EVOLVED = 6,
    EVOLUTION_CHART_COUNT_SLOT = 7,
};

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
} EvolutionChartState;

extern EvolutionChartState gEvolutionChart;

/* Adds the species' evolutions to the members depth first, each followed by its own; a family
 * stops growing at six evolved species. */
void EvolutionChart_CollectFamily(int32_t species);

void EvolutionChart_Tick(void);

#ifdef __cplusplus
}

static_assert(sizeof(EvolutionChartStep) == 3, "an evolution entry");
#endif
