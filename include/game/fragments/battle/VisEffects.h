#pragma once

/* The battle's effect records: 300 fixed records, each driven frame by frame by an effect
 * definition of the overlay's data, aged, moved, scaled, turned, coloured and faded here, handed to
 * one of 32 scene shapes or to the sprite passes, and retired. Main thread only. */

#include "game/fragments/battle/BattleActor.h"
#include "game/graphics/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VIS_EFFECT_RECORDS 300
#define VIS_SHAPES 32
#define VIS_PUBLISHED_POINTS 17
/* The quad kind-4 records show. */
#define VIS_FACING_QUAD_MODEL 304

/* ---- The effect data (host records of the overlay's data image) ---- */

typedef struct VisKeyTrack {
    uint8_t interpolate; /* 0: stepped */
    uint8_t noWrap;      /* 0: the index is the age mod the period */
    uint8_t period;
    uint8_t count;
    const int16_t* times;
} VisKeyTrack;

typedef struct VisTrackRef {
    const VisKeyTrack* track; /* null: the first value throughout */
    const void* values;       /* int16_t values; colour tracks: four bytes a key */
    int16_t range, base;      /* the random multiplier of scale and speed tracks */
} VisTrackRef;

typedef struct VisScaleKey {
    int16_t initial, target, step, start; /* thousandths */
} VisScaleKey;

typedef struct VisInstanceTable {
    uint16_t modes; /* bits 0-3 scale key, 4-7 angles, 8-11 position, 12-15 alpha */
    const VisScaleKey* scaleKeys;
    const int16_t (*angles)[3];
    const int16_t (*positions)[3];
    const uint8_t (*alphas)[2];
} VisInstanceTable;

typedef struct VisDelayRecord {
    uint16_t mode;
    int16_t value;
} VisDelayRecord;

typedef struct VisSpread {
    int16_t kind;
    uint16_t x, y, z;
} VisSpread;

typedef struct VisRandomRecord {
    const void* first;
    const VisSpread* angle;
    const VisSpread* position;
} VisRandomRecord;

typedef struct VisAnchorRecord {
    int16_t mode; /* 0 publish, 1 read */
    int16_t index;
} VisAnchorRecord;

typedef struct VisSpeedKey {
    int16_t mode, start, initial, target, acceleration, random; /* hundredths */
} VisSpeedKey;

typedef struct VisSpeedRecord {
    int16_t type;
    const VisSpeedKey* key;
    const VisTrackRef* track;
} VisSpeedRecord;

typedef struct VisRiseRecord {
    uint8_t start;
    int8_t step;
    uint8_t growthRange, growthBase;
    int16_t limit;
} VisRiseRecord;

typedef struct VisGravityRecord {
    int16_t start, amount;
} VisGravityRecord;

typedef struct VisDirectionGroup {
    const VisSpeedRecord* speed;
    const VisRiseRecord* rise;
    const VisGravityRecord* gravity;
} VisDirectionGroup;

typedef struct VisAngleTrack {
    int16_t mode; /* 0 approach the target, else spin; high byte: the random kind */
    int16_t start, end, target, range, speed;
} VisAngleTrack;

typedef struct VisVelocityTrack {
    int16_t mode; /* 1: the instances of one emission share the first one's random value */
    int16_t start, end, base, target, step;
    uint16_t range; /* 0xFFFF means 0x10000 */
} VisVelocityTrack;

typedef struct VisMotionProgram {
    const VisDirectionGroup* direction;
    const VisAngleTrack* angles[3];
    const VisVelocityTrack* velocities[3];
    const VisTrackRef* speedTrack;
} VisMotionProgram;

typedef struct VisMotionRecord {
    const VisDelayRecord* delay;
    const VisRandomRecord* random;
    const VisTrackRef* scaleTrack;
    const VisMotionProgram* program;
    const VisAnchorRecord* anchor;
} VisMotionRecord;

typedef struct VisColourTracks {
    const VisKeyTrack* track;
    const uint8_t* primary;     /* RGBA a key */
    const uint8_t* environment; /* RGBA a key */
} VisColourTracks;

typedef struct VisAlphaStart {
    uint8_t startAlpha, target, step, startAge;
} VisAlphaStart;

typedef struct VisAlphaFade {
    uint8_t target, step;
    int16_t start;
} VisAlphaFade;

typedef struct VisAlphaRecord {
    const VisAlphaStart* start;
    const VisAlphaFade* fade;
} VisAlphaRecord;

typedef struct VisShapeRecord {
    int16_t model, anim, endAge, cameraDistance;
    const VisColourTracks* colours;
    const VisAlphaRecord* alpha;
} VisShapeRecord;

