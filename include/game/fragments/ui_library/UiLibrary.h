#pragma once

/* The main UI library, overlay "fragment11": a library without an entry, mapped by the handlers
 * beside a screen's overlay and called directly by the front-end screens, on the game's main thread
 * while a frame's display list is built. Positions are pixels of the 640 x 480 screen.
 *
 *   1. placement
 *   2. frame step and easing curves
 *   3. rectangles, points, the layout table
 *   4. bits, item sets and colours
 *   5. window motion and its sounds
 *   6. the dirty-rectangle list
 *   7. background repaint and screen capture
 *   8. tests only */

#include "game/core/Pools.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement ----------------------------------------------------------------------------- */

#define UI_LIBRARY_NAME "fragment11"
#define UI_LIBRARY_CONSOLE_BASE 0x81600000u
#define UI_LIBRARY_ROM_START 0xD7BA0u
#define UI_LIBRARY_ROM_END 0xE5310u

/* ---- 2. Frame step and easing curves ---------------------------------------------------------- */

/* The last frame's retraces x 60 / frames per second: 1.0 for one retrace at 60 Hz, 2.0 for two,
 * 1.2 for one at 50 Hz; 0 before the first frame (timers stand still then). */
float UiLib_GetFrameStep(void);

/* Each gives 0 for t <= 0, 1 for t >= 1, the curve in between. */
typedef float (*UiEaseFunction)(float t);
float UiLib_EaseLinear(float t);
float UiLib_EaseSineOut(float t);
float UiLib_EaseSineIn(float t);
float UiLib_EaseSineInOut(float t);
float UiLib_EaseCosineInOut(float t);
float UiLib_EaseQuadIn(float t);
float UiLib_EaseSqrt(float t);
float UiLib_EaseCubicIn(float t);
float UiLib_EaseCubicInOut(float t);

/* The library's curves by routine name: the routines its data names by console code address. The
 * program's code-address table gives each its console address from the game's build. */
typedef struct UiLibNamedCurve {
    const char* name;
    UiEaseFunction curve;
} UiLibNamedCurve;
#define UI_LIB_CURVE_COUNT 9
extern const UiLibNamedCurve gUiLibCurves[UI_LIB_CURVE_COUNT];

/* Resident data of the library, lifted from the cartridge image with its data: one console code
 * address of a curve per slot (slot n is entry n), kept as the 32-bit word it is (lifted as a
 * scalar) and resolved when it is read; zeros until then. The screens name slots 0 to 10. */
#define UI_LIB_CURVE_SLOT_COUNT 11
extern uint32_t gUiLibCurveSlots[UI_LIB_CURVE_SLOT_COUNT];

/* The curve of a slot, through the code-address table for the overlay mapped at the address.
 * UiLib_EaseLinear for a slot out of range, an empty slot, an address that resolves to nothing or
 * to a routine that is not one of the curves. Never null. */
UiEaseFunction UiLib_GetCurve(int32_t slot);
/* UiLib_GetCurve(slot)(t). */
float UiLib_Ease(int32_t slot, float t);

/* ---- 3. Rectangles, points, the layout table -------------------------------------------------- */

/* Width and height may be 0 or negative; empty means width or height not above 0. */
typedef struct UiRect {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
} UiRect;

typedef struct UiPoint {
    int16_t x;
    int16_t y;
} UiPoint;

/* Integer arithmetic on the fields, sums in 32 bits. */
void UiLib_SetRect(UiRect* rect, int32_t x, int32_t y, int32_t width, int32_t height);
/* Edges may touch. */
int32_t UiLib_RectContains(const UiRect* outer, const UiRect* inner);
/* Rectangles that only touch are not apart. */
int32_t UiLib_RectsApart(const UiRect* a, const UiRect* b);
/* Against 640 x 480, or 320 x 240 when highRes is 0. */
int32_t UiLib_RectCoversScreen(const UiRect* rect, int32_t highRes);
/* Width and height both non-zero. */
int32_t UiLib_RectHasArea(const UiRect* rect);
int32_t UiLib_RectEquals(const UiRect* a, const UiRect* b);
int32_t UiLib_RectArea(const UiRect* rect);
/* The left and top edges move to the bounds' (the size stays); the size is cut at the right and
 * bottom bounds, at least 0. */
