#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerRumbleMapping;

// The rumble part of one port's controller: keeps the port's rumble mappings, their id list in the
// settings, and switches all of them on or off. Start and stop may come from any thread; the
// mappings guard their own motors.
class ControllerRumble {
  public:
    ControllerRumble(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                     std::shared_ptr<ControlDeck> controlDeck);
    ~ControllerRumble();

    std::unordered_map<std::string, std::shared_ptr<ControllerRumbleMapping>> GetAllRumbleMappings() const {
        return mRumbleMappings;
    }
    void AddRumbleMapping(std::shared_ptr<ControllerRumbleMapping> mapping);
    void SaveRumbleMappingIdsToConfig();
    void ClearRumbleMappingId(const std::string& id);
    void ClearRumbleMapping(const std::string& id);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(DeviceKind deviceKind);
    void LoadRumbleMappingFromConfig(const std::string& id);
    void ReloadAllMappingsFromConfig();
    bool AddRumbleMappingFromRawPress();
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;
    void AddDefaultMappings(DeviceKind deviceKind);

    void StartRumble();
    void StopRumble();

    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) { mControlDeck = std::move(controlDeck); }

  private:
    std::string IdListKey() const;

    std::uint8_t mPortIndex;
    std::unordered_map<std::string, std::shared_ptr<ControllerRumbleMapping>> mRumbleMappings;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
