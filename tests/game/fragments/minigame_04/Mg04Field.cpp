#include "Mg04Field.h"

#include "game/fragments/minigame_04/Minigame04.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

constexpr float kH = 0.70710677f;
// Toward the centre from each side: upper left, upper right, lower left, lower right.
constexpr float kInward[4][2] = {{kH, -kH}, {-kH, -kH}, {kH, kH}, {-kH, kH}};
// The walls' outward directions in slot order: up, left, down, right.
constexpr float kWallDir[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
// A wall's corners at rest in its own frame (across, out): the ends and the tip.
constexpr float kWallShape[3][2] = {{-60, -60}, {0, 0}, {60, -60}};
constexpr float kStrength[5][3] = {{2.0f, 0.8f, 0.1f}, {3.0f, 0.85f, 0.3f}, {4.0f, 0.9f, 0.5f},
                                   {5.0f, 0.95f, 0.7f}, {6.0f, 1.0f, 0.9f}};

void PutBigEndian(std::uint8_t* out, float v) {
    const auto w = std::bit_cast<std::uint32_t>(v);
    out[0] = static_cast<std::uint8_t>(w >> 24);
    out[1] = static_cast<std::uint8_t>(w >> 16);
    out[2] = static_cast<std::uint8_t>(w >> 8);
    out[3] = static_cast<std::uint8_t>(w);
}

} // namespace

std::array<float, 2> Mg04Inward(int n) {
    return {kInward[n][0], kInward[n][1]};
}

// The inward direction turned a quarter to the right: the side on the left of the bat's run
// faces the field.
std::array<float, 2> Mg04TrackDir(int n) {
    return {kInward[n][1], -kInward[n][0]};
}

void InstallMg04Field() {
    Mg04Data& d = gMg04Data;
    std::memset(&d, 0, sizeof d);
    for (int w = 0; w < 4; ++w) {
        const float out[2] = {kWallDir[w][0], kWallDir[w][1]};
        const float across[2] = {out[1], -out[0]};
        for (int k = 0; k < 3; ++k) {
            const int c = 3 * w + k;
            d.cornersAtRest[c][0] = kWallShape[k][0] * across[0] + kWallShape[k][1] * out[0];
            d.cornersAtRest[c][1] = kWallShape[k][0] * across[1] + kWallShape[k][1] * out[1];
            d.corners[c][0] = d.cornersAtRest[c][0] + out[0] * MG04_FIELD_SIZE;
            d.corners[c][1] = d.cornersAtRest[c][1] + out[1] * MG04_FIELD_SIZE;
            d.wallCorners[w][k] = static_cast<std::uint8_t>(c);
        }
        // From the tip to each end and back, so that each edge's left faces the field.
        d.edges[2 * w] = Mg04Edge{{0, 0}, static_cast<std::uint8_t>(3 * w + 1), static_cast<std::uint8_t>(3 * w), {}};
        d.edges[2 * w + 1] =
            Mg04Edge{{0, 0}, static_cast<std::uint8_t>(3 * w + 2), static_cast<std::uint8_t>(3 * w + 1), {}};
        d.posts[w] = Mg04Post{static_cast<std::uint8_t>(3 * w), {}, {-out[0], -out[1]}};
    }
    d.edgeCount = 8;
    d.postCount = 4;
    const float curve[5] = {20, 40, 80, 60, 20};
    std::memcpy(d.swingCurve, curve, sizeof curve);
    d.launchSpeed = 3.0f;
    d.angleToDegrees = 360.0f / 65536.0f;
    d.enterFullScale = 1.0f;
    d.enterTurn = 300.0f;
    d.enterGrowth = 0.05f;
    d.pushDecay = 0.9f;
    d.turnFactor = 100.0f;
    d.afterSlow = 0.95f;
    d.afterPushDecay = 0.9f;
    d.afterTurnFactor = 100.0f;
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < 3; ++k) {
            PutBigEndian(&d.strength[r][4 * k], kStrength[r][k]);
        }
    }
    std::strcpy(d.labels[0], "TIME");
    std::strcpy(d.labels[1], "POINT");
    std::strcpy(d.labels[2], "SPEED");
    std::strcpy(d.labels[3], "SPIN");
    d.countMin = 0;
    d.countMax = 99999;
    d.speedCapMax = 10.0f;
    d.spinFactorMax = 2.0f;
    d.poses[MG04_POSE_START] = Mg04Pose{0, 2};
    d.poses[MG04_POSE_COUNTDOWN_2] = Mg04Pose{1, 3};
    for (int n = 0; n < 4; ++n) {
        Mg04Player& p = gMg04Players[n];
        std::memset(&p, 0, sizeof p);
        p.inward[0] = kInward[n][0];
        p.inward[1] = kInward[n][1];
        const std::array<float, 2> t = Mg04TrackDir(n);
        p.trackDir[0] = t[0];
        p.trackDir[1] = t[1];
        p.trackSlope = t[1] / t[0];
        p.sideAngle = std::atan2(kInward[n][1], kInward[n][0]) * 57.29578f;
    }
}

void ClearMg04Field() {
    std::memset(&gMg04Data, 0, sizeof gMg04Data);
    std::memset(gMg04Players, 0, sizeof gMg04Players);
}

} // namespace KorvaneTest
