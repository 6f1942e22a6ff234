#pragma once

/* The academy's library (page 7): six reference topics as a 2 x 3 grid of pulsing icons with
 * labels, a help line and the title bar. A opens the topic's page after resetting it, B goes back
 * to the entrance. The topic is kept while the academy runs. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* Topics: items, species, moves, types, breeding, documents. */
    ACADEMY_TOPIC_ITEMS = 0,
    ACADEMY_TOPIC_SPECIES = 1,
    ACADEMY_TOPIC_MOVES = 2,
    ACADEMY_TOPIC_TYPES = 3,
    ACADEMY_TOPIC_BREEDING = 4,
    ACADEMY_TOPIC_DOCUMENTS = 5,
    ACADEMY_TOPIC_COUNT = 6,
};

typedef struct AcademyLibraryMenuState {
    uint16_t topic;
    /* A 16-bit angle, a sixteenth of a turn a frame. */
    uint16_t iconPhase;
    /* Updates of the page, up to 4. */
    int16_t frameCounter;
    UiNode* help;
    AcademyGrowBox helpBox;
    /* By topic. */
    UiNode* cursors[ACADEMY_TOPIC_COUNT];
    UiNode* labels[ACADEMY_TOPIC_COUNT];
    AcademyStripImage icons[ACADEMY_TOPIC_COUNT];
    AcademyNodePair title;
} AcademyLibraryMenuState;

extern AcademyLibraryMenuState gAcademyLibraryMenu;

void AcademyLibraryMenu_Init(void);
/* 7 while staying, 1 on B, the topic's page on A. */
uint16_t AcademyLibraryMenu_Update(void);
/* An empty text pass; the frame draws the layouts. */
void AcademyLibraryMenu_Draw(void);
void AcademyLibraryMenu_AnimateIcons(void);
void AcademyLibraryMenu_RefreshTexts(void);
/* The library opens on its species topic. */
void AcademyLibraryMenu_SelectSpecies(void);
/* This frame's input for the current topic: a move of the cursor (cue 1), or with no direction of
 * the topic's A to open the topic's page after its reset (cue 191); the page to open, 0 for none. */
uint16_t AcademyLibraryMenu_HandleTopic(void);

#ifdef __cplusplus
}
#endif
