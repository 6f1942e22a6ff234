#pragma once

/* The controller and cartridge check screen the main menu shows first when it is entered from the
 * title: a panel per controller port with its controller, cable and plug, and, with a Cartlink and
 * a handheld cartridge attached, the cartridge with its trainer's name and ID or a status message.
 * A goes on into the menu (the panels fly away, first-generation cartridges play a transfer), B
 * goes back to the title. Runs inside the menu's "mprc" region. Game's main thread only.
 *
 * CheckScreen_Setup and CheckScreen_Run are declared with the menu's other dialogs
 * (MainMenuDialogs.h). */

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CHECK_SCREEN_PORTS 4
#define CHECK_SCREEN_PARTICLES 30

/* What a port shows. */
enum {
    CHECK_PORT_CARTRIDGE = 0,  /* a cartridge saved at an allowed place: trainer name and ID */
    CHECK_PORT_CONTROLLER = 1, /* a controller, no cartridge */
    CHECK_PORT_EMPTY = 2,      /* nothing plugged in */
    CHECK_PORT_NOT_SAVED = 3,  /* a cartridge not saved at an allowed place */
    CHECK_PORT_LOADING = 4,    /* a cartridge still being read */
    CHECK_PORT_UNKNOWN = 5,    /* a Cartlink without a known cartridge */
};

/* 20 bytes per port, read anew every frame. */
typedef struct PortStatus {
    uint8_t loadState;
    /* 0 none, 1..4 first generation, 5..7 second generation. */
    uint8_t gameId;
    uint8_t driverByte;
    uint8_t savedAtAllowedPlace;
    uint8_t controller;
    uint8_t statusClass;
    int16_t trainerValue;
    /* Game text. */
    uint8_t trainerName[12];
} PortStatus;

typedef struct CheckPanel {
    /* 0 waiting, 1 sliding in, 2 in place. */
    int16_t state;
    uint16_t phase;
    int16_t counter;
    int16_t halfway;
    /* The slide path's k per axis. */
    float path[2];
    /* (x, y) pairs. */
    int16_t home[2];
    int16_t base[2];
    int16_t cartridge[2];
    int16_t start[2];
    int16_t end[2];
    int16_t shadow[2];
    int16_t cableEnd[2];
    /* 0 until the plug has recorded the cable's end: no cable is drawn before. */
    int16_t cableRecorded;
    /* The markers' own offset from the home. */
    int16_t marker[2];
    /* Only the y parts change. */
    int16_t groupOffsetY;
    int16_t cartridgeOffsetY;
} CheckPanel;

typedef struct CheckParticle {
    int16_t active;
    int16_t counter;
    float scale;
    int16_t x;
    int16_t y;
} CheckParticle;

typedef struct CartridgeEffect {
    /* 0 none, 1 pulsing glow, 2 transfer. */
    int16_t state;
    uint16_t counter;
    int16_t gameId;
    int16_t glowAlpha;
    int16_t startAlpha;
    int16_t glowLevel;
    int16_t startLevel;
    float scale;
    float startScale;
    int16_t centre[2];
    CheckParticle particles[CHECK_SCREEN_PARTICLES];
} CartridgeEffect;

/* The message frame "WIN1": 1 at rest, 2 morphing, 3 morphed. */
typedef struct CheckWindow {
    int16_t state;
    int16_t counter;
    UiRect from;
    UiRect rect;
    int16_t marginX;
    int16_t marginY;
} CheckWindow;

typedef struct CheckScreen {
    MainMenuScene* scene;
    UiNode* tree;
    int32_t state;
    /* Bit 0 "MSG0", bit 1 "MSG1", bit 2 the A prompt, bit 3 names, IDs and status texts. */
    uint32_t display;
    UiRect redraw;
    int16_t wait;
    int16_t slideIn;
    int16_t slideOut;
    int16_t transfer;
    /* The slide-in was started (the frame of the delay has passed). */
    int16_t slideStarted;
    PortStatus ports[CHECK_SCREEN_PORTS];
    CheckPanel panels[CHECK_SCREEN_PORTS];
    CartridgeEffect effects[CHECK_SCREEN_PORTS];
    CheckWindow window;
    /* The logo halves' positions and offsets (y). */
    int16_t logo[2][2];
    int16_t logoOffsetY[2];
    /* The texts the name and ID nodes show, per port. */
    char names[CHECK_SCREEN_PORTS][16];
    char ids[CHECK_SCREEN_PORTS][16];
    UiNode* statusAnchors[CHECK_SCREEN_PORTS];
} CheckScreen;
extern CheckScreen gCheckScreen;

/* Data image: the slide-in frames (0x8220D778) and start velocity (0x8220D77C, 0x8220D780), the
 * slide-out limit (0x8220D788) and curve factors p, q (0x8220D78C, 0x8220D790), the prompt colour
 * (0x8220D794), the particle colours of game ids 1..4 (0x8220D79C), the glow period (0x8220D7E8)
 * and transfer length (0x8220D7EC), the picture's list (0x8220D808), the slide-in delay
 * (0x8220D848), the redraw margins left, right, top, bottom (0x8220D850), the ID format
 * (0x8220E0C0), the particle scale factor and base (0x8220E0C8, 0x8220E0CC), and each port's final
 * and waiting cartridge positions. */
extern int32_t gCheckSlideInFrames;
extern float gCheckStartVelocity[2];
extern int16_t gCheckSlideOutLimit;
extern float gCheckCurve[2];
extern uint8_t gCheckPromptColour[3];
extern uint8_t gCheckParticleColours[4][3];
extern int32_t gCheckGlowPeriod;
extern int32_t gCheckTransferLength;
#define CHECK_PICTURE_LIST_CAPACITY 8
extern DisplayCommand gCheckPictureList[CHECK_PICTURE_LIST_CAPACITY];
extern int32_t gCheckSlideInDelay;
extern int32_t gCheckRedrawMargins[4];
extern char gCheckIdFormat[8];
extern float gCheckParticleScale[2];
extern int16_t gCheckCartridgeFinal[CHECK_SCREEN_PORTS][2];
extern int16_t gCheckCartridgeWaiting[CHECK_SCREEN_PORTS][2];

/* The count of ports in class 0, 3, 4 or 5. */
int32_t CheckScreen_RefreshPorts(void);
/* One state step; 5 when the screen has ended. */
int32_t CheckScreen_Step(int32_t state);
/* The panels' motion of one frame. */
void CheckScreen_MovePanels(void);
/* One slide-in step: 1 once every panel is in place after the delay. */
int32_t CheckScreen_SlideIn(void);
/* One slide-out step: 1 once everything has left and the frame has morphed. */
int32_t CheckScreen_SlideOut(void);
/* Binds the nodes of layout 20's tree (the set-up does it with the tree it builds). */
void CheckScreen_BindNodes(UiNode* tree);
/* One frame of a port's cartridge effect. */
void CheckScreen_UpdateEffect(int32_t port);

#ifdef __cplusplus
}

static_assert(sizeof(PortStatus) == 20, "a port status record");
#endif
