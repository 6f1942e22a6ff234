// 10,000 screen-byte projections through a camera set up from a scene camera, and 10,000
// quaternion rotations of vectors, over points spread across and beyond the view.

#include "game/fragments/minigame_maths/MgMaths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Times two maths calls over one shared set of points, with the constants, camera or quaternion,
// and inputs prepared before the timed loop. Each pass adds up results and hands the sum to
// DoNotOptimize, so that the calls can't be dropped as unused. The reported time is for a whole
// pass of kCalls calls, not for one.
constexpr int kCalls = 10000;

void SetBenchConstants() {
    MgMathConstants& k = gMgMathConstants;
    k.viewportDepth = 511.0f;
    k.byteLower = -127.0;
    k.byteUpperX = 127.0;
    k.byteUpperY = 127.0;
    k.smallLengthSq = 1e-6;
}

// x runs from -800 to 792, y from -600 to 592 and z from 0 to 490. Point 250, for example, is
// (-400, 200, 0). The three cycles line up again after 600 points, so the set repeats from there.
std::vector<Vec3f> BenchPoints() {
    std::vector<Vec3f> points(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        points[i] = Vec3f{static_cast<float>(i % 200 - 100) * 8.0f, static_cast<float>(i % 150 - 75) * 8.0f,
                          static_cast<float>(i % 50) * 10.0f};
    }
    return points;
}

void BM_MgCamProjectToScreenBytes(benchmark::State& state) {
    SetBenchConstants();
    SceneCamera node{};
    SceneCamera_Create(nullptr, &node, 0, 0, 320, 240);
    MgCamera camera;
    MgCam_UpdateMatrices(&camera, &node);
    const std::vector<Vec3f> points = BenchPoints();
    std::int8_t bytes[2];
    for (auto _ : state) {
        int sum = 0;
        for (const Vec3f& p : points) {
            MgCam_ProjectToScreenBytes(&camera, &p, bytes);
            // Two signed bytes add at most 256 in size, so 10,000 points stay far inside an int.
            sum += bytes[0] + bytes[1];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MgCamProjectToScreenBytes)->Unit(benchmark::kMicrosecond);

void BM_MgMathQuatRotate(benchmark::State& state) {
    SetBenchConstants();
    MgQuat q;
    MgMath_QuatFromEuler(&q, 0.3, -1.1, std::numbers::pi / 3);
    const std::vector<Vec3f> points = BenchPoints();
    std::vector<MgVec3> vectors(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        // Widened to double here, so that the conversion stays out of the timed loop.
        vectors[i] = MgVec3{points[i].x, points[i].y, points[i].z};
    }
    for (auto _ : state) {
        double sum = 0.0;
        MgVec3 out;
        for (const MgVec3& v : vectors) {
            MgMath_QuatRotate(&out, &v, &q);
            sum += out.x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MgMathQuatRotate)->Unit(benchmark::kMicrosecond);

} // namespace
