/*
 * Times two parts of the order screen on their own: the physics of one column of falling tokens,
 * and the drawing of a full screen of cards and columns. The first needs no graphics; it refills
 * its column outside the timing so that the tokens are still moving whenever a frame is measured.
 * The second builds images, cards, prompt and columns once, then repeats the same frame: gather
 * the dirty rectangles, resolve them, rewind the display list and draw. Its counters show how much
 * of the display buffer one such frame takes.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/order_select/OrderSelect.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "orro/interpreter/RenderTargets.h"
#include "support/GameGraphicsData.h"

#include "../../LoadedImageGroups.h"
#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A frame at a step of 2.0 (twelve sub-steps) of a column whose six tokens are still falling and
// stacking; the column starts afresh after the 120 frames of a fall, before the stack comes to
// rest (it takes some 250), and every run, however brief, goes on past that.
constexpr int kFramesOfAFall = 120;

void BM_OrderColumnSimulateFullColumn(benchmark::State& state) {
    OrderColumn column{};
    int frames = 0;
    // Sets up the column anew and restarts the frame count with it, so that frames always tells
    // how far the present fall has come.
    const auto refill = [&] {
        OrderColumn_Init(&column, 0);
        for (int k = 0; k < ORDER_MEMBERS; ++k) {
            // Only four different values go in as k % 4: with six tokens they are 0, 1, 2, 3, 0,
            // 1, while k itself stays distinct.
            OrderColumn_DropToken(&column, k % 4, k);
        }
        frames = 0;
    };
    refill();
    long falls = 0;
    KorvaneBench::StateCycle cycle(state);
    const auto frame = [&] {
        OrderColumn_Simulate(&column, 2.0f);
        benchmark::DoNotOptimize(column.impact);
        if (++frames == kFramesOfAFall) {
            // The refill is setup rather than simulation, so it is kept out of the measured time.
            cycle.Untimed([&] {
                refill();
                ++falls;
            });
        }
    };
    for (auto _ : state) {
        frame();
    }
    // The lambda carries on from the count the timed loop left: after 50 iterations the column
    // needs 70 more frames before falls goes up.
    cycle.RunOnPastAnEnd(falls, kFramesOfAFall, frame, "no fall of the column ended");
}
BENCHMARK(BM_OrderColumnSimulateFullColumn);

} // namespace


// ---- a frame of the screen ---------------------------------------------------------------------

namespace {

using KorvaneBench::DrawBenchHeap;
using KorvaneBench::PutLoadedGroup;

// Four cards of a double battle, two of them showing a member's details and one with its question
// open, and both columns with three tokens each: every element dirty, as in the frame after a
// change of the whole screen.
void BM_OrderSelectDrawFrame(benchmark::State& state) {
    DrawBenchHeap heap;
    heap.forget = [] { gOrderSelectImages = OrderSelectImages{}; };
    AssetSet* set = Assets_Init(0);
    AssetArchive* archive = KorvaneBench::PutImageArchive(set, 340);
    using KorvaneTest::MakeImage;
    PutLoadedGroup(archive, 51, std::vector<KorvaneTest::SyntheticImage>(7, MakeImage(16, 16, 0, 2)));
    PutLoadedGroup(archive, 61, std::vector<KorvaneTest::SyntheticImage>(4, MakeImage(16, 16, 0, 2)));
    PutLoadedGroup(archive, 62, {MakeImage(32, 16, 0, 2), MakeImage(32, 16, 0, 2)});
    PutLoadedGroup(archive, 63, std::vector<KorvaneTest::SyntheticImage>(12, MakeImage(16, 16, 0, 2)));
    PutLoadedGroup(archive, 64, {MakeImage(32, 8, 0, 2)});
    PutLoadedGroup(archive, 257, {MakeImage(8, 6, 0, 2), MakeImage(16, 10, 0, 2), MakeImage(16, 10, 0, 2),
                                  MakeImage(4, 4, 0, 2), MakeImage(16, 64, 0, 2), MakeImage(12, 3, 0, 2)});
    PutLoadedGroup(archive, 263, {MakeImage(16, 48, 0, 2), MakeImage(32, 8, 0, 2)});
    PutLoadedGroup(archive, 332, std::vector<KorvaneTest::SyntheticImage>(18, MakeImage(32, 16, 0, 2)));
    UiLib_LoadImageSet();
    OrderSel_LoadAssets();

    // Static storage outlives the call, and the library may call this function more than once, so
    // the state is cleared by hand each time.
    static OrderSelectState s;
    std::memset(&s, 0, sizeof s);
    OrderColumn_Init(&s.column[0], 0);
    OrderColumn_Init(&s.column[1], 1);
    MonRecord team[ORDER_MEMBERS] = {};
    for (int k = 0; k < ORDER_MEMBERS; ++k) {
        team[k].species = static_cast<std::uint8_t>(k + 1);
        team[k].level = 50;
        team[k].heldItem = 3;
        for (int m = 0; m < 4; ++m) {
            // Gives the members different moves: member 0 has 1 to 4 and member 5 has 21 to 24.
            team[k].moves[m] = static_cast<std::uint8_t>(1 + k * 4 + m);
        }
    }
    for (int p = 0; p < ORDER_CARDS; ++p) {
        OrderCard& card = s.card[p];
        // Integer division pairs the cards with the columns: cards 0 and 1 share column 0, cards 2
        // and 3 share column 1.
        OrderCard_Init(&card, p, p, p, 3, team, &s.column[p / 2], 0, 0, 0, nullptr, nullptr, 0);
        card.state = ORDER_CARD_PICKING;
        card.timer = ORDER_OPEN_TIME;
        card.shown = static_cast<std::int8_t>(p % 2 == 0 ? 1 : -1);
        s.active[p] = 1;
        OrderColumn_DropToken(card.column, p, 0);
    }
    // Asking the question sets the prompt up; state and timer are then overwritten to put it
    // straight into its open state. They must come after the call to have the last word.
    OrderPrompt_Ask(&s.card[1].prompt, ORDER_PROMPT_CONFIRM_LARGE, 0);
    s.card[1].prompt.state = ORDER_PROMPT_OPEN;
    s.card[1].prompt.timer = ORDER_OPEN_TIME;
    for (OrderColumn& c : s.column) {
        c.state = ORDER_COLUMN_OPEN;
        c.timer = ORDER_OPEN_TIME;
    }
    Arena* arena = Arena_Create(64 * 1024, 0);
    UiDirtyRectList* list = UiLib_CreateDirtyRects(arena, 1, 18);

    Gfx_CreateDynamicBuffers(0x50000, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    gDlCursor = gDlBuffers.buffers[0];
    Gfx_SetRenderTarget(&gDlCursor, &target);
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        // The rectangles are added between the begin and the resolve, and OrderSel_Draw is handed
        // the resolved list, so these steps can't change places.
        UiLib_BeginDirtyFrame(list);
        for (OrderCard& card : s.card) {
            OrderCard_AddPlayerWindowRects(&card, list, 1);
        }
        for (OrderColumn& c : s.column) {
            UiRect r;
            OrderColumn_GetRect(&c, &r);
            // The column's address identifies its rectangle: it differs between the two columns
            // and stays the same from frame to frame.
            UiLib_AddDirtyRect(list, reinterpret_cast<std::uintptr_t>(&c), 1, r.x, r.y, r.width, r.height);
        }
        UiLib_ResolveDirtyRects(list);
        gDlCursor = start;
        OrderSel_Draw(&s, list);
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["bytes"] = static_cast<double>(commands * sizeof(DisplayCommand));
    // The divisor repeats the size given to Gfx_CreateDynamicBuffers and has to change with it.
    // Only commands are counted here, not other data a frame may put in the buffer.
    state.counters["of_0x50000"] = static_cast<double>(commands * sizeof(DisplayCommand)) / 0x50000;
}
BENCHMARK(BM_OrderSelectDrawFrame)->Unit(benchmark::kMicrosecond);

} // namespace
