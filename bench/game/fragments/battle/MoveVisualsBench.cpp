// One frame's drawing of full move-effect pools into a display list that starts again every frame:
// ten ribbons (every cross-section, the heaviest twice over), four tubes and six beams, each with
// its points released; and the water program with a vortex of 200 points and all five spiral pools
// full. The counter gives the bytes of commands and vertices the frame took.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/MoveVisBeams.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/fragments/battle/MoveVisSwarms.h"
#include "game/fragments/battle/MoveVisWater.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Sets the list up with two free ends: the cursor starts at the first command and top at the end
// of the buffer. The caller's vector must stay alive while these globals point into it.
void StartList(std::vector<DisplayCommand>& buffer) {
    gDlBuffers = DlBufferPair{};
    gDlBuffers.buffers[0] = buffer.data();
    gDlBuffers.top = reinterpret_cast<std::uint8_t*>(buffer.data() + buffer.size());
    gDlBuffers.size = static_cast<std::uint32_t>(buffer.size() * sizeof(DisplayCommand));
    gDlCursor = buffer.data();
}

// Adds what was taken from both ends of the buffer. A cursor 800 bytes past the start and a top
// 320 bytes below the end give 1120.
std::uint64_t UsedBytes(const std::vector<DisplayCommand>& buffer) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const auto* end = reinterpret_cast<const std::uint8_t*>(buffer.data() + buffer.size());
    return static_cast<std::uint64_t>(reinterpret_cast<const std::uint8_t*>(gDlCursor) - start) +
           static_cast<std::uint64_t>(end - gDlBuffers.top);
}

void BM_MoveVisRibbonsTubesBeamsFrame(benchmark::State& state) {
    // A fixed seed makes the random parts of the effects the same in each run, so timings and byte
    // counts can be compared.
    Random_LibSetSeed(7);
    gVisualDriver = VisualDriver{};
    gMoveVisRibbonData = MoveVisRibbonData{};
    gMoveVisRibbonData.radiusFactors[0] = 1.0f;
    gMoveVisRibbonData.radiusFactors[1] = 1.5f;
    gMoveVisRibbonData.radiusFactors[2] = 2.0f;
    MoveVis_FreePuffGroups();
    MoveVis_ResetRibbons();
    MoveVis_ResetTubes();
    MoveVis_ResetBeams();
    // One entry for each ribbon of the pool. Types 0, 1, 4 and 5 come twice, 2 and 3 once.
    const int types[MOVEVIS_RIBBONS] = {0, 1, 2, 3, 4, 5, 5, 4, 1, 0};
    for (int type : types) {
        MoveVis_SpawnRibbon(type, 100, 200, 255, 200, 1000, -100, 30, 0, 4, 1, 0.5f, 0.1f, 2, 8);
    }
    for (int i = 0; i < MOVEVIS_TUBES; ++i) {
        // Only the first tube gets 120 as its last argument; the others get 0.
        MoveVis_SpawnTube(20, 19, 20, 6, 10, 15, -100, 30, 0, 0, 5, 2, 10, 14, -3, 5, 0, 15, nullptr, nullptr,
                          255, 255, 0, 150, 100, 255, 0, 200, 50, 255, 150, 255, i == 0 ? 120 : 0);
    }
    for (int i = 0; i < MOVEVIS_BEAMS; ++i) {
        // The first argument alternates, so half of the beams are spawned with 0 and half with 1.
        MoveVis_SpawnBeam(i % 2, 255, 255, 255, 255, 0, -100, 30, 0, 12, 1, 0.5f, 0.4f, 2, 0, 100, 255, 255,
                          20, 1000, 25, 25, 0, 10, 0, 13, 0, 0, 0, 0, nullptr, nullptr);
    }
    // Forty untimed updates bring the pools to a state worth drawing. The timed loop only draws,
    // so each iteration meets the same points.
    for (int frame = 0; frame < 40; ++frame) {
        MoveVis_UpdateRibbons();
        MoveVis_UpdateTubes();
        MoveVis_UpdateBeams();
    }
    std::vector<DisplayCommand> buffer(32768);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        StartList(buffer);
        // The calls run from the inside out: matrix, ribbons, tubes, beams. Each takes the cursor
        // the one before it returned, so the matrix precedes everything drawn.
        gDlCursor =
            MoveVis_DrawBeams(MoveVis_DrawTubes(MoveVis_DrawRibbons(MoveVis_EmitProgramMatrix(gDlCursor))));
        bytes = UsedBytes(buffer);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["dl_bytes"] = static_cast<double>(bytes);
    // The globals still point into the local buffer, so they are cleared before it is freed.
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    MoveVis_FreePuffGroups();
}
BENCHMARK(BM_MoveVisRibbonsTubesBeamsFrame)->Unit(benchmark::kMicrosecond);

