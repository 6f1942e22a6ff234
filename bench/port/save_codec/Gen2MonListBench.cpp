// A full box of the second-generation saves decoded, and written back unchanged: each of the 20
// monsters is decoded once more from its "_raw" and compared with its object before its bytes are
// reused.
#include "port/save_codec/Gen2MonList.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

// Twenty made-up monsters with named species and moves and short names.
Bytes FullBox() {
    const Gen2ListLayout& layout = kGen2BoxLayout;
    Bytes list(layout.totalSize, 0);
    list[0] = static_cast<std::uint8_t>(layout.capacity);
    for (std::size_t i = 0; i < layout.capacity; ++i) {
        std::uint8_t* record = list.data() + layout.recordsOffset + i * layout.recordSize;
        for (std::size_t k = 0; k < layout.recordSize; ++k) {
            record[k] = static_cast<std::uint8_t>(i * 31 + k * 7);
        }
        record[0] = static_cast<std::uint8_t>(1 + i * 12);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            record[2 + slot] = static_cast<std::uint8_t>(1 + i + slot * 60);
        }
        list[1 + i] = record[0];
        for (const std::size_t names : {layout.trainerNamesOffset, layout.nicknamesOffset}) {
            std::uint8_t* name = list.data() + names + i * kGen2NameLength;
            for (std::size_t k = 0; k < 6; ++k) {
                name[k] = static_cast<std::uint8_t>(0x80 + (i + k) % 26);
            }
            name[6] = 0x50;
        }
    }
    list[1 + layout.capacity] = kGen2ListEnd;
    return list;
}

void BM_DecodeGen2MonListFullBox(benchmark::State& state) {
    const Bytes box = FullBox();
    for (auto _ : state) {
        json monsters = DecodeGen2MonList(kGen2BoxLayout, box);
        benchmark::DoNotOptimize(monsters);
    }
}
BENCHMARK(BM_DecodeGen2MonListFullBox)->Unit(benchmark::kMicrosecond);

void BM_EncodeGen2MonListFullBoxUnchanged(benchmark::State& state) {
    const Bytes box = FullBox();
    const json monsters = DecodeGen2MonList(kGen2BoxLayout, box);
    Bytes out = box;
    for (auto _ : state) {
        EncodeGen2MonList(kGen2BoxLayout, out, monsters);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != box) {
        state.SkipWithError("the box did not come back");
    }
}
BENCHMARK(BM_EncodeGen2MonListFullBoxUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
