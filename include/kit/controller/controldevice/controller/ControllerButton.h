#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerButtonMapping;
class Window;

// One console button of one controller: every host input that presses it, their id list in the
// settings, learning a new one from the next press, and the button's bit in the pad word.
class ControllerButton {
  public:
    ControllerButton(std::uint8_t portIndex, std::uint16_t bitmask, std::shared_ptr<ConsoleVariable> consoleVariables,
                     std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window);
    ~ControllerButton();

    std::string GetConfigName(std::uint16_t bitmask) const;
    std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> GetAllMappings() const {
        return mMappings;
    }
    std::shared_ptr<ControllerButtonMapping> GetMappingById(const std::string& id) const;
    void AddMapping(std::shared_ptr<ControllerButtonMapping> mapping);
    void RemoveMapping(const std::string& id);
    // An id the button does not hold only rewrites the id list.
    void ClearMapping(const std::string& id);
    void ClearMapping(const std::shared_ptr<ControllerButtonMapping>& mapping);
    void SaveMappingIdsToConfig();
    void LoadMappingFromConfig(const std::string& id);
    void ReloadAllMappingsFromConfig();
    void AddDefaultMappings(DeviceKind deviceKind);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(DeviceKind deviceKind);
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;
    void UpdatePad(std::uint16_t& buttons);
    bool ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode);
    bool ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton);
    bool CaptureMappingFromRawPress(std::uint16_t bitmask, const std::string& id);

    std::uint16_t GetBitmask() const { return mBitmask; }
    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) { mControlDeck = std::move(controlDeck); }

  private:
    std::string IdListKey() const;

    std::uint8_t mPortIndex;
    std::uint16_t mBitmask;
    std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> mMappings;
    bool mCapturingRawPress = false;
    std::int32_t mCapturedScancode = 0;
    std::int32_t mCapturedMouseButton = static_cast<std::int32_t>(MouseButton::Unknown);
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
