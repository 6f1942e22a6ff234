// One frame of the battle scene's update and draw with the visual driver's pools empty and eight
// programs running whose routines do nothing: the scene's and driver's own work per frame, drawn
// into a display list that starts again every frame.

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void Start(std::int32_t, std::int32_t) {}
std::int32_t Update(SceneCamera*) {
    return 0;
}
void Draw(SceneCamera*, std::int32_t) {}

void BM_BattleSceneFrame(benchmark::State& state) {
    std::vector<DisplayCommand> buffer(8192);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    SceneCamera main{};
    SceneCamera second{};
    main.node.flags = BATTLE_CAMERA_ACTIVE;
    second.node.flags = BATTLE_CAMERA_ACTIVE;
    second.y = 120;
    gBattleScene = BattleScene{};
    gBattleScene.mainCamera = &main;
    gBattleScene.secondCamera = &second;
    gBattleScene.background = 0x7BDE;
    gBattleScene.fadeAmount = 64;
    gVisualTables = VisualTables{};
    for (int n = 0; n < VISUAL_SLOTS; ++n) {
        gVisualTables.start[n] = &Start;
        gVisualTables.update[n] = &Update;
        gVisualTables.draw[n] = &Draw;
    }
    BattleVis_Init();
    for (int n = 0; n < VISUAL_SLOTS; ++n) {
        BattleVis_StartProgram(n, 0);
    }
    for (auto _ : state) {
        gDlBuffers = DlBufferPair{};
        gDlBuffers.buffers[0] = buffer.data();
        gDlBuffers.top = reinterpret_cast<std::uint8_t*>(buffer.data() + buffer.size());
        gDlBuffers.size = static_cast<std::uint32_t>(buffer.size() * sizeof(DisplayCommand));
        gDlCursor = buffer.data();
        Gfx_SetRenderTarget(&gDlCursor, &target);
        BattleScene_Update();
        BattleVis_Draw(&main, 0); // what the stage tree's callback nodes ask for
        BattleVis_Draw(&main, 3);
        BattleScene_Draw();
        benchmark::DoNotOptimize(gDlCursor);
    }
    Gfx_ResetScissor();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    gBattleScene = BattleScene{};
    gVisualTables = VisualTables{};
    BattleVis_Init();
}
BENCHMARK(BM_BattleSceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
