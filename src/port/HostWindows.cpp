/*
 * Wraps the SDL window and event calls that the port needs, behind an interface that tests can
 * replace. CurrentHostWindows returns the test's object if one is set, and the SDL one otherwise.
 * Quit and key requests go into SDL's event queue, so they take effect when events are next
 * handled, not during the call.
 */
#include "port/HostWindows.h"

#include <SDL3/SDL.h>

#include <atomic>

namespace Port {

namespace {

class SdlHostWindows final : public HostWindows {
  public:
    SDL_Window* First() override {
        int count = 0;
        SDL_Window** windows = SDL_GetWindows(&count);
        // The first window is copied out before the array is freed. SDL hands over the array, not
        // the windows in it, and null covers both a failed call and an empty list.
        SDL_Window* first = windows != nullptr && count > 0 ? windows[0] : nullptr;
        SDL_free(windows);
        return first;
    }
    // 0 is never a valid SDL window id, so it can stand for no window.
    std::uint32_t Id(SDL_Window* window) override { return window != nullptr ? SDL_GetWindowID(window) : 0; }
    bool HasInputFocus(SDL_Window* window) override {
        return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    bool PixelSize(SDL_Window* window, int* width, int* height) override {
        return window != nullptr && SDL_GetWindowSizeInPixels(window, width, height);
    }
    // The pointer goes to SDL untested here; DebugMinimize returns earlier when First finds no
    // window.
    void Minimize(SDL_Window* window) override { SDL_MinimizeWindow(window); }
    void Restore(SDL_Window* window) override { SDL_RestoreWindow(window); }
    void SetTitles(const char* title) override {
        int count = 0;
        SDL_Window** windows = SDL_GetWindows(&count);
        for (int i = 0; windows != nullptr && i < count; ++i) {
            SDL_SetWindowTitle(windows[i], title);
        }
        SDL_free(windows);
    }
    void PushQuit() override {
        SDL_Event event{};
        event.type = SDL_EVENT_QUIT;
        event.quit.timestamp = SDL_GetTicksNS();
        SDL_PushEvent(&event);
    }
    // The press is described by its scancode alone: key code and modifiers stay empty. Type and
    // down state the direction twice and must agree.
    void PushKey(std::uint32_t windowId, int scancode, bool down) override {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.timestamp = SDL_GetTicksNS();
        event.key.windowID = windowId;
        event.key.scancode = static_cast<SDL_Scancode>(scancode);
        event.key.key = 0;
        event.key.mod = SDL_KMOD_NONE;
        event.key.down = down;
        event.key.repeat = false;
        SDL_PushEvent(&event);
    }
};

// Not owned; the test keeps the object alive until it stores null.
std::atomic<HostWindows*> sOverride{nullptr};

} // namespace

HostWindows& CurrentHostWindows() {
    static SdlHostWindows sSdl;
    HostWindows* windows = sOverride.load(std::memory_order_acquire);
    return windows != nullptr ? *windows : sSdl;
}

void SetHostWindowsForTests(HostWindows* windows) {
    sOverride.store(windows, std::memory_order_release);
}

} // namespace Port