void UiLib_ClipRect(UiRect* rect, const UiRect* bounds);
/* A width below 16 becomes 0, a height below 16 becomes 0, each on its own: such windows are not
 * drawn. */
void UiLib_ClampWindowSize(UiRect* rect);
/* The area inside a window's frame: 8 in from the top left, 19 smaller. */
void UiLib_GetWindowInnerRect(UiRect* dst, const UiRect* src);
/* Each field (to - from) x t + from, truncated toward zero. */
void UiLib_LerpWindowRect(UiRect* dst, const UiRect* from, const UiRect* to, float t);
/* Row n of the team-entry screens' window layout table; null for n outside 0..10. */
const UiRect* UiLib_GetLayoutRect(int32_t n);
/* For a scroll bar: index / (count - 1), with notFirst = index != 0 and notLast = index + 1 !=
 * count; for a count of 1 or less 0 with both flags 0. Either flag pointer may be null. */
float UiLib_GetListPosition(int32_t index, int32_t count, int32_t* notFirst, int32_t* notLast);

/* 16-bit arithmetic, wrapping. */
void UiLib_SetPoint(UiPoint* point, int32_t x, int32_t y);
void UiLib_AddPoint(UiPoint* a, const UiPoint* b);
void UiLib_SubPoint(UiPoint* a, const UiPoint* b);
void UiLib_AddPoints(UiPoint* out, const UiPoint* a, const UiPoint* b);
void UiLib_SubPoints(UiPoint* out, const UiPoint* a, const UiPoint* b);
/* Square roots in single precision, truncated. */
int32_t UiLib_PointLength(const UiPoint* point);
int32_t UiLib_PointDistance(const UiPoint* a, const UiPoint* b);
int32_t UiLib_PointLengthSq(const UiPoint* point);
int32_t UiLib_PointDistanceSq(const UiPoint* a, const UiPoint* b);
/* p = p x t + q x (1 - t), truncated. */
void UiLib_LerpPoint(UiPoint* p, const UiPoint* q, float t);
/* a - trunc(a / b) x b; 0 when b is 0. */
float UiLib_FloatMod(float a, float b);

/* ---- 4. Bits, item sets and colours ----------------------------------------------------------- */

/* Bit n is bit n mod 32 of word n / 32. An item set is 256 bits in eight words, bit n for item n. */
#define UI_ITEM_SET_WORDS 8
int32_t UiLib_TestBit(const uint32_t* words, uint32_t n);
void UiLib_SetBit(uint32_t* words, uint32_t n, int32_t on);
/* All 256 bits set to on (0 or 1). */
void UiLib_ClearItemSet(uint32_t* set, int32_t on);
/* The held items of class 1: 78, 79, 80, 83, 84 and 173. */
void UiLib_SetClassOneItems(uint32_t* set, int32_t on);

typedef struct UiColor {
    uint8_t r;
    uint8_t g;
    uint8_t b;
} UiColor;
/* Moves each channel toward the target by int(frame step x 0.4), at least 1, landing on it when
 * closer; 1 when any channel differed before the call (the caller keeps redrawing), else 0. */
int32_t UiLib_StepColorToward(UiColor* colour, const UiColor* target);

/* ---- 5. Window motion and its sounds ---------------------------------------------------------- */

/* The motion kinds, gathered until played: entered from the left, the right, elsewhere; left to
 * the left, the right, elsewhere; grown or shrunk by more than 20 percent. */
