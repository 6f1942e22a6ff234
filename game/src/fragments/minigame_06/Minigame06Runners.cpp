// Mini-game 6's runners on the track. Sections:
//   1. durations and small helpers
//   2. zones and steering
//   3. one frame of a runner: boost, speed, height, knocks and trips, facing, laying a trap
//   4. traps: their life and the runners that trip over them
//   5. bumps between runners, the island and the walls

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/graphics/Objects.h"

#include "Minigame06Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Moves the racers round a rectangular island and settles what they hit. Mg06_UpdateRunner takes
// one runner through a frame in a fixed order: boost, zone, steering and speed, movement, height,
// stun or facing, then laying a trap. Traps live in a pool inside gMg06 and age through
// Mg06_TrapUpdate, while runners look for them through Mg06_CheckTrapHits. Mg06_Bump and
// Mg06_CollideTrack handle contact with other runners, the island and the walls. The steps talk
// through the object's flags, its motion vector and its age, and that one age times the boost
// window, the pause after a collision and the laid flag, so setting it for one moves the others.
float gMg06IslandCorners[4][2];
// Faces and posts name their corners by index into gMg06IslandCorners, which holds x and z; each
// index is clamped to 0..3 before use.
Mg06Face gMg06IslandFaces[4];
Mg06Post gMg06IslandPosts[4];
// Indexed by PresetIndex: a direction in x and z with the yaw that goes with it.
Mg06Preset gMg06Presets[4];

