// The move-effect programs of the ribbons, tubes and beams, the helpers every effect family's
// builder shares, and the rows this program puts into the visual driver's program tables.
//
// Sections: helpers | matrix helpers | trivial callbacks | ribbon programs | tube and beam
// programs | the program rows

#include "game/fragments/battle/MoveVisPrograms.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Arctangent.h"
#include "game/core/BattleVisuals.h"
#include "game/core/GameMath.h"
#include "game/fragments/battle/MoveVisBeams.h"
#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/fragments/battle/MoveVisWater.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cmath>
#include <cstdint>

namespace {

// Supplies the start, update and draw callbacks of the ribbon, tube and beam effects, and the
// display-list and matrix helpers that go with them. A start callback resets the shared matrix and
// spawns from constant data or tables, an update advances the pool and answers -1 to end the
// effect, and a draw emits the matrix, then the pool's geometry, and stores the advanced cursor
// back in gDlCursor. Start has to come first, because the matrix and the frame counters keep
// whatever the last effect left in them. MoveVis_InstallPrograms copies the callback rows into
// those entries of gVisualTables that are still empty.
constexpr float kTwoPi = 6.2831854820251465f;
constexpr std::uint64_t kVertexLoad = 0x01000000u;

// Zero angles give the identity, so the positions that the spawns take from the user's origin are
// drawn unchanged once a draw callback has loaded this matrix.
void Identity() {
    Mtx_RotateRPY(&gMoveVisProgramMatrix, 0.0f, 0.0f, 0.0f);
}

Vec3f UserOrigin() {
    Vec3f v{};
    BattleVis_GetUserOrigin(&v);
    return v;
}

Vec3f TargetPoint() {
    Vec3f v{};
    BattleVis_GetTargetPoint(&v);
    return v;
}

// The unit vector from the user's origin to the target point.
Vec3f AimFromUser(Vec3f* origin) {
    *origin = UserOrigin();
    const Vec3f t = TargetPoint();
    // If the target sits exactly on the origin, the difference is zero and Vec3f_NormalizeParts
    // leaves it zero, so a caller can receive a direction of length 0.
    Vec3f d{t.x - origin->x, t.y - origin->y, t.z - origin->z};
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    return d;
}

// Updates since the start of the running effect. The start callbacks set them back to 0; the beam
// stream and the tube-with-beam effect share sBeamCounter, so running both together would mix
// their spawn rhythm.
std::uint16_t sTrailCounter;
std::uint16_t sBeamCounter;

// A tube row of the programs; every tube starts at the user's origin, grows over 20 frames and
// neither spins nor widens faster than 5 a frame.
struct TubeRow {
    std::uint32_t texture0, texture1;
    std::int16_t speed0[2], shift0[2], speed1[2], shift1[2];
    float ringRadius, maxRadius;
    std::uint8_t prim[4], lod, env[4], glow[4];
    int combiner; // the pair of combiner tables
};

// clang-format off
constexpr TubeRow kTubeRows[9] = {
    {19, 19, {6, 10}, {15, 14}, {-3, 5}, {0, 15}, 2, 10, {255, 255, 0, 150}, 100, {255, 0, 200, 50}, {255, 150, 255, 120}, 0},
    {19, 20, {2, 6}, {0, 15}, {-4, 2}, {0, 0}, 3, 15, {0, 255, 100, 150}, 100, {100, 0, 255, 200}, {0, 0, 0, 0}, 1},
    {23, 23, {5, 10}, {15, 15}, {-5, 5}, {15, 15}, 2, 10, {200, 200, 0, 100}, 0, {0, 200, 0, 255}, {0, 255, 0, 90}, 3},
    {21, 21, {-2, 10}, {15, 15}, {5, 15}, {15, 15}, 3, 15, {255, 50, 100, 200}, 0, {100, 50, 255, 255}, {0, 0, 0, 0}, 4},
    {27, 28, {-5, 20}, {15, 13}, {-5, 20}, {0, 14}, 2, 10, {255, 255, 255, 50}, 100, {100, 0, 255, 255}, {200, 255, 255, 150}, 5},
    {27, 28, {5, 15}, {15, 14}, {0, 15}, {15, 15}, 3, 15, {255, 255, 255, 50}, 100, {100, 100, 255, 255}, {0, 0, 0, 0}, 6},
    {27, 24, {0, 20}, {14, 15}, {0, 20}, {15, 14}, 3, 15, {255, 255, 255, 150}, 150, {255, 255, 0, 255}, {255, 255, 0, 150}, 7},
    {21, 22, {5, 30}, {0, 13}, {-5, 30}, {15, 13}, 2, 10, {255, 255, 0, 255}, 150, {50, 0, 0, 255}, {255, 200, 100, 200}, 8},
    {27, 26, {6, 20}, {14, 15}, {-3, 10}, {0, 15}, 3, 15, {255, 255, 100, 150}, 255, {255, 100, 0, 200}, {0, 0, 0, 0}, 9},
};
// clang-format on

void SpawnTubeRow(int row, const Vec3f& u) {
    // Rows count from 1, so row 1 reads kTubeRows[0] and row 9 the last entry. Row 0 means "none"
    // and must not get here; StartTubes checks that for its second argument only.
    const TubeRow& r = kTubeRows[row - 1];
    const auto& c = gMoveVisBeamData.combiners[r.combiner];
    // The argument order does not follow the struct: shift0[0] goes before the position, but
    // shift0[1] only after the two radii, right before the speed1 and shift1 pairs.
    MoveVis_SpawnTube(20, r.texture0, r.texture1, r.speed0[0], r.speed0[1], r.shift0[0], u.x, u.y, u.z, 0.0f,
                      5.0f, r.ringRadius, r.maxRadius, r.shift0[1], r.speed1[0], r.speed1[1], r.shift1[0],
                      r.shift1[1], c[0], c[1], r.prim[0], r.prim[1], r.prim[2], r.prim[3], r.lod, r.env[0],
                      r.env[1], r.env[2], r.env[3], r.glow[0], r.glow[1], r.glow[2], r.glow[3]);
}

// Tube rows a and b (0: none).
void StartTubes(int a, int b) {
    Identity();
    MoveVis_ResetTubes();
    // Read once, so that both tubes of a pair share exactly the same start point.
    const Vec3f u = UserOrigin();
    SpawnTubeRow(a, u);
    if (b != 0) {
        SpawnTubeRow(b, u);
    }
}

// The settings in which the two kinds of beam differ. q scales the random sideways push in
// SpawnBeam, and combiner picks a row of the same table that the tube rows index.
struct BeamVariant {
    float q;
    std::uint8_t prim[4], lod, env[4];
    float maxSize;
    std::int16_t speed0t, speed1t, shift1t;
    std::uint32_t origin;
    int combiner;
};
constexpr BeamVariant kBeamStream = {0.2f, {255, 255, 255, 255}, 0, {0, 100, 255, 255}, 20, 10, 0,
                                     0,    0x84158D98u,          2};
constexpr BeamVariant kTubeBeam = {0.4f, {255, 255, 100, 50}, 200, {255, 50, 0, 255}, 5, 20, 25,
                                   13,   0x84159BA8u,         10};

// Launches one beam from the user's origin towards the target, with a random push on y and z so
// that successive beams fan out. AimFromUser fills u as well as returning the direction, so it has
// to run before u is used.
void SpawnBeam(const BeamVariant& v) {
    Vec3f u{};
    const Vec3f d = AimFromUser(&u);
    const float kPi = 3.1415927f;
    // The draw gives 0 to 9, so the cosine runs from 1 down to about -0.95 and never reaches -1.
    // The y push is drawn before the z push; swapping the two lines would swap the random numbers.
    const float wy = port_cosf(kPi * static_cast<float>(Random_LibNext() % 10u) / 10.0f);
    const float wz = port_cosf(kPi * static_cast<float>(Random_LibNext() % 10u) / 10.0f);
    const auto& c = gMoveVisBeamData.combiners[v.combiner];
    Port_SetBeamPhase(25, v.origin);
    // The push is added to the unit direction before the scaling by 12 and is not normalised
    // again, so the speed varies a little. With d = (1, 0, 0), q = 0.2 and wy = 1 the velocity is
    // 12 along x and 2.4 along y.
    MoveVis_SpawnBeam(0, v.prim[0], v.prim[1], v.prim[2], v.prim[3], v.lod, u.x, u.y, u.z, 12.0f * d.x,
                      12.0f * (d.y + v.q * wy), 12.0f * (d.z + v.q * wz), 0.4f, 2.0f, v.env[0], v.env[1],
                      v.env[2], v.env[3], v.maxSize, 60, 25, 25, 0, v.speed0t, 0, 13, 0, v.speed1t, 0,
                      v.shift1t, c[0], c[1]);
}

struct ProgramRow {
    VisualStartRoutine start;
    VisualUpdateRoutine update;
    VisualDrawRoutine draw;
};

// The position in this array is the row number that MoveVis_InstallPrograms writes to, so
// inserting or reordering entries renumbers the effects. The ribbon-add row ends at once on
// purpose of its data: it only puts a ribbon in the pool, and a ribbon effect that is still
// running moves and draws it.
const ProgramRow kRows[MOVEVIS_ROW_COUNT] = {
    {&MoveVis_StartWaterProgram, &MoveVis_UpdateWaterProgram, &MoveVis_DrawWaterProgram},
    {&MoveVis_StartRibbonProgram1, &MoveVis_UpdateRibbonProgram1, &MoveVis_DrawRibbonProgram},
    {&MoveVis_StartRibbonProgram2, &MoveVis_UpdateRibbonProgram2, &MoveVis_DrawRibbonProgram},
    {&MoveVis_StartRibbonProgram3, &MoveVis_UpdateRibbonProgram3, &MoveVis_DrawRibbonProgram},
    {&MoveVis_StartVortexProgram1, &MoveVis_UpdateVortexProgram, &MoveVis_DrawVortexProgram},
    {&MoveVis_StartVortexProgram2, &MoveVis_UpdateVortexProgram2, &MoveVis_DrawVortexProgram},
    {&MoveVis_StartVortexProgram3, &MoveVis_UpdateVortexProgram, &MoveVis_DrawVortexProgram},
    {&MoveVis_StartVortexProgram4, &MoveVis_UpdateVortexProgram, &MoveVis_DrawVortexProgram},
    {&MoveVis_StartSwarmProgram1, &MoveVis_UpdateSwarmProgram1, &MoveVis_DrawSwarmProgram1},
    {&MoveVis_StartSwarmProgram5, &MoveVis_UpdateSwarmProgram5a, &MoveVis_DrawSwarmProgram5a},
    {&MoveVis_StartSwarmProgram5, &MoveVis_UpdateSwarmProgram5b, &MoveVis_DrawSwarmProgram5b},
    {&MoveVis_StartRippleProgram1, &MoveVis_UpdateRippleProgram1, &MoveVis_DrawRippleProgram1},
    {&MoveVis_StartRippleProgram2, &MoveVis_UpdateRippleProgram2, &MoveVis_DrawRippleProgram2},
    {&MoveVis_StartRippleProgram3, &MoveVis_UpdateRippleProgram3, &MoveVis_DrawRippleProgram3},
    {&MoveVis_StartSwarmProgram2, &MoveVis_UpdateSwarmProgram2, &MoveVis_DrawSwarmProgram2},
    {&MoveVis_StartSwarmProgram3, &MoveVis_UpdateSwarmProgram3, &MoveVis_DrawSwarmProgram3},
    {&MoveVis_StartSwarmProgram4, &MoveVis_UpdateSwarmProgram4, &MoveVis_DrawSwarmProgram4},
    {&MoveVis_StartRibbonTrail, &MoveVis_UpdateRibbonTrail, &MoveVis_DrawRibbonProgram},
    {&MoveVis_StartRibbonAdd, &MoveVis_UpdateEndAtOnce, &MoveVis_DrawNothing},
    {&MoveVis_StartTubePair1, &MoveVis_UpdateTubeProgram, &MoveVis_DrawTubeProgram},
    {&MoveVis_StartTubePair2, &MoveVis_UpdateTubeProgram, &MoveVis_DrawTubeProgram},
    {&MoveVis_StartTubePair3, &MoveVis_UpdateTubeProgram, &MoveVis_DrawTubeProgram},
    {&MoveVis_StartTubeSingle, &MoveVis_UpdateTubeProgram, &MoveVis_DrawTubeProgram},
    {&MoveVis_StartBeamStream, &MoveVis_UpdateBeamStream, &MoveVis_DrawBeamProgram},
    {&MoveVis_StartTubeAndBeam, &MoveVis_UpdateTubeAndBeam, &MoveVis_DrawTubeAndBeam},
};

} // namespace

