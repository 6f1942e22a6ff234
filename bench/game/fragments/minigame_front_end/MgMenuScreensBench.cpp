// A frame of the front end's mode menu over images of the bench's own, its four panels arrived and
// the cursor's panel bobbing with the pointer beside it: the menu's update (the panels' tweens,
// brightness and the pointer) and its draw, which redraws each panel's label and animated picture
// into the panel's own 124 x 51 image. The "commands" counter is the number of display-list
// commands a frame appends.

#include "ScreenBench.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include "game/fragments/minigame_front_end/MgMenuScreens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct ModeMenuBenchWorld : ScreenBenchWorld {
    ModeMenuBenchWorld() {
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
};

void BM_MgModeMenuFrameRedrawingFourPanels(benchmark::State& state) {
    static ModeMenuBenchWorld world;
    MgModeMenu& menu = gMgSelectState.modeMenu;
    RunScreenFrames(state, world, [&menu] {
        MgModeMenu_Update(&menu);
        MgPointer_Update();
        MgModeMenu_Draw(&menu);
    });
}
BENCHMARK(BM_MgModeMenuFrameRedrawingFourPanels);

} // namespace
