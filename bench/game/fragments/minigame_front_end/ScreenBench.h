#pragma once

// What the benchmarks of the front end's screens share: a heap, system pool and display-list
// buffers of their own over a 320 x 240 target with an asset set, the front end's state block over a
// session with player 1 human, the library's angle factors of degrees, and the timed frame loop,
// which counts the display-list commands a frame appends.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Objects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct ScreenBenchWorld {
    ScreenBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x2000, 0);
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.1f, 0.75f};
        session->humans = 0x1;
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = &gMgSelectState;
        gMgSelectState.session = session.get();
        MgInput_Init(&gMgSelectState.input, session.get());
        Scene_InitRoots();
        for (SceneNode& group : gMgSelectGroups) {
            SceneGroup_Create(nullptr, &group);
        }
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();
    bool ready = false;
    // Where every timed frame's commands start.
    DisplayCommand* start = nullptr;
};

template <typename Frame>
void RunScreenFrames(benchmark::State& state, const ScreenBenchWorld& world, Frame frame) {
    if (!world.ready) {
        state.SkipWithError("the screen could not be set up");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        frame();
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
