#pragma once

/* The archives a mode opens as one set: images, messages, the pictures of asset 8, the creatures'
 * model data, UI layouts, textures, model blobs and pictures. Entries load on demand by number and
 * live on the game heap; each carries a free callback that forgets its handle, so an entry whose
 * heap region is popped is loaded again when asked for. The set itself lives on the heap of the
 * mode that made it and stops being current when its block goes. One set is current at a time. */

#include "game/core/AssetArchive.h"
#include "game/core/Pools.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SceneNode SceneNode;

/* Flags of Assets_Init: the archives to open. */
enum {
    ASSETS_IMAGES = 0x1,
    ASSETS_MESSAGES = 0x2,
    ASSETS_ENTRY8 = 0x4,
    ASSETS_CREATURE_MODELS = 0x8,
    ASSETS_TEXTURES = 0x10,
    /* Also loads the shared model display-list overlay. */
    ASSETS_MODEL_BANKS = 0x20,
    ASSETS_PICTURES = 0x40,
    ASSETS_LAYOUTS = 0x100,
};

/* The archive slots of a set (Assets_GetArchive). */
enum {
    ASSET_ARCHIVE_IMAGES = 0,
    ASSET_ARCHIVE_MESSAGES = 1,
    ASSET_ARCHIVE_ENTRY8 = 2,
    /* ROM assets 4, 17 and 18. */
    ASSET_ARCHIVE_CREATURE_MODELS = 3,
    ASSET_ARCHIVE_CREATURE_MODELS2 = 4,
    ASSET_ARCHIVE_CREATURE_PATTERNS = 5,
    ASSET_ARCHIVE_LAYOUTS = 6,
    ASSET_ARCHIVE_TEXTURES = 7,
    ASSET_ARCHIVE_MODEL_BANKS = 8,
    ASSET_ARCHIVE_PICTURES = 9,
    ASSET_SET_ARCHIVES = 10,
};

#define ASSET_SET_ARGUMENTS 128
/* Slots 1..9 hold numbers, 10..127 texts; slot 0 is not used. */
#define ASSET_SET_LAST_NUMBER_SLOT 9

typedef union AssetSetArgument {
    uint32_t number;
    /* Referenced, not copied. */
    const char* text;
} AssetSetArgument;

/* 1,112 bytes on the game heap. */
typedef struct AssetSet {
    uint16_t flags;
    AssetArchive* archives[ASSET_SET_ARCHIVES];
    AssetSetArgument arguments[ASSET_SET_ARGUMENTS];
} AssetSet;

/* ---- The set ---------------------------------------------------------------------------------- */

/* The current set, or a new one on heap side 0 with the archives the flags ask for (a flag whose
 * archive cannot be opened leaves its slot null); null when the heap has no room. A new set has
 * empty arguments and no bitmap font selected. */
AssetSet* Assets_Init(uint16_t flags);
/* The current set, or null. */
AssetSet* Assets_Get(void);
/* Drops the current set (its heap region is being released). */
void Assets_Forget(void);
/* Archive slot i of the current set, null without a set or beyond the slots. */
AssetArchive* Assets_GetArchive(int32_t i);

/* ---- Entries of any archive ------------------------------------------------------------------- */

/* The loaded entry n, never loading; null when it is not loaded or n is past the table. */
void* ArchiveEntry_GetLoaded(AssetArchive* archive, int32_t n);
/* With reuse the loaded entry when there is one; otherwise loads it. The entry forgets its handle
 * when its block is freed. Null when it cannot be loaded. */
void* ArchiveEntry_Acquire(AssetArchive* archive, int32_t n, int32_t reuse);
/* Frees the loaded entry (with every block taken after it on its side): 1, else 0. */
int32_t ArchiveEntry_Free(AssetArchive* archive, int32_t n);
/* The free callback of loaded entries; the user word names the archive entry. */
void ArchiveEntry_OnFree(void* data, uint64_t userWord);

/* ---- The other archives of the set (null without a set or archive) --------------------------- */

/* Entry n of asset 8 (loaded when needed). */
void* Assets_GetEntry8(int32_t n);
int32_t Assets_FreeEntry8(int32_t n);
void* UiLayout_Get(int32_t n);
int32_t UiLayout_Free(int32_t n);
void* Assets_GetTexture(int32_t n);
/* Never loads. */
void* Assets_GetLoadedTexture(int32_t n);
int32_t Assets_FreeTexture(int32_t n);

/* ---- Model banks ------------------------------------------------------------------------------ */

/* Loads (or finds) model-bank entry n. */
void* ModelBank_Load(int32_t n);
/* Entry n loaded into the arena. */
void* ModelBank_LoadInArena(Arena* arena, int32_t n);
/* Value i of the loaded entry's root table (a console address); 0 when the entry is not loaded. */
uint32_t ModelBank_GetEntryValue(int32_t n, int32_t i);
/* Value 0. */
uint32_t ModelBank_GetRoot(int32_t n);
/* The model of value i of entry n built into the arena; null when there is none. */
SceneNode* Model_CreateFromBank(Arena* arena, int32_t n, int32_t i);
SceneNode* Model_Create(Arena* arena, int32_t n);
/* The same with a non-zero colour value applied to the built model. */
SceneNode* Model_CreateColoured(Arena* arena, int32_t n, uint32_t colour);
SceneNode* Model_CreateColouredAt(Arena* arena, int32_t n, int32_t i, uint32_t colour);
/* The model of the bank's root 0, its palettes recoloured by a non-zero colour variation. */
SceneNode* Model_CreateAnimated(Arena* arena, int32_t bank, uint32_t colour);

/* ---- Pictures --------------------------------------------------------------------------------- */

#define PICTURE_BYTES 8200

/* Picture index of picture group `group` read straight from the ROM into the buffer (8,200 bytes:
 * the 8-byte image record in host order, then 8,192 bytes of pixels); a null buffer is taken from
 * the bottom of the heap. Null when there is no such picture (a buffer taken here is freed again);
 * the buffer unchanged without a set or pictures archive. */
void* Picture_Load(void* buffer, int32_t group, int32_t index);

/* Tests only: no set, no resident messages, no bitmap font, no entry callbacks remembered. */
void Assets_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(AssetSet) == 1112 && offsetof(AssetSet, archives) == 8 && offsetof(AssetSet, arguments) == 88,
              "the asset set");
#endif
