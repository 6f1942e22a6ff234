/*
 * Times the JPEG task on a single macroblock and the expansion of a compressed block. Both inputs
 * come from fixed formulas, so every run works on the same data.
 */
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/JpegTask.h"

#include "support/BlockEncoder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

void BM_JpegMacroblock(benchmark::State& state) {
    std::array<std::uint16_t, 64> table;
    table.fill(2);
    // Six blocks of 64 coefficients are what a 4:2:0 macroblock holds; the 4:2:2 run gets the same
    // buffer.
    std::vector<std::int16_t> source(64 * 6);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The values run from -20 to 20. The unsigned subtraction may wrap, and the cast restores
        // the sign: i = 0 gives -20, i = 1 gives 17.
        source[i] = static_cast<std::int16_t>((i * 37) % 41 - 20);
    }
    std::vector<std::int16_t> buffer(source.size());
    const std::uint64_t mode = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        // Each pass starts from the same coefficients; this copy is part of the measured time.
        buffer = source;
        JpegTaskParams params{buffer.data(), 1, mode, table.data(), table.data(), table.data()};
        Port_RunJpegTask(&params);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(mode == 0 ? "4:2:2 macroblocks" : "4:2:0 macroblocks");
}
BENCHMARK(BM_JpegMacroblock)->Arg(0)->Arg(1);

void BM_ExpandBlock(benchmark::State& state) {
    // Something like a texture: runs, repeats and noise.
    std::vector<std::uint8_t> data(256 * 1024);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < data.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Of every 192 bytes the first 64 are noise and the other 128 repeat the page number: byte
        // 200 is noise, byte 300 is 1.
        data[i] = (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i / 256);
    }
    const std::vector<std::uint8_t> block = KorvaneTest::EncodeBlock(data);
    std::vector<std::uint8_t> out(data.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port_ExpandBlock(block.data(), out.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ExpandBlock);

} // namespace
