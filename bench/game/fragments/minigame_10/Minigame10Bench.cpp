// Mini-game 10 headless over the tests' table set, on a heap and display-list buffers of the
// bench's own: one play frame with all 160 drop slots and all 80 thrown-out fruits in use, two
// humans switching lanes, drawn (the creatures' and splashes' callbacks) and stepped; and the three
// computer seats' choice of a target over full rings.

#include "Mg10Tables.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_10/Minigame10.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneDraw.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The game as its entry sets it up (without its screen), in play, every slot falling slowly so that
// none reaches the catch line while the bench runs.
void BeginBusyPlay(MgSession* session) {
    KorvaneTest::UseMg10Tables(1 << 30);
    gMg10Data.fallTimeStep = 1e-7f;
    gMg10Data.scatterTimeStep = 1e-7f;
    Minigame10_InitState(session);
    MgResult_Init(&gMg10.panel, session);
    MgIntro_Init(MG10_LAYOUT, &gMg10.intro, session);
    MgCount_Init();
    MgEndMenu_Init(session);
    Minigame10_Setup();
    Mg10_PlacePlayers();
    Mg10Game& g = gMg10;
    for (int p = 0; p < MG10_PLAYERS; ++p) {
        for (int k = 0; k < MG10_DROPS; ++k) {
            Mg10Drop& drop = g.drops[p][k];
            drop.kind = k % 5 == 0 ? MG10_BOMB : MG10_FRUIT;
            drop.laneCode = 1 + k % 3;
            drop.startHeight = MG10_DROP_START;
            drop.active = 1;
            drop.spin = 64;
            drop.acceleration = g.acceleration;
            drop.time = 1.0f;
        }
        for (int k = 0; k < MG10_SCATTER; ++k) {
            Mg10Scatter& fruit = g.scatter[p][k];
            fruit.active = 1;
            fruit.fanAngle = 0.1f * static_cast<float>(k);
            fruit.spin = 256;
            fruit.speed = 10.0f;
            fruit.gravity = 4.9f;
            fruit.time = 5.0f;
        }
    }
    // Far off: no new row while the bench runs.
    g.nextRowTime = -1e9f;
    g.state = MG10_STATE_PLAY;
}

void BM_Mg10PlayFrameWithEveryDropAndThrownFruit(benchmark::State& state) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    auto session = std::make_unique<MgSession>();
    session->humans = 0x3;
    session->level = 2;
    BeginBusyPlay(session.get());
    int frame = 0;
    for (auto _ : state) {
        const std::uint16_t lane = (frame++ & 16) != 0 ? PAD_BUTTON_L : PAD_BUTTON_R;
        gPadStates[0].held = gPadStates[1].held = lane;
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        Minigame10_DrawScene();
        Minigame10_Update();
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    std::int32_t falling = 0, flying = 0;
    for (int p = 0; p < MG10_PLAYERS; ++p) {
        for (const Mg10Drop& drop : gMg10.drops[p]) {
            falling += drop.kind != MG10_FREE ? 1 : 0;
        }
        for (const Mg10Scatter& fruit : gMg10.scatter[p]) {
            flying += fruit.active;
        }
    }
    state.counters["drops"] = falling;
    state.counters["thrown"] = flying;
    gSceneDraw.object = nullptr;
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg10, 0, sizeof gMg10);
    KorvaneTest::ClearMg10Tables();
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_Mg10PlayFrameWithEveryDropAndThrownFruit);

// Three level-3 computer seats without a target scanning all 40 drops of their columns, every one
// inside the look-ahead, each frame.
void BM_Mg10ThreeComputerSeatsScanningFullRings(benchmark::State& state) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    auto session = std::make_unique<MgSession>();
    session->humans = 0x1;
    session->level = 1;
    BeginBusyPlay(session.get());
    Mg10Game& g = gMg10;
    for (auto& row : g.tune.accuracy) {
        for (std::int32_t& accuracy : row) {
            accuracy = 50;
        }
    }
    for (int p = 0; p < MG10_PLAYERS; ++p) {
        for (int k = 0; k < MG10_DROPS; ++k) {
            g.dropObjs[p][k].position.y = 129.0f - 0.5f * static_cast<float>(k % 20);
        }
    }
    for (auto _ : state) {
        for (int p = 1; p < MG10_PLAYERS; ++p) {
            g.players[p].target = -1;
            Mg10_ComputerStep(p);
        }
        benchmark::DoNotOptimize(g.players);
    }
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg10, 0, sizeof gMg10);
    KorvaneTest::ClearMg10Tables();
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_Mg10ThreeComputerSeatsScanningFullRings);

} // namespace
