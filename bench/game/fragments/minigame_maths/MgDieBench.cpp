// One frame of the die: ten sub-steps, each 26 points against the five planes of a box, then the
// body's step, at one retrace a frame. The die is thrown once and left tumbling and resting.

#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_maths/MgDie.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void SetUpDieBox(MgDie& die) {
    gMgMathConstants.smallLengthSq = 1e-6;
    gMgBodyPenetrationFactor = 0.01;
    gMgDieFaceDirections[0] = MgVec3{0.0, 1.0, 0.0};
    for (int i = 1; i < MG_DIE_FACES; ++i) {
        const MgVec3 d{std::sin(0.5 * i), std::cos(0.5 * i), 0.3};
        MgMath_Vec3Scale(&gMgDieFaceDirections[i], &d, 1.0 / MgMath_Vec3Length(&d));
    }
    for (int i = 0; i < MG_DIE_CONTACT_POINTS; ++i) {
        const double a = (i & 1) ? 1.0 : -1.0, b = (i & 2) ? 1.0 : -1.0;
        gMgDieContactPoints[i] = i % 3 == 0   ? MgVec3{a, b, 0.0}
                                 : i % 3 == 1 ? MgVec3{a, 0.0, b}
                                              : MgVec3{0.0, a, b};
    }
    const MgPlane box[MG_DIE_PLANES] = {
        {0, 1, 0, 0}, {1, 0, 0, -1500}, {-1, 0, 0, -1500}, {0, 0, 1, -1500}, {0, 0, -1, -1500}};
    for (int i = 0; i < MG_DIE_PLANES; ++i) {
        die.planes[i] = MgDiePlane{box[i], 0.9, i == 0 ? 0.4 : 0.0};
    }
    gMgDieGravity = MgVec3{0.0, -1.0, 0.0};
    const MgVec3 edges{500.0, 500.0, 500.0};
    MgBody_InitBoxShape(&die.shape, &edges, 10.0);
    MgDie_Throw(&die);
}

void BM_MgDieFrame(benchmark::State& state) {
    GameScreen screen{};
    screen.framebufferCount = 1;
    Screen_Adopt(&screen);
    screen.lastRetraces = 1;
    Video_SetFramesPerSecondForTests(60);
    MgDie die{};
    SetUpDieBox(die);
    for (auto _ : state) {
        MgDie_Update(&die, 0);
        benchmark::DoNotOptimize(die.part.body.position);
    }
    Screen_ResetForTests();
    Video_SetFramesPerSecondForTests(0);
}
BENCHMARK(BM_MgDieFrame);

} // namespace
