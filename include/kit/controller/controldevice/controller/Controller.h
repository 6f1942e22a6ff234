#pragma once

#include "kit/controller/controldevice/ControlDevice.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The console's pad record; the port defines it.
struct ControllerPad;

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerButton;
class ControllerGyro;
class ControllerLED;
class ControllerMapping;
class ControllerRumble;
class ControllerStick;
class Window;

// The controller plugged into one port of the control deck: one button per console button, two
// sticks, a gyro, rumble and a light. Whole-controller requests go to every part.
class Controller : public ControlDevice {
  public:
    Controller(std::uint8_t portIndex, const std::vector<std::uint16_t>& bitmasks,
               std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<ControlDeck> controlDeck,
               std::shared_ptr<Window> window);
    ~Controller() override;

    // Fills the record with this read's state; the record may be null.
    virtual void ReadToPad(ControllerPad* pad) = 0;

    std::unordered_map<std::uint16_t, std::shared_ptr<ControllerButton>> GetAllButtons() const { return mButtons; }
    // Empty when the controller has no such button.
    std::shared_ptr<ControllerButton> GetButton(std::uint16_t bitmask) const;
    std::shared_ptr<ControllerStick> GetLeftStick() const { return mLeftStick; }
    std::shared_ptr<ControllerStick> GetRightStick() const { return mRightStick; }
    std::shared_ptr<ControllerGyro> GetGyro() const { return mGyro; }
    std::shared_ptr<ControllerRumble> GetRumble() const { return mRumble; }
    std::shared_ptr<ControllerLED> GetLED() const { return mLED; }

    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck);
    bool HasConfig() const;
    void ReloadAllMappingsFromConfig();
    // Also marks the port as configured and saves the settings, whatever the parts added.
    void AddDefaultMappings(DeviceKind deviceKind);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(DeviceKind deviceKind);
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;
    bool ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode);
    bool ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton);
    std::vector<std::shared_ptr<ControllerMapping>> GetAllMappings() const;

  protected:
    std::unordered_map<std::uint16_t, std::shared_ptr<ControllerButton>> mButtons;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
    std::shared_ptr<Window> mWindow;
    std::shared_ptr<ControllerStick> mLeftStick;
    std::shared_ptr<ControllerStick> mRightStick;
    std::shared_ptr<ControllerGyro> mGyro;
    std::shared_ptr<ControllerRumble> mRumble;
    std::shared_ptr<ControllerLED> mLED;
};

} // namespace Kit
