/*
 * Checks how a stick turns four direction values into a signed x and y, how an angle snaps to a
 * notch, and how settings and mapping ids travel between the console variables and the stick.
 * Position builds a fresh stick on each call from mDeadzone, mSensitivity and mNotch, gives it
 * mappings with preset values and returns what Process writes, so a test sets those fields before
 * it calls. The settings test takes a single stick through loading, saving and two kinds of
 * clearing, and each step relies on the state left by the one before.
 */
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"

#include "support/GuiHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace {

using Kit::DeviceKind;
using Kit::StickDirection;
using Kit::StickId;

// A direction mapping that answers the value the test sets.
class HeldDirection : public Kit::ControllerAxisDirectionMapping {
  public:
    // ControllerInputMapping is a virtual base, so this most derived class has to construct it
    // itself; the intermediate class's own call for it is ignored.
    HeldDirection(StickDirection direction, float value, DeviceKind kind = DeviceKind::Keyboard)
        : ControllerInputMapping(kind), ControllerAxisDirectionMapping(kind, 0, StickId::Left, direction, nullptr),
          mValue(value) {}
    float GetDirectionValue() override { return mValue; }
    std::string BuildMappingId() override {
        // The id is made of direction and device kind alone, so two mappings on one stick need to
        // differ in one of them to be told apart in the stored list.
        return "held-" + std::to_string(static_cast<int>(mDirection)) + "-" +
               std::to_string(static_cast<int>(GetDeviceKind()));
    }
    void WriteSettings() override {}
    // Counted rather than flagged, so a test can see that a clear reached this mapping exactly
    // once.
    void ClearSettings() override { ++mCleared; }

    float mValue;
    int mCleared = 0;
};

class ControllerStickTest : public ::testing::Test {
  protected:
    ControllerStickTest() { mHarness.Init(); }

    std::pair<int, int> Position(float left, float right, float up, float down) {
        Kit::ControllerStick stick(0, StickId::Left, mHarness.ConsoleVariables, nullptr, nullptr);
        stick.SetDeadzonePercentage(mDeadzone);
        stick.SetSensitivityPercentage(mSensitivity);
        stick.SetNotchSnapAngle(mNotch);
        const std::pair<StickDirection, float> values[] = {{StickDirection::Left, left},
                                                           {StickDirection::Right, right},
                                                           {StickDirection::Up, up},
                                                           {StickDirection::Down, down}};
        for (const auto& [direction, value] : values) {
            // A value of 0 adds no mapping at all, so the at-rest cases run on a stick without
            // mappings instead of on mappings that answer 0.
            if (value != 0.0f) {
                stick.AddMapping(direction, std::make_shared<HeldDirection>(direction, value));
            }
        }
        // 99 lies beyond the 85 of full deflection, so an output that Process leaves unwritten
        // fails the comparison.
        std::int8_t x = 99;
        std::int8_t y = 99;
        stick.Process(x, y);
        return {x, y};
    }

    KorvaneTest::GuiHarness mHarness;
    std::uint8_t mDeadzone = 20;
    std::uint8_t mSensitivity = 100;
    std::uint8_t mNotch = 0;
};

} // namespace

