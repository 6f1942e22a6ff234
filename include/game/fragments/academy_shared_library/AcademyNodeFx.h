#pragma once

/* Node lookup and node effects of the academy's layouts. An effect record is bound to one node; its
 * callback, each time the tree is drawn, carries out the one request the page put into the record
 * for that frame (place the node, follow another node, fill or bar a rectangle relative to another
 * node, widen a label's bar, clip a text to that window, sway, draw the node's picture mirrored or
 * turned) and then forgets it, so a page that wants an effect asks again every frame.
 *
 * A bound node shows its own content from its second drawn frame on (not under kinds 6 and 10).
 * "Other" is another bound record, whose node's absolute position the request is relative to. */

#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Requests. */
enum {
    ACADEMY_FX_NONE = 0,
    ACADEMY_FX_PLACE = 1,
    ACADEMY_FX_FOLLOW = 2,
    ACADEMY_FX_FOLLOW_FILL = 3,
    ACADEMY_FX_COLUMN = 4,
    ACADEMY_FX_CLIP_WINDOW = 5,
    ACADEMY_FX_SWAY = 6,
    ACADEMY_FX_BAR = 7,
    ACADEMY_FX_BAR_FLIPPED = 8,
    ACADEMY_FX_CLIP_TO_WINDOW = 9,
    ACADEMY_FX_ORIENTED = 10,
    /* Orientations of ACADEMY_FX_ORIENTED: as drawn, turned, mirrored left-right, mirrored
     * top-bottom, turned the other way, turned and mirrored, the node's own size. */
    ACADEMY_ORIENT_PLAIN = 0,
    ACADEMY_ORIENT_TURNED = 1,
    ACADEMY_ORIENT_MIRRORED = 2,
    ACADEMY_ORIENT_FLIPPED = 3,
    ACADEMY_ORIENT_TURNED_BACK = 4,
    ACADEMY_ORIENT_TURNED_MIRRORED = 5,
    ACADEMY_ORIENT_NODE_SIZE = 6,
};

typedef struct AcademyNodeFx AcademyNodeFx;

/* Kind 1: the node's absolute position. */
typedef struct AcademyFxPlace {
    int16_t x, y;
} AcademyFxPlace;

/* Kinds 2 and 3: the node at other + (dx, dy); kind 3 also fills (other + (rx, ry)) of size
 * (dx + rw, dy + rh) in the colour. */
typedef struct AcademyFxFollow {
    AcademyNodeFx* other;
    int16_t dx, dy;
    int16_t rx, ry, rw, rh;
    uint8_t rgba[4];
} AcademyFxFollow;

/* Kinds 4, 7 and 8: a rectangle of the picture's first column stretched across, from (other + (x0,
 * y0)) to (other + (dx + x1, dy + y1)) (kind 4, which also moves the node to other + (dx, dy)) or to
 * (this node's x + x1, other's y + dy + y1) (kinds 7 and 8, the latter upside down). */
typedef struct AcademyFxBar {
    AcademyNodeFx* other;
    int16_t dx, dy;
    int16_t x0, y0, x1, y1;
    uint8_t primitive[4];
    uint8_t environment[4];
    uint32_t unused;
    const ImageRecord* picture;
} AcademyFxBar;

/* Kind 5: the node at other + (ox, oy); from its second drawn frame the window (other + (wx0, wy0))
 * to (other + (ox + wx1, oy + wy1)) becomes the library's clip window, filled with the picture.
 * A label widened by AcademyLib_FxRevealText keeps its target width and step here. */
typedef struct AcademyFxClip {
    AcademyNodeFx* other;
    int16_t target, step;
    int16_t ox, oy;
    int16_t wx0, wy0, wx1, wy1;
    const ImageRecord* picture;
} AcademyFxClip;

/* Kind 6: x = home x + amplitude x sin(((counter AND mask) x speed) as a 16-bit angle). */
typedef struct AcademyFxSway {
    int16_t amplitude, counter, speed;
    uint16_t mask;
} AcademyFxSway;

/* Kind 10: the node's picture (taken when bound) at the node's position, tinted. */
typedef struct AcademyFxOriented {
    uint8_t primitive[4];
    uint8_t environment[4];
    const ImageRecord* picture;
    uint16_t orientation;
} AcademyFxOriented;

