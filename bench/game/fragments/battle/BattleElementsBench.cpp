#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleState.h"

#include "BattleBenchElements.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace Game::Battle;

constexpr std::int32_t kSlideFrames = 16;

// The screen's 52 elements as a battle has them: each side's HUD, menus, halves' layouts and
// clocks, then the shared ones. Every element is always animating: a slide in or out, a fade, a
// shake or a flash, restarted as soon as it ends, all holding their side's ready byte.
void LayOut() {
    std::int32_t n = 0;
    const auto add = [&n](std::int32_t kind, std::int32_t side, std::int32_t sub) {
        ScreenElement& e = gBattleElements[n++];
        e = ScreenElement{};
        e.type = static_cast<std::uint8_t>(kind);
        e.side = static_cast<std::uint8_t>(side);
        e.sub = static_cast<std::uint8_t>(sub);
    };
    ForEachBattleElement(add);
    BattleElementData& d = gBattleElementData;
    d = BattleElementData{};
    for (std::int32_t kind = 0; kind < BATTLE_ELEMENT_TYPES; ++kind) {
        for (BattleElementLayout& row : d.layouts[kind]) {
            row.x = static_cast<std::int16_t>(10 * kind);
            row.y = static_cast<std::int16_t>(5 * kind);
            row.width = 40;
            row.height = 20;
        }
    }
    d.slideFrames = kSlideFrames;
    d.menuInFrames = kSlideFrames;
    d.menuOutFrames = kSlideFrames;
    d.flashFrames = kSlideFrames;
    d.wipeFrames = kSlideFrames;
    d.stepX = 100;
    d.stepY = 50;
    d.screenWidth = 320;
    for (std::int32_t i = 0; i < BATTLE_ELEMENT_STEPS; ++i) {
        d.easing[i] = static_cast<std::int16_t>(100 - 3 * i);
        d.frameSteps[i] = static_cast<std::int16_t>(i);
    }
    ResetElementsForTests();
    Element_SetUpAll();
}

// A new animation for every element that has ended its last one.
void Restart(std::uint32_t frame) {
    constexpr std::int32_t kCommands[] = {kSlideIn, kSlideOut, kFadeIn, kFadeOut, kShake, kFlash};
    for (std::int32_t i = 0; i < BATTLE_ELEMENT_COUNT; ++i) {
        ScreenElement& e = gBattleElements[i];
        if (e.framesLeft != 0) {
            continue;
        }
        const std::int32_t command = kCommands[(static_cast<std::uint32_t>(i) + frame) % 6];
        Element_Command(e.type, e.side, e.sub, command, command == kShake ? 7 : 0);
        Element_Command(e.type, e.side, e.sub, kSetFlags, ELEMENT_HOLDS_READY);
    }
}

// One frame's update of the 52 elements, every one of them animating, with the commands that start
// the animations of those that have ended (an upper bound of what a frame's update costs).
void BM_ElementUpdateAllWhileEveryElementAnimates(benchmark::State& state) {
    std::memset(&gBattle, 0, sizeof gBattle);
    LayOut();
    std::uint32_t frame = 0;
    Restart(frame);
    for (auto _ : state) {
        Element_UpdateAll();
        benchmark::DoNotOptimize(gBattle.input[0].ready);
        Restart(++frame);
    }
    state.SetItemsProcessed(state.iterations() * BATTLE_ELEMENT_COUNT);
    std::memset(&gBattle, 0, sizeof gBattle);
}
BENCHMARK(BM_ElementUpdateAllWhileEveryElementAnimates)->Unit(benchmark::kNanosecond);

} // namespace
