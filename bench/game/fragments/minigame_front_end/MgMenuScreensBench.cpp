// A frame of the front end's mode menu over images of the bench's own, its four panels arrived and
// the cursor's panel bobbing with the pointer beside it: the menu's update (the panels' tweens,
// brightness and the pointer) and its draw, which redraws each panel's label and animated picture
// into the panel's own 124 x 51 image. The "commands" counter is the number of display-list
// commands a frame appends.

#include "../../../../tests/game/graphics/AssetGroups.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Objects.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct ModeMenuBenchWorld {
    ModeMenuBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x2000, 0);
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        ready = KorvaneTest::InstallImageGroup(MG_MENU_LABEL_GROUP,
                                               std::vector<KorvaneTest::SyntheticImage>(9, KorvaneTest::MakeImage(76, 51, 0, 2)));
        for (std::uint32_t group : {420u, 421u, 422u, 423u}) {
            ready = ready && KorvaneTest::InstallImageGroup(
                                 group, std::vector<KorvaneTest::SyntheticImage>(8, KorvaneTest::MakeImage(44, 44, 0, 2)));
        }
        gMgModeMenuFrames = MgModeMenuFrames{{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5},
                                             {7, 6, 5, 4, 3, 2, 1, 0}};
        for (int i = 0; i < MG_MODE_PANELS; ++i) {
            gMgModeMenuRestPositions[i] = Vec3f{i < 2 ? -60.0f : 60.0f, i % 2 == 0 ? 30.0f : -30.0f, 0.0f};
        }
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.1f, 0.75f};
        session->humans = 0x1;
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = &gMgSelectState;
        gMgSelectState.session = session.get();
        MgInput_Init(&gMgSelectState.input, session.get());
        Scene_InitRoots();
        MgPointer_Init(&gMgSelectState.pointer);
        MgModeMenu& menu = gMgSelectState.modeMenu;
        MgModeMenu_Init(&menu, session.get());
        MgModeMenu_Enter(&menu);
        for (int f = 0; f < 60; ++f) {
            MgModeMenu_Update(&menu);
            MgPointer_Update();
        }
        int images = 0;
        for (const MgModePanel& panel : menu.panels) {
            images += panel.image != nullptr ? 1 : 0;
        }
        ready = ready && menu.state == MG_SCREEN_CHOOSING && images == MG_MODE_PANELS && menu.pool.used == MG_MODE_PANELS;
        start = gDlCursor;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    bool ready = false;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();
    DisplayCommand* start = nullptr;
};

void BM_MgModeMenuFrameRedrawingFourPanels(benchmark::State& state) {
    static ModeMenuBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("the mode menu could not be set up");
        return;
    }
    MgModeMenu& menu = gMgSelectState.modeMenu;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        MgModeMenu_Update(&menu);
        MgPointer_Update();
        MgModeMenu_Draw(&menu);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MgModeMenuFrameRedrawingFourPanels);

} // namespace
