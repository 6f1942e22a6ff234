#pragma once

/* Two services the mini-games share: demo control, which ends demo play after a time limit or when
 * A, B or Start is held on controller 1 by fading the screen to black, and meanwhile shows the demo
 * picture and, without a standard controller in port 1, a scrolling message; and the library's one
 * stopwatch, which counts play time and shows it as minutes, seconds and hundredths, sliding in
 * from the right. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgDemoControl flags */
#define MG_DEMO_RUNNING 0x1u
#define MG_DEMO_FADING 0x2u
/* Controller 1's buttons that end demo play: A, B, Start. */
#define MG_DEMO_EXIT_BUTTONS 0xD000u

typedef struct MgDemoControl {
    int32_t elapsed;
    int32_t limit;
    uint8_t flags;
} MgDemoControl;

typedef struct MgTimer {
    /* One a frame; frames per second / 2 of them make a second on the display. */
    int32_t frames;
    /* A random 0..99 while running. */
    int32_t hundredths;
    /* Slide offsets. */
    float x;
    float y;
    int32_t running;
    int32_t shown;
} MgTimer;

#define MG_TIMER_IMAGE_GROUP 441
#define MG_TIMER_DIGITS 10

/* ---- Game data: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---------------------------------------------------------------------------------------- */

/* The longest time shown, in hundredths, and the hundredths-to-seconds scale. */
extern float gMgTimerLimit;
extern float gMgTimerSecondsScale;
/* The entries of group 441 that picture the digits 0..9. */
extern int32_t gMgTimerDigitEntries[MG_TIMER_DIGITS];

/* The stopwatch and the ticker's x (160 at program start, never reset). */
extern MgTimer gMgTimer;
extern int32_t gMgDemoTickerX;

/* ---- Demo control ------------------------------------------------------------------------------ */

void MgDemo_Init(MgDemoControl* demo);
/* Runs for n half-seconds. */
void MgDemo_Start(MgDemoControl* demo, int32_t n);
/* 1 once the fade-out has covered the screen, else 0. */
int32_t MgDemo_Update(MgDemoControl* demo);
/* Starts the fade-out unless it runs already. */
void MgDemo_Exit(MgDemoControl* demo);
/* While running: the demo picture and the ticker. */
void MgDemo_Draw(MgDemoControl* demo);
void MgDemo_DrawTicker(void);

/* ---- The stopwatch ----------------------------------------------------------------------------- */

void MgTimer_Init(void);
/* Nothing while paused. */
void MgTimer_Tick(int32_t paused);
void MgTimer_Start(void);
void MgTimer_Stop(void);
/* Shown, sliding in from the right. */
void MgTimer_Show(void);
void MgTimer_Hide(void);
void MgTimer_Draw(void);
/* Two digits at (x, y) and (x + 10, y), of n mod 100. */
void MgTimer_DrawNumber(int32_t n, int32_t x, int32_t y);

#ifdef __cplusplus
}
#endif
