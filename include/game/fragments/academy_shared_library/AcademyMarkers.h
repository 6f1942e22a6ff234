#pragma once

/* Bursts: sixteen copies of one small picture (image 0 of image group 147) flying outward from a
 * point in sixteen directions, falling under a constant pull, holding their colour for ten frames
 * and then fading out. The library keeps three slots; the class battle page and the quiz start
 * bursts in them and draw them once a frame after their other drawing.
 *
 * The speed, lift, pull and fade length are the library's data; where they are 0 or absent the
 * bursts use ACADEMY_MARKER_DEFAULT_*. */

#include "game/graphics/Images.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_MARKER_SLOTS = 3,
    ACADEMY_MARKER_PARTICLES = 16,
    ACADEMY_MARKER_IMAGE_GROUP = 147,
    /* Frames of full colour before the fade. */
    ACADEMY_MARKER_HOLD = 10,
    ACADEMY_MARKER_DEFAULT_FADE = 30,
};

/* Pixels a frame outward, pixels a frame upward added to every particle, pixels a frame added to
 * the fall per frame of age. */
#define ACADEMY_MARKER_DEFAULT_SPEED 4.0f
#define ACADEMY_MARKER_DEFAULT_LIFT 0.0f
#define ACADEMY_MARKER_DEFAULT_PULL 0.1f
#define ACADEMY_MARKER_SCALE 0.75f

typedef struct AcademyParticle {
    float x, y;
    float scaleX, scaleY;
    float vx, vy;
} AcademyParticle;

/* 416 bytes. */
typedef struct AcademyMarker {
    int16_t active;
    /* Frames since the start, counted before drawing. */
    int16_t age;
    /* The start point in screen pixels. */
    int16_t x, y;
    /* 255 .. 0. */
    int16_t alpha;
    int16_t unused;
    /* RGB of the primitive and the environment colour. */
    uint8_t colour1[3];
    uint8_t colour2[3];
    uint8_t unused2[6];
    const ImageRecord* picture;
    AcademyParticle particles[ACADEMY_MARKER_PARTICLES];
} AcademyMarker;

extern AcademyMarker gAcademyMarkers[ACADEMY_MARKER_SLOTS];

/* Every slot idle, each with image 0 of group 147 (loaded by the caller). */
void AcademyLib_InitMarkers(void);
/* A burst at (x, y) in the first idle slot: 1, or 0 (nothing changed) when three run. */
int32_t AcademyLib_AddMarker(int16_t x, int16_t y, const uint8_t colour1[3], const uint8_t colour2[3]);
/* Once a frame: ages, moves and draws every running burst; a burst that has faded ends. */
void AcademyLib_DrawMarkers(void);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyMarker) == 416 && offsetof(AcademyMarker, colour1) == 12 &&
                  offsetof(AcademyMarker, picture) == 24 && offsetof(AcademyMarker, particles) == 32,
              "the burst");
#endif
