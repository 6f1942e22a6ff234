// The per-frame walk of a full 150-slot object pool whose callbacks each touch their object, and
// the sprite display lists of a 320 x 36 8-bit picture and a 64 x 64 16-bit one (built on a heap
// mark that each iteration pops again).

#include "game/core/Heap.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSprites.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFullPool = 150;

void BenchObjectUpdate() {
    MgCurrentObj->word0 += 1;
}

void BM_MgObjUpdateAllFullPool(benchmark::State& state) {
    SceneNode group{};
    SceneGroup_Create(nullptr, &group);
    std::vector<MgObj> slots(kFullPool);
    MgObjPool pool{};
    MgObj_InitPoolFrom(&group, &pool, slots.data(), kFullPool);
    for (int i = 0; i < kFullPool; ++i) {
        MgObj_Alloc(&pool, BenchObjectUpdate);
    }
    for (auto _ : state) {
        MgObj_UpdateAll(&pool);
        benchmark::DoNotOptimize(slots[kFullPool - 1].word0);
    }
    MgObj_DestroyPoolFrom(&group, &pool);
    MgCurrentPool = nullptr;
}
BENCHMARK(BM_MgObjUpdateAllFullPool);

void BM_MgSpriteBuildDisplayList(benchmark::State& state) {
    std::vector<unsigned char> heap(1 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    const ImageRecord image = state.range(0) == 0 ? ImageRecord{320, 36, 2, 1, 0} : ImageRecord{64, 64, 0, 2, 0};
    for (auto _ : state) {
        Heap_PushTag(0x42454E43);
        benchmark::DoNotOptimize(MgSprite_BuildDisplayList(&image, MG_SPRITE_SEGMENT_TEXTURE));
        Heap_PopTag(0);
    }
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_MgSpriteBuildDisplayList)->Arg(0)->Arg(1)->ArgName("picture");

} // namespace
