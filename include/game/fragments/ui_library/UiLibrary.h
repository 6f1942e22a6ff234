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
 *   8. the library's data and its image set
 *   9. texture pieces and scissors
 *  10. windows, frames and panels
 *  11. icons, marks and cursors
 *  12. vertex-coloured rectangles and number cells
 *  13. text blocks
 *  14. the party panel
 *  15. team slots of the save, and drawing the panel
 *  16. held items
 *  17. the cartridge of a controller port
 *  18. entry bars
 *  19. tests only
 *
 * The drawing operations append to the display list at its cursor. Most open with the 2D set-up list
 * and close with the 2D closing list; the few that draw a texture a Load or Begin routine has
 * loaded (UiLib_DrawRoundPanel, UiLib_DrawBlob, UiLib_DrawItemMark, UiLib_DrawGlowImage,
 * UiLib_DrawDigitCell) only draw, inside a caller's set-up. Alpha arguments are 0..1. */

#include "game/core/Pools.h"
#include "game/graphics/Images.h"

#include "port/runtime/GameRecords.h"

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

/* ---- 8. The library's data and its image set -------------------------------------------------- */

/* The library's data image, filled from the cartridge image when the data images are lifted (zeros
 * until then): the standard window panel colour, the standard pair of colours of two-colour frames
 * and gradient fills (high: light texels, low: dark texels), the colour of each type code 0..27 and
 * of every other code, four indexed colours and the colour of every other index, and the period of
 * the pulsing labels in frames (no pulse while it is not above 0). */
#define UI_LIB_TYPE_CODES 28
#define UI_LIB_INDEX_COLORS 4
extern UiColor gUiLibPanelColor;
extern UiColor gUiLibFrameColors[2];
extern UiColor gUiLibTypeColors[UI_LIB_TYPE_CODES + 1];
extern UiColor gUiLibIndexColors[UI_LIB_INDEX_COLORS + 1];
extern int32_t gUiLibPulsePeriod;

/* The images the operations draw, kept by UiLib_LoadImageSet from the loaded groups (null for a
 * group that is not loaded or an image it lacks; an operation whose image is null draws nothing).
 * They stay valid while their groups stay loaded. */
typedef struct UiLibImages {
    ImageRecord* windowFrame;   /* 257:4, a 16 x 64 strip */
    ImageRecord* border;        /* 257:5 */
    ImageRecord* sliderTop;     /* 257:1 */
    ImageRecord* sliderBottom;  /* 257:2 */
    ImageRecord* cellMarker;    /* 257:0 */
    ImageRecord* colorFrame;    /* 263:1, a 32 x 8 strip */
    ImageRecord* bracket;       /* 263:0 */
    ImageRecord* gradientRamp;  /* 258:0, 64 texels */
    ImageRecord* blobQuarter;   /* 256:1, 32 x 32 */
    ImageRecord* roundCorner;   /* 256:0, 16 x 16 */
    ImageRecord* tabs[5];       /* 260:0..3, then 260:4 for a negative index */
    ImageRecord* barParts[4];   /* 259:0..3 */
    ImageRecord* glow;          /* 259:4 */
    ImageRecord* digits;        /* 239:0, digits 0..9 of 8 x 14 side by side */
    ImageRecord* itemMark;      /* 154:0 */
    ImageRecord* smallIcons[2]; /* 52:0, 52:1 */
    ImageRecord* pictureFrame;  /* 66:0, an 8 x 32 strip */
    ImageRecord* pictureFill;   /* 65:0 */
    ImageRecord* icons[10];     /* 57: 6, 5, 1, 8, 4, 7, 2, 3, 0, 9 */
    ImageRecord* background;    /* 27:0, kept for the screens */
} UiLibImages;
extern UiLibImages gUiLibImages;

/* Loads image groups 332, 259, 258, 257, 256, 263, 260, 239, 27, 52, 154, 121, 51 and 47 and message
 * groups 8, 9, 12, 13 and 6 into the current asset set, then keeps the images above. */
void UiLib_LoadImageSet(void);
/* Each loads the groups of its kind of screen first: image groups 66 and 65; message groups 25 and
 * 23 with image groups 57, 66 and 65; message groups 15, 7 and 23 with image groups 48, 57, 283 and
 * 159. */
