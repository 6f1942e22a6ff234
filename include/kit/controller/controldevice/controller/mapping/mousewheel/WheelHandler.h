#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <memory>

namespace Kit {

class Window;

// Turns the window's wheel movement into what the wheel mappings read: this update's direction on
// each axis (for buttons, pressed only in the update that moved) and a buffered movement that decays
// by one notch per update without movement (for sticks, held for as many updates as notches, at
// most three). The control deck makes it in its Init and updates it once per pad write, before any
// mapping is asked. Main thread only.
class WheelHandler {
  public:
    // std::runtime_error when the window is empty.
    explicit WheelHandler(std::shared_ptr<Window> window);
    ~WheelHandler();

    // Takes the wheel movement since the last update from the window.
    void Update();
    WheelDirections GetDirections() const { return mDirections; }
    // The buffered movement's size in the direction, 0 when it points the other way or is 0 (and
    // for None and Unknown).
    float GetBufferedDirectionValue(WheelDirection direction) const;

  private:
    WheelDirections mDirections{WheelDirection::None, WheelDirection::None};
    WheelCoords mCurrent{0.0f, 0.0f};
    WheelCoords mBuffered{0.0f, 0.0f};
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