extern "C" {

// Shared by the programs: start callbacks set it to the identity, and MoveVis_EmitProgramMatrix
// loads it ahead of the geometry.
FixedMatrix gMoveVisProgramMatrix;
// Numerator and divisor that turn the 16-bit pitch angle of Mtx_PlaceFacing into degrees. While
// the divisor is 0, as it is initially, the pitch stays 0.
float gPlaceFacingPitchScale[2];

/* ---- Helpers ---- */

void* MoveVis_Alloc(DisplayCommand* cmd, uint32_t bytes, uint32_t commands) {
    // Pass the current write position, not gDlCursor: the draw callbacks store the cursor only
    // when they are done, so gDlCursor lags behind while a list is being built.
    if (cmd == nullptr || gDlBuffers.top == nullptr) {
        return nullptr;
    }
    const auto* at = reinterpret_cast<const std::uint8_t*>(cmd);
    // The request is rounded up to 8 bytes, so 100 counts as 104, and room for the commands the
    // caller is about to write is added. Those commands are only checked for, not reserved, so a
    // caller must not write more than it announced.
    const std::uint64_t need = ((static_cast<std::uint64_t>(bytes) + 7u) & ~7ull) +
                               static_cast<std::uint64_t>(commands) * sizeof(DisplayCommand);
    // The order check comes first because a negative distance cast to unsigned would become huge
    // and pass the size test.
    if (at > gDlBuffers.top || static_cast<std::uint64_t>(gDlBuffers.top - at) < need) {
        return nullptr;
    }
    return Gfx_AllocDynamic(bytes);
}

DisplayCommand* MoveVis_EmitProgramMatrix(DisplayCommand* cmd) {
    // When the matrix cannot be resolved, no command is written and the geometry is drawn with
    // whichever modelview matrix is already loaded.
    if (void* m = Port_ResolveMatrix(Game::PointerWord(&gMoveVisProgramMatrix)); m != nullptr) {
        Gfx_Put(&cmd, Game::kLoadModelview, Game::PointerWord(m));
    }
    return cmd;
}

DisplayCommand* MoveVis_EmitVertices(DisplayCommand* cmd, const GfxVertex* v, uint32_t n) {
    // The count goes in at bit 12 and the end slot, doubled, at bit 1. The end equals n, so the
    // load fills slots 0 to n - 1 and replaces what was there; n = 6 gives 0x0100600C.
    Gfx_Put(&cmd, kVertexLoad | (static_cast<std::uint64_t>(n) << 12) | (static_cast<std::uint64_t>(n) << 1),
            Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), n)));
    return cmd;
}

