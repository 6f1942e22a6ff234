#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerGyroMapping;

// The gyro part of one port's controller: at most one gyro mapping, which fills the pad's two gyro
// values, and its id in the settings.
class ControllerGyro {
  public:
    ControllerGyro(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                   std::shared_ptr<ControlDeck> controlDeck);
    ~ControllerGyro();

    std::shared_ptr<ControllerGyroMapping> GetGyroMapping() const { return mGyroMapping; }
    void SetGyroMapping(std::shared_ptr<ControllerGyroMapping> mapping) { mGyroMapping = std::move(mapping); }
    // Leaves both values as they are without a mapping.
    void UpdatePad(float& x, float& y);
    void SaveGyroMappingIdToConfig();
    void ClearGyroMapping();
    void ReloadGyroMappingFromConfig();
    bool AddGyroMappingFromRawPress();
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;

    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) { mControlDeck = std::move(controlDeck); }

  private:
    std::string IdKey() const;

    std::uint8_t mPortIndex;
    std::shared_ptr<ControllerGyroMapping> mGyroMapping;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
