// Screen ripple grids. Grids 1 and 3 send a ring wave out from the centre with a growing
// amplitude, grid 2 sums circular waves around its centre and ten random ones; all three fade in,
// and the stage flag turns them into a 25-frame fade-out.

#include "game/fragments/battle/MoveVisRipples.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Application.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEmitters.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Keeps one square mesh of vertices per ripple, bends it every frame and emits it as a textured
// sheet in front of the captured battle camera. A start call resets a grid; each frame an update
// moves alpha, heights and normals and returns -1 once the grid has ended, and a draw converts the
// floats into a fresh vertex block and writes the display commands. The state lives in global
// grids and ending flags picked by index, so a grid has to be started before it is updated or
// drawn.
constexpr float kTwoPi = 6.2831854820251465f;
constexpr float kQuarter = 1.5707963705062866f;
constexpr int kSide = MOVEVIS_RIPPLE_SIDE;
// Commands of a grid's draw: the header, five a cell and the pop.
constexpr std::uint32_t kGridCommands = 10 + 15 * 15 * 5 + 1;

MoveVisRippleGrid& G(int n) {
    return gMoveVisRipples[n];
}

MoveVisRippleVertex& V(int n, int row, int col) {
    return G(n).grid[row * kSide + col];
}

// Adds one centre's share to the phase of each vertex, so repeated calls sum up. The share falls
// with the distance in cells: 1.57 at the centre and its direct neighbours, 0.785 two cells away,
// 0.314 at five. The zero test keeps the centre itself from dividing by zero.
void AddCentre(int n, int col, int row) {
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const float dc = static_cast<float>(col - c);
            const float dr = static_cast<float>(row - r);
            const float d = std::sqrt(dc * dc + dr * dr);
            V(n, r, c).phase += d == 0.0f ? 1.5707964f : kQuarter / d;
        }
    }
}

void Start(int n, int32_t lifetime) {
    MoveVisRippleGrid& g = G(n);
    g.age = 0;
    g.lifetime = static_cast<std::int16_t>(lifetime);
    g.alpha = 0;
    g.amplitude = n == 2 ? 0.0f : 0.01f;
    // Without this a restarted grid would stay in the fade-out of its last run.
    gMoveVisRippleEnding[n] = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            MoveVisRippleVertex& v = V(n, row, col);
            // Rows run along x and columns along z, and index 8 lands on 0: row 0 gives -54, row
            // 15 gives 47.25. UpdateRing measures its radius from that origin.
            const float x = static_cast<float>(row) * 6.75f - 54.0f;
            v = MoveVisRippleVertex{};
            v.x = Game::Ask(&GameApplication::Port_WideScaleBattleF, x, x);
            v.y = 1.0f;
            v.z = static_cast<float>(col) * 5.25f - 42.0f;
            v.s = static_cast<std::int16_t>(512 * row);
            v.t = static_cast<std::int16_t>(512 * col);
        }
    }
    if (n != 1) {
        return;
    }
    for (MoveVisRippleVertex& v : g.grid) {
        v.y = port_sinf(0.0f) * 0.5f + 1.0f;
    }
    AddCentre(n, 8, 8);
    for (int i = 0; i < 10; ++i) {
        const int cc = static_cast<int>(Random_LibNext() % 16u);
        const int rr = static_cast<int>(Random_LibNext() % 16u);
        AddCentre(n, cc, rr);
    }
    for (MoveVisRippleVertex& v : g.grid) {
        v.y = port_sinf(v.phase) * 0.5f + 1.0f;
    }
}

Vec3f Unit(const MoveVisRippleVertex& to, const MoveVisRippleVertex& from) {
    Vec3f d{to.x - from.x, to.y - from.y, to.z - from.z};
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    return d;
}

