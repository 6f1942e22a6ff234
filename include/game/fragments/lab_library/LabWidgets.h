#pragma once

/* The Lab's widget windows: six slots in which the screens open their menus, prompts and panels.
 * A pushed window waits its delay, opens with a short animation and a sound, runs its update and
 * draw callbacks while open, and closes again when asked; the slot is free once it has closed. The
 * drawing pass draws the windows layer by layer and then the Lab's centred message box. The slots
 * and the message box are the library's (LabData.h). Coordinates are pixels of the 640 x 480
 * screen. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_WIDGET_SLOTS 6
#define LAB_WIDGET_LAYERS 4
/* What LabLib_PushWidget answers when every slot is busy. */
#define LAB_WIDGET_NONE 24
#define LAB_MESSAGE_BOX_HIDDEN 255

/* Window kinds: what the content record is and how the window sizes itself. */
enum {
    LAB_WIDGET_MENU = 0,
    LAB_WIDGET_TWO_LIST_MENU = 1,
    LAB_WIDGET_PROMPT = 2,
    /* Sized by the pusher, who writes the target width and height after the push. */
    LAB_WIDGET_SIZED = 3,
};

/* Frame styles. */
enum {
    LAB_STYLE_GRADIENT = 1,
    LAB_STYLE_SHADOW_ONLY = 2,
    /* The front screen's rounded window; opens in 4 steps from 32 x 32. */
    LAB_STYLE_ROUNDED = 3,
};

/* Slot states. */
enum {
    LAB_WIDGET_FREE = 0,
    LAB_WIDGET_OPENING = 1,
    LAB_WIDGET_OPEN = 2,
    LAB_WIDGET_CLOSING = 3,
};

typedef void (*LabCallback)(void);

typedef struct LabRect {
    int16_t x;
    int16_t y;
    uint16_t w;
    uint16_t h;
} LabRect;

typedef struct LabWidgetSlot {
    /* Set once by LabLib_InitWidgets. */
    uint8_t index;
    /* 0..3, lower layers drawn first. */
    uint8_t layer;
    /* This frame's animated rectangle. */
    LabRect drawn;
    LabRect target;
    /* 3 x row + column of the point that the pushed x, y name (LabLib_AnchorRect). */
    uint32_t anchor;
    uint32_t style;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint32_t state;
    /* Starts at -delay, counts the opening up and the closing down. */
    int8_t counter;
    uint32_t kind;
    uint32_t updateOn;
    uint32_t contentOn;
    /* Background and frame are drawn. */
    uint32_t visible;
    LabCallback update;
    LabCallback draw;
    /* Called without a null test: screens pass LabLib_NoOp. */
    LabCallback opened;
    LabCallback closed;
    /* The kind's content record (null allowed for kind 3). */
    void* content;
} LabWidgetSlot;

/* One list of a two-list menu. */
typedef struct LabMenuList {
    const char* const* labels;
    uint16_t count;
    int16_t current;
    LabOptionMask mask;
} LabMenuList;

/* The content of a kind-1 window, sized so that either list fits. */
typedef struct LabTwoListMenu {
    uint32_t wide;
    LabMenuList listA;
    LabMenuList listB;
    uint32_t font;
    int16_t spacing;
    int16_t lineGap;
    /* Outputs of the layout. */
    uint16_t columnWidth;
    uint16_t innerWidth;
} LabTwoListMenu;

/* The content of a kind-2 window: a message over a column of choices. */
typedef struct LabPrompt {
    /* Outputs of the layout. */
    int16_t messageX;
    int16_t messageY;
    const char* message;
    uint32_t messageFont;
    int16_t messageSpacing;
    int16_t messageLineGap;
    /* Outputs: the bar behind the current choice. */
    int16_t highlightX;
    int16_t highlightY;
    uint16_t highlightWidth;
    /* Outputs. */
    int16_t choicesX;
    int16_t choicesY;
    /* 0 left, 1 centred, 2 right. */
    uint32_t choicesAlignment;
    const char* const* choices;
    uint16_t choiceCount;
    /* Output. */
    uint16_t widestChoice;
    uint32_t choicesFont;
    int16_t choicesSpacing;
    int16_t choicesLineGap;
} LabPrompt;

