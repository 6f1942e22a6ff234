#pragma once

/* The developer facilities the engine core calls each frame: the frame profiler's marks and views,
 * the on-screen debug print list and the crash screen's picture. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks 0..3 of the main thread's frame (the video thread sets them). */
void Profiler_MarkMain(int32_t mark);
/* One more timestamp of the main thread's frame (the audio thread's frame start and end). */
void Profiler_MarkAudio(void);
/* Marks of the scheduler's task phases: 0 graphics start, 1 graphics end, 2 display done. */
void Profiler_MarkTask(int32_t mark);
/* One more timestamp of the scheduler (an audio task's start or end). */
void Profiler_MarkTaskExtra(void);
/* Three lines of frame times into the debug print list. */
void Profiler_PrintTimes(void);
/* The profiler view at the display-list cursor: 1 the main thread, 0 the tasks. */
void Profiler_Draw(int32_t flag);

/* Formats a line for this frame's debug print list at (x, y); its length. */
int32_t DebugPrint_Once(int32_t x, int32_t y, const char* format, ...);
/* Draws the debug print lists at the cursor, which moves on. */
void DebugPrint_Flush(DisplayCommand** cursor, int32_t highRes);

/* The framebuffer the crash screen draws into: the one on screen. */
void Crash_SetFrameBuffer(void* pixels, int32_t width, int32_t value);

#ifdef __cplusplus
}
#endif