void UiLib_LoadImageSetWithPanels(void);
void UiLib_LoadImageSetWithIcons(void);
void UiLib_LoadImageSetWithModels(void);

/* ---- 9. Texture pieces and scissors ----------------------------------------------------------- */

/* Part of the loaded texture as one texture rectangle: texel origin (s, t), the screen rectangle,
 * and texels per pixel on each axis (1 one to one, 0 one texel line repeated, -1 mirrored). Nothing
 * for a rectangle that is empty or wholly off the 640 x 480 screen; a part left of or above the
 * screen is cut off (the origin moves with it, to whole texels), the right and bottom edges are
 * clamped. Quarter pixels truncated, origins in 1/32 texel, steps 1024 x step rounded half away
 * from zero. */
void UiLib_DrawTexPiece(float s, float t, float x, float y, float width, float height, float stepS,
                        float stepT);
/* Negative sizes count as 0. */
void UiLib_SetScissorClamped(int32_t x, int32_t y, int32_t width, int32_t height);
/* The rectangle clipped to the screen (320 x 240 when highRes is 0); an empty scissor when nothing
 * of it is visible. */
void UiLib_SetScissorToRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t highRes);
/* The whole 640 x 480 screen. */
void UiLib_ResetScissor(void);
void UiLib_SetRectScissor(const UiRect* rect);
/* The window's inner area (8 in, 19 smaller); a side below 20 gives 0. */
void UiLib_SetWindowScissor(const UiRect* rect);

/* ---- 10. Windows, frames and panels ----------------------------------------------------------- */

/* Colours are the library's or the caller's three bytes; rgba arguments four bytes r, g, b, a. */

/* From the 16 x 64 frame strip: 16 x 16 corners, 15-pixel edges. Nothing below 16 x 16. */
void UiLib_DrawWindowFrame(int32_t x, int32_t y, int32_t width, int32_t height);
/* An opaque rectangle of colour x (1 - t)^3 (t 0 the colour, 1 black). Nothing for a negative size. */
void UiLib_DrawWindowPanel(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* colour,
                           float t);
/* The frame, then the standard panel inside it (8 in, 19 smaller). */
void UiLib_DrawWindow(int32_t x, int32_t y, int32_t width, int32_t height, float t);
/* From the 32 x 8 strip in two colours: light texels high, dark ones low. Nothing below 16 x 16. */
void UiLib_DrawColorFrame(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* high,
                          const UiColor* low);
/* The 64-texel ramp stretched across (vertical 0) or down (1), opaque. Nothing below 1 x 1. */
void UiLib_DrawGradientFill(int32_t vertical, int32_t x, int32_t y, int32_t width, int32_t height,
                            const UiColor* high, const UiColor* low);
/* The colour frame, then the fill 5 in and 13 smaller. */
void UiLib_DrawColorBox(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* high,
                        const UiColor* low);
void UiLib_DrawDefaultColorBox(int32_t x, int32_t y, int32_t width, int32_t height);
/* A 3-pixel border, then the standard fill 3 in across (vertical 0) or down. Nothing below a height
 * of 4. */
void UiLib_DrawBorderBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical);
void UiLib_DrawBorderBoxVertical(int32_t x, int32_t y, int32_t width, int32_t height);
void UiLib_DrawBorderBoxHorizontal(int32_t x, int32_t y, int32_t width, int32_t height);
/* The 8 x 32 picture frame strip in the colour, translucent, then the picture fill over the inside;
 * unless noScissor, clipped to (x, y, width - 4, height - 4) and the scissor reset after. Nothing
 * below 16 x 16. */
void UiLib_DrawPictureFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t noScissor,
                            const UiColor* colour);
/* The round corner quarter loaded mirrored on both axes (16-texel masks); the panel drawn from the
 * loaded texture; the panel with its load. */
void UiLib_LoadRoundTexture(void);
void UiLib_DrawRoundPanel(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba);
void UiLib_DrawRoundPanelLoaded(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba);
/* The 32 x 32 blob quarter loaded mirrored on both axes: one rectangle of the 64 x 64 shape over the
 * box. */
void UiLib_LoadBlobTexture(void);
void UiLib_DrawBlob(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba);
void UiLib_DrawBlobLoaded(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba);
/* Top-left, top-right and bottom-left corners with the left and top edges between them. */
void UiLib_DrawCornerBracket(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* colour);
/* Tab image index 0..4 (4 also for a negative index) tinted with the colour. */
void UiLib_DrawTab(int32_t x, int32_t y, int32_t index, const UiColor* colour, float alpha);

