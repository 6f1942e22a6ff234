#pragma once

/* A scene's models loaded by id, each with the heap it took, and the record tables of loaded ROM
 * archives. */

#include "game/core/AssetArchive.h"
#include "game/core/Pools.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCENE_ASSET_SLOTS 227

typedef struct SceneAssetSlot {
    void* object;
    /* The model bank's first root value. */
    int32_t handle;
    /* Heap bytes the load took. */
    int32_t bytesUsed;
} SceneAssetSlot;

/* 3,640 bytes. */
typedef struct SceneAssetTable {
    SceneAssetSlot slots[SCENE_ASSET_SLOTS];
    int32_t totalBytes;
} SceneAssetTable;

/* The table zeroed; a null table is taken from the arena first (null when it has no room). */
SceneAssetTable* SceneAsset_CreateTable(Arena* arena, SceneAssetTable* table);
/* Loads model-bank entry id into slot id (ids beyond the table are ignored). */
void SceneAsset_Load(SceneAssetTable* table, int32_t id);
/* Loads each id up to the first with bit 15 set, which it returns. */
int16_t SceneAsset_LoadList(SceneAssetTable* table, const int16_t* ids);
/* Null and 0 beyond the table. */
void* SceneAsset_Get(const SceneAssetTable* table, int32_t id);
int32_t SceneAsset_GetHandle(const SceneAssetTable* table, int32_t id);
/* The slot's model-bank root value as the geo parameter words take it; 0 beyond the table or for an
 * empty slot. */
uint32_t SceneAsset_GetRoot(const SceneAssetTable* table, int32_t id);
/* Entry 0..4 of a loaded archive; null from 5 on. */
void* SceneAsset_GetArchiveEntry(AssetArchive* archive, int32_t row);
/* Record n of 152 bytes after the entry's 4-byte header; null when the archive or entry is
 * missing or the record lies past the entry. */
void* SceneAsset_GetArchiveRecord(AssetArchive* archive, int32_t row, int32_t n);

#ifdef __cplusplus
}

static_assert(sizeof(SceneAssetTable) == 3640 && offsetof(SceneAssetTable, totalBytes) == 3632,
              "the scene table");
#endif
