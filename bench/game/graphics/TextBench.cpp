// The text renderer and the UI trees: a 2,000-character string with tags drawn and measured, and a
// tree of 200 nodes drawn. Counters: glyph texture loads against the glyphs that differ from the
// one before them, and allocations a measure makes.

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include "AllocationCounter.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times three jobs on made-up data: drawing a tagged string, measuring the same string, and
// drawing a tree of boxes. Each benchmark first builds a BenchText, which points the game's global
// heap, pool, font and display buffers at its own memory, and its destructor clears them again, so
// just one may exist at a time. The input is built before the timed loop. Both draw loops rewind
// the global display-list cursor on every round, while the measure loop leaves it alone to show
// whether measuring writes commands. The counters are worked out from the state left behind.
constexpr std::uint32_t kGlyphs = 64;

struct BenchText {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(16 + 96, 0);
    std::vector<std::uint8_t> font = std::vector<std::uint8_t>(kGlyphs + (kGlyphs + 1) * 16 * 12, 0x40);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};

    // The order matters: the heap comes first because the pool and display buffers are set up
    // after it, and the character table and font go in before anything is drawn or measured.
    BenchText() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        // No cartridge image: the font is installed from memory.
        GameApplication app{};
        app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
        Game_InstallApplication(&app);
        gSystemPool = Pool_Create(0x10000, 0);
        header[0] = 1;
        header[3] = kGlyphs;
        header[7] = 16;
        // Fills the 96 bytes after the 16-byte header, one per character from 0x20 to 0x7F. With
        // 64 glyphs the codes wrap, so 'A' (65) maps to 1 and 'a' (97) to 33, which '!' shares.
        for (std::uint32_t c = 0x20; c < 0x80; ++c) {
            header[16 + c - 0x20] = static_cast<std::uint8_t>(c % kGlyphs);
        }
        Charset_Install(header.data(), static_cast<std::uint32_t>(header.size()));
        for (std::uint32_t g = 0; g < kGlyphs; ++g) {
            font[g] = static_cast<std::uint8_t>(6 + g % 5);
        }
        Text_Init(0, 0);
        Text_InstallFont(2, font.data(), static_cast<std::uint32_t>(font.size()));
        Text_GetState()->defaultFont = 2;
        Gfx_CreateDynamicBuffers(0x80000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
    }
    // The body runs before the vectors are freed, so the globals let go of this memory while it
    // still exists.
    ~BenchText() {
        Text_ResetForTests();
        UiNode_ResetForTests();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        gSystemPool = nullptr;
        Game_InstallApplication(nullptr);
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// Words and line breaks with a colour change and a spacing tag every few words: 2,000 characters
// in all, of which tags are a part.
std::string TaggedText() {
    const char* const words[] = {"Velodra ", "used ", "THUNDER ", "it's ", "super ", "effective!\n"};
    std::string text;
    // Words repeat every 6 turns and tags every 7, so the pairing of tag and word repeats only
    // after 42 turns, or 661 characters. Three such rounds give 1,983.
    for (int i = 0; text.size() < 2000; ++i) {
        if (i % 7 == 3) {
            text += "<COL1,LOAD,255,200,0,255>";
        } else if (i % 7 == 5) {
            text += "<COL1,LOAD,255,255,255,255><DIST,1>";
        }
        text += words[i % 6];
    }
    // The loop overshoots to 2,004 characters, so this only ever shortens, and the text ends in
    // "THUN". Of the 2,000, 1,080 are tags and 21 are line breaks, which leaves 899 glyphs, spaces
    // included.
    text.resize(2000);
    return text;
}

// The glyphs drawn and those that differ from the glyph before them (the loads to expect).
void CountGlyphs(const std::string& text, std::int64_t* glyphs, std::int64_t* changes) {
    // No glyph has this index, so the first one counts as a change. Tags and line breaks leave it
    // alone, so glyphs on either side of them are still compared.
    std::uint32_t previous = UINT32_MAX;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            // An unclosed tag swallows the rest of the text and ends the loop.
            i = end == std::string::npos ? text.size() : end;
            continue;
        }
        if (text[i] == '\n') {
            continue;
        }
        const std::uint32_t g = Charset_GlyphIndex(static_cast<std::uint8_t>(text[i]));
        // Both totals are added to, not set, so the caller must start them at zero.
        ++*glyphs;
        *changes += g != previous ? 1 : 0;
        previous = g;
    }
}

