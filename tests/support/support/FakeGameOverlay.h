#pragma once

#include "kit/window/gui/GameOverlay.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace KorvaneTest {

// Records the notifications posted to it (and draws none); its window id is whatever the test sets.
// Starts initialised without dependencies, so a GUI host keeps it.
class FakeGameOverlay : public Kit::GameOverlay {
  public:
    struct Notification {
        float Duration;
        bool Shadow;
        std::string Text;
    };

    FakeGameOverlay() : GameOverlay(nullptr, nullptr, nullptr, nullptr) { MarkInitialized(); }

    void PostNotification(float duration, bool shadow, const char* format, ...) override {
        char text[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        Notifications.push_back({duration, shadow, text});
    }
    ImGuiID GetWindowId() override { return WindowId; }

    std::vector<Notification> Notifications;
    ImGuiID WindowId = 0;
};

} // namespace KorvaneTest
