// Ribbon trails and their puff groups. A ribbon's 20 points leave the same start one frame apart
// and fly on; the draw builds one vertex array a ribbon for its cross-section and joins
// neighbouring points into strips or closed tubes, the inside of a tube before its outside.

#include "game/fragments/battle/MoveVisRibbons.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/GameMath.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/graphics/MeshEffects.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/GameLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Keeps a fixed pool of ribbons and a pool of puff groups, and turns both into display commands
// anew for each frame. MoveVis_ResetRibbons comes first, since it empties the pool and gives the
// ribbons their common puff group; spawns then fill idle slots, MoveVis_UpdateRibbons moves the
// points, and MoveVis_DrawRibbons builds vertices and emits them. A ribbon's type decides its
// motion in Step, its cross-section in BuildVertices and its triangles in Segments, so these have
// to agree. Type 5 ribbons shed puffs while their vertices are being built, so drawing changes
// state and uses up random numbers too.
constexpr float kTwoPi = 6.2831854820251465f;
constexpr float kPi = 3.1415927f;
// These commands clear bits through the first word and set them through the second. kCullClear
// removes both culling bits, 0x600 together; kCullSet removes none and adds the bits it is given.
constexpr std::uint64_t kCullClear = 0xD9FFF9FFu;
constexpr std::uint64_t kCullSet = 0xD9FFFFFFu;
constexpr std::uint64_t kCullFront = 0x200u;
constexpr std::uint64_t kCullBack = 0x400u;
constexpr int kSegments = MOVEVIS_RIBBON_POINTS - 1;

MoveVisRibbonData& D() {
    return gMoveVisRibbonData;
}

// Size of one point's cross-section: a triangle for types 1 and 3, a hexagon for 4, three arms of
// three for 5, and otherwise the two edges of a flat strip. Allocation, vertex building and vertex
// loading all rely on this stride.
int VerticesPerPoint(int type) {
    switch (type) {
    case 1:
    case 3:
        return 3;
    case 4:
        return 6;
    case 5:
        return 9;
    default:
        return 2;
    }
}

float Wave(std::int32_t n, std::int32_t k) {
    // The sine at step n of a wave that repeats every k steps; k must not be 0. With n = 5 and k =
    // 4 the remainder is 1, a quarter turn, so the result is 1.
    return port_sinf(static_cast<float>(n % k) * kTwoPi / static_cast<float>(k));
}

MoveVisRibbon* FreeRibbon() {
    for (MoveVisRibbon& r : gMoveVisRibbons) {
        if (r.active == 0) {
            return &r;
        }
    }
    return nullptr;
}

// Takes the first idle slot and puts all its points at the start position, or returns null when
// the pool is full. The environment colour and the puff group are not touched here, so the slot
// keeps its earlier ones unless the caller sets them.
MoveVisRibbon* Spawn(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x,
                     float y, float z, float vx, float vy, float vz, float spin, float width,
                     float maxWidth) {
    MoveVisRibbon* s = FreeRibbon();
    if (s == nullptr) {
        return nullptr;
    }
    s->active = 1;
    s->age = 0;
    s->lifetime = static_cast<std::uint16_t>(lifetime);
    s->type = static_cast<std::uint16_t>(type);
    s->primR = r, s->primG = g, s->primB = b, s->primA = alpha;
    s->maxWidth = maxWidth;
    s->spin = spin;
    for (int k = 0; k < MOVEVIS_RIBBON_POINTS; ++k) {
        MoveVisRibbonPoint& p = s->points[k];
        // Point k waits k steps before it moves, which is what draws the ribbon out into a trail.
        p.delay = static_cast<float>(k);
        p.width = width;
        p.angle = 0.0f;
        p.x = x, p.y = y, p.z = z;
        p.vx = vx, p.vy = vy, p.vz = vz;
        // The head is opaque and the rest fades towards the tail: with alpha 200, point 1 gets 18
        // * 200 / 20 = 180 and point 19 gets 0.
        p.alpha = k == 0 ? 255 : static_cast<std::uint8_t>((19 - k) * alpha / 20);
    }
    return s;
}

