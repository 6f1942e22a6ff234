#pragma once

#include <cstdint>
#include <memory>

namespace Kit {

class ConsoleVariable;

// The deck-wide percentages of full travel past which a gamepad axis counts as a pressed button:
// one for the sticks, one for the triggers. Read once, when the deck makes this; taken as stored,
// without a range check. Written only by WriteSettings.
class GlobalSDLDeviceSettings {
  public:
    static constexpr std::int32_t kDefaultThresholdPercentage = 25;

    // Reads the stick threshold, then the trigger threshold (25 each when not stored). Without
    // console variables both stay 25 and nothing is ever written.
    explicit GlobalSDLDeviceSettings(std::shared_ptr<ConsoleVariable> consoleVariables);
    ~GlobalSDLDeviceSettings();

    std::int32_t GetStickAxisThresholdPercentage() const { return mStickAxisThresholdPercentage; }
    std::int32_t GetTriggerAxisThresholdPercentage() const { return mTriggerAxisThresholdPercentage; }
    // Store only; WriteSettings persists them.
    void SetStickAxisThresholdPercentage(std::int32_t percentage) {
        mStickAxisThresholdPercentage = percentage;
    }
    void SetTriggerAxisThresholdPercentage(std::int32_t percentage) {
        mTriggerAxisThresholdPercentage = percentage;
    }

    // Both values, stick first, then a save.
    void WriteSettings();
    // Both keys removed, stick first, then a save.
    void ClearSettings();

  private:
    std::int32_t mStickAxisThresholdPercentage = kDefaultThresholdPercentage;
    std::int32_t mTriggerAxisThresholdPercentage = kDefaultThresholdPercentage;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
};

} // namespace Kit