enum {
    UI_MOTION_ENTER_LEFT = 0x01,
    UI_MOTION_ENTER_RIGHT = 0x02,
    UI_MOTION_ENTER_OTHER = 0x04,
    UI_MOTION_LEAVE_LEFT = 0x08,
    UI_MOTION_LEAVE_RIGHT = 0x10,
    UI_MOTION_LEAVE_OTHER = 0x20,
    UI_MOTION_GROW = 0x40,
    UI_MOTION_SHRINK = 0x80,
};
/* Adds the kinds of a window's move from old to new. */
void UiLib_UpdateWindowMotionFlags(const UiRect* oldRect, const UiRect* newRect);
/* Plays the cue of each gathered kind (165, 166, 169, 167, 168, 170, then 172 and 171) and forgets
 * them. */
void UiLib_PlayWindowMotionSounds(void);

/* ---- 6. The dirty-rectangle list -------------------------------------------------------------- */

/* The screen renders into two framebuffers in turn: an element is drawn only while what the buffer
 * holds differs from what it should show. Each frame's elements are kept as a list of nodes keyed by
 * owner and compared with the list of two frames before (what this buffer holds) and the frame
 * before (for new elements). Per frame, in this order: UiLib_BeginDirtyFrame, UiLib_AddDirtyRect
 * for every element back to front, UiLib_ResolveDirtyRects, then drawing each element for which
 * UiLib_IsDirty is true, its background part first. */

typedef struct UiDirtyRect {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    /* Any non-zero value unique on the screen; 0 marks a free node. */
    uint64_t owner;
    /* Frames since the rectangle last had to be drawn, 0..2. */
    int16_t age;
    /* Within one frame list; next runs in drawing order. */
    struct UiDirtyRect* back;
    struct UiDirtyRect* next;
    uint32_t dirty;
    /* 1: drawn every frame (an animating element). */
    uint32_t always;
    /* Scratch of UiLib_MarkDirtyCascade, 0 between calls. */
    uint32_t reached;
} UiDirtyRect;

typedef struct UiDirtyFrameList {
    UiDirtyRect* first;
    UiDirtyRect* last;
    /* The last of the nodes carried over from two frames back; null when none. */
    UiDirtyRect* mark;
} UiDirtyFrameList;

typedef struct UiDirtyRectList {
    /* 4 x count + 1 nodes. */
    int32_t capacity;
    /* Index of the frame list in use; 1 after creation. */
    int32_t current;
    UiDirtyRect* pool;
    /* 1 for 640 x 480, 0 for 320 x 240 (the whole-screen test only). */
    uint32_t highRes;
    UiDirtyFrameList lists[2];
    UiDirtyFrameList* currentList;
    /* The list that was current in the last frame. */
    UiDirtyFrameList* previousList;
} UiDirtyRectList;

/* The header and its pool from the arena; nothing is allocated after. Null, with the arena as it
 * was, when the arena cannot hold both or the count is negative. */
UiDirtyRectList* UiLib_CreateDirtyRects(Arena* arena, int32_t highRes, int32_t count);
void UiLib_BeginDirtyFrame(UiDirtyRectList* list);
/* Records an element in drawing order; null (nothing recorded) for a null owner or a full pool. */
UiDirtyRect* UiLib_AddDirtyRect(UiDirtyRectList* list, uint64_t owner, int32_t always, int32_t x, int32_t y,
                                int32_t width, int32_t height);
void UiLib_ResolveDirtyRects(UiDirtyRectList* list);
/* 1 for an owner without a rectangle in the current list (it is always drawn), 0 for an empty
 * rectangle, else its dirty flag. */
int32_t UiLib_IsDirty(const UiDirtyRectList* list, uint64_t owner);
/* The always flag, and the dirty flag as UiLib_AddDirtyRect sets it, of the owner's rectangle added
 * this frame; the node, or null. */
UiDirtyRect* UiLib_SetDirtyRectAlways(UiDirtyRectList* list, uint64_t owner, int32_t always);
/* The same for a given node (null is ignored); owner is looked up in the previous list. */
void UiLib_SetNodeAlways(UiDirtyRectList* list, UiDirtyRect* node, uint64_t owner, int32_t always);

