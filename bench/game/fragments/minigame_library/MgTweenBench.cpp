// A front-end frame's motion work: 30 tweens each moving, scaling, turning and bobbing with their
// sound points, and one rounded box drawn from its four corner pieces, over a heap, display-list
// buffers and an image group of the bench's own. Every run, however brief, goes on past the frame
// the moves start again.

#include "../../LoadedImageGroups.h"
#include "BenchRuns.h"

#include "game/core/GameMath.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using KorvaneBench::PutLoadedGroup;
using KorvaneTest::MakeImage;

struct Moving {
    MgTween tween;
    Vec3f position;
    Vec3f scale;
    Vec3s rotation;
};

void Restart(Moving& m, int i) {
    MgTween_Init(&m.tween, &m.position, &m.scale, &m.rotation);
    const float far = (i % 2) != 0 ? 200.0f : -200.0f;
    MgTween_MoveTo(&m.tween, &m.position, 20, MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_END, far, 30.0f, 0.0f);
    MgTween_ScaleTo(&m.tween, &m.scale, 15, 0, (i % 2) != 0 ? 2.0f : 1.0f, 1.0f, 1.0f);
    MgTween_RotateTo(&m.tween, &m.rotation, 25, MG_TWEEN_SOUND_SPIN, 0.0f, (i % 2) != 0 ? 360.0f : 0.0f, 0.0f);
    MgTween_StartBob(&m.tween, 6, -50.0f, 30.0f, 10.0f);
}

// The frames before every object starts a new move.
constexpr int kFramesOfAMove = 24;

void BM_MgThirtyTweensAndOneBox(benchmark::State& state) {
    KorvaneBench::DrawBenchHeap heap;
    heap.forget = [] { gMgTweenConstants = MgTweenConstants{}; };
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2.0 * M_PI * (i % 4096) / 4096.0));
    }
    gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.1f, 0.75f};
    AssetSet* set = Assets_Init(0);
    AssetArchive* archive = KorvaneBench::PutImageArchive(set, MG_BOX_GROUP + 1);
    PutLoadedGroup(archive, MG_BOX_GROUP,
                   {MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2)});
    MgBox_LoadImages();
    Gfx_CreateDynamicBuffers(0x20000, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 258, 23, nullptr, nullptr};
    gDlCursor = gDlBuffers.buffers[0];
    Gfx_SetRenderTarget(&gDlCursor, &target);
    MgBox box{};
    MgBox_Set(&box, 258, 23, 0xFFC85AFFu);
    std::vector<Moving> moving(30, Moving{{}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0, 0, 0}});
    for (int i = 0; i < 30; ++i) {
        Restart(moving[i], i);
    }
    DisplayCommand* const start = gDlCursor;
    int frame = 0;
    long restarts = 0;
    KorvaneBench::StateCycle cycle(state);
    const auto step = [&] {
        gDlCursor = start;
        for (int i = 0; i < 30; ++i) {
            Moving& m = moving[i];
            MgTween_Update(&m.tween, &m.position, &m.scale, &m.rotation);
        }
        MgBox_Draw(&box);
        benchmark::DoNotOptimize(gDlCursor);
        // Every object starts a new move before the last one is over, as the screens' objects do.
        if (++frame == kFramesOfAMove) {
            cycle.Untimed([&] {
                frame = 0;
                for (int i = 0; i < 30; ++i) {
                    Restart(moving[i], i);
                }
                ++restarts;
            });
        }
    };
    for (auto _ : state) {
        step();
    }
    cycle.RunOnPastAnEnd(restarts, kFramesOfAMove, step, "the moves did not start again");
    for (float& s : gSineTable) {
        s = 0.0f;
    }
}
BENCHMARK(BM_MgThirtyTweensAndOneBox);

} // namespace