// Packs two triangles into one command, the first in the low 24 bits of the first word and the
// second in the other word. Slot numbers are stored doubled, one per byte, so they must stay below
// 128: (0, 3, 1) becomes 0x000602.
DisplayCommand* MoveVis_EmitTri2(DisplayCommand* cmd, int a, int b, int c, int d, int e, int f) {
    const auto tri = [](int x, int y, int z) {
        return static_cast<std::uint64_t>((x * 2) << 16 | (y * 2) << 8 | z * 2);
    };
    Gfx_Put(&cmd, 0x06000000u | tri(a, b, c), tri(d, e, f));
    return cmd;
}

DisplayCommand* MoveVis_EmitTri1(DisplayCommand* cmd, int a, int b, int c) {
    Gfx_Put(&cmd, 0x05000000u | static_cast<std::uint64_t>((a * 2) << 16 | (b * 2) << 8 | c * 2), 0);
    return cmd;
}

// A null or unresolved list adds no command, so the drawing state simply stays as it was.
DisplayCommand* MoveVis_EmitCall(DisplayCommand* cmd, const DisplayCommand* list) {
    if (list != nullptr) {
        if (DisplayCommand* resolved = Port_ResolveDisplayList(Game::PointerWord(list));
            resolved != nullptr) {
            Gfx_Put(&cmd, Game::kCallList, Game::PointerWord(resolved));
        }
    }
    return cmd;
}

