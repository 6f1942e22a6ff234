#pragma once

/* Screens: a mode creates one (one to three framebuffers, maybe a depth image), activates it and
 * ends one frame after another; each frame end closes the display list, hands the frame to the
 * video thread, waits until it is taken, rotates the framebuffers and opens the next list in the
 * other buffer. Fades to and from the screen's fill colour are drawn by the frame end itself.
 *
 * Between Screen_Activate and Screen_Close exactly one display list is open. */

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SCREEN_FADE_CLEAR = 0,
    SCREEN_FADE_COVERED = 1,
    SCREEN_FADE_IN = 2,
    SCREEN_FADE_OUT = 3,
};

#define SCREEN_MAX_FRAMEBUFFERS 3

/* 48 bytes, on heap side 0. */
typedef struct GameScreen {
    int16_t width;
    int16_t height;
    int16_t viewLeft;
    int16_t viewRight;
    int16_t viewTop;
    int16_t viewBottom;
    /* 1: 640 x 480, else 320 x 240. */
    uint8_t resolutionMode;
    uint8_t displayOption;
    uint8_t framebufferCount;
    /* 1: one depth image shared by all framebuffers. */
    uint8_t depthFlag;
    /* Retraces per frame at least. */
    uint8_t frameOption;
    uint8_t fadeState;
    uint8_t fadeLength;
    uint8_t fadeCounter;
    /* RGBA 5551. */
    uint16_t fillColor;
    uint8_t currentFramebuffer;
    uint8_t lastRetraces;
    FrameImage* framebuffers[SCREEN_MAX_FRAMEBUFFERS];
} GameScreen;

/* Resident game data, filled from the cartridge image when the data images are lifted: the
 * full-screen quad of the fades (one end-of-list command until then), the modelview matrix and the
 * two viewports (16-bit words in host order: scale x, y, z, 0, translation x, y, z, 0) of the frame
 * end. */
#define SCREEN_FADE_LIST_CAPACITY 32
extern DisplayCommand gScreenFadeList[SCREEN_FADE_LIST_CAPACITY];
extern FixedMatrix gScreenModelview;
extern int16_t gScreenViewport320[8];
extern int16_t gScreenViewport640[8];

/* Null when the heap has no room. A count outside 1..3 is taken as the nearest of them. With
 * allocate, the framebuffers (16-bit, the screen's size) go to heap side 1 and, with depthFlag 1,
 * one depth image to side 0. Fade state: covered; fill colour: the video thread's blank colour. */
GameScreen* Screen_Create(uint8_t mode, uint8_t displayOption, uint8_t count, uint8_t depthFlag,
                          uint8_t frameOption, int32_t allocate);
/* What every mode opens before its first frame: the display-list buffers for consoleBytes
 * (Gfx_CreateDynamicBuffers) and then the screen (Screen_Create with allocate). Null, with the
 * buffers given back, when either finds no room: a mode then leaves at once, since nothing it draws
 * could be shown and no frame would pass. */
GameScreen* Screen_OpenWithBuffers(uint32_t consoleBytes, uint8_t mode, uint8_t displayOption, uint8_t count,
                                   uint8_t depthFlag, uint8_t frameOption);
/* How many screens Screen_OpenWithBuffers has opened so far: a mode that found no room twice tells
 * by it whether any other mode could open its screen in between. */
uint32_t Screen_OpenedCount(void);
/* Makes it current, waits one video frame, fills the blank image with its colour, opens a list. */
void Screen_Activate(GameScreen* screen);
/* Closes the list and hands the frame over; the retraces it took (0 without a current screen). */
uint8_t Screen_EndFrame(void);
/* A clearing rectangle, a last frame (the buffers stay), two video frames; then no screen is
 * current. Nothing without a current screen. */
void Screen_Close(void);
void Screen_ShowBlankFrames(int32_t n);
typedef int32_t (*ScreenFrameCallback)(int32_t fadeState);
/* Calls the callback once a frame, n frames at most (n = 0: until it answers); its first
 * non-zero answer, else 0. */
int32_t Screen_RunFrames(int32_t n, ScreenFrameCallback callback);
/* A covered screen fades in first; the first non-zero answer is kept and, when the screen is clear
 * then, fades it out; the loop ends after the frame that leaves it covered. */
int32_t Screen_RunWithFades(ScreenFrameCallback callback, int32_t fadeInFrames, int32_t fadeOutFrames);
/* Render target = the current framebuffer, one-cycle mode. */
void Screen_BeginFrame(void);

/* The list's opening: segment table, render and geometry defaults. Run after every buffer swap. */
void Screen_BeginDisplayList(void);
/* The list's close: projection, fade overlay, debug overlays, end of list. */
void Gfx_FinishFrame(void);
/* The fade overlay of one frame, and the fade's step. */
void Screen_DrawFade(void);
/* A fill of the view with the fill colour. */
void Screen_DrawClear(void);

GameScreen* Screen_GetCurrent(void);
/* 0 without a current screen. */
int32_t Screen_GetFadeState(void);
/* 1 while the current screen is 640 x 480, else 0 (also without a current screen). */
int32_t Screen_IsHighRes(void);
FrameImage* Screen_GetFramebuffer(void);
uint8_t Screen_GetRetraceCount(void);
/* The alpha bit is set in the screen's colour; the blank image takes the colour unchanged. */
void Screen_SetFillColor(uint16_t colour);
/* 1 when started: a fade-in only from covered, a fade-out only from clear, either by the state. A
 * length of 0 counts as 1. */
int32_t Screen_StartFadeIn(int32_t frames);
int32_t Screen_StartFadeOut(int32_t frames);
int32_t Screen_StartFade(int32_t frames);
void Screen_SetFadeState(int32_t state);
/* The new screen takes over the fade and fill colour of the current one, and its framebuffer index
 * when that is below its count, and becomes current. */
void Screen_Adopt(GameScreen* screen);

/* The 16 segment commands at the cursor. */
void Gfx_WriteSegments(void);
/* First switch 0..2: the profiler's times and views; second 0..1 with it: the heap meter. Larger
 * values leave a switch as it is. */
void Screen_SetDebugOverlays(int32_t first, int32_t second);
/* The used parts of both heap sides as fill rectangles and two lines of free bytes. */
void Debug_DrawHeapMeter(DisplayCommand** cursor, int32_t highRes);

/* Tests only: no screen current, no render target, no margins, no debug switches. */
void Screen_ResetForTests(void);

#ifdef __cplusplus
}
#endif
