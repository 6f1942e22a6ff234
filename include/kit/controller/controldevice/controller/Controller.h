#pragma once

#include <memory>

namespace Kit {

class ControllerRumble;

// The controller plugged into one port of the control deck.
class Controller {
  public:
    virtual ~Controller() = default;

    std::shared_ptr<ControllerRumble> GetRumble() const { return mRumble; }

  protected:
    std::shared_ptr<ControllerRumble> mRumble;
};

} // namespace Kit
