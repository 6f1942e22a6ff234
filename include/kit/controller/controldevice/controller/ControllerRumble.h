#pragma once

namespace Kit {

// The rumble part of one port's controller: switches every rumble mapping of the port on or off.
class ControllerRumble {
  public:
    virtual ~ControllerRumble() = default;

    virtual void StartRumble() = 0;
    virtual void StopRumble() = 0;
};

} // namespace Kit
