// The region translation of a full Japanese first-generation save (party of 6, 8 boxes of 30,
// day-care): building the presented image, one back-conversion after a game's edit, and
// romanising a box's worth of names.

#include "port/cartlink/Gen1Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"

#include "support/JapaneseGen1Save.h"

#include <benchmark/benchmark.h>

namespace {

namespace T = KorvaneTest;
using Bytes = std::vector<std::uint8_t>;

Bytes FullSave() {
    T::JapaneseGen1Save save;
    save.SetParty(T::Gen1Monsters(6, 1000));
    for (int i = 0; i < 8; ++i) {
        save.SetBox(i, T::Gen1Monsters(30, 30 * i));
    }
    save.SetCurrentBox(3, true, T::Gen1Monsters(30, 90));
    save.SetDayCare(T::Gen1Monsters(1, 2000)[0]);
    return save.Seal().Bytes();
}

void BM_Gen1BuildPresentedImage(benchmark::State& state) {
    port_CartlinkClearOrigins();
    const Bytes stored = FullSave();
    Bytes presented;
    Gen1TranslationState translation;
    for (auto _ : state) {
        port_CartlinkBuildGen1Image(stored, presented, translation);
        benchmark::DoNotOptimize(presented.data());
    }
    port_CartlinkClearOrigins();
}
BENCHMARK(BM_Gen1BuildPresentedImage)->Unit(benchmark::kMicrosecond);

// The game moves a record from box 8 to box 3, makes one of its own in the party and seals.
void BM_Gen1BackConversion(benchmark::State& state) {
    port_CartlinkClearOrigins();
    Bytes stored = FullSave();
    Bytes presented;
    Gen1TranslationState translation;
    port_CartlinkBuildGen1Image(stored, presented, translation);
    std::vector<T::Gen1Entry> box8 = T::ReadGen1List(presented, T::kWesternPlaces.Box(8), T::kWesternBox);
    std::vector<T::Gen1Entry> box3 = T::ReadGen1List(presented, T::kWesternPlaces.currentBox, T::kWesternBox);
    box3.pop_back();
    box3.push_back(box8.front());
    box8.erase(box8.begin());
    T::PutGen1Entries(presented, T::kWesternPlaces.Box(8), T::kWesternBox, box8);
    T::PutGen1Entries(presented, T::kWesternPlaces.currentBox, T::kWesternBox, box3);
    std::vector<T::Gen1Entry> party = T::ReadGen1List(presented, T::kWesternPlaces.party, T::kWesternParty);
    party.back().data[12] ^= 0xFF;
    T::PutGen1Entries(presented, T::kWesternPlaces.party, T::kWesternParty, party);
    T::SealGen1(presented, T::kWesternPlaces);
    for (auto _ : state) {
        port_CartlinkDecodeGen1Changes(presented, stored, translation);
        benchmark::DoNotOptimize(stored.data());
    }
    port_CartlinkClearOrigins();
}
BENCHMARK(BM_Gen1BackConversion)->Unit(benchmark::kMicrosecond);

// 30 six-code kana names, each too long for the full spelling, so that both spellings are tried.
void BM_RomanizeBoxOfKanaNames(benchmark::State& state) {
    std::vector<std::array<std::uint8_t, 6>> names;
    for (std::uint8_t i = 0; i < 30; ++i) {
        names.push_back({0x8B, static_cast<std::uint8_t>(0x86 + i % 20), 0xAD, 0xAC, 0x90,
                         static_cast<std::uint8_t>(0xB1 + i)});
    }
    for (auto _ : state) {
        for (const auto& name : names) {
            benchmark::DoNotOptimize(port_CartlinkRomanizeName(name.data(), 10));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 30);
}
BENCHMARK(BM_RomanizeBoxOfKanaNames);

// 30 five-syllable Hangul names with finals before every kind of initial, limited to 10 letters.
void BM_RomanizeBoxOfHangulNames(benchmark::State& state) {
    std::vector<std::vector<char32_t>> names;
    for (char32_t i = 0; i < 30; ++i) {
        std::vector<char32_t> name;
        for (char32_t k = 0; k < 5; ++k) {
            name.push_back(0xAC00 + ((i * 5 + k) * 1237) % 11172);
        }
        names.push_back(name);
    }
    for (auto _ : state) {
        for (const auto& name : names) {
            benchmark::DoNotOptimize(port_CartlinkRomanizeHangulLimited(name, 10));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 30);
}
BENCHMARK(BM_RomanizeBoxOfHangulNames);

} // namespace