// Loads the four corners of cell (i, j) of a grid with side points per row. The two rows are not
// adjacent in memory, so each corner gets its own load, into slots 0 to 3. With side 5, i = 1 and
// j = 2 these are points 7, 8, 12 and 13. Both i and j may be at most side - 2.
DisplayCommand* MoveVis_EmitCellLoads(DisplayCommand* cmd, const GfxVertex* grid, int side, int i, int j) {
    const GfxVertex* corners[4] = {&grid[i * side + j], &grid[i * side + j + 1], &grid[(i + 1) * side + j],
                                   &grid[(i + 1) * side + j + 1]};
    for (std::uint64_t c = 0; c < 4; ++c) {
        Gfx_Put(&cmd, kVertexLoad | 0x1000u | (c + 1) * 2,
                Game::PointerWord(Port_ResolveVertices(Game::PointerWord(corners[c]), 1)));
    }
    return cmd;
}

DisplayCommand* MoveVis_EmitBlockTexture(DisplayCommand* cmd, const MoveVisBlockTexture* t,
                                         const void* texture) {
    Gfx_Put(&cmd, t->image, Game::PointerWord(texture));
    Gfx_Put(&cmd, t->loadTile, t->loadTileWord);
    // The syncs separate the steps: the load has to see the finished load tile, and the draw tile
    // may only be set up once the block load is through.
    Gfx_Put(&cmd, Game::kLoadSync, 0);
    Gfx_Put(&cmd, 0xF3000000u, t->block);
    Gfx_Put(&cmd, Game::kPipeSync, 0);
    Gfx_Put(&cmd, t->drawTile, t->drawTileWord);
    // The tile size is fixed here at 0x7C both ways, which in quarter texels means 0 to 31, so the
    // helper fits 32 by 32 textures only.
    Gfx_Put(&cmd, 0xF2000000u, 0x0007C07Cu);
    return cmd;
}

