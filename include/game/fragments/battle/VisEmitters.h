#pragma once

/* Visual scripts, emitters and the effect points: a script creates emitters in one go, calls game
 * routines and chooses between cases by the battle state; each emitter then waits, spawns a batch
 * of effect records at the actor's anchor points, and repeats until its count is reached. Main
 * thread only. */

#include "game/fragments/battle/VisEffects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VIS_EMITTERS 64
#define VIS_SCRIPTS 399
/* Where screen-space records are placed: the screen's centre. */
#define VIS_SCREEN_CENTRE_X 160.0f
#define VIS_SCREEN_CENTRE_Y 120.0f

/* The lift types of the definitions the scripts name. */
enum {
    VIS_LIFT_EFFECT_DEF = 9,
    VIS_LIFT_COLOUR_DEF = 603,
    VIS_LIFT_ACTOR_COLOUR_DEF = 635,
    VIS_LIFT_LIGHT_DEF = 233,
};

typedef struct VisEmitter {
    const void* def;
    uint8_t delay;
    uint8_t interval;
    uint8_t count;
    uint8_t limit; /* 0 or negative as a signed byte: every frame until cleared */
    uint8_t flags; /* bit 0 active */
    uint8_t kind;
    uint16_t visualId;
} VisEmitter;

typedef struct VisEmitterPool {
    VisEmitter* emitters; /* VIS_EMITTERS, from the heap */
    int32_t cursor;
} VisEmitterPool;
extern VisEmitterPool gVisEmitters;

/* The scripts' state: the running script, its visual id, the branch selector, the second-target
 * flag, and the random spreads the instances of one emission share. */
typedef struct VisScriptState {
    const uint8_t* cursor;
    uint32_t address;
    uint16_t visualId;
    int32_t selector;
    int32_t secondTarget;
    int16_t shared[3];
    int16_t sharedAngles[3];
} VisScriptState;
extern VisScriptState gVisScript;

/* The overlay's script table (console addresses, 0 = none) and the four size constants of the
 * current, attacker, target and point sizes; zeros until its data image is lifted. */
extern uint32_t gVisScriptTable[VIS_SCRIPTS];
extern float gVisSizeFactors[4];

void VisScript_Run(int32_t script, int32_t id);
/* The selector the shiny rule gives for any id. */
int32_t VisScript_SelectorShiny(void);

/* 1 when the heap gave the pool. */
int32_t VisEmitter_InitPool(void);
VisEmitter* VisEmitter_Alloc(void);
VisEmitter* VisEmitter_FindFree(void);
void VisEmitter_ClearAll(void);
void VisEmitter_UpdateAll(void);
int32_t VisEmitter_CountActive(void);

void VisEmitter_EmitForTargets(VisEmitter* e);
void VisEmitter_EmitAt(VisEmitter* e, int32_t anchorId, int32_t otherSide);
void VisEmitter_EmitScreen(VisEmitter* e);
void VisEffect_InitFromDef(VisEmitter* e, VisEffect* r);
void VisEffect_InitMotion(VisEffect* r, const VisEmitter* e, int32_t i, float size);
void VisEffect_InitRandom(VisEffect* r, const VisEffectDef* def, int32_t i, float size);
void VisEffect_InitColours(VisEffect* r, const VisEffectDef* def);

/* ---- Effect points of the program routines ---- */
void BattleVis_AddActorOffset(const BattleActor* actor, Vec3f* point);
void BattleVis_AddVisualOffset(const BattleActor* actor, Vec3f* point);
void BattleVis_GetCurrentOrigin(Vec3f* out);
void BattleVis_GetUserOrigin(Vec3f* out);
void BattleVis_GetTargetOrigin(Vec3f* out);
void BattleVis_GetCurrentBodyPoint(Vec3f* out);
void BattleVis_GetUserBodyPoint(Vec3f* out);
void BattleVis_GetTargetPoint(Vec3f* out);
void BattleVis_GetTargetGroundPoint(Vec3f* out);
void BattleVis_GetCurrentVisualOrigin(Vec3f* out);
float BattleVis_GetCurrentSize(void);
float BattleVis_GetAttackerSize(void);
float BattleVis_GetTargetSize(void);
float BattleVis_GetPointSize(void);
void BattleVis_GetPublishedPoint(Vec3f* out, int32_t n);
int32_t BattleVis_GetAttackerSpecies(void);
/* The camera the last visual update captured; null before one. */
struct SceneCamera* BattleVis_GetCamera(void);
int32_t BattleVis_GetStage(void);
void BattleVis_SetHoldFlag(int32_t value);
int32_t BattleVis_GetHoldFlag(void);
/* Empty routines program tables name where a step has no work: two answer their first argument,
 * one does nothing. */
void* BattleVis_ReturnArgs(void* first, int32_t second);
void* BattleVis_ReturnArgsToo(void* first, int32_t second);
void BattleVis_DoNothing(void);

#ifdef __cplusplus
}
#endif
