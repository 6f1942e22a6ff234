// Race frames of mini-game 0 with its pools full, on a heap and display-list buffers of the bench's
// own: 16 enemies and 64 items (half of them scattered, bouncing) moved, tested against every flyer
// and drawn, the state stepped through the run pattern. The course stands still and the objects
// wait past the players' right side, so that every one stays alive; the computers of the second
// run weigh every item against every other each frame.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Item seekers of every kind: precise and far-sighted, by clusters, wary of enemies and unfiltered.
constexpr std::uint32_t kSeekers[MG00_PLAYERS] = {MG00_MODE_PRECISE | MG00_MODE_LOOK_FAR,
                                                  MG00_MODE_DOUBLE_CLUSTER | MG00_MODE_LOOK_FAR,
                                                  MG00_MODE_DOUBLE_DANGER | MG00_MODE_ANY_ITEM | MG00_MODE_LOOK_FAR,
                                                  MG00_MODE_LOOK_FAR};

void RunRace(benchmark::State& state, std::uint8_t humans) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    auto session = std::make_unique<MgSession>();
    session->humans = humans;
    session->level = 3;
    std::memcpy(gMg00RankModes[2], kSeekers, sizeof kSeekers);
    std::memset(&gMg00, 0, sizeof gMg00);
    gMg00.level = Mg00_LevelOf(session.get());
    MgRun& run = gMg00.run;
    run.game = &gMg00Game;
    run.session = session.get();
    MgResult_Init(&run.panel, session.get());
    MgDemo_Init(&run.demo);
    MgPause_Init(session.get());
    MgEndMenu_Init(session.get());
    MgCount_Init();
    MgTimer_Init();
    Minigame00_Setup(&run);
    gMg00Game.placePlayers(&run);
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        Mg00_PlacePlayer(entry.object);
    }
    run.state = MG_RUN_PLAY;
    gMg00.tuning.scrollSpeed = 0.0f;
    gMg00.tuning.raceTime = 1 << 30;
    for (int i = 0; i < MG00_ENEMIES; ++i) {
        MgObj* enemy = Mg00_SpawnEnemy(static_cast<std::uint8_t>(i * 16));
        enemy->node.position.x = 420.0f + static_cast<float>(i % 4) * 10.0f;
    }
    for (int i = 0; i < MG00_ITEMS; ++i) {
        MgObj* item = Mg00_SpawnItem(static_cast<std::uint8_t>(i * 4));
        item->node.position.x = 400.0f + static_cast<float>(i % 8) * 6.0f;
        if (i % 2 != 0) {
            item->flags = (item->flags & ~MG00_ITEM_PATTERN) | MG00_ITEM_SCATTERED;
            Mg00_BodyOf(item)->velocity = Vec3f{0.0f, 6.0f, 0.0f};
        }
    }
    Screen_SetFadeState(0);
    int frame = 0;
    for (auto _ : state) {
        gPadStates[0].pressed = (frame & 7) == 0 ? 0x8000 : 0;
        gPadStates[0].held = 0x0100;
        ++frame;
        MgRun_Step(&run);
        MgRun_DrawFrame(&run);
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    state.counters["enemies"] = static_cast<double>(gMg00.enemyPool.used);
    state.counters["items"] = static_cast<double>(gMg00.itemPool.used);
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg00, 0, sizeof gMg00);
    std::memset(gMg00RankModes, 0, sizeof gMg00RankModes);
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}

// Four people: the flight, bumps, enemies and items without computer steering.
void BM_Mg00RaceFrameWith16EnemiesAnd64Items(benchmark::State& state) {
    RunRace(state, 0x0F);
}
BENCHMARK(BM_Mg00RaceFrameWith16EnemiesAnd64Items);

// One person and three level-3 computers seeking items, each choice over every item's cluster.
void BM_Mg00ThreeLevel3ComputersChooseAmong64ItemsAnd16Enemies(benchmark::State& state) {
    RunRace(state, 0x01);
}
BENCHMARK(BM_Mg00ThreeLevel3ComputersChooseAmong64ItemsAnd16Enemies);

} // namespace
