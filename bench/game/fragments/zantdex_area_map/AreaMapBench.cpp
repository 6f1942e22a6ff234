// The area map's region choice (three scans of 56 places, each with every list filled) over
// big-endian entries of the bench's own.

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void Be16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Be32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Be16(b, at, static_cast<std::uint16_t>(v >> 16));
    Be16(b, at + 2, static_cast<std::uint16_t>(v));
}

// 56 places, each with eight lists of six entries (the species in every third) and their ends.
std::vector<std::uint8_t> Entry() {
    // For each of the eight lists, the size of an entry in bytes and the offset of the species in
    // it.
    constexpr std::uint32_t sizes[AREA_MAP_LISTS] = {5, 5, 6, 6, 3, 3, 4, 4};
    constexpr std::uint32_t species[AREA_MAP_LISTS] = {1, 1, 4, 4, 1, 1, 1, 0};
    // Two 4-byte offsets, then 57 records: the 56 places and one that ends them. The lists are
    // appended behind.
    std::vector<std::uint8_t> b(8 + 57 * AREA_RECORD_BYTES, 0);
    Be32(b, 0, 8);
    Be32(b, 4, 8 + 56 * AREA_RECORD_BYTES);
    for (std::uint32_t i = 0; i < 56; ++i) {
        const std::size_t r = 8 + i * AREA_RECORD_BYTES;
        Be16(b, r, static_cast<std::uint16_t>(i + 1));
        for (std::uint32_t n = 0; n < AREA_MAP_LISTS; ++n) {
            // The list starts at the present end of the bytes, so its offset is stored before its
            // entries are added.
            Be32(b, r + 4 + 4 * n, static_cast<std::uint32_t>(b.size()));
            for (std::uint32_t e = 0; e < 7; ++e) {
                std::vector<std::uint8_t> entry(sizes[n], 1);
                // Entries 0 and 3 hold species 25, the one looked for, the other four hold 30, and
                // the seventh ends the list with 0xFF.
                entry[species[n]] = e == 6 ? 0xFF : e % 3 == 0 ? 25 : 30;
                // In these two lists the first byte runs 1, 2, 3, 1, 2, 3 and is 0xFF in the end
                // entry too.
                if (n == 2 || n == 3) entry[0] = e == 6 ? 0xFF : 1 + e % 3;
                b.insert(b.end(), entry.begin(), entry.end());
            }
        }
    }
    Be16(b, 8 + 56 * AREA_RECORD_BYTES, 0xFFFF);
    return b;
}

void BM_ChooseRegionOverThreeBy56Areas(benchmark::State& state) {
    std::vector<std::uint8_t> heap(1 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    gSystemPool = Pool_Create(0x10000, 0);
    const std::vector<std::uint8_t> entry = Entry();
    gAreaMap = AreaMapState{};
    gAreaMap.species = 25;
    gAreaMap.edition = 0;
    for (AreaRecord*& list : gAreaMap.lists) {
        list = AreaMap_ConvertAreaList(entry.data(), static_cast<std::uint32_t>(entry.size()), 0);
    }
    for (std::uint16_t r = 0; r < AREA_MAP_REGIONS; ++r) {
        for (std::int32_t i = 0; i < AREA_MAP_MARKERS; ++i) {
            // Byte 1 of each 16-byte marker gets i + 1, the same numbering Entry gives its places.
            gAreaMapMarkerTables[r][16 * i + 1] = static_cast<std::uint8_t>(i + 1);
        }
    }
    for (auto _ : state) {
        AreaMap_ChooseRegion();
        benchmark::DoNotOptimize(gAreaMap.markers);
    }
    state.counters["found"] = gAreaMap.foundCount;
    // The lists are freed while the pool and the heap are still there.
    AreaMap_FreeLists();
    gSystemPool = nullptr;
}
BENCHMARK(BM_ChooseRegionOverThreeBy56Areas);

} // namespace
