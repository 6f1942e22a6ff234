// A first-generation save in full use (six party members, twelve full boxes) decoded, and its
// document written back unchanged, as the save editor opens and saves a file nobody edited.
#include "port/save_codec/Gen1Save.h"

#include "support/Gen1Saves.h"

#include <benchmark/benchmark.h>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

void BM_Gen1SaveDecodeAndUneditedEncode(benchmark::State& state) {
    const Bytes image = KorvaneTest::FullGen1Save();
    Bytes out;
    for (auto _ : state) {
        const json document = DecodeGen1Save(Gen1Save(image));
        out = EncodeGen1Save(image, document, document);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != image) {
        state.SkipWithError("the save did not come back");
    }
}
BENCHMARK(BM_Gen1SaveDecodeAndUneditedEncode)->Unit(benchmark::kMillisecond);

// The unedited write as the save editor makes it: against a copy of the decoded document, so that
// every part is compared pair by pair.
void BM_Gen1SaveUneditedEncodeAgainstCopy(benchmark::State& state) {
    const Bytes image = KorvaneTest::FullGen1Save();
    const json decoded = DecodeGen1Save(Gen1Save(image));
    const json working = decoded;
    Bytes out;
    for (auto _ : state) {
        out = EncodeGen1Save(image, decoded, working);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != image) {
        state.SkipWithError("the save did not come back");
    }
}
BENCHMARK(BM_Gen1SaveUneditedEncodeAgainstCopy)->Unit(benchmark::kMillisecond);

void BM_Gen1SaveDecode(benchmark::State& state) {
    const Bytes image = KorvaneTest::FullGen1Save();
    for (auto _ : state) {
        json document = DecodeGen1Save(Gen1Save(image));
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_Gen1SaveDecode)->Unit(benchmark::kMillisecond);

} // namespace
