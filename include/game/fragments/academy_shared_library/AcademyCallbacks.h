#pragma once

/* Ready-made node callbacks of the academy's layouts and the few drawing helpers they share. A page
 * finds a node and gives it one of these with UiNode_SetCallback; the callback runs once with event
 * 0 when it is set and with event 1 each time the tree is drawn, before the node's own drawing.
 *
 * A callback's value is what the table in each comment names. "The colour word" of a node is its
 * four bytes at 60 (a text node's colour 1) read as R, G, B, A; colours passed as one u32 have R in
 * the top byte. Lines are 2 pixels thick, drawn in the library's plain colour list. */

#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_HIGHLIGHT_SLOTS = 6,
    ACADEMY_HIGHLIGHT_TEXT_BYTES = 128,
    /* The message argument the pulsing colour markup goes into (#71). */
    ACADEMY_HIGHLIGHT_ARGUMENT = 71,
    /* The phase step of a highlight: a cycle of about 34 frames. */
    ACADEMY_HIGHLIGHT_STEP = 1936,
    ACADEMY_LINE_THICKNESS = 2,
    /* A growing box starts 90 x 14 and grows by as much a frame; its inner size is 8 less. */
    ACADEMY_GROW_WIDTH = 90,
    ACADEMY_GROW_HEIGHT = 14,
    ACADEMY_GROW_BORDER = 8,
    /* The node ids AcademyLib_ListNodeIds keeps. */
    ACADEMY_NODE_ID_SLOTS = 30,
    /* A window's shaded inside needs more than this many pixels each way. */
    ACADEMY_WINDOW_MIN_SHADED = 14,
};

/* One pulsing colour markup: its phase and the text written into argument #71. */
typedef struct AcademyHighlightSlot {
    int16_t phase;
    char text[ACADEMY_HIGHLIGHT_TEXT_BYTES];
} AcademyHighlightSlot;

extern AcademyHighlightSlot gAcademyHighlightSlots[ACADEMY_HIGHLIGHT_SLOTS];

/* A bar between two image nodes. 64 bytes, owned by the page, zeroed by its binder. */
typedef struct AcademyNodePair {
    UiNode* node1;
    UiNode* node2;
    /* Absolute positions, refreshed when each node is drawn. */
    int16_t pos1[2];
    int16_t pos2[2];
    const ImageRecord* picture1;
    const ImageRecord* picture2;
    int32_t format;
    int32_t bitSize;
    int32_t width1;
    int32_t width2;
    /* Picture 2's height for the plain pair, picture 1's for the bottom pair. */
    int32_t height;
} AcademyNodePair;

/* The record of a growing box: the text node first (what AcademyLib_BindGrowBox is given), then
 * the box's position when bound, its target size and whether it is done. */
typedef struct AcademyGrowBox {
    UiNode* text;
    int16_t x, y;
    int16_t targetWidth, targetHeight;
    int16_t done;
} AcademyGrowBox;

/* Two tiles of one picture scrolling over each other, combined by mode (1, 2, 3, or any other for
 * the plain blend). Origins are in quarter texels and advance by the speeds every frame. */
typedef struct AcademyBlendRecord {
    const ImageRecord* picture;
    int16_t s0, t0, s1, t1;
    int16_t ds0, dt0, ds1, dt1;
    uint8_t primitive[4];
    uint8_t primitiveLevel;
    uint8_t environment[4];
    uint8_t shiftS0, shiftT0, shiftS1, shiftT1;
    uint8_t mode;
    /* Clamp and mirror codes of each tile's axes. */
    int32_t clampS0, clampT0, clampS1, clampT1;
} AcademyBlendRecord;

/* A window's style: the 48 bytes of a screen's style record, then the picture of its frame (drawn
 * around the node's rectangle, tinted). Owned by the screen that gives it as the node's value. */
typedef struct AcademyWindowStyle {
    /* RGBA: the inside shaded from top to bottom, and the frame's tint. */
    uint8_t top[4];
    uint8_t bottom[4];
    uint8_t frame[4];
    uint8_t reserved12[36];
    const ImageRecord* framePicture;
} AcademyWindowStyle;

/* The ids of the first nodes of the tree last listed, in layout order. */
extern uint32_t gAcademyNodeIds[ACADEMY_NODE_ID_SLOTS];
extern int32_t gAcademyNodeIdCount;

/* ---- Callbacks -------------------------------------------------------------------------------- */

