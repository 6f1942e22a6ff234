// Mini-game 6 headless over the tests' table set, on a heap and display-list buffers of the
// bench's own: a whole nine-lap race of four computer runners from the countdown to the frame the
// race ends, stepped through the run pattern; and one busy play frame with every trap and every
// dust puff in use and four level-2 computer runners, stepped and its HUD and cards drawn.

#include "../../FrameBenchHeap.h"
#include "../../FrameSounds.h"
#include "Minigame06Tables.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_06/Minigame06.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneDraw.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The heap, the frame's buffers, true sine and arctangent tables and the race's tables while it
// lives.
struct RaceBench {
    KorvaneBench::FrameBenchHeap frame;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    RaceBench() {
        KorvaneTest::InstallMg06Tables();
        session->kind = 1;
        session->humans = 0;
        session->level = 2;
    }
    ~RaceBench() {
        gSceneDraw.object = nullptr;
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        std::memset(&gMg06, 0, sizeof gMg06);
        KorvaneTest::ClearMg06Tables();
    }

    // The entry's set-up without its screen, then the runners on the grid and the countdown started.
    void Start() {
        Heap_PushTag(GAME_TAG('M', 'Y', 'R', 'M'));
        KorvaneTest::SetUpMg06WithoutScreen(session.get());
        MgRun& run = gMg06.run;
        gMg06Game.placePlayers(&run);
        MgCount_Start();
        run.state = MG_RUN_COUNTDOWN;
    }
    static void End() {
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        Heap_PopTag(GAME_TAG('M', 'Y', 'R', 'M'));
    }
};

void BM_Mg06NineLapRaceOfFourComputers(benchmark::State& state) {
    RaceBench bench;
    Screen_SetFadeState(0);
    int frames = 0, races = 0;
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        bench.Start();
        while (gMg06.run.state != MG_RUN_RESULTS && frames < (races + 1) * 20000) {
            MgRun_Step(&gMg06.run);
            KorvaneBench::TakeFrameSounds();
            ++frames;
        }
        ++races;
        benchmark::DoNotOptimize(gMg06.runners);
        RaceBench::End();
    }
    state.counters["frames"] = static_cast<double>(frames) / races;
    drops.FailOnDrops(state);
}
BENCHMARK(BM_Mg06NineLapRaceOfFourComputers)->Unit(benchmark::kMillisecond);

// Every card's draw hook with the object it draws.
template <typename Hook>
void DrawCards(MgObjPool& pool, Hook hook) {
    for (MgObj* obj = pool.head; obj != nullptr; obj = obj->next) {
        gSceneDraw.object = &obj->node;
        hook(5, &obj->node.node);
    }
}

void BM_Mg06PlayFrameWith24TrapsAnd80Dust(benchmark::State& state) {
    RaceBench bench;
    Screen_SetFadeState(0);
    bench.Start();
    gMg06.run.state = MG_RUN_PLAY;
    // Mid-race, each runner with its traps in hand.
    for (int i = 0; i < MG06_RUNNERS; ++i) {
        gMg06.runners[i].lapsRemaining = 5;
        gMg06.runners[i].items = 3;
        gMg06.runnerObjs[i]->flags &= ~MG06_RUNNER_BOOST_WINDOW;
    }
    // Traps round the track, armed, and a full pool of dust.
    for (int i = 0; i < MG06_TRAPS; ++i) {
        MgObj* trap = MgObj_Alloc(&gMg06.trapPool, &Mg06_TrapUpdate);
        const float a = static_cast<float>(i) / MG06_TRAPS * 6.2831853f;
        trap->node.position = Vec3f{230.0f * std::cos(a), 23.2f, 170.0f * std::sin(a)};
        trap->flags |= MG06_TRAP_ARMED;
        static_cast<Mg06Trap*>(trap->extra)->owner = static_cast<std::uint8_t>(i % 4);
    }
    for (int i = 0; i < MG06_DUST; ++i) {
        MgObj* puff = MgObj_Alloc(&gMg06.dustPool, &Mg06_UpdateDust);
        puff->node.position = gMg06.runnerObjs[i % 4]->node.position;
        puff->node.scale = Vec3f{1.0f, 1.0f, 1.0f};
    }
    int traps = 0, dust = 0;
    for (auto _ : state) {
        // Nothing ages out: the pools stay full.
        for (MgObj* trap = gMg06.trapPool.head; trap != nullptr; trap = trap->next) {
            trap->age = 0;
        }
        for (MgObj* puff = gMg06.dustPool.head; puff != nullptr; puff = puff->next) {
            puff->age = 0;
        }
        for (int i = 0; i < MG06_RUNNERS; ++i) {
            gMg06.runners[i].lapsRemaining = 5;
        }
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        gMg06Game.playStep(&gMg06.run);
        traps += gMg06.trapPool.used;
        dust += gMg06.dustPool.used;
        Minigame06_Draw(&gMg06.run);
        DrawCards(gMg06.trapPool, &Mg06_DrawTrap);
        DrawCards(gMg06.dustPool, &Mg06_DrawDust);
        DrawCards(gMg06.iconPool, &Mg06_DrawIcon);
        DrawCards(gMg06.shadowPool, &Mg06_DrawShadow);
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    state.counters["traps"] = static_cast<double>(traps) / static_cast<double>(state.iterations());
    state.counters["dust"] = static_cast<double>(dust) / static_cast<double>(state.iterations());
    RaceBench::End();
}
BENCHMARK(BM_Mg06PlayFrameWith24TrapsAnd80Dust)->Unit(benchmark::kMicrosecond);

} // namespace
