#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One frame of a screen of 28 elements, as team entry keeps them: a chain of ten overlapping cards
// whose first animates (so the cascade runs down the chain every frame), a panel with a cursor that
// moves inside it every 16 frames (the panel repaints where the cursor was), and sixteen settled
// elements apart from each other and from the rest.
void BM_UiResolveDirtyRects28WithACascadingChain(benchmark::State& state) {
    std::vector<std::uint64_t> buffer(64 * 1024 / 8);
    Arena_Init(buffer.data(), static_cast<std::uint32_t>(buffer.size() * 8));
    auto* arena = reinterpret_cast<Arena*>(buffer.data());
    UiDirtyRectList* list = UiLib_CreateDirtyRects(arena, 1, 28);
    const std::int64_t used = arena->used;
    std::int32_t frame = 0;
    std::int64_t drawn = 0;
    const std::int64_t allocations = AllocationCount();
    for (auto _ : state) {
        UiLib_BeginDirtyFrame(list);
        for (std::int32_t i = 0; i < 10; ++i) {
            UiLib_AddDirtyRect(list, 100 + i, i == 0 ? 1 : 0, 20 + 30 * i, 40, 40, 60);
        }
        UiLib_AddDirtyRect(list, 1, 0, 380, 120, 240, 100);
        UiLib_AddDirtyRect(list, 2, 0, 400 + (frame / 16) % 2 * 100, 140, 60, 20);
        for (std::int32_t i = 0; i < 16; ++i) {
            UiLib_AddDirtyRect(list, 200 + i, 0, 10 + 38 * i, 300 + (i % 2) * 60, 30, 40);
        }
        UiLib_ResolveDirtyRects(list);
        for (const UiDirtyRect* n = list->currentList->first; n != nullptr; n = n->next) {
            drawn += UiLib_IsDirty(list, n->owner);
        }
        ++frame;
    }
    const std::int64_t allocated = AllocationCount() - allocations;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["drawn/frame"] = static_cast<double>(drawn) / static_cast<double>(frame);
    state.counters["arena bytes after creation"] = static_cast<double>(arena->used - used);
}
BENCHMARK(BM_UiResolveDirtyRects28WithACascadingChain);

} // namespace

namespace {

constexpr std::uint32_t kGlyphs = 64;

// An image of the library's kept set: its record, then 16-bit pixels.
struct BenchImage {
    explicit BenchImage(std::uint16_t w, std::uint16_t h) : bytes(8 + 2u * w * h, 0x5A) {
        const ImageRecord record{w, h, 0, 2, 0};
        std::memcpy(bytes.data(), &record, sizeof record);
    }
    ImageRecord* Get() { return reinterpret_cast<ImageRecord*>(bytes.data()); }
    std::vector<std::uint8_t> bytes;
};

// The move window's messages as the application would hand them over, without a cartridge image.
const std::map<std::pair<std::int32_t, std::int32_t>, std::string>& BenchTexts() {
    static const std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts = {
        {{6, 2}, "FLAMETHROWER"},
        {{12, 3}, "FIRE"},
        {{13, 1}, "TYPE"},
        {{13, 15}, "POWER"},
        {{13, 16}, "ACC."},
        {{13, 22}, "/"},
        {{7, 2}, "A powerful fire attack that may\ninflict a burn on the target."},
    };
    return texts;
}

// A frame's worth of the library's drawing with the game's text over fonts installed from memory.
struct BenchScreen {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(16 + 96, 0);
    std::vector<std::uint8_t> font4 = std::vector<std::uint8_t>(kGlyphs + (kGlyphs + 1) * 32 * 32, 0x40);
    std::vector<std::uint8_t> font8 = std::vector<std::uint8_t>(kGlyphs + (kGlyphs + 1) * 32 * 32, 0x50);
    BenchImage frame{16, 64}, colourFrame{32, 8}, ramp{64, 1};
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};

    BenchScreen() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        GameApplication app{};
        app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
        app.Enh_GetMentorText = [](std::int32_t group, std::int32_t index) -> const char* {
            const auto found = BenchTexts().find({group, index});
            return found != BenchTexts().end() ? found->second.c_str() : nullptr;
        };
        Game_InstallApplication(&app);
        BenchTexts();
        gSystemPool = Pool_Create(0x10000, 0);
        header[0] = 1;
        header[3] = kGlyphs;
        header[7] = 16;
        for (std::uint32_t c = 0x20; c < 0x80; ++c) {
            header[16 + c - 0x20] = static_cast<std::uint8_t>(c % kGlyphs);
        }
        Charset_Install(header.data(), static_cast<std::uint32_t>(header.size()));
        for (std::uint32_t g = 0; g < kGlyphs; ++g) {
            font4[g] = static_cast<std::uint8_t>(6 + g % 4);
            font8[g] = static_cast<std::uint8_t>(10 + g % 5);
        }
        Text_Init(0, 0);
        Text_InstallFont(4, font4.data(), static_cast<std::uint32_t>(font4.size()));
        Text_InstallFont(8, font8.data(), static_cast<std::uint32_t>(font8.size()));
        Text_GetState()->defaultFont = 4;
        gUiLibImages.windowFrame = frame.Get();
        gUiLibImages.colorFrame = colourFrame.Get();
        gUiLibImages.gradientRamp = ramp.Get();
        gUiLibPanelColor = {40, 60, 120};
        gUiLibFrameColors[0] = {250, 250, 230};
        gUiLibFrameColors[1] = {30, 40, 90};
        gMoveData[2] = {4, 95, 20, 255, 15, 10};
        gTypeNameIds[Type_ToIndex(20)] = 3;
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
    }
    ~BenchScreen() {
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gTypeNameIds, 0, sizeof gTypeNameIds);
        UiLib_ResetForTests();
        Text_ResetForTests();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        gSystemPool = nullptr;
        Game_InstallApplication(nullptr);
        Heap_Init(nullptr, nullptr);
    }
};

// One frame of a screen with a framed colour box and a fully open move window (name, type, power,
// accuracy and a two-line description in the game's text).
void BM_UiColorBoxAndMoveWindowFrame(benchmark::State& state) {
    BenchScreen screen;
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    const std::int64_t allocations = AllocationCount();
    for (auto _ : state) {
        gDlCursor = start;
        UiLib_DrawDefaultColorBox(40, 40, 473, 143);
        UiLib_DrawMoveInfoWindow(40, 220, 302, 120, 3, 0.0f);
        benchmark::DoNotOptimize(gDlCursor);
        commands = gDlCursor - start;
    }
    state.counters["commands/frame"] = static_cast<double>(commands);
    state.counters["allocations"] = static_cast<double>(AllocationCount() - allocations);
}
BENCHMARK(BM_UiColorBoxAndMoveWindowFrame);

} // namespace
