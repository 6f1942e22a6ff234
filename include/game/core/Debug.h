#pragma once

/* The developer facilities of the game's resident code: the on-screen debug print lists that the
 * frame end draws, the frame profiler with its marks, views and timers, and the crash screen
 * (game/CrashScreen.h). */

#include "game/core/CrashScreen.h"

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Debug print lists: entries of the system pool, newest first; the one-frame list is emptied by
 * every flush that draws, the kept list lives until 900 flushes passed without a kept print. */
#define DEBUG_PRINT_TEXT_BYTES 264
#define DEBUG_PRINT_KEEP_FLUSHES 900
/* Characters 32..127 as 8 x 8 cells of a 128 x 48 texture of 4-bit texels. Resident game data,
 * filled from the cartridge image when the data images are lifted. */
#define DEBUG_FONT_WIDTH 128
#define DEBUG_FONT_HEIGHT 48
#define DEBUG_FONT_TEXTURE_BYTES (DEBUG_FONT_WIDTH * DEBUG_FONT_HEIGHT / 2)
extern uint8_t gDebugFontTexture[DEBUG_FONT_TEXTURE_BYTES];

/* Formats a line for this frame's list at (x, y) in 320-wide coordinates; its length. Nothing is
 * added for an empty text or when the pool is full. */
int32_t DebugPrint_Once(int32_t x, int32_t y, const char* format, ...);
/* The same onto the kept list; restarts the count of flushes. */
int32_t DebugPrint_Keep(int32_t x, int32_t y, const char* format, ...);
/* Draws both lists at the cursor, which moves on, and frees the one-frame entries; then counts the
 * flush. */
void DebugPrint_Flush(DisplayCommand** cursor, int32_t highRes);
void DebugPrint_FreeKept(void);
/* The text drawing's set-up and its end, at the display-list cursor gDlCursor. */
void DebugPrint_Begin(void);
void DebugPrint_End(void);
/* One rectangle a character, 6 pixels apart, at gDlCursor; a space draws nothing. */
void DebugPrint_DrawString(int32_t x, int32_t y, const char* text, int32_t highRes);
/* Glyph n (character n + 32) at (x, y) of a 320- or a 640-wide picture. */
void DebugPrint_DrawChar320(int32_t x, int32_t y, int32_t glyph);
void DebugPrint_DrawChar640(int32_t x, int32_t y, int32_t glyph);
/* Tests only: forgets both lists (their entries stay in the pool) and the count. */
void DebugPrint_ResetForTests(void);

/* The frame profiler: three rotating records of the main thread's frame marks (0 frame start,
 * 1 request taken, 2 processing, 3 shown; the video thread sets them) with up to 8 audio
 * timestamps, and three of the scheduler's task marks (0 graphics start, 1 graphics end, 2 display
 * done) with up to 8 further timestamps. */
void Profiler_MarkMain(int32_t mark);
void Profiler_MarkAudio(void);
void Profiler_MarkTask(int32_t mark);
void Profiler_MarkTaskExtra(void);
/* The view of the last complete frame at gDlCursor: 1 the main thread, 0 the tasks; 3 pixels a
 * millisecond from x = 30, doubled at 640 wide. */
void Profiler_Draw(int32_t flag);
/* The peak and the last two frame durations (microseconds) into the debug print list. */
void Profiler_PrintTimes(void);
void Profiler_Reset(void);
void Profiler_ResetPeak(void);
/* The x of a time in a frame view (320 wide): 30 + 3 pixels a millisecond after the frame start,
 * 225 from 65 ms on, 30 for times before the start. */
int32_t Profiler_TimeToX(uint64_t time, uint64_t frameStart);
/* 1 starts it; 2 answers the microseconds since; any other kind 0. */
int32_t Stopwatch(int32_t kind);
/* Waits ms milliseconds of console time, busily. */
void Time_WaitMs(int32_t ms);

#ifdef __cplusplus
}
#endif
