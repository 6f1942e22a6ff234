// The ending's per-frame work: a picture scene's update with both planes drawn (80 strips), and a
// staff-roll frame with a column of twelve texts and the slide show's picture and cover.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/ending/Ending.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The heap, buffers and pictures both benchmarks draw with. The members are declared below the
// constructor but are still initialised before its body runs, so the heap and pixels are ready
// when it uses them.
struct EndingBenchWorld {
    EndingBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        for (FrameImage& image : pictures) {
            // The three pictures share one pixel buffer: 19200 words of 8 bytes are 153600 bytes,
            // just what 320 x 240 pixels of 16 bits take.
            image = FrameImage{0, FRAME_IMAGE_16BIT, 320, 240, pixels.data(), nullptr};
        }
        start = gDlCursor;
        top = gDlBuffers.top;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    std::vector<std::uint64_t> pixels = std::vector<std::uint64_t>(320 * 240 / 4, 0x7BDE7BDE7BDE7BDEull);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    FrameImage pictures[3];
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;
};

// Built on the first call and kept until the program ends, so repeated runs reuse the same buffers
// and saved positions.
EndingBenchWorld& World() {
    static EndingBenchWorld world;
    return world;
}

void BM_PictureSceneFrameWithBothPlanes(benchmark::State& state) {
    EndingBenchWorld& world = World();
    Ending& e = gEnding;
    e = Ending{};
    e.sceneNumber = 0;
    for (std::int32_t i = 0; i < 3; ++i) e.images[i] = &world.pictures[i];
    EndingSceneState& s = e.scene;
    s.planeStart = 0;
    // The scene's frame is not reset in the loop, so the end points are set far beyond any frame a
    // run could reach. Frame 50 is already past the 20 frames of fade-in.
    s.planeDuration = 1 << 30;
    s.planeFadeIn = 20;
    s.planeFadeOut = 20;
    s.sepiaStart = 10;
    s.sepiaEnd = 1 << 29;
    s.planeTo[0] = 100.0f;
    s.spin = 0x300;
    s.frame = 50;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        // Both ends of the buffer are rewound: commands grow from the start, while dynamic data is
        // taken from the top.
        gDlBuffers.top = world.top;
        Ending_StepScene(&e);
        Ending_PlaneColourCallback(5, nullptr);
        Ending_PlaneSepiaCallback(5, nullptr);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_PictureSceneFrameWithBothPlanes);

void BM_StaffRollFrameWithSlideShow(benchmark::State& state) {
    EndingBenchWorld& world = World();
    Ending& e = gEnding;
    e = Ending{};
    e.sceneNumber = ENDING_STAFF_SCENE;
    for (std::int32_t i = 0; i < 3; ++i) e.images[i] = &world.pictures[i];
    EndingSceneState& s = e.scene;
    s.slideStart = 0;
    s.slideEnd = 3000;
    s.slideFadeIn = s.slideFadeOut = 30;
    // Lies past the first 30 and before the last 30 frames of the range 0 to 3000.
    s.frame = 500;
    s.scrollSpeed = 10;
    s.fontCode[1] = 24;
    s.lineHeight24 = 24;
    s.textX[1] = 320;
    s.lastColumn = 5;
    UiNode column{};
    column.type = UI_NODE_GROUP;
    column.flags = UI_NODE_ACTIVE;
    s.columns[0] = {{255, 255, 255}, 2, 1, 12, 0, 0, &column};
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        // Set again on each pass, as is the column's frame count, so that stepping the scene
        // cannot move the roll on and change what is measured.
        s.frame = 500;
        s.columns[0].frames = 100;
        Ending_StepScene(&e);
        Ending_DrawSlideShow(&e);
        Ending_StaffColumn(UI_EVENT_DRAW, &column);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_StaffRollFrameWithSlideShow);

} // namespace
