/*
 * Decides from the environment whether tests may skip, and gives the reason a display can't be
 * used, or nullopt once SDL has opened one.
 */
#include "support/Requirements.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>

namespace KorvaneTest {

bool SkipsAllowed() {
    const char* value = std::getenv("KORVANE_TEST_ALLOW_SKIP");
    // Unset, empty and "0" mean no; any other value, even "false", means yes.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::optional<std::string> MissingDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        return std::string("SDL cannot open the display: ") + SDL_GetError() +
               " (an Xvfb for the tests must run with -noreset)";
    }
    // SDL counts subsystem starts, so this ends just the probe's own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::nullopt;
}

} // namespace KorvaneTest
