#pragma once

// The maths library's constants as the plain values a table set lifts: the angle bounds and arc
// tangent's quadrant terms in radians, the byte clamps and the viewport's depth.

#include "game/fragments/minigame_maths/MgMaths.h"

#include <numbers>

namespace KorvaneTest {

inline MgMathConstants PlainMgMathConstants(double smallLengthSq) {
    constexpr double kPi = std::numbers::pi;
    MgMathConstants k{};
    k.wrapUpper = kPi;
    k.wrapUpperPeriod = 2 * kPi;
    k.wrapLower = -kPi;
    k.wrapLowerPeriod = 2 * kPi;
    k.smallLengthSq = smallLengthSq;
    k.atanUp = kPi / 2;
    k.atanDown = -kPi / 2;
    k.atanSteep = kPi / 2;
    k.atanSteepNegative = -kPi / 2;
    k.atanLeftUp = kPi;
    k.atanLeftDown = kPi;
    k.negArcSineMinusOne = kPi / 2;
    k.viewportDepth = 511.0f;
    k.byteLower = -127.0;
    k.byteUpperX = 127.0;
    k.byteUpperY = 127.0;
    return k;
}

} // namespace KorvaneTest
