#pragma once

// Drawing benchmarks over image groups as loading leaves them: an 8 MiB heap of the benchmark's
// own with an asset set in it, and groups put straight into the set's image archive with their
// records in host order. The heap, the set and the display-list state are forgotten afterwards.

#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "orro/interpreter/RenderTargets.h"
#include "support/GameGraphicsData.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace KorvaneBench {

struct DrawBenchHeap {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8 * 1024 * 1024);
    // What the benchmark's own code forgets besides.
    std::function<void()> forget;
    DrawBenchHeap() { Heap_Init(buffer.data(), buffer.data() + buffer.size()); }
    ~DrawBenchHeap() {
        Assets_ResetForTests();
        Screen_ResetForTests();
        Handle_ResetForTests();
        if (forget) {
            forget();
        }
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// An image group as loading leaves it: its records in host order.
inline void PutLoadedGroup(AssetArchive* archive, std::uint32_t n, const std::vector<KorvaneTest::SyntheticImage>& images) {
    KorvaneTest::Bytes file = KorvaneTest::ImageGroupFile(images);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::uint8_t* word = file.data() + 4 + 4 * i;
        const std::uint32_t offset = std::uint32_t{word[0]} << 24 | std::uint32_t{word[1]} << 16 |
                                     std::uint32_t{word[2]} << 8 | word[3];
        ImageRecord record{images[i].width, images[i].height, images[i].format, images[i].bitSize, 0};
        std::memcpy(file.data() + offset - sizeof record, &record, sizeof record);
    }
    void* data = Heap_Alloc(static_cast<std::uint32_t>(file.size()), 0);
    std::memcpy(data, file.data(), file.size());
    archive->entries[n].handle = Handle_Register(data);
}

// An empty image archive of the groups in the current set.
inline AssetArchive* PutImageArchive(AssetSet* set, std::uint32_t groups) {
    auto* archive = static_cast<AssetArchive*>(Heap_Alloc(16 + 16 * groups, 0));
    std::memset(archive, 0, 16 + 16 * groups);
    archive->count = groups;
    set->archives[ASSET_ARCHIVE_IMAGES] = archive;
    return archive;
}

} // namespace KorvaneBench
