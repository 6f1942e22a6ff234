#pragma once

/* The video interface as the game's threads see it: which frame buffer to show from the next
 * retrace on, blackout, repeat-line and vertical scale. The main thread's processor-frame
 * presentation takes the swaps (ProcessorFrames.h). Every buffer ever swapped is remembered, so
 * the renderer can tell the game's frame buffers from other images. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for the buffer to be shown. Deterministic mode waits until the presentation took it, at
 * most 200 ms (the caller keeps the run token); real time returns at once. */
void port_osViSwapBuffer(void* frameBuffer);
/* The buffer shown since the last swap was taken; null before the first. */
void* port_osViGetCurrentFramebuffer(void);
void port_osViBlack(uint8_t flag);
void port_osViSetRepeatLine(uint8_t flag);
/* The mode record is not read; the repeat-line flag is cleared (blackout stays). */
void port_osViSetMode(void* mode);
/* Kept only for 0.1 < y < 1; anything else gives 1.0. */
void port_osViSetYScale(float y);
/* The horizontal scale is never applied. */
void port_osViSetXScale(float x);
/* -1 until two distinct buffers were swapped, then 1 for a swapped buffer and 0 for any other. */
int32_t Port_IsSwapFramebuffer(const void* pointer);

#ifdef __cplusplus
}

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Port {

/* Under VideoMutex(). */
struct VideoState {
    void* pendingSwap = nullptr;
    void* currentFrameBuffer = nullptr;
    bool blackout = false;
    bool repeatLine = false;
    float yScale = 1.0f;
};

std::mutex& VideoMutex();
VideoState& Video();
/* Broadcast when a swap is taken (and when one is asked for, for tests that wait on it). */
std::condition_variable& SwapCondition();

/* True once a swap is pending (tests only). */
bool WaitForPendingSwapForTests(std::chrono::milliseconds deadline);
void ResetVideoInterfaceForTests();

} // namespace Port
#endif