TEST_F(ControllerStickTest, ProcessMakesTheConsoleStickPosition) {
    struct Case {
        const char* name;
        float left, right, up, down;
        std::uint8_t deadzone, sensitivity;
        int x, y;
    };
    // With a 20 % dead zone the first 17 of 85 are cut and the rest is stretched: (51 - 17) / (85
    // - 17) * 85 = 42.5, which is truncated to 42. At 150 % sensitivity 85 becomes 127.5, gets
    // past a dead zone of 85 and is held at 85.
    const Case cases[] = {
        {"at rest", 0, 0, 0, 0, 20, 100, 0, 0},
        {"at rest without a dead zone", 0, 0, 0, 0, 0, 100, 0, 0},
        {"right", 0, 85, 0, 0, 20, 100, 85, 0},
        {"up", 0, 0, 85, 0, 20, 100, 0, 85},
        {"left", 85, 0, 0, 0, 20, 100, -85, 0},
        {"down", 0, 0, 0, 85, 20, 100, 0, -85},
        // The octagon's corner, rebuilt from angle and length a hair below 69.
        {"right and up", 0, 85, 85, 0, 20, 100, 69, 68},
        {"inside the dead zone", 0, 10, 0, 0, 20, 100, 0, 0},
        {"stretched past the dead zone", 0, 51, 0, 0, 20, 100, 42, 0},
        {"left and right cancel", 85, 85, 0, 0, 20, 100, 0, 0},
        {"a full dead zone silences", 0, 85, 0, 0, 100, 100, 0, 0},
        {"sensitivity pushes past a full dead zone", 0, 85, 0, 0, 100, 150, 85, 0},
        {"sensitivity halves", 0, 85, 0, 0, 0, 50, 42, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDeadzone = c.deadzone;
        mSensitivity = c.sensitivity;
        EXPECT_EQ(Position(c.left, c.right, c.up, c.down), std::make_pair(c.x, c.y));
    }
}

TEST_F(ControllerStickTest, SnapsToANotchOnlyNearFullDeflection) {
    constexpr double degree = std::numbers::pi / 180.0;
    const double window = 10.0 * degree;
    // Notches lie 45 degrees apart and the window is split over both sides: with 10 degrees, 48 is
    // 3 away and snaps, while 52 is 7 away, more than 5, and stays. A window of 0 leaves the angle
    // alone.
    EXPECT_DOUBLE_EQ(Kit::ControllerStick::SnapToNotch(48.0 * degree, window), 45.0 * degree);
    EXPECT_DOUBLE_EQ(Kit::ControllerStick::SnapToNotch(52.0 * degree, window), 52.0 * degree);
    EXPECT_DOUBLE_EQ(Kit::ControllerStick::SnapToNotch(3.0 * degree, 0.0), 3.0 * degree);

    // Right at 85 with a little up: about 2 degrees off the horizontal notch.
    mDeadzone = 0;
    mNotch = 10;
    EXPECT_EQ(Position(0, 85, 3, 0).second, 0);
    mNotch = 0;
    // The same input without snapping keeps a y, which shows that the 0 above comes from the notch
    // and not from rounding.
    EXPECT_NE(Position(0, 85, 3, 0).second, 0);
    // At 89 % of full deflection nothing snaps.
    mNotch = 10;
    EXPECT_NE(Position(0, 75.65f, 3, 0).second, 0);
}

TEST_F(ControllerStickTest, StoredSettingsAreClampedToAByteAndClearingRemovesTheIdLists) {
    const auto& settings = mHarness.ConsoleVariables;
    // Port index 1 is stored under Port2, so the keys count ports from 1. 300 and -4 lie outside a
    // byte and have to be clamped: a plain cast would turn them into 44 and 252.
    settings->SetInteger("gControllers.Port2.RightStick.SensitivityPercentage", 300);
    settings->SetInteger("gControllers.Port2.RightStick.DeadzonePercentage", -4);
    settings->SetInteger("gControllers.Port2.RightStick.NotchSnapAngle", 12);
    Kit::ControllerStick stick(1, StickId::Right, settings, nullptr, nullptr);
    stick.ReloadAllMappingsFromConfig();
    EXPECT_EQ(stick.GetSensitivityPercentage(), 255);
    EXPECT_EQ(stick.GetDeadzonePercentage(), 0);
    EXPECT_EQ(stick.GetNotchSnapAngle(), 12);

    const auto up = std::make_shared<HeldDirection>(StickDirection::Up, 85.0f);
    const auto pad = std::make_shared<HeldDirection>(StickDirection::Up, 85.0f, DeviceKind::Gamepad);
    stick.AddMapping(StickDirection::Up, up);
    stick.AddMapping(StickDirection::Up, pad);
    stick.SaveMappingIdsToConfig();
    const char* key = "gControllers.Port2.RightStick.UpAxisDirectionMappingIds";
    const std::string list = settings->GetString(key, "");
    // Either order is accepted, but each id is followed by a comma, the last one too.
    EXPECT_TRUE(list == "held-2-0,held-2-2," || list == "held-2-2,held-2-0,") << list;

    stick.ClearAllMappingsForDeviceType(DeviceKind::Keyboard);
    EXPECT_EQ(up->mCleared, 1);
    // Clearing one device kind also rewrites the stored list, with no further call to
    // SaveMappingIdsToConfig.
    EXPECT_STREQ(settings->GetString(key, ""), "held-2-2,");
    EXPECT_TRUE(stick.HasMappingsForPhysicalDeviceType(DeviceKind::Gamepad));

    stick.ClearAllMappings();
    EXPECT_EQ(pad->mCleared, 1);
    // The null default tells a removed key from one that holds an empty list.
    EXPECT_EQ(settings->GetString(key, nullptr), nullptr);
    // Dead zone and notch angle go back to 20 and 0, while the sensitivity keeps the 255 it was
    // loaded with.
    EXPECT_EQ(stick.GetDeadzonePercentage(), 20);
    EXPECT_EQ(stick.GetNotchSnapAngle(), 0);
    EXPECT_EQ(stick.GetSensitivityPercentage(), 255);
}
