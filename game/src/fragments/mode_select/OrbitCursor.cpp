// The hub's progress flags and its three-armed orbiting cursor: each arm leaves a ring of four
// trail points and turns toward its own target on the circle round the current mode's picture.

#include "game/fragments/mode_select/ModeSelect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Turns saved progress into the hub's flags and moves the three arms that circle the current
// picture. ModeSelect_ApplyProgress edits the working progress and reports what to present.
// OrbitCursor_Init copies the tuning from gModeSelectData, OrbitCursor_PlaceOnCircle sets the arms
// out, and OrbitCursor_Step then moves them once a frame through OrbitArm_Step. Angles are in
// radians, with 0 along +y and a quarter turn along +x.
ModeSelectData gModeSelectData = {};

namespace {

constexpr float kThird = 2.0f * std::numbers::pi_v<float> / 3.0f;

// Takes a rank, not an arm index: order[] maps rank 0, the leader, to its arm.
const OrbitArm& HeadArm(const OrbitCursor* c, int32_t k) { return c->arms[c->order[k]]; }

float HeadDistanceSquared(const OrbitArm& arm, float cx, float cy) {
    const float dx = arm.points[arm.head][0] - cx;
    const float dy = arm.points[arm.head][1] - cy;
    return dx * dx + dy * dy;
}

} // namespace

