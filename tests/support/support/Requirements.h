#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace KorvaneTest {

// True when the developer opted out of tests whose display or GPU is missing
// (KORVANE_TEST_ALLOW_SKIP=1). CI never sets it, so a missing display fails there.
bool SkipsAllowed();

// Each returns why the requirement is not met, or nothing when it is.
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
