// Mini-game 3 over the tests' table set and scene, on a heap and display-list buffers of the bench's
// own: one physics frame with the egg pool full (128 eggs just above the floor, each touching its
// neighbours; 8,128 pairs a sub-step) at ten sub-steps, the four creatures placed and the time
// running; and one recorded draw of the scene with those 128 eggs and their shadows.

#include "Minigame03Tables.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_03/Minigame03.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneDraw.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kTag = GAME_TAG('M', 'Y', 'R', 'M');

// The heap, the frame's buffers, true sines and the game set up over the tables while it lives.
struct EggBench {
    std::vector<unsigned char> heap = std::vector<unsigned char>(8 << 20);
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    EggBench() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x20000, 0);
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
        }
        KorvaneTest::InstallMg03Tables();
        Heap_PushTag(kTag);
        KorvaneTest::SetUpMg03WithoutScreen(session.get());
        gMg03Game.placePlayers(&gMg03.run);
        gMg03.run.state = MG_RUN_PLAY;
    }
    ~EggBench() {
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        Heap_PopTag(kTag);
        std::memset(&gMg03, 0, sizeof gMg03);
        KorvaneTest::ClearMg03Tables();
        std::memset(gSineTable, 0, sizeof gSineTable);
        Gfx_FreeDynamicBuffers();
        Heap_Init(nullptr, nullptr);
    }
};

// A full pool: a 16 x 8 grid over the floor, neighbours 100 apart, so that eggs of radius 60 touch
// theirs; each egg's record as dropped there.
std::vector<Mg03Egg> FillEggPool() {
    gMg03.eggLimit.value = MG03_EGGS;
    std::vector<Mg03Egg> starts;
    for (int i = 0; i < MG03_EGGS; ++i) {
        Mg03_SpawnEgg(1);
        MgObj* egg = gMg03.eggPool.tail;
        Mg03Egg& e = *static_cast<Mg03Egg*>(egg->extra);
        egg->node.position = e.previous = e.frameStart =
            Vec3f{-750.0f + 100.0f * static_cast<float>(i % 16), 70.0f,
                  -350.0f + 100.0f * static_cast<float>(i / 16)};
        starts.push_back(e);
    }
    return starts;
}

void BM_Mg03PhysicsFrameWith128EggsAtTenSubSteps(benchmark::State& state) {
    EggBench bench;
    gMg03.physics.value = 10;
    const std::vector<Mg03Egg> starts = FillEggPool();
    for (auto _ : state) {
        std::size_t i = 0;
        for (MgObj* egg = gMg03.eggPool.head; egg != nullptr; egg = egg->next) {
            Mg03Egg& e = *static_cast<Mg03Egg*>(egg->extra);
            e = starts[i++];
            egg->node.position = e.previous;
            Mg03_SetVelocity(egg, Vec3f{3.0f, 0.0f, -2.0f});
        }
        Mg03_Physics();
        benchmark::DoNotOptimize(gMg03.eggs);
    }
    state.counters["eggs"] = static_cast<double>(gMg03.eggPool.used);
}
BENCHMARK(BM_Mg03PhysicsFrameWith128EggsAtTenSubSteps)->Unit(benchmark::kMillisecond);

void BM_Mg03RecordedDrawOf128EggsWithShadows(benchmark::State& state) {
    EggBench bench;
    KorvaneTest::Mg03Stage stage;
    stage.Install();
    FillEggPool();
    Mg03_SpawnShadows();
    std::ptrdiff_t commands = 0;
    for (auto _ : state) {
        Gfx_SwapDynamicBuffers();
        DisplayCommand* start = gDlCursor;
        Obj_DrawTree(&stage.root);
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["shadows"] = static_cast<double>(gMg03.shadowPool.used);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_Mg03RecordedDrawOf128EggsWithShadows)->Unit(benchmark::kMicrosecond);

} // namespace