// The four numbers every wave spawn draws, in their order.
struct WaveDraw {
    std::int32_t r1, k1, r2, k2, k3;
};

WaveDraw DrawWave() {
    WaveDraw w{};
    // Separate statements keep the random draws in a fixed order. The phases fall in 2 to 21 and
    // the short periods in 4 to 13.
    w.r1 = static_cast<std::int32_t>(Random_LibNext() % 20u) + 2;
    w.k1 = static_cast<std::int32_t>(Random_LibNext() % 10u) + 4;
    w.r2 = static_cast<std::int32_t>(Random_LibNext() % 20u) + 2;
    // One draw feeds both periods, so k3 is k2 + 20 every time and lies between 24 and 33.
    const std::uint32_t h = Random_LibNext();
    w.k2 = static_cast<std::int32_t>(h % 10u) + 4;
    w.k3 = static_cast<std::int32_t>(h % 10u) + 24;
    return w;
}

// Every odd point starts half a step ahead.
void HalfStepAhead(MoveVisRibbon* s) {
    for (int i = 0; i < MOVEVIS_RIBBON_POINTS; ++i) {
        // The fraction is 0.5 for odd points and 0 for even ones, so with vx = 4 every odd point
        // moves 2 ahead. Types 1, 2 and 3 lose this at their first step, where waiting points are
        // put back on the user's origin.
        const float half = static_cast<float>(i) * 0.5f;
        s->points[i].x += (half - std::floor(half)) * s->points[i].vx;
    }
}

void SetWaveColours(MoveVisRibbon* s, uint8_t alpha) {
    // Replaces the fade that Spawn laid along the points with one even alpha.
    for (MoveVisRibbonPoint& p : s->points) {
        p.alpha = alpha;
    }
}

// The two velocity waves: the strong one bends the height (first) or the depth (second), the weak
// one the other.
void SpawnWaveVelocity(bool second, int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha,
                       uint8_t envR, uint8_t envG, uint8_t envB, float maxWidth, int32_t lifetime, float x,
                       float y, float z, float vx, float vy, float vz, float spin, float width) {
    MoveVisRibbon* s = Spawn(type, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width, maxWidth);
    if (s == nullptr) {
        return;
    }
    s->envR = envR, s->envG = envG, s->envB = envB;
    SetWaveColours(s, alpha);
    const WaveDraw w = DrawWave();
    for (int i = 0; i < MOVEVIS_RIBBON_POINTS; ++i) {
        MoveVisRibbonPoint& p = s->points[i];
        // The product of a long and a short wave gives a ripple whose strength swells and sinks
        // along the ribbon, by at most 2 or 2.5. The weak wave adds at most 0.5 on the other axis.
        const float strong = (second ? 2.5f : 2.0f) * Wave(w.r2 + i, w.k3) * Wave(w.r1 + i, w.k1);
        const float weak = 0.5f * Wave(w.r2 + i, w.k2);
        (second ? p.vz : p.vy) += strong;
        (second ? p.vy : p.vz) += weak;
    }
    HalfStepAhead(s);
}

