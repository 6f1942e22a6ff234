#pragma once

/* A camera's screen transition, drawn over its viewport after its children: a cover of one
 * colour, a fade from or to it, or a turning square window through a texture (a wipe) with the
 * rest of the picture covered. The count advances once a draw. */

#include "game/graphics/GfxRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    TRANSITION_NONE = 0,
    TRANSITION_COVERED = 1,
    TRANSITION_FADE_IN = 2,
    TRANSITION_FADE_OUT = 3,
    /* This kind and every one above it are wipes; this one ends uncovered, the others covered. */
    TRANSITION_WIPE = 4
};

typedef struct ScreenTransition {
    int16_t kind;
    uint16_t textureSizeFlag;
    uint8_t reserved;
    uint8_t b, g, r;
    int16_t duration; /* frames */
    int16_t count;
    int16_t startSize, endSize;
    int16_t startX, startY, endX, endY;
    uint16_t angle;
    int16_t angleStep; /* per draw */
    const void* texture;
} ScreenTransition;

struct SceneFlatProjection;

/* Nothing for kind 0. The camera's flat projection gives the extents and the projection matrix. */
void Transition_Draw(ScreenTransition* transition, const struct SceneFlatProjection* flat);
/* The four corners of the extents in the transition's colour and alpha; null without room. */
GfxVertex* Transition_BuildFadeQuad(const ScreenTransition* transition,
                                    const struct SceneFlatProjection* flat, uint8_t alpha);
/* The cover and fade step. */
void Transition_DrawFade(ScreenTransition* transition, const struct SceneFlatProjection* flat);
/* The window's four corners, then the outer square's, at the count's place; null without room. */
GfxVertex* Transition_BuildWipe(ScreenTransition* transition);
/* The wipe step; the angle turns by its step each draw. */
void Transition_DrawWipe(ScreenTransition* transition);
/* (x + px cos a - py sin a, y + px sin a + py cos a), truncated, z -1. */
void Transition_BuildWipeVertex(GfxVertex* vtx, int32_t x, int32_t y, int32_t px, int32_t py, uint16_t angle,
                                int16_t s, int16_t t, uint8_t r, uint8_t g, uint8_t b);

#ifdef __cplusplus
}
#endif
