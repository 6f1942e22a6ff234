/*
 * Times MainMenu_DrawFrame on one prepared page, with either the redraw rectangles or the whole
 * background repainted. MenuFrame sets the scene up in its constructor, largely in globals such as
 * gMainMenu, gMenuSpots and the display-list buffers, and clears them in its destructor. Its Run
 * rewinds the display list before each frame, so that all frames start from the same place, and
 * then reports how much the last one wrote.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/main_menu/MainMenu.h"
#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/fragments/main_menu/MenuFigure.h"
#include "game/graphics/Objects.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The menu's display-list buffers over a heap of their own, a 640 x 480 render target, a page of
// twenty redraw rectangles, the figure on spot 2 and eight sparkles and a burst alive.
struct MenuFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    std::vector<std::uint16_t> background = std::vector<std::uint16_t>(320 * 240);
    // Memory for the page's arena, held as 64-bit words for alignment: 2048 words make the 0x4000
    // bytes passed to Arena_Init.
    std::vector<std::uint64_t> tree = std::vector<std::uint64_t>(0x4000 / 8);
    MainMenuResult result{};
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;

    MenuFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            // A full turn is 4096 steps, so entry 1024 is 1 and entry 2048 about 0.
            gSineTable[i] = static_cast<float>(std::sin(2.0 * M_PI * i / 4096.0));
        }
        Gfx_CreateDynamicBuffers(MAIN_MENU_DISPLAY_LIST_BYTES, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        MainMenu_ResetForTests();
        gMainMenuScene.result = &result;
        auto* arena = reinterpret_cast<Arena*>(tree.data());
        Arena_Init(arena, 0x4000);
        UiNode* root = UiNode_CreateRoot(arena, nullptr);
        for (int n = 0; n < 20; ++n) {
            char name[8];
            // Gives WP00 to WP19, four characters for UI_NAME and a closing zero. The groups stand
            // 32 apart, the last at 608, so with their width of 32 they reach exactly to 640.
            std::snprintf(name, sizeof name, "WP%02d", n);
            UiNode_AddChild(root, UiNode_CreateGroup(arena, nullptr, UI_NAME(name[0], name[1], name[2], name[3]),
                                                     static_cast<std::int16_t>(32 * n), 100, 32, 48));
        }
        gMainMenu.pageTree = root;
        MainMenu_BindPageNodes(root);
        MainMenu_CollectRedrawRects(root);
        gMainMenu.backgroundPicture = background.data();
        Scene_InitRoots();
        for (int i = 0; i < MENU_SPOTS; ++i) {
            // Two rows of three: spot 4 lies at (200, 400), and spot 2, where the figure stands,
            // at (300, 300), the same point as the burst below.
            gMenuSpots[i].x = static_cast<std::int16_t>(100 + 100 * (i % 3));
            gMenuSpots[i].y = static_cast<std::int16_t>(i < 3 ? 300 : 400);
        }
        MenuFigure_Setup(2, 0);
        gMainMenu.active = 1;
        for (int i = 0; i < MENU_SPARKLE_SLOTS; ++i) {
            MenuSparkle_Add(10 * i, 20 * i);
        }
        // A long fade, set before the burst starts, keeps it from dying within the first frames.
        gMenuBurstFadeLength = 30000;
        const std::uint8_t colour[3] = {255, 128, 0};
        MenuBurst_Start(300, 300, colour, colour);
        // Both ends of the list memory are noted after the set-up. Commands grow upwards from the
        // cursor while other data is taken downwards from the top, so a rewind has to restore
        // both.
        start = gDlCursor;
        top = gDlBuffers.top;
    }
    ~MenuFrame() {
        MainMenu_ResetForTests();
        for (MenuSpot& s : gMenuSpots) {
            s = MenuSpot{};
        }
        gMenuBurstFadeLength = 0;
        Scene_InitRoots();
        Gfx_ResetScissor();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }

    // A redrawMode of 0 leaves the page to its redraw rectangles and -1 repaints the whole
    // background. It is set again before every frame, so a change made while drawing does not
    // carry over.
    void Run(benchmark::State& state, std::int16_t redrawMode) {
        std::uint32_t bytes = 0;
        for (auto _ : state) {
            gDlCursor = start;
            gDlBuffers.top = top;
            gMainMenu.redrawMode = redrawMode;
            MainMenu_DrawFrame();
            benchmark::DoNotOptimize(gDlCursor);
            // Adds what both ends used: a cursor 4000 bytes up and a top 1000 bytes down make
            // 5000.
            bytes = static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(gDlCursor) -
                                               reinterpret_cast<std::uint8_t*>(start)) +
                    static_cast<std::uint32_t>(top - gDlBuffers.top);
        }
        // The counters describe the last frame, not an average over the run.
        state.counters["commands"] = static_cast<double>(gDlCursor - start);
        state.counters["bytes"] = bytes;
        state.counters["of_buffer"] = static_cast<double>(bytes) / (2.0 * MAIN_MENU_DISPLAY_LIST_BYTES);
    }
};

// A frame while nothing moves on the page: only the twenty rectangles of the redraw list repainted.
void BM_MainMenuSteadyFrame(benchmark::State& state) {
    MenuFrame frame;
    frame.Run(state, 0);
}
BENCHMARK(BM_MainMenuSteadyFrame);

// A frame after a choice: the whole background repainted.
void BM_MainMenuFullFrame(benchmark::State& state) {
    MenuFrame frame;
    frame.Run(state, -1);
}
BENCHMARK(BM_MainMenuFullFrame);

} // namespace
