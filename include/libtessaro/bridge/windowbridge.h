#pragma once

/* The render window for code that holds no component, the game's C code among it. Before the
 * start-up has handed over the window the functions do nothing and depth reads answer 0. */

#include <stdint.h>

#ifdef __cplusplus
#include <memory>

namespace Kit {
class Window;
} // namespace Kit

/* Replaces the window the functions below forward to: the render window. A window of another kind
 * is held but served like none. */
void WindowBridgeSetWindow(std::shared_ptr<Kit::Window> window);
std::shared_ptr<Kit::Window> WindowBridgeGetWindow();

extern "C" {
#endif

/* The size of the game's own screen, which the points below and everything drawn are given in. */
void GfxSetNativeDimensions(uint32_t width, uint32_t height);
/* Queues a depth read at a point of the game's screen, served together with the next read. */
void GfxPrepareDepthRead(float x, float y);
uint16_t GfxReadDepth(float x, float y);

#ifdef __cplusplus
}
#endif