/* The centred box of message group 39's texts 9..12. */
typedef struct LabMessageBox {
    /* 255 hidden; 0..3 which texts. */
    uint8_t mode;
    /* Shown as number + 1. */
    uint8_t number;
    int16_t centreX;
    int16_t centreY;
} LabMessageBox;

/* Every slot free with its index, the step count of the video rate (8 at 60 frames a second, 6 at
 * 50), the message box hidden with number 0 at (320, 240). */
void LabLib_InitWidgets(void);
/* The window in the lowest free slot, laid out; its slot, or LAB_WIDGET_NONE (nothing stored) when
 * all six are busy. */
uint8_t LabLib_PushWidget(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor, uint32_t style,
                          uint8_t r, uint8_t g, uint8_t b, LabCallback update, LabCallback draw,
                          LabCallback opened, LabCallback closed, uint8_t delay, uint8_t layer);
/* The same in that slot; nothing when it is busy or no slot has that number. */
void LabLib_PushWidgetAt(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor, uint32_t style,
                         uint8_t r, uint8_t g, uint8_t b, LabCallback update, LabCallback draw,
                         LabCallback opened, LabCallback closed, uint8_t delay, uint8_t layer, uint8_t slot);
/* The same into a record of the caller's, outside the six slots. */
void LabLib_InitWidgetRecord(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor,
                             uint32_t style, uint8_t r, uint8_t g, uint8_t b, LabCallback update,
                             LabCallback draw, LabCallback opened, LabCallback closed, uint8_t delay,
                             uint8_t layer, LabWidgetSlot* record);
/* A busy slot's counter goes up by extraFrames + 1, so an open window starts closing after that
 * many frames (0: the next one); its record. A free slot, or one that does not exist, is left
 * alone and slot 0's record is answered. */
LabWidgetSlot* LabLib_CloseWidget(uint8_t slot, uint8_t extraFrames);
/* Once a frame before drawing: the update callbacks of the open windows, then one animation step of
 * every busy slot. */
void LabLib_UpdateWidgets(void);
/* Once a frame as the screen's last drawing: the windows by layer, then the message box. */
void LabLib_DrawWidgets(void);
/* One step of the slot's opening or closing, with its sounds and callbacks. */
void LabLib_AnimateWidget(LabWidgetSlot* slot);
/* The step of a window that a screen set closing itself (counter still at the step count); nothing
 * for other slots or a slot number that does not exist. */
void LabLib_StepClosingWidget(uint8_t slot);
uint8_t LabLib_CountBusyWidgets(void);
/* Opening or closing. */
uint8_t LabLib_CountAnimatingWidgets(void);
int32_t LabLib_IsLayerBusy(uint8_t layer);
/* Moves the point so that it names the anchor's point of a w x h box: column 0 left, 1 centre, 2
 * right; row 0 top, 1 middle, 2 bottom. Anchor 0 and values above 8 change nothing. */
void LabLib_AnchorRect(uint32_t anchor, uint16_t w, uint16_t h, int16_t* x, int16_t* y);
void LabLib_DrawMessageBox(void);
/* The callback for no action. */
void LabLib_NoOp(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(offsetof(LabWidgetSlot, drawn) == 2 && offsetof(LabWidgetSlot, target) == 10 &&
                  offsetof(LabWidgetSlot, anchor) == 20 && offsetof(LabWidgetSlot, r) == 28 &&
                  offsetof(LabWidgetSlot, state) == 32 && offsetof(LabWidgetSlot, counter) == 36,
              "the widget slot");
#endif
