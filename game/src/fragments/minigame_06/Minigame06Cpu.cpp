// Mini-game 6's computer runners: the input a person would give, from a target line along each
// straight (moved out round the traps ahead), the start boost and the traps they lay, by level.

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/core/Random.h"

#include "Minigame06Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Produces for each computer runner the same kind of input word a pad gives, so Mg06_PlayStep
// treats both alike. Mg06_CpuInput finds the line for the runner's zone, lets Mg06_CpuScanTraps
// shift the target round rival traps, picks one direction and adds A when Mg06_CpuDropDecision
// agrees. The level changes only the boost, the trap laying and, at level 3, the steering on the
// first lap. This table holds each zone's chance per decision of pressing A.
float gMg06ZoneChances[MG06_ZONES];

namespace {

using namespace Mg06;

constexpr float kRadius = 23.2f;
constexpr float kBand = 30.0f;
constexpr float kFarthestMove = 138.6f;
// For levels 0 to 2 only; level 3 must return before this is indexed.
constexpr float kDropFactor[3] = {0.2f, 0.7f, 1.0f};

// A zone's line: x = value for the side ones (vertical), z = value for the others; the unit
// vectors along the race and outwards, away from the island.
struct Line {
    bool vertical;
    float value;
    float alongX, alongZ;
    float outX, outZ;
};

// Each corner shares the line of the straight that follows it. A larger lane lies further out: on
// the left side lane 0 is x -171.2 and lane 10 is x -181.2. The race runs down the left, right
// along the bottom, up the right side and left along the top.
Line LineOf(std::int32_t zone, float lane) {
    switch (zone) {
    case MG06_ZONE_TOP_LEFT:
    case MG06_ZONE_LEFT:
        return {true, -148.0f - kRadius - lane, 0.0f, 1.0f, -1.0f, 0.0f};
    case MG06_ZONE_BOTTOM_LEFT:
    case MG06_ZONE_LOWER:
        return {false, 92.5f + kRadius + lane, 1.0f, 0.0f, 0.0f, 1.0f};
    case MG06_ZONE_BOTTOM_RIGHT:
    case MG06_ZONE_RIGHT:
        return {true, 148.0f + kRadius + lane, 0.0f, -1.0f, 1.0f, 0.0f};
    default:
        return {false, -92.5f - kRadius - lane, -1.0f, 0.0f, 0.0f, -1.0f};
    }
}

// The distance left to the end of the straight: on the left side at z -50 it is 172.5. On the last
// lap the top straight ends at x 45 instead of -178, so traps well beyond that are ignored.
float LookAhead(std::int32_t zone, const Vec3f& p, const Mg06Runner& r) {
    switch (zone) {
    case MG06_ZONE_TOP_LEFT:
    case MG06_ZONE_LEFT:
        return 122.5f - p.z;
    case MG06_ZONE_BOTTOM_LEFT:
    case MG06_ZONE_LOWER:
        return 178.0f - p.x;
    case MG06_ZONE_BOTTOM_RIGHT:
    case MG06_ZONE_RIGHT:
        return p.z + 122.5f;
    default:
        return r.lapsRemaining == 1 ? p.x - 45.0f : p.x + 178.0f;
    }
}

// True once in n + 1 draws on average, and every time when n is 0.
bool Chance(std::uint32_t n) {
    return Random_Next() % (n + 1) == 0;
}

} // namespace