void MoveVis_TurnAboutX(float out[3], float a, float r) {
    FloatMatrix m;
    // The angle comes in radians and Mtx_RotateF takes degrees. The turned point (0, 0, r) stays
    // in the y-z plane, so out[0] is 0, and an angle of 0 gives (0, 0, r).
    Mtx_RotateF(m, a * 360.0f / kTwoPi, 1.0f, 0.0f, 0.0f);
    Mtx_TransformPointF(m, 0.0f, 0.0f, r, &out[0], &out[1], &out[2]);
}

/* ---- Matrix helpers ---- */

void Mtx_PlaceFacing(FixedMatrix* m, float px, float py, float pz, float tx, float ty, float tz) {
    const float dx = tx - px;
    const float dz = tz - pz;
    const float horizontal = std::sqrt(dx * dx + dz * dz);
    const float* c = gPlaceFacingPitchScale;
    // A full turn is 65536 units, so 16384 units become 90 degrees. The pitch below is first cast
    // to a signed 16-bit value, so that a downward slope gives a small angle of the opposite sign
    // and not one near a full turn; this matters once it is scaled.
    const float yaw = static_cast<float>(Math_Atan2S(-dz, dx)) * 360.0f / 65536.0f;
    const float pitch =
        c[1] != 0.0f
            ? static_cast<float>(static_cast<std::int16_t>(Math_Atan2S(-(ty - py), horizontal))) * c[0] / c[1]
            : 0.0f;
    FloatMatrix turn;
    FloatMatrix about;
    FloatMatrix both;
    Mtx_RotateF(turn, pitch, 1.0f, 0.0f, 0.0f);
    Mtx_RotateF(about, yaw, 0.0f, 1.0f, 0.0f);
    // Pitch is applied before yaw. The position goes into row 3 only after the product, because
    // the multiplication writes the whole matrix.
    Mtx_MulF(turn, about, both);
    both[3][0] = px;
    both[3][1] = py;
    both[3][2] = pz;
    Mtx_FloatToFixed(both, m);
}

