#pragma once

/* The strip image: takes over the drawing of an image node whose picture is larger than one
 * texture load, splits the picture into horizontal strips of at most 4,096 bytes and draws each as
 * a texture rectangle scaled about a centre point, mirrored as the node's option bits ask and cut
 * at the screen's left and top edges with the texture origin moved by what is cut off. The
 * deferred form records the strips into a side list of the frame that the page places later.
 *
 * The scale animations write the record's scale and centre; pages pass a frame counter as step,
 * k = cos(2 pi (step mod 16) / 16). */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_STRIP_NODE_BYTES = 80,
    ACADEMY_STRIP_BYTES = 4096,
};

/* 152 bytes, owned by the page, zeroed by the binders. */
typedef struct AcademyStripImage {
    /* The node's first 80 bytes at binding (as far as its type's record reaches; zeros after). */
    uint8_t nodeCopy[ACADEMY_STRIP_NODE_BYTES];
    /* The picture's pixels, read again at every draw. */
    const void* pixels;
    /* The deferred form's list of this frame; null when nothing was recorded. */
    DisplayCommand* sideList;
    float scaleX, scaleY;
    /* Centre of the picture in its parent's coordinates. */
    float centreX, centreY;
    /* The centre at binding, which the squash animations anchor to. */
    float baseX, baseY;
    /* The picture's size in texels, format and bit-size code. */
    int16_t width, height;
    int16_t format, bitSize;
    int16_t rowsPerStrip;
    /* Option bits 0 (left-right) and 1 (top-bottom) of the node. */
    int16_t mirrorS, mirrorT;
    /* Full strips, and the rows of the last, partial one. */
    int16_t strips;
    int16_t restRows;
    /* The environment colour, R in the top byte; white after binding. */
    uint32_t colour;
    int16_t deferred;
    /* Non-zero: the centre follows the live node at every draw. */
    int32_t follow;
} AcademyStripImage;

/* Zeroes the record, copies the node, and makes AcademyLib_StripImageCallback its callback (the bind
 * event runs at once). A missing node binds nothing. */
void AcademyLib_BindNodeCopy(UiNode* root, uint32_t name, AcademyStripImage* rec);
/* The same, recording into a side list that AcademyLib_DrawDeferredStrip places. */
void AcademyLib_BindNodeCopyDeferred(UiNode* root, uint32_t name, AcademyStripImage* rec);
/* A call of the side list recorded this frame at the cursor; nothing when none was (scale 0, the
 * node not drawn, or no room for the list). */
void AcademyLib_DrawDeferredStrip(AcademyStripImage* rec);
void AcademyLib_StripImageCallback(int32_t event, UiNode* node);

/* Both scales 1 + 0.2k. */
void AcademyLib_PulseNodeScale(AcademyStripImage* rec, uint16_t step);
/* Scale x 1 - 0.3k, scale y 1 + 0.3k, the bottom, top, right or left edge kept in place. */
void AcademyLib_SquashNodeDown(AcademyStripImage* rec, uint16_t step);
void AcademyLib_SquashNodeUp(AcademyStripImage* rec, uint16_t step);
void AcademyLib_SquashNodeRight(AcademyStripImage* rec, uint16_t step);
void AcademyLib_SquashNodeLeft(AcademyStripImage* rec, uint16_t step);
/* With start, the squash down (up); without, each scale 0.05 closer to 1.0, the same edge kept. */
void AcademyLib_SquashOrEaseDown(AcademyStripImage* rec, uint16_t step, int32_t start);
void AcademyLib_SquashOrEaseUp(AcademyStripImage* rec, uint16_t step, int32_t start);
/* Scales 1.0, the centre the middle of the picture at the node's own position. */
void AcademyLib_ResetNodeTransform(AcademyStripImage* rec, const UiNode* node);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyStripImage) == 152, "the strip image");
static_assert(offsetof(AcademyStripImage, scaleX) == 96 && offsetof(AcademyStripImage, width) == 120 &&
                  offsetof(AcademyStripImage, colour) == 140 && offsetof(AcademyStripImage, follow) == 148,
              "the strip image");
#endif