namespace {

using namespace Mg06;

// ---- 1. durations and small helpers ------------------------------------------------------------

constexpr float kRadius = 23.2f;
// The wall limits apply to the runner's centre, since CollideWalls clamps the position itself to
// them.
constexpr float kWallX = 309.8f;
constexpr float kWallZ = 254.3f;
// These half sizes serve the zones and the blocked directions, while collisions read
// gMg06IslandCorners, so a change of the island's shape has to reach both.
constexpr float kIslandX = 148.0f;
constexpr float kIslandZ = 92.5f;
constexpr float kGravity = 9.28f;
constexpr float kTripHeight = 92.8f;
constexpr float kTripRise = 34.8f;
constexpr float kKnockHop = 46.4f;
// Twice kRadius: two runners touch when their centres are this close.
constexpr float kBumpDistance = 46.4f;
constexpr float kTrapReach = 30.0f;
constexpr std::uint32_t kRedFlash = 0xFF6464C8u;
constexpr std::uint32_t kNoFlash = 0xFF000000u;
// Rank 0 has the lowest ceiling and rank 3 the full one: with a topSpeed of 10 they reach 8.5 and
// 10.
constexpr float kTopFactorByRank[4] = {0.85f, 0.9f, 0.95f, 1.0f};
constexpr float kKnockedDragByRank[4] = {0.9f, 0.92f, 0.95f, 0.95f};

std::int32_t RankIndex(const Mg06Runner& r) {
    return std::clamp(r.rank, 0, 3);
}

bool OnGround(const MgObj* obj) {
    return obj->node.position.y <= 0.0f;
}

void PlayAt(std::int32_t id, const Mg06Runner& r) {
    Sound_PlayEffectAt(id, 0, r.soundPosition);
}

const Mg06Preset& Preset(std::int32_t n) {
    return gMg06Presets[std::clamp(n, 0, 3)];
}

enum PresetIndex : std::int32_t { kLeft = 0, kDown = 1, kRight = 2, kUp = 3 };

// The motion vector also carries the vertical speed, so y is read back and kept; otherwise a turn
// in mid-air would cancel a hop or a fall.
void SetDirection(MgObj* obj, float dx, float dz) {
    const Vec3f m = Mg06_Motion(obj);
    Mg06_SetMotion(obj, Vec3f{dx, m.y, dz});
}

// The direction of travel changes at once, but only the target of the facing is set;
// KnockedOrTripped turns the model towards it over the next frames.
void TakePreset(MgObj* obj, Mg06Runner& r, std::int32_t n) {
    const Mg06Preset& p = Preset(n);
    SetDirection(obj, p.dx, p.dz);
    r.targetFacing = static_cast<float>(p.yaw);
}

// ---- 2. zones and steering ---------------------------------------------------------------------

struct ZoneRule {
    std::int32_t zone;
    std::uint32_t corner;
};

// The zone of a position, first match wins; -1 where the zone does not change.
ZoneRule ZoneAt(float x, float z) {
    // Corners have to be tested before the sides: x = -200, z = -100 also passes the z <=
    // -kIslandZ test further down and would come out as the upper side.
    if (x <= -124.8f && z <= -69.3f) {
        return {MG06_ZONE_TOP_LEFT, MG06_RUNNER_CORNER_TOP_LEFT};
    }
    if (x <= -124.8f && z >= 69.3f) {
        return {MG06_ZONE_BOTTOM_LEFT, MG06_RUNNER_CORNER_BOTTOM_LEFT};
    }
    if (x >= 124.8f && z >= 69.3f) {
        return {MG06_ZONE_BOTTOM_RIGHT, MG06_RUNNER_CORNER_BOTTOM_RIGHT};
    }
    if (x >= 124.8f && z <= -69.3f) {
        return {MG06_ZONE_TOP_RIGHT, MG06_RUNNER_CORNER_TOP_RIGHT};
    }
    if (z <= -kIslandZ) {
        return {MG06_ZONE_UPPER, 0};
    }
    if (z >= kIslandZ) {
        return {MG06_ZONE_LOWER, 0};
    }
    if (x <= -kIslandX) {
        return {MG06_ZONE_LEFT, 0};
    }
    if (x >= kIslandX) {
        return {MG06_ZONE_RIGHT, 0};
    }
    // Reached inside the island's outline, for example at x = -130, z = 0; the caller then keeps
    // the previous zone.
    return {-1, 0};
}

// The directions each zone takes away: those against the race.
constexpr std::uint32_t kZoneMasks[MG06_ZONES] = {
    MG06_INPUT_UP | MG06_INPUT_RIGHT,  MG06_INPUT_UP | MG06_INPUT_LEFT, MG06_INPUT_DOWN | MG06_INPUT_LEFT,
    MG06_INPUT_DOWN | MG06_INPUT_RIGHT, MG06_INPUT_UP,                 MG06_INPUT_DOWN,
    MG06_INPUT_RIGHT,                  MG06_INPUT_LEFT,
};

// The directions that lead into a wall or an island face the runner touches.
std::uint32_t BlockedDirections(float x, float z) {
    std::uint32_t blocked = 0;
    // CollideWalls leaves a runner exactly on the limit, so these comparisons must include
    // equality.
    blocked |= x <= -kWallX ? MG06_INPUT_LEFT : 0;
    blocked |= x >= kWallX ? MG06_INPUT_RIGHT : 0;
    blocked |= z <= -kWallZ ? MG06_INPUT_UP : 0;
    blocked |= z >= kWallZ ? MG06_INPUT_DOWN : 0;
    const bool besideIsland = std::fabs(z) < kIslandZ;
    const bool aboveOrBelow = std::fabs(x) < kIslandX;
    // The strip beside a face is one radius wide: here x from -171.2 to -148, with z strictly
    // between the island's upper and lower edges.
    blocked |= besideIsland && x >= -(kIslandX + kRadius) && x <= -kIslandX ? MG06_INPUT_RIGHT : 0;
    blocked |= besideIsland && x >= kIslandX && x <= kIslandX + kRadius ? MG06_INPUT_LEFT : 0;
    blocked |= aboveOrBelow && z >= -(kIslandZ + kRadius) && z <= -kIslandZ ? MG06_INPUT_DOWN : 0;
    blocked |= aboveOrBelow && z >= kIslandZ && z <= kIslandZ + kRadius ? MG06_INPUT_UP : 0;
    return blocked;
}

// ---- 3. one frame of a runner ------------------------------------------------------------------

void StartBoost(MgObj* obj, Mg06Runner& r, std::uint32_t input) {
    if ((obj->flags & MG06_RUNNER_BOOST_WINDOW) == 0) {
        return;
    }
    const std::int32_t window = Mg06_Frames(10);
    if (obj->age > window) {
        obj->flags &= ~MG06_RUNNER_BOOST_WINDOW;
        return;
    }
    if ((input & MG06_INPUT_A) == 0) {
        return;
    }
    // The share of the window still left, so an early press gains more. At 60 frames per second
    // the window is 10 frames and the full gain 556.8 / 60 * 0.8 = 7.42; a press at age 3 adds 0.7
    // of that, about 5.2. Accelerate runs later in the same frame and still caps the sum on the
    // ground.
    const float left = window > 0 ? 1.0f - static_cast<float>(obj->age) / static_cast<float>(window) : 0.0f;
    r.speed += left * (556.8f / FramesPerSecond() * 0.8f);
    obj->flags &= ~MG06_RUNNER_BOOST_WINDOW;
    r.dashFrames = Mg06_Frames(30);
}

// Updates speed and burst, the two parts that MoveAlong later adds together. Speed builds up to a
// cap by rank; burst is a short extra that fades by itself and is not held by that cap.
void Accelerate(MgObj* obj, Mg06Runner& r, std::uint32_t input) {
    const Mg06Work& g = gMg06;
    if ((obj->flags & MG06_RUNNER_FINISHED) != 0) {
        // After the finish the runner coasts to a stop, quicker at a higher rank: the factor is
        // 0.97 for rank 0 and 0.895 for rank 3. The burst falls by more than half each frame.
        const float coast = 0.97f - 0.025f * static_cast<float>(RankIndex(r));
        r.speed *= coast;
        r.burst *= coast / 2.0f;
        Mg06_CheckTrapHits(obj);
        return;
    }
    // Down or tripped, the d-pad does nothing.
    if ((obj->flags & (MG06_RUNNER_KNOCKED | MG06_RUNNER_TRIPPED)) != 0) {
        // Mg06_Steer turns a tripped runner away by itself but does not test for a knocked one, so
        // the knocked case depends on this mask.
        input &= ~MG06_INPUT_DPAD;
    }
    Mg06_Steer(obj, input);
    if (OnGround(obj)) {
        // The gain is scaled by 60 over the frame rate so that a second adds the same amount: 0.22
        // * accelBase per frame at 60, 0.264 at 50. In the air the speed neither grows nor is
        // capped.
        const float cap = g.topSpeed * kTopFactorByRank[RankIndex(r)];
        r.speed = std::min(r.speed + g.accelBase * 0.22f * 60.0f / FramesPerSecond(), cap);
    }
    // The burst loses a tenth per frame and is cut to zero below 9% of topSpeed, as the
    // multiplication alone would leave a long tail. A burst of 0.9 * topSpeed is gone after 22
    // frames, one of 0.27 after 11.
    r.burst *= 0.9f;
    if (r.burst < 0.09f * g.topSpeed) {
        r.burst = 0.0f;
    }
}

// Halfway to the target along the shorter way round, in 0..65535.
float TurnHalfway(float facing, float target) {
    // Facing 60000 and target 2000 give -58000, which becomes 7536 the other way round; half of it
    // leads to 63768. The next step passes 65536 and wraps to 116.
    float diff = std::fmod(target - facing, 65536.0f);
    if (diff > 32768.0f) {
        diff -= 65536.0f;
    } else if (diff < -32768.0f) {
        diff += 65536.0f;
    }
    float f = std::fmod(facing + diff / 2.0f, 65536.0f);
    return f < 0.0f ? f + 65536.0f : f;
}

// Counts down a knock or a trip, both held in stunFrames, or else turns the runner towards its
// target. A knock wins over a trip and clears it, so the shared counter serves one state at a
// time.
void KnockedOrTripped(MgObj* obj, Mg06Runner& r) {
    if ((obj->flags & MG06_RUNNER_KNOCKED) != 0) {
        obj->flags &= ~MG06_RUNNER_TRIPPED;
        const std::int32_t before = r.stunFrames;
        r.stunFrames -= 1;
        // The knock's last frame puts the runner back on the ground with no vertical speed,
        // wherever its hop had got to.
        if (before <= 1) {
            Vec3f m = Mg06_Motion(obj);
            m.y = 0.0f;
            Mg06_SetMotion(obj, m);
            obj->node.position.y = 0.0f;
            obj->flags &= ~MG06_RUNNER_KNOCKED;
            return;
        }
        // The test uses the count before the decrement: a knock of 20 frames is red at 20 and 19
        // and plain from 18 on.
        obj->node.primColor = before >= 19 ? kRedFlash : kNoFlash;
        if (r.stunFrames % 5 == 0) {
            PlayAt(MG06_SOUND_STUN, r);
        }
        r.speed *= kKnockedDragByRank[RankIndex(r)];
        return;
    }
    if ((obj->flags & MG06_RUNNER_TRIPPED) != 0) {
        const std::int32_t before = r.stunFrames;
        r.stunFrames -= 1;
        if (before < 2) {
            obj->flags &= ~MG06_RUNNER_TRIPPED;
            return;
        }
        if (r.stunFrames % 5 == 0) {
            PlayAt(MG06_SOUND_STUN, r);
        }
        // The spin adds just under an eighth of a turn per frame. The sum is made unsigned and cut
        // to 16 bits so that it wraps, and r.facing follows it so that normal turning resumes from
        // where the spin ended.
        obj->node.rotation.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(obj->node.rotation.y) + 0x1FFF);
        r.facing = static_cast<float>(static_cast<std::uint16_t>(obj->node.rotation.y));
        r.speed = 0.0f;
        return;
    }
    r.facing = TurnHalfway(r.facing, r.targetFacing);
    // The facing runs to 65535 but the node stores a signed 16-bit angle, so the value goes
    // through wider and unsigned types first: 49152 is stored as -16384.
    obj->node.rotation.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(r.facing)));
    // Both stun branches return before this point, so a runner that is still racing cannot set off
    // a trap while it is down.
    Mg06_CheckTrapHits(obj);
}

