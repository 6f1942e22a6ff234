// One interactive hub step over ten slots in a ring of right-neighbours: the D-pad move and the
// three arms' cursor step toward the current slot's circle.

#include "game/fragments/mode_select/ModeSelect.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace {

void BM_HubInteractiveStep(benchmark::State& state) {
    constexpr float kPi = std::numbers::pi_v<float>;
    gModeSelectData = ModeSelectData{3.0f, 0.1f, 50.0f, 2.0f, 0.6f, 0.9f, 0.9f, 1.0f, kPi, 2 * kPi, -kPi, 2 * kPi,
                                     {0x800, 0x400, 0x200, 0x100}};
    ModeItem items[10] = {};
    UiImageNode pictures[10] = {};
    UiNode root = {};
    root.type = UI_NODE_ROOT;
    for (std::int32_t i = 0; i < 10; ++i) {
        UiNode& n = pictures[i].node;
        n.type = UI_NODE_IMAGE;
        n.name = UI_NAME('m', 'o', 'd', static_cast<char>('0' + i));
        n.x = static_cast<std::int16_t>(30 + 60 * (i % 5));
        n.y = static_cast<std::int16_t>(40 + 120 * (i / 5));
        n.width = n.height = 48;
        UiNode_AddChild(&root, &n);
        items[i].pictureNode = n.name;
        items[i].value = i + 1;
        items[i].neighbours[3] = UI_NAME('m', 'o', 'd', static_cast<char>('0' + (i + 1) % 10));
    }
    ModeNav nav;
    ModeNav_Build(&nav, &root, items, 10, 1);
    OrbitCursor cursor;
    OrbitCursor_Init(&cursor);
    std::uint32_t frame = 0;
    for (auto _ : state) {
        // A move every 16 frames keeps the arms chasing.
        ModeNav_Move(&nav, (++frame & 15) == 0 ? 0x100u : 0u);
        const UiNode& n = nav.current->picture->node;
        OrbitCursor_Step(&cursor, n.x + n.width / 2.0f, n.y + n.height / 2.0f, 24.0f);
        benchmark::DoNotOptimize(cursor);
    }
    gModeSelectData = ModeSelectData{};
}
BENCHMARK(BM_HubInteractiveStep);

} // namespace
