// The water surface and the vortex column. The water's first row is pushed by waves and pulses
// and the heights spread from row to row; the vortex's points circle and rise, then loop their
// closing phase up to 20 times.

#include "game/fragments/battle/MoveVisWater.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Arctangent.h"
#include "game/core/GameMath.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/VisEmitters.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Points along each side of the square grid. The step works for any size, but the cell lookup adds
// fixed offsets of 8 to its row and column, so changing the size shifts which part of the grid a
// position falls in.
constexpr int kSide = MOVEVIS_WATER_SIDE;

const MoveVisWaterData& D() {
    return gMoveVisWaterData;
}

// Limits a cell index so that index + 1 is still on the grid. A position outside the water
// therefore reads the nearest border cell instead of running past the array.
int Clamp14(float v) {
    return std::clamp(static_cast<int>(v), 0, kSide - 2);
}

} // namespace

extern "C" {

MoveVisWater gMoveVisWater;
MoveVisWaterFrame gMoveVisWaterFrame;
MoveVisVortex gMoveVisVortex;
MoveVisWaterData gMoveVisWaterData;

// Builds a rectangle that faces the camera a little beyond the near plane, as a centre and two
// half-extent vectors. Without a main camera the whole frame is zeroed, so no values of an earlier
// call remain.
void MoveVis_BuildWaterFrame(MoveVisWaterFrame* frame) {
    const SceneCamera* camera = gBattleScene.mainCamera;
    if (camera == nullptr) {
        *frame = MoveVisWaterFrame{};
        return;
    }
    Vec3f d{camera->target.x - camera->eye.x, camera->target.y - camera->eye.y,
            camera->target.z - camera->eye.z};
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    const float distance = camera->persp.nearZ + 20.0f;
    const float fov = camera->persp.fov;
    const float t = D().angleFactor * fov / 720.0f;
    const float c = port_cosf(t);
    // distance * tan(t), written as sine over cosine so that a zero cosine gives height 0 instead
    // of a division by zero.
    const float h = c != 0.0f ? std::fabs(distance * port_sinf(t) / c) : 0.0f;
    // The width takes a further factor from the field of view: 1 at 30 and 2 at 60, on top of the
    // aspect ratio.
    const float w = camera->persp.aspect * h * (fov / 30.0f) * D().widthFactor;
    Vec3f right{};
    MeshFx_CrossParts(&right.x, &right.y, &right.z, d.x, d.y, d.z, camera->up.x, camera->up.y, camera->up.z);
    Vec3f_NormalizeParts(&right.x, &right.y, &right.z);
    Vec3f up{};
    // The second cross product is taken from the view direction and the right vector, not from the
    // camera's own up, so the rectangle stays square to the view when the camera is tilted.
    MeshFx_CrossParts(&up.x, &up.y, &up.z, d.x, d.y, d.z, right.x, right.y, right.z);
    Vec3f_NormalizeParts(&up.x, &up.y, &up.z);
    const float centre[3] = {camera->eye.x + d.x * distance, camera->eye.y + d.y * distance,
                             camera->eye.z + d.z * distance};
    const float r[3] = {right.x, right.y, right.z};
    const float u[3] = {up.x, up.y, up.z};
    for (int i = 0; i < 3; ++i) {
        frame->centre[i] = centre[i];
        frame->halfWidth[i] = r[i] * w;
        frame->halfHeight[i] = u[i] * h;
    }
}

// Finds the grid cell under (x, z), lays a plane through three of its corners and reads the height
// from it. outSlope may be null when only the height is wanted.
float MoveVis_WaterHeightAt(float* outSlope, float x, float z) {
    // Before the clamp, x = -440 gives row 8 and x = 10 gives 450 / 150 + 8 = 11.
    const int row = Clamp14(std::trunc((440.0f + x) / 150.0f) + 8.0f);
    const int col = Clamp14(std::trunc(z / 200.0f) + 8.0f);
    const auto& p = gMoveVisWater.points;
    const MoveVisWaterPoint& p00 = p[row][col];
    const MoveVisWaterPoint& p10 = p[row + 1][col];
    const MoveVisWaterPoint& p01 = p[row][col + 1];
    const MoveVisWaterPoint& p11 = p[row + 1][col + 1];
    const auto far2 = [x, z](const MoveVisWaterPoint& q) {
        return (q.x - x) * (q.x - x) + (q.z - z) * (q.z - z);
    };
    // p10 and p01 belong to the plane in both cases; only the third corner changes, to p11 when
    // that lies nearer to the position than p10 does, otherwise to p00.
    const MoveVisWaterPoint& base = far2(p11) >= far2(p10) ? p00 : p11;
    Vec3f n{};
    MeshFx_CrossParts(&n.x, &n.y, &n.z, p10.x - base.x, p10.y - base.y, p10.z - base.z, p01.x - base.x,
                      p01.y - base.y, p01.z - base.z);
    // Solves the plane equation for y. A normal without a y part cannot be solved that way, as
    // when the three corners share one place, so the corners' mean height is used.
    const float height = n.y != 0.0f ? base.y - ((z - base.z) * n.z + (x - base.x) * n.x) / n.y
                                     : (base.y + p10.y + p01.y) / 3.0f;
    if (outSlope != nullptr) {
        // The signed 16-bit angle covers -180 to 180 degrees: 16384 becomes 90.
        float slope =
            static_cast<float>(static_cast<std::int16_t>(Math_Atan2S(n.y, n.x))) * 360.0f / 65536.0f;
        // A normal and its opposite describe the same plane, so the angle is folded into -90 to
        // 90: 135 becomes -45.
        if (slope > 90.0f) {
            slope -= 180.0f;
        } else if (slope < -90.0f) {
            slope += 180.0f;
        }
        *outSlope = slope;
    }
    return height;
}

// Advances the water by one step: the first row is driven, then the heights spread. Returns -1
// once the counter passes the limit, leaving the points as they were, and 0 otherwise.
int32_t MoveVis_StepWater(void) {
    MoveVisWater& w = gMoveVisWater;
    w.counter = static_cast<std::int16_t>(w.counter + 1);
    if (w.counter > w.limit) {
        return -1;
    }
    auto& row0 = w.points[0];
    if (w.counter < 60) {
        // The counter shifts the sine along the row by one point a step, repeating every 15. A
        // push lies between -20 and +40, so the row gains height on balance.
        for (int j = 0; j < kSide; ++j) {
            row0[j].y +=
                port_sinf(static_cast<float>((j + w.counter) % 15) * D().row0Wave / 15.0f) * 30.0f + 10.0f;
        }
        w.wave += D().stepBefore;
    } else {
        // 20 steps out of every 90 are a pulse. The first runs from counter 129, where (129 - 59)
        // % 90 is 70, to counter 148.
        const bool pulse = (w.counter - 59) % 90 >= 70;
        for (int j = 2; j < kSide - 1; ++j) {
            if (pulse) {
                // During a pulse the driven points rise by 30 a step; between pulses they fall by
                // 40 a step until they rest at 0.
                row0[j].y += 30.0f;
            } else if (row0[j].y > 0.0f) {
                row0[j].y = std::max(row0[j].y - 40.0f, 0.0f);
            }
        }
        w.wave += D().stepAfter;
        if (w.wave > D().waveLimit) {
            w.wave = D().waveAfterLimit;
        }
    }
    // Each point moves towards its left and right neighbours and the one in the row before. The
    // row after is left out, so a disturbance travels away from row 0 and does not come back. With
    // wave 0.1, height 10 and neighbours 20, 10 and 40, the sum is 40 and the new height 14.
    for (int r = 0; r < kSide; ++r) {
        for (int j = 0; j < kSide; ++j) {
            const float y = w.points[r][j].y;
            float sum = 0.0f;
            if (j > 0) {
                sum += w.points[r][j - 1].y - y;
            }
            if (j < kSide - 1) {
                sum += w.points[r][j + 1].y - y;
            }
            if (r > 0) {
                sum += w.points[r - 1][j].y - y;
            }
            w.points[r][j].next = y + w.wave * sum;
        }
    }
    // The new heights are copied only after the whole grid is computed; writing y at once would
    // let later points read heights of this step. Negative results are raised to 0.
    for (auto& row : w.points) {
        for (MoveVisWaterPoint& q : row) {
            q.y = std::max(q.next, 0.0f);
        }
    }
    return 0;
}

// Marks the inner points only; the outermost rows and columns keep their value.
void MoveVis_SetWaterMark(uint16_t value) {
    for (int r = 1; r < kSide - 1; ++r) {
        for (int j = 1; j < kSide - 1; ++j) {
            gMoveVisWater.points[r][j].value = value;
        }
    }
}

// Resets the one shared vortex, replacing one that is still running. The count starts at 0, so
// nothing is drawn until steps have revealed points.
void MoveVis_StartVortex(uint8_t r, uint8_t g, uint8_t b, uint8_t envR, uint8_t envG, uint8_t envB, float x,
                         float y, float z, float scale) {
    MoveVisVortex& v = gMoveVisVortex;
    v.age = 0;
    v.loops = 0;
    v.lifetime = 70;
    v.centre[0] = x, v.centre[1] = y, v.centre[2] = z;
    v.outerRadius = 40.0f * scale;
    v.minRadius = 20.0f * scale;
    v.scale = scale;
    v.closeFactor = 1.0f;
    v.count = 0;
    v.fade = 0;
    v.vertices = nullptr;
    v.primR = r, v.primG = g, v.primB = b;
    v.envR = envR, v.envG = envG, v.envB = envB;
    // Every point needs its starting radius here, since the steps change radii bit by bit and
    // never set them afresh.
    for (MoveVisVortexPoint& p : v.points) {
        p = MoveVisVortexPoint{x, y, z, 40.0f * scale, x, y, z};
    }
}

// Gives the first point's radius relative to the mean of the two limits, from the closing phase
// on. At scale 1, radius 40 gives 80 / 60, about 1.33, and radius 20 gives about 0.67. A zero
// minimum radius returns 1, which also avoids dividing by zero.
float MoveVis_VortexShrink(void) {
    const MoveVisVortex& v = gMoveVisVortex;
    if (v.age >= v.lifetime - 52 && v.minRadius != 0.0f) {
        return 2.0f * v.points[0].radius / (v.minRadius + v.outerRadius);
    }
    return 1.0f;
}

// Moves the vortex one step around the origin read at this call, so it follows that origin.
// Returns -1 when it is over.
int32_t MoveVis_StepVortex(int32_t useMovePoint) {
    MoveVisVortex& v = gMoveVisVortex;
    Vec3f m{};
    if (useMovePoint == 0) {
        BattleVis_GetCurrentOrigin(&m);
    } else {
        BattleVis_GetCurrentVisualOrigin(&m);
    }
    const int lifetime = v.lifetime;
    v.age = static_cast<std::int16_t>(v.age + 1);
    if (v.age > lifetime) {
        return -1;
    }
    // With lifetime 70, an age of 31 goes back to 18, so ages 18 to 30 repeat. The loop count
    // therefore ends the effect, on the 21st return.
    if (v.age > lifetime - 40) {
        v.age = static_cast<std::int16_t>(lifetime - 52);
        if (++v.loops > 20) {
            return -1;
        }
    } else if (v.age <= 29) {
        v.fade = static_cast<std::int16_t>(std::min(v.fade + 10, 200));
    }
    v.count = static_cast<std::int16_t>(std::min(v.count + 6, MOVEVIS_VORTEX_POINTS));
    // The close factor is not restored when the age goes back: it falls from 1 to 0.25 in eight
    // steps and stays there.
    if (lifetime - 52 < v.age && v.age < lifetime - 40) {
        v.closeFactor = std::max(v.closeFactor - 0.1f, 0.25f);
    }
    for (int i = 0; i < v.count; ++i) {
        MoveVisVortexPoint& p = v.points[i];
        const float t = static_cast<float>((i + v.age) % MOVEVIS_VORTEX_POINTS);
        float s = 0.0f;
        // With lifetime 70, the radius widens at ages 26 to 30, shrinks by 8 a step at 19 to 25,
        // and only wavers up to 18. The tests must run from the latest age down, as the first
        // range also satisfies the second test.
        if (lifetime - 45 < v.age) {
            s = port_sinf(t * 251.32741928100586f / 200.0f) + 2.0f;
            p.radius += s;
        } else if (lifetime - 52 < v.age) {
            p.radius = std::max(p.radius - 8.0f, v.minRadius);
            s = 0.1f * port_sinf(t * 251.32741928100586f / 200.0f);
        } else {
            s = port_sinf(t * 188.4955644607544f / 200.0f);
            p.radius += s;
        }
        // Over 200 units of t the point circles 11 times while its height swings twice. At t = 25,
        // b is a quarter turn, so a radius of 40 puts the point 28 above the origin, before s is
        // added.
        const float a = t * 69.11504030227661f / 200.0f;
        const float b = t * 12.566370964050293f / 200.0f;
        const float x = port_sinf(a) * p.radius + m.x;
        const float y = 0.7f * p.radius * port_sinf(b) + m.y;
        const float z = port_cosf(a) * p.radius + m.z;
        p.x = x, p.y = y + s, p.z = z;
        // The second edge shares x and z and differs by at most 2 in height, which makes the path
        // a thin ribbon.
        p.x2 = x, p.y2 = y + s + 2.0f * port_sinf(3.0f * b), p.z2 = z;
    }
    return 0;
}

// Draws the revealed points as a ribbon, two vertices a point. With fewer than two points, or when
// no memory is given, the command pointer comes back unchanged.
DisplayCommand* MoveVis_DrawVortex(DisplayCommand* cmd) {
    MoveVisVortex& v = gMoveVisVortex;
    if (v.count <= 1) {
        return cmd;
    }
    const auto count = static_cast<std::uint32_t>(v.count);
    // 3 + 2 * count covers the three emits before the loop and the two in each of its count - 1
    // passes.
    v.vertices = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, 2 * count * sizeof(GfxVertex), 3 + 2 * count));
    if (v.vertices == nullptr) {
        return cmd;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const MoveVisVortexPoint& p = v.points[i];
        const auto s = static_cast<std::int16_t>(256 * i);
        v.vertices[2 * i] = GfxVertex{static_cast<std::int16_t>(p.x),
                                      static_cast<std::int16_t>(std::max(p.y, 0.0f)),
                                      static_cast<std::int16_t>(p.z),
                                      0,
                                      s,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0};
        v.vertices[2 * i + 1] = GfxVertex{static_cast<std::int16_t>(p.x2),
                                          static_cast<std::int16_t>(std::max(p.y2, 0.0f)),
                                          static_cast<std::int16_t>(p.z2),
                                          0,
                                          s,
                                          512,
                                          0,
                                          0,
                                          0,
                                          0};
    }
    cmd = MoveVis_EmitCall(cmd, D().vortexMaterial);
    Gfx_Put(&cmd, 0xFA000000u, Game::Rgba(v.primR, v.primG, v.primB, 200));
    Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(v.envR, v.envG, v.envB, 0));
    // Each pass loads the pairs of points i and i + 1 and joins them with two triangles, so the
    // loop stops one point early.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        cmd = MoveVis_EmitVertices(cmd, v.vertices + 2 * i, 4);
        cmd = MoveVis_EmitTri2(cmd, 0, 2, 1, 2, 3, 1);
    }
    return cmd;
}

} // extern "C"
