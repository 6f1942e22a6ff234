#pragma once

/* Screens built from UI layouts: big-endian command streams that describe a tree of named nodes
 * (groups, boxes with frames and fills, images and text labels bound to messages), built in an
 * arena, found by their four-character names and drawn every frame. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/Images.h"
#include "game/core/Pools.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's lists the drawing calls, filled from the cartridge image when the data images are
 * lifted (one end-of-list command until then). */
#define UI_LIST_CAPACITY 32
extern DisplayCommand gUiFillModeList[UI_LIST_CAPACITY];
extern DisplayCommand gUiTranslucentRectList[UI_LIST_CAPACITY];
extern DisplayCommand gUiFrameSetupList[UI_LIST_CAPACITY];
extern DisplayCommand gUiImageList[UI_LIST_CAPACITY];
extern DisplayCommand gUiTiledPictureList[UI_LIST_CAPACITY];

enum {
    UI_NODE_GROUP = 0,
    UI_NODE_ROOT = 1,
    UI_NODE_BOX = 2,
    UI_NODE_IMAGE = 3,
    UI_NODE_TEXT = 4,
    UI_NODE_ACTIVE = 0x1,
    UI_NODE_SHOWN = 0x2,
    /* Callback events. */
    UI_EVENT_BOUND = 0,
    UI_EVENT_DRAW = 1,
    /* Levels of the layout walk and of the drawing's position stack. */
    UI_LAYOUT_MAX_DEPTH = 32,
    UI_TYPE_MISMATCH_LINES = 64,
};

#define UI_NAME(a, b, c, d)                                                                                  \
    (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) |       \
     (uint32_t)(uint8_t)(d))

typedef struct UiNode UiNode;
typedef void (*UiNodeCallback)(int32_t event, UiNode* node);

struct UiNode {
    uint8_t type;
    /* Image nodes: bit 0 mirror horizontally, bit 1 flip vertically, bit 2 a mirrored copy. */
    uint8_t mirror;
    uint16_t flags;
    /* The first character in the top byte. */
    uint32_t name;
    /* From the parent's position. */
    int16_t x, y, width, height;
    /* A circular list in layout order. */
    UiNode* previous;
    UiNode* next;
    UiNode* firstChild;
    UiNodeCallback callback;
    uint64_t value;
};

typedef struct UiImageRef {
    uint16_t group;
    uint16_t index;
} UiImageRef;

typedef struct UiBoxNode {
    UiNode node;
    int16_t innerX, innerY, innerWidth, innerHeight;
    UiImageRef frameImages[4];
    uint8_t fill1[4];
    uint8_t fill2[4];
    uint8_t frame[4];
    uint32_t unused;
} UiBoxNode;

/* One entry of an image sequence: frames shown, image index (-1 nothing, other negative values the
 * node's own image). */
typedef struct UiImageAnimEntry {
    int16_t duration;
    int16_t image;
} UiImageAnimEntry;

typedef struct UiImageAnimSequence {
    /* Bit 0: hold the last entry instead of looping. */
    uint8_t flags;
    int16_t count;
    const UiImageAnimEntry* entries;
} UiImageAnimSequence;

typedef struct UiImageAnim {
    int16_t counter;
    int16_t entry;
    uint32_t enabled;
    const UiImageAnimSequence* sequence;
} UiImageAnim;

typedef struct UiImageNode {
    UiNode node;
    uint16_t group;
    /* Or the texture number of a tiled picture. */
    uint16_t index;
    /* Low nibble the combiner, high nibble the render mode. */
    uint8_t combine;
    uint8_t tiled;
    uint8_t columns;
    uint8_t rows;
    uint8_t prim[4];
    uint8_t env[4];
    UiImageAnim* anim;
} UiImageNode;

typedef struct UiTextNode {
    UiNode node;
    uint16_t fontId;
    uint8_t lineHeight;
    /* Low nibble the alignment, high nibble the command's second alignment byte. */
    uint8_t align;
    uint8_t colour1[4];
    uint8_t colour2[4];
    uint16_t group;
    uint16_t index;
} UiTextNode;