Vec3f Term(const MoveVisRippleVertex& p, const MoveVisRippleVertex& a, const MoveVisRippleVertex& b) {
    const Vec3f u = Unit(a, p);
    const Vec3f w = Unit(b, p);
    Vec3f n{};
    MeshFx_CrossParts(&n.x, &n.y, &n.z, u.x, u.y, u.z, w.x, w.y, w.z);
    Vec3f_NormalizeParts(&n.x, &n.y, &n.z);
    return n;
}

void Normal(int n, int row, int col) {
    MoveVisRippleVertex& p = V(n, row, col);
    const bool up = row > 0;
    const bool down = row < kSide - 1;
    const bool left = col > 0;
    const bool right = col < kSide - 1;
    Vec3f sum{};
    const auto add = [&sum](const Vec3f& t, float sign) {
        sum.x += sign * t.x, sum.y += sign * t.y, sum.z += sign * t.z;
    };
    if (up && left) {
        add(Term(p, V(n, row - 1, col), V(n, row, col - 1)), 1.0f);
    }
    if (up && right) {
        add(Term(p, V(n, row - 1, col), V(n, row, col + 1)), 1.0f);
    }
    if (down && left) {
        add(Term(p, V(n, row + 1, col), V(n, row, col - 1)), 1.0f);
    }
    if (down && right) {
        add(Term(p, V(n, row + 1, col), V(n, row, col + 1)), -1.0f);
    }
    // The terms can cancel out; straight up then stands in, so that no zero vector is normalised.
    if (sum.x == 0.0f && sum.y == 0.0f && sum.z == 0.0f) {
        sum = Vec3f{0.0f, 1.0f, 0.0f};
    } else {
        Vec3f_NormalizeParts(&sum.x, &sum.y, &sum.z);
    }
    p.nx = sum.x, p.ny = sum.y, p.nz = sum.z;
}

// Has to run after all heights of the frame are written, since each normal reads its neighbours'
// y.
void Normals(int n) {
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            Normal(n, row, col);
        }
    }
}

// Steps 1-4 shared by all grids; false when the grid has ended.
bool StepAlpha(int n, std::uint16_t limit, std::uint16_t fade) {
    MoveVisRippleGrid& g = G(n);
    ++g.age;
    // The first update that sees the stage flag restarts the clock, even if the lifetime would
    // have run out on that very frame. The ending flag keeps later updates from restarting it
    // again.
    if (BattleVis_GetStage() == 1 && gMoveVisRippleEnding[n] == 0) {
        g.age = 0;
        g.lifetime = 25;
        gMoveVisRippleEnding[n] = 1;
    } else {
        // A lifetime that runs out before the stage flag ends the grid at once, with no fade.
        if (g.age > g.lifetime) {
            return false;
        }
        if (gMoveVisRippleEnding[n] == 0) {
            // A limit of 128 is reached on the 13th update, one of 80 on the eighth.
            g.alpha = std::min<std::uint16_t>(static_cast<std::uint16_t>(g.alpha + 10), limit);
        }
    }
    // Alpha holds up to age 15 and drops on ages 16 to 25: 128 less ten steps of 12 ends at 8, 80
    // less ten steps of 8 at 0. The test goes to 0 before the unsigned value could wrap.
    if (gMoveVisRippleEnding[n] != 0 && g.age > 15) {
        g.alpha = g.alpha >= fade + 1 ? static_cast<std::uint16_t>(g.alpha - fade) : 0;
    }
    return true;
}