// Spends one item for a burst of speed and, if the pool has room, a trap where the runner stands.
// The caller has already checked that there is an item and that the runner is upright, on the
// ground and not finished.
void LayTrap(MgObj* obj, Mg06Runner& r) {
    Mg06Work& g = gMg06;
    r.dropCounter = 0;
    if (r.lapsRemaining < 2) {
        // With fewer than two laps left the speed jumps to the full topSpeed, past the rank's cap,
        // until the next Accelerate on the ground pulls it back. The burst of 0.9 is also strong
        // enough for Knocks, which the usual 0.27 is not.
        r.speed = g.topSpeed;
        r.burst = 0.9f * g.topSpeed;
    } else {
        r.burst = 0.27f * g.topSpeed;
    }
    // With every trap on the track the item is spent all the same.
    if (MgObj* trap = MgObj_Alloc(&g.trapPool, &Mg06_TrapUpdate)) {
        MgObj_SetModel(&trap->node, g.trapModel);
        const Vec3f& p = obj->node.position;
        trap->node.position = Vec3f{p.x, p.y + kRadius, p.z};
        trap->node.rotation.y = static_cast<std::int16_t>(0xC000);
        trap->node.scale = Vec3f{2.5f, 2.5f, 2.5f};
        trap->flags |= MG06_TRAP_ARMING;
        auto* record = static_cast<Mg06Trap*>(trap->extra);
        record->frame = 0;
        // The owner is exempt in Mg06_CheckTrapHits, so a runner does not trip over its own trap.
        record->owner = static_cast<std::uint8_t>(r.player);
        record->ownerLaps = static_cast<std::uint8_t>(r.lapsRemaining);
        record->zone = static_cast<std::uint8_t>(r.zone);
    }
    // Restarts the age that Mg06_UpdateRunner compares to clear the laid flag.
    obj->age = 0;
    obj->flags |= MG06_RUNNER_LAID;
    r.items -= 1;
    Mg06_HideIcon(r.player, r.items);
    PlayAt(MG06_SOUND_TRAP_LAID, r);
}

