/*
 * Loads, saves and clears the stick and trigger axis thresholds that apply to SDL devices as a
 * whole. The constructor reads both from the console variables, and without a ConsoleVariable
 * object nothing is loaded, saved or cleared.
 */
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include "kit/config/ConsoleVariable.h"

namespace Kit {

namespace {

constexpr const char* kStickThresholdKey =
    "gControllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage";
constexpr const char* kTriggerThresholdKey =
    "gControllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage";

} // namespace

GlobalSDLDeviceSettings::GlobalSDLDeviceSettings(std::shared_ptr<ConsoleVariable> consoleVariables)
    : mConsoleVariables(std::move(consoleVariables)) {
    if (!mConsoleVariables) {
        return;
    }
    // The default is handed over for the case where no threshold has been stored under the key.
    mStickAxisThresholdPercentage =
        mConsoleVariables->GetInteger(kStickThresholdKey, kDefaultThresholdPercentage);
    mTriggerAxisThresholdPercentage =
        mConsoleVariables->GetInteger(kTriggerThresholdKey, kDefaultThresholdPercentage);
}

GlobalSDLDeviceSettings::~GlobalSDLDeviceSettings() = default;

void GlobalSDLDeviceSettings::WriteSettings() {
    if (!mConsoleVariables) {
        return;
    }
    mConsoleVariables->SetInteger(kStickThresholdKey, mStickAxisThresholdPercentage);
    mConsoleVariables->SetInteger(kTriggerThresholdKey, mTriggerAxisThresholdPercentage);
    mConsoleVariables->Save();
}

// Removes only the stored values. The thresholds in memory stay, so a later WriteSettings stores
// them again.
void GlobalSDLDeviceSettings::ClearSettings() {
    if (!mConsoleVariables) {
        return;
    }
    mConsoleVariables->ClearVariable(kStickThresholdKey);
    mConsoleVariables->ClearVariable(kTriggerThresholdKey);
    mConsoleVariables->Save();
}

} // namespace Kit