/* ---- 11. Icons, marks and cursors ------------------------------------------------------------- */

/* Icon 0..9 with a black shadow 6 pixels down and right; icons 0..7 carry badge 0..3 as a tab at 80
 * percent size. */
void UiLib_DrawIcon(int32_t x, int32_t y, int32_t index, int32_t badge, float alpha);
/* Sets the glow colour (100, 255, 255) with the alpha and loads the glow image; then each call of
 * UiLib_DrawGlowImage draws it once. */
void UiLib_BeginGlow(float alpha);
void UiLib_DrawGlowImage(int32_t x, int32_t y);
/* The image of a type code in group 332 (12 for codes outside 0..27), and the icon drawn. */
int32_t UiLib_GetTypeIcon(int32_t type);
void UiLib_DrawTypeIcon(int32_t x, int32_t y, int32_t type);
/* The library's colour of the type code (the default one outside 0..27); the text colour set to it. */
const UiColor* UiLib_GetTypeColor(int32_t type);
void UiLib_SetTypeTextColor(int32_t type);
/* Indexed colour 0..3, the default one for other indexes. */
const UiColor* UiLib_GetIndexColor(int32_t n);
/* The item mark loaded; drawn 16 x 16 when show is set, orange when active, grey otherwise; loaded
 * and drawn. */
void UiLib_LoadItemMark(void);
void UiLib_DrawItemMark(int32_t x, int32_t y, int32_t show, int32_t active, float alpha);
void UiLib_DrawItemMarkAlone(int32_t x, int32_t y, int32_t show, int32_t active, float alpha);
void UiLib_DrawSmallIconA(int32_t x, int32_t y);
void UiLib_DrawSmallIconB(int32_t x, int32_t y);
/* Frame int(fraction x 8.01) of group 159, fraction taken in 0..0.99, its top-left at (x - 16,
 * y - 16). */
void UiLib_DrawBusyIcon(int32_t x, int32_t y, float fraction);
/* Advances the caller's phase by the frame step (wrapped at 24) and draws the pointing cursor up to
 * 6 pixels right of x and back. */
void UiLib_DrawBouncingCursor(int32_t x, int32_t y, float* phase);
/* One-pixel lines, black with white beside: bit 0 a vertical pair at x + 158, bit 1 at x + 312, bit
 * 2 a horizontal pair at y + 69. */
void UiLib_DrawPanelDividers(int32_t x, int32_t y, int32_t parts, float alpha);
/* The image repeated over the whole screen from its top-left corner, tinted, opaque. */
void UiLib_TileImage(const ImageRecord* image, const UiColor* colour);

/* ---- 12. Vertex-coloured rectangles and number cells ------------------------------------------ */

/* The render target's viewport, an orthographic projection over it at pixel centres and the fixed
 * model-view matrix. Nothing without a render target or room in the frame's buffer. */
void UiLib_SetOrthoProjection(void);
/* Two triangles shaded from the top colour to the bottom one, opaque or translucent. Nothing for a
 * negative size. */
void UiLib_DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* top,
                            const uint8_t* bottom);
void UiLib_DrawGradientRectXlu(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* top,
                               const uint8_t* bottom);
/* Digit 0..9 of the loaded digit strip, 8 x 14. */
void UiLib_DrawDigitCell(int32_t x, int32_t y, int32_t digit);
/* The digits' two colours: light (on) or dark; nothing when the setting is the one last made,
 * unless forced. */
void UiLib_SetCellColors(int32_t on, int32_t force);

/* ---- 13. Text blocks -------------------------------------------------------------------------- */

/* A window with a move's name, type, power, accuracy and description, shown only once the window is
 * nearly open (1 - width / 302 not above 0.1). Nothing below 16 x 16. */
void UiLib_DrawMoveInfoWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t move, float t);
/* A page's label centred on x, with an arrow after it when asked for. */
void UiLib_DrawPageLabel(int32_t x, int32_t y, int32_t arrow, int32_t kind, int32_t page, int32_t last);
void UiLib_DrawNumberBadge(int32_t x, int32_t y, int32_t number, float alpha);
/* Label n in the shared pulse, which moves on by the frame step with every call. */
void UiLib_DrawPulsingLabel(int32_t x, int32_t y, int32_t n);

