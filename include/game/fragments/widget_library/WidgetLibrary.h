#pragma once

/* The widget library, overlay "fragment4": screens that describe their user interface as data. A
 * screen is a WidgetScreen header followed by the screen's own fields; it lists its widgets, and
 * each widget has a WidgetState record per screen state (or its default one). The screen's logic
 * only asks for another state; the library then fades the widgets whose look changes out, slides
 * the ones that move, fades the changed ones in, runs the widgets' menus and draws them. A library
 * without an entry, mapped by the handlers beside the UI library and called directly by the screens
 * on the game's main thread.
 *
 *   1. placement and the library's data
 *   2. records
 *   3. set-up
 *   4. transitions and drawing a frame
 *   5. menus
 *   6. scene fades
 *   7. viewports, pulse and geometry
 *   8. drawing records
 *   9. drawing widgets, boxes, labels, sprites and menus
 *  10. materials, images and messages
 *  11. numbers, lines and scissors
 *  12. tests only
 *
 * Drawing appends to the display list at its cursor. Weights are fade weights 0..1. */

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and the library's data ------------------------------------------------------ */

#define WIDGET_LIBRARY_NAME "fragment4"
#define WIDGET_LIBRARY_CONSOLE_BASE 0x81800000u
#define WIDGET_LIBRARY_ROM_START 0xAE5E0u
#define WIDGET_LIBRARY_ROM_END 0xB4D90u

/* The library's data image, filled from the cartridge image when the data images are lifted (zeros
 * until then): the default and the custom viewport, the margins (left, top, right, bottom) that
 * shrink the viewport to the area of the motion sounds, the motion flags a transition starts from,
 * the angles of the directions up, down, left and right, the tie tolerance and the acceptance angle
 * of the menus' search by direction, the half and the whole turn that angle differences are wrapped
 * by (no wrapping while the whole turn is not above 0), the two lists the materials may call, the
 * text of a label without a message and the weight above which a menu's cursor is drawn. */
#define WIDGET_LIB_EMPTY_TEXT_BYTES 8
extern UiRect gWidgetLibViewports[2];
extern UiRect gWidgetLibMargins;
extern uint8_t gWidgetLibInitialMotionFlags;
extern float gWidgetLibDirectionAngles[4];
extern float gWidgetLibTieTolerance;
extern float gWidgetLibAcceptAngle;
extern float gWidgetLibHalfTurn;
extern float gWidgetLibFullTurn;
extern DisplayCommand gWidgetLibMaterialLists[2][GFX_FIXED_LIST_CAPACITY];
extern char gWidgetLibEmptyText[WIDGET_LIB_EMPTY_TEXT_BYTES];
extern float gWidgetLibCursorThreshold;

/* ---- 2. Records ------------------------------------------------------------------------------- */

typedef struct Widget Widget;
typedef struct WidgetScreen WidgetScreen;
typedef struct WidgetBox WidgetBox;
typedef struct WidgetLabel WidgetLabel;
typedef struct WidgetImage WidgetImage;

