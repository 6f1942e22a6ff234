// Mini-game 11 headless over the tests' table set, on a heap and display-list buffers of the bench's
// own: a whole game of four level-2 computers from the countdown through five throws and the
// count-up to the results, each loop turn's update and its drawing without a screen.

#include "Minigame11Tables.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kTag = GAME_TAG('K', 'A', 'M', 'E');

// The heap, the frame's buffers, a true sine table and the game's tables while it lives.
struct CatchBench {
    std::vector<unsigned char> heap = std::vector<unsigned char>(8 << 20);
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    CatchBench() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x20000, 0);
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
        }
        KorvaneTest::InstallMg11Tables();
        session->kind = 0;
        session->humans = 0;
        session->level = 2;
        // A screen of the bench's own for the fades the phases wait on.
        Screen_Adopt(Screen_Create(0, 1, 2, 0, 2, 0));
        Screen_SetFadeState(0);
    }
    ~CatchBench() {
        std::memset(&gCatchWork, 0, sizeof gCatchWork);
        std::memset(&gCatchVars, 0, sizeof gCatchVars);
        KorvaneTest::ClearMg11Tables();
        std::memset(gSineTable, 0, sizeof gSineTable);
        Screen_ResetForTests();
        Gfx_FreeDynamicBuffers();
        Heap_Init(nullptr, nullptr);
    }

    // The entry's set-up without its screen, then the players placed behind the opening screen.
    void Start() {
        Heap_PushTag(kTag);
        Random_LibSetSeed(0x5EED);
        KorvaneTest::SetUpMg11WithoutScreen(session.get());
        gCatchWork.phase = CATCH_PHASE_TO_GAME;
        Screen_SetFadeState(1);
        CatchGame_ToPlayStep();
        Screen_SetFadeState(0);
    }
    static void End() {
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        Heap_PopTag(kTag);
    }
};

void BM_Mg11GameOfFourComputersFiveThrows(benchmark::State& state) {
    CatchBench bench;
    int frames = 0, games = 0;
    for (auto _ : state) {
        bench.Start();
        while (gCatchWork.phase < CATCH_PHASE_RESULTS_START && frames < (games + 1) * 20000) {
            CatchGame_Update();
            CatchGame_DrawFrame();
            Gfx_SwapDynamicBuffers();
            ++frames;
        }
        ++games;
        benchmark::DoNotOptimize(gCatchVars.score);
        CatchBench::End();
    }
    state.counters["frames"] = static_cast<double>(frames) / games;
    state.counters["throws"] = gCatchVars.throwIndex;
}
BENCHMARK(BM_Mg11GameOfFourComputersFiveThrows)->Unit(benchmark::kMillisecond);

} // namespace