// Moves one ribbon by a frame. A point whose delay is not used up only counts down. While waiting,
// it stays at its spawn position for types 0, 4 and 5, but follows the user's current origin for
// the others.
void Step(MoveVisRibbon& s) {
    Vec3f u{};
    BattleVis_GetUserOrigin(&u);
    for (MoveVisRibbonPoint& p : s.points) {
        switch (s.type) {
        case 0:
        case 4:
        case 5:
            if (p.delay > 0.0f) {
                p.delay -= 1.0f;
                break;
            }
            p.z += p.vz;
            p.x += p.vx;
            p.y += p.vy;
            // The width grows by 1 a step up to maxWidth; a point that starts wider drops to
            // maxWidth at its first moving step.
            p.width = std::min(p.width + 1.0f, s.maxWidth);
            p.angle += s.spin;
            break;
        case 2:
            if (p.delay > 0.0f) {
                p.x = u.x, p.y = u.y, p.z = u.z;
                p.delay -= 1.0f;
                break;
            }
            p.angle += s.spin;
            p.x += p.vx, p.y += p.vy, p.z += p.vz;
            // Sideways speed is braked by 0.1 a step until it is within 1 either way, so 3 takes
            // about 20 steps. The fall gains 0.2 a step down to -1, and a point that reaches
            // height 0 slides along it. The width of this type does not grow.
            if (p.vx > 1.0f) {
                p.vx -= 0.1f;
            } else if (p.vx < -1.0f) {
                p.vx += 0.1f;
            }
            p.vy = std::max(p.vy - 0.2f, -1.0f);
            if (p.y < 0.0f) {
                p.y = 0.0f;
            }
            break;
        default:
            if (p.delay > 0.0f) {
                p.x = u.x, p.y = u.y, p.z = u.z;
                p.delay -= 1.0f;
                break;
            }
            p.x += p.vx;
            // Height and depth follow the user at every step, so these ribbons stretch along x
            // only and vy and vz have no effect.
            p.y = u.y;
            p.z = u.z;
            p.width = std::min(p.width + 1.0f, s.maxWidth);
            p.angle += s.spin;
            break;
        }
    }
}

void Place(GfxVertex& v, const MoveVisRibbonPoint& p, const float* o) {
    // The casts drop the fraction, and the sum has to fit into 16 bits.
    v.x = static_cast<std::int16_t>(p.x + o[0]);
    v.y = static_cast<std::int16_t>(p.y + o[1]);
    v.z = static_cast<std::int16_t>(p.z + o[2]);
    v.flag = 0;
}

void Colour(GfxVertex& v, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    v.r = r, v.g = g, v.b = b, v.a = a;
}

