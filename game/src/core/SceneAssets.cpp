/*
 * Loads model banks by id into a fixed table of slots and hands out their objects, handles and
 * archive records. SceneAsset_CreateTable must clear the table before loads add to it. The getters
 * answer ids outside the table with null or 0, and an id not yet loaded reads as zero from the
 * cleared slot.
 */
#include "game/core/SceneAssets.h"

#include "game/graphics/AssetSet.h"
#include "game/core/Heap.h"

#include <cstring>

namespace {

constexpr int32_t kArchiveRows = 5;
constexpr uint32_t kRecordHeader = 4;
constexpr uint32_t kRecordSize = 152;

bool InTable(int32_t id) {
    return id >= 0 && id < SCENE_ASSET_SLOTS;
}

} // namespace

extern "C" {

// Uses the caller's table when one is given and needs the arena only otherwise. Either way the
// table is cleared, so earlier slots are forgotten.
SceneAssetTable* SceneAsset_CreateTable(Arena* arena, SceneAssetTable* table) {
    if (table == nullptr) {
        if (arena == nullptr) {
            return nullptr;
        }
        table = static_cast<SceneAssetTable*>(Arena_Alloc(arena, sizeof(SceneAssetTable), 4));
        if (table == nullptr) {
            return nullptr;
        }
    }
    std::memset(table, 0, sizeof *table);
    return table;
}

void SceneAsset_Load(SceneAssetTable* table, int32_t id) {
    if (!InTable(id)) {
        return;
    }
    SceneAssetSlot& slot = table->slots[id];
    // Taken before the bank loads, so the slot's byte count covers both the bank and the shrunken
    // arena.
    const int32_t before = Heap_GetFreeBytes();
    ModelBank_Load(id);
    slot.handle = static_cast<int32_t>(ModelBank_GetRoot(id));
    // The model is built into an arena over all the free heap, which then keeps only what it used.
    if (Arena* arena = Arena_Create(static_cast<uint32_t>(Heap_GetFreeBytes()), 0); arena != nullptr) {
        slot.object = Model_Create(arena, id);
        Arena_ShrinkToFit(arena);
    }
    slot.bytesUsed = before - Heap_GetFreeBytes();
    table->totalBytes += slot.bytesUsed;
}

// Any negative id ends the list and is returned, so a list without one would run on.
int16_t SceneAsset_LoadList(SceneAssetTable* table, const int16_t* ids) {
    for (;; ++ids) {
        if ((static_cast<uint16_t>(*ids) & 0x8000u) != 0) {
            return *ids;
        }
        SceneAsset_Load(table, *ids);
    }
}

void* SceneAsset_Get(const SceneAssetTable* table, int32_t id) {
    return InTable(id) ? table->slots[id].object : nullptr;
}

int32_t SceneAsset_GetHandle(const SceneAssetTable* table, int32_t id) {
    return InTable(id) ? table->slots[id].handle : 0;
}

uint32_t SceneAsset_GetRoot(const SceneAssetTable* table, int32_t id) {
    return static_cast<uint32_t>(SceneAsset_GetHandle(table, id));
}

void* SceneAsset_GetArchiveEntry(AssetArchive* archive, int32_t row) {
    if (archive == nullptr || row < 0 || row >= kArchiveRows) {
        return nullptr;
    }
    return AssetArchive_LoadEntry(archive, static_cast<uint32_t>(row));
}

void* SceneAsset_GetArchiveRecord(AssetArchive* archive, int32_t row, int32_t n) {
    auto* entry = static_cast<uint8_t*>(SceneAsset_GetArchiveEntry(archive, row));
    if (entry == nullptr || n < 0) {
        return nullptr;
    }
    // Record 2 starts at 4 + 2 * 152 = 308 and ends at 460, which must not exceed the entry's
    // size. The 64-bit sum cannot wrap for a large n.
    const uint64_t end = kRecordHeader + (static_cast<uint64_t>(n) + 1) * kRecordSize;
    if (end > archive->entries[row].size) {
        return nullptr;
    }
    return entry + kRecordHeader + static_cast<uint32_t>(n) * kRecordSize;
}

} // extern "C"
