#pragma once

/* Animated materials of the shared model overlay: a pair of big-endian material records (tile 0
 * with its colours and modes, tile 1 with its texture only) is converted into host records in one
 * scratch buffer and written as display commands: combine, primitive and environment colours with
 * the battle actor's overrides, colour keyframe tracks, texture loads, flip-book frames and
 * scrolling tile sizes. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/ModelOverlay.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MAT_SCRATCH_BYTES 16384
/* Key arrays are read up to this many entries. */
#define MAT_TRACK_MAX_KEYS 256
/* Polynomial tracks with more keys are interpolated linearly. */
#define MAT_POLY_MAX_KEYS 50

enum { MAT_INTERP_STEP = 0, MAT_INTERP_LINEAR = 1, MAT_INTERP_POLY = 2 };

typedef struct MatTextureFormat {
    uint8_t format; /* 0 RGBA, 3 IA, 4 I */
    uint8_t size;   /* 0 4-bit .. 3 32-bit */
    uint8_t cms, cmt, masks, maskt, shifts, shiftt;
    int16_t width, height;
} MatTextureFormat;

typedef struct MatTextureRef {
    uint64_t image;
    int32_t palette;
    MatTextureFormat* format;
} MatTextureRef;

typedef struct MatTextureList {
    uint32_t count; /* at most 256 */
    uint64_t* images;
} MatTextureList;

typedef struct MatColorTrack {
    int16_t interpolation;
    int16_t length;
    int16_t keyCount; /* at most 256 */
    int16_t entries;  /* max(length, keys), at most 256: what the arrays hold */
    int16_t* times;
    uint8_t* prim; /* 5 bytes a key */
    uint8_t* env;  /* 4 bytes a key */
} MatColorTrack;

typedef struct MatAnim {
    int16_t rate;
    int16_t mode;
    int16_t* scroll; /* s0, t0, ds, dt, width, height */
    MatColorTrack* track;
    MatTextureList* textures;
} MatAnim;

typedef struct MatColorSet {
    uint8_t* combine; /* 16 */
    uint8_t* prim;    /* 5 */
    uint8_t* env;     /* 4 */
} MatColorSet;

typedef struct MatGeometryTexture {
    int32_t bits;
    int16_t s, t;
} MatGeometryTexture;

typedef struct MatMaterial {
    MatTextureRef* texture;
    MatAnim* anim;
    MatColorSet* colors;
    MatGeometryTexture* geometry;
} MatMaterial;

typedef struct MatPair {
    MatMaterial* first;
    MatMaterial* second;
} MatPair;

/* ---- Conversion into the scratch buffer (reset by the pair and colour-track conversions) ------ */

MatPair* Port_ConvertMaterialPair(uint64_t address);
MatMaterial* Port_ConvertMaterial(uint64_t address);
/* Resets the scratch buffer first. */
MatColorTrack* Port_ConvertColorTrack(uint64_t address);
/* n bytes in stored order, or null when they do not fit. */
uint8_t* Port_CopyGameBytes(uint64_t address, uint32_t n);
/* Bytes of the scratch buffer in use (tests and benchmarks). */
uint32_t Mat_ScratchUsed(void);

/* ---- The builder --------------------------------------------------------------------------- */

uint32_t Mat_ClockForRate(int32_t rate);
int32_t Mat_LerpByte(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t x);
int32_t Mat_FindKeySegment(const MatColorTrack* track, int32_t frame);
void Mat_LerpColor5(uint8_t* out, const MatColorTrack* track, int32_t frame);
void Mat_LerpColor4(uint8_t* out, const MatColorTrack* track, int32_t frame);
int32_t Mat_PolyChannel(int32_t n, const int16_t* times, const uint8_t* values, int32_t stride, int32_t frame);
void Mat_PolyColor5(uint8_t* out, const MatColorTrack* track, int32_t frame);
void Mat_PolyColor4(uint8_t* out, const MatColorTrack* track, int32_t frame);
void Mat_EmitTileSizeScroll0(DisplayCommand* slot, int32_t s0, int32_t t0, int32_t ds, int32_t dt, int32_t width,
                             int32_t height, int32_t frame);
void Mat_EmitTileSizeScroll1(DisplayCommand* slot, int32_t s0, int32_t t0, int32_t ds, int32_t dt, int32_t width,
                             int32_t height, int32_t frame);
DisplayCommand* Mat_EmitTexBlock4b(DisplayCommand* slot, uint64_t image, int32_t format, int32_t width, int32_t height);
DisplayCommand* Mat_EmitTexBlockI4(DisplayCommand* slot, uint64_t image, int32_t width, int32_t height);
DisplayCommand* Mat_EmitTextureLoad(DisplayCommand* slot, uint64_t image, const MatTextureFormat* format,
                                    int32_t offset, int32_t tile);
DisplayCommand* Mat_EmitTextureTile(DisplayCommand* slot, const MatMaterial* material, int32_t offset, int32_t tile,
                                    int32_t frame);
DisplayCommand* Mat_EmitCombine(DisplayCommand* slot, const uint8_t* inputs, int32_t type, int32_t layer);
int32_t Mat_AnimFrame(const MatAnim* anim, const ActorRecord* actor, const struct SceneObject* object);
/* Types 0, 1, 2 and 4; the actor may be null. */
DisplayCommand* Mat_EmitMaterial(DisplayCommand* slot, uint64_t pair, int32_t type, const ActorRecord* actor,
                                 int32_t layer);
DisplayCommand* Mat_EmitForActor(const ActorRecord* actor, uint64_t pair);

/* Node callbacks: event 5 writes the material at the cursor (type 1 only without render effect). */
int32_t Mat_OnDrawType0(int32_t event, SceneNode* node);
int32_t Mat_OnDrawType1(int32_t event, SceneNode* node);
int32_t Mat_OnDrawType2(int32_t event, SceneNode* node);
int32_t Mat_OnDrawType4(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