int32_t UpdateRing(int n) {
    const bool third = n == 2;
    if (!StepAlpha(n, third ? 80 : 128, third ? 8 : 12)) {
        return -1;
    }
    MoveVisRippleGrid& g = G(n);
    const MoveVisRippleData& d = gMoveVisRippleData;
    // The test comes before the add, so the amplitude may pass its bound by part of a step; grid 1
    // climbs from 0.01 to about 1.01.
    if (g.amplitude < (third ? 0.25f : 1.0f)) {
        g.amplitude += third ? d.grid3AmplitudeStep : 0.05f;
    }
    const float falloff = third ? d.grid3Falloff : 76.3668f;
    const float factor = third ? d.grid3PhaseFactor : kTwoPi;
    // Runs from 0 to 0.95 over 20 frames. As it rises, a given phase moves to a smaller f, which
    // is farther out. In grid 1 the factor is a full turn, so the wave joins up when the count
    // wraps.
    const float cycle = static_cast<float>(g.age % 20) / 20.0f;
    for (MoveVisRippleVertex& v : g.grid) {
        // f is 1 at the centre and falls evenly with distance; it both damps the height and sets
        // the phase. In grid 1, f = 0.5 gives 1.5 turns plus cycle. A falloff of 0 makes f 1
        // everywhere, and the grid moves as one sheet.
        const float f = 1.0f - (falloff != 0.0f ? std::sqrt(v.x * v.x + v.z * v.z) / falloff : 0.0f);
        v.y = g.amplitude * f * port_sinf((3.0f * f + cycle) * factor);
    }
    Normals(n);
    return 0;
}

// The casts drop fractions, so heights between -1 and 1 become 0, while the slope survives in the
// normal. Scaling by 120 keeps that inside a signed byte: -0.5 becomes -60, stored as 196.
void Pack(int n, GfxVertex* out, int row, int col) {
    const MoveVisRippleVertex& v = V(n, row, col);
    out->x = static_cast<std::int16_t>(v.x);
    out->y = static_cast<std::int16_t>(v.y);
    out->z = static_cast<std::int16_t>(v.z);
    out->flag = 0;
    out->s = v.s;
    out->t = v.t;
    out->r = static_cast<std::uint8_t>(static_cast<std::int8_t>(v.nx * 120.0f));
    out->g = static_cast<std::uint8_t>(static_cast<std::int8_t>(v.ny * 120.0f));
    out->b = static_cast<std::uint8_t>(static_cast<std::int8_t>(v.nz * 120.0f));
    out->a = static_cast<std::uint8_t>(G(n).alpha);
}

void PlaceInto(FixedMatrix* m) {
    const SceneCamera* camera = gVisCapturedCamera;
    if (camera == nullptr) {
        Mtx_Identity(m);
        return;
    }
    const Vec3f e = camera->eye;
    const Vec3f a = camera->target;
    Vec3f d{a.x - e.x, a.y - e.y, a.z - e.z};
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    const float fov = camera->persp.fov;
    // The sheet sits k units from the eye along the view line: 105 at a field of view of 30, 52.5
    // at 60, which keeps its size on screen about the same. The second point is shifted equally,
    // so the view direction is kept.
    const float k = fov != 0.0f ? 105.0f / (fov / 30.0f) : 0.0f;
    Mtx_PlaceFacing(m, e.x + k * d.x, e.y + k * d.y, e.z + k * d.z, a.x + k * d.x, a.y + k * d.y,
                    a.z + k * d.z);
}

void Place(int n) {
    G(n).matrix = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    if (G(n).matrix != nullptr) {
        PlaceInto(G(n).matrix);
    }
}

