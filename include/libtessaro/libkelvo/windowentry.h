#pragma once

/* The main window for procedural code. Every query answers 0, 0.0 or false until the start-up has
 * handed over the window. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
#include <memory>

namespace Kit {
class Window;
} // namespace Kit

/* Replaces the window the functions below ask. */
void WindowEntrySetWindow(std::shared_ptr<Kit::Window> window);
std::shared_ptr<Kit::Window> WindowEntryGetWindow();

extern "C" {
#endif

/* Size of the drawable area. */
uint32_t WindowEntryGetWidth(void);
uint32_t WindowEntryGetHeight(void);
/* Width over height; a height of 0 gives infinity (or not-a-number for 0 by 0). */
float WindowEntryGetAspectRatio(void);
/* False once the window has been asked to close: the main loop ends. */
bool WindowEntryIsRunning(void);
int32_t WindowEntryGetPosX(void);
int32_t WindowEntryGetPosY(void);
bool WindowEntryIsFullscreen(void);

#ifdef __cplusplus
}
#endif
