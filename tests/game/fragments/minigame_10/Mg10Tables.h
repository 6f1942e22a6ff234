#pragma once

// Mini-game 10's data as a table set of the test's own gives it: two three-row patterns filling the
// table (A: a centre fruit, a left bomb in the same frame, a right fruit one row interval later; B:
// a right fruit, a centre fruit the next frame, a left fruit one interval later), the tier, kind
// and gap tables, the level rates and tuning words. Spacing 1.7 over scale 0.17 makes lanes 10
// apart, so the catch line is at 7 x 10 + 40 = 110.

#include "game/fragments/minigame_10/Minigame10.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace KorvaneTest {

inline constexpr std::uint8_t kMg10PatternA[] = {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 0, 0};
inline constexpr std::uint8_t kMg10PatternB[] = {2, 0, 0, 0, 0, 6, 1, 0, 1, 3, 0, 0};
// The tiers by the remaining count: 0 from 100 down, 5 from 10 down.
inline constexpr std::int32_t kMg10Thresholds[MG10_TIERS] = {100, 80, 60, 40, 20, 10};

// The table set with the number of fruit rows and the pattern slots filled (A on even slots, B on
// odd ones); the rest of the table is empty.
inline void UseMg10Tables(std::int32_t fruitRows, std::int32_t slots = 20) {
    Mg10Data& d = gMg10Data;
    d = Mg10Data{};
    d.clockStart = 10;
    d.fruitRows = fruitRows;
    d.creatureHeight = 40;
    d.modelScale = 0.17f;
    d.basicSpacing = 1.7f;
    d.transitionSpeed = 1.5f;
    d.catchRange = 20;
    d.laneStrictness = 0;
    d.transitions = 1;
    d.fallTimeStep = 0.25f;
    d.randomPatterns = 1;
    d.fallLaw = 1;
    d.catchReturn = 1;
    d.bombGuardTime = 30;
    d.patternInterval = 20;
    d.cameraDistance = 800.0f;
    d.splashHeight = -460;
    d.missSplashHeight = -450;
    d.splashScale = 0.5f;
    d.rotationFactor = 1;
    d.scatterTimeStep = 1.0f;
    d.basketDepth = 10.0f;
    std::fill(std::begin(d.eraseRates), std::end(d.eraseRates), -1);
    std::fill(std::begin(d.avoidRates), std::end(d.avoidRates), 50);
    for (std::int32_t level = 0; level < MG10_LEVELS; ++level) {
        std::copy(std::begin(kMg10Thresholds), std::end(kMg10Thresholds), d.tierThresholds[level]);
        std::fill(std::begin(d.gapDivisors[level]), std::end(d.gapDivisors[level]), 4);
    }
    std::fill(std::begin(gMg10Patterns), std::end(gMg10Patterns), nullptr);
    std::fill(std::begin(gMg10PatternBytes), std::end(gMg10PatternBytes), 0u);
    for (std::int32_t i = 0; i < slots; ++i) {
        gMg10Patterns[i] = (i & 1) == 0 ? kMg10PatternA : kMg10PatternB;
        gMg10PatternBytes[i] = sizeof kMg10PatternA;
    }
}

inline void ClearMg10Tables() {
    gMg10Data = Mg10Data{};
    std::fill(std::begin(gMg10Patterns), std::end(gMg10Patterns), nullptr);
    std::fill(std::begin(gMg10PatternBytes), std::end(gMg10PatternBytes), 0u);
}

} // namespace KorvaneTest
