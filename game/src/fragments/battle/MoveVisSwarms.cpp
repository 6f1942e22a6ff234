// Spiral swarms. Pools 2, 3 and 4 chain each point to its predecessor's state of the frame
// before; pool 5 does the same after orbiting the user; pool 1 hands its drawn vertex pairs down
// the chain instead. Pools 1 and 5 stop spawning and end 70 frames after the stage flag.

#include "game/fragments/battle/MoveVisSwarms.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Arctangent.h"
#include "game/core/GameMath.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/GameLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Moves pools of spirals and draws each as a head model with a ribbon of vertex pairs behind it. A
// reset prepares a pool, a spawn claims a free slot, and each frame an update ages and steps the
// active slots before a draw builds the display commands. Only the head point is steered; the
// points behind it replay its earlier frames, in the update for pools 2 to 5 and in the draw for
// pool 1, so both should run once a frame. Slots, pool states and tuning data are globals shared
// by all of these calls.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr std::uint64_t kPushMultiply = 0xDA380000u;
constexpr std::uint64_t kPop = 0xD8380002u;

// A view of one global pool: its slots, their number and how many points of each slot are used.
// The slots are not copied, so writes through it change the pool itself.
struct Pool {
    MoveVisSpiral* slots;
    int count;
    int points;
};

// Pools are numbered from 1; a number outside 1 to 4 gives pool 5.
Pool P(int n) {
    switch (n) {
    case 1:
        return {gMoveVisSpirals1, MOVEVIS_SPIRALS1, 10};
    case 2:
        return {gMoveVisSpirals2, MOVEVIS_SPIRALS2, 15};
    case 3:
        return {gMoveVisSpirals3, MOVEVIS_SPIRALS2, 15};
    case 4:
        return {gMoveVisSpirals4, MOVEVIS_SPIRALS2, 15};
    default:
        return {gMoveVisSpirals5, MOVEVIS_SPIRALS5, 10};
    }
}

const MoveVisSwarmData& D() {
    return gMoveVisSwarmData;
}

float Degrees(float radians) {
    return radians * 360.0f / kTwoPi;
}

// Clears every slot, which frees it and drops any running spiral. The scale is wiped too, so a
// value that must outlive the reset has to be written afterwards.
void Reset(int n) {
    const Pool p = P(n);
    for (int i = 0; i < p.count; ++i) {
        MoveVisSpiral& s = p.slots[i];
        s = MoveVisSpiral{};
        for (MoveVisSpiralPoint& point : s.points) {
            point.width = 1.0f;
        }
    }
}

// Gives the first free slot in array order, or null when the pool is full; the spawns then drop
// the request silently.
MoveVisSpiral* FreeSlot(int n) {
    const Pool p = P(n);
    for (int i = 0; i < p.count; ++i) {
        if (p.slots[i].active == 0) {
            return &p.slots[i];
        }
    }
    return nullptr;
}

// Picks one of 120 angles, 3 degrees apart, in radians: a remainder of 30 gives a quarter turn.
float RandomAngle() {
    return static_cast<float>(Random_LibNext() % 120u) * kTwoPi / 120.0f;
}

// The spawn of pools 2, 3 and 4; the velocity's height and depth scaled by the pool's factor.
MoveVisSpiral* SpawnChain(int n, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x,
                          float y, float z, float vx, float vy, float vz, float spin, float width,
                          float maxWidth, float scale) {
    // A reused slot keeps its old scale and mode, since neither is written here. Pool 2 depends on
    // that for its scale; pools 3, 4 and 5 set theirs after the call.
    MoveVisSpiral* s = FreeSlot(n);
    if (s == nullptr) {
        return nullptr;
    }
    s->active = 1;
    s->age = 0;
    s->lifetime = static_cast<std::int16_t>(lifetime);
    s->r = r, s->g = g, s->b = b;
    s->originX = x, s->originY = y, s->originZ = z;
    s->maxWidth = maxWidth;
    s->spin = spin;
    // A vx of 0 counts as positive. MoveVis_SpawnSpiral5 overwrites this with a direction taken
    // from its starting side.
    s->direction = vx >= 0.0f ? 1 : -1;
    for (int k = 0; k < MOVEVIS_SPIRAL_POINTS; ++k) {
        MoveVisSpiralPoint& p = s->points[k];
        // The fade runs along the chain: with an alpha of 150 the head gets 140, the next point
        // 130 and point 14 gets 0.
        p.alpha = static_cast<std::uint8_t>((14 - k) * alpha / 15);
        p.width = width;
        p.angle = RandomAngle();
        p.x = x, p.y = y, p.z = z;
        p.vx = vx, p.vy = vy * scale, p.vz = vz * scale;
    }
    return s;
}

