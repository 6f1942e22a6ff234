// Mini-game 9 headless over the tests' table set, on a heap and display-list buffers of the
// bench's own: one play frame with every record the items and throws share in use (99 items
// resting on the far edge, 99 throws in flight) and three hazards crossing the field, four
// players walking; and one play frame of four level-3 computer players past three hazards.

#include "../../FrameBenchHeap.h"
#include "Minigame09Tables.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_09/Minigame09.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The heap, the frame's buffers, true sine and arctangent tables and the game's tables while it
// lives, with the game set up and its players placed for play.
struct HaulBench {
    KorvaneBench::FrameBenchHeap frame;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    explicit HaulBench(std::uint8_t humans) {
        KorvaneTest::InstallHaulTables();
        session->kind = 0;
        session->humans = humans;
        session->level = 3;
        Heap_PushTag(GAME_TAG('K', 'A', 'M', 'E'));
        KorvaneTest::SetUpHaulWithoutScreen(session.get());
        gHaulGame.placePlayers(&gHaul.run);
        gHaul.run.state = MG_RUN_PLAY;
    }
    ~HaulBench() {
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        Heap_PopTag(GAME_TAG('K', 'A', 'M', 'E'));
        std::memset(&gHaul, 0, sizeof gHaul);
        KorvaneTest::ClearHaulTables();
        for (PadState& pad : gPadStates) {
            pad = PadState{};
        }
    }
};

MgObj* Take(MgObjPool* pool, MgObjUpdate update, std::int32_t owner, std::int32_t kind, float x, float z) {
    HaulRecord* rec = Haul_TakeRecord();
    MgObj* obj = MgObj_Alloc(pool, update);
    *rec = HaulRecord{owner, kind, 0, 0, x, 0.0f, z, 1};
    obj->extra = rec;
    return obj;
}

// A hazard in each of the first three lanes, moving right and left by turns.
std::vector<MgObj*> AddHazards() {
    std::vector<MgObj*> hazards;
    for (int lane = 0; lane < HAUL_HAZARDS; ++lane) {
        MgObj* obj = MgObj_Alloc(&gHaul.hazardPool, &HaulHazard_Update);
        obj->word0 = std::bit_cast<std::int32_t>(lane % 2 == 0 ? 6.0f : -6.0f);
        obj->word1 = lane;
        gHaul.laneBusy[lane] = 1;
        gHaul.state.liveHazards += 1;
        hazards.push_back(obj);
    }
    return hazards;
}

void BM_HaulPlayFrameWithEveryRecordInUseAndThreeHazards(benchmark::State& state) {
    HaulBench bench(0x0F);
    Screen_SetFadeState(0);
    HaulState& s = gHaul.state;
    std::vector<MgObj*> items, throws;
    for (int i = 0; i < HAUL_ITEMS; ++i) {
        items.push_back(Take(&gHaul.itemPool, &HaulItem_Update, -1, i % 7, -165.0f + 3.3f * i, 135.0f));
        s.itemsOnField += 1;
    }
    // Throws towards bins far beyond the field, so that none lands.
    for (int i = 0; i < HAUL_RECORDS - HAUL_ITEMS; ++i) {
        throws.push_back(Take(&gHaul.throwPool, &HaulThrow_Update, i % 4, i % 7, 5000.0f, -200.0f));
    }
    const std::vector<MgObj*> hazards = AddHazards();
    for (auto _ : state) {
        // Everything back where the frame began: the same busy frame each time.
        for (int i = 0; i < HAUL_ITEMS; ++i) {
            items[i]->node.position = Vec3f{-165.0f + 3.3f * i, 50.0f / 9.0f, 150.0f};
        }
        for (MgObj* obj : throws) {
            obj->node.position = Vec3f{0.0f, 50.0f / 9.0f, -175.0f};
        }
        for (int lane = 0; lane < HAUL_HAZARDS; ++lane) {
            hazards[lane]->node.position = Vec3f{-30.0f + 30.0f * lane, 0.0f, KorvaneTest::kHaulLaneZ[lane] + 5.0f};
        }
        for (int p = 0; p < HAUL_PLAYERS; ++p) {
            s.pos[p] = HaulVec2{KorvaneTest::kHaulStartX[p], -60.0f};
            s.counter[p] = 0;
            s.cooldown[p] = 1;
            gPadStates[p].x = p % 2 == 0 ? 40.0f : -40.0f;
            gPadStates[p].y = 30.0f;
        }
        s.clock = 1000;
        Haul_PlayStep();
        benchmark::DoNotOptimize(s.pos);
    }
    state.counters["items"] = gHaul.itemPool.used;
    state.counters["throws"] = gHaul.throwPool.used;
    state.counters["hazards"] = gHaul.hazardPool.used;
}
BENCHMARK(BM_HaulPlayFrameWithEveryRecordInUseAndThreeHazards)->Unit(benchmark::kMicrosecond);

// Four level-3 computers choosing among nine directions, each looking 130 frames ahead past three
// hazards, with items to go for on the far edge.
void BM_HaulPlayFrameOfFourLevelThreeComputersAndThreeHazards(benchmark::State& state) {
    HaulBench bench(0x00);
    Screen_SetFadeState(0);
    HaulState& s = gHaul.state;
    std::vector<MgObj*> items;
    for (int i = 0; i < 20; ++i) {
        items.push_back(Take(&gHaul.itemPool, &HaulItem_Update, -1, i % 7, -160.0f + 16.0f * i, 135.0f));
        s.itemsOnField += 1;
    }
    const std::vector<MgObj*> hazards = AddHazards();
    std::int64_t lookAhead = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            items[i]->node.position = Vec3f{-160.0f + 16.0f * i, 50.0f / 9.0f, 150.0f};
        }
        // Hazards far out and leaving, so that every candidate is looked at the whole way.
        for (int lane = 0; lane < HAUL_HAZARDS; ++lane) {
            hazards[lane]->node.position =
                Vec3f{lane % 2 == 0 ? 200.0f : -200.0f, 0.0f, KorvaneTest::kHaulLaneZ[lane] + 5.0f};
        }
        for (int p = 0; p < HAUL_PLAYERS; ++p) {
            s.pos[p] = HaulVec2{KorvaneTest::kHaulStartX[p], -120.0f};
            s.counter[p] = 0;
            s.home[p] = p % 2;
            s.slots[p] = p % 2;
        }
        s.clock = 1000;
        Haul_PlayStep();
        lookAhead += s.lookAhead;
        benchmark::DoNotOptimize(gPadStates);
    }
    state.counters["lookAhead"] = static_cast<double>(lookAhead) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HaulPlayFrameOfFourLevelThreeComputersAndThreeHazards)->Unit(benchmark::kMicrosecond);

} // namespace
