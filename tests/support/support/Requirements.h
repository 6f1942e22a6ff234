#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace KorvaneTest {

// True when the developer opted out of tests whose display or GPU is missing
// (KORVANE_TEST_ALLOW_SKIP=1). CI never sets it, so a missing display fails there.
bool SkipsAllowed();

// Each returns why the requirement is not met, or nothing when it is.
//
// The window fixtures open the display of DISPLAY (or WAYLAND_DISPLAY), the one scripts/test
// starts when there is none. An X server for the tests must run with -noreset: by default Xvfb
// resets whenever its last client leaves, and a test connecting during the reset finds no display
// (Vulkan tests then fail at random with "No available video device"). Start your own the same
// way: Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp -noreset.
std::optional<std::string> MissingDisplay();

} // namespace KorvaneTest

// Fails the test (or skips it under the opt-out) when `reason_expr` names a missing requirement.
#define KORVANE_REQUIRE(reason_expr)                                                                \
    do {                                                                                           \
        if (std::optional<std::string> korvane_missing_ = (reason_expr)) {                        \
            if (::KorvaneTest::SkipsAllowed()) {                                                   \
                GTEST_SKIP() << *korvane_missing_;                                                 \
            } else {                                                                               \
                FAIL() << *korvane_missing_ << " (set KORVANE_TEST_ALLOW_SKIP=1 to skip instead)"; \
            }                                                                                      \
        }                                                                                          \
    } while (false)

#define KORVANE_REQUIRE_DISPLAY() KORVANE_REQUIRE(::KorvaneTest::MissingDisplay())
