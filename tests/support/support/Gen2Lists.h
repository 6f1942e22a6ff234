#pragma once

// Second-generation monster lists as tests and fuzz seeds build them: a count, the species list
// with its 0xFF, records and the two name areas, over a fill byte that shows what an encoder must
// leave alone. Header-only.

#include "port/save_codec/Gen2MonList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

struct Gen2ListEntry {
    std::vector<std::uint8_t> record;   // the layout's record size
    std::vector<std::uint8_t> trainer;  // 11 bytes
    std::vector<std::uint8_t> nickname; // 11 bytes
    bool egg = false;
};

inline std::vector<std::uint8_t> MakeGen2List(const velodra_save::zantrel::Gen2ListLayout& layout,
                                              const std::vector<Gen2ListEntry>& entries, std::uint8_t fill) {
    using namespace velodra_save::zantrel;
    std::vector<std::uint8_t> list(layout.totalSize, fill);
    list[0] = static_cast<std::uint8_t>(entries.size());
    for (std::size_t i = 0; i < entries.size() && i < layout.capacity; ++i) {
        const Gen2ListEntry& entry = entries[i];
        const std::size_t recordBytes = std::min(entry.record.size(), layout.recordSize);
        list[1 + i] = entry.egg ? kGen2EggMark : entry.record.empty() ? 0 : entry.record[0];
        std::copy_n(entry.record.begin(), recordBytes,
                    list.begin() + layout.recordsOffset + i * layout.recordSize);
        std::copy_n(entry.trainer.begin(), std::min(entry.trainer.size(), kGen2NameLength),
                    list.begin() + layout.trainerNamesOffset + i * kGen2NameLength);
        std::copy_n(entry.nickname.begin(), std::min(entry.nickname.size(), kGen2NameLength),
                    list.begin() + layout.nicknamesOffset + i * kGen2NameLength);
    }
    list[1 + std::min(entries.size(), layout.capacity)] = kGen2ListEnd;
    return list;
}

} // namespace KorvaneTest