// ---- 4. traps ------------------------------------------------------------------------------------

void StartExpiring(MgObj* trap) {
    trap->flags = (trap->flags & ~(MG06_TRAP_ARMING | MG06_TRAP_ARMED)) | MG06_TRAP_EXPIRING;
    trap->age = 0;
}

// ---- 5. bumps, the island and the walls -----------------------------------------------------

bool Knocks(MgObj* a, MgObj* b, const Vec3f& towardB) {
    const float t = 0.45f * gMg06.topSpeed;
    const Mg06Runner& ra = RunnerOf(a);
    const Mg06Runner& rb = RunnerOf(b);
    const Vec3f da = Mg06_Motion(a);
    return ra.burst > t && da.x * towardB.x + da.z * towardB.z >= 0.0f && rb.burst < t &&
           (b->flags & MG06_RUNNER_KNOCKED) == 0;
}

void KnockOver(MgObj* b) {
    Mg06Runner& r = RunnerOf(b);
    r.stunFrames = Mg06_Frames(20);
    r.burst = 0.0f;
    b->flags |= MG06_RUNNER_KNOCKED;
    Vec3f m = Mg06_Motion(b);
    // Gravity comes off before the first move, so a runner that is not tripped climbs 37.12,
    // 27.84, 18.56 and 9.28, peaking at about 92.8 after four frames.
    m.y = kKnockHop;
    Mg06_SetMotion(b, m);
    PlayAt(MG06_SOUND_TRIP, r);
}

void SetVerticalSpeed(MgObj* obj, float vy) {
    Vec3f m = Mg06_Motion(obj);
    m.y = vy;
    Mg06_SetMotion(obj, m);
}