/* ---- 14. The party panel ---------------------------------------------------------------------- */

/* A team as a panel of six slots, three columns by two rows, with a cursor that glides from slot to
 * slot. Slot n's portrait lies at (12 + 154 (n mod 3), 9 + 65 (n / 3)) from the panel's top-left
 * corner; the body is 473 x 143 with a title bar of 473 x 18 above it. */
#define UI_PARTY_SLOTS 6
#define UI_PARTY_PANEL_WIDTH 473
#define UI_PARTY_PANEL_HEIGHT 143
#define UI_PARTY_TITLE_HEIGHT 18
#define UI_PARTY_CURSOR_WIDTH 140
#define UI_PARTY_CURSOR_HEIGHT 57
#define UI_PARTY_NAME_BYTES 15
#define UI_PORTRAIT_PIXELS (40 * 40)

/* The library's data image, filled from the cartridge image when the data images are lifted (zeros
 * until then): the title bar's colour, the empty panel's pair of colours (high, low), the five
 * header colours, the tab colour, the formats of the level line (a text and a number), the value
 * line (a text and a number) and the name line (two texts), the text of a slot without an item and
 * the byte a reset team's name starts with. A format that asks for other arguments is not used. */
#define UI_LIB_HEADER_COLORS 5
#define UI_LIB_TEXT_BYTES 16
extern UiColor gUiLibTitleColor;
extern UiColor gUiLibEmptyPanelColors[2];
extern UiColor gUiLibHeaderColors[UI_LIB_HEADER_COLORS];
extern UiColor gUiLibTabColor;
extern char gUiLibLevelFormat[UI_LIB_TEXT_BYTES];
extern char gUiLibValueFormat[UI_LIB_TEXT_BYTES];
extern char gUiLibNameFormat[UI_LIB_TEXT_BYTES];
extern char gUiLibNoItemText[UI_LIB_TEXT_BYTES];
extern uint8_t gUiLibEmptyNameByte;

/* One slot: its monster (species 0 for an empty slot), where the entry came from (0 for nowhere:
 * two slots hold the same entry when identity and species agree) and its 40 x 40 portrait of
 * 16-bit colour. */
typedef struct UiPartySlot {
    MonRecord monster;
    uint32_t identity;
    uint8_t unused92[4];
    uint16_t portrait[UI_PORTRAIT_PIXELS];
    uint8_t unused3296[8];
} UiPartySlot;

/* The head of a slot as UiLib_ReadTeamSlotMons hands it out (96 bytes). */
typedef struct UiTeamSlotMon {
    MonRecord monster;
    uint32_t identity;
    uint8_t unused92[4];
} UiTeamSlotMon;

typedef struct UiPartyPanel {
    /* The frame's colour; null for the standard one. */
    const UiColor* frameColor;
    /* The cursor's glide in frame-step units, 0..4. */
    float progress;
    /* Slot 0..5; the previous cursor equals it at rest. */
    int8_t cursor;
    int8_t previousCursor;
    /* The controller (0..3) whose buttons move the cursor. */
    uint8_t pad;
    /* Per slot: 0 no flash, else counting up from 1 until it ends. */
    uint8_t flash[UI_PARTY_SLOTS];
    char teamName[UI_PARTY_NAME_BYTES];
    UiPartySlot slots[UI_PARTY_SLOTS];
    /* The team's save-record value, shown as its number. */
    int16_t teamValue;
    uint8_t unused[2];
    /* The screens chain their panels. */
    struct UiPartyPanel* backward;
    struct UiPartyPanel* forward;
} UiPartyPanel;

/* Cursor and glide at slot 0, no flashes; the slots are left as they are. */
void UiLib_InitPartyPanel(UiPartyPanel* panel, int32_t pad, const UiColor* frameColour);
int32_t UiLib_GetCursor(const UiPartyPanel* panel);
/* The cursor at rest on slot n mod 6. */
void UiLib_SetCursorWrap6(UiPartyPanel* panel, int32_t n);
/* At rest only: the pad's pressed-or-repeated up, down, right or left moves the cursor a row or a
 * column (no wrapping) with cue 1; 1 when it moved. */
