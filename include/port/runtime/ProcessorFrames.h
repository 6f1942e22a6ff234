#pragma once

/* Pictures the game drew with the processor straight into a 320 × 240 RGBA 5551 frame buffer and
 * showed with a swap: the presentation tells them from buffers the renderer drew (by the render
 * stamp) and draws them as textured strips through the normal drawing step. Also the stop frame
 * and the shot frames. Main thread only. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PORT_CPU_FRAME_WIDTH 320
#define PORT_CPU_FRAME_HEIGHT 240

/* Takes a pending swap when no graphics task is queued, or shows a changed processor-drawn buffer
 * again (once a retrace at most). */
void Port_PresentCpuFrame(void);
/* Whether the current game frame is the stop frame (or past it) and whether a shot is due; hands a
 * stop or shot frame to the drawing step. */
void Port_CheckStopAndShot(bool* stop, bool* shot);
/* Builds and draws the strips (or one fill rectangle) for the buffer. */
void Port_DrawCpuFrameBuffer(const uint16_t* buffer, bool blackout, bool repeat, float scale);

#ifdef __cplusplus
}

#include <cstdint>

namespace Port {
/* The FNV-style hash of the buffer's 19,200 little-endian 64-bit words. */
std::uint64_t CpuFramePictureHash(const std::uint16_t* buffer);
void ResetProcessorFramesForTests();
} // namespace Port
#endif
