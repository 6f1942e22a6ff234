#pragma once

#include <SDL3/SDL_joystick.h>

namespace Kit {

// The gamepads SDL has connected that the control deck can use. A gamepad connected or removed
// makes it enumerate them anew; the instance id is not needed for that.
class ConnectedPhysicalDeviceManager {
  public:
    virtual ~ConnectedPhysicalDeviceManager() = default;

    virtual void OnGamepadAdded(SDL_JoystickID /*instanceId*/) { RefreshConnectedSDLGamepads(); }
    virtual void OnGamepadRemoved(SDL_JoystickID /*instanceId*/) { RefreshConnectedSDLGamepads(); }
    // Enumerates the connected SDL gamepads and updates the deck's list of usable devices.
    virtual void RefreshConnectedSDLGamepads() = 0;
};

} // namespace Kit
