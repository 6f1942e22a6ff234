// The move-effect programs of the water, the vortex, the spiral swarms, the ripple grids and the
// ribbon bursts; the reset the driver runs at the end of every move visual; and the forwarding
// entries of the effect points.
//
// Sections: water | ribbon bursts | vortex | swarms | ripples | reset and forwarding | trace

#include "game/fragments/battle/MoveVisPrograms.h"

#include "../../graphics/DisplayWords.h"

#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/fragments/battle/MoveVisRipples.h"
#include "game/fragments/battle/MoveVisSwarms.h"
#include "game/fragments/battle/MoveVisWater.h"
#include "game/fragments/battle/VisEmitters.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/CrossCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSide = MOVEVIS_WATER_SIDE;
constexpr float kPi = 3.1415927f;

struct WaterProgram {
    bool started;
    std::uint16_t fade;
    std::uint16_t scrollA, scrollB;
};
WaterProgram sWater;

std::uint16_t sRibbonCounter[3];
// By pool (1 to 5); pool 5's second program counts in its own.
std::uint16_t sSwarmCounter[6];
std::uint16_t sSwarm5b;

void Identity() {
    MoveVis_SetIdentity();
}

Vec3f Point(void (*get)(Vec3f*)) {
    Vec3f v{};
    get(&v);
    return v;
}

Vec3f Unit(Vec3f d) {
    Vec3f_NormalizeParts(&d.x, &d.y, &d.z);
    return d;
}

DisplayCommand* Matrix() {
    return MoveVis_EmitProgramMatrix(gDlCursor);
}

/* ---- Water ---- */

std::uint8_t WaterAlpha(const MoveVisWater& w) {
    if (w.counter < 20) {
        return static_cast<std::uint8_t>(w.counter * 255 / 20);
    }
    if (w.counter > w.limit - 20) {
        return static_cast<std::uint8_t>((w.limit - w.counter) * 255 / 20);
    }
    return 255;
}

void PutTileScroll(DisplayCommand** cmd, std::uint32_t s, std::uint64_t tile) {
    Gfx_Put(cmd, 0xF2000000u | (s & 0xFFFu) << 12, tile << 24 | ((s + 31u) & 0xFFFu) << 12 | 31u);
}

void PutVerticalScroll(DisplayCommand** cmd, std::uint32_t s, std::uint64_t tile) {
    Gfx_Put(cmd, 0xF2000000u | (s & 0xFFFu), tile << 24 | 31u << 12 | ((s + 31u) & 0xFFFu));
}

void PutTexture(DisplayCommand** cmd, const void* texture, std::uint64_t tile, std::uint64_t loadWord,
                std::uint64_t drawWord) {
    Gfx_Put(cmd, 0xFD88000Fu, Game::PointerWord(texture));
    Gfx_Put(cmd, 0xF5880400u | tile << 8, loadWord);
    Gfx_Put(cmd, Game::kLoadSync, 0);
    Gfx_Put(cmd, 0xF4000000u, 0x0703E07Cu);
    Gfx_Put(cmd, Game::kPipeSync, 0);
    Gfx_Put(cmd, 0xF5800400u | tile << 8, drawWord);
    Gfx_Put(cmd, 0xF2000000u, tile << 24 | 0x0007C07Cu);
}

XcheckVertex ToTrace(const GfxVertex& v) {
    XcheckVertex x{};
    std::memcpy(&x, &v, sizeof x);
    return x;
}

