#pragma once

/* The start countdown of the mini-games: three numbers and a start word, each popping up with a
 * springy wobble in the middle of the scene and shrinking away at the end. The card is the one
 * object of a one-slot pool whose node sits in the countdown's own scene group (the mini-game's
 * scene must include that group for the card to be seen); the card model's draw hook draws the
 * picture of the current step. Game threads only. */

#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/GfxRecords.h"

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of MgCount_Update. */
#define MG_COUNT_RUNNING 0
#define MG_COUNT_STEP 1
#define MG_COUNT_LAST_STEP 2
#define MG_COUNT_FINISHED 3

/* flags */
#define MG_COUNT_FLAG_FINISHED 0x1
#define MG_COUNT_FLAG_RUNNING 0x2

#define MG_COUNT_STEPS 5
#define MG_COUNT_IMAGE_GROUP 360

typedef struct MgCountState {
    int32_t framesPerStep;
    /* Frames left. */
    int32_t ticks;
    int32_t flags;
    /* The result of the last update. */
    int32_t state;
    /* ticks / framesPerStep: 5 at start, 0 in the last step. */
    int32_t step;
    /* Just below 1 on a step's first frame, down to 0 on its last. */
    float fraction;
    /* Sprite lists of the number and start-word pictures, reading their texels from segment 15. */
    DisplayCommand* cards[2];
    MgObjPool pool;
    MgObj slot;
    SceneNode* model;
} MgCountState;

/* How the card leaves and pops up. */
typedef struct MgCountMotion {
    /* Leaving: scale x times (1 + widthFactor), heightStep added to scale y, gone below
     * vanishingWidth. */
    float widthFactor;
    float heightStep;
    float vanishingWidth;
    /* Degrees to sine-table angles of the rise, the damping and the wobble. */
    float angleFactors[3];
    float wobbleAmplitude;
} MgCountMotion;

/* ---- Game data: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---------------------------------------------------------------------------------------- */

/* The card model's geo list (console address). */
extern uint32_t gMgCountGeoList;
/* The picture of group 360 by step: the start word at step 0, then the numbers. */
extern int32_t gMgCountStepImages[MG_COUNT_STEPS];
extern MgCountMotion gMgCountMotion;
/* The plain text form's formats: of a number step (with the step) and of the start word. */
#define MG_COUNT_FORMAT_CAPACITY 16
extern char gMgCountNumberFormat[MG_COUNT_FORMAT_CAPACITY];
extern char gMgCountStartFormat[MG_COUNT_FORMAT_CAPACITY];

/* The record and the countdown's scene group. */
extern MgCountState gMgCountRecord;
extern MgCountState* gMgCountState;
extern SceneNode gMgCountGroup;

/* ---- The countdown ----------------------------------------------------------------------------- */

/* 20 frames a step, idle; the model, the two cards and the pool built anew. */
void MgCount_Init(void);
/* Steps shorter than one frame count as one frame. */
void MgCount_SetStepFrames(int32_t n);
/* From step 5 again, with a new card at (x, y, 0); a card still shrinking away is replaced. */
void MgCount_StartAt(float x, float y);
void MgCount_Start(void);
/* One frame: 1 on the last frame of steps 4, 3 and 2, 2 on that of step 1, 3 on that of step 0
 * and on every later call; 0 otherwise and before any start. */
int32_t MgCount_Update(void);
int32_t MgCount_GetState(void);
/* The countdown as plain text (steps 3 to 0). */
void MgCount_DrawText(void);
/* The card object's update callback: pop-up and wobble, or shrinking away once leaving. */
void MgCount_AnimateCard(void);
/* The card model's draw hook (event 5): the current step's picture through the card list. */
int32_t MgCount_DrawCard(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