// Something stopped the runner: a short pause in steering that lasts longer the slower it ran.
void Blocked(MgObj* obj, const Mg06Runner& r) {
    const float top = gMg06.topSpeed;
    const float slowness = top != 0.0f ? 1.0f - r.speed / top : 1.0f;
    // The age starts part of the way to the limit that Mg06_UpdateRunner tests, and higher for a
    // slow runner. At 60 frames per second it starts at 0 at full speed, 1 at half speed and 2 at
    // a standstill, and the pause ends once it passes 2, so the faster runner waits longer.
    obj->age = static_cast<std::int32_t>(slowness * static_cast<float>(Mg06_Frames(2)));
    obj->flags |= MG06_RUNNER_BLOCKED;
}

// A runner that ran into an obstacle: the preset given (none: -1), or a little bounce once finished.
void Deflect(MgObj* obj, Mg06Runner& r, std::int32_t preset) {
    Blocked(obj, r);
    if ((obj->flags & MG06_RUNNER_FINISHED) != 0) {
        const Vec3f m = Mg06_Motion(obj);
        // Reversed and cut to a tenth, so a finished runner drifts back from the obstacle instead
        // of taking a racing direction.
        SetDirection(obj, m.x * -0.1f, m.z * -0.1f);
    } else if (preset >= 0 && preset < 4) {
        TakePreset(obj, r, preset);
    }
}

// Pushes the runner out of each island face it overlaps. The position is corrected in place, so
// later faces see the result of earlier ones.
void CollideFaces(MgObj* obj, Mg06Runner& r) {
    Vec3f& p = obj->node.position;
    for (const Mg06Face& face : gMg06IslandFaces) {
        const std::int32_t a = std::clamp(face.cornerA, 0, 3);
        const std::int32_t b = std::clamp(face.cornerB, 0, 3);
        const float ax = gMg06IslandCorners[a][0], az = gMg06IslandCorners[a][1];
        const float ex = gMg06IslandCorners[b][0] - ax, ez = gMg06IslandCorners[b][1] - az;
        const float length = std::sqrt(ex * ex + ez * ez);
        // Two equal corners give no direction, and the division below needs a length above zero.
        if (length <= 0.0f) {
            continue;
        }
        const float ux = ex / length, uz = ez / length;
        // The distance along the face from its first corner; beyond either end the face does not
        // apply and CollidePosts takes over.
        const float along = (p.x - ax) * ux + (p.z - az) * uz;
        if (along < 0.0f || along > length) {
            continue;
        }
        // The face's normal on the runner's side.
        float nx = -uz, nz = ux;
        float across = (p.x - ax) * nx + (p.z - az) * nz;
        if (across < 0.0f) {
            nx = -nx;
            nz = -nz;
            across = -across;
        }
        if (across >= kRadius) {
            continue;
        }
        // Moves the centre out to exactly one radius: at a distance of 20 the push is 3.2.
        p.x += nx * (kRadius - across);
        p.z += nz * (kRadius - across);
        const Vec3f m = Mg06_Motion(obj);
        // A runner already moving along the face or away from it is pushed out but keeps its
        // direction and gets no pause.
        if (m.x * nx + m.z * nz < 0.0f) {
            Deflect(obj, r, face.preset);
        }
    }
}

// Rounds off the island's corners by keeping the centre one radius away. It corrects the position
// alone, without deflecting the runner or pausing its steering.
void CollidePosts(MgObj* obj) {
    Vec3f& p = obj->node.position;
    for (const Mg06Post& post : gMg06IslandPosts) {
        const std::int32_t c = std::clamp(post.corner, 0, 3);
        const float cx = gMg06IslandCorners[c][0], cz = gMg06IslandCorners[c][1];
        const float dx = p.x - cx, dz = p.z - cz;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d >= kRadius) {
            continue;
        }
        // Exactly on the corner there is no direction to push along, so the post supplies one and
        // a division by zero is avoided.
        if (d == 0.0f) {
            p.x = cx + post.pushX * kRadius;
            p.z = cz + post.pushZ * kRadius;
        } else {
            p.x = cx + dx / d * kRadius;
            p.z = cz + dz / d * kRadius;
        }
    }
}

// Holds the runner inside the walls and, if it was heading into one, turns it along the race: down
// at the left wall, right at the bottom, up at the right, left at the top.
void CollideWalls(MgObj* obj, Mg06Runner& r) {
    Vec3f& p = obj->node.position;
    const Vec3f m = Mg06_Motion(obj);
    struct Wall {
        bool beyond;
        bool into;
        std::int32_t preset;
    };
    const Wall walls[] = {
        {p.x <= -kWallX, m.x < 0.0f, kDown},
        {p.x >= kWallX, m.x > 0.0f, kUp},
        {p.z <= -kWallZ, m.z < 0.0f, kLeft},
        {p.z >= kWallZ, m.z > 0.0f, kRight},
    };
    p.x = std::clamp(p.x, -kWallX, kWallX);
    p.z = std::clamp(p.z, -kWallZ, kWallZ);
    // The first match ends the search, so in a corner of the track the left or right wall decides
    // and the runner is deflected once.
    for (const Wall& wall : walls) {
        if (wall.beyond && wall.into) {
            Deflect(obj, r, wall.preset);
            return;
        }
    }
}

} // namespace

