/*
 * Follows the stick and trigger thresholds between a settings object, the console variables and
 * the config file on disk. The object reads the variables when it is built, its setters change
 * only the object, and the file changes when a write or a clear is requested. The fixture gives
 * each test its own directory and config, so no stored value leaks from one test to the next.
 */
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

constexpr const char* kStick = "gControllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage";
constexpr const char* kTrigger = "gControllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage";

class GlobalSDLDeviceSettingsTest : public ::testing::Test {
  protected:
    // Parses the file from disk, so it shows what was saved and not what the variables hold in
    // memory. The dots of a variable name become nested objects below CVars. A missing section
    // reads as an empty object, so a cleared file compares equal whether the section is gone or
    // empty.
    nlohmann::json Saved() const {
        const nlohmann::json file = nlohmann::json::parse(mDir.Read("korvane.cfg.json"));
        const nlohmann::json::json_pointer at("/CVars/gControllers/GlobalSDLDeviceSettings");
        return file.contains(at) ? file.at(at) : nlohmann::json::object();
    }

    KorvaneTest::TempDir mDir;
    // The order of these members matters: the directory must exist before its path goes into the
    // environment, and the environment is set before the config and the variables are built.
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Config> mConfig =
        std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mVariables = std::make_shared<Kit::ConsoleVariable>(mConfig);
};

} // namespace

TEST_F(GlobalSDLDeviceSettingsTest, ThresholdsAreTakenAsStoredWithTwentyFiveForMissingOnes) {
    struct Case {
        std::optional<int> stick;
        std::optional<int> trigger;
        int expectedStick;
        int expectedTrigger;
    };
    // Zero counts as a stored value and does not fall back to 25, and nothing is clamped: 150 and
    // -5 come back unchanged.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 25, 25},
        {0, 150, 0, 150},
        {-5, std::nullopt, -5, 25},
    };
    for (const Case& c : cases) {
        // The variables outlive a case. Without clearing, the third case would read the trigger
        // value 150 left by the second instead of 25.
        mVariables->ClearVariable(kStick);
        mVariables->ClearVariable(kTrigger);
        if (c.stick) {
            mVariables->SetInteger(kStick, *c.stick);
        }
        if (c.trigger) {
            mVariables->SetInteger(kTrigger, *c.trigger);
        }
        const Kit::GlobalSDLDeviceSettings settings(mVariables);
        EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), c.expectedStick);
        EXPECT_EQ(settings.GetTriggerAxisThresholdPercentage(), c.expectedTrigger);
    }
}

TEST_F(GlobalSDLDeviceSettingsTest, ValuesAreReadOnceAndWrittenOnlyWhenAsked) {
    Kit::GlobalSDLDeviceSettings settings(mVariables);
    mVariables->SetInteger(kStick, 60);
    // The object was built before 60 was stored, so it keeps the 25 it found then.
    EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), 25);

    settings.SetStickAxisThresholdPercentage(40);
    settings.SetTriggerAxisThresholdPercentage(10);
    EXPECT_EQ(mVariables->GetInteger(kStick, 0), 60);
    settings.WriteSettings();
    EXPECT_EQ(Saved(),
              (nlohmann::json{{"StickAxisThresholdPercentage", 40}, {"TriggerAxisThresholdPercentage", 10}}));

    settings.ClearSettings();
    EXPECT_EQ(Saved(), nlohmann::json::object());
    EXPECT_EQ(mVariables->Get(kStick), nullptr);
    EXPECT_EQ(mVariables->Get(kTrigger), nullptr);
}

TEST_F(GlobalSDLDeviceSettingsTest, WithoutConsoleVariablesTheDefaultsHoldAndNothingIsWritten) {
    Kit::GlobalSDLDeviceSettings settings(nullptr);
    EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), 25);
    settings.SetTriggerAxisThresholdPercentage(3);
    settings.WriteSettings();
    settings.ClearSettings();
    // Without variables the setters still work in memory, and neither the write nor the clear
    // resets the 3.
    EXPECT_EQ(settings.GetTriggerAxisThresholdPercentage(), 3);
}
