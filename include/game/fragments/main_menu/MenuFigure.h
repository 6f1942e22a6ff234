#pragma once

/* The main menu's cursor: a small 3D figure that stands on one of six spots, one in front of each
 * item's signboard. The D-pad hops it along the spots' neighbour graph, A makes it jump into the
 * signboard of its spot (which selects the item; on spot 0 A selects at once), B backs out. Entered
 * from the title it first falls in from above. Two scene objects belong to it: object 0 the ground
 * shadow, object 1 the body; their callback runs the figure while the menu draws its object tree,
 * so it reads controller 1 before the menu's state step of the same frame. Game's main thread. */

#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MENU_SPOTS 6

/* 28 bytes at 0x8220DEF4 per item, big-endian in the image, host order once lifted. */
typedef struct MenuSpot {
    /* Written at set-up (spots 0..4 = 1, spot 5 = the mobile switch); only tested for zero. */
    uint32_t enabled;
    /* A hop from or to the spot plays cue 52 instead of cue 1. */
    uint32_t soundFlag;
    /* Mirrors the figure while it stands here. */
    uint32_t facing;
    int16_t x;
    int16_t y;
    /* Where the selecting jump ends, from the spot. */
    int16_t signX;
    int16_t signY;
    /* Up, down, left, right: a spot index, negative for none. */
    int16_t neighbours[4];
} MenuSpot;

enum {
    MENU_FIGURE_UP = 0,
    MENU_FIGURE_DOWN = 1,
    MENU_FIGURE_LEFT = 2,
    MENU_FIGURE_RIGHT = 3,
};

/* The figure's states. */
enum {
    MENU_FIGURE_WAITING = 0,
    MENU_FIGURE_FALLING = 1,
    MENU_FIGURE_LANDING = 2,
    MENU_FIGURE_IDLE = 3,
    MENU_FIGURE_HOPPING = 4,
    MENU_FIGURE_CROUCHING = 5,
    MENU_FIGURE_JUMPING = 6,
    MENU_FIGURE_GONE = 7,
};

/* Selections besides a spot. */
#define MENU_FIGURE_NONE (-1)
#define MENU_FIGURE_BACK (-2)

typedef struct CursorFigure {
    /* The entry item handed over at set-up; negative falls in from above. */
    int16_t startSpot;
    int16_t state;
    /* Frames in the state; 0 at every change. */
    int16_t counter;
    /* Bit 0: mirrored. */
    uint16_t facing;
    int16_t currentSpot;
    int16_t selection;
    /* 16-bit angles of the idle breathing (A) and sway (B). */
    uint16_t phaseA;
    uint16_t phaseB;
    float scaleX;
    float scaleY;
    int16_t x;
    int16_t y;
    int16_t offsetX;
    int16_t offsetY;
    /* Where the running hop or jump began. */
    int16_t savedX;
    int16_t savedY;
} CursorFigure;

/* Data image: the spots, the fall acceleration (0x8220DEF0), the console addresses of the two
 * objects' geo lists (0x8220DED8) and their images as {group, index} (0x8220DEE0). */
extern MenuSpot gMenuSpots[MENU_SPOTS];
extern float gMenuFigureFallAcceleration;
extern uint32_t gMenuFigureGeoLists[2];
extern uint32_t gMenuFigureImages[2][2];

/* The figure, its objects and the objects' images (null when missing). */
extern CursorFigure gCursorFigure;
extern SceneObject gMenuFigureObjects[2];
extern ImageRecord* gMenuFigureObjectImages[2];

/* The enabled words, the start spot lowered past disabled spots, the two geo lists built in one
 * arena shrunk to fit, the two objects set up. */
void MenuFigure_Setup(int32_t startItem, int32_t mobileSwitch);
/* From state 0 only: 1 when the fall began. */
int32_t MenuFigure_StartFall(void);
/* From the idle state only (used once the players choice is confirmed): 1 when the jump began. */
int32_t MenuFigure_StartJump(void);
/* -1 nothing chosen, -2 backed out, else the chosen spot. */
int32_t MenuFigure_GetSelection(void);
void MenuFigure_ClearSelection(void);
int32_t MenuFigure_IsIdle(void);
int32_t MenuFigure_GetCurrentSpot(void);
UiPoint MenuFigure_GetPosition(void);
/* A hop toward the direction's neighbour when it is an enabled spot. */
void MenuFigure_Move(int32_t direction);

/* Index above 5: the get gives (0, 0), the sets do nothing, the flag is 0. */
UiPoint MenuSpot_GetPosition(int32_t index);
void MenuSpot_SetPosition(int32_t index, int32_t x, int32_t y);
void MenuSpot_SetOffset(int32_t index, int32_t x, int32_t y);
int32_t MenuSpot_HasSoundFlag(int32_t index);

/* The spots placed from the menu page's "mt_" nodes and their signboard offsets from "kn_". */
void MenuFigure_PlaceSpots(UiNode* pageTree);

/* The objects' callback (value: the object's number). */
int32_t MenuFigure_OnObject(int32_t event, SceneNode* node);
/* The custom draw routines the geo lists name: the shadow under object 0 and the body of object
 * 1. Each draws at the draw event (2) and ends with Render_ResetState. */
int32_t MenuFigure_DrawShadow(int32_t event, SceneNode* node);
int32_t MenuFigure_DrawBody(int32_t event, SceneNode* node);

/* A float to an integer position: plus 0.5 (minus 0.5 for values not above 0), truncated. */
int32_t MenuFigure_Round(float v);

void MenuFigure_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(MenuSpot) == 28, "a spot record");
static_assert(offsetof(MenuSpot, x) == 12 && offsetof(MenuSpot, signX) == 16 &&
                  offsetof(MenuSpot, neighbours) == 20,
              "the spot's fields at their offsets");
#endif