/* The owner's node or null: in the whole current list, in the previous list, among the rectangles
 * added this frame, and from the carry-over mark onward. */
UiDirtyRect* UiLib_FindDirtyRect(const UiDirtyRectList* list, uint64_t owner);
UiDirtyRect* UiLib_FindPrevDirtyRect(const UiDirtyRectList* list, uint64_t owner);
UiDirtyRect* UiLib_FindNewDirtyRect(const UiDirtyRectList* list, uint64_t owner);
UiDirtyRect* UiLib_FindDirtyRectFromMark(const UiDirtyRectList* list, uint64_t owner);
/* The first rectangle added this frame, or null. */
UiDirtyRect* UiLib_GetFirstNewDirtyRect(const UiDirtyRectList* list);

/* The first free node of the pool, cleared, or null. */
UiDirtyRect* UiLib_TakeFreeDirtyNode(UiDirtyRectList* list);
/* Unlinks the node from the current list (first, last and mark move on to a neighbour where they
 * named it) and frees it. */
void UiLib_RemoveDirtyRect(UiDirtyRectList* list, UiDirtyRect* node);
void UiLib_UnlinkDirtyNode(UiDirtyRect* node);
/* All fields 0: a free node. */
void UiLib_ClearDirtyNode(UiDirtyRect* node);
/* A node of no width or height gets dirty 0 and goes no further; any other gets dirty 1, and so
 * does every later node of its list that overlaps it (touching counts), on down the chain. */
void UiLib_MarkDirtyCascade(UiDirtyRect* node);
/* For a dirty node with width and height: every node before it whose rectangle lies wholly inside
 * its own gets dirty 0 (this one paints over it). */
void UiLib_UnmarkCoveredRects(UiDirtyRect* node);

/* ---- 7. Background repaint and screen capture ------------------------------------------------- */

/* A 320 x 240 picture of 16-bit colour as 15 rows of 20 tiles of 16 x 16 pixels, each tile's pixels
 * row by row; on the 640 x 480 screen a pixel covers 2 x 2. */
#define UI_BACKGROUND_TILE_BYTES 512u
#define UI_BACKGROUND_TILE_ROW_BYTES 10240u
typedef struct UiBackgroundImage {
    uint16_t tiles[15][20][256];
} UiBackgroundImage;

/* Repaints that part of the screen from the picture, clipped to the screen, at the display-list
 * cursor; the scissor is the full screen after. Nothing for a null picture. */
void UiLib_DrawBackgroundRect(const UiBackgroundImage* image, int32_t x, int32_t y, int32_t width,
                              int32_t height);

/* A development aid: while the fourth controller holds Z and newly presses the button of bit
 * 0x0080, copies the framebuffer shown at the last retrace (640 x 480, or 320 x 240 when highRes is
 * 0, 16-bit) into the ROM range of asset entry 9 and plays cue 2. Only when that range (up to entry
 * 10's offset) holds the whole picture; otherwise nothing is written and "[ui] screen capture
 * skipped: ROM entry 9 holds %u bytes" is printed once per run. */
void UiLib_CaptureScreen(int32_t highRes);

/* ---- 8. Tests only ---------------------------------------------------------------------------- */

/* Where the frame step takes the last frame's retraces and the frames per second (null: the current
 * screen's and the video service's). */
void UiLib_SetFrameSourceForTests(int32_t (*retraces)(void), int32_t (*framesPerSecond)(void));
/* Where the library's cues go (null: Sound_PlayCue). */
void UiLib_SetCuePlayerForTests(void (*play)(int32_t cue));
/* Both restored, the motion kinds and the told-once capture note forgotten. */
void UiLib_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(UiRect) == 8, "four 16-bit fields");
static_assert(sizeof(UiPoint) == 4, "two 16-bit fields");
static_assert(sizeof(UiColor) == 3, "three bytes");
static_assert(sizeof(UiBackgroundImage) == 153600, "300 tiles of 512 bytes");
#endif