extern "C" {

// Converts a duration counted in sixtieths of a second to frames at the current rate, rounded to
// nearest: 175 stays 175 at 60 frames per second and becomes 146 at 50.
int32_t Mg06_Frames(int32_t n) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(n) * Video_GetFramesPerSecond() / 60.0));
}

// The lower the level, the further from the middle the offset may fall: up to 139.2 either way at
// level 0 and 46.4 at level 1. A draw of 0.25 at level 0 gives -69.6. Higher levels use 0 and draw
// no number.
void Mg06_DrawLaneOffset(Mg06Runner* r) {
    switch (Level()) {
    case 0:
        r->laneOffset = (Uniform() * 2.0f - 1.0f) * 139.2f;
        break;
    case 1:
        r->laneOffset = (Uniform() * 2.0f - 1.0f) * 46.4f;
        break;
    default:
        r->laneOffset = 0.0f;
        break;
    }
}

// At 60 frames per second the base is 175, which gives roughly 175 to 350 frames at level 0, 52 to
// 87 at level 1, 35 to 87 at level 2 and none above.
void Mg06_SetReactionDelay(Mg06Runner* r) {
    const auto base = static_cast<float>(Mg06_Frames(175));
    switch (Level()) {
    case 0:
        r->reactionDelay = static_cast<std::int32_t>(base * (1.0f + Uniform()));
        break;
    case 1:
        r->reactionDelay = static_cast<std::int32_t>(base * (0.3f + 0.2f * Uniform()));
        break;
    case 2:
        r->reactionDelay = static_cast<std::int32_t>(base * (0.2f + 0.3f * Uniform()));
        break;
    default:
        r->reactionDelay = 0;
        break;
    }
}

void Mg06_UpdateZone(MgObj* obj) {
    Mg06Runner& r = RunnerOf(obj);
    const ZoneRule rule = ZoneAt(obj->node.position.x, obj->node.position.z);
    if (rule.zone < 0) {
        return;
    }
    // Corner flags are added and not taken away here, so they gather the corners the runner has
    // been through.
    obj->flags |= rule.corner;
    // A new lane offset is drawn on a change of zone alone; drawing it every frame would make the
    // offset jump about.
    if (rule.zone != r.zone) {
        r.zone = rule.zone;
        Mg06_DrawLaneOffset(&r);
    }
}

// Reduces the d-pad to one of four directions and takes it if walls, zone and present motion
// allow. When nothing is left the runner carries on as it was.
void Mg06_Steer(MgObj* obj, uint32_t input) {
    if ((obj->flags & (MG06_RUNNER_BLOCKED | MG06_RUNNER_TRIPPED)) != 0) {
        return;
    }
    Mg06Runner& r = RunnerOf(obj);
    std::uint32_t dpad = input & MG06_INPUT_DPAD;
    dpad &= ~BlockedDirections(obj->node.position.x, obj->node.position.z);
    // The clamp keeps the table index valid if the runner's zone lies outside the table.
    dpad &= ~kZoneMasks[std::clamp(r.zone, 0, MG06_ZONES - 1)];
    std::int32_t preset = -1;
    // When two directions survive the masks the order here decides: up, down, left, then right, so
    // up with left steers up.
    if ((dpad & MG06_INPUT_UP) != 0) {
        preset = kUp;
    } else if ((dpad & MG06_INPUT_DOWN) != 0) {
        preset = kDown;
    } else if ((dpad & MG06_INPUT_LEFT) != 0) {
        preset = kLeft;
    } else if ((dpad & MG06_INPUT_RIGHT) != 0) {
        preset = kRight;
    }
    if (preset < 0) {
        return;
    }
    // No turning back by more than a right angle.
    const Vec3f m = Mg06_Motion(obj);
    const Mg06Preset& p = Preset(preset);
    if (m.x * p.dx + m.z * p.dz < 0.0f) {
        return;
    }
    TakePreset(obj, r, preset);
}

