// One port-selection frame with a cartridge in each of the four ports, the port map shown: the
// picker's refresh and motion, the dirty rectangles and the drawing of the map, windows, cards,
// status windows and title, over pictures, messages and fonts of the bench's own.

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/graphics/AssetSet.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Everything the frame needs, built once and brought to the picker's state 2 before timing starts.
// The heap, target and font are members so that they stay alive for as long as the frames use
// them.
struct PortBenchWorld {
    PortBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        // Fixed answers of 1 and 60 replace the real frame source, so the motion per step doesn't
        // depend on how fast the loop runs.
        UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
        using KorvaneTest::MakeImage;
        using Images = std::vector<KorvaneTest::SyntheticImage>;
        // Installing stops at the first failure and leaves ready false, which the benchmark
        // reports instead of timing a half-built screen.
        ready = KorvaneTest::InstallImageGroup(54, {MakeImage(16, 16, 0, 2), MakeImage(32, 32, 0, 2),
                                                    MakeImage(32, 32, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(57, Images(10, MakeImage(40, 40, 0, 2))) &&
                KorvaneTest::InstallImageGroup(256, {MakeImage(16, 16, 0, 2), MakeImage(32, 32, 0, 2)}) &&
                KorvaneTest::InstallMessageGroup(25, std::vector<std::string>(24, "Wi WiWi\nWiWi")) &&
                KorvaneTest::InstallMessageGroup(23, std::vector<std::string>(70, "WiWi")) &&
                KorvaneTest::InstallMessageGroup(13, std::vector<std::string>(12, "ID ")) &&
                KorvaneTest::InstallTestFont(font, 4);
        UiLib_LoadImageSetWithIcons();
        PortSelectData& d = gPortSelectData;
        for (int port = 0; port < PORT_SELECT_PORTS; ++port) {
            CartlinkSlot& slot = gCartlinkSlots[port];
            // Ports 0 to 2 carry game 5 and port 3 carries game 7, so the picker meets both kinds
            // in one frame.
            slot.gameId = static_cast<std::uint8_t>(port == 3 ? 7 : 5);
            slot.trainerId = static_cast<std::uint16_t>(12345 + port);
            std::strcpy(slot.trainerName, "ROSAWI");
            // Windows stand 150 apart, at x 20, 170, 320 and 470.
            const auto x = static_cast<std::int16_t>(20 + 150 * port);
            d.windowClosed[port][0] = d.windowOpen[port][0] = d.statusOpen[port][0] = x;
            // Closed, a window lies at y 500, below the 480 lines of the target; open, it stands
            // at 120, so the two ends are 380 lines apart.
            d.windowClosed[port][1] = 500;
            d.windowOpen[port][1] = 120;
            d.statusOpen[port][1] = 200;
            d.mapPlugs[port][0] = d.mapHighlights[port][0] = static_cast<std::int16_t>(200 + 60 * port);
            d.mapPlugs[port][1] = d.mapHighlights[port][1] = 60;
            // The path runs 8 to the right of the plug: for port 2 the plug is at 200 + 120 = 320
            // and the path at 328.
            d.mapPath[port][0] = 208.0f + 60.0f * static_cast<float>(port);
            d.mapPath[port][1] = 90.0f;
        }
        d.pulsePeriod = 40.0f;
        d.titleSize[0] = 300;
        d.titleSize[1] = 40;
        std::strcpy(d.idFormat, "%05u");
        // Room for the list itself and 101 rectangles, with 64 bytes to spare.
        const auto bytes = static_cast<std::uint32_t>(sizeof(UiDirtyRectList) + 101 * sizeof(UiDirtyRect) + 64);
        gPortSelect = PortSelectScreen{};
        if (Arena* arena = Arena_Create(bytes, 0)) gPortSelect.dirty = UiLib_CreateDirtyRects(arena, 1, 25);
        // Text tests: the third edition only, so three ports show a status text.
        PortPicker_Setup(&gPortSelect.picker, 0, PORT_OPT_PORT_MAP | 0x0200u, 0);
        start = gDlCursor;
        // Twenty steps bring the picker to state 2, so the opening isn't part of the measurement.
        // Each one rewinds the list, as the timed frames do.
        for (int i = 0; i < 20; ++i) {
            gDlCursor = start;
            PortSelect_Step(&gPortSelect, 0);
        }
        // The steps may have ended elsewhere, so the state is checked: a picker not in state 2
        // would have a different frame timed.
        ready = ready && gPortSelect.dirty != nullptr && gPortSelect.picker.state == 2;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    KorvaneTest::TestFont font;
    bool ready = false;
    DisplayCommand* start = nullptr;
};

void BM_PortSelectFrameWithFourCartridges(benchmark::State& state) {
    // Built on the first call and kept for later ones, so repeated runs measure the same settled
    // screen.
    static PortBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        PortSelect_Step(&gPortSelect, 0);
        // The step also does the drawing: no draw call follows it, and the cursor has already
        // moved by the frame's commands.
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_PortSelectFrameWithFourCartridges);

} // namespace