// The cover quad over the top of the view, in tenths, when the water reaches it.
DisplayCommand* Cover(DisplayCommand* cmd, const MoveVisWaterFrame& f, const float p1[3], const float p2[3],
                      float sample1, float sample2) {
    auto* v = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, 4 * sizeof(GfxVertex) + sizeof(FixedMatrix), 24));
    if (v == nullptr) {
        return cmd;
    }
    auto* m = reinterpret_cast<FixedMatrix*>(v + 4);
    const auto tenth = [](float value) { return static_cast<std::int16_t>(value * 10.0f); };
    float lowLeft[3];
    float lowRight[3];
    for (int i = 0; i < 3; ++i) {
        lowLeft[i] = f.centre[i] - f.halfWidth[i] - f.halfHeight[i];
        lowRight[i] = f.centre[i] + f.halfWidth[i] - f.halfHeight[i];
    }
    v[0] = GfxVertex{tenth(lowLeft[0]), tenth(sample1), tenth(lowLeft[2]), 0, 0, 0, 0, 0, 0, 0};
    v[1] = GfxVertex{tenth(lowRight[0]), tenth(sample2), tenth(lowRight[2]), 0, 992, 0, 0, 0, 0, 0};
    v[2] = GfxVertex{tenth(p1[0]), tenth(p1[1]), tenth(p1[2]), 0, 0, 992, 0, 0, 0, 0};
    v[3] = GfxVertex{tenth(p2[0]), tenth(p2[1]), tenth(p2[2]), 0, 992, 992, 0, 0, 0, 0};
    const MoveVisWaterData& d = gMoveVisWaterData;
    cmd = MoveVis_EmitCall(cmd, d.coverList);
    PutTexture(&cmd, d.texture[2], 0, 0x0701405Fu, 0x0001405Fu);
    PutVerticalScroll(&cmd, sWater.scrollA, 0);
    PutTexture(&cmd, d.texture[2], 1, 0x0701405Eu, 0x0101405Eu);
    PutVerticalScroll(&cmd, sWater.scrollB, 1);
    Mtx_Scale(m, d.coverScale, d.coverScale, d.coverScale);
    const XcheckVertex quad[4] = {ToTrace(v[0]), ToTrace(v[1]), ToTrace(v[2]), ToTrace(v[3])};
    Port_XcheckWorldMatrix(m->m, quad);
    Gfx_Put(&cmd, 0xDA380001u, Game::PointerWord(Port_ResolveMatrix(Game::PointerWord(m))));
    Gfx_Put(&cmd, 0x01004008u, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    Gfx_Put(&cmd, 0x06000402u, 0x00040602u);
    return cmd;
}

DisplayCommand* DrawWater(DisplayCommand* cmd) {
    MoveVisWater& w = gMoveVisWater;
    constexpr std::uint32_t kCommands = 2 + 23 + 15 * 15 * 5;
    w.vertices = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, kSide * kSide * sizeof(GfxVertex), kCommands));
    if (w.vertices == nullptr) {
        return cmd;
    }
    for (int i = 0; i < kSide; ++i) {
        for (int k = 0; k < kSide; ++k) {
            const MoveVisWaterPoint& p = w.points[i][k];
            // The colour bytes are not the water's: the set-up list does not read them.
            w.vertices[i * kSide + k] = GfxVertex{static_cast<std::int16_t>(p.x),
                                                  static_cast<std::int16_t>(p.y),
                                                  static_cast<std::int16_t>(p.z),
                                                  0,
                                                  static_cast<std::int16_t>(i * 2048 / 3),
                                                  static_cast<std::int16_t>(k * 2048 / 3),
                                                  0,
                                                  0,
                                                  0,
                                                  static_cast<std::uint8_t>(p.value)};
        }
    }
    const MoveVisWaterData& d = gMoveVisWaterData;
    cmd = MoveVis_EmitCall(cmd, d.setupList);
    Gfx_Put(&cmd, Game::kPipeSync, 0);
    // The inner points carry this alpha into the next frame's vertices.
    MoveVis_SetWaterMark(WaterAlpha(w));
    Gfx_Put(&cmd, 0xFA00007Du, 0xAFFFFFFFu);
    Gfx_Put(&cmd, 0xFB000000u, 0x0028AF37u);
    Gfx_Put(&cmd, 0xF9000000u, 0xFFFFFFFFu);
    PutTexture(&cmd, d.texture[0], 0, 0x07014451u, 0x00014451u);
    PutTileScroll(&cmd, sWater.scrollA, 0);
    PutTexture(&cmd, d.texture[1], 1, 0x07014050u, 0x01014050u);
    PutTileScroll(&cmd, sWater.scrollB, 1);
    for (int i = 0; i < kSide - 1; ++i) {
        for (int k = 0; k < kSide - 1; ++k) {
            cmd = MoveVis_EmitCellLoads(cmd, w.vertices, kSide, i, k);
            Gfx_Put(&cmd, 0x06000402u, 0x00040602u);
        }
    }
    MoveVis_BuildWaterFrame(&gMoveVisWaterFrame);
    const MoveVisWaterFrame& f = gMoveVisWaterFrame;
    float p1[3];
    float p2[3];
    for (int i = 0; i < 3; ++i) {
        p1[i] = f.centre[i] - f.halfWidth[i] + f.halfHeight[i];
        p2[i] = f.centre[i] + f.halfWidth[i] + f.halfHeight[i];
    }
    const float sample1 = MoveVis_WaterHeightAt(nullptr, p1[0], p1[2]);
    Port_XcheckHeightSample(1, p1[0], p1[2], sample1);
    const float sample2 = MoveVis_WaterHeightAt(nullptr, p2[0], p2[2]);
    Port_XcheckHeightSample(2, p2[0], p2[2], sample2);
    if (sample1 * 10.0f > p1[1] * 10.0f || sample2 * 10.0f > p2[1] * 10.0f) {
        cmd = Cover(cmd, f, p1, p2, sample1, sample2);
    }
    return cmd;
}

