// The mobile mode's widget-record converters: the first conversion of a screen's widget list with
// its states, menus and labels (goal under 2 ms), and the per-frame look-ups of the draw callbacks,
// which only hit the cache (goal under 20 us for 200 addresses).

#include "MobileImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using KorvaneTest::MobileImage;

constexpr std::uint32_t kBase = MobileImage::kBase;
constexpr std::uint32_t kWidgets = 30;
constexpr std::uint32_t kList = kBase + 0x100;
constexpr std::uint32_t kWidgetAt = kBase + 0x400;
constexpr std::uint32_t kPerWidget = 0x400;
constexpr std::uint32_t kShared = kBase + 0xF000;

// Thirty widgets, each with a label list and three listed states, one of them shared by all; the
// own states have a box, a menu of four items with labels and sprites, and label lists.
void BuildScreen(MobileImage& image) {
    image.State(kShared, {0, 0, 0, 0}, {0, 0, 320, 240}, -2, 0, 0, 0, 0);
    for (std::uint32_t w = 0; w < kWidgets; ++w) {
        const std::uint32_t at = kWidgetAt + kPerWidget * w;
        const std::uint32_t states = at + 0x40, own = at + 0x80, menu = at + 0x120, items = at + 0x140,
                            labels = at + 0x1A0, sprites = at + 0x260, box = at + 0x320;
        image.Put32(kList + 4 * w, at);
        image.Widget(at, 0, states, labels);
        image.StateList(states, {{1, kShared}, {2, own}, {3, own + 44}});
        for (std::uint32_t s = 0; s < 2; ++s) {
            image.State(own + 44 * s, {0, 0, 0, 0}, {10, 20, 100, 40}, static_cast<std::int32_t>(s), box, menu, labels,
                        sprites);
        }
        image.Put32(menu, items);
        image.Put8(menu + 4, 4);
        for (std::uint32_t i = 0; i < 4; ++i) {
            image.Put32(items + 24 * i + 16, labels + 64);
            image.Put32(items + 24 * i + 20, sprites);
        }
        image.Labels(labels, 4);
        image.Labels(labels + 64, 2);
        image.Labels(sprites, 3);
    }
}

void BM_MobileConvertScreenCold(benchmark::State& state) {
    MobileImage image;
    BuildScreen(image);
    for (auto _ : state) {
        state.PauseTiming();
        Port::Mobile::ResetRecordCacheForTests();
        state.ResumeTiming();
        benchmark::DoNotOptimize(MobileVelodra_ConvertWidgetList(kList, kWidgets));
    }
}
BENCHMARK(BM_MobileConvertScreenCold)->Unit(benchmark::kMicrosecond);

// A frame's draw callbacks: rectangles, label and sprite lists and menus already converted.
void BM_MobileLookUpWarm(benchmark::State& state) {
    MobileImage image;
    BuildScreen(image);
    MobileVelodra_ConvertWidgetList(kList, kWidgets);
    for (std::uint32_t i = 0; i < 50; ++i) {
        MobileVelodra_ConvertRect(kBase + 0xE000 + 8 * i);
    }
    for (auto _ : state) {
        for (std::uint32_t w = 0; w < kWidgets; ++w) {
            const std::uint32_t at = kWidgetAt + kPerWidget * w;
            benchmark::DoNotOptimize(MobileVelodra_ConvertLabels(at + 0x1A0));
            benchmark::DoNotOptimize(MobileVelodra_ConvertSprites(at + 0x260));
            benchmark::DoNotOptimize(MobileVelodra_ConvertMenu(at + 0x120));
            benchmark::DoNotOptimize(MobileVelodra_ConvertLabels(at + 0x1A0 + 64));
            benchmark::DoNotOptimize(MobileVelodra_ConvertWidget(at));
        }
        for (std::uint32_t i = 0; i < 50; ++i) {
            benchmark::DoNotOptimize(MobileVelodra_ConvertRect(kBase + 0xE000 + 8 * i));
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_MobileLookUpWarm)->Unit(benchmark::kMicrosecond);

} // namespace
