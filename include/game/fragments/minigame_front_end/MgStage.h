#pragma once

/* The series winner's stage: a framed backdrop, one of the winner's creatures at a time (loaded
 * through a model loader with its own animation), falling confetti, a star that drops or flies away
 * and a ring of turning tokens. Each creature fades in, shows for 150 frames, fades out and makes
 * way for the next, while an orbiting camera moves to a new angle; an exit request fades the stage
 * away. The creatures load through the front end's model loading (MgGameSelect_UseLoading), which
 * refuses while no model-loader thread runs: a creature without a model shows nothing and the
 * stage's phases go on all the same. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgTokenBoard.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgOrbit.h"
#include "game/graphics/ModelLoader.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_STAGE_SLOTS MG_ROSTER_ENTRIES
#define MG_STAGE_CONFETTI_OBJECTS 33
#define MG_STAGE_CONFETTI_PIECES 32
#define MG_STAGE_RING_TOKENS 9
#define MG_STAGE_STAR_GROUP 358
#define MG_STAGE_FRAME_BANK 220
#define MG_STAGE_BACKDROP_BANK 221

/* Phases */
#define MG_STAGE_HIDDEN 0
#define MG_STAGE_FADE_IN 1
#define MG_STAGE_SHOWN 2
#define MG_STAGE_FADE_OUT 3
#define MG_STAGE_EXIT 4
#define MG_STAGE_GONE 5

/* Slot flags */
#define MG_STAGE_SLOT_HIGHLIGHTED 0x80u
#define MG_STAGE_SLOT_PRESENT 0x40u

/* Object flags: once per visit of phase 0 (creature), the frame's re-opening, the flagged confetti
 * that keeps its colours. */
#define MG_STAGE_ONCE 0x10000000u

typedef struct MgStageSlot {
    MgRosterEntry* entry;
    int32_t colour;
    uint8_t flags;
} MgStageSlot;

/* A stage entry of the front end's data (52 bytes): how a species is shown. */
typedef struct MgStageEntry {
    uint32_t species;
    uint32_t animation;
    uint32_t texAnimation;
    uint32_t blink;
    uint32_t highlightAnimation;
    uint32_t highlightTexAnimation;
    uint32_t highlightBlink;
    float scale;
    int16_t rotation[3];
    uint8_t reserved[2];
    float position[3];
} MgStageEntry;

struct MgStage;

/* A confetti piece's or the star's record. */
typedef struct MgConfettiRecord {
    /* The star: 0 resting, 1 falling, 2 flying away. */
    int32_t mode;
    int32_t isStar;
    float speed;
    float rise;
    float drift;
    float sway;
    float fall;
    DisplayCommand* sprite;
    const uint8_t* colours;
} MgConfettiRecord;

typedef struct MgCreatureRecord {
    ModelLoader* loader;
    struct MgStage* stage;
    int32_t slot;
    /* Null until a slot qualified. */
    const MgStageEntry* entry;
} MgCreatureRecord;

typedef struct MgFrameRecord {
    struct MgStage* stage;
} MgFrameRecord;

typedef struct MgStage {
    MgSession* session;
    MgObjPool confettiPool;
    MgObjPool creaturePool;
    MgObjPool framePool;
    MgObj* backdrop;
    DisplayCommand* starSprite;
    const uint8_t* colourTable;
    SceneNode* starModel;
    SceneNode* confettiModel;
    SceneNode* frameModel;
    SceneNode* backdropModel;
    MgTokenPool ringPool;
    int32_t ringCount;
    float ringAngle;
    MgStageSlot slots[MG_STAGE_SLOTS];
    int32_t counter;
    int32_t phase;
    /* The phase of the next change, -1 none. */
    int32_t request;
    float progress;
    SceneNode* sceneRoot;
    /* The records of the pools' objects, from one arena; null when the heap had no room. */
    MgConfettiRecord* confettiRecords;
    MgCreatureRecord* creatureRecord;
    MgFrameRecord* frameRecords;
} MgStage;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the colour table handed to the confetti [0x87E1AD88], the confetti's six colour words
 * [0x87E1ADA8], the 18 stage entries [0x87E1ADC0], the camera distance after a switch to each slot
 * [0x87E1B168], the scene lists of the stage [0x87E1B1B0], the star [0x87E1ACE0] and the confetti
 * [0x87E1AD14]; the two scene groups [0x87E1EBE0, 0x87E1EBF8] and the stage camera [0x87E1EC10]. */
extern uint8_t gMgStageColourTable[32];
extern uint32_t gMgStageConfettiColours[6];
extern MgStageEntry gMgStageEntries[MG_STAGE_SLOTS];
extern float gMgStageCameraDistances[MG_STAGE_SLOTS];
extern uint32_t gMgStageSceneList;
extern uint32_t gMgStageStarList;
extern uint32_t gMgStageConfettiList;
extern SceneNode gMgStageGroups[2];
extern MgOrbit gMgStageCamera;

void MgStage_Init(MgStage* stage, MgSession* session);
void MgStage_Reset(MgStage* stage);
void MgStage_Free(MgStage* stage);
/* Slot k shows player p's roster entry; the flags' other bits are kept. */
void MgStage_SetSlot(MgStage* stage, int32_t player, int32_t slot, MgRosterEntry* entry, int32_t highlighted,
                     int32_t present);
/* The star flies off, n ring tokens, the frame, backdrop, creature and confetti. */
void MgStage_Start(MgStage* stage, int32_t n);
void MgStage_Update(MgStage* stage);
void MgStage_StepPhase(MgStage* stage);
void MgStage_RequestExit(MgStage* stage);
int32_t MgStage_GetPhase(const MgStage* stage);
void MgStage_Draw(MgStage* stage);
/* Alpha and mix byte of the phase and progress. */
void MgStage_FadeAlpha(const MgStage* stage, uint8_t* alpha, uint8_t* mix);
void MgStage_CreateFrameAndBackdrop(MgStage* stage);
void MgStage_CreateCreature(MgStage* stage);
/* The next qualifying slot after the current one (the current one when no other qualifies);
 * -1 when none qualifies. */
int32_t MgStage_NextSlot(const MgStage* stage, int32_t from);
void MgStage_SwitchCreature(MgStage* stage, MgObj* creature, int32_t forced);
void MgStage_LoadCreature(MgStage* stage, MgObj* creature);
void MgStage_SpawnConfetti(MgStage* stage, uint32_t flag);
void MgStage_SpawnFlaggedConfetti(MgStage* stage);
void MgStage_SpawnStar(MgStage* stage);
void MgStage_DropStar(MgStage* stage);
void MgStage_LayoutRing(MgStage* stage);
/* Pool callbacks, the camera callback and the models' draw hooks (event 5). */
void MgStage_UpdateCreature(void);
void MgStage_StepCreatureAnim(MgObj* creature);
void MgStage_StepCreatureTexAnim(MgObj* creature);
void MgStage_UpdateFrameModel(void);
void MgStage_UpdateBackdrop(void);
void MgStage_UpdateConfetti(void);
void MgStage_UpdateStar(void);
void MgStage_UpdateRingToken(void);
int32_t MgStage_CameraCallback(int32_t event, SceneNode* node);
int32_t MgStage_DrawConfettiModel(int32_t event, SceneNode* node);
int32_t MgStage_DrawStarModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