void MeshFx_CrossParts(float* outX, float* outY, float* outZ, float ax, float ay, float az, float bx,
                       float by, float bz) {
    *outX = ay * bz - az * by;
    *outY = az * bx - ax * bz;
    *outZ = ax * by - ay * bx;
}

void Vec3f_NormalizeParts(float* x, float* y, float* z) {
    float length = std::sqrt(*x * *x + *y * *y + *z * *z);
    // A zero vector is divided by 1 and stays zero, which avoids a division by zero.
    if (length == 0.0f) {
        length = 1.0f;
    }
    *x /= length;
    *y /= length;
    *z /= length;
}

float MeshFx_AbsF(float x) {
    return x < 0.0f ? -x : x;
}

/* ---- Trivial callbacks ---- */

void MoveVis_StartNothing(int32_t /*row*/, int32_t /*entry*/) {}

void MoveVis_DrawNothing(SceneCamera* /*camera*/, int32_t /*subcode*/) {}

// -1 is the value with which the other updates report their end, so a row with this callback is
// over at its first update.
int32_t MoveVis_UpdateEndAtOnce(SceneCamera* /*camera*/) {
    return -1;
}

void* MoveVis_ReturnFirst(void* argument) {
    return argument;
}

void MoveVis_SetIdentity(void) {
    Identity();
}

void MoveVis_GetAimFromUser(float* x, float* y, float* z, float* dx, float* dy, float* dz) {
    Vec3f o{};
    const Vec3f d = AimFromUser(&o);
    *x = o.x, *y = o.y, *z = o.z;
    *dx = d.x, *dy = d.y, *dz = d.z;
}

void MoveVis_GetAimFromUserAbove(float* x, float* y, float* z, float* dx, float* dy, float* dz) {
    const Vec3f o = UserOrigin();
    Vec3f t = TargetPoint();
    // Only the target is lifted to height 0, and before the subtraction, so the aim does not point
    // below ground level. An origin at y = 20 and a target at y = -10 give a difference of -20
    // instead of -30.
    if (t.y < 0.0f) {
        t.y = 0.0f;
    }
    Vec3f d{t.x - o.x, t.y - o.y, t.z - o.z};
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    *x = o.x, *y = o.y, *z = o.z;
    *dx = d.x, *dy = d.y, *dz = d.z;
}

/* ---- Ribbon programs ---- */

void MoveVis_StartRibbonAdd(int32_t /*row*/, int32_t /*entry*/) {
    // Nothing is reset apart from the matrix, so the new ribbon joins those already in flight.
    // With a full pool the spawn does nothing.
    Identity();
    const MoveVisTrailSpawn& t = gMoveVisRibbonData.trail;
    const Vec3f u = UserOrigin();
    MoveVis_SpawnRibbon(5, t.r, t.g, t.b, t.alpha, t.lifetime, u.x, u.y, u.z, t.vx, t.vy, t.vz, t.spin,
                        t.width, t.maxWidth);
}

void MoveVis_StartRibbonTrail(int32_t row, int32_t entry) {
    sTrailCounter = 0;
    Identity();
    // The reset has to precede the add, or it would switch the new ribbon off again. It also
    // claims the puff group into which a type 5 ribbon sheds its puffs.
    MoveVis_ResetRibbons();
    MoveVis_StartRibbonAdd(row, entry);
}

