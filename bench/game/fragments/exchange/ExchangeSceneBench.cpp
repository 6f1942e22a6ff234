// One exchange scene frame with everything on: the lit side pieces' surface, both carriers,
// both icon flights with full trails, over synthetic image groups of the scene's sizes.

#include "../../LoadedImageGroups.h"

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using KorvaneBench::PutLoadedGroup;
using KorvaneTest::MakeImage;
using KorvaneTest::SyntheticImage;

void BM_ExchangeDrawSceneWithCarriersAndFullTrails(benchmark::State& state) {
    KorvaneBench::DrawBenchHeap heap;
    // The scene, carriers and flights are globals that outlast the benchmark, so they are put back
    // to their empty values.
    heap.forget = [] {
        gExchangeScene = ExchangeScene{};
        for (ExchangeCarrier& c : gExchangeCarriers) c = ExchangeCarrier{};
        for (ExchangeIconFlight& f : gExchangeFlights) f = ExchangeIconFlight{};
    };
    AssetSet* set = Assets_Init(0);
    AssetArchive* archive = KorvaneBench::PutImageArchive(set, 331);
    // Sixteen images of the same size; the other groups hold one to three each.
    PutLoadedGroup(archive, 325, std::vector<SyntheticImage>(16, MakeImage(64, 48, 0, 2)));
    PutLoadedGroup(archive, 326, {MakeImage(64, 32, 0, 2), MakeImage(64, 64, 0, 2), MakeImage(32, 16, 0, 2)});
    PutLoadedGroup(archive, 327, {MakeImage(228, 120, 0, 2)});
    PutLoadedGroup(archive, 328, {MakeImage(100, 40, 0, 2), MakeImage(100, 40, 0, 2)});
    PutLoadedGroup(archive, 329, {MakeImage(32, 32, 0, 2), MakeImage(32, 32, 0, 2), MakeImage(64, 64, 0, 2)});
    PutLoadedGroup(archive, 330, {MakeImage(64, 64, 0, 2)});
    Gfx_CreateDynamicBuffers(0x50000, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    gDlCursor = gDlBuffers.buffers[0];
    Gfx_SetRenderTarget(&gDlCursor, &target);
    // Has to come before the flags, carriers and flights are set, or the reset could undo them.
    Exchange_ResetScene();
    gExchange = ExchangeFlow{};
    gExchange.mainState = EXCHANGE_AWAIT_SCENE;
    // Turns on the low six flag bits together.
    gExchangeScene.flags = 0x3F;
    // The two sides differ in place and animation: carrier 0 is at x 100 on frame 0 and carrier 1
    // at x 400 on frame 13, while the flights are at x 260 and 320.
    for (int n = 0; n < 2; ++n) {
        ExchangeCarrier& c = gExchangeCarriers[n];
        c.state = EXCHANGE_CARRIER_LANDED;
        c.x = static_cast<std::int16_t>(100 + 300 * n);
        c.y = 210;
        c.scale = 0.75f;
        c.frame = 13.0f * n;
        // The clip starts at 194 and is 60 high, so it ends at 254 and the carrier's y of 210
        // falls inside it.
        c.clipY = 194;
        c.clipW = 128;
        c.clipH = 60;
        ExchangeIconFlight& f = gExchangeFlights[n];
        f.state = EXCHANGE_FLIGHT_FLYING;
        f.x = static_cast<std::int16_t>(260 + 60 * n);
        f.y = 90;
        f.alpha = 255;
        f.trailCount = EXCHANGE_TRAILS;
        for (int t = 0; t < EXCHANGE_TRAILS; ++t) {
            // Each trail lies 8 further left than the one before and its last value is one lower.
            // For flight 1, trail 2 gets x 320 - 16 = 304 and the value 18.
            f.trails[t] = ExchangeTrail{static_cast<std::int16_t>(f.x - 8 * t), 90, static_cast<std::int16_t>(20 - t)};
        }
    }
    // Taken after the render target is set, so rewinding to it leaves the setup's commands in
    // place.
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = start;
        Exchange_DrawScene();
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_ExchangeDrawSceneWithCarriersAndFullTrails);

} // namespace
