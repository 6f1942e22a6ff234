/*
 * Checks how the environment variable PORT_MOBILE_VELODRA and the stored setting combine into the
 * value of Enh_GetMobileVelodra. Each row of the table puts both sources in place, asks for the
 * value and takes the settings away again, so no row sees what another one stored.
 */
#include "port/enhancements/Enhancements.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;

// The environment switch when it is set and not empty, else the setting (off by default).
TEST(MobileVelodra, TheEnvironmentOverridesTheSetting) {
    const struct {
        std::optional<std::string> env;
        std::optional<int> setting;
        int expected;
    } cases[] = {
        {std::nullopt, std::nullopt, 0}, {std::nullopt, 1, 1}, {"0", 1, 0}, {"1", 0, 1}, {"2", std::nullopt, 1}, {"", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.value_or("unset") + " / " + (c.setting ? std::to_string(*c.setting) : "unset"));
        ScopedEnv env{"PORT_MOBILE_VELODRA", c.env};
        // A new, empty set of variables per row keeps the "unset" rows honest: a 1 stored by an
        // earlier row would otherwise still be read.
        auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
        CVarBridgeSetConsoleVariable(variables);
        if (c.setting) {
            CVarSetInteger("gEnhancements.MobileVelodra", *c.setting);
        }
        EXPECT_EQ(Enh_GetMobileVelodra(), c.expected);
        CVarBridgeSetConsoleVariable(nullptr);
    }
}

} // namespace