int32_t UiLib_MovePartyCursor(UiPartyPanel* panel);
/* Once a frame: the glide advances by the frame step and ends after 4; 1 in every frame of it. */
int32_t UiLib_UpdatePartyCursor(UiPartyPanel* panel);
/* The highlight's 140 x 57 rectangle relative to the panel, between the two slots while gliding. */
void UiLib_GetPartyCursorRect(const UiPartyPanel* panel, UiRect* rect);
/* Copies the slot into slot n and starts its flash (cue 152 with withSound); 0, and nothing done,
 * when slot n already holds that entry (the same non-zero identity and species). */
int32_t UiLib_SetPartySlot(UiPartyPanel* panel, const UiPartySlot* slot, int32_t n, int32_t withSound);
/* Empties an occupied slot n and starts its flash (cue 152 with withSound); 0 for an empty one. */
int32_t UiLib_ClearPartySlot(UiPartyPanel* panel, int32_t n, int32_t withSound);
void UiLib_ClearPartySlots(UiPartyPanel* panel);
/* The slots emptied, the value 0, the name's first byte the library's empty-name byte. */
void UiLib_ResetPartyPanelTeam(UiPartyPanel* panel);
/* The occupied slots before the first empty one. */
int32_t UiLib_CountActiveSlots(const UiPartyPanel* panel);
int32_t UiLib_IsPartyFull(const UiPartyPanel* panel);
/* The smallest level sum of three of the leading occupied slots; 600 when there are fewer than
 * three. */
int32_t UiLib_GetMinTrioLevelSum(const UiPartyPanel* panel);
/* Each running flash advances by int(frame step x 8) and ends at 256; 1 when one was running. */
int32_t UiLib_AdvanceSlotFlashes(UiPartyPanel* panel);
void UiLib_ClearSlotFlashes(UiPartyPanel* panel);
/* Bit 0x02 of every slot's monster's flag byte cleared. */
void UiLib_ClearSlotMarks(UiPartyPanel* panel);
/* The panel n forward links on (the panel itself for n <= 0); null past the chain's end. */
UiPartyPanel* UiLib_ListGetNth(UiPartyPanel* panel, int32_t n);
/* The gender mark's text (empty for none); species 29 and 32, whose names carry it, show none while
 * the monster keeps its species' name. */
const char* UiLib_GetGenderMark(const MonRecord* monster);
/* Prints the mark of gender 1 or 2 in the caller's text batch. */
void UiLib_PrintGenderMark(int32_t x, int32_t y, const MonRecord* monster);

/* ---- 15. Team slots of the save ---------------------------------------------------------------- */

/* A team slot of the selected battle mode: six 60-byte entries from byte 16, a per-team byte at
 * 376 that the callers give a meaning. */
#define UI_TEAM_SLOT_BYTE 376

/* Selects the mode and fills the panel from team slot n (value, name, six monsters with their
 * portraits, identities 0); the slot's byte 376. */
int32_t UiLib_LoadPartyPanelTeam(UiPartyPanel* panel, int32_t mode, int32_t n);
/* Selects the mode and writes the panel's six monsters (empty ones too), the byte, its name and
 * value into team slot n and seals it; writing the flash is the caller's. */
void UiLib_SavePartyPanelTeam(const UiPartyPanel* panel, int32_t mode, int32_t n, int32_t byte376);
/* Selects the mode and reads team slot n: its name (12 bytes) and six monsters with identity 0;
 * the slot's byte 376. */
int32_t UiLib_ReadTeamSlotMons(UiTeamSlotMon* entries, char* name, int32_t mode, int32_t n);
/* Selects the mode, then deletes used team slot n: the slots after it move down one place, the last
 * used one is emptied, each sealed, and every bank is written. 1 when done; 0 when n is not a used
 * slot. */
int32_t UiLib_DeleteTeamSlot(int32_t mode, int32_t n);

/* ---- Drawing the panel ---- */

/* The title bar (from the background picture when given, else in the title colour), the framed
 * body, portraits (the placeholder for empty slots when given), item marks, flashes (only with a
 * placeholder), the slots' texts and the dividers; clipped when a clip is given. */
void UiLib_DrawPartyPanelSlots(int32_t x, int32_t y, const UiPartySlot* slots, const uint8_t* flashes,
                               const UiColor* frameColour, const UiBackgroundImage* background, float alpha,
                               const UiRect* clip, const void* placeholder, int32_t resetScissor);
