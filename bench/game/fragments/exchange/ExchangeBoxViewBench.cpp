// One box view frame while paging: two pages of 30 creatures each, every mark, icon and nickname
// drawn, over synthetic image groups of the view's sizes.

#include "../../LoadedImageGroups.h"

#include "game/core/Pools.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeBoxView.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using KorvaneBench::PutLoadedGroup;
using KorvaneTest::MakeImage;

void BM_ExchangeBoxViewDrawTwoSlidingPages(benchmark::State& state) {
    KorvaneBench::DrawBenchHeap heap;
    static ExchangeBoxView view;
    // These globals would otherwise keep pointing at this run's view and pool after it ends.
    heap.forget = [] {
        gExchangeBoxView = nullptr;
        gSystemPool = nullptr;
        LabLib_ResetForTests();
    };
    AssetSet* set = Assets_Init(0);
    AssetArchive* archive = KorvaneBench::PutImageArchive(set, 260);
    for (const int group : {154, 241, 243, 252}) PutLoadedGroup(archive, group, {MakeImage(8, 8, 0, 2)});
    PutLoadedGroup(archive, 239, {MakeImage(88, 8, 0, 2)});
    Gfx_CreateDynamicBuffers(0x60000, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    gDlCursor = gDlBuffers.buffers[0];
    Gfx_SetRenderTarget(&gDlCursor, &target);
    // The view is static and the benchmark function can be called more than once, so values from
    // an earlier call have to be wiped first.
    std::memset(&view, 0, sizeof view);
    // One block holds both pages: the first page's 30 icons, then the second's, which start 30 *
    // EXCHANGE_ICON_BYTES in.
    std::vector<std::uint8_t> icons(2 * 30 * EXCHANGE_ICON_BYTES, 0x5A);
    view.icons[0] = icons.data();
    view.icons[1] = icons.data() + 30 * EXCHANGE_ICON_BYTES;
    // Picks groups 154, 241, 243 and 252 for images 0 to 3. They have to be loaded before this, as
    // done above.
    for (int i = 0; i < 4; ++i) view.images[i] = Image_Get(i == 0 ? 154 : i == 1 ? 241 : i == 2 ? 243 : 252, 0);
    view.capacity = 30;
    view.tabs = view.boxes = 14;
    view.listLength = 2;
    // The list is filled from index 1, and its entries name boxes 1 and 2, the two filled below.
    view.list[1] = 1;
    view.list[2] = 2;
    // A page offset other than 0 keeps the view between two pages, so both are drawn.
    view.paging.offset = 200;
    view.marking = 1;
    view.firstSeparatorX = 118;
    view.firstTabX = 119;
    view.nameBarX = 494;
    view.nameBarWidth = 80;
    view.partyTabWidth = 23;
    gExchangeBoxView = &view;
    for (int slot = 1; slot <= 2; ++slot) {
        ExchangeBox& box = gExchangeSides[0].boxes[slot];
        box.count = 30;
        for (int i = 0; i < 30; ++i) {
            MonRecord& m = box.mons[i];
            m = MonRecord{};
            m.species = static_cast<std::uint8_t>(1 + i);
            m.level = 40;
            // Entries 0, 3, 6 and so on up to 27 hold an item, so 10 of the 30 creatures take the
            // held item path and 20 do not.
            m.heldItem = i % 3 == 0 ? 181 : 0;
            m.nickname[0] = 0x50;
        }
    }
    view.position = 1;
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = start;
        Exchange_BoxViewDraw();
        // Measured inside the loop and overwritten on each pass, so the counter reports one
        // frame's commands.
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_ExchangeBoxViewDrawTwoSlidingPages);

} // namespace
