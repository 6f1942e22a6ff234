/*
 * Walks the axis mask through ticks and a suspension for each listed mix of switch and setting.
 * The suspension takes effect at the next tick and wears off by itself: 3 at first, 2 after one
 * tick, and 3 again two ticks later.
 */
#include "port/enhancements/AnalogToDigital.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;

// The game's mask is the last tick's axes while the setting is on: the environment switch first,
// else the setting (on by default).
TEST(AnalogToDigital, TheMaskFollowsTheLastTickWhileTheSettingIsOn) {
    const struct {
        std::optional<std::string> env;
        std::optional<int> setting;
        bool on;
    } cases[] = {
        {std::nullopt, std::nullopt, true}, {std::nullopt, 1, true}, {std::nullopt, 0, false},
        {"0", 1, false},                    {"1", 0, true},          {"2", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.value_or("unset") + " / " + (c.setting ? std::to_string(*c.setting) : "unset"));
        ScopedEnv env{"PORT_ANALOG_TO_DIGITAL", c.env};
        Port::ResetAnalogToDigitalForTests();
        // A new store for each case leaves no value behind from the one before, so the cases
        // without a setting really meet the default.
        auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
        CVarBridgeSetConsoleVariable(variables);
        if (c.setting) {
            CVarSetInteger("gEnhancements.AnalogToDigital", *c.setting);
        }
        EXPECT_EQ(Enh_GetAnalogToDigitalMask(), c.on ? 3 : 0) << "both axes before the first tick";
        // The argument is a mask of axes: bit 0 is held back, which leaves 3 & ~1 = 2. With the
        // setting off the mask stays 0 throughout.
        Enh_SuspendAnalogToDigital(1);
        Enh_TickAnalogToDigital();
        EXPECT_EQ(Enh_GetAnalogToDigitalMask(), c.on ? 2 : 0) << "the horizontal axis held back";
        Enh_TickAnalogToDigital();
        Enh_TickAnalogToDigital();
        EXPECT_EQ(Enh_GetAnalogToDigitalMask(), c.on ? 3 : 0) << "back after two reads";
        CVarBridgeSetConsoleVariable(nullptr);
    }
    Port::ResetAnalogToDigitalForTests();
}

} // namespace