extern "C" {

int32_t ModeSelect_RoundOf(const ModeSelectProgress* progress) {
    return progress->unlockFlags[2] & 1;
}

// Changes progress in place, so the caller must keep an untouched copy to detect what to save. The
// counters only ever rise here, which keeps a tier from being presented twice.
ModeSelectFlags ModeSelect_ApplyProgress(ModeSelectProgress* progress, int32_t entryComplete,
                                         int32_t level) {
    ModeSelectFlags f = {};
    uint8_t* entry = progress->playerEntry;
    f.roundFlag = ModeSelect_RoundOf(progress);
    f.entryByte11 = entry[11] != 0;
    if (!f.entryByte11 && entryComplete) {
        // The mark goes into the entry at once, but f.entryByte11 stays 0 so that the hub first
        // appears as it was. StepCelebration sets the flag later.
        f.celebrating = 1;
        entry[11] = 1;
    }
    f.entryByte10 = entry[10] != 0;
    f.extendedLayout = f.roundFlag || (f.entryByte11 && !f.entryByte10) || f.celebrating;

    // Level 3 with counters[0] at 1 gives tier 2 to present and 1 for beyond. Level 4 gives 2 for
    // both. A jump from 0 to tier 2 presents tier 2 alone.
    const int32_t n = std::clamp(level, 0, 4);
    const int32_t tier = std::min(n, 2);
    if (tier > progress->counters[0]) {
        progress->counters[0] = static_cast<uint8_t>(tier);
        if (tier >= 1) f.tierToPresent = static_cast<uint8_t>(tier);
    }
    const int32_t beyond = n >= 3 ? n - 2 : 0;
    progress->counters[1] = static_cast<uint8_t>(std::max<int32_t>(progress->counters[1], beyond));
    return f;
}

// Brings an angle between the two bounds. With bounds of plus and minus pi and periods of 2 pi,
// 3.5 becomes about -2.78.
float ModeSelect_WrapAngle(float angle) {
    const ModeSelectData& d = gModeSelectData;
    // A period of zero (data not lifted) would never end the loop.
    if (d.upperPeriod > 0.0f) {
        while (angle > d.upperBound) angle -= d.upperPeriod;
    }
    if (d.lowerPeriod > 0.0f) {
        while (angle < d.lowerBound) angle += d.lowerPeriod;
    }
    return angle;
}

// The arguments are swapped from the usual atan2 order to match the use of sine for x and cosine
// for y in the rest of the cursor code.
float ModeSelect_Direction(float x, float y) { return std::atan2(x, y); }

void OrbitCursor_Init(OrbitCursor* cursor) {
    *cursor = OrbitCursor{};
    const ModeSelectData& d = gModeSelectData;
    cursor->speedBoost = d.speedBoost;
    cursor->baseAngle = d.baseAngle;
    cursor->slowDownDistance = d.slowDownDistance;
    cursor->onCircleTolerance = d.onCircleTolerance;
    for (int32_t k = 0; k < MODE_SELECT_ARMS; ++k) {
        cursor->order[k] = k;
        OrbitArm& arm = cursor->arms[k];
        // A quarter turn ahead of the arm's place on the circle, which is the tangent there, so
        // the arms start off along the circle.
        arm.heading = std::numbers::pi_v<float> / 2.0f + static_cast<float>(k) * kThird;
        arm.turnFactor = d.turnFactor;
    }
    OrbitCursor_PlaceOnCircle(cursor, 100.0f, 100.0f, 100.0f);
}

void OrbitCursor_PlaceOnCircle(OrbitCursor* cursor, float cx, float cy, float r) {
    const float a = cursor->baseAngle;
    for (int32_t k = 0; k < MODE_SELECT_ARMS; ++k) {
        OrbitArm& arm = cursor->arms[k];
        const float base = static_cast<float>(k) * kThird;
        for (int32_t i = 0; i < MODE_SELECT_TRAIL_POINTS; ++i) {
            // Point 3 is the head at the arm's own angle and the others lag by one base angle
            // each: with 0.1, arm 0 gets -0.3, -0.2, -0.1 and 0.
            const float phi = base - static_cast<float>(MODE_SELECT_TRAIL_POINTS - 1 - i) * a;
            arm.points[i][0] = cx + r * std::sin(phi);
            arm.points[i][1] = cy + r * std::cos(phi);
        }
        arm.head = MODE_SELECT_TRAIL_POINTS - 1;
    }
}

void OrbitArm_Step(OrbitArm* arm, float tx, float ty, float length) {
    const float hx = arm->points[arm->head][0];
    const float hy = arm->points[arm->head][1];
    // On the target there is no direction to turn to, so the heading is kept.
    if (tx != hx || ty != hy) {
        // Wrapping the difference makes the arm turn the short way: with bounds of plus and minus
        // pi, from 3.0 to -3.0 is about 0.28, not -6.
        const float delta = ModeSelect_WrapAngle(ModeSelect_Direction(tx - hx, ty - hy) - arm->heading);
        arm->heading = ModeSelect_WrapAngle(arm->heading + arm->turnFactor * delta);
    }
    const uint32_t next = (arm->head + 1) % MODE_SELECT_TRAIL_POINTS;
    arm->points[next][0] = hx + length * std::sin(arm->heading);
    arm->points[next][1] = hy + length * std::cos(arm->heading);
    arm->head = next;
}

void OrbitCursor_Step(OrbitCursor* cursor, float cx, float cy, float r) {
    const float a = cursor->baseAngle;
    const OrbitArm& first = HeadArm(cursor, 0);
    const float theta = ModeSelect_Direction(first.points[first.head][0] - cx,
                                             first.points[first.head][1] - cy);
    const float d = ModeSelect_WrapAngle(first.heading - theta);
    // The leader keeps circling the way it already faces, whichever side of the centre it is on.
    const float s = d > 0.0f ? 1.0f : -1.0f;

    bool offCircle = false;
    float target = theta + s * a;
    for (int32_t k = 0; k < MODE_SELECT_ARMS; ++k) {
        OrbitArm& arm = cursor->arms[cursor->order[k]];
        const float tx = cx + r * std::sin(target);
        const float ty = cy + r * std::cos(target);
        const float e = std::sqrt(HeadDistanceSquared(arm, cx, cy)) - r;
        const float f = cursor->slowDownDistance > 0.0f
                            ? std::min(std::fabs(e) / cursor->slowDownDistance, 1.0f)
                            : 1.0f;
        const float k0 = k == 0 ? 1.0f : 1.01f;
        // On the circle a step is about one base angle of arc; farther off it grows toward
        // speedBoost times that. Followers get 1% more so they can close up.
        OrbitArm_Step(&arm, tx, ty, ((cursor->speedBoost - 1.0f) * f + k0) * a * r);
        if (e > cursor->onCircleTolerance) offCircle = true;
        // Each next rank aims a third of a turn behind the one before it.
        target -= s * kThird;
    }
    if (!offCircle) return;
    for (int32_t pass = 0; pass < MODE_SELECT_ARMS; ++pass) {
        for (int32_t i = 0; i + 1 < MODE_SELECT_ARMS; ++i) {
            const float di = HeadDistanceSquared(HeadArm(cursor, i), cx, cy);
            const float dj = HeadDistanceSquared(HeadArm(cursor, i + 1), cx, cy);
            // Ranks go by distance, the nearest arm leading. The margin is in squared units and
            // keeps nearly equal arms from trading places.
            if (di > dj + gModeSelectData.sortMargin) std::swap(cursor->order[i], cursor->order[i + 1]);
        }
    }
}

} // extern "C"