// Every point saves its state; each point after the head takes its predecessor's saved state.
void FollowHead(MoveVisSpiral& s, int points) {
    // Point k ends up k steps behind the head, because the copy below reads where the predecessor
    // stood before this step. The order of the eight values must match those reads.
    for (int k = 0; k < points; ++k) {
        MoveVisSpiralPoint& p = s.points[k];
        const float state[8] = {p.width, p.angle, p.x, p.y, p.z, p.vx, p.vy, p.vz};
        std::memcpy(p.previous, state, sizeof state);
    }
    for (int k = 1; k < points; ++k) {
        MoveVisSpiralPoint& p = s.points[k];
        const float* q = s.points[k - 1].previous;
        // Alpha is not handed on, so the fade stays tied to the place in the chain.
        p.width = q[0], p.angle = q[1], p.x = q[2], p.y = q[3], p.z = q[4], p.vx = q[5], p.vy = q[6],
        p.vz = q[7];
    }
}

// Only the head grows; the other points inherit its width through FollowHead, so the ribbon is
// widest at the front. A width of 4 with a maxWidth of 9 goes 6, 8, 9 and stays there.
void Widen(MoveVisSpiral& s) {
    MoveVisSpiralPoint& h = s.points[0];
    h.width = std::min(h.width + 2.0f, s.maxWidth);
}

// Pushes vx toward 20 or -20. With direction 1 and a step of 2, a vx of -5 goes to -3, -1, 1, so a
// spiral launched the other way turns round.
void Steer(MoveVisSpiralPoint& h, int direction, float step) {
    h.vx = direction > 0 ? std::min(h.vx + step, 20.0f) : std::max(h.vx - step, -20.0f);
}

// Takes the angle in radians and turns a point at distance r on the z axis. Callers pass a and a
// plus half a turn to get the two edges of a ribbon.
void TurnRPY(float out[3], float a, float r) {
    FloatMatrix m;
    const float d = Degrees(a);
    Mtx_RotateRPYF(m, 90.0f, d, d);
    Mtx_TransformPointF(m, 0.0f, 0.0f, r, &out[0], &out[1], &out[2]);
}

// The head model: scale, turn, then the head's place; nothing without a model or room.
DisplayCommand* Head(DisplayCommand* cmd, const MoveVisSpiralPoint& h, float scale, float roll, float pitch,
                     float yaw, const DisplayCommand* model) {
    // The 3 covers the matrix, the call and the pop; another command here needs a larger count.
    auto* m = static_cast<FixedMatrix*>(MoveVis_Alloc(cmd, sizeof(FixedMatrix), 3));
    if (m == nullptr) {
        return cmd;
    }
    FloatMatrix s;
    FloatMatrix turn;
    FloatMatrix both;
    Mtx_ScaleF(s, scale, scale, scale);
    Mtx_RotateRPYF(turn, roll, pitch, yaw);
    Mtx_MulF(s, turn, both);
    // The place goes in after the multiplication, so neither scale nor turn affects it.
    both[3][0] = h.x, both[3][1] = h.y, both[3][2] = h.z;
    Mtx_FloatToFixed(both, m);
    Gfx_Put(&cmd, kPushMultiply, Game::PointerWord(Port_ResolveMatrix(Game::PointerWord(m))));
    cmd = MoveVis_EmitCall(cmd, model);
    Gfx_Put(&cmd, kPop, 64);
    return cmd;
}

