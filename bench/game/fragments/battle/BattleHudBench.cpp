// One frame of the battle HUD: the 52 screen elements of a battle in full view (both sides'
// panels, menus, move and party pages, clocks and message box shown, six members a side with four
// moves each) and four of the port's extra elements, drawn into a display list that starts again
// every frame. The text goes to a stand-in that only counts, so the figure is the HUD's own work.

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/BattleState.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "orro/interpreter/RenderTargets.h"

#include "support/GameGraphicsData.h"

#include "BattleBenchElements.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Game::Battle;

// Lends the game heap 8 MiB for the life of one benchmark. The destructor body runs before the
// vector is freed, so the asset, screen and handle state is reset and the heap detached while the
// memory still exists. Declare it before other locals: it is then destroyed after them.
struct BenchHeap {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8 * 1024 * 1024);
    BenchHeap() { Heap_Init(buffer.data(), buffer.data() + buffer.size()); }
    ~BenchHeap() {
        Assets_ResetForTests();
        Screen_ResetForTests();
        Handle_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// An image group already loaded and in host order, as the images archive leaves it.
void PutGroup(AssetArchive* archive, std::uint32_t n, std::uint32_t count, std::uint16_t w, std::uint16_t h) {
    std::vector<KorvaneTest::SyntheticImage> images;
    for (std::uint32_t i = 0; i < count; ++i) {
        images.push_back(KorvaneTest::MakeImage(w, h, 0, 2));
    }
    KorvaneTest::Bytes file = KorvaneTest::ImageGroupFile(images);
    // The file holds big-endian values. The offset of image i is read from byte 4 + 4 * i, so
    // image 2's starts at byte 12. Casting the first byte to unsigned before the shift by 24 keeps
    // a high bit out of a signed int.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t at = 4 + 4 * i;
        const std::uint32_t offset = static_cast<std::uint32_t>(file[at]) << 24 | file[at + 1] << 16 |
                                     file[at + 2] << 8 | file[at + 3];
        // Exchanges the two bytes of the 16-bit values at 8, 6 and 2 bytes before the image's
        // offset. The one 4 bytes before it is left as it is.
        for (const std::uint32_t half : {0u, 2u, 6u}) {
            std::swap(file[offset - 8 + half], file[offset - 8 + half + 1]);
        }
    }
    // The group is copied into the game heap because the local file bytes are gone when this
    // function returns, while the registered handle is still used by the draws.
    void* data = Heap_Alloc(static_cast<std::uint32_t>(file.size()), 0);
    std::memcpy(data, file.data(), file.size());
    archive->entries[n].handle = Handle_Register(data);
}

