#pragma once

/* The two battle actors: the model each side has in play, its animation table and species data,
 * and up to seven routines run for it once a frame. Created with the battle scene, reused (and
 * reloaded in place) when a side sends out another member. Main thread only. */

#include "game/fragments/battle/BattleEvents.h"
#include "game/graphics/Animation.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ACTOR_SLOTS 7
#define ACTOR_PROGRAM_ROWS 36
#define ACTOR_ANIM_ROWS 280
#define ACTOR_ANIM_ROW_BYTES 20
#define ACTOR_ANIM_TABLE_BYTES (ACTOR_ANIM_ROWS * ACTOR_ANIM_ROW_BYTES)
#define ACTOR_REACTION_BYTES 80
#define ACTOR_FRAMING_WORDS 12

/* Pseudo-move rows of the animation table. */
enum {
    ACTOR_ROW_IDLE = 251,
    ACTOR_ROW_HIT = 254,
    ACTOR_ROW_EVENT = 255,
    ACTOR_ROW_LIFT = 256,
    ACTOR_ROW_SINK = 258,
    ACTOR_ROW_REST = 261,
    ACTOR_ROW_AIRBORNE = 262,
};

/* The model both sides share while a side shows its placeholder. */
#define ACTOR_PLACEHOLDER_SPECIES 252
/* The species data in the ROM: species record A at the base, then the framing, placement and
 * reaction records at these offsets. */
#define ACTOR_SPECIES_DATA_ROM 0x49B780u
#define ACTOR_FRAMING_OFFSET 8880u
#define ACTOR_PLACE_OFFSET 22288u
#define ACTOR_REACTION_OFFSET 35104u
/* A placement record whose last word is not this names the record that replaces it (plus 1). */
#define ACTOR_PLACE_OWN 512

/* poseFlags */
enum {
    ACTOR_POSE_REST_LOOP = 0x01,
    ACTOR_POSE_STATUS32 = 0x02,
    ACTOR_POSE_REFRESH_LOOK = 0x04,
    ACTOR_POSE_AIRBORNE = 0x08,
    ACTOR_POSE_UNDERGROUND_FX = 0x10,
    ACTOR_POSE_STATUS32_FX = 0x20,
    ACTOR_POSE_REST_FX = 0x40,
};

/* Node flag bits of the body the actor code uses. */
#define ACTOR_NODE_DRAWN 0x01
#define ACTOR_NODE_GROUND_MARKER 0x02
#define ACTOR_NODE_SHADOW_SHRINK 0x40

/* The status byte that shows the status-32 pose; the bits that show the rest pose. */
#define ACTOR_STATUS_POSE 32
#define ACTOR_STATUS_REST_BITS 0x07

struct BattleActor;
typedef void (*ActorRoutine)(struct BattleActor* actor);

typedef struct ActorEffectState {
    Vec3f velocity;
    Vec3f motion;
    int16_t angleA, angleB, angleC, sway, yaw, pitch;
    float thrust, amplitude, drag;
} ActorEffectState;

typedef struct ActorFraming {
    Vec3f focus;
    float limit[2];
    float focusHeight;
    float distanceScale;
    float groundHeight;
    float heightOffset;
} ActorFraming;

/* Species record A (32 bytes, the first 20 converted): the close-up camera's point and angles. */
typedef struct ActorSpeciesRecord {
    float x, y, z, distance;
    int16_t pitch, yaw;
    uint8_t rest[12];
} ActorSpeciesRecord;

/* The small camera's placement of the species (32 bytes, the first 20 converted). */
typedef struct ActorPlaceRecord {
    int16_t pitch, yaw;
    float distance, x, y;
    int16_t frame;
    int16_t replacement; /* ACTOR_PLACE_OWN, or the record that replaces this one plus 1 */
    uint8_t rest[12];
} ActorPlaceRecord;