// Heights are cut to whole numbers and those below 1 become 0, so a ribbon flattens on the plane y
// = 0 instead of passing under it: 3.7 gives 3, -5 gives 0.
void PutVertex(GfxVertex& v, float x, float y, float z, const MoveVisSpiral& s, std::uint8_t alpha) {
    v = GfxVertex{};
    v.x = static_cast<std::int16_t>(x);
    const auto height = static_cast<std::int16_t>(y);
    v.y = height < 1 ? 0 : height;
    v.z = static_cast<std::int16_t>(z);
    v.r = s.r, v.g = s.g, v.b = s.b, v.a = alpha;
}

// The strip of a chained pool: two vertices a point, offsets by the pool's turn.
DisplayCommand* Trail(DisplayCommand* cmd, MoveVisSpiral& s, int n, int points) {
    // For 15 points this makes 14 segments, 30 vertices and 29 commands: one material call, then a
    // vertex load and a triangle pair for each segment.
    const auto segments = static_cast<std::uint32_t>(points - 1);
    s.vertices = static_cast<GfxVertex*>(
        MoveVis_Alloc(cmd, static_cast<std::uint32_t>(points) * 2u * sizeof(GfxVertex), 1 + 2 * segments));
    if (s.vertices == nullptr) {
        return cmd;
    }
    for (int k = 0; k < points; ++k) {
        const MoveVisSpiralPoint& p = s.points[k];
        float o[2][3];
        for (int i = 0; i < 2; ++i) {
            const float a = p.angle + (i == 0 ? 0.0f : kPi);
            switch (n) {
            case 2:
                MoveVis_SpiralOffset2(o[i], a, p.width * s.scale);
                break;
            case 5:
                MoveVis_SpiralOffset5(o[i], a, p.width * s.scale);
                break;
            default:
                // Pools 3 and 4 come here and use the plain width; pools 2 and 5 also scale it by
                // a value taken from the attacker's size.
                MoveVis_SpiralOffset3(o[i], a, p.width);
                break;
            }
            PutVertex(s.vertices[2 * k + i], p.x + o[i][0], p.y + o[i][1], p.z + o[i][2], s, p.alpha);
        }
    }
    cmd = MoveVis_EmitCall(cmd, D().trailMaterial[n - 1]);
    for (std::uint32_t k = 0; k < segments; ++k) {
        // The window of four moves on by two, so each pair closes one quad and opens the next.
        cmd = MoveVis_EmitVertices(cmd, s.vertices + 2 * k, 4);
        cmd = MoveVis_EmitTri2(cmd, 0, 2, 1, 2, 3, 1);
    }
    return cmd;
}

DisplayCommand* TextureHeader(DisplayCommand* cmd, const void* texture) {
    static constexpr MoveVisBlockTexture kTexture = {0xFD900000u, 0xF5900000u, 0x07014050u,
                                                     0x070FF400u, 0xF5800400u, 0x00014050u};
    Gfx_Put(&cmd, Game::kPipeSync, 0);
    return MoveVis_EmitBlockTexture(cmd, &kTexture, texture);
}

// The pool state of pools 1 and 5; false when the update ends before stepping.
bool StepPoolState(MoveVisSpiralPool& pool) {
    // If the stage flag shows at counter 100, endFrame is 170: state 2 begins at 121 and blocks
    // new spawns, and the update ends at 171. Spawns still go through in state 1.
    ++pool.counter;
    if (pool.state == 0) {
        if (BattleVis_GetStage() == 1) {
            pool.endFrame = static_cast<std::uint16_t>(pool.counter + 70);
            pool.state = 1;
        }
    } else if (pool.state == 1) {
        if (pool.counter > pool.endFrame - 50) {
            pool.state = 2;
        }
    } else if (pool.counter > pool.endFrame) {
        return false;
    }
    return true;
}

