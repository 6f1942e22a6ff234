/*
 * Holds one port's LED mappings through shared pointers in a map keyed by string, beside shared
 * references to the console variables and the control deck. Callers read the mappings through a
 * copied map, while adding, clearing, reloading and colouring go through the class's own methods.
 */
#pragma once

#include "kit/config/Color.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerLEDMapping;

// The light part of one port's controller: keeps the port's LED mappings and their id list in the
// settings, and passes a colour to all of them.
class ControllerLED {
  public:
    ControllerLED(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                  std::shared_ptr<ControlDeck> controlDeck);
    ~ControllerLED();

    // Erasing or adding entries in the returned copy leaves this part unchanged, but its pointers
    // lead to the same mapping objects, so a change made through one shows here too.
    std::unordered_map<std::string, std::shared_ptr<ControllerLEDMapping>> GetAllLEDMappings() const {
        return mLEDMappings;
    }
    void AddLEDMapping(std::shared_ptr<ControllerLEDMapping> mapping);
    void SaveLEDMappingIdsToConfig();
    void ClearLEDMappingId(const std::string& id);
    void ClearLEDMapping(const std::string& id);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(DeviceKind deviceKind);
    void LoadLEDMappingFromConfig(const std::string& id);
    void ReloadAllMappingsFromConfig();
    bool AddLEDMappingFromRawPress();
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;
    void SetLEDColor(RgbColor color);

    // Swaps only this part's own reference; mappings already in the map are not touched.
    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) { mControlDeck = std::move(controlDeck); }

  private:
    std::string IdListKey() const;

    std::uint8_t mPortIndex;
    // At most one mapping per key, in no fixed iteration order.
    std::unordered_map<std::string, std::shared_ptr<ControllerLEDMapping>> mLEDMappings;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
