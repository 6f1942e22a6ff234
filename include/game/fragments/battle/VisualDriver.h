#pragma once

/* The battle's visual driver: requests to show visual n from the actor code, recorded and run at
 * the next update as visual scripts or move-effect programs, the latter kept in eight slot pairs
 * until their update routine reports that it is done. Main thread only. */

#include "game/fragments/battle/BattleEvents.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;

#define VISUAL_ENTRIES 304
#define VISUAL_INDIRECT_ENTRIES 6
#define VISUAL_CODE_LISTS 11
#define VISUAL_START_ROUTINES 30
#define VISUAL_UPDATE_ROUTINES 30
#define VISUAL_DRAW_ROUTINES 32
#define VISUAL_SLOTS 8
/* Visual ids with fixed roles. */
#define VISUAL_FOLLOW_UP 91
#define VISUAL_PHASE_END 287
#define VISUAL_FADE_RELEASE 300
#define VISUAL_FOLLOW_UP_END 301
/* The asset list copied for a loader: at most 15 ids, then 0xFFFF. */
#define VISUAL_ASSET_LIST_ENTRIES 16
#define VISUAL_ASSET_LIST_END 0x83u
/* Bytes of the frame's matrix area: room for 367 matrices of 64 bytes. */
#define VISUAL_MATRIX_AREA_BYTES 23520u

/* One visual's codes by queue mode, and its asset list (bytes ended by 0x83; may be null). */
typedef struct VisualEntry {
    uint16_t code0; /* mode 0; in mode 1 an index into the indirect tables */
    uint16_t code2; /* mode 2 */
    const uint8_t* assets;
} VisualEntry;

typedef struct VisualIndirectEntry {
    uint16_t code0; /* used in mode 0 */
    uint16_t code1; /* used in mode 1 */
} VisualIndirectEntry;

typedef void (*VisualStartRoutine)(int32_t program, int32_t id);
/* Non-zero: finished, its slot pair is freed. */
typedef int32_t (*VisualUpdateRoutine)(SceneCamera* camera);
typedef void (*VisualDrawRoutine)(SceneCamera* camera, int32_t subcode);

/* The overlay's tables, filled when its data image is lifted (zeros until then). */
typedef struct VisualTables {
    VisualEntry entries[VISUAL_ENTRIES];
    VisualIndirectEntry indirect[2][VISUAL_INDIRECT_ENTRIES];
    const uint16_t* codeLists[VISUAL_CODE_LISTS]; /* each ended by 0 */
    VisualStartRoutine start[VISUAL_START_ROUTINES];
    VisualUpdateRoutine update[VISUAL_UPDATE_ROUTINES];
    VisualDrawRoutine draw[VISUAL_DRAW_ROUTINES];
} VisualTables;
extern VisualTables gVisualTables;

typedef struct VisSlotTables {
    VisualUpdateRoutine update[VISUAL_SLOTS];
    VisualDrawRoutine draw[VISUAL_SLOTS];
    uint8_t next;
} VisSlotTables;

typedef struct VisualDriver {
    int32_t pendingId, pending, queueMode;
    int32_t secondId, secondPending;
    struct BattleActor* current;
    struct BattleActor* attacker;
    struct BattleActor* target;
    int32_t followUpArmed, programFlag, fadeRelease, stageFlag, hold;
    VisSlotTables slots;
    uint8_t lights[3][3]; /* two directional lights and the ambient; 255 keeps a channel */
    /* The frame's matrix area (null when there was no room) and the matrices used of it. */
    void* matrixArea;
    int32_t matrixCount;
} VisualDriver;
extern VisualDriver gVisualDriver;

/* 0 initialise, 2 update, 5 draw (argument: the sub-code); anything else does nothing. */
void* BattleVis_Callback(int32_t command, SceneCamera* camera, int32_t argument);
void BattleVis_Init(void);
void BattleVis_Update(SceneCamera* camera);
void BattleVis_Draw(SceneCamera* camera, int32_t subcode);

void BattleVis_QueueVisual(int32_t id, struct BattleActor* actor, struct BattleActor* other);
void BattleVis_QueueMoveVisual(int32_t id, struct BattleActor* actor, struct BattleActor* other);
void BattleVis_QueueIndirectVisual(int32_t id, struct BattleActor* actor, struct BattleActor* other);
void BattleVis_QueueVisualOnTarget(int32_t id, struct BattleActor* actor, struct BattleActor* other);
void BattleVis_SetTargetCurrent(int32_t a, int32_t b, struct BattleActor* other);
void BattleVis_QueueSpecialVisual(int32_t id, struct BattleActor* actor, struct BattleActor* other);
void BattleVis_QueueSecondVisual(int32_t id, struct BattleActor* actor);

void BattleVis_Reset(int32_t all);
void BattleVis_ResetSlots(int32_t all);
void BattleVis_StartFollowUp(int32_t n);
void BattleVis_ResetForPhase(int32_t n);
void BattleVis_ClearSlots(void);
void BattleVis_ClearSlotsOnly(void);
void BattleVis_ClearSlotsAndPrograms(void);

void BattleVis_RunPendingVisual(void);
void BattleVis_RunPendingSecond(void);
void BattleVis_RunVisualCode(uint32_t code, int32_t id);
void BattleVis_RunVisualList(const uint16_t* list, int32_t id);

void BattleVis_StartProgram(int32_t program, int32_t id);
void BattleVis_RunUpdateSlots(SceneCamera* camera);
void BattleVis_RunDrawSlots(SceneCamera* camera, int32_t subcode);

int32_t BattleVis_GetStageFlag(void);
int32_t BattleVis_GetHold(void);
void BattleVis_SetHold(int32_t hold);

/* Copies visual id's asset list into the list buffer (each byte widened, ended by 0xFFFF, at most
 * 15 ids) and answers it. */
const uint16_t* BattleVis_CopyVisualAssetList(int32_t id);

/* Host pointers of the effects' models, animations and sprite descriptors by model index. */
#define EFFECT_MODEL_ENTRIES 520
extern void* gEffectModelTable[EFFECT_MODEL_ENTRIES];
struct AnimRequest;
/* Starts the actor's loader on visual id's asset list. */
void BattleVis_LoadVisualAssets(struct AnimRequest* loader, int32_t id);
struct ModelListRecord;
/* Every (index, pointer) pair of the loaded list entered into the model table (indices past it are
 * dropped). */
void BattleVis_EnterAssetList(const struct ModelListRecord* records);
/* The table cleared and filled from the effects' asset list 0. */
void BattleVis_InitModelTable(void);
/* Once that load has finished: the loader's ready bit cleared, and every (index, pointer) pair of
 * every loaded list entered into the model table (indices past it are dropped). */
void BattleVis_RegisterLoadedAssets(struct AnimRequest* loader);

/* The effects' set-up and closing display lists (ten commands each, ended by the list end), the
 * overlay's data; null until it is lifted (no call is then written). */
extern const DisplayCommand* gVisualEffectsSetupList;
extern const DisplayCommand* gVisualEffectsCloseList;
/* The matrix of the 2D pass's projection in the frame's matrix area. */
#define VISUAL_FLAT_MATRIX 366

/* The shown event the visuals read for the whole battle (null outside one). */
extern BattleEvent* gBattleShownEvent;

#ifdef __cplusplus
}
#endif