/* Value: a text. Hides the node's own text and prints the value in the node's font, colours, line
 * height and alignment at its position. */
void AcademyLib_TextNodeCallback(int32_t event, UiNode* node);
/* Value: a 16-bit RGBA 5551 colour. Fills the node's rectangle in it, unblended. */
void AcademyLib_FillNodeCallback(int32_t event, UiNode* node);
/* A rectangle over the node in its colour word. */
void AcademyLib_ShadeNodeCallback(int32_t event, UiNode* node);
/* Value: another node. This image node's colours 1 and 2 become the other's bytes 60..67, when set
 * and at every draw. */
void AcademyLib_SyncColorCallback(int32_t event, UiNode* node);
/* Value: a slot 0..5. Writes the slot's pulsing colour markup into argument #71 every draw; its
 * phase starts again when set. */
void AcademyLib_HighlightTextCallback(int32_t event, UiNode* node);
/* Hides the image node's own picture and repeats it over the node, tinted by its two colours. */
void AcademyLib_TiledImageCallback(int32_t event, UiNode* node);
/* A line along the node's top edge in its colour word. */
void AcademyLib_LineNodeCallback(int32_t event, UiNode* node);
/* A box along the node's edges in its colour word. */
void AcademyLib_BoxNodeCallback(int32_t event, UiNode* node);
/* Value: an AcademyBlendRecord, drawn over the node's rectangle every draw. */
void AcademyLib_BlendImagesCallback(int32_t event, UiNode* node);
/* Gives the image node the library's one animation state and its frame sequence when set. */
void AcademyLib_AnimNodeCallback(int32_t event, UiNode* node);
/* Value: an AcademyWindowStyle. Hides the node's own content and draws a window over its rectangle:
 * the inside shaded (larger than 14 x 14 only), then the frame picture around it in the tint. */
void AcademyLib_WindowCallback(int32_t event, UiNode* node);
/* Records the ids of the tree's first 30 nodes (the root first, then depth first). */
void AcademyLib_ListNodeIds(UiNode* root);

/* ---- Pairs and growing boxes ------------------------------------------------------------------ */

/* Node 1 anchors, node 2 gets a bar from node 1's right edge to its own left edge of the first
 * column of its picture, drawn while node 2 shows its content below row 0. Node 1 must be drawn
 * before node 2. */
void AcademyLib_BindNodePair(UiNode* root, uint32_t name1, uint32_t name2, AcademyNodePair* pair);
/* The same with a bar of column width1 - 2 of node 1's picture, as high as that picture. */
void AcademyLib_BindNodePairBottom(UiNode* root, uint32_t name1, uint32_t name2, AcademyNodePair* pair);
void AcademyLib_PairAnchorCallback(int32_t event, UiNode* node);
void AcademyLib_PairBarCallback(int32_t event, UiNode* node);
void AcademyLib_PairBottomBarCallback(int32_t event, UiNode* node);

/* out is the text field of an AcademyGrowBox: *out takes the text node, and the box node grows from
 * 90 x 14 about its target's centre to its inner size at bind, 90 wider and then 14 higher a frame;
 * the text shows once it is done. */
void AcademyLib_BindGrowBox(UiNode** out, UiNode* root, uint32_t boxName, uint32_t textName);
void AcademyLib_GrowBoxCallback(int32_t event, UiNode* node);

/* ---- Lines and boxes -------------------------------------------------------------------------- */

/* (x, y) to (x + len, y + 2). */
void AcademyLib_DrawHLine(int32_t x, int32_t y, int32_t len, uint32_t rgba);
/* (x, y) to (x + 2, y + len). */
void AcademyLib_DrawVLine(int32_t x, int32_t y, int32_t len, uint32_t rgba);
/* The four sides of (x0, y0)-(x1, y1), the bottom and right ones outside it. */
void AcademyLib_DrawBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgba);
/* The same in the library's line colour. */
void AcademyLib_DrawHLineCur(int32_t x, int32_t y, int32_t len);
void AcademyLib_DrawVLineCur(int32_t x, int32_t y, int32_t len);
void AcademyLib_DrawBoxCur(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyNodePair) == 64, "the node pair");
static_assert(offsetof(AcademyWindowStyle, framePicture) == 48, "the window style");
static_assert(offsetof(AcademyNodePair, picture1) == 24 && offsetof(AcademyNodePair, height) == 56,
              "the node pair");
#endif
