/*
 * Times the building of one title-screen frame and one fatal-error frame as display-list commands.
 * Both benchmarks first construct a BenchFrame, which prepares the global heap, command buffers,
 * render target, frame rate and sine table, and which undoes the buffers and the heap at the end.
 * They then fill the global screen state, note the cursor, and rewind gDlCursor to that mark at
 * the start of every iteration, so the list doesn't grow with the iteration count. The screen
 * globals are reset before use and again afterwards, because they would otherwise carry state into
 * the next benchmark.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/fatal_error/FatalError.h"
#include "game/fragments/title/Title.h"
#include "game/graphics/TexturedRects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct BenchFrame {
    // 2 MiB kept as 262,144 eight-byte words, so the block handed to Heap_Init starts on an
    // eight-byte boundary.
    std::vector<std::uint64_t> heap = std::vector<std::uint64_t>(2 * 1024 * 1024 / 8);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};

    // The order matters: the heap comes before the buffers, and Gfx_SetRenderTarget writes through
    // gDlCursor, which a previous frame's destructor has left null.
    BenchFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Video_SetFramesPerSecondForTests(60);
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            // The index counts 4096ths of a turn: entry 1024 is sin(pi/2) = 1, and entry 3072 is
            // -1.
            gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
        }
    }
    // This body runs before the members are destroyed, so the globals let go of the heap block
    // while it still exists.
    ~BenchFrame() {
        Video_SetFramesPerSecondForTests(0);
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
    }
};

// The reveal's frame: every tile gains a level, then the current picture, the finished tiles and
// the fading ones are drawn. Levels are put back each frame so all 300 tiles stay in the sweep.
void BM_TitleFrameWithTheRevealRunning(benchmark::State& state) {
    // Declared first and so destroyed last, after the picture vectors below.
    BenchFrame frame;
    std::vector<std::uint8_t> current(TITLE_TILE_ROWS * TITLE_TILE_COLUMNS * TITLE_TILE_BYTES, 0x11);
    std::vector<std::uint8_t> target(current.size(), 0x22);
    TitleScreen& title = gTitle;
    title = TitleScreen{};
    title.prompt.flags = TITLE_PROMPT_STANDARD | TITLE_PROMPT_ACCEPTS;
    title.prompt.state = TITLE_PROMPT_IDLE;
    title.reveal.pictures[0] = current.data();
    title.reveal.pictures[2] = target.data();
    title.reveal.target = 2;
    // Taken after the set-up, so the commands of Gfx_SetRenderTarget stay in front of the mark and
    // are not counted.
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = start;
        // The updates below work on this state, so it is put back inside the timed loop, and its
        // small cost is part of the result.
        title.reveal.state = 1;
        title.reveal.counter = 40;
        for (std::int32_t i = 0; i < TITLE_TILE_ROWS; ++i) {
            for (std::int32_t j = 0; j < TITLE_TILE_COLUMNS; ++j) {
                // Neighbouring tiles start on different levels from 0 to 3: row 2, column 3 gets 5
                // % 4 = 1.
                title.reveal.levels[i][j] = static_cast<std::uint8_t>((i + j) % 4);
            }
        }
        Title_UpdateReveal(&title);
        Title_UpdatePrompt(&title);
        Gfx_DrawFullScreenImage(title.reveal.pictures[title.reveal.current]);
        Title_DrawRevealTiles(&title.reveal);
        benchmark::DoNotOptimize(gDlCursor);
        commands = gDlCursor - start;
    }
    state.counters["commands/frame"] = static_cast<double>(commands);
    // The reveal holds raw pointers into the two local vectors, so it is cleared before they are
    // freed.
    title = TitleScreen{};
}
BENCHMARK(BM_TitleFrameWithTheRevealRunning);

// The fatal error frame's own work: the bob and shake, then the plug, controller (with its cable),
// shadow and cartridge nodes of four connected ports and the message node.
void BM_FatalErrorFrame(benchmark::State& state) {
    BenchFrame frame;
    FatalErrorScreen& screen = gFatalError;
    screen = FatalErrorScreen{};
    screen.errorPort = 1;
    screen.messageCode = 1;
    screen.markerX = -1;
    screen.markerY = -1;
    UiImageNode nodes[4][4]{};
    for (std::uint32_t p = 0; p < 4; ++p) {
        screen.connected[p] = 1;
        screen.gameId[p] = static_cast<std::uint8_t>(p + 1);
        // The four ports start a quarter of the 16-bit range apart, at 0, 16384, 32768 and 49152,
        // so they don't bob in step.
        screen.anim[p].bobPhase = static_cast<std::uint16_t>(p * 16384);
        for (std::uint32_t n = 0; n < 4; ++n) {
            // The second index picks the callback used below: 0 plug, 1 controller, 2 shadow, 3
            // cartridge.
            UiImageNode& node = nodes[p][n];
            node.node.type = UI_NODE_IMAGE;
            node.node.flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
            // Carries the port number, which ties the node to its entries in the screen's per-port
            // arrays.
            node.node.value = p;
            node.node.x = static_cast<std::int16_t>(60 + 140 * p + 10 * n);
            node.node.y = static_cast<std::int16_t>(n == 0 ? 40 : 260);
        }
        // The bound event is sent once per node, outside the timed loop and before the first draw.
        FatalError_ControllerCallback(UI_EVENT_BOUND, &nodes[p][1].node);
        FatalError_ShadowCallback(UI_EVENT_BOUND, &nodes[p][2].node);
        FatalError_CartridgeCallback(UI_EVENT_BOUND, &nodes[p][3].node);
    }
    UiTextNode message{};
    message.node.type = UI_NODE_TEXT;
    message.lineHeight = 20;
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = start;
        // The animation state is not put back between iterations, so successive frames continue
        // the movement; only the cursor is rewound.
        FatalError_Animate(&screen);
        for (std::uint32_t p = 0; p < 4; ++p) {
            FatalError_PlugCallback(UI_EVENT_DRAW, &nodes[p][0].node);
            FatalError_ControllerCallback(UI_EVENT_DRAW, &nodes[p][1].node);
            FatalError_ShadowCallback(UI_EVENT_DRAW, &nodes[p][2].node);
            FatalError_CartridgeCallback(UI_EVENT_DRAW, &nodes[p][3].node);
        }
        FatalError_MessageCallback(UI_EVENT_DRAW, &message.node);
        benchmark::DoNotOptimize(gDlCursor);
        commands = gDlCursor - start;
    }
    state.counters["commands/frame"] = static_cast<double>(commands);
    screen = FatalErrorScreen{};
}
BENCHMARK(BM_FatalErrorFrame);

} // namespace