/* ---- Ribbon bursts ---- */

struct RibbonBurst {
    void (*spawn)(int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, float, int32_t,
                  float, float, float, float, float, float, float, float);
    std::uint8_t colour[4], env[3];
    float widthFactor;
    std::uint32_t jitterRange;
    float jitterStep, jitterBase;
};
constexpr RibbonBurst kBursts[3] = {
    {&MoveVis_SpawnRibbonWaveVel2, {100, 200, 255, 200}, {0, 100, 200}, 4.0f, 4, 0.01f, -0.02f},
    {&MoveVis_SpawnRibbonWaveVel1, {255, 255, 255, 100}, {100, 150, 150}, 3.0f, 5, 0.1f, -0.2f},
    {&MoveVis_SpawnRibbonWaveVel2, {255, 255, 100, 255}, {150, 150, 0}, 4.0f, 4, 0.01f, -0.02f},
};

void Burst(int n) {
    const RibbonBurst& b = kBursts[n];
    const Vec3f o = Point(&BattleVis_GetUserOrigin);
    const Vec3f aim = Point(&BattleVis_GetTargetPoint);
    const Vec3f u = Unit(Vec3f{aim.x - o.x, aim.y - o.y, aim.z - o.z});
    const float s = BattleVis_GetAttackerSize();
    const float j = static_cast<float>(Random_LibNext() % b.jitterRange) * b.jitterStep + b.jitterBase;
    const float vz = 0.6f - 0.3f * static_cast<float>(Random_LibNext() % 5u);
    b.spawn(2, b.colour[0], b.colour[1], b.colour[2], b.colour[3], b.env[0], b.env[1], b.env[2],
            b.widthFactor * s, 60, o.x, o.y, o.z, 8.0f * u.x, 4.0f * u.y + 6.0f + j, vz, 0.1f, s);
}

void StartRibbons(int n) {
    sRibbonCounter[n] = 0;
    Identity();
    MoveVis_ResetRibbons();
    Burst(n);
}

int32_t UpdateRibbons(int n) {
    const std::uint16_t c = ++sRibbonCounter[n];
    if (c > 180) {
        return -1;
    }
    if (c <= 119 && c % 7 == 0) {
        Burst(n);
    }
    return MoveVis_UpdateRibbons();
}

/* ---- Vortex ---- */

void StartVortex(void (*point)(Vec3f*), float (*size)(void), const std::uint8_t colour[3],
                 const std::uint8_t env[3]) {
    Identity();
    const Vec3f p = Point(point);
    const float b = size();
    Identity();
    MoveVis_StartVortex(colour[0], colour[1], colour[2], env[0], env[1], env[2], p.x, p.y, p.z, b);
}

