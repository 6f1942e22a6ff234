// One parade frame: ten actors moving (the roll across, with their matrices) and fourteen name
// labels shown, over a cut table in a segment image, species names and a font of the bench's own.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/sequence/SeqEnding.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Application.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/RomImage.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct ParadeBenchWorld {
    ParadeBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        ready = KorvaneTest::InstallTestFont(font, 4);
        // The species names (resident text) from the application's text hook.
        app = *Game_Application();
        app.Enh_GetMentorText = [](int32_t group, int32_t) -> const char* { return group == 0 ? "Wiwiwi" : nullptr; };
        Game_InstallApplication(&app);
        // Cut 3 shows fourteen species, each labelled at frame 5.
        std::vector<std::uint8_t> rom(SEQ_ROM_START + 0x17600, 0);
        std::uint8_t* image = rom.data() + SEQ_ROM_START;
        for (int slot = 0; slot < SEQ_ENDING_SLOTS; ++slot) {
            image[SEQ_ENDING_CUT_TABLE + 34 * 3 + 2 * slot + 1] = static_cast<std::uint8_t>(slot + 1);
            image[SEQ_ENDING_LABEL_TABLE + 4 * slot + 1] = 5;
        }
        Port::SetRomImageForTests(rom);
        tables.segments = segments;
        tables.segmentCount = 3;
        tables.displayCommandType = -1;
        Port_InstallGameTables(&tables);
        Video_SetFramesPerSecondForTests(60);
        gSeqEnding.cut = 3;
        gSeqEnding.frame = 5;
        gSeqEndingDurations[3] = 30000;
        SeqLabels_Reset();
        SeqLabels_Step();
        for (SeqActor& a : gSeqActors) {
            a.active = 1;
            a.node.species = 1;
            a.position = {0.0f, 0.0f, 0.0f};
        }
        for (std::uint32_t i = 0; i < gSeqActorCodeAddressCount; ++i) {
            if (gSeqActorCodeAddresses[i].consoleAddress == 0x8290B76Cu) move = reinterpret_cast<void (*)()>(gSeqActorCodeAddresses[i].function);
        }
        start = gDlCursor;
        top = gDlBuffers.top;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    KorvaneTest::TestFont font;
    GameApplication app{};
    SegmentTableEntry segments[3] = {{"resident", 0x80000400, 0}, {"absolute", 0, 0}, {SEQ_NAME, SEQ_CONSOLE_BASE, SEQ_ROM_START}};
    GameTables tables{};
    void (*move)() = nullptr;
    bool ready = false;
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;
};

void BM_ParadeFrameTenActorsFourteenLabels(benchmark::State& state) {
    static ParadeBenchWorld world;
    if (!world.ready || world.move == nullptr) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        // Held in place and at the labels' first step, so that every frame does the same work.
        for (SeqActor& a : gSeqActors) {
            a.active = 1;
            a.position.x = 0.0f;
        }
        for (SeqLabel& l : gSeqLabels) l.step = 1;
        world.move();
        SeqEnding_Draw();
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_ParadeFrameTenActorsFourteenLabels);

} // namespace