void BuildVertices(MoveVisRibbon& s, GfxVertex* out) {
    const int n = VerticesPerPoint(s.type);
    for (int k = 0; k < MOVEVIS_RIBBON_POINTS; ++k) {
        const MoveVisRibbonPoint& p = s.points[k];
        GfxVertex* v = out + n * k;
        // For triangles and strips, the corners of a waiting point all use the same offset, so its
        // cross-section shrinks to one spot and a segment between two waiting points has hardly
        // any area to show.
        const bool waiting = p.delay > 0.0f;
        float o[3];
        switch (s.type) {
        case 1:
        case 3: {
            static constexpr std::uint8_t kCorners[3][3] = {{255, 64, 64}, {0, 160, 255}, {255, 255, 0}};
            const float turns[3] = {0.0f, 2.0943952f, 4.1887903f};
            MoveVis_RibbonOffset(o, p.angle, p.width);
            for (int j = 0; j < 3; ++j) {
                if (j > 0 && !waiting) {
                    MoveVis_RibbonOffset(o, p.angle + turns[j], p.width);
                }
                Place(v[j], p, o);
                if (s.type == 1) {
                    Colour(v[j], kCorners[j][0], kCorners[j][1], kCorners[j][2], p.alpha);
                } else {
                    Colour(v[j], s.primR, s.primG, s.primB, p.alpha);
                }
            }
            break;
        }
        case 4:
            for (int d = 0; d < 6; ++d) {
                // Six corners 60 degrees apart. The alpha is a fixed 100, so the fade along the
                // points does not show on this type.
                MoveVis_RibbonOffset(o, p.angle + static_cast<float>(d) * kPi / 3.0f, p.width);
                Place(v[d], p, o);
                Colour(v[d], s.primR, s.primG, s.primB, 100);
            }
            break;
        case 5:
            for (int arm = 0; arm < 3; ++arm) {
                const float armAngle = static_cast<float>(arm) * 6.2831855f / 3.0f;
                std::uint8_t c[3];
                for (int ch = 0; ch < 3; ++ch) {
                    // Blends from white at alpha 255 to the arm's own colour at alpha 0, so the
                    // head is white. With alpha 180 and an arm value of 100 the result is (180 *
                    // 255 + 75 * 100) / 255 = 209. The colour table holds one channel per row,
                    // with a stride of 4.
                    c[ch] = static_cast<std::uint8_t>(
                        (p.alpha * 255 + (255 - p.alpha) * D().armColours[4 * ch + arm]) / 255);
                }
                for (int m = 0; m < 3; ++m) {
                    // The arms stand 120 degrees apart, and the three corners of an arm 30 degrees
                    // apart, each with its own share of the width.
                    MoveVis_RibbonOffset(o, p.angle + armAngle + static_cast<float>(m) * 6.2831855f / 12.0f,
                                         D().radiusFactors[m] * p.width);
                    GfxVertex& w = v[3 * arm + m];
                    Place(w, p, o);
                    Colour(w, c[0], c[1], c[2], p.alpha);
                    // The left test spares the random draw for the other corners. That leaves one
                    // draw per arm and point, 60 a frame for one ribbon, each with a 1 in 100
                    // chance of a puff at this corner.
                    if (m == 0 && Random_LibNext() % 100u == 0u) {
                        MoveVis_SpawnPuff(s.puffGroup, 10, p.x + o[0], p.y + o[1], p.z + o[2], 0.75f);
                    }
                }
            }
            break;
        default:
            MoveVis_RibbonOffset(o, p.angle, p.width);
            Place(v[0], p, o);
            if (!waiting) {
                MoveVis_RibbonOffset(o, p.angle + kPi, p.width);
            }
            Place(v[1], p, o);
            // The texture runs along the strip by 256 per point, up to 4864 at the last one, which
            // still fits into 16 bits.
            v[0].s = v[1].s = static_cast<std::int16_t>(256 * k);
            v[0].t = 0;
            v[1].t = 512;
            break;
        }
    }
}

DisplayCommand* TubeHeader(DisplayCommand* cmd, std::uint64_t cull) {
    cmd = MoveVis_EmitCall(cmd, D().tubeMaterial);
    // Clearing both bits before setting one makes this pass's culling replace that of the pass
    // before, not add to it.
    Gfx_Put(&cmd, kCullClear, 0);
    Gfx_Put(&cmd, kCullSet, cull);
    return cmd;
}

