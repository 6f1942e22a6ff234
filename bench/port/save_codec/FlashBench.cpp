// A whole flash save decoded to its document and encoded again, as the save editor opens and
// writes one, in µs per image: every team slot and box full of monsters (640); a blank save; and
// 128 KiB of random bytes (every record invalid, names kept raw). Then the editor's save of the full
// image with one box changed.
#include "CodecRoundTrip.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/SaveMonEntry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;

json Monster(int n) {
    using namespace velodra_save::zantrel;
    const int species = 1 + n % kGen2SpeciesCount;
    return {{"species", species},
            {"item", n % 200},
            {"moves", {{{"move", 1 + n % 250}}, {{"move", 1 + (n + 7) % 250}}, {{"move", 3}}, nullptr}},
            {"ot_id", n * 37 % 65536},
            {"exp", 1000 + n * 311},
            {"stat_exp", {{"hp", n}, {"atk", 2 * n}, {"def", 3 * n}, {"spd", 4 * n}, {"spc", 5 * n}}},
            {"dvs", {{"atk", n % 16}, {"def", (n + 3) % 16}, {"spd", (n + 5) % 16}, {"spc", (n + 9) % 16}}},
            {"happiness", 70},
            {"nickname", "NICK"},
            {"ot_name", "TRAINER"}};
}

Bytes FullImage() {
    json document = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    int n = 0;
    const auto fill = [&n](json& list, int count) {
        list["entries"] = json::array();
        for (int i = 0; i < count; ++i) {
            list["entries"].push_back(Monster(n++));
        }
    };
    for (json& mode : document["teams"]) {
        for (json& slot : mode) {
            slot["name"] = "TEAM";
            fill(slot, 6);
        }
    }
    for (json& box : document["boxes"]) {
        box["box_name"] = "BOX";
        fill(box, 20);
    }
    return velodra_save::EncodeFlash(document);
}

// The document is freed outside the timing: freeing hundreds of small JSON values is the JSON
// library's cost, paid once when the editor drops a document, and BM_FlashFullAndFree shows it.
void RoundTrip(benchmark::State& state, const Bytes& image, bool timeTheFree = false) {
    for (auto _ : state) {
        auto document = std::make_unique<json>(velodra_save::DecodeFlash(image));
        Bytes again = velodra_save::EncodeFlash(*document);
        benchmark::DoNotOptimize(again);
        if (!timeTheFree) {
            state.PauseTiming();
        }
        document.reset();
        if (!timeTheFree) {
            state.ResumeTiming();
        }
    }
    if (velodra_save::EncodeFlash(velodra_save::DecodeFlash(image)) != image) {
        state.SkipWithError("the image did not come back");
    }
}

void BM_FlashFull(benchmark::State& state) {
    RoundTrip(state, FullImage());
}
BENCHMARK(BM_FlashFull)->Unit(benchmark::kMicrosecond);

void BM_FlashFullAndFree(benchmark::State& state) {
    RoundTrip(state, FullImage(), true);
}
BENCHMARK(BM_FlashFullAndFree)->Unit(benchmark::kMicrosecond);

void BM_FlashBlank(benchmark::State& state) {
    RoundTrip(state, velodra_save::NewFlashImage());
}
BENCHMARK(BM_FlashBlank)->Unit(benchmark::kMicrosecond);

void BM_FlashRandomBytes(benchmark::State& state) {
    std::mt19937_64 random(0xF1A5);
    Bytes image(velodra_save::kFlashImageSize);
    for (std::uint8_t& byte : image) {
        byte = static_cast<std::uint8_t>(random());
    }
    RoundTrip(state, image);
}
BENCHMARK(BM_FlashRandomBytes)->Unit(benchmark::kMicrosecond);

// The full image with the last monster taken out of one box, encoded against its loaded document.
void BM_EncodeEditOneBox(benchmark::State& state) {
    const Bytes image = FullImage();
    const json base = velodra_save::DecodeFlash(image);
    json edited = base;
    edited["boxes"][5]["entries"].erase(19);
    for (auto _ : state) {
        Bytes result = velodra_save::EncodeEdit(base, edited);
        benchmark::DoNotOptimize(result);
    }
    if (velodra_save::EncodeEdit(base, edited) == image) {
        state.SkipWithError("the edit changed nothing");
    }
}
BENCHMARK(BM_EncodeEditOneBox)->Unit(benchmark::kMicrosecond);

// One monster entry of the full image, the unit the image's time is made of (640 of them).
void BM_SaveMonEntry(benchmark::State& state) {
    const auto& codec = velodra_save::zantrel::SaveMonEntry::Instance();
    SaveCodecBench::RoundTrip(state, codec, codec.Encode(Monster(12)));
}
BENCHMARK(BM_SaveMonEntry);

} // namespace
