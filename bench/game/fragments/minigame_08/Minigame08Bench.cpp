// Mini-game 8 as a race has it, on a heap and display-list buffers of the bench's own. The course:
// every pattern twelve rows long, four lanes advancing at a runner's pace, each frame the lanes'
// spawn triggers, their 60 obstacle nodes moved and recycled, and the deferred models attached; a
// race is over once every lane has spawned its twenty patterns and left them behind, and the next
// one starts at once. A whole race frame: the scene drawn through its layout, the four runners'
// updates testing all 60 live slots of their lanes within sight, then the frame's step, until the
// first runner's finish shows the results and the next race starts. Every run, however brief, goes
// on past a race's end.

#include "BenchRuns.h"
#include "Mg08Course.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::Mg08Course;

std::vector<unsigned char> sHeap(8 << 20);
using KorvaneTest::Mg08Row;

// Twelve rows of every kind but the trap, spread over the lane.
void LongPatterns(Mg08Course& course) {
    for (int entry = 0; entry < MG08_PATTERN_ENTRIES; ++entry) {
        const auto k = static_cast<std::uint8_t>(entry % 11);
        course.SetRows(entry, {{1, 0, k, 1, 9, 17},  {5, 3, k, 2, 9, 16},  {9, 6, k, 3, 9, 15},
                               {13, 9, k, 4, 9, 14}, {17, 12, k, 5, 9, 13}, {3, 15, k, 6, 9, 12},
                               {7, 18, k, 7, 9, 11}, {11, 21, k, 8, 9, 10}, {15, 24, k, 9, 9, 9},
                               {2, 27, k, 1, 9, 8},  {6, 30, k, 2, 9, 7},  {10, 33, k, 3, 9, 6}});
    }
}

// One frame of the four lanes' courses: the runner's advance moves the lane's nodes toward it.
void CourseFrame(float step) {
    for (int lane = 0; lane < MG08_LANES; ++lane) {
        Mg08Runner& r = gMg08.runners[lane];
        r.segmentDistance += step * 0.1f;
        while (r.segmentDistance >= 32.0f) {
            r.segmentDistance -= 32.0f;
            r.segments += 1;
        }
        for (SceneObject& node : gMg08.obstacles[lane]) {
            node.position.z -= step;
        }
        Mg08_RecycleObstacles(lane);
        Mg08_CheckSpawn(lane);
    }
    Mg08_AttachDeferredModels();
}

// The bench's heap and buffers, the course and the scene as the entry leaves them.
void SetUp(Mg08Course& course, MgSession* session, std::vector<SceneNode>& models) {
    Heap_Init(sHeap.data(), sHeap.data() + sHeap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    LongPatterns(course);
    session->humans = 0x1;
    course.InstallLayout();
    KorvaneTest::Mg08BeginWithoutScreen(session);
    models.resize(MG08_KINDS);
    for (int k = 0; k < MG08_KINDS; ++k) {
        SceneGroup_Create(nullptr, &models[k]);
        gMg08.obstacleModels[k] = &models[k];
    }
}

void TearDown() {
    gPadStates[0] = PadState{};
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg08, 0, sizeof gMg08);
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}

bool RaceOver() {
    for (const Mg08Runner& r : gMg08.runners) {
        if (r.patternsSpawned < MG08_PATTERNS) {
            return false;
        }
    }
    for (const auto& lane : gMg08.slots) {
        for (const Mg08Slot& slot : lane) {
            if (slot.kind != -1) {
                return false;
            }
        }
    }
    return true;
}

void BM_Mg08CourseFrameFourLanes(benchmark::State& state) {
    Mg08Course course;
    auto session = std::make_unique<MgSession>();
    std::vector<SceneNode> models;
    SetUp(course, session.get(), models);
    long races = 0, frames = 0;
    KorvaneBench::StateCycle cycle(state);
    const auto frame = [&] {
        CourseFrame(13.5f);
        ++frames;
        if (RaceOver()) {
            cycle.Untimed([&] {
                Mg08_ResetRace();
                ++races;
            });
        }
        benchmark::DoNotOptimize(gMg08.slots);
    };
    for (auto _ : state) {
        frame();
    }
    cycle.RunOnPastAnEnd(races, MG08_MOST_RACE_FRAMES, frame, "no race of the course ended");
    state.counters["races"] = static_cast<double>(races);
    state.counters["frames_per_race"] = races > 0 ? static_cast<double>(frames) / static_cast<double>(races) : 0.0;
    TearDown();
}
BENCHMARK(BM_Mg08CourseFrameFourLanes);

// Every slot of every lane live and within the runners' look-ahead, beside their paths.
void FillLanes() {
    for (int lane = 0; lane < MG08_LANES; ++lane) {
        const SceneObject& runner = gMg08.runnerNodes[lane];
        for (int k = 0; k < MG08_SLOTS; ++k) {
            Mg08Slot& slot = gMg08.slots[lane][k];
            slot.kind = k % 9;
            slot.pendingModel = -1;
            slot.safeColumn = 9;
            gMg08.obstacles[lane][k].position =
                Vec3f{runner.position.x + 2000.0f, 90.0f, runner.position.z + 20.0f + 2.0f * static_cast<float>(k)};
        }
    }
}

void BM_Mg08RaceFrameFourLanesOfSixtySlots(benchmark::State& state) {
    Mg08Course course;
    auto session = std::make_unique<MgSession>();
    std::vector<SceneNode> models;
    SetUp(course, session.get(), models);
    for (int n = 0; n < MG08_LANES; ++n) {
        Mg08_PlaceRunner(n);
    }
    gMg08.mode = MG08_MODE_PLAY;
    gPadStates[0].held = PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT;
    FillLanes();
    long frames = 0, races = 0;
    KorvaneBench::StateCycle cycle(state);
    // A race that ended in the frame (the first runner's finish, or the race's bound) has shown its
    // results in the step: the next one starts.
    const auto frame = [&] {
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        Mg08_DrawScene();
        Mg08_Step();
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
        if (++frames % 32 == 0 || gMg08.mode != MG08_MODE_PLAY) {
            cycle.Untimed([&] {
                if (gMg08.mode != MG08_MODE_PLAY) {
                    Mg08_ResetRace();
                    gMg08.mode = MG08_MODE_PLAY;
                    ++races;
                }
                FillLanes();
            });
        }
    };
    for (auto _ : state) {
        frame();
    }
    cycle.RunOnPastAnEnd(races, MG08_MOST_RACE_FRAMES + 1, frame, "the race did not end");
    state.counters["races"] = static_cast<double>(races);
    TearDown();
}
BENCHMARK(BM_Mg08RaceFrameFourLanesOfSixtySlots);

} // namespace
