// Frames of the series mode over tables of the bench's own: a rolling die at 50 frames a second (24
// rounds of relaxing, colliding and refitting its eight corners; the die is put back into the same
// roll before each frame), the winner's stage with the star and 32 pieces of confetti falling and a
// ring of nine tokens turning, and a board turn's frame while the die rolls: the six cards, the
// four token panels and the eight pieces updated and the card and panel pictures redrawn, the die
// updated and drawn.

#include "ScreenBench.h"

#include "game/core/Video.h"
#include "game/fragments/minigame_front_end/MgDie8.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSeries.h"
#include "game/fragments/minigame_front_end/MgStage.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A cube of side 100 with its faces -x, +x, -y, +y, -z, +z.
void UseCube() {
    for (int k = 0; k < MG_DIE8_CORNERS; ++k) {
        gMgDie8RestCorners[k] = Vec3f{k & 1 ? 50.0f : -50.0f, k & 2 ? 50.0f : -50.0f, k & 4 ? 50.0f : -50.0f};
    }
    const std::int32_t faces[MG_DIE8_FACES][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                                   {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    std::memcpy(gMgDie8Faces, faces, sizeof faces);
}

struct DieBenchWorld : ScreenBenchWorld {
    DieBenchWorld() {
        Video_SetFramesPerSecondForTests(50);
        UseCube();
        session->humans = 0;
        MgDie8_Init(&die, session.get());
        MgDie8_Start(&die, 0);
        while (die.state != MG_DIE8_ROLLING && die.frames < 200) {
            MgDie8_Update(&die);
        }
        // A few frames into the roll, still tumbling.
        for (int f = 0; f < 5; ++f) {
            MgDie8_Update(&die);
        }
        rolling = die;
        ready = die.state == MG_DIE8_ROLLING;
        start = gDlCursor;
    }
    MgDie8 die{};
    MgDie8 rolling{};
};

void BM_MgDie8RollingFrameAt50(benchmark::State& state) {
    static DieBenchWorld world;
    RunScreenFrames(state, world, [] {
        world.die.body = world.rolling.body;
        world.die.state = world.rolling.state;
        world.die.frames = world.rolling.frames;
        MgDie8_Update(&world.die);
    });
}
BENCHMARK(BM_MgDie8RollingFrameAt50);

const MgPreviewLoading kNoModels = {
    [] {},
    [](int32_t) -> ModelLoader* { return nullptr; },
    [](ModelLoader*, int32_t, int32_t) { return 0; },
    [](ModelLoader*) { return 0; },
    [](const ModelLoader*) -> SceneNode* { return nullptr; },
    [](ModelLoader*, SceneObject*, int32_t) { return 0; },
    [](ModelLoader*, int32_t, int32_t, int32_t) { return 0; },
};

struct StageBenchWorld : ScreenBenchWorld {
    StageBenchWorld() {
        MgGameSelect_UseLoading(&kNoModels);
        MgStage_Init(&stage, session.get());
        MgStage_DropStar(&stage);
        MgStage_Start(&stage, MG_STAGE_RING_TOKENS);
        ready = stage.confettiPool.used == MG_STAGE_CONFETTI_OBJECTS && stage.ringPool.pool.used == MG_STAGE_RING_TOKENS;
        start = gDlCursor;
    }
    MgStage stage{};
};

void BM_MgStageFrameWith33Confetti(benchmark::State& state) {
    static StageBenchWorld world;
    RunScreenFrames(state, world, [] {
        MgStage_Update(&world.stage);
        MgStage_Draw(&world.stage);
    });
}
BENCHMARK(BM_MgStageFrameWith33Confetti);

struct TurnBenchWorld : ScreenBenchWorld {
    TurnBenchWorld() {
        MgGameSelect_UseLoading(&kNoModels);
        UseCube();
        session->humans = 0;
        session->goal = 9;
        for (MgCardSet& set : gMgEventCardSets) {
            for (MgCardTriple& card : set.cards) {
                card = MgCardTriple{3, MG_CARD_GIVE, 0};
            }
        }
        for (int p = 0; p < MG_PLAYERS; ++p) {
            session->entries[p].tokens = p == 2 ? 1 : 3;
            gMgTokenBoardHomePlaces[p] = Vec3f{0.0f, 40.0f * p, 0.0f};
        }
        MgPointer_Init(&gMgSelectState.pointer);
        MgSeries& series = gMgSelectState.series;
        series.session = session.get();
        MgSeries_EnterBoard(&series);
        MgSeries_StartTurn(&series, 1);
        for (int f = 0; f < 2000 && !(series.sub == 3 && series.die.state == MG_DIE8_ROLLING); ++f) {
            MgSeries_Update(&series);
        }
        for (int f = 0; f < 5; ++f) {
            MgSeries_Update(&series);
        }
        rolling = series.die;
        ready = series.sub == 3 && series.die.state == MG_DIE8_ROLLING;
        start = gDlCursor;
    }
    MgDie8 rolling{};
};

void BM_MgSeriesBoardTurnFrameWithTheDieRolling(benchmark::State& state) {
    static TurnBenchWorld world;
    MgSeries& series = gMgSelectState.series;
    RunScreenFrames(state, world, [&series] {
        series.die.body = world.rolling.body;
        series.die.state = world.rolling.state;
        series.die.frames = world.rolling.frames;
        MgSeries_Update(&series);
        MgSeries_Draw(&series);
    });
}
BENCHMARK(BM_MgSeriesBoardTurnFrameWithTheDieRolling);

} // namespace
