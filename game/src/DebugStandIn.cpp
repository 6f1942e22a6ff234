// The profiler, the debug print list and the crash screen are not part of this build yet: their
// marks, lines and views are dropped and nothing is drawn. The debug facilities replace this file.

#include "game/Debug.h"

extern "C" {

void Profiler_MarkMain(int32_t) {}

void Profiler_MarkAudio(void) {}

void Profiler_MarkTask(int32_t) {}

void Profiler_MarkTaskExtra(void) {}

void Profiler_PrintTimes(void) {}

void Profiler_Draw(int32_t) {}

int32_t DebugPrint_Once(int32_t, int32_t, const char*, ...) {
    return 0;
}

void DebugPrint_Flush(DisplayCommand**, int32_t) {}

void Crash_SetFrameBuffer(void*, int32_t, int32_t) {}

} // extern "C"