/* The bracket, the tab (tab < 0) or the number badge tab + 1, and the name and value; with members
 * 1..5 the wide bracket and the count of members. */
void UiLib_DrawPartyPanelHeader(int32_t x, int32_t y, int32_t tab, int32_t icon, int32_t colourIndex,
                                const char* name, float alpha, int32_t value, int32_t members,
                                const UiRect* clip);
void UiLib_DrawPartyPanel(const UiPartyPanel* panel, int32_t x, int32_t y, int32_t tab, int32_t icon,
                          int32_t colourIndex, float alpha, const UiBackgroundImage* background,
                          const UiRect* clip, int32_t showCount, int32_t showCursor, int32_t defaultHighlight,
                          int32_t resetScissor, const void* placeholder);
void UiLib_DrawEmptyPartyPanel(int32_t x, int32_t y, const UiRect* clip);

/* ---- 16. Held items ---------------------------------------------------------------------------- */

/* Classes: 0 no effect when held, 1..4 ordinary held items, 5 bound to one species. */
enum {
    UI_ITEM_CLASS_NONE = 0,
    UI_ITEM_CLASS_BOUND = 5,
};

/* Entry 0 is always 0 (no item); at most 64 entries. */
#define UI_ITEM_LIST_CAPACITY 64
typedef struct UiItemList {
    uint8_t items[UI_ITEM_LIST_CAPACITY];
    /* Entries in use, the leading 0 included. */
    int16_t count;
} UiItemList;

/* The library's data: the colour of each class 0..5 (filled when the data images are lifted). */
#define UI_LIB_ITEM_CLASSES 6
extern UiColor gUiLibItemClassColors[UI_LIB_ITEM_CLASSES];

int32_t UiLib_GetHeldItemClass(int32_t item);
/* 1 for classes 1..4, and for class 5 with the item's own species. */
int32_t UiLib_IsHeldItemEffective(int32_t item, int32_t species);
/* Sets the bits of the species-bound items that do nothing for the species. */
void UiLib_MarkUnusableSpeciesItems(uint32_t* set, int32_t species);
/* 0, then the set's items of classes 1, 2, 3, 4 and 5 in that order, each class by ascending id;
 * the list ends full at 64 entries. */
void UiLib_BuildItemList(UiItemList* list, const uint32_t* set);
/* The item's place among the used entries; 0 for item 0 or one not listed. */
int32_t UiLib_FindInItemList(const UiItemList* list, int32_t item);
/* Message 9:(item - 1); the empty text for item 0 or a missing message. */
const char* UiLib_GetItemDescription(int32_t item);
/* Class 0's colour for a class outside 0..5. */
const UiColor* UiLib_GetItemClassColor(int32_t itemClass);

/* ---- 17. The cartridge of a controller port ---------------------------------------------------- */

/* Sets (on 1) or clears (on 0) every item the port's cartridge save holds: the party's and the
 * boxes' held items, the bag's items and the PC's items (a pair counts when item and quantity are
 * both non-zero). Nothing for a port outside 0..3 or one without a ready cartridge. */
void UiLib_AddCartridgeItems(uint32_t* set, int32_t port, int32_t on);
/* -1 without a ready cartridge; the game id - 1 (0..6), or 7 for none. */
int32_t UiLib_GetCartridgeGame(int32_t port);

/* The checks of UiLib_CheckCartridge, and its codes (0 ready). */
enum {
    UI_CART_CHECK_NOT_GEN1 = 0x01,
    UI_CART_CHECK_QUARTZEL = 0x02,
    UI_CART_CHECK_READABLE = 0x04,
    UI_CART_CHECK_SLOT_FLAG12 = 0x08,
    UI_CART_CHECK_STATE_FLAG = 0x10,
    UI_CART_CHECK_GEN2_FLAG = 0x20,
    UI_CART_CHECK_PLACE = 0x40,
    UI_CART_CHECK_CLOCK = 0x80,
};
/* The first rule that applies: load state 1 or 4 gives 2; with the checks asked for, a game other
 * than id 7 gives 5 and a first-generation game 4; load state 2 gives 3; load state 3 or 5 gives 6;
 * an unreadable game clock 1; slot flag 12 clear 7; the state flag set 8; no second-generation flag
 * 9; a save not made at an allowed place 10. */
int32_t UiLib_CheckCartridge(int32_t port, int32_t checks);