// A spiral is stepped lifetime times and freed on the update after that. The result is 0 even for
// an empty pool, so a caller can't learn from it that the swarm is over.
int UpdateChained(int n, void (*step)(MoveVisSpiral*)) {
    const Pool p = P(n);
    for (int i = 0; i < p.count; ++i) {
        MoveVisSpiral& s = p.slots[i];
        if (s.active == 0) {
            continue;
        }
        if (++s.age > s.lifetime) {
            s.active = 0;
        } else {
            step(&s);
        }
    }
    return 0;
}

} // namespace

extern "C" {

MoveVisSpiral gMoveVisSpirals1[MOVEVIS_SPIRALS1];
MoveVisSpiral gMoveVisSpirals2[MOVEVIS_SPIRALS2];
MoveVisSpiral gMoveVisSpirals3[MOVEVIS_SPIRALS2];
MoveVisSpiral gMoveVisSpirals4[MOVEVIS_SPIRALS2];
MoveVisSpiral gMoveVisSpirals5[MOVEVIS_SPIRALS5];
MoveVisSpiralPool gMoveVisSpiralPool1;
MoveVisSpiralPool gMoveVisSpiralPool5;
MoveVisSwarmData gMoveVisSwarmData;

/* ---- Resets ---- */

void MoveVis_ResetSpirals1(void) {
    Reset(1);
    gMoveVisSpiralPool1 = MoveVisSpiralPool{};
}

void MoveVis_ResetSpirals2(void) {
    Reset(2);
    // Has to follow Reset, which clears the scale. MoveVis_SpawnSpiral2 multiplies its velocity by
    // this value, so the reset must come before the first spawn and again when the attacker's size
    // changes.
    const float scale = 0.75f * BattleVis_GetAttackerSize();
    for (MoveVisSpiral& s : gMoveVisSpirals2) {
        s.scale = scale;
    }
}

void MoveVis_ResetSpirals3(void) {
    Reset(3);
}

void MoveVis_ResetSpirals4(void) {
    Reset(4);
}

void MoveVis_ResetSpirals5(void) {
    Reset(5);
    gMoveVisSpiralPool5 = MoveVisSpiralPool{};
}

/* ---- Spawns ---- */

void MoveVis_SpawnSpiral1(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin) {
    if (gMoveVisSpiralPool1.state == 2) {
        return;
    }
    MoveVisSpiral* s = FreeSlot(1);
    if (s == nullptr) {
        return;
    }
    s->active = 1;
    s->mode = 0;
    s->age = 0;
    s->lifetime = static_cast<std::int16_t>(lifetime);
    s->r = r, s->g = g, s->b = b;
    s->scale = 0.5f * BattleVis_GetAttackerSize();
    s->spin = spin;
    // A spiral that starts at a positive x heads toward negative x; one that starts at 0 or below
    // heads the other way.
    s->direction = x > 0.0f ? -1 : 1;
    s->originX = x, s->originY = y, s->originZ = z;
    for (int k = 0; k < 10; ++k) {
        MoveVisSpiralPoint& p = s->points[k];
        p.index = static_cast<float>(k);
        // This pool uses ten points, so the fade is spread over ten: an alpha of 200 gives 180 at
        // the head and 0 at the last.
        p.alpha = static_cast<std::uint8_t>((9 - k) * alpha / 10);
        p.angle = RandomAngle();
        // The hover lowers the head by 1 on each of its eleven steps, so flight starts 24 above
        // the given y.
        p.x = x, p.y = y + 35.0f, p.z = z;
        p.vx = vx, p.vy = vy, p.vz = vz;
        p.hover[0] = 0.0f, p.hover[1] = -1.0f, p.hover[2] = 0.0f;
    }
}

void MoveVis_SpawnSpiral2(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth) {
    // Slot 0 can speak for all, since the reset gives every slot the same scale and no spawn of
    // this pool changes it.
    SpawnChain(2, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width, maxWidth,
               gMoveVisSpirals2[0].scale);
}

void MoveVis_SpawnSpiral3(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth) {
    if (MoveVisSpiral* s =
            SpawnChain(3, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width, maxWidth, 1.0f)) {
        s->scale = 0.09f;
    }
}

void MoveVis_SpawnSpiral4(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth) {
    // For this species the ribbon's widest size and the head model are halved, while the starting
    // width is passed on unchanged.
    const bool small = BattleVis_GetAttackerSpecies() == 13;
    if (MoveVisSpiral* s = SpawnChain(4, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width,
                                      small ? maxWidth / 2.0f : maxWidth, 1.0f)) {
        s->scale = small ? 0.08f : 0.16f;
    }
}

void MoveVis_SpawnSpiral5(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, int32_t mode,
                          float x, float y, float z, float vx, float vy, float vz, float spin, float width,
                          float maxWidth) {
    if (gMoveVisSpiralPool5.state == 2) {
        return;
    }
    const float radius = 0.5f * BattleVis_GetAttackerSize();
    // The start is lifted by 80 radii: an attacker size of 1 gives a radius of 0.5 and a lift of
    // 40.
    MoveVisSpiral* s = SpawnChain(5, r, g, b, alpha, lifetime, x, y + 80.0f * radius, z, vx, vy, vz, spin,
                                  width, maxWidth, 1.0f);
    if (s == nullptr) {
        return;
    }
    s->mode = static_cast<std::int16_t>(mode);
    s->scale = radius;
    s->direction = x > 0.0f ? -1 : 1;
    for (int k = 0; k < 10; ++k) {
        MoveVisSpiralPoint& p = s->points[k];
        // Replaces the 15-step fade SpawnChain wrote, as this pool uses ten points.
        p.alpha = static_cast<std::uint8_t>((9 - k) * alpha / 10);
        p.orbit[0] = 0.0f, p.orbit[1] = -2.0f * radius, p.orbit[2] = 0.0f;
    }
}

/* ---- Steps ---- */

void MoveVis_StepSpiral1(MoveVisSpiral* s) {
    MoveVisSpiralPoint& h = s->points[0];
    // The update raises the age before the step, so ages 1 to 11 hover, at twice the spin, and
    // flight begins at 12. Only the head moves here; MoveVis_DrawSpirals1 carries the trail along.
    if (s->mode == 0) {
        h.y += h.hover[1];
        h.angle += 2.0f * s->spin;
        if (s->age >= 11) {
            s->mode = 1;
        }
        return;
    }
    h.x += h.vx, h.y += h.vy, h.z += h.vz;
    h.angle += s->spin;
    Steer(h, s->direction, 2.0f);
}

void MoveVis_StepSpiral2(MoveVisSpiral* s) {
    // Must run before the head moves, so that point 1 takes the place the head is about to leave.
    // The other chained steps keep the same order.
    FollowHead(*s, 15);
    MoveVisSpiralPoint& h = s->points[0];
    const float y1 = h.y + h.vy;
    const float z1 = h.z + h.vz;
    h.angle += s->spin;
    h.x += h.vx;
    // Pushes against the starting direction, the reverse of Steer: a vx of 6 goes 4.5, 3, 1.5, 0
    // and on down to -20, so the spiral swings back.
    h.vx = s->direction < 0 ? std::min(h.vx + 1.5f, 20.0f) : std::max(h.vx - 1.5f, -20.0f);
    const float dy = s->originY - y1;
    const float dz = s->originZ - z1;
    const float age = static_cast<float>(s->age);
    const float pull = s->age <= 14 ? 0.03f * (15.0f - age) / 15.0f : 0.03f;
    // The direct correction toward the origin's y and z grows from 0.01 at age 1 to 0.14 at age
    // 14, then stays at 0.15, so the spiral can leave its line before it is drawn back.
    const float place = s->age <= 14 ? 0.15f * age / 15.0f : 0.15f;
    h.vy += pull * dy, h.vz += pull * dz;
    h.y = y1 + place * dy, h.z = z1 + place * dz;
    Widen(*s);
}

void MoveVis_StepSpiral3(MoveVisSpiral* s) {
    FollowHead(*s, 15);
    MoveVisSpiralPoint& h = s->points[0];
    h.angle += s->spin;
    h.x += h.vx;
    h.z += h.vz;
    Steer(h, s->direction, 0.4f);
    // u is where vy alone would take the head, and the error e is measured from there. Only y is
    // held to the origin in this pool; z drifts at a constant vz.
    const float u = h.y + h.vy;
    const float e = s->originY - u;
    const float age = static_cast<float>(s->age);
    const float pull = s->age <= 9 ? 0.01f * (10.0f - age) / 10.0f : 0.01f;
    const float place = s->age <= 9 ? 0.07f * age / 10.0f : 0.07f;
    h.vy += pull * e;
    h.y = u + place * e;
    // Uses the vy just corrected and converts the angle to degrees, about 90 for 16384.
    // MoveVis_DrawSpirals3 passes it to the head model as yaw.
    s->heading = static_cast<float>(Math_Atan2S(h.vx, h.vy)) * 360.0f / 65535.0f;
    Widen(*s);
}

// Free flight: vy and vz stay as spawned, and only vx changes, toward 20 or -20.
void MoveVis_StepSpiral4(MoveVisSpiral* s) {
    FollowHead(*s, 15);
    MoveVisSpiralPoint& h = s->points[0];
    h.angle += s->spin;
    h.x += h.vx, h.y += h.vy, h.z += h.vz;
    Steer(h, s->direction, 0.4f);
    Widen(*s);
}

void MoveVis_StepSpiral5(MoveVisSpiral* s) {
    FollowHead(*s, 10);
    MoveVisSpiralPoint& h = s->points[0];
    h.angle += s->spin;
    if (s->mode == 0) {
        h.x += h.orbit[0], h.y += h.orbit[1], h.z += h.orbit[2];
        // orbit acts as a velocity whose x and z parts turn with the angle. Its y part never
        // changes, so the spiral sinks evenly by twice its scale each frame while it circles.
        h.orbit[0] += port_sinf(h.angle) * s->scale;
        h.orbit[2] += port_cosf(h.angle) * s->scale;
        if (s->age >= 21) {
            s->mode = 1;
            // The age starts again, so the lifetime counts from the launch and not from the spawn.
            s->age = 0;
            Vec3f t{};
            BattleVis_GetTargetGroundPoint(&t);
            t.y = std::max(t.y, 0.0f);
            const float dx = MeshFx_AbsF(t.x - h.x);
            // 20 is the top speed Steer allows, so dx / 20 is the number of frames to the target
            // at full speed. A drop of 30 over a dx of 200 gives a vy of -3. A dx of 0 would
            // divide by zero, so the head then flies level.
            h.vy = dx != 0.0f ? (t.y - h.y) * 20.0f / dx : 0.0f;
        }
    } else {
        h.x += h.vx, h.y += h.vy, h.z += h.vz;
        Steer(h, s->direction, 2.0f);
    }
    Widen(*s);
}

/* ---- Updates ---- */

int32_t MoveVis_UpdateSpirals1(void) {
    if (!StepPoolState(gMoveVisSpiralPool1)) {
        return -1;
    }
    int stepped = 0;
    for (MoveVisSpiral& s : gMoveVisSpirals1) {
        if (s.active == 0) {
            continue;
        }
        // The ten extra frames make up for nearly all of the hover: a lifetime of 30 gives 40
        // steps, 11 hovering and 29 in flight.
        if (++s.age > s.lifetime + 10) {
            s.active = 0;
        } else {
            MoveVis_StepSpiral1(&s);
            ++stepped;
        }
    }
    // An empty pool reports its end at once, so a caller that stops on -1 needs a spawn before the
    // first update.
    return stepped == 0 ? -1 : 0;
}

int32_t MoveVis_UpdateSpirals2(void) {
    return UpdateChained(2, &MoveVis_StepSpiral2);
}

int32_t MoveVis_UpdateSpirals3(void) {
    return UpdateChained(3, &MoveVis_StepSpiral3);
}

int32_t MoveVis_UpdateSpirals4(void) {
    return UpdateChained(4, &MoveVis_StepSpiral4);
}

int32_t MoveVis_UpdateSpirals5(void) {
    if (!StepPoolState(gMoveVisSpiralPool5)) {
        return -1;
    }
    for (MoveVisSpiral& s : gMoveVisSpirals5) {
        if (s.active == 0) {
            continue;
        }
        ++s.age;
        // An orbiting spiral is never freed by its age.
        if (s.mode == 1 && s.age > s.lifetime) {
            s.active = 0;
        } else {
            MoveVis_StepSpiral5(&s);
        }
    }
    // Unlike pool 1, an empty pool does not end this update; only the pool state does.
    return 0;
}

/* ---- Draws ---- */

DisplayCommand* MoveVis_DrawSpirals1(DisplayCommand* cmd) {
    cmd = TextureHeader(cmd, D().texture[0]);
    for (MoveVisSpiral& s : gMoveVisSpirals1) {
        if (s.active == 0) {
            continue;
        }
        MoveVisSpiralPoint& h = s.points[0];
        cmd = Head(cmd, h, s.scale, 90.0f, Degrees(h.angle), s.mode == 1 ? Degrees(h.angle) : 0.0f,
                   D().headModel[0]);
        // Ten pairs need 20 vertices, and nine segments of three commands need 27. Without room
        // the slot also skips the hand-down below, so its trail stands still for that frame.
        s.vertices = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, 20 * sizeof(GfxVertex), 27));
        if (s.vertices == nullptr) {
            continue;
        }
        float o[2][3];
        MoveVis_SpiralOffset1(o[0], h.angle, 8.0f * s.scale);
        MoveVis_SpiralOffset1(o[1], h.angle + kPi, 8.0f * s.scale);
        // Each point takes over the pair its predecessor was drawn with a frame before.
        for (int k = 9; k >= 1; --k) {
            MoveVisSpiralPoint& p = s.points[k];
            // A new spiral has no pairs to hand down, and its slot may still hold those of an
            // earlier one. Both vertices of a point get the same place, so the ribbon starts
            // without width.
            if (s.age <= 1) {
                for (GfxVertex& v : p.last) {
                    PutVertex(v, p.x + o[1][0], p.y + o[1][1], p.z + o[1][2], s, p.alpha);
                }
            } else {
                for (int i = 0; i < 2; ++i) {
                    p.last[i] = s.points[k - 1].last[i];
                    p.last[i].a = p.alpha;
                }
            }
        }
        // The head's new pair is written last, after point 1 has taken the old one.
        for (int i = 0; i < 2; ++i) {
            PutVertex(h.last[i], h.x + o[i][0], h.y + o[i][1], h.z + o[i][2], s, h.alpha);
        }
        for (int k = 0; k < 10; ++k) {
            s.vertices[2 * k] = s.points[k].last[0];
            s.vertices[2 * k + 1] = s.points[k].last[1];
        }
        // The pairs are kept up to date during the hover although no ribbon is emitted, so its
        // history is ready at launch.
        if (s.mode != 1) {
            continue;
        }
        for (int k = 0; k < 9; ++k) {
            cmd = MoveVis_EmitCall(cmd, D().trailMaterial[0]);
            cmd = MoveVis_EmitVertices(cmd, s.vertices + 2 * k, 4);
            cmd = MoveVis_EmitTri2(cmd, 0, 1, 2, 1, 3, 2);
        }
    }
    return cmd;
}

