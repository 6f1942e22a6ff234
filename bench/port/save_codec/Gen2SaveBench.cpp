// A second-generation save in full use (six party members, 14 full boxes) decoded, and its document
// written back unchanged, as the save editor opens and saves a file nobody edited; both layouts.
#include "port/save_codec/Gen2Save.h"

#include "support/Gen2Saves.h"

#include <benchmark/benchmark.h>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

void BM_Gen2SaveDecodeAndUneditedEncode(benchmark::State& state) {
    const bool quartzel = state.range(0) != 0;
    const Bytes image = KorvaneTest::FullGen2Save(quartzel);
    Bytes out;
    for (auto _ : state) {
        const json document = DecodeGen2Save(Gen2Save(image, quartzel));
        Gen2Save save(image, quartzel);
        out = save.ApplyEdit(document, document).Image();
        benchmark::DoNotOptimize(out.data());
    }
    if (out != image) {
        state.SkipWithError("the save did not come back");
    }
}
BENCHMARK(BM_Gen2SaveDecodeAndUneditedEncode)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("quartzel")
    ->Unit(benchmark::kMillisecond);

void BM_Gen2SaveDecode(benchmark::State& state) {
    const Bytes image = KorvaneTest::FullGen2Save(false);
    for (auto _ : state) {
        json document = DecodeGen2Save(Gen2Save(image, false));
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_Gen2SaveDecode)->Unit(benchmark::kMillisecond);

} // namespace
