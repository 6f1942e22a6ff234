// Mini-game 4 as a busy match has it, over the tests' field on a heap and display-list buffers of
// the bench's own: the three physics passes of a frame with four balls against the walls, the
// posts and the four players' bats.

#include "Mg04Field.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Balls that left are sent in again from the centre, each on its own heading.
void KeepFourBalls(int& launched) {
    while (gMg04.balls.used < MG04_BALLS) {
        Mg04_SpawnBall();
        MgObj* ball = gMg04.balls.tail;
        ball->flags &= ~MG04_BALL_ENTERING;
        const float a = 0.7f + 1.9f * static_cast<float>(launched++);
        const float heading[2] = {3.5f * std::cos(a), 3.5f * std::sin(a)};
        Mg04_SetHeading(ball, heading);
    }
}

struct Match {
    std::vector<unsigned char> heap = std::vector<unsigned char>(8 << 20);
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();

    Match() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x20000, 0);
        KorvaneTest::InstallMg04Field();
        session->humans = 0;
        std::memset(&gMg04, 0, sizeof gMg04);
        gMg04.run.game = &gMg04Game;
        gMg04.run.session = session.get();
        MgCount_Init();
        MgEndMenu_Init(session.get());
        Mg04_Setup();
        for (int n = 0; n < MG04_PLAYERS; ++n) {
            Mg04_CreatePlayer(n);
        }
        gMg04.run.state = MG_RUN_PLAY;
    }
    ~Match() {
        gMgEndMenuState = nullptr;
        std::memset(&gMg04, 0, sizeof gMg04);
        KorvaneTest::ClearMg04Field();
        Gfx_FreeDynamicBuffers();
        Heap_Init(nullptr, nullptr);
    }
};

void BM_Mg04ThreePassesOfFourBallsAndFourBats(benchmark::State& state) {
    Match match;
    int launched = 0;
    for (auto _ : state) {
        KeepFourBalls(launched);
        Mg04_UpdatePools();
        benchmark::DoNotOptimize(gMg04.ballRecords);
    }
    state.counters["relaunched"] = static_cast<double>(launched);
}
BENCHMARK(BM_Mg04ThreePassesOfFourBallsAndFourBats);

} // namespace
