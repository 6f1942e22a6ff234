// One first-generation monster record decoded (with its derived "_info") and encoded again, as a
// handheld save's 246 records or the monster dialog take it, in ns per record.
#include "CodecRoundTrip.h"
#include "port/save_codec/MonBuild.h"
#include "port/save_codec/MonCodec.h"

#include <benchmark/benchmark.h>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::zantrel::MonCodec;

// A monster as the editor builds one: a species, four named moves and two plain names.
void BM_MonRecord(benchmark::State& state) {
    const json mon = velodra_save::zantrel::BuildMon(151, 50, json::array({1, 2, 3, 4}), "NICK", "TRAINER",
                                                     12345, nullptr, nullptr);
    SaveCodecBench::RoundTrip(state, MonCodec::Instance(), MonCodec::Instance().Encode(mon));
}
BENCHMARK(BM_MonRecord);

// 55 zero bytes: an index without species (no "_info") and names kept raw.
void BM_MonRecordZeros(benchmark::State& state) {
    SaveCodecBench::RoundTrip(state, MonCodec::Instance(), Bytes(velodra_save::zantrel::kMonRecordSize, 0));
}
BENCHMARK(BM_MonRecordZeros);

} // namespace