/* 64 bytes, owned by the page that binds it. */
struct AcademyNodeFx {
    UiNode* node;
    /* 0 from binding until the end of the first draw event, then 1. */
    int16_t state;
    /* The node's absolute position at the last bind event. */
    int16_t bindPos[2];
    /* The node's own x, y at the last bind event. */
    int16_t homePos[2];
    /* The node's absolute position, worked out at every event first. */
    int16_t absPos[2];
    /* This frame's request; 0 again after every event. */
    uint16_t kind;
    union {
        AcademyFxPlace place;
        AcademyFxFollow follow;
        AcademyFxBar bar;
        AcademyFxClip clip;
        AcademyFxSway sway;
        AcademyFxOriented oriented;
        uint8_t bytes[40];
    } p;
};

/* Node names are four characters, the first in the top byte (UI_NAME). Null when absent. */
UiNode* AcademyLib_FindNode(UiNode* root, uint32_t name);
/* Zeroes the record, stores the node (null when absent: nothing is bound) and the kind, and makes
 * AcademyLib_FxCallback the node's callback with the record as its value, which binds it at once. */
void AcademyLib_BindFx(UiNode* root, uint32_t name, AcademyNodeFx* rec, int16_t kind);
/* Bound with kind 0; the image node's colour 1 takes rgba (R in the top byte), colour mode 1. */
void AcademyLib_BindFxTint(UiNode* root, uint32_t name, AcademyNodeFx* rec, uint32_t rgba);
/* Bound with kind 0; colours 1 and 2 take the two colours, colour mode 2. */
void AcademyLib_BindFxGradient(UiNode* root, uint32_t name, AcademyNodeFx* rec, uint32_t rgba1,
                               uint32_t rgba2);

/* Requests of kinds 7, 4 and 8; the colours have R in the top byte. */
void AcademyLib_FxSetImage(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                           int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                           const ImageRecord* picture);
void AcademyLib_FxSetTexRect(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                             int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                             const ImageRecord* picture);
void AcademyLib_FxSetImageMirror(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                                 int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                                 const ImageRecord* picture);
/* Request of kind 10. */
void AcademyLib_FxSetOriented(AcademyNodeFx* rec, uint32_t primitive, uint32_t environment,
                              int16_t orientation);
/* Called every frame while a label is shown: other's node is the label's left piece, rec's node
 * its right piece, and between them a bar of the picture widens, from the left piece's width, in
 * six (or seven) steps of at least one pixel, until the text node's text fits; the text node shows
 * its text from the second call on and the label stays centred. Request of kind 5. */
void AcademyLib_FxRevealText(AcademyNodeFx* rec, AcademyNodeFx* other, UiNode* textNode,
                             const ImageRecord* picture);

/* The bound nodes' callback: event 0 binds, event 1 comes before the node is drawn. */
void AcademyLib_FxCallback(int32_t event, UiNode* node);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyNodeFx) == 64, "the effect record");
static_assert(offsetof(AcademyNodeFx, kind) == 22 && offsetof(AcademyNodeFx, p) == 24, "the effect record");
static_assert(offsetof(AcademyNodeFx, p.place.y) == 26 && offsetof(AcademyNodeFx, p.follow.dx) == 32 &&
                  offsetof(AcademyNodeFx, p.follow.rx) == 36 && offsetof(AcademyNodeFx, p.follow.rgba) == 44,
              "the follow parameters");
static_assert(offsetof(AcademyNodeFx, p.bar.x0) == 36 && offsetof(AcademyNodeFx, p.bar.primitive) == 44 &&
                  offsetof(AcademyNodeFx, p.bar.environment) == 48 &&
                  offsetof(AcademyNodeFx, p.bar.picture) == 56,
              "the bar parameters");
static_assert(offsetof(AcademyNodeFx, p.clip.target) == 32 && offsetof(AcademyNodeFx, p.clip.step) == 34 &&
                  offsetof(AcademyNodeFx, p.clip.ox) == 36 && offsetof(AcademyNodeFx, p.clip.wx0) == 40 &&
                  offsetof(AcademyNodeFx, p.clip.wy1) == 46 && offsetof(AcademyNodeFx, p.clip.picture) == 48,
              "the window parameters");
static_assert(offsetof(AcademyNodeFx, p.sway.counter) == 26 && offsetof(AcademyNodeFx, p.sway.mask) == 30,
              "the sway parameters");
static_assert(offsetof(AcademyNodeFx, p.oriented.environment) == 28 &&
                  offsetof(AcademyNodeFx, p.oriented.picture) == 32 &&
                  offsetof(AcademyNodeFx, p.oriented.orientation) == 40,
              "the orientation parameters");
#endif