typedef struct VisEffectDef {
    uint8_t firstDelay, interval, repeat, instancesPerEmission;
    uint32_t flagsA, flagsB;
    const VisInstanceTable* instances;
    const VisMotionRecord* motion;
    const VisShapeRecord* shape;
} VisEffectDef;

typedef struct VisColourDef {
    uint16_t unused;
    uint16_t freezeAge; /* 0: none */
    const VisColourTracks* tracks[3]; /* kind 6: light 1, light 2, the ambient; else only the first */
} VisColourDef;

/* Flags A of a definition. */
enum {
    VIS_A_CAMERA_ANCHOR = 0x1,
    VIS_A_FREEZE_AT_END = 0x2,
    VIS_A_AGE_FRAMES = 0x4,
    VIS_A_REACTION_POINT = 0x8,
    VIS_A_PERSISTENT = 0x10,
    VIS_A_NO_POINT_OFFSET = 0x20,
    VIS_A_NO_SIZE = 0x40,
    VIS_A_NO_SIZE_AT_ALL = 0x80,
    VIS_A_UNSCALED_MOTION = 0x100,
    VIS_A_ALPHA_MODE = 0x200,
    VIS_A_MULTIPLY_ALPHA = 0x400,
    VIS_A_ALPHA_MODE2 = 0x800,
    VIS_A_ENV_ALPHA = 0x1000,
    VIS_A_KEEP_SHAPE = 0x2000,
    VIS_A_REVERSED = 0x4000,
    VIS_A_LAST_FRAME = 0x8000,
    VIS_A_FACE_CAMERA = 0x10000,
    VIS_A_FOLLOW_ANCHOR = 0x20000,
    VIS_A_ANCHOR_Y0 = 0x40000,
    VIS_A_ANCHOR_ABOVE_BASE = 0x80000,
    VIS_A_FOCUS_ANCHOR = 0x100000,
    VIS_A_ANCHOR_100 = 0x200000,
    VIS_A_CARRIER = 0x400000,
    VIS_A_FOLLOW_CARRIER = 0x800000,
    VIS_A_ORIGIN_ANCHOR = 0x1000000,
    VIS_A_SECOND_ONLY = 0x2000000,
    VIS_A_START_X_ANCHOR = 0x4000000,
    VIS_A_HIDE_ON_RELEASE = 0x8000000,
    VIS_A_GROUND_LIMIT = 0x10000000,
    VIS_A_ATTACHED = 0x20000000,
    VIS_A_KILL_AT_FADE = 0x40000000,
    VIS_A_WAIT_PHASE = (int)0x80000000u,
};
enum {
    VIS_B_PER_TARGET = 0x1,
    VIS_B_LAYER3 = 0x2,
    VIS_B_WAIT_RELEASE = 0x4,
    VIS_B_NO_SIDE_ANCHOR = 0x8,
    VIS_B_SAVE_POINT = 0x10,
    VIS_B_USE_SAVED = 0x20,
};

/* Record flags. */
enum {
    VIS_PERSISTENT = 0x1,
    VIS_OTHER_SIDE = 0x2,
    VIS_OWN_PRIMARY = 0x4,
    VIS_OWN_ENVIRONMENT = 0x8,
    VIS_OWN_ALPHA = 0x10,
    VIS_OWN_ENV_ALPHA = 0x20,
    VIS_MULTIPLY_ALPHA = 0x40,
    VIS_FROZEN = 0x80,
    VIS_AGE_FRAMES = 0x100,
    VIS_POINT_SIZES = 0x200,
    VIS_UNSCALED_MOTION = 0x400,
    VIS_DELAYED = 0x800,
    VIS_SPRITE = 0x1000,
    VIS_SCREEN_SPACE = 0x2000,
    VIS_TEXTURE_STRIP = 0x4000,
    VIS_HIDE_ON_RELEASE = 0x8000,
    VIS_ATTACHED = 0x10000,
    VIS_GROUND_LIMIT = 0x20000,
    VIS_WAIT_PHASE = 0x40000,
    VIS_WAIT_RELEASE = 0x80000,
    VIS_HIDDEN = 0x100000,
};

struct VisShape;

/* One pool record; the shared model overlay's material routine reads its flags, age and colours
 * at the offsets of its ActorRecord. */