extern "C" {

// Moves the target sideways round other runners' traps and returns 1 when one lies in the runner's
// own path. Each trap is measured from the target as already moved, so the pool's order can affect
// the result.
int32_t Mg06_CpuScanTraps(MgObj* obj, Vec3f* target) {
    const Mg06Runner& r = RunnerOf(obj);
    const std::int32_t zone = std::clamp(r.zone, 0, MG06_ZONES - 1);
    const Line line = LineOf(zone, r.laneOffset);
    const Vec3f& p = obj->node.position;
    const float look = LookAhead(zone, p, r);
    const Vec3f start = *target;
    bool danger = false;
    auto acrossOf = [&line, target](float x, float z) {
        return (x - target->x) * line.outX + (z - target->z) * line.outZ;
    };
    auto moveOut = [&line, target](float by) {
        target->x += line.outX * by;
        target->z += line.outZ * by;
    };
    for (const MgObj* trap = gMg06.trapPool.head; trap != nullptr; trap = trap->next) {
        // A runner ignores its own traps and those not yet older than its reaction delay, as if it
        // had not noticed them.
        const auto* record = static_cast<const Mg06Trap*>(trap->extra);
        if ((trap->flags & (MG06_TRAP_ARMING | MG06_TRAP_ARMED)) == 0 || record->owner == r.player ||
            trap->age <= r.reactionDelay) {
            continue;
        }
        const Vec3f& t = trap->node.position;
        // Behind the runner positive, ahead negative.
        const float back = (p.x - t.x) * line.alongX + (p.z - t.z) * line.alongZ;
        float offset = acrossOf(t.x, t.z);
        float a = acrossOf(p.x, p.z);
        // Judged before the distance filter below, so a trap in line with the runner counts
        // however far ahead it is.
        if (back < kBand && std::fabs(offset - a) < kBand) {
            danger = true;
        }
        if (back >= kBand || -back > look + kBand) {
            continue;
        }
        if (std::fabs(back) < kBand) {
            // A runner already outside the trap stays outside: the target moves to the outer edge.
            // Both offsets are then measured again, because they are relative to the target.
            if (a > offset + kBand) {
                moveOut(offset + kBand);
                offset = acrossOf(t.x, t.z);
                a = acrossOf(p.x, p.z);
            }
            if (a > offset - kBand && a < offset + kBand) {
                const float inner = offset - kBand, outer = offset + kBand;
                // Level with the trap, the nearer edge wins: a trap at 10 and a runner at 0 give
                // edges at -20 and 40, so the target moves 20 inwards.
                moveOut(std::fabs(inner - a) < std::fabs(outer - a) ? inner : outer);
            }
        } else if (offset - kBand < 0.0f && offset + kBand > 0.0f) {
            // A trap ahead that covers the line is passed on the outside: at offset 10 the target
            // moves out by 40.
            moveOut(offset + kBand);
        }
    }
    const float movedX = target->x - start.x, movedZ = target->z - start.z;
    // Detours adding up to more than 138.6 units are dropped altogether and the plain line is
    // kept.
    if (movedX * movedX + movedZ * movedZ > kFarthestMove * kFarthestMove) {
        *target = start;
    }
    return danger ? 1 : 0;
}

int32_t Mg06_CpuDropDecision(MgObj* obj) {
    Mg06Runner& r = RunnerOf(obj);
    const std::int32_t level = Level();
    // In the boost window A is pressed for the start boost. If Mg06_Frames(10) were 10, level 2
    // would press one time in 3 and level 1 one time in 11; level 0 never does.
    if ((obj->flags & MG06_RUNNER_BOOST_WINDOW) != 0) {
        const std::int32_t window = Mg06_Frames(10);
        switch (level) {
        case 3:
            return 1;
        case 2:
            return Chance(static_cast<std::uint32_t>(window / 4)) ? 1 : 0;
        case 1:
            return Chance(static_cast<std::uint32_t>(window)) ? 1 : 0;
        default:
            return 0;
        }
    }
    r.dropCounter += 1;
    // The first six calls outside the boost window never press A.
    if (r.dropCounter < 7) {
        return 0;
    }
    const std::int32_t zone = std::clamp(r.zone, 0, MG06_ZONES - 1);
    const float chance = gMg06ZoneChances[zone];
    if (level == 3) {
        return zone <= MG06_ZONE_TOP_RIGHT && Uniform() < chance ? 1 : 0;
    }
    return Uniform() < chance * kDropFactor[level] ? 1 : 0;
}

uint32_t Mg06_CpuInput(MgObj* obj) {
    const Mg06Runner& r = RunnerOf(obj);
    const std::int32_t zone = std::clamp(r.zone, 0, MG06_ZONES - 1);
    const Line line = LineOf(zone, r.laneOffset);
    const Vec3f& p = obj->node.position;
    // The target is the point of the line level with the runner, so only the sideways distance is
    // left to correct.
    Vec3f target = line.vertical ? Vec3f{line.value, 0.0f, p.z} : Vec3f{p.x, 0.0f, line.value};
    bool danger = Mg06_CpuScanTraps(obj, &target) != 0;
    if (Level() == 3 && r.lapsRemaining == MG06_LAPS) {
        danger = true;
    }
    std::uint32_t input = 0;
    // In a corner the runner keeps its old direction until it reaches the next straight's line,
    // then turns: at the top left it holds left until x falls below the target, then down.
    switch (zone) {
    case MG06_ZONE_TOP_LEFT:
        input = p.x < target.x ? MG06_INPUT_DOWN : MG06_INPUT_LEFT;
        break;
    case MG06_ZONE_BOTTOM_LEFT:
        input = p.z > target.z ? MG06_INPUT_RIGHT : MG06_INPUT_DOWN;
        break;
    case MG06_ZONE_BOTTOM_RIGHT:
        input = p.x > target.x ? MG06_INPUT_UP : MG06_INPUT_RIGHT;
        break;
    case MG06_ZONE_TOP_RIGHT:
        input = p.z < target.z ? MG06_INPUT_LEFT : MG06_INPUT_UP;
        break;
    default: {
        // Indexed from MG06_ZONE_LEFT, so the four straights must keep consecutive numbers in this
        // order.
        static constexpr std::uint32_t kAlong[4] = {MG06_INPUT_DOWN, MG06_INPUT_UP, MG06_INPUT_LEFT, MG06_INPUT_RIGHT};
        const float off = line.vertical ? target.x - p.x : target.z - p.z;
        const bool finishedUpper = zone == MG06_ZONE_UPPER && r.lapsRemaining == 0;
        // Without danger the runner simply goes straight on. An error no larger than one frame at
        // top speed is ignored, since correcting it would swing the runner from side to side.
        if (danger && !finishedUpper && std::fabs(off) > gMg06.topSpeed) {
            if (line.vertical) {
                input = off > 0.0f ? MG06_INPUT_RIGHT : MG06_INPUT_LEFT;
            } else {
                input = off > 0.0f ? MG06_INPUT_DOWN : MG06_INPUT_UP;
            }
        } else {
            input = kAlong[zone - MG06_ZONE_LEFT];
        }
        break;
    }
    }
    if (Mg06_CpuDropDecision(obj) != 0) {
        input |= MG06_INPUT_A;
    }
    return input;
}

} // extern "C"
