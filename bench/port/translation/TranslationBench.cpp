/*
 * Times the port's runtime on made-up game data: lifting one pointer, resolving a display list
 * with and without its cached translation, and the frame end that runs a release pass. Each
 * benchmark builds its input in local storage, installs it through global calls, runs its loop and
 * uninstalls it. The installed tables and interfaces hold raw pointers into those locals, so the
 * uninstall has to come before the locals are destroyed.
 */
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/TranslationArena.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>


namespace {

// Stores the high byte first whatever the host's byte order, as a raw display list needs:
// 0x01004008 becomes 01 00 40 08.
void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// 5,273 symbols of 32-bit words and 30,791 boundaries over a 1 MiB resident image.
void BM_LiftPointer(benchmark::State& state) {
    static const DataImageType types[] = {{4, 4, 0, 1}};
    static const DataImageField fields[] = {{DATA_FIELD_SCALAR, 0, 0, 4, 1, 4, 4, -1, 0, 0, 0, 0}};
    std::vector<std::uint8_t> rom(0x110000, 0);
    std::vector<DataImageSymbol> symbols;
    std::vector<std::unique_ptr<std::uint8_t[]>> storage;
    for (std::uint32_t i = 0; i < 5273; ++i) {
        // Symbols keep raw pointers to these blocks, which stay put when the outer vector grows.
        storage.emplace_back(new std::uint8_t[64]());
        symbols.push_back({0x80001000u + 192 * i, 64, 16, 0, 0, 0, 0x1000u + 192 * i, storage.back().get()});
    }
    std::vector<std::uint32_t> boundaries;
    for (std::uint32_t i = 0; i < 30791; ++i) {
        boundaries.push_back(0x80001000u + 32 * i);
    }
    const SegmentTableEntry segments[] = {{"resident", 0x80000400, 0}};
    const SegmentMapEntry map[] = {{0x80000400, 0x100000, 0x1000, 0}};
    GameTables t{};
    t.segments = segments;
    t.segmentCount = 1;
    t.segmentMap = map;
    t.segmentMapCount = 1;
    t.symbols = symbols.data();
    t.symbolCount = static_cast<std::uint32_t>(symbols.size());
    t.types = types;
    t.typeCount = 1;
    t.fields = fields;
    t.fieldCount = 1;
    t.boundaries = boundaries.data();
    t.boundaryCount = static_cast<std::uint32_t>(boundaries.size());
    t.displayCommandType = -1;
    Port::SetRomImageForTests(rom);
    Port_InstallGameTables(&t);
    std::uint32_t i = 0;
    for (auto _ : state) {
        // 7919 and 5273 share no factor, so the index jumps about (2646, 19, 2665) and reaches
        // every symbol before it repeats. The added 4 asks for a symbol's second word, 0x8007D084
        // on the first pass.
        benchmark::DoNotOptimize(Port_LiftPointer(0x80001000u + 192 * ((i += 7919) % 5273) + 4));
    }
    Port::ResetLiftingForTests();
    Port_InstallGameTables(nullptr);
    Port::SetRomImageForTests({});
}
BENCHMARK(BM_LiftPointer);

// A raw frame: 2,500 G_VTX of 4 vertices, each followed by two G_TRI2 (5,000 triangles).
struct RawFrame {
    std::vector<std::uint8_t> segment = std::vector<std::uint8_t>(0x200000, 0);
    // The interface points at this array and entry 6 at the buffer above, so a RawFrame must stay
    // where it was built.
    SegmentEntry segments[16] = {};
    GameInterface game{};
    RawFrame() {
        std::uint8_t* p = segment.data();
        for (int i = 0; i < 2500; ++i) {
            // Loads slots 0 to 3. Four vertices of 16 bytes give the stride of 64, and they start
            // 1 MiB into the segment, past the 60,008 bytes of commands.
            PutBe32(p, 0x01004008);
            PutBe32(p + 4, 0x06100000u + 64 * static_cast<std::uint32_t>(i));
            // Slot numbers are stored doubled, so this names slots 0, 1 and 2. The word at p + 12
            // stays zero, which makes the second triangle slot 0 three times.
            PutBe32(p + 8, 0x06000204);
            PutBe32(p + 16, 0x06000204);
            p += 24;
        }
        PutBe32(p, 0xDF000000);
        segments[6] = {segment.data(), segment.size()};
        game.segments = segments;
        Port_InstallGameInterface(&game);
    }
    ~RawFrame() {
        Port_InstallGameInterface(nullptr);
        Port::ResetArenaForTests();
    }
};

void BM_TranslateRawFrameCold(benchmark::State& state) {
    RawFrame frame;
    for (auto _ : state) {
        Port_ClearTranslationCaches();
        benchmark::DoNotOptimize(Port_ResolveDisplayList(0x06000000));
        // Emptied off the clock so that the arena does not grow with the iteration count. The
        // cache clear at the top of the loop must come before the next resolve.
        state.PauseTiming();
        Port::ResetArenaForTests();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TranslateRawFrameCold)->Unit(benchmark::kMicrosecond);

void BM_TranslateRawFrameCached(benchmark::State& state) {
    RawFrame frame;
    // Fills the cache before timing starts.
    Port_ResolveDisplayList(0x06000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port_ResolveDisplayList(0x06000000));
    }
}
BENCHMARK(BM_TranslateRawFrameCached);

// A release pass over a 96 MiB heap with 16 MiB pending in 4 KiB blocks.
void BM_ReleasePass(benchmark::State& state) {
    std::vector<std::uint8_t> heap(96u << 20, 0);
    GameInterface game{};
    game.heap = heap.data();
    game.heapSize = heap.size();
    Port_InstallGameInterface(&game);
    for (auto _ : state) {
        state.PauseTiming();
        Port::ResetArenaForTests();
        for (int i = 0; i < 4096; ++i) {
            void* block = Port_ArenaAlloc(4096);
            // Leaves the addresses of 64 of the 4,096 blocks in the heap, 512 bytes apart. Each
            // round overwrites the same slots.
            if (i % 64 == 0) {
                std::memcpy(heap.data() + 8 * i, &block, 8);
            }
        }
        Port_ClearTranslationCaches();
        // Three frames pass untimed so that the fourth, timed one is where the arena turns
        // pending. Another frame here would move the pass off the clock.
        for (int f = 0; f < 3; ++f) {
            Port_ArenaEndFrame();
        }
        state.ResumeTiming();
        Port_ArenaEndFrame(); // the retired arena turns pending: 16 MiB + headers, the pass runs
    }
    Port_InstallGameInterface(nullptr);
    Port::ResetArenaForTests();
}
BENCHMARK(BM_ReleasePass)->Unit(benchmark::kMillisecond);

} // namespace