void BM_MoveVisWaterVortexSwarmsFrame(benchmark::State& state) {
    Random_LibSetSeed(7);
    gVisualDriver = VisualDriver{};
    SceneCamera camera{};
    camera.eye = Vec3f{0, 200, -600};
    camera.target = Vec3f{0, 50, 0};
    camera.up = Vec3f{0, 1, 0};
    camera.persp.fov = 30.0f;
    camera.persp.aspect = 1.333f;
    camera.persp.nearZ = 100.0f;
    gBattleScene = BattleScene{};
    // The scene holds a pointer to this function's local camera, which is why gBattleScene is
    // cleared again at the end.
    gBattleScene.mainCamera = &camera;
    MoveVis_StartWaterProgram(MOVEVIS_ROW_WATER, 0);
    MoveVis_StartVortex(100, 200, 255, 0, 100, 200, 0, 30, 0, 1.0f);
    // Each pool is emptied before its spawns, so that entries from an earlier run can't take up
    // slots.
    MoveVis_ResetSpirals1();
    MoveVis_ResetSpirals2();
    MoveVis_ResetSpirals3();
    MoveVis_ResetSpirals4();
    MoveVis_ResetSpirals5();
    for (int i = 0; i < MOVEVIS_SPIRALS1; ++i) {
        MoveVis_SpawnSpiral1(255, 255, 0, 60, 1000, -100, 30, 0, 20, 1, 0, 0.3f);
    }
    // The size of the second pool also serves for the third and fourth; if those sizes ever come
    // to differ, this loop has to be split to keep all of them full.
    for (int i = 0; i < MOVEVIS_SPIRALS2; ++i) {
        MoveVis_SpawnSpiral2(192, 255, 255, 128, 1000, -100, 30, 0, 10, 5, 2, 0.3f, 2, 13);
        MoveVis_SpawnSpiral3(208, 255, 255, 128, 1000, -100, 30, 0, 7, 5, 0, 0.8f, 2, 4);
        MoveVis_SpawnSpiral4(192, 255, 255, 160, 1000, -100, 30, 0, 5, 1, 0, 0.6f, 2, 4);
    }
    for (int i = 0; i < MOVEVIS_SPIRALS5; ++i) {
        MoveVis_SpawnSpiral5(255, 255, 255, 100, 1000, 0, -100, 30, 0, 10, 0, 0, 0.3f, 1, 4);
    }
    // The program, the vortex and every pool are stepped together 40 times before timing starts,
    // and not again, so the frame drawn stays the same.
    for (int frame = 0; frame < 40; ++frame) {
        MoveVis_UpdateWaterProgram(nullptr);
        MoveVis_StepVortex(0);
        MoveVis_UpdateSpirals1();
        MoveVis_UpdateSpirals2();
        MoveVis_UpdateSpirals3();
        MoveVis_UpdateSpirals4();
        MoveVis_UpdateSpirals5();
    }
    std::vector<DisplayCommand> buffer(32768);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        StartList(buffer);
        // Unlike the draws after it, this one is not handed the cursor and returns none that is
        // used. The following calls pass gDlCursor along, each storing the advanced position for
        // the next.
        MoveVis_DrawWaterProgram(nullptr, 3);
        gDlCursor = MoveVis_DrawVortex(gDlCursor);
        gDlCursor = MoveVis_DrawSpirals1(gDlCursor);
        gDlCursor = MoveVis_DrawSpirals2(gDlCursor);
        gDlCursor = MoveVis_DrawSpirals3(gDlCursor);
        gDlCursor = MoveVis_DrawSpirals4(gDlCursor);
        gDlCursor = MoveVis_DrawSpirals5(gDlCursor, 34);
        // Measured after the last draw and overwritten each time, so the counter reports the final
        // frame rather than a sum.
        bytes = UsedBytes(buffer);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["dl_bytes"] = static_cast<double>(bytes);
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    gBattleScene = BattleScene{};
    MoveVis_ResetPrograms();
}
BENCHMARK(BM_MoveVisWaterVortexSwarmsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
