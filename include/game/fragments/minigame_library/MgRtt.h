#pragma once

/* Render-to-texture objects: pooled scene objects that each own a 16-bit picture of their own and a
 * sprite display list showing it in the scene; before the scene is drawn the owner renders every
 * object's picture into its image. Also the rounded box, a 2D fill of such a picture with a
 * coloured box whose corners are pieces of image group 447. Game threads only. */

#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgObjPool.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_BOX_GROUP 447

struct MgRttExtra;
/* Draws the picture while the object's image is the render target. */
typedef void (*MgRttRender)(struct MgRttExtra* extra);

/* One per slot, the slot's extra record. */
typedef struct MgRttExtra {
    DisplayCommand* sprite;
    /* 16-bit colour, no depth image; null when the heap had no room. */
    FrameImage* image;
    /* May be null: the image keeps its last picture. */
    MgRttRender render;
    void* user;
} MgRttExtra;

typedef struct MgRttPool {
    MgObjPool pool;
    MgRttExtra* extras;
} MgRttPool;

typedef struct MgBox {
    int16_t width;
    int16_t height;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
} MgBox;

/* n slots and their zeroed extra records on the free heap, in the main scene root; a pool of no
 * slots when the heap has no room. */
void MgRtt_InitPool(MgRttPool* pool, int32_t n);
/* Null, and nothing built, when the pool is full. The texture address is what the sprite list reads
 * (segment 15 for a picture bound at draw time). */
MgObj* MgRtt_Spawn(MgRttPool* pool, MgObjUpdate update, uint64_t texture, int32_t width, int32_t height,
                   MgRttRender render, void* user);
/* Each active object's image made the target in list order, its picture drawn; then the screen's
 * framebuffer is the target again. */
void MgRtt_RenderAll(MgRttPool* pool);

void MgBox_LoadImages(void);
/* The colour word R in the top byte. */
void MgBox_Set(MgBox* box, int16_t width, int16_t height, uint32_t colour);
/* At the target's origin, in the box's colour: each corner piece drawn 1:1 and clamped, so that the
 * part past the piece repeats its last row or column. */
void MgBox_Draw(const MgBox* box);

#ifdef __cplusplus
}
#endif
