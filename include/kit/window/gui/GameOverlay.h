#pragma once

#include "kit/core/Component.h"

#include <imgui.h>

#include <memory>

namespace Kit {

class Context;

// The on-screen notifications drawn over the game, owned by the GUI host. What the window and GUI
// framework asks of it so far; the overlay's own drawing, fonts and entries come with the overlay.
class GameOverlay : public Component {
  public:
    explicit GameOverlay(const std::shared_ptr<Context>& context) : Component("GameOverlay", context) {}
    ~GameOverlay() override = default;

    // Adds a notification shown for `duration` seconds; printf-style.
    virtual void PostNotification(float duration, bool shadow, const char* format, ...) = 0;
    // The GUI library's id of the overlay's window, 0 while it does not exist yet.
    virtual ImGuiID GetWindowId() = 0;
};

} // namespace Kit
