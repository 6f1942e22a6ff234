// One frame of the opening screen as the recorder counts it: a layout of a dozen picture parts
// (three of them pulsing), four player bars with badges, one player's cartridge creature and three
// default creatures' names in a font of the bench's own. The "commands" counter is the number of
// display-list commands a frame appends.

#include "../../../../tests/game/graphics/AssetGroups.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/graphics/AssetSet.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KorvaneTest::Bytes;

// A group of picture parts, "P_01".. and the three pulsing "DBP1".."DBP3" of layout 111.
Bytes BenchLayout() {
    Bytes out;
    auto command = [&out](std::uint16_t code, std::size_t size, const char* name) {
        const std::size_t at = out.size();
        out.resize(at + size, 0);
        out[at + 1] = static_cast<std::uint8_t>(code);
        if (name != nullptr) {
            std::memcpy(out.data() + at + 4, name, 4);
            // A picture part's fields; the shorter screen command has no image group.
            const std::pair<std::size_t, std::uint8_t> fields[] = {{12 + 1, 16}, {14 + 1, 8}, {16 + 1, 50}};
            for (const auto& [offset, value] : fields) {
                if (offset < size) {
                    out[at + offset] = value;
                }
            }
        }
        return at;
    };
    command(16, 16, "SCRN");
    command(1, 4, nullptr);
    const char* names[] = {"TL1C", "ZT1C", "ZT2C", "ZT3C", "ZT4C", "S_M1", "T_M4",
                           "QXA_", "PRYS", "DBP1", "DBP2", "DBP3"};
    for (const char* name : names) {
        const std::size_t at = command(18, 24, name);
        out[at + 9] = static_cast<std::uint8_t>(out.size() % 200);
    }
    command(0, 4, nullptr);
    return out;
}

// Set up once for the whole run: the benchmark function is called again for every trial.
struct IntroBenchWorld {
    IntroBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x2000, 0);
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        std::vector<KorvaneTest::SyntheticImage> bars;
        for (int e = 0; e < 6; ++e) {
            bars.push_back(KorvaneTest::MakeImage(8, 12, 0, 2));
        }
        ready = KorvaneTest::InstallImageGroup(MG_INTRO_BAR_GROUP, bars) &&
                KorvaneTest::InstallImageGroup(MG_INTRO_MARK_GROUP, {KorvaneTest::MakeImage(8, 9, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(50, {KorvaneTest::MakeImage(16, 8, 0, 2)}) &&
                KorvaneTest::InstallMessageGroup(MG_INTRO_MESSAGE_GROUP, std::vector<std::string>(68, "WiWiWi")) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, 111, BenchLayout()) &&
                KorvaneTest::InstallTestFont(font, 1);
        own.slot = 1;
        std::memset(own.mon.nickname, 'W', 10);
        session->humans = 0x1;
        session->creatureUsed[0][9] = &own;
        for (int k = 1; k < MG_PLAYERS; ++k) {
            session->creatureUsed[k][9] = &fallback;
        }
        MgIntro_Init(111, &screen, session.get());
        start = gDlCursor;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    KorvaneTest::TestFont font;
    bool ready = false;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();
    MgRosterEntry own{};
    MgRosterEntry fallback{};
    MgIntroScreen screen{};
    DisplayCommand* start = nullptr;
};

void BM_MgIntroDrawFrame(benchmark::State& state) {
    static IntroBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        MgIntro_Draw(&world.screen);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MgIntroDrawFrame);

} // namespace
