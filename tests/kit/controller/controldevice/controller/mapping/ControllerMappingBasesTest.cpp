/*
 * Checks the behaviour that the button, stick-direction, gyro, LED and rumble mapping bases share,
 * without a real device. Small subclasses override the device-specific methods with stubs or with
 * records of what the bases ask for: settings writes, applied colours and device intensities. The
 * tests call the bases' setters and restore methods and then read those records. That shows the
 * new state and also whether the base passed it on to the device side or wrote the settings, which
 * differs from base to base.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include "support/FakeControlDeck.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kit::DeviceKind;
using KorvaneTest::FakeControlDeck;

bool SameColor(Kit::RgbColor a, Kit::RgbColor b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The smallest concrete classes of each base, counting what the bases ask of them.
class TestButtonMapping : public Kit::ControllerButtonMapping {
  public:
    // ControllerInputMapping is a virtual base, so the most derived class has to initialise it. An
    // initialiser for it in ControllerButtonMapping's constructor is ignored for this object.
    explicit TestButtonMapping(std::shared_ptr<Kit::ControlDeck> deck)
        : ControllerInputMapping(DeviceKind::Gamepad),
          ControllerButtonMapping(DeviceKind::Gamepad, 0, 1, std::move(deck)) {}
    std::string BuildMappingId() override { return "P0-B1-TEST"; }
    void ApplyToButtons(std::uint16_t&) override {}
    void WriteSettings() override {}
    void ClearSettings() override {}
};

class TestAxisDirectionMapping : public Kit::ControllerAxisDirectionMapping {
  public:
    explicit TestAxisDirectionMapping(std::shared_ptr<Kit::ControlDeck> deck)
        : ControllerInputMapping(DeviceKind::Gamepad),
          ControllerAxisDirectionMapping(DeviceKind::Gamepad, 0, Kit::StickId::Left,
                                         Kit::StickDirection::Down, std::move(deck)) {}
    float GetDirectionValue() override { return 0.0f; }
    std::string BuildMappingId() override { return "P0-S0-D3-TEST"; }
    void WriteSettings() override {}
    void ClearSettings() override {}
};

class TestGyroMapping : public Kit::ControllerGyroMapping {
  public:
    explicit TestGyroMapping(float sensitivity)
        : ControllerInputMapping(DeviceKind::Gamepad),
          ControllerGyroMapping(DeviceKind::Gamepad, 0, sensitivity) {}
    void ApplyToGyro(float&, float&) override {}
    void WriteSettings() override { ++mWrites; }
    void ClearSettings() override {}
    void Calibrate() override {}
    std::string BuildMappingId() override { return "P0"; }
    int mWrites = 0;
};

class TestLedMapping : public Kit::ControllerLEDMapping {
  public:
    TestLedMapping(Kit::LedColorSource source, Kit::RgbColor saved)
        : ControllerLEDMapping(DeviceKind::Gamepad, 0, source, saved) {}
    // Keeps the colours in order, so a test can tell that black was shown from nothing being shown
    // at all.
    void ApplyColor(Kit::RgbColor color) override { mApplied.push_back(color); }
    std::string BuildMappingId() override { return "P0"; }
    void WriteSettings() override { ++mWrites; }
    void ClearSettings() override {}
    std::vector<Kit::RgbColor> mApplied;
    int mWrites = 0;
};

// Keeps a device value of its own that must follow the base's intensities.
class TestRumbleMapping : public Kit::ControllerRumbleMapping {
  public:
    // Construction does not run the overrides below, so both device values stay at -1 until a
    // setter or a restore is called.
    TestRumbleMapping(std::uint8_t low, std::uint8_t high)
        : ControllerRumbleMapping(DeviceKind::Gamepad, 0, low, high) {}
    void RumbleOn() override {}
    void RumbleOff() override {}
    // The base stores the percent and the device value is worked out from the same argument, so
    // the two stay in step. For 50 the device value is 50 * 655 = 32750; the product is an int, so
    // it does not wrap at the byte's range.
    void SetLowIntensity(std::uint8_t percent) override {
        ControllerRumbleMapping::SetLowIntensity(percent);
        mDeviceLow = percent * 655;
    }
    void SetHighIntensity(std::uint8_t percent) override {
        ControllerRumbleMapping::SetHighIntensity(percent);
        mDeviceHigh = percent * 655;
    }
    std::string BuildMappingId() override { return "P0"; }
    void WriteSettings() override { ++mWrites; }
    void ClearSettings() override {}
    int mDeviceLow = -1;
    int mDeviceHigh = -1;
    int mWrites = 0;
};

// Hands back the message because the failures tested here share the type std::runtime_error and
// differ only in their text. An exception of another type is not caught here and fails the test.
std::string ThrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no exception";
}

} // namespace

TEST(ControllerMappingBases, RequireControlDeckTestsForNoDeckFirstThenForAnUninitialisedOne) {
    const auto deck = std::make_shared<FakeControlDeck>();
    // The mappings with a null deck cover the first check. The other two hold a deck that exists
    // but is not initialised yet, which covers the second.
    TestButtonMapping noButtonDeck(nullptr);
    TestButtonMapping button(deck);
    TestAxisDirectionMapping noStickDeck(nullptr);
    TestAxisDirectionMapping stick(deck);
    EXPECT_EQ(ThrownBy([&] { noButtonDeck.RequireControlDeck(); }),
              "ControllerButtonMapping requires ControlDeck dependency");
    EXPECT_EQ(ThrownBy([&] { button.RequireControlDeck(); }),
              "ControllerButtonMapping requires ControlDeck to be initialized");
    EXPECT_EQ(ThrownBy([&] { noStickDeck.RequireControlDeck(); }),
              "ControllerAxisDirectionMapping requires ControlDeck dependency");
    EXPECT_EQ(ThrownBy([&] { stick.RequireControlDeck(); }),
              "ControllerAxisDirectionMapping requires ControlDeck to be initialized");

    // The mappings were built before this call and still notice it, because they share the deck
    // and test its state on each RequireControlDeck call instead of once in the constructor.
    deck->InitForTest();
    EXPECT_EQ(button.RequireControlDeck(), deck);
    EXPECT_EQ(stick.RequireControlDeck(), deck);
}

TEST(ControllerMappingBases, TheBasesAnswerUnknownUntilASourceClassKnowsBetter) {
    // A null deck is enough here: neither construction nor the labels, source and device kind need
    // one.
    TestButtonMapping button(nullptr);
    TestAxisDirectionMapping stick(nullptr);
    TestLedMapping led(Kit::LedColorSource::Off, {0, 0, 0});
    EXPECT_EQ(button.GetDeviceLabel(), "Unknown");
    EXPECT_EQ(button.GetInputLabel(), "Unknown");
    EXPECT_EQ(button.GetSource(), Kit::MappingSource::Unknown);
    EXPECT_EQ(stick.GetSource(), Kit::MappingSource::Unknown);
    EXPECT_EQ(led.GetDeviceLabel(), "Unknown");
    // The most derived class gave the virtual base its device kind.
    EXPECT_EQ(button.GetDeviceKind(), DeviceKind::Gamepad);
    EXPECT_EQ(button.GetButtonBits(), 1);
    EXPECT_EQ(stick.GetStickDirection(), Kit::StickDirection::Down);
}

TEST(ControllerMappingBases, GyroPercentIsTheSensitivityTruncatedAndRestoringWritesTheSettings) {
    // 0.999 comes to 99.9 and is cut to 99, so a sensitivity just under one does not count as the
    // default. The 2.55 case depends on float arithmetic: 2.55f is slightly below 2.55, its float
    // product with 100 rounds to exactly 255, while a double product would be cut to 254. Without
    // the limits, converting 400, -100 or a NaN to a byte would be undefined behaviour.
    struct Case {
        float sensitivity;
        int percent;
    };
    // Out of the byte's range (or not a number) the percent keeps to the nearer end.
    for (const Case& c :
         {Case{0.999f, 99}, Case{1.0f, 100}, Case{0.5f, 50}, Case{0.0f, 0}, Case{2.55f, 255}, Case{4.0f, 255},
          Case{-1.0f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.sensitivity);
        TestGyroMapping gyro(c.sensitivity);
        EXPECT_EQ(gyro.GetSensitivityPercent(), c.percent);
        EXPECT_EQ(gyro.IsSensitivityDefault(), c.percent == 100);
        // Building a mapping and reading from it are not changes, so nothing has been written yet.
        EXPECT_EQ(gyro.mWrites, 0);
    }

    TestGyroMapping gyro(0.999f);
    EXPECT_FLOAT_EQ(gyro.GetSensitivity(), 0.999f);
    // The stored float goes from 0.999 to exactly 1.0, not just the percent from 99 to 100. The
    // restore writes the settings itself, and so does SetSensitivityPercent, which brings the
    // count to 2 further down.
    gyro.RestoreSensitivity();
    EXPECT_EQ(gyro.GetSensitivityPercent(), 100);
    EXPECT_EQ(gyro.GetSensitivity(), 1.0f);
    EXPECT_TRUE(gyro.IsSensitivityDefault());
    EXPECT_EQ(gyro.mWrites, 1);
    gyro.SetSensitivityPercent(150);
    EXPECT_EQ(gyro.GetSensitivityPercent(), 150);
    EXPECT_FLOAT_EQ(gyro.GetSensitivity(), 1.5f);
    EXPECT_EQ(gyro.mWrites, 2);
}

TEST(ControllerMappingBases, LedColorSourceOffShowsBlackAndSavedShowsTheSavedColourAgain) {
    const Kit::RgbColor red{200, 10, 10};
    TestLedMapping led(Kit::LedColorSource::Saved, red);
    // Off applies black but must leave the saved colour alone, or switching back to Saved would
    // have nothing to show.
    led.SetColorSource(Kit::LedColorSource::Off);
    ASSERT_EQ(led.mApplied.size(), 1u);
    EXPECT_TRUE(SameColor(led.mApplied[0], {0, 0, 0}));
    EXPECT_TRUE(SameColor(led.GetSavedColor(), red));
    led.SetColorSource(Kit::LedColorSource::Saved);
    ASSERT_EQ(led.mApplied.size(), 2u);
    EXPECT_TRUE(SameColor(led.mApplied[1], red));
    // Passed applies no colour at the switch, so the list keeps its two entries. The new source is
    // still written: three switches, three writes.
    led.SetColorSource(Kit::LedColorSource::Passed);
    EXPECT_EQ(led.mApplied.size(), 2u);
    EXPECT_EQ(led.GetColorSource(), Kit::LedColorSource::Passed);
    EXPECT_EQ(led.mWrites, 3);
}

TEST(ControllerMappingBases, ASavedColourIsShownAtOnceOnlyWhileTheSourceIsSaved) {
    const Kit::RgbColor blue{0, 0, 255};
    // With either of these sources the new colour is stored and written but not applied. Applying
    // it would light an LED that is off or replace a colour that was passed in.
    for (const Kit::LedColorSource source : {Kit::LedColorSource::Off, Kit::LedColorSource::Passed}) {
        TestLedMapping led(source, {1, 2, 3});
        led.SetSavedColor(blue);
        EXPECT_TRUE(led.mApplied.empty());
        EXPECT_TRUE(SameColor(led.GetSavedColor(), blue));
        EXPECT_EQ(led.mWrites, 1);
    }
    TestLedMapping led(Kit::LedColorSource::Saved, {1, 2, 3});
    led.SetSavedColor(blue);
    ASSERT_EQ(led.mApplied.size(), 1u);
    EXPECT_TRUE(SameColor(led.mApplied[0], blue));
}

TEST(ControllerMappingBases, RumbleRestoresGoThroughTheSubclassAndWriteNothing) {
    TestRumbleMapping rumble(10, 90);
    EXPECT_FALSE(rumble.IsLowIntensityDefault());
    EXPECT_FALSE(rumble.IsHighIntensityDefault());
    // The restore has to go through the virtual setter. If the base changed only its own field,
    // mDeviceHigh would still be -1. The low side stays at 10, so one restore does not touch the
    // other value.
    rumble.RestoreHighIntensity();
    EXPECT_EQ(rumble.GetHighIntensity(), 50);
    EXPECT_EQ(rumble.mDeviceHigh, 50 * 655);
    EXPECT_TRUE(rumble.IsHighIntensityDefault());
    EXPECT_EQ(rumble.GetLowIntensity(), 10);
    rumble.RestoreLowIntensity();
    EXPECT_EQ(rumble.mDeviceLow, 50 * 655);
    EXPECT_TRUE(rumble.IsLowIntensityDefault());
    // Unlike the gyro's restore, these two do not write the settings, so a caller that wants the
    // values kept has to call WriteSettings as well.
    EXPECT_EQ(rumble.mWrites, 0);
}