typedef struct BattleActor {
    SceneObject body;
    uint8_t* animTable;
    SceneObject echo[2];
    ModelLoader* loader;
    ActorRoutine routines[ACTOR_SLOTS];
    ActorEffectState effectState;
    uint8_t bodyAnim;
    uint8_t texAnim;
    uint8_t moveId;
    int8_t hitFrame;
    uint8_t endFrame;
    uint8_t startFrame;
    uint8_t anchorA, anchorB;
    uint8_t effectKind;
    uint8_t cueFrame;
    uint8_t count;
    uint8_t done;
    int16_t originOffset[3];
    ActorFraming framing;
    int16_t shownSpecies;
    uint16_t wantedSpecies;
    uint8_t originKind;
    const uint32_t* framingRecord;
    ActorPlaceRecord* placeRecord;
    Battler* battler;
    BattleSide* sideBlock;
    MonRecord* mon;
    ActorSpeciesRecord* speciesRecord;
    const uint8_t* reactionRecord;
    SceneObject extraNode;
    int16_t frame;
    int16_t frame2;
    uint8_t poseFlags;
    uint8_t phase;
    /* The echo copies' phase angles and speeds (the after-image effects). */
    uint16_t echoPhase[2];
    uint16_t echoSpeed[2];
    /* The asset request of the actor's visuals. */
    AnimRequest assets;
    /* 1 while a model request of the programs waits for the loader's answer. */
    uint8_t modelAsked;
} BattleActor;

/* The side-0 and side-1 actors (null before the scene creates them). */
extern BattleActor* gBattleActors[2];
/* The slot the slot runner is running; a routine that stores the no-op routine there removes
 * itself. */
extern int32_t gActorSlotIndex;

/* The overlay's actor program table: 36 rows of seven routines (null runs as the no-op routine);
 * zeros until its data image is lifted. */
extern ActorRoutine gActorProgramTable[ACTOR_PROGRAM_ROWS][ACTOR_SLOTS];

/* The overlay's big-endian species and move lists (null and 0 until its data image is lifted). */
typedef struct ActorList {
    const void* list;
    int32_t bytes;
} ActorList;
typedef struct ActorLists {
    ActorList restByBody;
    ActorList noTexFrame;
    ActorList earlyPose;
    ActorList groundMarkerMoves;
    /* The anchor choice's two entries (first: anchor 9, second: never anchor 100). */
    ActorList anchorPair;
    /* The species for which moves 110, 122 and 205 queue no move visual (110's also no effect). */
    ActorList move110Species;
    ActorList move122Species;
    ActorList move205Species;
    /* Moves whose hit is signalled late (153, 120, 135, 208, 234..236). */
    ActorList timedReleaseMoves;
    /* Moves whose reaction plays actor effect 16. */
    ActorList reactionEffectMoves;
    /* The four shots of move 193's reaction; the intro shots of event kinds 95 (0..6) and 96 (8..13). */
    ActorList move193Shots;
    ActorList introShots;
    /* The shot words the row-253 and recall events draw from (three and four), and the change's two
     * pairs of shot bytes (high, low). */
    ActorList threeShots;
    ActorList fourShots;
    const uint8_t* changeShotPairs;
} ActorLists;
extern ActorLists gActorLists;

/* The species archive the animation tables are read from (the scene's actor archive). */
struct AssetArchive;
extern struct AssetArchive* gActorAnimArchive;
/* The shared loader of the placeholder model. */
extern ModelLoader* gActorPlaceholderLoader;

/* ---- Lifecycle and routine slots ---- */

/* Both actors from the bottom of the heap, zero-filled, tied to the battle's sides; 0 (and no
 * actors) when the heap has no room for them. */
int32_t Actor_CreateBoth(void);
void Actor_ClearRoutines(BattleActor* actor);
void Actor_SetProgram(BattleActor* actor, int32_t row);
void Actor_RunRoutines(BattleActor* actor);
void Actor_FinishAction(BattleActor* actor);
/* The cross-check's clock override: the next draw at clock `value` steps each body once. */
void Actor_SetEffectClock(uint32_t value);
/* The routine of an empty slot. */
void Actor_NoOp(BattleActor* actor);

/* ---- Rows and animation starters ---- */

