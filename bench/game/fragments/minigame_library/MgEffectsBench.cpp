// A frame of effects as a busy mini-game has them: 150 flashes and 50 drifts, each moved by its
// node callback and drawn by its model's hook, on a heap and display-list buffers of the bench's own.

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/graphics/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Fills two effect pools once, then times frames that run each object's node callback and draw it
// straight after. MoveAndDraw takes the next link before the callback, so the walk survives an
// object that leaves its list there. It points gSceneDraw at the object before the draw call. The
// pools share one model node and the display-list buffers, which are swapped after both pools are
// drawn.
void MoveAndDraw(MgFxPool& pool, int32_t (*draw)(int32_t, SceneNode*)) {
    for (MgObj* obj = pool.pool.head; obj != nullptr;) {
        MgObj* next = obj->next;
        obj->node.node.callback(2, &obj->node.node);
        gSceneDraw.object = &obj->node;
        draw(5, &obj->node.node);
        obj = next;
    }
}

void BM_MgFxFrameOf150FlashesAnd50Drifts(benchmark::State& state) {
    std::vector<unsigned char> heap(4 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    gMgFxFlashLifeAngle = 3.14159265f;
    gMgFxDriftDrag[0] = gMgFxDriftDrag[1] = 0.99f;
    SceneNode card{};
    SceneGroup_Create(nullptr, &card);
    SceneNode group{};
    SceneGroup_Create(nullptr, &group);
    MgFxPool flashes;
    MgFxPool drifts;
    MgFx_InitFlashPoolFrom(&group, &flashes, 150);
    MgFx_InitDriftPool(&drifts, 50);
    flashes.model = drifts.model = &card;
    // A life this long is meant to outlast the timed loop, so that later frames still walk 150 and
    // 50 objects.
    constexpr int kLife = 1 << 30;
    for (int i = 0; i < 150; ++i) {
        MgFx_SpawnFlash(&flashes, static_cast<std::uint8_t>(i % 2), kLife, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (int i = 0; i < 50; ++i) {
        MgFx_SpawnDrift(&drifts, static_cast<std::uint8_t>(i % 2), kLife, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (auto _ : state) {
        // The clock wraps at 16 bits: 65535 is followed by 0.
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        MoveAndDraw(flashes, &MgFx_DrawFlash);
        MoveAndDraw(drifts, &MgFx_DrawDrift);
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    // The last object drawn lies in a pool about to be destroyed, so the pointer is dropped first.
    // The pools and buffers go before the heap is detached, and the vector behind it is released
    // on return.
    gSceneDraw.object = nullptr;
    MgObj_DestroyPoolFrom(&group, &flashes.pool);
    MgObj_DestroyPool(&drifts.pool);
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_MgFxFrameOf150FlashesAnd50Drifts);

} // namespace
