#pragma once

// A trainer archive of the test's own, embedded (its entries lie inside it, nothing is loaded from
// a cartridge): table t holds the given number of rows, row r's first two bytes naming t and r.

#include "game/core/AssetArchive.h"
#include "game/fragments/round_flow/RoundFlow.h"

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class TrainerArchive {
  public:
    explicit TrainerArchive(const std::vector<int>& rowsPerTable) {
        const std::size_t count = rowsPerTable.size();
        std::size_t size = 16 + 16 * count;
        std::vector<std::size_t> offsets;
        for (int rows : rowsPerTable) {
            offsets.push_back(size);
            size += 4 + static_cast<std::size_t>(rows) * sizeof(RoundTrainer);
        }
        mBytes.assign((size + 7) / 8, 0);
        auto* archive = reinterpret_cast<AssetArchive*>(mBytes.data());
        archive->flags = ASSET_ARCHIVE_EMBEDDED;
        archive->count = static_cast<std::uint32_t>(count);
        for (std::size_t t = 0; t < count; ++t) {
            archive->entries[t].offset = static_cast<std::uint32_t>(offsets[t]);
            archive->entries[t].size = static_cast<std::uint32_t>(4 + rowsPerTable[t] * sizeof(RoundTrainer));
            auto* table = reinterpret_cast<RoundTable*>(reinterpret_cast<std::uint8_t*>(archive) + offsets[t]);
            table->rowCount = static_cast<std::uint8_t>(rowsPerTable[t]);
            for (int r = 0; r < rowsPerTable[t]; ++r) {
                table->rows[r].classText = static_cast<std::uint8_t>(t);
                table->rows[r].nameText = static_cast<std::uint8_t>(r);
                table->rows[r].memberCount = 1;
            }
        }
    }
    AssetArchive* Get() { return reinterpret_cast<AssetArchive*>(mBytes.data()); }

  private:
    std::vector<std::uint64_t> mBytes;
};

} // namespace KorvaneTest