DisplayCommand* Draw(int n, DisplayCommand* cmd) {
    MoveVisRippleGrid& g = G(n);
    void* area =
        MoveVis_Alloc(cmd, MOVEVIS_RIPPLE_VERTICES * sizeof(GfxVertex) + sizeof(FixedMatrix), kGridCommands);
    // Nothing is emitted without room, and both pointers are cleared so that neither keeps
    // pointing at an earlier block.
    if (area == nullptr) {
        g.vertices = nullptr;
        g.matrix = nullptr;
        return cmd;
    }
    g.vertices = static_cast<GfxVertex*>(area);
    g.matrix = reinterpret_cast<FixedMatrix*>(g.vertices + MOVEVIS_RIPPLE_VERTICES);
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            Pack(n, &g.vertices[row * kSide + col], row, col);
        }
    }
    PlaceInto(g.matrix);
    const MoveVisRippleData& d = gMoveVisRippleData;
    static constexpr MoveVisBlockTexture kTexture = {0xFD100000u, 0xF5100000u, 0x07014050u,
                                                     0x073FF100u, 0xF5101000u, 0x00014050u};
    cmd = MoveVis_EmitBlockTexture(cmd, &kTexture, d.texture[n == 0 ? 0 : 1]);
    cmd = MoveVis_EmitCall(cmd, d.material[n]);
    Gfx_Put(&cmd, 0xFA000000u, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(g.alpha)));
    Gfx_Put(&cmd, 0xDA380000u, Game::PointerWord(Port_ResolveMatrix(Game::PointerWord(g.matrix))));
    for (int i = 0; i < kSide - 1; ++i) {
        for (int j = 0; j < kSide - 1; ++j) {
            cmd = MoveVis_EmitCellLoads(cmd, g.vertices, kSide, i, j);
            // 15 is odd, so this is the parity of i + j, and neighbouring cells take different
            // command words in both directions, like a chessboard.
            if ((15 * i + j) % 2 == 0) {
                Gfx_Put(&cmd, 0x06020400u, 0x20604u);
            } else {
                Gfx_Put(&cmd, 0x06060400u, 0x20600u);
            }
        }
    }
    Gfx_Put(&cmd, 0xD8380002u, 64);
    return cmd;
}

} // namespace

extern "C" {

MoveVisRippleGrid gMoveVisRipples[3];
uint16_t gMoveVisRippleEnding[3];
MoveVisRippleData gMoveVisRippleData;

void MoveVis_StartRippleGrid1(int32_t lifetime) {
    Start(0, lifetime);
}

void MoveVis_StartRippleGrid2(int32_t lifetime) {
    Start(1, lifetime);
}

void MoveVis_StartRippleGrid3(int32_t lifetime) {
    Start(2, lifetime);
}

int32_t MoveVis_UpdateRippleGrid1(void) {
    return UpdateRing(0);
}

int32_t MoveVis_UpdateRippleGrid2(void) {
    if (!StepAlpha(1, 128, 12)) {
        return -1;
    }
    for (MoveVisRippleVertex& v : G(1).grid) {
        // The height is taken before the phase moves on, so the first update shows the phases
        // Start built. A step of 0.1 makes one wave in about 63 frames.
        v.y = port_sinf(v.phase) * 0.5f + 1.0f;
        v.phase += 0.1f;
    }
    Normals(1);
    return 0;
}

int32_t MoveVis_UpdateRippleGrid3(void) {
    return UpdateRing(2);
}

DisplayCommand* MoveVis_DrawRippleGrid1(DisplayCommand* cmd) {
    return Draw(0, cmd);
}

DisplayCommand* MoveVis_DrawRippleGrid2(DisplayCommand* cmd) {
    return Draw(1, cmd);
}

DisplayCommand* MoveVis_DrawRippleGrid3(DisplayCommand* cmd) {
    return Draw(2, cmd);
}

void MoveVis_RippleNormal1(int32_t row, int32_t col) {
    Normal(0, row, col);
}

void MoveVis_RippleNormal2(int32_t row, int32_t col) {
    Normal(1, row, col);
}

void MoveVis_RippleNormal3(int32_t row, int32_t col) {
    Normal(2, row, col);
}

void MoveVis_PackRippleVertex1(GfxVertex* out, int32_t row, int32_t col) {
    Pack(0, out, row, col);
}

void MoveVis_PackRippleVertex2(GfxVertex* out, int32_t row, int32_t col) {
    Pack(1, out, row, col);
}

void MoveVis_PackRippleVertex3(GfxVertex* out, int32_t row, int32_t col) {
    Pack(2, out, row, col);
}

// Takes the column first, unlike the other entry points here that name a cell.
void MoveVis_AddRippleCentre2(int32_t col, int32_t row) {
    AddCentre(1, col, row);
}

void MoveVis_PlaceRippleGrid1(void) {
    Place(0);
}

void MoveVis_PlaceRippleGrid2(void) {
    Place(1);
}

void MoveVis_PlaceRippleGrid3(void) {
    Place(2);
}

} // extern "C"