typedef struct VisEffect {
    struct VisEffect* next;
    struct VisEffect** link;
    BattleActor* actor;
    struct VisShape* shape;
    const void* def;
    uint32_t flags;
    float scale;
    float baseScale;
    Vec3f position, offset, anchor, motion, speedVector;
    float speed;
    int16_t rise;
    uint16_t scaleRate;
    uint16_t speedPercent;
    int16_t trackSpeed;
    uint16_t visualId;
    uint16_t angles[3];
    int16_t angleSpeeds[3];
    uint8_t kind;
    uint8_t scaleKey;
    uint8_t anchorId;
    uint8_t scaleKeyStart;
    uint8_t delay;
    uint8_t fadeCounter;
    uint8_t alive;
    uint8_t growth;
    uint8_t inUse;
    uint8_t age;
    uint8_t reserved148[4];
    uint8_t primary[4];
    uint8_t reserved156[3];
    uint8_t environment[4];
} VisEffect;

typedef struct VisShape {
    SceneObject node;
    int32_t inUse;
    VisEffect* effect;
} VisShape;

typedef struct VisEffectPool {
    VisEffect* records; /* VIS_EFFECT_RECORDS, from the heap */
    int32_t cursor;
} VisEffectPool;
extern VisEffectPool gVisEffects;
extern VisShape gVisShapes[VIS_SHAPES];
extern SceneNode gVisShapeGroup;
extern Vec3f gVisPublishedPoints[VIS_PUBLISHED_POINTS];
extern Vec3f gVisSavedPoint;

/* 1 when the heap gave the pool. */
int32_t VisEffect_InitPool(void);
VisEffect* VisEffect_Alloc(void);
void VisEffect_InitRecord(VisEffect* r);
void VisEffect_Free(VisEffect* r);
void VisEffect_ClearAll(int32_t all);
int32_t VisEffect_CountActive(void);
int32_t VisEffect_CountInUse(void);
void VisEffect_TickAll(void);
void VisEffect_UpdateAll(void);
void VisEffect_ReleasePhaseWaiters(void);

void VisEffect_SetFlags(VisEffect* r, uint32_t mask);
void VisEffect_ClearFlags(VisEffect* r, uint32_t mask);
void VisEffect_ToggleFlags(VisEffect* r, uint32_t mask);
int32_t VisEffect_TestFlags(const VisEffect* r, uint32_t mask);
int32_t VisEffect_TestFlagsClear(const VisEffect* r, uint32_t mask);
void VisEffect_Kill(VisEffect* r);
int32_t VisEffect_IsFinished(const VisEffect* r);

void VisEffect_ReleaseForActor(BattleActor* actor);
void VisEffect_ReleaseForActorChecked(BattleActor* actor);
void VisEffect_ReleaseExceptCode211(BattleActor* actor);
void VisEffect_HideStatusShape(BattleActor* actor, int32_t type);
void VisEffect_ShowStatusShape(BattleActor* actor, int32_t type);

/* One frame of a shape record's definition. */
void VisEffect_Step(VisEffect* r);
void VisEffect_UpdateAnchor(VisEffect* r);
void VisEffect_ApplySizeToScale(VisEffect* r, const VisEffectDef* def);
void VisEffect_FollowCarrier(VisEffect* r);
/* The effect size percent the record's actor gives it (100 without an actor). */
int32_t VisEffect_SizePercent(const VisEffect* r);

/* The value of a key track at the age: stepped, or interpolated between its keys. */
int32_t VisTrack_Value(const VisKeyTrack* track, const int16_t* values, int32_t age);
/* The same per byte of four-byte keys; answers the key segment (-1 for the last). */
int32_t VisTrack_Colour(const VisKeyTrack* track, const uint8_t* values, int32_t age, uint8_t out[4]);

int32_t VisShape_InitPool(void);
VisShape* VisShape_Alloc(void);
void VisShape_Free(VisShape* shape);
struct VisEmitter;
VisShape* VisShape_AllocForEffect(struct VisEmitter* emitter, VisEffect* r, uint8_t anchorId);
VisShape* VisShape_AllocFacingCamera(VisEffect* r);
void VisShape_SetAnimFrame(VisShape* shape, int32_t n);
void VisShape_AttachModel(VisShape* shape, int32_t n);
void VisShape_StartAnimation(VisShape* shape, int32_t n);
void VisShape_StartAnimationReversed(VisShape* shape, int32_t n);
void VisShape_JumpToLastFrame(VisShape* shape);

#ifdef __cplusplus
}

#include <cstddef>
static_assert(offsetof(VisEffect, flags) == 40, "the material routine's flags");
static_assert(offsetof(VisEffect, age) == 147, "the material routine's frame counter");
static_assert(offsetof(VisEffect, primary) == 152, "the material routine's primary colour");
static_assert(offsetof(VisEffect, environment) == 159, "the material routine's environment colour");
#endif