const uint8_t* Actor_AnimRow(const BattleActor* actor, int32_t row);
ModelLoader* Actor_Loader(const BattleActor* actor);
int32_t Actor_HasTexAnims(const BattleActor* actor);
int32_t Actor_IsTexLocked(const BattleActor* actor);
void Actor_LoadAnimation(BattleActor* actor, int32_t anim);
void Actor_StartCue(BattleActor* actor, int32_t frame);
void Actor_SetTexAnimation(BattleActor* actor, int32_t n);
void Actor_SetTexFrame(BattleActor* actor, int32_t n);
void Actor_PlayRow(BattleActor* actor, int32_t row);
void Actor_PlayRowAt(BattleActor* actor, int32_t row, int32_t frame);
void Actor_PlayAnims(BattleActor* actor, int32_t bodyAnim, int32_t texAnim, int32_t frame);
void Actor_PlayRowFrom(BattleActor* actor, int32_t row, int32_t n);
void Actor_PlayHitPose(BattleActor* actor);
void Actor_StopFinishedTexAnim(BattleActor* actor);
int32_t Actor_IsTexAnimDone(const BattleActor* actor);
void Actor_LockTexAnim(BattleActor* actor);
void Actor_ReleasePose(BattleActor* actor);

/* ---- Poses ---- */

void Actor_StartRestPose(BattleActor* actor);
void Actor_UpdateRestPose(BattleActor* actor);
void Actor_LoopRestPose(BattleActor* actor);
void Actor_SetStatusPose(BattleActor* actor);
void Actor_Idle(BattleActor* actor);
void Actor_IdleAirborne(BattleActor* actor);
void Actor_UndergroundPose(BattleActor* actor);
int32_t Actor_ApplyStatusLook(BattleActor* actor);
void Actor_UpdateStatusEffects(BattleActor* actor);
int32_t Actor_UsesBodyRest(const SceneObject* node);
int32_t Actor_SkipsTexFrame(const SceneObject* node);

/* ---- Species reload ---- */

void Actor_ReadAnimTable(BattleActor* actor);
void Actor_LoadSpeciesRecords(BattleActor* actor);
void Actor_CopyFraming(BattleActor* actor);
void Actor_ReloadSpecies(BattleActor* actor);
void Actor_ShowPlaceholder(BattleActor* actor);
void Actor_LoadSentOutSpecies(BattleActor* actor);
void Actor_RefreshBoth(void);
void Actor_RefreshBySide(BattleActor* actor);
void Actor_LeavePlaceholder(BattleActor* actor);
void Actor_AttachEchoes(BattleActor* actor);
void Actor_ReattachEchoes(BattleActor* actor);
void Actor_AttachCopy(BattleActor* actor, SceneObject* node, uint16_t id);
void Actor_AttachModelRoot(SceneObject* node, int32_t species, SceneNode* root);
int32_t Actor_RequestModel(ModelLoader* loader, int32_t species, int32_t colour, int32_t shiny);
/* The programs' model request for `wantedSpecies` in the side's colours, and its answer: 1 once the
 * loader has answered, or at once when the request could not be sent (the model stays as it was). */
void Actor_AskModel(BattleActor* actor);
int32_t Actor_ModelAnswered(BattleActor* actor);
void Actor_SetSpeciesRecord(BattleActor* actor, ActorSpeciesRecord* record);
void Actor_SetFramingRecord(BattleActor* actor, const uint32_t* record);
void Actor_SetPlaceRecord(BattleActor* actor, ActorPlaceRecord* record);

/* ---- Routines of the program table ---- */

void ActorRoutine_Settle(BattleActor* actor);
void ActorRoutine_SettleOnce(BattleActor* actor);
void ActorRoutine_SettleScaled(BattleActor* actor);
void ActorRoutine_Idle(BattleActor* actor);
void ActorRoutine_IdleOpponent(BattleActor* actor);
void ActorRoutine_SignalHit(BattleActor* actor);
void ActorRoutine_SignalSecond(BattleActor* actor);
void ActorRoutine_ResetVisuals(BattleActor* actor);
void ActorRoutine_ResetVisualsQuiet(BattleActor* actor);
void ActorRoutine_ResetEffects(BattleActor* actor);
void ActorRoutine_Nothing(BattleActor* actor);

#ifdef __cplusplus
}
#endif
