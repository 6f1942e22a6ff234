#pragma once

/* The academy's front page (page 1): two choices side by side, the hall on the left and the
 * library on the right, a help line under them and the title bar; B leaves the academy after a
 * short wait. On the academy's first visit of a run the panel slides in from above. Page 2 shows
 * one plain layout until B. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* choice */
    ACADEMY_ENTRANCE_LIBRARY = 0,
    ACADEMY_ENTRANCE_HALL = 1,
};

/* Kept for the academy's run. */
typedef struct AcademyEntranceState {
    /* Set by B; the page then only counts down to leaving. */
    int16_t leaving;
    int16_t leaveCountdown;
    int16_t leaveDelay;
    uint16_t choice;
    /* The choice A last confirmed in this run, valid once rememberedValid is 1. */
    uint16_t remembered;
    int16_t rememberedValid;
    /* The panel "back" at its base y + this. */
    int16_t slideOffset;
    int16_t panelBaseY;
    /* Updates of the page, up to 20. */
    int16_t frameCounter;
    /* 1 when every course is mastered; pages that show the later editions' data read it. */
    int16_t mastered;
    UiNode* cursors[2];
    UiNode* labels[2];
    UiNode* help;
    UiNode* panel;
    AcademyGrowBox helpBox;
    AcademyNodeFx titleLeft;
    AcademyNodeFx titleRight;
    AcademyNodeFx titleText;
    UiNode* titleLabel;
    const ImageRecord* titlePicture;
} AcademyEntranceState;

extern AcademyEntranceState gAcademyEntrance;

void AcademyEntrance_Init(void);
/* 1 while staying or leaving, 36 (the hall) or 7 (the library) on a choice. */
uint16_t AcademyEntrance_Update(void);
void AcademyEntrance_RefreshChoice(void);
void AcademyEntrance_SetHelpText(void);

void AcademyPlainPage_Init(void);
/* 1 on B, else 2. */
uint16_t AcademyPlainPage_Update(void);

#ifdef __cplusplus
}
#endif
