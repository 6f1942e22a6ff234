/*
 * Times the translation of console code addresses, once for addresses in the table and once for
 * one that is not, and the loading of a compressed segment. The runtime keeps its tables globally,
 * so each benchmark installs its own first and installs null at the end, before its local data
 * goes away.
 */
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/RomImage.h"

#include "support/BlockEncoder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>


namespace {

void Target() {
}

// A code-address table of the real size: resident code and 88 overlays.
struct Table {
    // The installed tables point into this vector, so it must not grow or be destroyed while they
    // are in use.
    std::vector<CodeAddressEntry> codes;
    GameTables tables{};
    Table() {
        for (std::uint32_t i = 0; i < 10881; ++i) {
            // Overlay 0 stands for the resident code. Entry 90 falls to overlay 1, with ROM offset
            // 0x100000 and address 0x801005A0. The largest 16 * i is 0x2A800, so no overlay's
            // addresses reach the next one's.
            const std::uint32_t overlay = i % 89;
            codes.push_back({overlay == 0 ? 0 : 0x100000 * overlay, 0x80000000u + (overlay << 20) + 16 * i, &Target});
        }
        // The loop deals entries to the overlays in turn; sorting groups them by ROM offset, with
        // rising addresses inside each group.
        std::sort(codes.begin(), codes.end(), [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
            return a.romOffset != b.romOffset ? a.romOffset < b.romOffset : a.consoleAddress < b.consoleAddress;
        });
        tables.codeAddresses = codes.data();
        tables.codeAddressCount = static_cast<std::uint32_t>(codes.size());
        tables.displayCommandType = -1;
        Port_InstallGameTables(&tables);
    }
};

void BM_CodeAddressToHostHit(benchmark::State& state) {
    Table table;
    std::vector<std::uint32_t> resident;
    for (const CodeAddressEntry& e : table.codes) {
        if (e.romOffset == 0) {
            resident.push_back(e.consoleAddress);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // There are 123 resident entries, and a step of 7919 moves 47 places round them. As 47 and
        // 123 share no factor, every entry is asked for before one repeats.
        benchmark::DoNotOptimize(Port_CodeAddressToHost(resident[(i += 7919) % resident.size()]));
    }
    Port_InstallGameTables(nullptr);
}
BENCHMARK(BM_CodeAddressToHostHit);

std::uint8_t sStub[4] = {0x0C, 0, 0, 0}; // a jump-and-link: never followed
std::uint64_t StubToHost(std::uint64_t) {
    return reinterpret_cast<std::uintptr_t>(sStub);
}

void BM_CodeAddressToHostStubMiss(benchmark::State& state) {
    Table table;
    GameInterface game{};
    game.Addr_ToHost = StubToHost;
    Port_InstallGameInterface(&game);
    for (auto _ : state) {
        // Every address in the table is a multiple of 16, so this one equals none of them.
        benchmark::DoNotOptimize(Port_CodeAddressToHost(0x80000008u));
    }
    Port_InstallGameInterface(nullptr);
    Port_InstallGameTables(nullptr);
}
BENCHMARK(BM_CodeAddressToHostStubMiss);

void BM_ExpandSegmentImage(benchmark::State& state) {
    std::vector<std::uint8_t> image(512 * 1024);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < image.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        image[i] = (i / 32) % 4 == 0 ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i / 512);
    }
    const std::vector<std::uint8_t> stream = KorvaneTest::EncodeBlock(image);
    std::vector<std::uint8_t> rom(24 + stream.size());
    std::memcpy(rom.data(), "PERS-SZP", 8);
    // Stores a word with its highest byte first: the image size 524,288 becomes 00 08 00 00.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            rom[at + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
        }
    };
    put(8, 24);
    put(12, static_cast<std::uint32_t>(image.size()));
    put(16, static_cast<std::uint32_t>(image.size()));
    put(20, 0);
    std::memcpy(rom.data() + 24, stream.data(), stream.size());
    Port::SetRomImageForTests(rom);
    const SegmentTableEntry segments[1] = {{"resident", 0x80000400, 0}};
    GameTables tables{};
    tables.segments = segments;
    tables.segmentCount = 1;
    // Installing the tables inside the loop is needed, or later passes would find the cached image
    // and expand nothing.
    for (auto _ : state) {
        Port_InstallGameTables(&tables); // forgets the cached image
        std::uint64_t length = 0;
        benchmark::DoNotOptimize(Port_LoadSegmentImage(0, &length));
    }
    // The rate counts expanded bytes, not the compressed stream.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
    Port_InstallGameTables(nullptr);
    Port::SetRomImageForTests({});
}
BENCHMARK(BM_ExpandSegmentImage);

} // namespace
