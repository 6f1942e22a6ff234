// One frame's drawing of full move-effect pools: ten ribbons (every cross-section, the heaviest
// twice over), four tubes and six beams, each with its points released; into a display list that
// starts again every frame. The counter gives the bytes of commands and vertices the frame took.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/fragments/battle/MoveVisBeams.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void StartList(std::vector<DisplayCommand>& buffer) {
    gDlBuffers = DlBufferPair{};
    gDlBuffers.buffers[0] = buffer.data();
    gDlBuffers.top = reinterpret_cast<std::uint8_t*>(buffer.data() + buffer.size());
    gDlBuffers.size = static_cast<std::uint32_t>(buffer.size() * sizeof(DisplayCommand));
    gDlCursor = buffer.data();
}

std::uint64_t UsedBytes(const std::vector<DisplayCommand>& buffer) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const auto* end = reinterpret_cast<const std::uint8_t*>(buffer.data() + buffer.size());
    return static_cast<std::uint64_t>(reinterpret_cast<const std::uint8_t*>(gDlCursor) - start) +
           static_cast<std::uint64_t>(end - gDlBuffers.top);
}

void BM_MoveVisRibbonsTubesBeamsFrame(benchmark::State& state) {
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
    const int types[MOVEVIS_RIBBONS] = {0, 1, 2, 3, 4, 5, 5, 4, 1, 0};
    for (int type : types) {
        MoveVis_SpawnRibbon(type, 100, 200, 255, 200, 1000, -100, 30, 0, 4, 1, 0.5f, 0.1f, 2, 8);
    }
    for (int i = 0; i < MOVEVIS_TUBES; ++i) {
        MoveVis_SpawnTube(20, 19, 20, 6, 10, 15, -100, 30, 0, 0, 5, 2, 10, 14, -3, 5, 0, 15, nullptr, nullptr, 255,
                          255, 0, 150, 100, 255, 0, 200, 50, 255, 150, 255, i == 0 ? 120 : 0);
    }
    for (int i = 0; i < MOVEVIS_BEAMS; ++i) {
        MoveVis_SpawnBeam(i % 2, 255, 255, 255, 255, 0, -100, 30, 0, 12, 1, 0.5f, 0.4f, 2, 0, 100, 255, 255, 20, 1000,
                          25, 25, 0, 10, 0, 13, 0, 0, 0, 0, nullptr, nullptr);
    }
    for (int frame = 0; frame < 40; ++frame) {
        MoveVis_UpdateRibbons();
        MoveVis_UpdateTubes();
        MoveVis_UpdateBeams();
    }
    std::vector<DisplayCommand> buffer(32768);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        StartList(buffer);
        gDlCursor = MoveVis_DrawBeams(MoveVis_DrawTubes(MoveVis_DrawRibbons(MoveVis_EmitProgramMatrix(gDlCursor))));
        bytes = UsedBytes(buffer);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["dl_bytes"] = static_cast<double>(bytes);
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    MoveVis_FreePuffGroups();
}
BENCHMARK(BM_MoveVisRibbonsTubesBeamsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
