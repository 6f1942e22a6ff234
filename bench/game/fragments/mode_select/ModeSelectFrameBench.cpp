// One whole interactive hub frame over ten picture slots, the name and description windows and
// their texts, with pictures, messages and a font of the bench's own: the step (a D-pad move now
// and then, the three arms chasing the current slot) and the drawing into the display list.

#include "../../FrameSounds.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/mode_select/ModeSelect.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Also the fourth mask in gModeSelectData, the same position as neighbours[3], the one neighbour
// that the items are given.
constexpr std::uint32_t kRight = 0x100;

// Member initialisers run before the constructor's body, so heap already has its 4 MB when
// Heap_Init takes the range. The storage lives in the world because globals go on pointing into it
// while frames are drawn.
struct HubBenchWorld {
    HubBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        using KorvaneTest::MakeImage;
        // The chain stops at the first group that can't be installed and leaves ready false, which
        // makes the benchmark skip itself. Group 300 holds ten pictures, one for each slot's
        // pictureIndex.
        ready = KorvaneTest::InstallImageGroup(70, {MakeImage(16, 16, 0, 2), MakeImage(16, 16, 0, 2),
                                                    MakeImage(16, 16, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(44, {MakeImage(32, 8, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(75, {MakeImage(64, 16, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(300, std::vector<KorvaneTest::SyntheticImage>(10, MakeImage(48, 48, 0, 2))) &&
                KorvaneTest::InstallMessageGroup(28, std::vector<std::string>(24, "WiWiWi Wi")) &&
                KorvaneTest::InstallTestFont(font, 1) && Message_LoadGroup(28) != 0;
        constexpr float kPi = std::numbers::pi_v<float>;
        gModeSelectData = ModeSelectData{3.0f, 0.1f, 50.0f, 2.0f, 0.6f, 0.9f, 0.9f, 1.0f, kPi, 2 * kPi, -kPi,
                                         2 * kPi, {0x800, 0x400, 0x200, kRight}, {200, 200, 255, 255}};
        ModeSelectScreen& s = gModeSelect;
        s = ModeSelectScreen{};
        arena.resize(0x4000 / 8);
        Arena_Init(arena.data(), 0x4000);
        Arena* a = reinterpret_cast<Arena*>(arena.data());
        s.tree = UiNode_CreateRoot(a, nullptr);
        // Two rows of five: slot 7 stands at x 30 + 110 * 2 = 250 and y 60 + 150 = 210. The names
        // mod0 to mod9 have a single digit for the slot, so this scheme ends at ten.
        for (std::int32_t i = 0; i < 10; ++i) {
            const std::uint32_t name = UI_NAME('m', 'o', 'd', '0' + i);
            UiNode* picture = UiNode_CreateImage(a, nullptr, name, static_cast<std::int16_t>(30 + 110 * (i % 5)),
                                                 static_cast<std::int16_t>(60 + 150 * (i / 5)), 48, 48, 300, 0, 0, 0, 0, 0);
            UiNode_AddChild(s.tree, picture);
            ModeItem& item = s.items[i];
            item.pictureNode = name;
            item.value = i + 1;
            item.nameText = static_cast<std::int16_t>(i);
            // Names take messages 0 to 9 and descriptions 10 to 19, within the 24 strings
            // installed as group 28.
            item.descriptionText = static_cast<std::uint32_t>(10 + i);
            item.pictureGroup = 300;
            item.pictureIndex = static_cast<std::int16_t>(i);
            // Slot 9 gets (9 + 1) % 10 = 0, which closes the ring, so moves in this direction
            // always find a neighbour.
            item.neighbours[3] = UI_NAME('m', 'o', 'd', '0' + (i + 1) % 10);
        }
        s.itemCount = 10;
        const auto text = [&](const char* n, std::int16_t x, std::int16_t y) {
            UiNode_AddChild(s.tree, UiNode_CreateText(a, nullptr, UI_NAME(n[0], n[1], n[2], n[3]), x, y, 200, 16, 1,
                                                      0xFFFFFFFFu, 0xFFFFFFFFu, 2, 0, 0, 0));
        };
        const auto window = [&](const char* n, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
            UiNode_AddChild(s.tree, UiNode_CreateGroup(a, nullptr, UI_NAME(n[0], n[1], n[2], n[3]), x, y, w, h));
        };
        window("n_wi", 20, 360, 64, 40);
        window("s_wi", 20, 400, 600, 64);
        text("name", 36, 372);
        text("slif", 36, 416);
        text("wi_c", 0, 0);
        ModeNav_Build(&s.nav, s.tree, s.items, s.itemCount, 1);
        ModeSelect_BindNodes(&s);
        OrbitCursor_Init(&s.cursor);
        s.cursorScale = 1.0f;
        s.state = 1;
        // Saved after the render target was set, so a frame rewound to here leaves what that call
        // wrote in front of it.
        start = gDlCursor;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    std::vector<std::uint64_t> arena;
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    KorvaneTest::TestFont font;
    bool ready = false;
    DisplayCommand* start = nullptr;
};

void BM_HubInteractiveFrame(benchmark::State& state) {
    // Static because the library may call this function several times with different iteration
    // counts. The setup is paid once, and the hub goes on from the state the previous call left.
    static HubBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    // Raised before it is tested, so the first move falls on the 16th frame; a run of fewer
    // iterations has none.
    std::uint32_t frame = 0;
    std::int64_t commands = 0;
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        gDlCursor = world.start;
        // A move every 16 frames keeps the arms chasing.
        ModeSelect_Step(&gModeSelect, (++frame & 15) == 0 ? kRight : 0);
        ModeSelect_Draw(&gModeSelect);
        // A pointer difference, so it counts whole commands rather than bytes; the counter reports
        // the last frame's value.
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
        KorvaneBench::TakeFrameSounds();
    }
    state.counters["commands"] = static_cast<double>(commands);
    drops.FailOnDrops(state);
}
BENCHMARK(BM_HubInteractiveFrame);

} // namespace