// Applies gravity, or lift while a racing runner is tripped and below kTripHeight. From the ground
// a trip gives heights of 34.8, 69.6 and 104.4, then gravity slows the climb to 129.92; sinking
// below 92.8 brings the lift back, so the runner hovers until the trip ends.
void Mg06_VerticalMotion(MgObj* obj) {
    Vec3f m = Mg06_Motion(obj);
    Vec3f& p = obj->node.position;
    const bool rising = (obj->flags & MG06_RUNNER_TRIPPED) != 0 && (obj->flags & MG06_RUNNER_FINISHED) == 0 &&
                        p.y < kTripHeight;
    m.y = rising ? std::min(m.y + kGravity, kTripRise) : m.y - kGravity;
    p.y += m.y;
    if (p.y < 0.0f) {
        p.y = 0.0f;
        // The runner rebounds with three quarters of its speed: -20 becomes 15. A rebound below
        // kGravity is used up by the next frame's subtraction, so the bouncing dies out and the
        // height stays at 0.
        m.y *= -0.75f;
    }
    Mg06_SetMotion(obj, m);
}

void Mg06_UpdateRunner(MgObj* obj, uint32_t input) {
    Mg06Work& g = gMg06;
    Mg06Runner& r = RunnerOf(obj);
    // Done first because the sounds played later in the frame take their position from here.
    MgCam_ProjectToScreenBytes(&g.camera, &obj->node.position, r.soundPosition);
    // With fewer than two laps left the dash counter is held at 1 instead of running out.
    if (r.lapsRemaining < 2) {
        r.dashFrames = 1;
    } else if (r.dashFrames > 0) {
        r.dashFrames -= 1;
    }
    // Saved before anything moves the runner, so the pair holds where this frame began.
    r.previousX = obj->node.position.x;
    r.previousZ = obj->node.position.z;
    StartBoost(obj, r, input);
    if ((obj->flags & MG06_RUNNER_BLOCKED) != 0 && obj->age > Mg06_Frames(2)) {
        obj->flags &= ~MG06_RUNNER_BLOCKED;
    }
    // The zone must be current before Accelerate, because steering masks its directions by it.
    Mg06_UpdateZone(obj);
    Accelerate(obj, r, (obj->flags & MG06_RUNNER_FINISHED) != 0 ? 0u : input);
    MoveAlong(obj, r.speed + r.burst);
    Mg06_VerticalMotion(obj);
    KnockedOrTripped(obj, r);
    // Read after KnockedOrTripped, which may have ended a knock or, through the trap check, begun
    // a trip in this same frame.
    const bool down = (obj->flags & (MG06_RUNNER_KNOCKED | MG06_RUNNER_TRIPPED)) != 0;
    const bool canLay = r.items > 0 && !down && OnGround(obj) && (obj->flags & MG06_RUNNER_FINISHED) == 0;
    obj->flags = canLay ? obj->flags | MG06_RUNNER_CAN_LAY : obj->flags & ~MG06_RUNNER_CAN_LAY;
    if (canLay && (input & MG06_INPUT_A) != 0) {
        LayTrap(obj, r);
    }
    if ((obj->flags & MG06_RUNNER_LAID) != 0 && obj->age > Mg06_Frames(8)) {
        obj->flags &= ~MG06_RUNNER_LAID;
    }
}

// Runs as the object's update, so it takes its trap from MgCurrentObj. The trap moves with a speed
// that fades by 5% a frame and goes through arming, armed and expiring, each stage timed from an
// age of 0.
void Mg06_TrapUpdate(void) {
    MgObj* trap = MgCurrentObj;
    if (trap == nullptr) {
        return;
    }
    auto* record = static_cast<Mg06Trap*>(trap->extra);
    record->frame += 1;
    Vec3f v = Mg06_Motion(trap);
    trap->node.position.x += v.x;
    trap->node.position.y += v.y;
    trap->node.position.z += v.z;
    v = Vec3f{v.x * 0.95f, v.y * 0.95f, v.z * 0.95f};
    Mg06_SetMotion(trap, v);
    // One stage change at most per call. At 60 frames per second the stages last 5, 175 and 10
    // frames by the age.
    if ((trap->flags & MG06_TRAP_ARMING) != 0 && trap->age >= Mg06_Frames(5)) {
        trap->flags = (trap->flags & ~MG06_TRAP_ARMING) | MG06_TRAP_ARMED;
        trap->age = 0;
    } else if ((trap->flags & MG06_TRAP_ARMED) != 0 && trap->age >= Mg06_Frames(175)) {
        StartExpiring(trap);
    } else if ((trap->flags & MG06_TRAP_EXPIRING) != 0 && trap->age >= Mg06_Frames(10)) {
        // Has to stay the last step, since the trap goes back to its pool here.
        MgObj_Free(&gMg06.trapPool, trap);
    }
}