constexpr std::uint8_t kBlue[3] = {100, 200, 255};
constexpr std::uint8_t kBlueEnv[3] = {0, 100, 200};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};
constexpr std::uint8_t kWhiteEnv[3] = {100, 150, 150};
constexpr std::uint8_t kYellow[3] = {255, 255, 100};
constexpr std::uint8_t kYellowEnv[3] = {150, 150, 0};

/* ---- Swarms ---- */

void SpawnSwarm1() {
    const float s = BattleVis_GetAttackerSize();
    const Vec3f o = Point(&BattleVis_GetUserOrigin);
    Vec3f aim = Point(&BattleVis_GetTargetPoint);
    aim.y = aim.y < 0.0f ? 0.0f : aim.y;
    const Vec3f u = Unit(Vec3f{aim.x - o.x, aim.y - o.y, aim.z - o.z});
    const auto spread = [s] { return static_cast<float>(30 - static_cast<int>(Random_LibNext() % 60u)) * s; };
    const float dx = spread();
    const float dy = spread();
    const float dz = spread();
    MoveVis_SpawnSpiral1(255, 255, 0, 60, 30, o.x + dx, o.y + dy, o.z + dz, 20.0f * u.x, 20.0f * u.y,
                         20.0f * u.z, 0.3f);
}

int32_t UpdateSwarm5(std::uint16_t& counter) {
    if (counter % 2 == 1) {
        const float s = BattleVis_GetAttackerSize();
        const Vec3f o = Point(&BattleVis_GetUserOrigin);
        const float x = o.x + static_cast<float>(static_cast<int>(Random_LibNext() % 50u) - 25) * s;
        const float y = o.y + static_cast<float>(static_cast<int>(Random_LibNext() % 60u) - 30) * s;
        const float z = o.z + static_cast<float>(static_cast<int>(Random_LibNext() % 50u) - 25) * s;
        MoveVis_SpawnSpiral5(255, 255, 255, 100, 30, 0, x, y, z, x > 0.0f ? -10.0f : 10.0f, 0, 0, 0.3f, 1.0f,
                             4.0f);
    }
    ++counter;
    return MoveVis_UpdateSpirals5();
}

void SpawnSwarm2(std::uint16_t counter) {
    const Vec3f p = Point(&BattleVis_GetUserBodyPoint);
    const float side = p.x >= 0.0f ? 10.0f : -10.0f;
    const float a = static_cast<float>(counter % 3) * kPi / 3.0f + 0.5235987901687622f;
    const Vec3f n = Unit(Vec3f{1.0f, port_sinf(a), port_cosf(a)});
    const float spin = Random_LibNext() % 2u == 1u ? 0.3f : -0.3f;
    MoveVis_SpawnSpiral2(192, 255, 255, 128, 40, p.x, p.y, p.z, side, 20.0f * n.y, 20.0f * n.z, spin, 2.0f,
                         13.0f);
}

Vec3f AimUserTarget(Vec3f* u) {
    *u = Point(&BattleVis_GetUserOrigin);
    const Vec3f t = Point(&BattleVis_GetTargetPoint);
    return Unit(Vec3f{t.x - u->x, t.y - u->y, t.z - u->z});
}

void SpawnSwarm3(std::uint16_t counter) {
    Vec3f u{};
    const Vec3f d = AimUserTarget(&u);
    const float b = static_cast<float>(2 - ((counter >> 2) + 2) % 3) * 0.5235988f + 0.34906587f;
    MoveVis_SpawnSpiral3(208, 255, 255, 128, 40, u.x, u.y, u.z, 7.0f * d.x * port_cosf(b),
                         10.0f * port_sinf(b), 0.0f, 0.8f, 2.0f, 4.0f);
}

} // namespace

