#pragma once

/* The cartridge port selection screen, overlay "fragment10": four windows, one per controller port,
 * with the cartridge's game icon, trainer name and ID and a status text; the player picks an
 * available port with D-left/D-right and A or backs out with B. Game's main thread only.
 *
 *   1. the request and the overlay's data (zero until lifted)
 *   2. the picker: refresh, input, motion
 *   3. entry, frames and drawing */

#include "game/fragments/ui_library/UiLibrary.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The request and the overlay's data ---------------------------------------------------- */

#define PORT_SELECT_NAME "fragment10"
#define PORT_SELECT_CONSOLE_BASE 0x82800000u
#define PORT_SELECT_ROM_START 0xD4C30u
#define PORT_SELECT_ROM_END 0xD7BA0u
#define PORT_SELECT_PORTS 4
#define PORT_SELECT_OPEN_STEPS 12.0f
#define PORT_SELECT_WINDOW_WIDTH 122
#define PORT_SELECT_WINDOW_HEIGHT 58

/* The request's options. */
enum {
    PORT_OPT_READY_TESTS = 0xFF,
    PORT_OPT_TEXT_TESTS_SHIFT = 8,
    PORT_OPT_STOP_MUSIC_ON_BACK = 0x10000,
    PORT_OPT_TOGGLE = 0x20000,
    PORT_OPT_STOP_MUSIC_ON_CONFIRM = 0x40000,
    PORT_OPT_TILED_BACKGROUND_1 = 0x80000,
    PORT_OPT_PORT_MAP = 0x100000,
    PORT_OPT_KEEP_INITIAL_FREE = 0x200000,
    /* Fill colour 1 or -1 for the fade-out. */
    PORT_OPT_BACK_FADE_1 = 0x400000,
    PORT_OPT_BACK_FADE_MINUS_1 = 0x800000,
    PORT_OPT_CONFIRM_FADE_1 = 0x1000000,
    PORT_OPT_CONFIRM_FADE_MINUS_1 = 0x2000000,
    PORT_OPT_CALLERS_SCREEN = 0x4000000,
    PORT_OPT_TILED_BACKGROUND_2 = 0x8000000,
    PORT_OPT_NO_FADE_IN = 0x10000000,
    PORT_OPT_CONFIRM_NONE = 0x20000000,
    PORT_OPT_FADE_SOUND_ON_BACK = 0x40000000,
};
#define PORT_OPT_FADE_SOUND_ON_CONFIRM 0x80000000u
/* Readiness tests dropped from the refresh of every frame (the game clock's slow read). */
#define PORT_OPT_SETUP_ONLY_TESTS 0x80u

/* The result when every port is unavailable and the request lets A confirm anyway. */
#define PORT_SELECT_RESULT_NONE 7
#define PORT_SELECT_RESULT_BACK (-1)
#define PORT_SELECT_RESULT_BUSY (-2)

/* The 8-byte request (the project's PortScreenArgs), native byte order. */
typedef struct PortSelectRequest {
    /* The background picture (entry of asset 8) in the high half, the controller in the low. */
    uint32_t pictureAndController;
    uint32_t options;
} PortSelectRequest;

typedef struct PortSelectData {
    /* Each port's window when closed and when open, top-left corners. */
    int16_t windowClosed[PORT_SELECT_PORTS][2];
    int16_t windowOpen[PORT_SELECT_PORTS][2];
    /* Each port's status window, its two places. */
    int16_t statusClosed[PORT_SELECT_PORTS][2];
    int16_t statusOpen[PORT_SELECT_PORTS][2];
    /* The port map: each plug, each highlight, and the cursor dot's path (one point per port). */
    int16_t mapPlugs[PORT_SELECT_PORTS][2];
    int16_t mapHighlights[PORT_SELECT_PORTS][2];
    float mapPath[PORT_SELECT_PORTS][2];
    /* The plugs' pulse period in frames (no pulse while not above 0). */
    float pulsePeriod;
    /* The tints of the tiled backgrounds 341 and 340. */
    UiColor tints[2];
    /* Window panels: the first, the second for an empty port; RGBA. */
    uint8_t windowColours[2][4];
    /* Status windows: unavailable, available. */
    uint8_t statusColours[2][4];
    /* The title panel: the first, the second; where its centre starts sliding from, and its size. */
    uint8_t panelColours[2][4];
    int16_t titleClosed[2];
    int16_t titleSize[2];
    /* The game icon and the bouncing cursor from a window's corner; the toggle panel's x. */
    int16_t iconOffset[2];
    int16_t cursorOffset[2];
    int16_t toggleX;
    /* The ID line's number format (printf, an unsigned value). */
    char idFormat[16];
} PortSelectData;

