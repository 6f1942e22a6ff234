// The region translation of full handheld saves: a Japanese first-generation one (party of 6, 8
// boxes of 30, day-care) and second-generation ones of each kind (party of 6, every box full, 32
// mails): building the presented image, one back-conversion after a game's edit, and romanising a
// box's worth of names.

#include "port/cartlink/Gen1Translation.h"
#include "port/cartlink/Gen2Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"

#include "support/Gen2RegionSave.h"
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

Bytes FullGen2Save(int kind) {
    T::Gen2RegionSave save(kind);
    const T::Gen2Places& p = save.Places();
    const int capacity = static_cast<int>(p.box.capacity);
    save.SetParty(T::Gen2Monsters(kind, 6, 1000));
    for (int k = 0; k < p.boxes; ++k) {
        save.SetBox(k, T::Gen2Monsters(kind, capacity, capacity * k));
    }
    save.SetCurrentBox(3, T::Gen2Monsters(kind, capacity, capacity * 3));
    for (int k = 0; k < 32; ++k) {
        const T::Gen2Bytes text = kind == 2
                                      ? T::Gen2Bytes{0x01, 0x01, 0x01, 0x02, 0x4E, 0x01, 0x03, 0x80, 0x81}
                                      : T::Gen2Bytes{0x86, 0xAD, 0x8E, 0x4E, 0xA6, 0x93, 0x85, 0xB6};
        save.SetMail(k, text, kind == 2 ? T::Gen2Bytes{0x01, 0x04} : T::Gen2Bytes{0xA6, 0x93}, {1, 2, 3, 4});
    }
    return save.Seal().Bytes();
}

// Argument: the kind (1 Japanese Aurix/Argolin, 2 Korean, 3 Japanese Quartzel).
void BM_Gen2BuildPresentedImage(benchmark::State& state) {
    port_CartlinkClearOrigins();
    const int kind = static_cast<int>(state.range(0));
    const Bytes stored = FullGen2Save(kind);
    Bytes presented;
    Gen2TranslationState translation;
    for (auto _ : state) {
        port_CartlinkBuildBoxList(kind, stored, presented, translation);
        benchmark::DoNotOptimize(presented.data());
    }
    port_CartlinkClearOrigins();
}
BENCHMARK(BM_Gen2BuildPresentedImage)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The game moves a record from the last overflow box (or the last box) into box 1 after releasing
// one there: every box is folded back, nothing else.
void BM_Gen2DecodeAfterBoxChange(benchmark::State& state) {
    port_CartlinkClearOrigins();
    const int kind = static_cast<int>(state.range(0));
    const Bytes original = FullGen2Save(kind);
    Bytes presented;
    Gen2TranslationState translation;
    port_CartlinkBuildBoxList(kind, original, presented, translation);
    const T::Gen2Places& w = T::Gen2ShownPlaces(kind);
    std::vector<T::Gen2Entry> first = T::ReadGen2Entries(presented, w.Box(1), w.box);
    std::vector<T::Gen2Entry> last = T::ReadGen2Entries(presented, w.Box(13), w.box);
    first.back() = last.back();
    last.pop_back();
    T::PutGen2Entries(presented, w.Box(1), w.box, first);
    T::PutGen2Entries(presented, w.Box(13), w.box, last);
    Bytes stored = original;
    for (auto _ : state) {
        port_CartlinkDecodeSaveChanges(presented, stored, translation);
        benchmark::DoNotOptimize(stored.data());
    }
    port_CartlinkClearOrigins();
}
BENCHMARK(BM_Gen2DecodeAfterBoxChange)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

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