/* ---- 18. Entry bars --------------------------------------------------------------------------- */

/* The library's data: the cells' colours as three bytes and as rgba words (filled when the data
 * images are lifted), in the order on, off, disabled, first cell on. */
enum {
    UI_ENTRY_ON = 0,
    UI_ENTRY_OFF = 1,
    UI_ENTRY_DISABLED = 2,
    UI_ENTRY_FIRST_ON = 3,
    UI_ENTRY_COLORS = 4,
};
extern UiColor gUiLibEntryColors[UI_ENTRY_COLORS];
extern uint32_t gUiLibEntryColorWords[UI_ENTRY_COLORS];

/* Cell i of a bar with count cells in use: cell 0 first-on or off by flags bit 0, cells in use on
 * or off by their bit, the others disabled while flags bit 10 is set, else off. */
const UiColor* UiLib_GetEntryCellColor(int32_t i, int32_t flags, int32_t count);
uint32_t UiLib_GetEntryCellColorWord(int32_t i, int32_t flags, int32_t count);
/* The same set as the primitive colour. */
void UiLib_EmitEntryCellColor(int32_t i, int32_t flags, int32_t count);
void UiLib_EmitCellColorWord(int32_t i, int32_t flags, int32_t count);
/* A bar of cells 1..9 between its ends, numbered. */
void UiLib_DrawEntryBar9(int32_t x, int32_t y, int32_t flags, int32_t count);
/* A bar of cells 0..15, numbered 1..15, inside the caller's 2D set-up. */
void UiLib_DrawEntryBar15(int32_t x, int32_t y, int32_t flags, int32_t count);
/* Where cell position p lies from the bar's left edge: 28 p on wide bars, else the narrow bar's
 * positions interpolated. */
float UiLib_GetEntryCellX(int32_t wide, float p);
/* The window around cell position p (limited to 10 on narrow bars), 43 high from y - 8. */
void UiLib_GetEntryCellRect(UiRect* rect, int32_t x, int32_t y, int32_t wide, float p);
void UiLib_DrawEntryCellFrame(int32_t x, int32_t y, int32_t wide, float p);
void UiLib_DrawEntryCellMarker(int32_t x, int32_t y, int32_t wide, float p);
/* A vertical border box with a knob fraction 0..1 of the way down. */
void UiLib_DrawSlider(int32_t x, int32_t y, int32_t width, int32_t height, float fraction);

/* ---- 19. Tests only ---------------------------------------------------------------------------- */

/* Where the frame step takes the last frame's retraces and the frames per second (null: the current
 * screen's and the video service's). */
void UiLib_SetFrameSourceForTests(int32_t (*retraces)(void), int32_t (*framesPerSecond)(void));
/* Where the library's cues go (null: Sound_PlayCue). */
void UiLib_SetCuePlayerForTests(void (*play)(int32_t cue));
/* The text calls the library makes (null: the game's text). */
typedef struct UiLibTextCalls {
    void (*begin)(void);
    void (*end)(void);
    void (*setFont)(int32_t font, int32_t spacing);
    void (*setColor)(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void (*setLineHeight)(int32_t pixels);
    /* Alignment 0 left, 1 centred, 2 right. */
    void (*print)(int32_t x, int32_t y, int32_t align, const char* text);
    int32_t (*measure)(int32_t font, int32_t spacing, const char* text);
} UiLibTextCalls;
void UiLib_SetTextCallsForTests(const UiLibTextCalls* calls);
/* The frame source, cue player and text calls restored; the motion kinds, the told-once capture
 * note, the kept images, the cached cell colours and the pulse phase forgotten; the library's data
 * back to zeros. */
void UiLib_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(UiRect) == 8, "four 16-bit fields");
static_assert(sizeof(UiPoint) == 4, "two 16-bit fields");
static_assert(sizeof(UiColor) == 3, "three bytes");
static_assert(sizeof(UiBackgroundImage) == 153600, "300 tiles of 512 bytes");
static_assert(sizeof(UiPartySlot) == 3304 && offsetof(UiPartySlot, identity) == 88 &&
                  offsetof(UiPartySlot, portrait) == 96,
              "a party slot");
static_assert(sizeof(UiTeamSlotMon) == 96, "a slot's monster and identity");
static_assert(sizeof(UiItemList) == 66 && offsetof(UiItemList, count) == 64, "64 items and a count");
#endif