extern PortSelectData gPortSelectData;

/* ---- 2. The picker ---------------------------------------------------------------------------- */

typedef struct PortPicker {
    uint32_t options;
    float progress;
    /* 0 closed, 1 opening, 2 input, 3 closing. */
    uint8_t state;
    uint8_t controller;
    int32_t current;
    /* 0 available, else the reason 1..10. */
    uint8_t status[PORT_SELECT_PORTS];
    char names[PORT_SELECT_PORTS][12];
    uint8_t counters[8];
    /* -1 none, -2 the message line instead of a number. */
    int32_t ids[PORT_SELECT_PORTS];
    int32_t icons[PORT_SELECT_PORTS];
    /* Message group 25, -1 none. */
    int32_t texts[PORT_SELECT_PORTS];
    int32_t toggle;
    /* The toggle as the set-up found it (0 when the save could not be read then). */
    int32_t toggleAtStart;
    int32_t skipUnavailable;
    int32_t allUnavailable;
    float cursor;
    float highlight[PORT_SELECT_PORTS];
    float highlightPhase;
    float plugPhase;
    float cursorPhase;
} PortPicker;

/* The status text of a reason, and of an available port's second test (-1 none). */
int32_t PortSelect_StatusText(int32_t status);
int32_t PortSelect_AvailableText(int32_t status);
/* All four ports with the given readiness tests and text tests; a port of status 1 only when full. */
void PortPicker_Refresh(PortPicker* picker, int32_t readyTests, int32_t textTests, int32_t full);
/* Cleared, opening, the ports refreshed in full, the current port chosen, the toggle read, the
 * cartridges marked. */
void PortPicker_Setup(PortPicker* picker, int32_t initialPort, uint32_t options, int32_t controller);
/* The frame's refresh, motion and (in state 2) the input of these newly pressed buttons. */
void PortPicker_Update(PortPicker* picker, uint16_t pressed);
void PortPicker_HandleInput(PortPicker* picker, uint16_t pressed);
/* -2 until closed; then 7 (all unavailable, allowed), the port, or -1. */
int32_t PortPicker_GetResult(const PortPicker* picker);

/* ---- 3. Entry, frames and drawing ------------------------------------------------------------- */

typedef struct PortSelectScreen {
    PortPicker picker;
    const PortSelectRequest* request;
    UiDirtyRectList* dirty;
    const UiBackgroundImage* background;
    /* 0 fade-in, 1 running, 2 fading out, 3 done. */
    int32_t outer;
    int32_t result;
    int32_t fadingOut;
} PortSelectScreen;

extern PortSelectScreen gPortSelect;
extern const FragmentRegistryEntry gPortSelectFragment;

/* The chosen port 0..3, 7, or -1 after B. */
uint32_t PortSelect_Main(uint32_t initialPort, void* request);
/* One frame after the pads are read: the picker and the outer step; 1 once done. */
int32_t PortSelect_Step(PortSelectScreen* screen, uint16_t pressed);
/* Moves the bouncing cursor's phase on. */
void PortSelect_Draw(PortSelectScreen* screen);
/* With the toggle shown and switched since the set-up: bank 3 read under a mark of its own,
 * counters byte 2 bit 0 = the toggle (the other bits as the save holds them), sealed and written.
 * Called once the screen has given its heap back, in which the save may have found no room; a save
 * that cannot be read then is told to the player. */
void PortSelect_StoreToggle(const PortPicker* picker);
void PortSelect_ResetForTests(void);

#ifdef __cplusplus
}
#endif
