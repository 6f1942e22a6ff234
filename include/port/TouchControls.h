#pragma once

#include "libtessaro/ControllerPad.h"

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_touch.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kit {
class Gui;
}

namespace Port {

// A finger on a touch device, its position in fractions (0 to 1) of the window.
struct TouchFinger {
    SDL_FingerID Id;
    float X;
    float Y;
};

// An on-screen console controller for touch screens: a fixed layout of buttons and one analogue
// stick, hit-tested against the fingers SDL reports and merged into the first controller's pad. It
// is off unless PORT_TOUCH_CONTROLS holds a positive number when it is first updated.
//
// The update and the drawing run on the main thread. The event watch, which may run on any thread,
// keeps every finger-down as a press for 70 ms, so a tap that begins and ends between two updates
// still counts.
class TouchControls {
  public:
    // Monotonic nanoseconds.
    using Clock = std::function<std::int64_t()>;
    // The fingers down now, device by device in listing order.
    using FingerQuery = std::function<std::vector<TouchFinger>()>;

    static constexpr std::int64_t kTapNs = 70'000'000;
    // Stick deflection that the pad record's full range stands for.
    static constexpr float kStickRange = 80.0f;

    // Empty arguments take the monotonic clock and SDL's touch devices.
    explicit TouchControls(Clock clock = nullptr, FingerQuery fingers = nullptr);
    // Removes its event watch, unless it is the process's own instance (whose watch stays).
    ~TouchControls();
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    // One main-loop step: on the first call with a GUI host, adds the window "Touch controls" to it
    // (shown) and starts the event watch; then, when enabled, merges the touch buttons into
    // pads[0].button and an active touch stick into its stick. The GUI host may be null.
    void Update(ControllerPad* pads, Kit::Gui* gui);
    // A finger-down while enabled becomes a tap. Never filters the event.
    bool OnEvent(const SDL_Event& event);
    // The buttons under a point in pixels of the current display size.
    std::uint16_t HitTest(float x, float y) const;

    bool IsEnabled() const;
    // What the last update found: buttons pressed, and the stick in -1..1 (0, 0 when inactive).
    std::uint16_t GetPressed() const;
    bool IsStickActive() const;
    float GetStickX() const;
    float GetStickY() const;

    // The instance behind Port_UpdateTouchControls, Port_TouchEventWatch and Port_TouchHitTest; it
    // lives for the rest of the process.
    static TouchControls& Process();
    // For tests: the process's instance starts over as if never updated (its event watch removed,
    // its switch read again, its window made again for the next GUI host).
    static void ResetProcessForTests();

  private:
    struct Impl;
    std::shared_ptr<Impl> mImpl;
};

} // namespace Port

// Once per main-loop step, with the pads the control deck has just written; only the first is touched.
void Port_UpdateTouchControls(ControllerPad* pads, Kit::Gui* gui);
// The SDL event watch of the touch controls; user data names another instance than the process's.
bool Port_TouchEventWatch(void* userData, SDL_Event* event);
std::uint16_t Port_TouchHitTest(float x, float y);