void BM_TextDrawTagged2000(benchmark::State& state) {
    BenchText bench;
    const std::string text = TaggedText();
    std::int64_t glyphs = 0, changes = 0;
    CountGlyphs(text, &glyphs, &changes);
    DisplayCommand* const start = gDlCursor;
    std::int64_t loads = 0;
    for (auto _ : state) {
        // Without this the commands of all rounds would pile up in one fixed buffer.
        gDlCursor = start;
        Text_Begin();
        // Every line on the screen, so that every glyph is drawn.
        Text_SetLineHeight(10);
        Text_DrawString(Text_GetState(), 8, 8, text.c_str(), 1);
        Text_End();
        benchmark::DoNotOptimize(gDlCursor);
        state.PauseTiming();
        // Cleared on every round, so the counter holds the loads of the last draw alone and can be
        // set against glyph_changes, which is also for one draw. The scan runs with the timer
        // paused.
        loads = 0;
        for (const DisplayCommand* c = start; c != gDlCursor; ++c) {
            loads += c->w0 == 0xFD700000u ? 1 : 0;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
    state.counters["texture_loads"] = static_cast<double>(loads);
    state.counters["glyph_changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_TextDrawTagged2000);

void BM_TextMeasureTagged2000(benchmark::State& state) {
    BenchText bench;
    const std::string text = TaggedText();
    const std::int32_t poolFree = gSystemPool->freeHead->size;
    DisplayCommand* const start = gDlCursor;
    // Read after the text and fixture are built, so their allocations are left out.
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Text_Measure(2, 0, text.c_str()));
    }
    state.counters["allocations_per_call"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    // Compares only the first free block: zero means it has the size it had before the loop.
    state.counters["pool_leak_bytes"] = static_cast<double>(poolFree - gSystemPool->freeHead->size);
    state.counters["commands_written"] = static_cast<double>(gDlCursor - start);
    // Items here are characters, tags included, while the draw benchmark counts glyphs, so the two
    // rates do not compare directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TextMeasureTagged2000);

// 20 groups of 9 boxes with translucent and flat fills and one group inside each (200 nodes).
std::vector<std::uint8_t> Layout200() {
    std::vector<std::uint8_t> l;
    const auto be16 = [&](std::uint16_t v) {
        l.push_back(static_cast<std::uint8_t>(v >> 8));
        l.push_back(static_cast<std::uint8_t>(v));
    };
    const auto be32 = [&](std::uint32_t v) {
        be16(static_cast<std::uint16_t>(v >> 16));
        be16(static_cast<std::uint16_t>(v));
    };
    // Writes the 16 bytes every node starts with; boxes add 36 more after it.
    const auto node = [&](std::uint16_t code, std::uint32_t name, int x, int y) {
        be16(code);
        be16(0);
        be32(name);
        be16(static_cast<std::uint16_t>(x));
        be16(static_cast<std::uint16_t>(y));
        be16(40);
        be16(20);
    };
    be16(15);
    l.resize(16, 0);
    be16(1);
    be16(0);
    // Each turn adds a GRP node, a SUB node and eight BOX nodes, so 20 turns make the 200 that the
    // item count relies on.
    for (int g = 0; g < 20; ++g) {
        node(16, UI_NAME('G', 'R', 'P', 'A' + g), 10 + g * 30, 10);
        be16(1);
        be16(0);
        node(16, UI_NAME('S', 'U', 'B', 'A' + g), 0, 0);
        for (int b = 0; b < 8; ++b) {
            node(17, UI_NAME('B', 'O', 'X', 'A' + b), 0, b * 24);
            for (int i = 0; i < 4; ++i) {
                be16(static_cast<std::uint16_t>(2 + i));
            }
            for (int i = 0; i < 8; ++i) {
                be16(0);
            }
            be32(b % 2 == 0 ? 0x20406080u : 0x204060FFu);
            be32(0x20406080u);
            be32(0xFFFFFFFFu);
        }
        be16(2);
        be16(0);
    }
    be16(0);
    be16(0);
    return l;
}

void BM_UiNodeDraw200(benchmark::State& state) {
    BenchText bench;
    const std::vector<std::uint8_t> layout = Layout200();
    std::vector<std::uint8_t> arenaBuffer(64 * 1024);
    Arena_Init(arenaBuffer.data(), static_cast<std::uint32_t>(arenaBuffer.size()));
    UiNode* root = UiNode_BuildTree(reinterpret_cast<Arena*>(arenaBuffer.data()), layout.data());
    DisplayCommand* const start = gDlCursor;
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        gDlCursor = start;
        UiNode_Draw(root);
        benchmark::DoNotOptimize(gDlCursor);
    }
    // A total over all rounds, not a figure per draw; building the tree is not in it.
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UiNodeDraw200);

} // namespace