DisplayCommand* MoveVis_DrawSpirals2(DisplayCommand* cmd) {
    cmd = TextureHeader(cmd, D().texture[1]);
    for (MoveVisSpiral& s : gMoveVisSpirals2) {
        if (s.active == 0) {
            continue;
        }
        const MoveVisSpiralPoint& h = s.points[0];
        // At or below y = 0 the head model is left out, but the ribbon is still drawn, flattened
        // by PutVertex.
        if (h.y > 0.0f) {
            const float d = static_cast<float>(s.direction);
            // The direction mirrors the roll and flips the model: the pitch is 180 for 1 and 0 for
            // -1. Pool 4 has these the other way round, which fits its spirals keeping their
            // direction while these turn back.
            cmd = Head(cmd, h, s.scale, d * (h.angle * -360.0f) / kTwoPi, d * 90.0f + 90.0f, 0.0f,
                       D().headModel[1]);
        }
        cmd = Trail(cmd, s, 2, 15);
    }
    return cmd;
}

DisplayCommand* MoveVis_DrawSpirals3(DisplayCommand* cmd) {
    for (MoveVisSpiral& s : gMoveVisSpirals3) {
        if (s.active == 0) {
            continue;
        }
        const MoveVisSpiralPoint& h = s.points[0];
        if (h.y > 0.0f) {
            const float d = static_cast<float>(s.direction);
            cmd = Head(cmd, h, s.scale, d * (h.angle * -360.0f) / kTwoPi, 0.0f, s.heading, D().headModel[2]);
        }
        cmd = Trail(cmd, s, 3, 15);
    }
    return cmd;
}

