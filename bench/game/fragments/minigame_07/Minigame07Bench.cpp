// Mini-game 7's heaviest round set-up and its parade's drawn frame, on a heap, display-list
// buffers and picture groups of the bench's own:
// - round 5's parade of 39 creatures of every moving kind over a table that packs them tightly (a
//   field 1440 wide and 1000 deep that creatures must keep 20 apart in depth within 640 along it),
//   so that many places are drawn again, with the computer answers, the sort and the spawn of 78
//   objects;
// - one parade frame as its drawing makes it: the frame's clear and tick, then, as the scene's
//   drawing calls them, the 80 parade objects' sprites and shadows (each kind's picture of the
//   frame loaded and its list called), the twelve counter digits showing presses and the
//   signboard.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "port/runtime/GameLibrary.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kSpriteGroup = 500;
constexpr std::int32_t kFrames[8] = {0, 1, 2, 3, 4, 5, 6, 7};
const DisplayCommand kSpriteList[2] = {{0xE7000000u, 0}, {0xDF000000u, 0}};

void InstallPictures();

// The game set up as its entry leaves it, over the table the caller installed and, when asked, the
// picture groups.
class BenchGame {
  public:
    explicit BenchGame(bool pictures) {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        if (pictures) {
            InstallPictures();
        }
        mSession->level = 2;
        std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
        gCount.run.session = mSession.get();
        MgObj_InitSharedGroup();
        MgEndMenu_Init(mSession.get());
        CountGame_Setup(&gCount.run);
    }
    ~BenchGame() {
        gSceneDraw.object = nullptr;
        gMgEndMenuState = nullptr;
        std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
        gCountData = CountData{};
        Assets_ResetForTests();
        Gfx_FreeDynamicBuffers();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

  private:
    std::vector<unsigned char> mHeap = std::vector<unsigned char>(8 << 20);
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

void InstallPackedTable() {
    CountData& d = gCountData;
    d = CountData{};
    for (int k = 0; k < COUNT_KINDS; ++k) {
        d.kinds[k] = CountKindInfo{1.0f, {0, 0}, 6, 2, 0, 1000, 300, 1440};
        d.shadows[k] = CountKindShadow{0.5f, 5.0f, 10.0f};
    }
    // Every moving kind: 0 to 2 and 5 to 16.
    for (int i = 0; i < 15; ++i) {
        d.pool5[i] = i < 3 ? i : i + 2;
    }
    for (int& gap : d.depthGap) {
        gap = 400;
    }
    for (auto& block : d.cpuThresholds) {
        for (auto& row : block) {
            const int thresholds[7] = {20, 50, 90, 130, 170, 190, 200};
            std::memcpy(row, thresholds, sizeof thresholds);
        }
    }
    d.vars.paradeBase = 19;
}

void InstallPictures() {
    using KorvaneTest::MakeImage;
    Assets_Init(0);
    KorvaneTest::InstallImageGroup(kSpriteGroup, std::vector<KorvaneTest::SyntheticImage>(8, MakeImage(32, 32, 0, 2)));
    KorvaneTest::InstallImageGroup(MG07_GROUP_COUNTER_DIGITS,
                                   std::vector<KorvaneTest::SyntheticImage>(11, MakeImage(16, 16, 0, 2)));
    KorvaneTest::InstallImageGroup(MG07_GROUP_BOARD, std::vector<KorvaneTest::SyntheticImage>(20, MakeImage(64, 32, 0, 2)));
    CountData& d = gCountData;
    for (CountSprite& sprite : d.sprites) {
        sprite = CountSprite{kSpriteGroup, kFrames, 8, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kSpriteList))};
    }
    for (int i = 0; i < 10; ++i) {
        d.digitFrames[i] = i;
    }
    d.vars.digitMode = 1;
}

void BM_Mg07RoundFiveSetupOf39PackedCreatures(benchmark::State& state) {
    InstallPackedTable();
    BenchGame game(false);
    Random_LibSetSeed(7);
    std::int64_t creatures = 0;
    for (auto _ : state) {
        gCount.round = CountRound{};
        gCount.vars.round = MG07_ROUNDS - 1;
        gCount.vars.level = 2;
        CountRound_Setup();
        creatures += gCount.round.count;
        benchmark::DoNotOptimize(gCount.parade.used);
    }
    state.counters["creatures"] = benchmark::Counter(static_cast<double>(creatures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Mg07RoundFiveSetupOf39PackedCreatures)->Unit(benchmark::kMicrosecond);

void BM_Mg07ParadeFrameWith80Objects(benchmark::State& state) {
    InstallPackedTable();
    BenchGame game(true);
    gCount.run.state = COUNT_PHASE_PARADE;
    gCount.vars = gCountData.vars;
    for (int i = 0; i < 40; ++i) {
        const CountEntry entry{300.0f + 30.0f * static_cast<float>(i), static_cast<float>(i * 20), 0, i % COUNT_KINDS,
                               i * 5 % 197};
        CountCreature_Spawn(&entry);
    }
    for (std::int32_t& presses : gCount.vars.presses) {
        presses = 42;
    }
    DisplayCommand* start = gDlCursor;
    std::int64_t objects = 0;
    for (auto _ : state) {
        gDlCursor = start;
        gCount.vars.paradeClock += 1;
        CountGame_DrawFrame();
        for (MgObj* obj = gCount.parade.head; obj != nullptr; obj = obj->next) {
            gSceneDraw.object = &obj->node;
            CountCreature_DrawSprite(5, nullptr);
            objects += 1;
        }
        for (MgObj& digit : gCount.digitSlots) {
            gSceneDraw.object = &digit.node;
            CountDigit_Draw(5, nullptr);
        }
        gSceneDraw.object = &gCount.boardSlot.node;
        CountBigObj_Draw(5, nullptr);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(gDlCursor - start);
}
BENCHMARK(BM_Mg07ParadeFrameWith80Objects)->Unit(benchmark::kMicrosecond);

} // namespace
