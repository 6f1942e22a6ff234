#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ControlDeck;

// A mapping that pushes one console stick in one direction. The stick part combines the values of
// its four directions with its own dead zone, sensitivity and notch snapping.
class ControllerAxisDirectionMapping : virtual public ControllerInputMapping {
  public:
    // The deck pointer is taken over.
    ControllerAxisDirectionMapping(DeviceKind deviceKind, std::uint8_t port, StickId stick,
                                   StickDirection direction, std::shared_ptr<ControlDeck> controlDeck);
    ~ControllerAxisDirectionMapping() override;

    // The deflection this mapping gives its direction now, 0 to 85 (85 is full deflection); 0 while
    // the source is idle or game input from its device is blocked.
    virtual float GetDirectionValue() = 0;
    // The source family, Unknown here.
    virtual MappingSource GetSource();
    // The mapping's id: "P<port>-S<stick>-D<direction>-<source part>", decimal numbers, port from 0.
    virtual std::string BuildMappingId() = 0;
    // Writes every value the mapping factories need to rebuild the mapping under
    // "gControllers.AxisDirectionMappings.<id>." and saves the console variables.
    virtual void WriteSettings() = 0;
    // Removes the keys WriteSettings writes and saves the console variables.
    virtual void ClearSettings() = 0;

    StickDirection GetStickDirection() const { return mDirection; }
    // The id and the settings keys follow the new port from the next BuildMappingId or WriteSettings.
    void SetPort(std::uint8_t port) { mPort = port; }
    // The deck, or std::runtime_error when there is none or it is not initialised yet.
    std::shared_ptr<ControlDeck> RequireControlDeck() const;

  protected:
    std::uint8_t mPort;
    StickId mStick;
    StickDirection mDirection;

  private:
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