void Mg06_ExpireAllTraps(void) {
    // StartExpiring changes flags and age but frees nothing, so the list holds still during the
    // walk. A trap already expiring starts its last stage again.
    for (MgObj* trap = gMg06.trapPool.head; trap != nullptr; trap = trap->next) {
        StartExpiring(trap);
    }
}

void Mg06_CheckTrapHits(MgObj* obj) {
    Mg06Runner& r = RunnerOf(obj);
    for (MgObj* trap = gMg06.trapPool.head; trap != nullptr; trap = trap->next) {
        const auto* record = static_cast<const Mg06Trap*>(trap->extra);
        if ((trap->flags & MG06_TRAP_ARMED) == 0 || record->owner == r.player) {
            continue;
        }
        const float dx = trap->node.position.x - obj->node.position.x;
        const float dz = trap->node.position.z - obj->node.position.z;
        // Height is left out, so a runner in mid-hop is caught too. The limit itself misses:
        // offsets of 18 and 24 give 900, which equals 30 squared.
        if (dx * dx + dz * dz >= kTrapReach * kTrapReach) {
            continue;
        }
        // The trap is spent before the runner's state is tested, so a finished runner uses it up
        // without falling. With several traps in reach the first one trips the runner and the rest
        // just expire.
        StartExpiring(trap);
        if ((obj->flags & (MG06_RUNNER_TRIPPED | MG06_RUNNER_FINISHED)) != 0) {
            continue;
        }
        r.burst = 0.0f;
        SetVerticalSpeed(obj, kTripRise);
        const std::int32_t stun = Mg06_Frames(20);
        const std::int32_t rank = RankIndex(r);
        // A higher rank recovers sooner: from 20 frames, rank 0 is down for 20, rank 1 for 14 and
        // the others for 8.
        r.stunFrames = rank == 0   ? stun
                       : rank == 1 ? static_cast<std::int32_t>(static_cast<float>(stun) * 0.7f)
                                   : static_cast<std::int32_t>(static_cast<float>(stun) * 0.4f);
        obj->flags |= MG06_RUNNER_TRIPPED;
        PlayAt(MG06_SOUND_TRIP, r);
    }
}

// Separates two overlapping runners and settles who is knocked over. It adds to the push fields
// and leaves the positions alone, so testing one pair does not shift a runner under the next.
void Mg06_Bump(MgObj* a, MgObj* b) {
    Mg06Runner& ra = RunnerOf(a);
    Mg06Runner& rb = RunnerOf(b);
    const Vec3f& pa = a->node.position;
    const Vec3f& pb = b->node.position;
    Vec3f d{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance >= kBumpDistance) {
        return;
    }
    // Runners on the very same spot have no direction between them, so a random level one is used,
    // which also avoids dividing by zero.
    if (distance == 0.0f) {
        const auto angle = static_cast<std::uint16_t>(Random_Next());
        d = Vec3f{Math_SinS(angle), 0.0f, Math_CosS(angle)};
    } else {
        d = Vec3f{d.x / distance, d.y / distance, d.z / distance};
    }
    // Each runner takes half of the overlap: at a distance of 40 both are pushed 3.2.
    const float half = (kBumpDistance - distance) / 2.0f;
    ra.pushX -= d.x * half;
    ra.pushY -= d.y * half;
    ra.pushZ -= d.z * half;
    rb.pushX += d.x * half;
    rb.pushY += d.y * half;
    rb.pushZ += d.z * half;
    if (Knocks(a, b, d)) {
        KnockOver(b);
    }
    if (Knocks(b, a, Vec3f{-d.x, -d.y, -d.z})) {
        KnockOver(a);
    }
    const bool aTripped = (a->flags & MG06_RUNNER_TRIPPED) != 0;
    const bool bTripped = (b->flags & MG06_RUNNER_TRIPPED) != 0;
    // When exactly one of the two is tripped, the touch sends that one upwards again.
    if (aTripped != bTripped) {
        SetVerticalSpeed(aTripped ? a : b, kTripRise);
    }
}

// Walls come last, so whatever the island pushed, the runner ends the pass within the track's
// limits. Places without a runner object are skipped.
void Mg06_CollideTrack(void) {
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        CollideFaces(obj, r);
        CollidePosts(obj);
        CollideWalls(obj, r);
    }
}

} // extern "C"