// Raised by the two callbacks below that take a position and a string or number; the benchmark
// divides it by the iterations.
std::uint32_t sTexts = 0;
const HudTextCalls kCountingText{
    [] {},
    [] {},
    [](std::int32_t, std::int32_t) {},
    [](std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {},
    [](std::uint8_t) {},
    [](std::int32_t, std::int32_t, const char*) { ++sTexts; },
    [](std::int32_t, std::int32_t, std::uint32_t) { ++sTexts; },
    [](std::int32_t, std::int32_t, const char*) { return 60; },
};

// Static storage, because the hook that returns these elements is a lambda without captures and
// can't reach a local array.
ScreenElement sExtras[4];

// Fills the global battle state with pointers into setup and battlers, so both must outlive each
// draw. The caller clears gBattle before they go out of scope.
void LayOut(BattleSetup& setup, Battler (&battlers)[2]) {
    gBattle = BattleContext{};
    gBattle.setup = &setup;
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = setup.sides[s];
        side.rosterCount = 6;
        side.memberCount = 6;
        side.ports[0] = static_cast<std::uint8_t>(s);
        for (std::int32_t m = 0; m < 6; ++m) {
            MonRecord& r = side.roster[m];
            // Gives each member its own species: 1 to 6 on side 0 and 7 to 12 on side 1.
            r.species = static_cast<std::uint8_t>(1 + m + 6 * s);
            r.level = 50;
            // Hit points rise from 0 for the first member to 100 of 120 for the sixth, so the
            // party covers a fainted member and several partly filled amounts.
            r.hp = static_cast<std::uint16_t>(20 * m);
            r.maxHp = 120;
            r.status = m == 2 ? 0x08 : 0;
            std::memcpy(r.nickname, "MEMBER", 7);
            for (std::int32_t k = 0; k < 4; ++k) {
                // Moves differ between the members of a side: member 0 has 1 to 4, and member 5
                // has 21 to 24.
                r.moves[k] = static_cast<std::uint8_t>(1 + k + 4 * m);
                r.pp[k] = 10;
            }
        }
        battlers[s] = Battler{};
        // Has to follow the roster loop, since it copies the moves and points just given to member
        // 0.
        std::memcpy(battlers[s].moves, side.roster[0].moves, 4);
        std::memcpy(battlers[s].pp, side.roster[0].pp, 4);
        gBattle.sides[s] = &side;
        gBattle.active[s] = &side.roster[0];
        gBattle.battlers[s] = &battlers[s];
        gBattle.shown[s].hp = 77.5f;
        gBattle.shown[s].maxHp = 120;
        gBattle.shown[s].level = 50;
    }
    gBattle.events.shown.messageCount = 2;
    std::strcpy(gBattle.events.shown.messages[0], "A message");
    std::strcpy(gBattle.events.shown.messages[1], "and its second line");
    gBattle.events.shown.face = 255;
    std::int32_t n = 0;
    const auto add = [&n](std::int32_t kind, std::int32_t side, std::int32_t sub) {
        ScreenElement& e = gBattleElements[n];
        e = ScreenElement{};
        e.type = static_cast<std::uint8_t>(kind);
        e.side = static_cast<std::uint8_t>(side);
        e.sub = static_cast<std::uint8_t>(sub);
        // Spreads the elements over the screen, with x starting again after 30 of them: element 31
        // lands at x = 8, y = 124.
        e.x = static_cast<std::int16_t>(8 * (n % 30));
        e.y = static_cast<std::int16_t>(4 * n);
        e.width = 80;
        e.height = 40;
        std::memset(e.colour, 200, 4);
        for (std::int32_t w = 0; w < BATTLE_ELEMENT_LAYOUT_WORDS; ++w) {
            e.words[w] = static_cast<std::int16_t>(4 * w);
        }
        ++n;
    };
    ForEachBattleElement(add);
    // These overrides must come after the walk above, because add clears each element before
    // filling it.
    gBattleElements[44].type = kElementTurnBanner;
    gBattleElements[44].x = 0;
    gBattleElements[44].y = 20;
    gBattleElements[44].width = 320;
    gBattleElements[44].height = 180;
    gBattleElements[45].type = kElementFrame;
    gBattleElements[45].value = 2;
    gBattleElements[45].framesLeft = 20;
    for (std::int32_t i = 0; i < 4; ++i) {
        // Copies of elements 8 to 11, taken once those are filled and moved 10 lower so that they
        // don't lie exactly on the originals.
        sExtras[i] = gBattleElements[8 + i];
        sExtras[i].y = static_cast<std::int16_t>(sExtras[i].y + 10);
    }
    gBattleHudData = BattleHudData{};
    gBattleHudData.barLength = 48;
    gBattleHudData.ballSpacing = 10;
    gBattleHudData.lineHeight = 14;
}

void BM_HudFrame(benchmark::State& state) {
    BenchHeap heap;
    AssetSet* set = Assets_Init(0);
    // Room for a 16-byte header and 350 entries of 16 bytes, 5616 bytes in all. Clearing it leaves
    // every entry that gets no group below at zero. The highest group index used is 343, which
    // stays under the count.
    auto* archive = static_cast<AssetArchive*>(Heap_Alloc(16 + 16 * 350, 0));
    std::memset(archive, 0, 16 + 16 * 350);
    archive->count = 350;
    set->archives[ASSET_ARCHIVE_IMAGES] = archive;
    PutGroup(archive, 30, 9, 16, 16);
    PutGroup(archive, 31, 1, 16, 16);
    PutGroup(archive, 32, 10, 8, 9);
    PutGroup(archive, 33, 4, 64, 16);
    PutGroup(archive, 34, 2, 8, 8);
    PutGroup(archive, 35, 7, 16, 8);
    PutGroup(archive, 36, 19, 32, 12);
    PutGroup(archive, 122, 1, 24, 14);
    PutGroup(archive, 305, 2, 64, 48);
    PutGroup(archive, 343, 2, 64, 64);
    BattleSetup setup{};
    Battler battlers[2];
    LayOut(setup, battlers);
    GameApplication app{};
    app.OrderQueue_GetElements = [](std::int32_t* count) {
        *count = 4;
        return sExtras;
    };
    Game_InstallApplication(&app);
    SetHudTextCallsForTests(&kCountingText);
    ResetHudForTests();
    Gfx_CreateDynamicBuffers(0x80000, 1);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    // Taken after the render target's commands are written, so each iteration rewinds to just
    // behind them and they are neither repeated nor counted.
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    sTexts = 0;
    for (auto _ : state) {
        gDlCursor = start;
        // Put back before each draw, so every iteration starts from the same frame count.
        gBattleElements[45].framesLeft = 20;
        BattleHud_DrawFrame(0);
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    // The command count is that of the last frame, while the text count is an average over all
    // frames.
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["texts"] = static_cast<double>(sTexts) / static_cast<double>(state.iterations());
    // The installed hooks and gBattle refer to locals of this function, so they are withdrawn
    // before it returns and before the heap's destructor runs.
    SetHudTextCallsForTests(nullptr);
    ResetHudForTests();
    Game_InstallApplication(nullptr);
    gBattle = BattleContext{};
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

} // namespace