/* ---- Building -------------------------------------------------------------------------------- */

/* 1 when everything the layout (console address or host pointer) needs is loaded; *outMask (when
 * given) gets the fonts its texts use, for Text_Init. */
int32_t UiLayout_Prepare(const void* layout, uint32_t* outMask);
/* The root of the tree the layout builds in the arena; null when it builds none. */
UiNode* UiNode_BuildTree(Arena* arena, const void* layout);
UiNode* UiNode_CreateRoot(Arena* arena, UiNode* node);
UiNode* UiNode_CreateGroup(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                           int16_t h);
UiNode* UiNode_CreateBox(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                         int16_t h, int16_t innerX, int16_t innerY, int16_t innerW, int16_t innerH,
                         const UiImageRef frameImages[4], uint32_t colour1, uint32_t colour2,
                         uint32_t colour3);
UiNode* UiNode_CreateImage(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                           int16_t h, uint16_t group, uint16_t index, uint8_t flags, uint8_t tiled,
                           uint8_t columns, uint8_t rows);
UiNode* UiNode_CreateText(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                          int16_t h, uint16_t fontId, uint32_t colour1, uint32_t colour2, uint8_t align,
                          uint8_t align2, uint16_t group, uint16_t index);
void UiNode_InitGroup(UiNode* node, uint8_t type, uint32_t name, int16_t x, int16_t y, int16_t w, int16_t h);
/* Appends a child at the end of the parent's ring. */
void UiNode_AddChild(UiNode* parent, UiNode* node);
/* With an address: the host function gets event 0 at once; a null address clears the callback. */
void UiNode_SetCallback(UiNode* node, uint64_t callbackAddress, uint64_t value);

/* ---- Finding and reading --------------------------------------------------------------------- */

UiNode* UiNode_Find(UiNode* node, uint32_t name);
UiNode* UiNode_FindByName(UiNode* node, uint32_t name);
/* One line on standard error for the first 64 calls of a run. */
void UiNode_ReportTypeMismatch(const UiNode* node, int32_t expectedType, const char* sourceFile,
                               int32_t line);
void UiNode_AttachImageAnim(UiNode* node, UiImageAnim* state);
void UiNode_SetImageAnim(UiNode* node, const UiImageAnimSequence* sequence);
/* The entry's image index after one step; -2 when disabled or without a sequence. */
int32_t UiImageAnim_Step(UiImageAnim* state);
int32_t UiImageAnim_IsAtEnd(const UiNode* node);
int32_t UiImageAnim_PeekStep(const UiImageAnim* state);

/* ---- Drawing --------------------------------------------------------------------------------- */

void UiNode_Draw(UiNode* root);
void UiNode_DrawChildren(UiNode* node, int32_t x, int32_t y);
/* The top of the position stack while a tree is drawn, else (0, 0). */
/* The draw handlers of one image or text node at (x, y), also on a temporary node outside any
 * tree; nothing for null. */
void UiNode_DrawImageNode(UiImageNode* node, int32_t x, int32_t y);
void UiNode_DrawTextNode(UiTextNode* node, int32_t x, int32_t y);
void UiNode_GetDrawPos(int32_t out[2]);
void UiPos_Push(int32_t x, int32_t y);
void UiPos_Pop(void);
int32_t UiPos_IsVisible(int32_t x, int32_t y);
void UiFrame_DrawFour(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* p1,
                      const ImageRecord* p2, const ImageRecord* p3, const ImageRecord* p4);
void UiFrame_DrawMirrored(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* p);
void Rgb_Copy(uint8_t* dst, const uint8_t* src);
uint16_t Rgb_ToRgba5551(const uint8_t* rgb);
uint32_t Ui_ClearBits4To7(uint32_t v);

/* Lets the type check report again (tests). */
void UiNode_ResetForTests(void);

#ifdef __cplusplus
}
#endif