// Emits one pass over the 19 segments. Each loads two neighbouring points at once: slots 0 to n -
// 1 hold point k, and the next n hold point k + 1. A corner and its partner are therefore n slots
// apart, as in triangle 0, 3, 1 for n = 3.
DisplayCommand* Segments(DisplayCommand* cmd, const MoveVisRibbon& s, std::uint64_t cull) {
    const int n = VerticesPerPoint(s.type);
    for (int k = 0; k < kSegments; ++k) {
        const GfxVertex* v = s.vertices + n * k;
        switch (s.type) {
        case 1:
        case 3:
            cmd = TubeHeader(cmd, cull);
            cmd = MoveVis_EmitVertices(cmd, v, 6);
            cmd = MoveVis_EmitTri2(cmd, 0, 3, 1, 1, 3, 4);
            cmd = MoveVis_EmitTri2(cmd, 1, 4, 2, 2, 4, 5);
            cmd = MoveVis_EmitTri2(cmd, 2, 5, 0, 0, 5, 3);
            break;
        case 4:
            cmd = TubeHeader(cmd, cull);
            cmd = MoveVis_EmitVertices(cmd, v, 12);
            for (int d = 0; d < 5; ++d) {
                cmd = MoveVis_EmitTri2(cmd, d, d + 6, d + 1, d + 1, d + 6, d + 7);
            }
            // The last side closes the ring, joining corners 5 and 11 back to 0 and 6.
            cmd = MoveVis_EmitTri2(cmd, 5, 11, 0, 0, 11, 6);
            break;
        case 5:
            cmd = TubeHeader(cmd, cull);
            cmd = MoveVis_EmitVertices(cmd, v, 18);
            for (int arm = 0; arm < 3; ++arm) {
                const int b = 3 * arm;
                // Each arm is a closed three-sided tube of its own. Its corners in the next point
                // lie 9 slots further on.
                cmd = MoveVis_EmitTri2(cmd, b, b + 9, b + 1, b + 1, b + 9, b + 10);
                cmd = MoveVis_EmitTri2(cmd, b + 1, b + 10, b + 2, b + 2, b + 10, b + 11);
                cmd = MoveVis_EmitTri2(cmd, b + 2, b + 11, b, b, b + 11, b + 9);
            }
            break;
        default:
            // A strip has no inside, so it is emitted in the first pass only; the second would
            // draw it twice.
            if (cull == kCullBack) {
                return cmd;
            }
            cmd = MoveVis_EmitCall(cmd, D().stripMaterial);
            // Strips get their colours through these two commands, since BuildVertices writes no
            // vertex colours for them.
            Gfx_Put(&cmd, 0xFA000000u, Game::Rgba(s.primR, s.primG, s.primB, s.primA));
            Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(s.envR, s.envG, s.envB, 0));
            cmd = MoveVis_EmitVertices(cmd, v, 4);
            cmd = MoveVis_EmitTri2(cmd, 0, 2, 1, 2, 3, 1);
            break;
        }
    }
    return cmd;
}

// Commands of one ribbon at most: two passes of 19 segments of up to 13 commands, and the cap.
constexpr std::uint32_t kRibbonCommands = 2 * kSegments * 13 + 6;

} // namespace

