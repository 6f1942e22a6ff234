/*
 * Overwrites the global data of mini-game 1 with plain values while an object lives and puts the
 * earlier data back when it goes. The copy is taken in the initialiser list, before the first
 * write, so fields not assigned here keep what they held. The maths constants are not saved: the
 * destructor sets them to their empty value.
 */
#include "Mg01Tables.h"

#include "support/MgMathConstants.h"

#include <cstdint>
#include <cstring>
#include <numbers>

namespace KorvaneTest {

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

Mg01Tables::Mg01Tables() : mSaved(gMg01Data) {
    gMgMathConstants = PlainMgMathConstants(1e-12);

    Mg01Data& d = gMg01Data;
    d.floorRimRadius = 2000.0;
    d.arcConstant = kPi;
    d.degreeFactor = kPi / 180.0;
    d.cameraDegreeFactor = kPi / 180.0;
    // 0.3 of the floor's rim with the centre size of 90.
    d.centreSizeFactor = 0.3 / 90.0;
    d.outerPlane = Mg01Plane{{0.0, 1.0, 0.0}, -1000.0, {}, {}};
    d.outFloorBounce = d.outCentreBounce = 0.1;
    d.outFloorFriction = d.outCentreFriction = 0.3;
    d.upVector = MgVec3{0.0, 1.0, 0.0};
    // The four starts are a quarter turn apart, at 45, -45, 135 and -135 degrees.
    d.startAngles[0] = kPi / 4;
    d.startAngles[1] = -kPi / 4;
    d.startAngles[2] = 3 * kPi / 4;
    d.startAngles[3] = -3 * kPi / 4;
    d.podiumAngleStep = 1.0;
    d.podiumRadiusFactor = 0.2;
    d.newTopScale = Vec3f{1.0f, 1.0f, 1.0f};
    const float diagonal = 45.0f;
    const float diagonals[4][2] = {{diagonal, diagonal}, {-diagonal, diagonal}, {diagonal, -diagonal},
                                   {-diagonal, -diagonal}};
    std::memcpy(d.dpadDiagonals, diagonals, sizeof diagonals);
    for (int a = 0; a < MG01_ANIMATIONS; ++a) {
        d.animTable[a].texAnim = -1;
    }
    for (int level = 0; level < 4; ++level) {
        for (int set = 0; set < 4; ++set) {
            // The levels hold equal values; just the third number grows with the set: 28, 36, 44,
            // 52.
            d.levelParams[level][set] = Mg01AiParams{0.65f, 0.01f, 28.0f + 8.0f * static_cast<float>(set), 0xF3C00000u};
        }
    }
    const std::uint8_t ranks[4][4] = {{3, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 1, 0}, {3, 2, 1, 0}};
    std::memcpy(d.rankTable, ranks, sizeof ranks);
    d.introPlane = Mg01Plane{{0.0, 1.0, 0.0}, 0.0, {}, {}};
    d.introGravity[0] = 1.0;
    d.resultsSequence[0] = 0;
    // The end mark must fall inside the sequence's entries, because a falling top does not take a
    // sequence without an end.
    d.resultsSequence[1] = MG_ANIM_SEQUENCE_END;
    d.doubleBounds[0][1] = d.doubleBounds[1][1] = 1000.0;
    for (auto& bounds : d.intBounds) {
        bounds[1] = 100;
    }
}

Mg01Tables::~Mg01Tables() {
    gMg01Data = mSaved;
    gMgMathConstants = MgMathConstants{};
}

} // namespace KorvaneTest
