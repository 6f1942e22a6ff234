// Mini-game 11 headless over the tests' table set, on a heap and display-list buffers of the bench's
// own: a whole game of four level-2 computers from the countdown through five throws and the
// count-up to the results, each loop turn's update and its drawing without a screen; and one busy
// frame of the count-up, every flying piece, spark and smoke puff in use, stepped and its scene and
// HUD drawn into the display list.

#include "../../FrameSounds.h"
#include "../../LoadedImageGroups.h"
#include "Minigame11Tables.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kTag = GAME_TAG('K', 'A', 'M', 'E');

// The HUD's and the scene's picture groups, eight by eight pixels each.
constexpr std::pair<std::int32_t, int> kGroups[] = {
    {CATCH_GROUP_PANELS, 10},       {CATCH_GROUP_TOTAL_DIGITS, 10}, {CATCH_GROUP_POINTS, 2},
    {CATCH_GROUP_PLATE, 1},         {CATCH_GROUP_PLATE_DIGITS, 10}, {CATCH_GROUP_ICONS, 4},
    {CATCH_GROUP_COUNT_DIGITS, 10}, {CATCH_GROUP_SIGNS, 5},         {CATCH_GROUP_SHADOW, 1},
};

// The heap with an asset set holding the game's picture groups, the frame's buffers, a true sine
// table and the game's tables while it lives.
struct CatchBench {
    KorvaneBench::DrawBenchHeap heap;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    CatchBench() {
        AssetSet* set = Assets_Init(0);
        AssetArchive* archive = KorvaneBench::PutImageArchive(set, CATCH_GROUP_PANELS + 1);
        for (const auto& [group, n] : kGroups) {
            KorvaneBench::PutLoadedGroup(
                archive, static_cast<std::uint32_t>(group),
                std::vector<KorvaneTest::SyntheticImage>(n, KorvaneTest::MakeImage(8, 8, 0, 2)));
        }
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
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        bench.Start();
        while (gCatchWork.phase < CATCH_PHASE_RESULTS_START && frames < (games + 1) * 20000) {
            CatchGame_Update();
            CatchGame_DrawFrame();
            Gfx_SwapDynamicBuffers();
            KorvaneBench::TakeFrameSounds();
            ++frames;
        }
        ++games;
        benchmark::DoNotOptimize(gCatchVars.score);
        CatchBench::End();
    }
    state.counters["frames"] = static_cast<double>(frames) / games;
    state.counters["throws"] = gCatchVars.throwIndex;
    drops.FailOnDrops(state);
}
BENCHMARK(BM_Mg11GameOfFourComputersFiveThrows)->Unit(benchmark::kMillisecond);

void BM_Mg11DrawFrameWith39Pieces10SparksAnd33Smoke(benchmark::State& state) {
    CatchBench bench;
    bench.Start();
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    // The count-up with full rows, reaction plates and totals on show.
    w.phase = CATCH_PHASE_TALLY;
    v.totalsShown = 1;
    v.countDone = 1;
    v.winner[0] = 1;
    v.throwFrame = 40;
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        v.score[p] = v.shownTotal[p] = 1000 + 1100 * p;
        v.rowCount[p] = CATCH_ROW_ENTRIES;
        v.rowPieces[p][4] = 12;
        v.jumpFrame[p] = 60;
        v.reactionValue[p] = 42;
        v.headScreen[p] = Vec3f{60.0f + 60.0f * static_cast<float>(p), 100.0f, 0.5f};
    }
    for (int i = 0; i < CATCH_PIECES; ++i) {
        CatchPiece_Spawn(1, 0, 1u << (i % 4), 1, 0.0f, 0.0f, 0.0f);
    }
    for (int i = 0; i < CATCH_BLASTS; ++i) {
        CatchBlast_Spawn(1);
    }
    for (int i = 0; i < CATCH_SMOKE; ++i) {
        CatchSmoke_Spawn(static_cast<float>(i), 0.0f, 0.0f);
    }
    int objects = 0;
    long commands = 0;
    for (auto _ : state) {
        const DisplayCommand* start = gDlCursor;
        // Nothing ages out: the pools stay full.
        for (MgObjPool* pool : {&w.piecePool, &w.blastPool, &w.smokePool}) {
            for (MgObj* o = pool->head; o != nullptr; o = o->next) {
                o->age = 1;
            }
            MgObj_UpdateAll(pool);
            objects += pool->used;
        }
        for (int p = 0; p < CATCH_PLAYERS; ++p) {
            v.reactionTime[p] = 80;
        }
        CatchGame_DrawFrame();
        Obj_DrawTree(&gSceneRoot);
        commands += gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    state.counters["objects"] = static_cast<double>(objects) / static_cast<double>(state.iterations());
    state.counters["commands"] = static_cast<double>(commands) / static_cast<double>(state.iterations());
    CatchBench::End();
}
BENCHMARK(BM_Mg11DrawFrameWith39Pieces10SparksAnd33Smoke)->Unit(benchmark::kMicrosecond);

} // namespace