extern "C" {

MoveVisRibbon gMoveVisRibbons[MOVEVIS_RIBBONS];
MoveVisPuffGroup gMoveVisPuffGroups[MOVEVIS_PUFF_GROUPS];
MoveVisRibbonData gMoveVisRibbonData;

int16_t MoveVis_ResetRibbons(void) {
    // One group serves the whole pool. If none is free this is -1, which the puff functions accept
    // and ignore, so ribbons work without puffs. The group stays claimed until
    // MoveVis_FreePuffGroups.
    const std::int16_t group = MoveVis_ClaimPuffGroup();
    for (MoveVisRibbon& r : gMoveVisRibbons) {
        r.active = 0;
        r.age = 0;
        r.lifetime = 0;
        r.vertices = nullptr;
        r.puffGroup = group;
        for (MoveVisRibbonPoint& p : r.points) {
            p = MoveVisRibbonPoint{};
            p.width = 1.0f;
        }
    }
    return group;
}

void MoveVis_SpawnRibbon(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime,
                         float x, float y, float z, float vx, float vy, float vz, float spin, float width,
                         float maxWidth) {
    Spawn(type, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width, maxWidth);
}

void MoveVis_SpawnRibbonWaveVel1(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t envR,
                                 uint8_t envG, uint8_t envB, float maxWidth, int32_t lifetime, float x,
                                 float y, float z, float vx, float vy, float vz, float spin, float width) {
    // The flag puts the strong wave on the height here; the second variant passes true and puts it
    // on the depth.
    SpawnWaveVelocity(false, type, r, g, b, alpha, envR, envG, envB, maxWidth, lifetime, x, y, z, vx, vy, vz,
                      spin, width);
}

void MoveVis_SpawnRibbonWaveVel2(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t envR,
                                 uint8_t envG, uint8_t envB, float maxWidth, int32_t lifetime, float x,
                                 float y, float z, float vx, float vy, float vz, float spin, float width) {
    SpawnWaveVelocity(true, type, r, g, b, alpha, envR, envG, envB, maxWidth, lifetime, x, y, z, vx, vy, vz,
                      spin, width);
}

// Bends the starting positions instead of the velocities, by at most 5 in height and depth. Types
// 1, 2 and 3 do not keep this shape, because their waiting points are set to the user's origin.
void MoveVis_SpawnRibbonWavePos(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, float maxWidth,
                                int32_t lifetime, float x, float y, float z, float vx, float vy, float vz,
                                float spin, float width) {
    MoveVisRibbon* s = Spawn(type, r, g, b, alpha, lifetime, x, y, z, vx, vy, vz, spin, width, maxWidth);
    if (s == nullptr) {
        return;
    }
    SetWaveColours(s, alpha);
    const WaveDraw w = DrawWave();
    for (int i = 0; i < MOVEVIS_RIBBON_POINTS; ++i) {
        const float g1 = static_cast<float>((w.r1 + i) % w.k1) * kTwoPi / static_cast<float>(w.k1);
        const float j = static_cast<float>((w.r2 + i) % w.k3) * kTwoPi / static_cast<float>(w.k3);
        s->points[i].y += 5.0f * port_sinf(g1) * port_sinf(j);
        s->points[i].z += 5.0f * port_cosf(g1) * port_cosf(j);
    }
    HalfStepAhead(s);
}

// Ages and steps the active ribbons. A lifetime of N gives N steps, and the next update switches
// the ribbon off. The result is -1 once no ribbon was stepped, which ends the effect.
int32_t MoveVis_UpdateRibbons(void) {
    int stepped = 0;
    for (MoveVisRibbon& r : gMoveVisRibbons) {
        if (r.active == 0) {
            continue;
        }
        ++r.age;
        if (r.age > r.lifetime) {
            r.active = 0;
        } else {
            Step(r);
            ++stepped;
        }
        // Runs once per ribbon that was active, also in the update that ends it. The ribbons share
        // a group, so with three of them the puffs age and sink three times per update.
        MoveVis_StepPuffs(r.puffGroup);
    }
    return stepped == 0 ? -1 : 0;
}

DisplayCommand* MoveVis_DrawRibbons(DisplayCommand* cmd) {
    for (MoveVisRibbon& r : gMoveVisRibbons) {
        if (r.active == 0) {
            continue;
        }
        const std::uint32_t bytes =
            static_cast<std::uint32_t>(VerticesPerPoint(r.type) * MOVEVIS_RIBBON_POINTS) * sizeof(GfxVertex);
        // The vertices are allocated anew at each draw, and the commands must fit as well. When
        // they do not, this ribbon is left out for the frame and the next one still gets its try.
        r.vertices = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, bytes, kRibbonCommands));
        if (r.vertices == nullptr) {
            continue;
        }
        BuildVertices(r, r.vertices);
        cmd = Segments(cmd, r, kCullFront);
        cmd = Segments(cmd, r, kCullBack);
        // Closes the three arms at the head, point 0, with one triangle each. Culling is cleared
        // so that they show from either side; the tail stays open.
        if (r.type == 5) {
            cmd = MoveVis_EmitCall(cmd, D().tubeMaterial);
            Gfx_Put(&cmd, kCullClear, 0);
            cmd = MoveVis_EmitVertices(cmd, r.vertices, 9);
            cmd = MoveVis_EmitTri2(cmd, 2, 1, 0, 5, 4, 3);
            cmd = MoveVis_EmitTri1(cmd, 8, 7, 6);
        }
        cmd = MoveVis_DrawPuffGroup(r.puffGroup, cmd);
    }
    return cmd;
}

void MoveVis_RibbonOffset(float out[3], float a, float r) {
    MoveVis_TurnAboutX(out, a, r);
}

// Takes the first free group, wipes its puffs and returns its index, or -1 when all are in use.
int16_t MoveVis_ClaimPuffGroup(void) {
    for (std::int16_t g = 0; g < MOVEVIS_PUFF_GROUPS; ++g) {
        MoveVisPuffGroup& group = gMoveVisPuffGroups[g];
        if (group.inUse == 0) {
            for (MoveVisPuff& p : group.puffs) {
                p = MoveVisPuff{};
                p.size = 1.0f;
            }
            group.inUse = 1;
            return g;
        }
    }
    return -1;
}

