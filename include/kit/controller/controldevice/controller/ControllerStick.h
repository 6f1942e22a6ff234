#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class ControllerAxisDirectionMapping;
class Window;

using DirectionMappings = std::unordered_map<std::string, std::shared_ptr<ControllerAxisDirectionMapping>>;

// One analog stick of one controller: the host inputs of its four directions, their id lists and the
// stick's sensitivity, dead zone and notch snapping in the settings, and the console's signed stick
// position made from them.
class ControllerStick {
  public:
    ControllerStick(std::uint8_t portIndex, StickId stick, std::shared_ptr<ConsoleVariable> consoleVariables,
                    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window);
    ~ControllerStick();

    StickId GetStick() const { return mStick; }
    std::unordered_map<StickDirection, DirectionMappings> GetAllMappings() const { return mDirectionMappings; }
    DirectionMappings GetMappingsForDirection(StickDirection direction);
    std::shared_ptr<ControllerAxisDirectionMapping> GetMappingById(StickDirection direction, const std::string& id);
    void AddMapping(StickDirection direction, std::shared_ptr<ControllerAxisDirectionMapping> mapping);
    void RemoveMapping(StickDirection direction, const std::string& id);
    // An id the direction does not hold only rewrites the id lists.
    void ClearMapping(StickDirection direction, const std::string& id);
    void ClearMapping(StickDirection direction, const std::shared_ptr<ControllerAxisDirectionMapping>& mapping);
    void SaveMappingIdsToConfig();
    void LoadMappingFromConfig(const std::string& id);
    void ReloadAllMappingsFromConfig();
    void AddDefaultMappings(DeviceKind deviceKind);
    // Also removes the four id-list variables, so no stale ids stay behind in the settings.
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(DeviceKind deviceKind);
    bool HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const;

    void SetSensitivityPercentage(std::uint8_t percentage);
    void SetDeadzonePercentage(std::uint8_t percentage);
    void SetNotchSnapAngle(std::uint8_t degrees);
    std::uint8_t GetSensitivityPercentage() const { return mSensitivityPercentage; }
    std::uint8_t GetDeadzonePercentage() const { return mDeadzonePercentage; }
    std::uint8_t GetNotchSnapAngle() const { return mNotchSnapAngle; }
    bool SensitivityIsDefault() const { return mSensitivityPercentage == kDefaultSensitivityPercentage; }
    bool DeadzoneIsDefault() const { return mDeadzonePercentage == kDefaultDeadzonePercentage; }
    bool NotchSnapAngleIsDefault() const { return mNotchSnapAngle == 0; }
    void ResetSensitivityToDefault() { SetSensitivityPercentage(kDefaultSensitivityPercentage); }
    void ResetDeadzoneToDefault() { SetDeadzonePercentage(kDefaultDeadzonePercentage); }
    void ResetNotchSnapAngleToDefault() { SetNotchSnapAngle(0); }

    // The largest value of the direction's mappings, 0 to 85.
    float GetDirectionValue(StickDirection direction);
    // The stick position: sensitivity, dead zone stretched to the full range, the console's
    // octagonal gate and notch snapping near full deflection.
    void Process(std::int8_t& x, std::int8_t& y);
    void UpdatePad(std::int8_t& x, std::int8_t& y) { Process(x, y); }
    bool ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode);
    bool ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton);
    bool CaptureMappingFromRawPress(StickDirection direction, const std::string& id);
    // The angle moved onto the nearest multiple of 45 degrees when within half the window of it.
    static double SnapToNotch(double angle, double window);

    void SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) { mControlDeck = std::move(controlDeck); }

    static constexpr std::uint8_t kDefaultSensitivityPercentage = 100;
    static constexpr std::uint8_t kDefaultDeadzonePercentage = 20;

  private:
    std::string IdListKey(StickDirection direction) const;
    std::string SettingKey(const char* name) const;
    DirectionMappings& ListOf(StickDirection direction) { return mDirectionMappings[direction]; }

    std::uint8_t mPortIndex;
    StickId mStick;
    std::uint8_t mSensitivityPercentage = kDefaultSensitivityPercentage;
    float mSensitivity = 1.0f;
    std::uint8_t mDeadzonePercentage = kDefaultDeadzonePercentage;
    float mDeadzone = 17.0f;
    std::uint8_t mNotchSnapAngle = 0;
    std::unordered_map<StickDirection, DirectionMappings> mDirectionMappings;
    bool mCapturingRawPress = false;
    std::int32_t mCapturedScancode = 0;
    std::int32_t mCapturedMouseButton = static_cast<std::int32_t>(MouseButton::Unknown);
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