DisplayCommand* MoveVis_DrawSpirals4(DisplayCommand* cmd) {
    for (MoveVisSpiral& s : gMoveVisSpirals4) {
        if (s.active == 0) {
            continue;
        }
        const MoveVisSpiralPoint& h = s.points[0];
        if (h.y > 0.0f) {
            const float d = static_cast<float>(s.direction);
            cmd = Head(cmd, h, s.scale, d * (h.angle * -360.0f) / kTwoPi, 90.0f - d * 90.0f, 0.0f,
                       D().headModel[3]);
        }
        cmd = Trail(cmd, s, 4, 15);
    }
    return cmd;
}

DisplayCommand* MoveVis_DrawSpirals5(DisplayCommand* cmd, uint32_t texture) {
    // The bound check keeps the lookup inside the table; an index past its end passes a null image
    // on.
    const void* image = texture < EFFECT_MODEL_ENTRIES ? gEffectModelTable[texture] : nullptr;
    static constexpr MoveVisBlockTexture kTexture = {0xFD100000u, 0xF5100000u, 0x07094250u,
                                                     0x073FF100u, 0xF5101000u, 0x00094250u};
    cmd = MoveVis_EmitBlockTexture(cmd, &kTexture, image);
    for (MoveVisSpiral& s : gMoveVisSpirals5) {
        if (s.active == 0) {
            continue;
        }
        const MoveVisSpiralPoint& h = s.points[0];
        if (h.y > 0.0f) {
            cmd = Head(cmd, h, s.scale, 90.0f, Degrees(h.angle), Degrees(h.angle), D().headModel[4]);
        }
        cmd = Trail(cmd, s, 5, 10);
    }
    return cmd;
}

void MoveVis_SpiralOffset1(float out[3], float a, float r) {
    TurnRPY(out, a, r);
}

void MoveVis_SpiralOffset2(float out[3], float a, float r) {
    MoveVis_TurnAboutX(out, a, r);
}

void MoveVis_SpiralOffset3(float out[3], float a, float r) {
    MoveVis_TurnAboutX(out, a, r);
}

// Makes the same turn as MoveVis_SpiralOffset3, which is the one Trail calls for pool 4, so
// changing this function alone leaves that pool's ribbon as it is.
void MoveVis_SpiralOffset4(float out[3], float a, float r) {
    MoveVis_TurnAboutX(out, a, r);
}

void MoveVis_SpiralOffset5(float out[3], float a, float r) {
    TurnRPY(out, a, r);
}

} // extern "C"