void MoveVis_SpawnPuff(int32_t group, int32_t lifetime, float x, float y, float z, float size) {
    // Tolerates the -1 of a failed claim. If all puffs of the group are busy, the new one is
    // dropped without notice.
    if (group < 0 || group >= MOVEVIS_PUFF_GROUPS || gMoveVisPuffGroups[group].inUse == 0) {
        return;
    }
    for (MoveVisPuff& p : gMoveVisPuffGroups[group].puffs) {
        if (p.active == 0) {
            p.active = 1;
            p.age = 0;
            p.lifetime = static_cast<std::uint16_t>(lifetime);
            p.size = size;
            p.x = x, p.y = y, p.z = z;
            return;
        }
    }
}

void MoveVis_StepPuffs(int32_t group) {
    if (group < 0 || group >= MOVEVIS_PUFF_GROUPS) {
        return;
    }
    for (MoveVisPuff& p : gMoveVisPuffGroups[group].puffs) {
        if (p.active == 0) {
            continue;
        }
        ++p.age;
        // A puff with lifetime 10 lives through ten steps and goes out at the eleventh.
        if (p.age > p.lifetime) {
            p.active = 0;
        }
        p.y -= 0.75f;
    }
}

DisplayCommand* MoveVis_DrawPuffGroup(int32_t group, DisplayCommand* cmd) {
    if (group < 0 || group >= MOVEVIS_PUFF_GROUPS) {
        return cmd;
    }
    Mtxf billboard{};
    Mtxf_Identity(&billboard);
    if (const SceneCamera* camera = gBattleScene.mainCamera; camera != nullptr) {
        // Undoing the camera's rotation turns the puffs to face the viewer. Without a camera they
        // keep the world's axes.
        Mtxf_InvertRotation(&billboard, &camera->view);
    }
    for (const MoveVisPuff& p : gMoveVisPuffGroups[group].puffs) {
        if (p.active == 0) {
            continue;
        }
        // The 4 covers the matrix push, colour, material call and pop below. Leaving here, before
        // the push, keeps the matrix stack balanced.
        auto* fixed = static_cast<FixedMatrix*>(MoveVis_Alloc(cmd, sizeof(FixedMatrix), 4));
        if (fixed == nullptr) {
            return cmd;
        }
        // Swells and shrinks along half a sine wave: 0 at age 0, full size at age 5 and 0 again at
        // age 10, which matches the lifetime of 10 used in BuildVertices. A longer life would
        // bring negative, mirrored sizes.
        const float s = p.size * port_sinf(static_cast<float>(p.age) * kPi / 10.0f);
        Mtxf m = billboard;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                m.m[row][col] *= s;
            }
        }
        m.m[3][0] = p.x, m.m[3][1] = p.y, m.m[3][2] = p.z, m.m[3][3] = 1.0f;
        Mtx_FloatToFixed(m.m, fixed);
        // Pushes the program matrix and loads the puff's own in its place; the pop at the end of
        // the loop brings the program matrix back for the next ribbon.
        Gfx_Put(&cmd, 0xDA380002u, Game::PointerWord(Port_ResolveMatrix(Game::PointerWord(fixed))));
        Gfx_Put(&cmd, 0xFA000000u, Game::Rgba(255, 255, 255, 200));
        cmd = MoveVis_EmitCall(cmd, D().puffMaterial);
        Gfx_Put(&cmd, 0xD8380002u, 64);
    }
    return cmd;
}

void MoveVis_FreePuffGroups(void) {
    // Only the claim is released. The puffs themselves are wiped when the group is claimed again.
    for (MoveVisPuffGroup& g : gMoveVisPuffGroups) {
        g.inUse = 0;
    }
}

} // extern "C"