extern "C" {

/* ---- Water ---- */

void MoveVis_StartWaterProgram(int32_t /*row*/, int32_t /*entry*/) {
    const Vec3f origin = Point(&BattleVis_GetUserOrigin);
    const float d = origin.x < 0.0f ? 1.0f : -1.0f;
    Identity();
    sWater.started = true;
    sWater.fade = 0;
    MoveVisWater& w = gMoveVisWater;
    w.wave = 0.0f;
    w.counter = 0;
    w.preSteps = 0;
    w.limit = 30000;
    for (int i = 0; i < kSide; ++i) {
        for (int k = 0; k < kSide; ++k) {
            w.points[i][k] = MoveVisWaterPoint{(150.0f * static_cast<float>(i) - 1640.0f) * d, 1.0f,
                                               200.0f * static_cast<float>(k) - 1600.0f, 1.0f, 0};
        }
    }
    sWater.scrollA = 0;
    sWater.scrollB = 8;
    for (int i = 0; i < w.preSteps; ++i) {
        MoveVis_StepWater();
    }
    MoveVis_BuildWaterFrame(&gMoveVisWaterFrame);
}

int32_t MoveVis_UpdateWaterProgram(SceneCamera* /*camera*/) {
    MoveVisWater& w = gMoveVisWater;
    if (BattleVis_GetStage() == 1 && sWater.fade == 0) {
        w.limit = static_cast<std::int16_t>(w.counter + 17980);
        sWater.fade = 1;
    }
    const std::int32_t r = MoveVis_StepWater();
    sWater.scrollA = static_cast<std::uint16_t>((sWater.scrollA + 2) & 0x3FFF);
    sWater.scrollB = static_cast<std::uint16_t>((sWater.scrollB - 1) & 0x3FFF);
    return r;
}

void MoveVis_DrawWaterProgram(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = DrawWater(Matrix());
}

/* ---- Ribbon bursts ---- */

void MoveVis_StartRibbonProgram1(int32_t /*row*/, int32_t /*entry*/) {
    StartRibbons(0);
}

void MoveVis_StartRibbonProgram2(int32_t /*row*/, int32_t /*entry*/) {
    StartRibbons(1);
}

void MoveVis_StartRibbonProgram3(int32_t /*row*/, int32_t /*entry*/) {
    StartRibbons(2);
}

int32_t MoveVis_UpdateRibbonProgram1(SceneCamera* /*camera*/) {
    return UpdateRibbons(0);
}

int32_t MoveVis_UpdateRibbonProgram2(SceneCamera* /*camera*/) {
    return UpdateRibbons(1);
}

int32_t MoveVis_UpdateRibbonProgram3(SceneCamera* /*camera*/) {
    return UpdateRibbons(2);
}

/* ---- Vortex ---- */

void MoveVis_StartVortexProgram1(int32_t /*row*/, int32_t /*entry*/) {
    StartVortex(&BattleVis_GetCurrentBodyPoint, &BattleVis_GetCurrentSize, kBlue, kBlueEnv);
}

void MoveVis_StartVortexProgram2(int32_t /*row*/, int32_t /*entry*/) {
    StartVortex(&BattleVis_GetCurrentVisualOrigin, &BattleVis_GetPointSize, kBlue, kBlueEnv);
}

void MoveVis_StartVortexProgram3(int32_t /*row*/, int32_t /*entry*/) {
    StartVortex(&BattleVis_GetUserBodyPoint, &BattleVis_GetTargetSize, kWhite, kWhiteEnv);
}

void MoveVis_StartVortexProgram4(int32_t /*row*/, int32_t /*entry*/) {
    StartVortex(&BattleVis_GetUserBodyPoint, &BattleVis_GetTargetSize, kYellow, kYellowEnv);
}

int32_t MoveVis_UpdateVortexProgram(SceneCamera* /*camera*/) {
    return MoveVis_StepVortex(0);
}

int32_t MoveVis_UpdateVortexProgram2(SceneCamera* /*camera*/) {
    return MoveVis_StepVortex(1);
}

void MoveVis_DrawVortexProgram(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawVortex(Matrix());
}

/* ---- Swarms ---- */

void MoveVis_StartSwarmProgram1(int32_t /*row*/, int32_t /*entry*/) {
    sSwarmCounter[1] = 0;
    Identity();
    MoveVis_ResetSpirals1();
    SpawnSwarm1();
}

int32_t MoveVis_UpdateSwarmProgram1(SceneCamera* /*camera*/) {
    const std::uint16_t c = ++sSwarmCounter[1];
    if (c > 1800) {
        return -1;
    }
    if (c < 1770 && c % 3 == 0) {
        SpawnSwarm1();
    }
    return MoveVis_UpdateSpirals1();
}

void MoveVis_DrawSwarmProgram1(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawSpirals1(Matrix());
}

void MoveVis_StartSwarmProgram5(int32_t /*row*/, int32_t /*entry*/) {
    sSwarmCounter[5] = 0;
    sSwarm5b = 0;
    Identity();
    MoveVis_ResetSpirals5();
}

int32_t MoveVis_UpdateSwarmProgram5a(SceneCamera* /*camera*/) {
    return UpdateSwarm5(sSwarmCounter[5]);
}

int32_t MoveVis_UpdateSwarmProgram5b(SceneCamera* /*camera*/) {
    return UpdateSwarm5(sSwarm5b);
}

void MoveVis_DrawSwarmProgram5a(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawSpirals5(Matrix(), 34);
}

void MoveVis_DrawSwarmProgram5b(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawSpirals5(Matrix(), 35);
}

void MoveVis_StartSwarmProgram2(int32_t /*row*/, int32_t /*entry*/) {
    sSwarmCounter[2] = 0;
    Identity();
    MoveVis_ResetSpirals2();
}

int32_t MoveVis_UpdateSwarmProgram2(SceneCamera* /*camera*/) {
    const std::uint16_t c = ++sSwarmCounter[2];
    if (c >= 50) {
        return -1;
    }
    if (c <= 3) {
        SpawnSwarm2(c);
    }
    if (c >= 2) {
        MoveVis_UpdateSpirals2();
    }
    return 0;
}

void MoveVis_DrawSwarmProgram2(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    if (sSwarmCounter[2] >= 2) {
        gDlCursor = MoveVis_DrawSpirals2(Matrix());
    }
}

void MoveVis_StartSwarmProgram3(int32_t /*row*/, int32_t /*entry*/) {
    sSwarmCounter[3] = 0;
    Identity();
    MoveVis_ResetSpirals3();
}

int32_t MoveVis_UpdateSwarmProgram3(SceneCamera* /*camera*/) {
    const std::uint16_t c = ++sSwarmCounter[3];
    if (c == 4 || c == 8 || c == 12) {
        SpawnSwarm3(c);
    }
    if (c >= 2) {
        MoveVis_UpdateSpirals3();
    }
    return 0;
}

void MoveVis_DrawSwarmProgram3(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    if (sSwarmCounter[3] >= 2) {
        gDlCursor = MoveVis_DrawSpirals3(Matrix());
    }
}

void MoveVis_StartSwarmProgram4(int32_t /*row*/, int32_t /*entry*/) {
    sSwarmCounter[4] = 0;
    Identity();
    MoveVis_ResetSpirals4();
    Vec3f u{};
    const Vec3f d = AimUserTarget(&u);
    MoveVis_SpawnSpiral4(192, 255, 255, 160, 40, u.x, u.y, u.z, 5.0f * d.x, 5.0f * d.y, 5.0f * d.z, 0.6f,
                         2.0f, 4.0f);
}

int32_t MoveVis_UpdateSwarmProgram4(SceneCamera* /*camera*/) {
    if (++sSwarmCounter[4] > 49) {
        return -1;
    }
    return MoveVis_UpdateSpirals4();
}

void MoveVis_DrawSwarmProgram4(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawSpirals4(Matrix());
}

/* ---- Ripples ---- */

void MoveVis_StartRippleProgram1(int32_t /*row*/, int32_t /*entry*/) {
    Identity();
    Point(&BattleVis_GetUserOrigin);
    MoveVis_StartRippleGrid1(1800);
}

int32_t MoveVis_UpdateRippleProgram1(SceneCamera* /*camera*/) {
    return MoveVis_UpdateRippleGrid1();
}

void MoveVis_DrawRippleProgram1(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawRippleGrid1(Matrix());
}

void MoveVis_StartRippleProgram2(int32_t /*row*/, int32_t /*entry*/) {
    Identity();
    Point(&BattleVis_GetUserOrigin);
    MoveVis_StartRippleGrid2(1800);
}

int32_t MoveVis_UpdateRippleProgram2(SceneCamera* /*camera*/) {
    return MoveVis_UpdateRippleGrid2();
}

void MoveVis_DrawRippleProgram2(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawRippleGrid2(Matrix());
}

void MoveVis_StartRippleProgram3(int32_t /*row*/, int32_t /*entry*/) {
    Identity();
    MoveVis_StartRippleGrid3(1800);
}

int32_t MoveVis_UpdateRippleProgram3(SceneCamera* /*camera*/) {
    return MoveVis_UpdateRippleGrid3();
}

void MoveVis_DrawRippleProgram3(SceneCamera* /*camera*/, int32_t /*subcode*/) {
    gDlCursor = MoveVis_DrawRippleGrid3(Matrix());
}

/* ---- Reset and forwarding ---- */

void MoveVis_ResetPrograms(void) {
    MoveVis_FreePuffGroups();
    std::memset(static_cast<void*>(gMoveVisSpirals5), 0, sizeof gMoveVisSpirals5);
    gMoveVisSpiralPool5 = MoveVisSpiralPool{};
}

void MoveVis_ForwardTargetPoint(Vec3f* out) {
    BattleVis_GetTargetPoint(out);
}

void MoveVis_ForwardTargetPoint2(Vec3f* out) {
    BattleVis_GetTargetPoint(out);
}

void MoveVis_ForwardUserOrigin(Vec3f* out) {
    BattleVis_GetUserOrigin(out);
}

void MoveVis_ForwardUserBodyPoint(Vec3f* out) {
    BattleVis_GetUserBodyPoint(out);
}

float MoveVis_ForwardTargetSize(void) {
    return BattleVis_GetTargetSize();
}

float MoveVis_ForwardAttackerSize(void) {
    return BattleVis_GetAttackerSize();
}

float MoveVis_ForwardCurrentSize(void) {
    return BattleVis_GetCurrentSize();
}

void MoveVis_ForwardCurrentOrigin(Vec3f* out) {
    BattleVis_GetCurrentOrigin(out);
}

void MoveVis_ForwardCurrentBodyPoint(Vec3f* out) {
    BattleVis_GetCurrentBodyPoint(out);
}

float MoveVis_ForwardPointSize(void) {
    return BattleVis_GetPointSize();
}

void MoveVis_ForwardCurrentVisualOrigin(Vec3f* out) {
    BattleVis_GetCurrentVisualOrigin(out);
}

/* ---- Trace ---- */

void MoveVis_ForgetWaterProgram(void) {
    sWater = WaterProgram{};
}

int32_t MoveVis_WaterTraceState(XcheckWaterState* out) {
    if (!sWater.started) {
        return 0;
    }
    const MoveVisWater& w = gMoveVisWater;
    out->counter = static_cast<std::uint16_t>(w.counter);
    out->limit = static_cast<std::uint16_t>(w.limit);
    std::memcpy(&out->wave, &w.wave, sizeof out->wave);
    const float* frame = gMoveVisWaterFrame.centre;
    for (int i = 0; i < 9; ++i) {
        std::memcpy(&out->b[i], &frame[i], sizeof out->b[i]);
    }
    // Words of the state as the console lays it out: four header words, then five a point.
    static constexpr std::uint32_t kWords[3] = {1029, 1664, 2299};
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t n = kWords[i] - 4u;
        const std::uint32_t point = n / 5u;
        out->h[i] = 0;
        if (point < kSide * kSide) {
            const MoveVisWaterPoint& p = w.points[point / kSide][point % kSide];
            const float fields[4] = {p.x, p.y, p.z, p.next};
            if (n % 5u < 4u) {
                std::memcpy(&out->h[i], &fields[n % 5u], sizeof out->h[i]);
            } else {
                out->h[i] = static_cast<std::uint32_t>(p.value) << 16;
            }
        }
    }
    return 1;
}

} // extern "C"
