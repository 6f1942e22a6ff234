#pragma once

/* Asset archives: many files behind one ROM offset, a 16-byte header and a table of 16-byte
 * entries (big-endian in the ROM, host order once loaded). Entries load on demand and are
 * remembered by handle, so a second request returns the block already loaded. */

#include "game/core/Pools.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* The whole archive is loaded: entries lie inside it. */
    ASSET_ARCHIVE_EMBEDDED = 1,
    /* The header and table were loaded on heap side 0. */
    ASSET_ARCHIVE_TABLE_ON_SIDE0 = 2,
    /* A loaded entry is loaded again at every request. */
    ASSET_ARCHIVE_NO_REUSE = 4,
};

typedef struct AssetArchiveEntry {
    /* From the archive's start. */
    uint32_t offset;
    uint32_t size;
    /* Of the loaded block; 0 for none. */
    uint32_t handle;
    uint32_t unused;
} AssetArchiveEntry;

typedef struct AssetArchive {
    uint16_t flags;
    /* The overlay slot of the data fragments stored in the archive. */
    uint16_t defaultSlot;
    /* Replaced by the archive's own ROM offset when opened. */
    uint32_t romOffset;
    uint32_t unused;
    uint32_t count;
    AssetArchiveEntry entries[];
} AssetArchive;

/* A ROM range relative to an archive's start. */
typedef struct AssetArchiveRange {
    uint32_t offset;
    uint32_t size;
} AssetArchiveRange;

/* Mode 0 loads the whole archive on heap side 0; mode 1 the header and table on side 0, mode 2 on
 * side 1 (noReuse 1: entries are loaded again at every request). Null for any other mode, when the
 * archive cannot be loaded or its table does not fit what was loaded. */
AssetArchive* AssetArchive_Open(uint32_t romOffset, uint32_t romEnd, int32_t mode, int32_t noReuse);
/* Heap_Free: also frees every later block of the archive's heap side. */
void AssetArchive_Close(AssetArchive* archive);
/* Entry n: inside an embedded archive, the remembered block, or loaded into the arena (when given)
 * or on heap side 0 and remembered. Null for n past the table or when it cannot be loaded. */
void* AssetArchive_GetEntry(Arena* arena, AssetArchive* archive, uint32_t n);
void* AssetArchive_LoadEntry(AssetArchive* archive, uint32_t n);
void* AssetArchive_LoadEntryInArena(Arena* arena, AssetArchive* archive, uint32_t n);
/* Converts a header and its entry table to host order in place (once). */
void AssetArchive_SwapHeader(AssetArchive* archive);
/* Loads the range (never remembered). */
void* AssetArchive_LoadRange(Arena* arena, const AssetArchive* archive, const AssetArchiveRange* range);
/* Entry n as far as it is loaded already, never loading: inside an embedded archive, else the
 * remembered block or null. */
void* AssetArchive_GetLoadedEntry(const AssetArchive* archive, uint32_t n);

#ifdef __cplusplus
}
#endif