typedef void (*WidgetCallback)(Widget* widget, WidgetScreen* screen);
/* 1: the widget animates and is redrawn every frame. */
typedef int32_t (*WidgetUpdateCallback)(Widget* widget, WidgetScreen* screen);
typedef void (*WidgetDrawCallback)(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* The widget's rectangle for the screen's current move value. */
typedef void (*WidgetLayoutCallback)(Widget* widget, WidgetScreen* screen, UiRect* out);
/* The chosen item on confirm, -1 on cancel. */
typedef void (*WidgetMenuCallback)(WidgetScreen* screen, int32_t value);

/* Transition phases. */
enum {
    WIDGET_PHASE_REST = 0,
    WIDGET_PHASE_FADE_OUT = 1,
    WIDGET_PHASE_SLIDE_FIRST = 2,
    WIDGET_PHASE_SLIDE_SECOND = 3,
    WIDGET_PHASE_FADE_IN = 4,
};

/* The header of a screen record; the screen's own fields follow it. */
struct WidgetScreen {
    /* Null-terminated, back to front. */
    Widget** widgets;
    /* Null: every widget is drawn every frame. */
    UiDirtyRectList* dirtyList;
    /* Null for a controller number above 3: no input then. */
    PadState* pad;
    float stickX;
    float stickY;
    uint16_t pressed;
    uint16_t repeated;
    uint16_t held;
    uint16_t phase;
    /* The state at rest, the one being entered, the one asked for (writing it starts a
     * transition), the one whose records are used this frame. */
    uint8_t shown;
    uint8_t target;
    uint8_t requested;
    uint8_t drawn;
    uint8_t stateCount;
    /* The target before the last request. */
    uint8_t previous;
    uint8_t unused46[2];
    float progress;
    float alpha;
    float move;
    uint32_t moving;
    uint32_t restyling;
    uint8_t unused68[4];
};

/* A menu's choice byte and mask lie at 12 + offset bytes from the start of the screen record: the
 * offsets count the screen's own fields from a header 12 bytes shorter. */
#define WIDGET_SCREEN_FIELD_BIAS 12

/* Keys: two states look alike when either key is -2 or both are equal and not negative; -2 also
 * marks a state without menu input. */
#define WIDGET_KEY_ALWAYS_ALIKE (-2)

typedef struct WidgetMenu WidgetMenu;

typedef struct WidgetState {
    WidgetCallback enter;
    WidgetUpdateCallback update;
    /* Null: not drawn in this state. */
    WidgetDrawCallback draw;
    /* Never null; normally WidgetLib_LerpStateRect. */
    WidgetLayoutCallback layout;
    UiRect rect;
    int32_t key;
    uint8_t unused44[4];
    const WidgetBox* box;
    WidgetMenu* menu;
    const WidgetLabel* labels;
    const WidgetImage* images;
} WidgetState;

/* An entry of a widget's state list; a negative id ends the list. */
typedef struct WidgetStateEntry {
    int16_t id;
    uint8_t unused2[6];
    WidgetState* state;
} WidgetStateEntry;

struct Widget {
    WidgetCallback init;
    WidgetState defaultState;
    /* May be null. */
    const WidgetStateEntry* states;
};

/* Menu flags. */
#define WIDGET_MENU_POINTER 0x80000000u
#define WIDGET_MENU_RESET_ON_ENTER 0x40000000u
#define WIDGET_MENU_SKIP_DISABLED 0x20000000u

/* Item n is entry n - 1; neighbours 0 = none. Highlight relative to the widget's rectangle. */
typedef struct WidgetMenuItem {
    uint8_t unused0;
    /* Up, down, left, right. */
    uint8_t links[4];
    uint8_t unused5;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    uint8_t unused14[2];
    const WidgetLabel* labels;
    const WidgetImage* images;
} WidgetMenuItem;

struct WidgetMenu {
    /* Null: a menu that only reacts to confirm and cancel. */
    const WidgetMenuItem* items;
    uint8_t count;
    uint8_t defaultChoice;
    uint8_t unused10[2];
    /* 0: none (a menu with items has one). */
    int32_t choiceOffset;
    /* 0: no mask; bit n - 1 disables item n. */
    int32_t maskOffset;
    uint32_t flags;
    WidgetMenuCallback callback;
};

/* ---- 3. Set-up -------------------------------------------------------------------------------- */

/* Everything 0 but alpha and move (1) and the state count, the pad, the lists; then each widget's
 * init callback and each menu of states 0..count - 1 at its default. The screen then writes its
 * first state into shown, target, requested and drawn. */
void WidgetLib_InitScreen(WidgetScreen* screen, int32_t pad, int32_t stateCount, Widget** widgets,
                          UiDirtyRectList* dirtyList);
/* The image and message groups of every widget's records; image groups 27 and 121 as well for a
 * widget with a state list. */
void WidgetLib_LoadScreenAssets(WidgetScreen* screen);
void WidgetLib_LoadWidgetListAssets(Widget* const* widgets);
void WidgetLib_LoadWidgetAssets(const Widget* widget);
void WidgetLib_LoadStateAssets(const WidgetState* state);
void WidgetLib_LoadMenuAssets(const WidgetMenu* menu);
/* The group named by the first i16 of a reference (an image or message reference); nothing for a
 * negative group. */
void WidgetLib_LoadImageGroupOf(const void* ref);
void WidgetLib_LoadMessageGroupOf(const void* ref);

/* The first list entry with the id, else the default state. */
WidgetState* WidgetLib_FindState(Widget* widget, int32_t state);
/* Keys as above. */
int32_t WidgetLib_KeysAlike(int32_t a, int32_t b);
/* The target state's key; *weight (may be null) 1 when the shown and target records look alike,
 * else the screen's alpha. */
int32_t WidgetLib_GetTransition(Widget* widget, const WidgetScreen* screen, float* weight);
/* The standard layout: the shown record's rectangle toward the target's by the move value. */
void WidgetLib_LerpStateRect(Widget* widget, WidgetScreen* screen, UiRect* out);
/* 1: an update callback for widgets drawn every frame. */
int32_t WidgetLib_AlwaysTrue(Widget* widget, WidgetScreen* screen);

/* ---- 4. Transitions and drawing a frame ------------------------------------------------------- */

/* Once a game update: the pad copied, the phase advanced, alpha, move and drawn derived, the
 * widgets updated and laid out into the dirty list, and a new request taken. The target. */
int32_t WidgetLib_UpdateFade(WidgetScreen* screen);
/* Sets moving and restyling for the target and plays the motion cues. */
void WidgetLib_ComputeTransition(WidgetScreen* screen);
/* Between the frame's begin and end: the pulse, the dirty list resolved, the projection and every
 * visible, dirty widget drawn. */
void WidgetLib_UpdateScreen(WidgetScreen* screen);
/* The menu of the widget's drawn record handled (unless its key is -2); 1 while the screen is in a
 * transition or the menu's input gave a result (not 0). */
int32_t WidgetLib_RunStateCallback(Widget* widget, WidgetScreen* screen);
/* The same; also busy while the screen fade is not clear when no menu was handled. */
int32_t WidgetLib_RunStateCallbackOrFade(Widget* widget, WidgetScreen* screen);
int32_t WidgetLib_IsSettled(const WidgetScreen* screen);

/* ---- 5. Menus --------------------------------------------------------------------------------- */

/* At rest only, on the repeated buttons: -1 on cancel; on confirm the choice (1 for a menu without
 * items); else 0. A choice of 0, above the count or (when skipping) on a disabled item becomes the
 * default first. */
int32_t WidgetLib_HandleMenuInput(WidgetMenu* menu, WidgetScreen* screen);
/* Direction 0 up, 1 down, 2 left, 3 right. */
int32_t WidgetLib_NavigateMenu(const WidgetMenu* menu, int32_t from, int32_t direction, uint32_t mask);
void WidgetLib_ResetMenuChoice(const WidgetMenu* menu, WidgetScreen* screen);
/* For the requested state's record, when its menu returns to its default on entering. */
void WidgetLib_ResetStateMenu(Widget* widget, WidgetScreen* screen);
uint8_t* WidgetLib_GetMenuChoicePtr(const WidgetMenu* menu, WidgetScreen* screen);
uint32_t WidgetLib_GetMenuMask(const WidgetMenu* menu, const WidgetScreen* screen);

/* ---- 6. Scene fades --------------------------------------------------------------------------- */

/* Every frame until it answers 1 (covered): from clear it starts the fade-out, with the music
 * stopped for kind 1 and all sound faded for kind 2. */
int32_t WidgetLib_StepSceneExit(int32_t frames, int32_t kind);
/* 1 when clear; from covered it starts the fade-in. */
int32_t WidgetLib_StartSceneFadeIn(int32_t frames);

/* ---- 7. Viewports, pulse and geometry --------------------------------------------------------- */

UiRect* WidgetLib_UseDefaultViewport(void);
/* The caller may change its fields. */
UiRect* WidgetLib_UseCustomViewport(void);
/* A scissor of the current viewport, remembered as the library's. */
void WidgetLib_ApplyViewport(void);
/* Overlaps or touches. */
int32_t WidgetLib_RectInViewport(const UiRect* rect);
/* One cycle in 60 frames: 0.5 + 0.5 sin(2 pi phase). */
void WidgetLib_UpdatePulse(void);
float WidgetLib_GetPulse(void);
float WidgetLib_GetFrameStep(void);
/* The same as the UI library's. */
void WidgetLib_SetOrthoProjection(void);

void WidgetLib_SetRect(UiRect* rect, int32_t x, int32_t y, int32_t width, int32_t height);
/* Each field int((b - a) t + a). */
void WidgetLib_LerpRect(UiRect* dst, const UiRect* a, const UiRect* b, float t);
/* Margins read as left, top, right, bottom; negative sizes as 0. */
void WidgetLib_InsetRect(UiRect* dst, const UiRect* rect, const UiRect* margins);
void WidgetLib_IntersectRect(UiRect* dst, const UiRect* a, const UiRect* b);
int32_t WidgetLib_RectContains(const UiRect* outer, const UiRect* inner);
int32_t WidgetLib_RectsApart(const UiRect* a, const UiRect* b);
int32_t WidgetLib_RectEquals(const UiRect* a, const UiRect* b);
void WidgetLib_AddRects(UiRect* dst, const UiRect* a, const UiRect* b);
void WidgetLib_GetRectCentre(UiPoint* dst, const UiRect* rect);
void WidgetLib_ClampSize(UiRect* rect);
void WidgetLib_SetPoint(UiPoint* point, int32_t x, int32_t y);
void WidgetLib_AddPoints(UiPoint* dst, const UiPoint* a, const UiPoint* b);
void WidgetLib_SubPoints(UiPoint* dst, const UiPoint* a, const UiPoint* b);
float WidgetLib_PointLength(const UiPoint* point);
/* a + (b - a) t, truncated. */
void WidgetLib_LerpPoint(UiPoint* dst, const UiPoint* a, const UiPoint* b, float t);
int32_t WidgetLib_PointEquals(const UiPoint* a, const UiPoint* b);
/* (x cos - y sin, x sin + y cos), truncated. */
void WidgetLib_RotatePoint(UiPoint* dst, const UiPoint* point, float angle);
/* Radians; 0 for (0, 0). */
float WidgetLib_Atan2(float y, float x);
float WidgetLib_PointAngle(const UiPoint* point);
/* Halvings down to 1; 0 for n up to 1. */
int32_t WidgetLib_Log2(int32_t n);

/* ---- 8. Drawing records ----------------------------------------------------------------------- */

/* Render mode 0 translucent, 1 opaque, 2 with alpha, others none; extra list 1 or 2 calls that
 * list of the library's data; combiner selectors packed into one set-combine (none for a negative
 * selector 0). */
typedef struct WidgetMaterial {
    uint8_t env[4];
    uint8_t prim[4];
    uint8_t renderMode;
    uint8_t extraList;
    int8_t combiner[16];
} WidgetMaterial;

/* Group negative or index bit 15: no image. Margins: a frame's corner sizes, a fill's inset. */
typedef struct WidgetImageRef {
    int16_t group;
    uint16_t index;
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
    uint8_t unused12[4];
    const WidgetMaterial* material;
} WidgetImageRef;

typedef struct WidgetCornerTile {
    int16_t s;
    int16_t t;
    /* Texels per pixel in 1/32. */
    int16_t scale;
    uint8_t unused6[2];
} WidgetCornerTile;

/* Corners top-left, top-right, bottom-left, bottom-right. */
struct WidgetBox {
    WidgetImageRef frame;
    WidgetCornerTile corners[4];
    WidgetImageRef fill;
    int16_t fillS;
    int16_t fillT;
    /* Texels; negative: the image's own scale, repeating. */
    int16_t fillWidth;
    int16_t fillHeight;
    /* Left, top, right, bottom: where labels and images are clipped to. */
    int16_t insets[4];
};

/* A negative group ends a list; index bit 15: no text. Materials: normal, chosen, disabled. */
struct WidgetLabel {
    int16_t group;
    uint16_t index;
    int16_t x;
    int16_t y;
    /* As Text_PrintAligned. */
    uint32_t align;
    int8_t font;
    /* The font is set with spacing + 2. */
    int8_t spacing;
    int8_t lineHeight;
    uint8_t unused15;
    uint32_t pulse;
    uint8_t unused20[4];
    const WidgetMaterial* materials[3];
};

/* A negative group ends a list; index bit 15: none. Sizes below 1, negative origins and texture
 * sizes: the image's own. */
struct WidgetImage {
    int16_t group;
    uint16_t index;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t s;
    int16_t t;
    int16_t textureWidth;
    int16_t textureHeight;
    uint8_t unused20[4];
    const WidgetMaterial* materials[3];
};

/* Highlight indexes. */
enum {
    WIDGET_HIGHLIGHT_NORMAL = 0,
    WIDGET_HIGHLIGHT_CHOSEN = 1,
    WIDGET_HIGHLIGHT_DISABLED = 2,
};

/* ---- 9. Drawing widgets, boxes, labels, sprites and menus ------------------------------------- */

/* The box at full strength, its content clipped, the labels and images at the widget's weight. */
void WidgetLib_DrawWidget(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void WidgetLib_DrawWidgetMenus(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* Both: a ready-made draw callback. */
void WidgetLib_DrawWidgetAll(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* Nothing below the frame's margins. */
void WidgetLib_DrawBox(const WidgetBox* box, int32_t x, int32_t y, int32_t width, int32_t height,
                       float weight);
void WidgetLib_DrawLabelText(const WidgetLabel* label, const UiPoint* pos, int32_t index, float weight);
void WidgetLib_DrawLabel(const WidgetLabel* label, const UiPoint* pos, int32_t index, float weight);
void WidgetLib_DrawLabelList(const WidgetLabel* labels, const UiPoint* pos, int32_t index, float weight);
void WidgetLib_DrawLabelListBatched(const WidgetLabel* labels, const UiPoint* pos, int32_t index,
                                    float weight);
void WidgetLib_ApplyLabelFont(const WidgetLabel* label);
void WidgetLib_DrawSprite(const WidgetImage* image, const UiPoint* pos, int32_t index, float weight);
void WidgetLib_DrawSpriteList(const WidgetImage* images, const UiPoint* pos, int32_t index, float weight);
void WidgetLib_DrawMenu(const WidgetMenu* menu, const UiPoint* pos, WidgetScreen* screen, int32_t showChoice,
                        float weight);
void WidgetLib_DrawMenuCursor(const WidgetMenu* menu, const UiPoint* pos, int32_t item, int32_t active,
                              float weight);

/* ---- 10. Materials, images and messages ------------------------------------------------------- */

/* The image (null without one) with its material's lists, load and colours emitted. */
const ImageRecord* WidgetLib_ApplyImageRef(const WidgetImageRef* ref, int32_t wrapped);
void WidgetLib_ApplyImageMaterial(const WidgetMaterial* material, float weight);
void WidgetLib_ApplyTextMaterial(const WidgetMaterial* material, float weight);
/* Channels a x pulse + b x (1 - pulse). */
void WidgetLib_ApplyTextMaterialPulse(const WidgetMaterial* a, const WidgetMaterial* b, float weight);
/* Mode by index; none for an index above 2. */
void WidgetLib_SetMaterialRenderMode(const WidgetMaterial* material);
void WidgetLib_SetMaterialCombiner(const WidgetMaterial* material);
void WidgetLib_CallMaterialList(const WidgetMaterial* material);
void WidgetLib_SetMaterialColors(const WidgetMaterial* material);
/* The set-combine words of the selectors; 0 when selector 0 is negative (nothing to emit). */
int32_t WidgetLib_PackCombiner(const int8_t* selectors, uint32_t* w0, uint32_t* w1);

const ImageRecord* WidgetLib_GetImage(const WidgetImageRef* ref);
/* Bits per texel by size code (8 for other codes) x width x height. */
int32_t WidgetLib_GetImageBits(const ImageRecord* image);
/* As a repeating texture, masks log2 of the sides. */
void WidgetLib_LoadImageWrapped(const ImageRecord* image);
void WidgetLib_TileViewport(const WidgetImageRef* ref, uint8_t r, uint8_t g, uint8_t b);
/* In strips of 4,096 bytes scaled to the screen rectangle; nothing for a size of 0 or no pixels. */
void WidgetLib_DrawImageScaled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t textureWidth,
                               int32_t textureHeight, const void* pixels, int32_t format, int32_t sizeCode,
                               int32_t palette);
void WidgetLib_DrawImageRecordScaled(int32_t x, int32_t y, int32_t width, int32_t height,
                                     const ImageRecord* image);
/* The same as the UI library's. */
void WidgetLib_DrawTexPiece(float s, float t, float x, float y, float width, float height, float stepS,
                            float stepT);

/* A label's (group, index) reference: the message or the library's empty text; expanded into the
 * library's 255-byte buffer. */
const char* WidgetLib_GetMessage(const WidgetLabel* ref);
const char* WidgetLib_ExpandMessage(const WidgetLabel* ref);

/* ---- 11. Numbers, lines and scissors ---------------------------------------------------------- */

/* Exactly digits digits of the strip 239:0, leading zeros included, the last at x + 9 (digits - 1). */
void WidgetLib_DrawNumber(int32_t x, int32_t y, int32_t digits, int32_t value);
void WidgetLib_DrawDigitSeparator(int32_t x, int32_t y);
/* Black at y, white at y + 1. */
void WidgetLib_DrawShadowLine(int32_t x, int32_t y, int32_t width, float weight);
/* Clipped to the viewport's size; an empty scissor when nothing remains. */
void WidgetLib_ClipToViewport(const UiRect* rect);
/* Insets left, top, right, bottom. */
void WidgetLib_ClipBoxContent(const UiRect* rect, const int16_t* insets);
/* The library's scissor as last set. */
const UiRect* WidgetLib_GetScissor(void);

/* ---- 12. Tests only --------------------------------------------------------------------------- */

/* The text calls the library makes (null: the game's text). */
typedef struct WidgetLibTextCalls {
    void (*begin)(void);
    void (*end)(void);
    void (*setFont)(int32_t font, int32_t spacing);
    void (*setLineHeight)(int32_t pixels);
    /* Operation 0 replaces the stack's top. */
    void (*pushColor)(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void (*pushPrimColor)(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void (*print)(int32_t x, int32_t y, int32_t align, const char* text);
} WidgetLibTextCalls;
void WidgetLib_SetTextCallsForTests(const WidgetLibTextCalls* calls);
/* The text calls restored; the viewport, scissor and pulse forgotten; the data back to zeros. */
void WidgetLib_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(WidgetScreen) == 72 && offsetof(WidgetScreen, phase) == 38 &&
                  offsetof(WidgetScreen, shown) == 40 && offsetof(WidgetScreen, progress) == 48 &&
                  offsetof(WidgetScreen, moving) == 60,
              "the screen header");
static_assert(sizeof(WidgetState) == 80 && offsetof(WidgetState, rect) == 32 &&
                  offsetof(WidgetState, key) == 40 && offsetof(WidgetState, box) == 48,
              "a widget state");
static_assert(sizeof(WidgetStateEntry) == 16, "a state list entry");
static_assert(sizeof(Widget) == 96, "a widget");
static_assert(sizeof(WidgetMenuItem) == 32 && offsetof(WidgetMenuItem, x) == 6 &&
                  offsetof(WidgetMenuItem, labels) == 16,
              "a menu item");
static_assert(sizeof(WidgetMenu) == 32 && offsetof(WidgetMenu, choiceOffset) == 12 &&
                  offsetof(WidgetMenu, flags) == 20,
              "a menu");
static_assert(sizeof(WidgetMaterial) == 26 && offsetof(WidgetMaterial, combiner) == 10, "a material");
static_assert(sizeof(WidgetImageRef) == 24 && offsetof(WidgetImageRef, material) == 16, "an image reference");
static_assert(sizeof(WidgetLabel) == 48 && offsetof(WidgetLabel, pulse) == 16 &&
                  offsetof(WidgetLabel, materials) == 24,
              "a label");
static_assert(sizeof(WidgetImage) == 48 && offsetof(WidgetImage, materials) == 24, "an image entry");
static_assert(offsetof(WidgetBox, fill) == 56 && offsetof(WidgetBox, insets) == 88, "a box");
#endif
