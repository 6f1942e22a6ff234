#pragma once

// The window system's view of the process's windows as the main loop and frame drawing use it:
// the first window, titles, minimising, and events pushed as if the user had made them. SDL's
// unless tests put a fake in its place.

#include <cstdint>

struct SDL_Window;

namespace Port {

class HostWindows {
  public:
    virtual ~HostWindows() = default;

    // The first of the process's windows, or null.
    virtual SDL_Window* First() = 0;
    virtual std::uint32_t Id(SDL_Window* window) = 0;
    virtual bool HasInputFocus(SDL_Window* window) = 0;
    // The drawable size in pixels; false when it cannot be read.
    virtual bool PixelSize(SDL_Window* window, int* width, int* height) = 0;
    virtual void Minimize(SDL_Window* window) = 0;
    virtual void Restore(SDL_Window* window) = 0;
    // Every window of the process.
    virtual void SetTitles(const char* title) = 0;
    // A quit request, as when the user closes the window.
    virtual void PushQuit() = 0;
    // A key press or release of a scancode for the window id (0: none), no key code or modifiers.
    virtual void PushKey(std::uint32_t windowId, int scancode, bool down) = 0;
};

HostWindows& CurrentHostWindows();
// Null restores SDL's.
void SetHostWindowsForTests(HostWindows* windows);

} // namespace Port