int32_t MoveVis_UpdateRibbonTrail(SceneCamera* /*camera*/) {
    // Updates 1 to 180 step the ribbons and the 181st ends the effect, even with ribbons still
    // active. It ends sooner if the pool runs empty.
    if (++sTrailCounter > 180) {
        return -1;
    }
    return MoveVis_UpdateRibbons();
}

void MoveVis_DrawRibbonProgram(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    // The inner call runs first, so the matrix command comes before the ribbons in the list.
    gDlCursor = MoveVis_DrawRibbons(MoveVis_EmitProgramMatrix(gDlCursor));
}

/* ---- Tube and beam programs ---- */

void MoveVis_StartTubePair1(int32_t /*row*/, int32_t /*entry*/) {
    StartTubes(1, 2);
}

void MoveVis_StartTubePair2(int32_t /*row*/, int32_t /*entry*/) {
    StartTubes(3, 4);
}

void MoveVis_StartTubePair3(int32_t /*row*/, int32_t /*entry*/) {
    StartTubes(5, 6);
}

void MoveVis_StartTubeSingle(int32_t /*row*/, int32_t /*entry*/) {
    StartTubes(7, 0);
}

int32_t MoveVis_UpdateTubeProgram(SceneCamera* /*camera*/) {
    return MoveVis_UpdateTubes();
}

void MoveVis_DrawTubeProgram(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawTubes(MoveVis_EmitProgramMatrix(gDlCursor));
}

void MoveVis_StartBeamStream(int32_t /*row*/, int32_t /*entry*/) {
    sBeamCounter = 0;
    Identity();
    MoveVis_ResetBeams();
    SpawnBeam(kBeamStream);
}

int32_t MoveVis_UpdateBeamStream(SceneCamera* /*camera*/) {
    // A new beam joins on every tenth update, on top of the one from the start, and takes part in
    // the update of the same frame.
    if (++sBeamCounter % 10 == 0) {
        SpawnBeam(kBeamStream);
    }
    return MoveVis_UpdateBeams();
}

void MoveVis_DrawBeamProgram(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawBeams(MoveVis_EmitProgramMatrix(gDlCursor));
}

void MoveVis_StartTubeAndBeam(int32_t /*row*/, int32_t /*entry*/) {
    sBeamCounter = 0;
    // This also sets the identity matrix, which is why there is no separate call for it here.
    StartTubes(8, 9);
    MoveVis_ResetBeams();
    SpawnBeam(kTubeBeam);
}

int32_t MoveVis_UpdateTubeAndBeam(SceneCamera* /*camera*/) {
    if (++sBeamCounter % 10 == 0) {
        SpawnBeam(kTubeBeam);
    }
    // The beams' answer is dropped: new ones keep coming every ten updates, so the tubes alone
    // decide when the effect ends.
    MoveVis_UpdateBeams();
    return MoveVis_UpdateTubes();
}

void MoveVis_DrawTubeAndBeam(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    // One matrix serves both pools, and the beams follow the tubes in the list.
    gDlCursor = MoveVis_DrawBeams(MoveVis_DrawTubes(MoveVis_EmitProgramMatrix(gDlCursor)));
}

/* ---- The program rows ---- */

void MoveVis_InstallPrograms(void) {
    MoveVis_ForgetWaterProgram();
    VisualTables& t = gVisualTables;
    for (int row = 0; row < VISUAL_START_ROUTINES; ++row) {
        // A row counts as taken if even one of its three slots is set and is then left whole, so
        // callbacks of different programs are never mixed. A second call therefore changes no row
        // that the first one filled.
        if (t.start[row] != nullptr || t.update[row] != nullptr || t.draw[row] != nullptr) {
            continue;
        }
        // Rows beyond the table get callbacks that do nothing and end at once, so none of the
        // slots visited here stays null.
        const ProgramRow r =
            row < MOVEVIS_ROW_COUNT
                ? kRows[row]
                : ProgramRow{&MoveVis_StartNothing, &MoveVis_UpdateEndAtOnce, &MoveVis_DrawNothing};
        t.start[row] = r.start;
        t.update[row] = r.update;
        t.draw[row] = r.draw;
    }
}

} // extern "C"
