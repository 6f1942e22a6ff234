// The asset set: its archives, entries loaded on demand with their free callbacks, the other
// archives' accessors, model banks and pictures read straight from the ROM.
//
//   1. entry callbacks
//   2. the set
//   3. entries of any archive
//   4. the other archives
//   5. model banks
//   6. pictures

#include "game/graphics/AssetSet.h"

#include "AssetSetDetail.h"
#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "game/core/Application.h"
#include "game/core/Dma.h"
#include "game/core/Fragments.h"
#include "game/graphics/GraphicsServices.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/graphics/ModelOverlay.h"
#include "game/graphics/Objects.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Segments.h"

#include "port/runtime/BlobInterpreter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Ties a bit of the Assets_Init flags to an archive slot and to the ROM asset opened for it.
// Several rows may share one flag.
struct ArchiveOfFlag {
    std::int32_t slot;
    std::uint16_t flag;
    std::uint32_t romAsset;
    // Handed to AssetArchive_Open unchanged.
    std::int32_t noReuse;
};

// Assets_Init walks this table and opens each row whose flag is set; ASSETS_CREATURE_MODELS alone
// opens three archives.
constexpr ArchiveOfFlag kArchives[] = {
    {ASSET_ARCHIVE_IMAGES, ASSETS_IMAGES, 1, 0},
    {ASSET_ARCHIVE_MESSAGES, ASSETS_MESSAGES, 2, 0},
    {ASSET_ARCHIVE_ENTRY8, ASSETS_ENTRY8, 8, 0},
    {ASSET_ARCHIVE_CREATURE_MODELS, ASSETS_CREATURE_MODELS, 4, 0},
    {ASSET_ARCHIVE_CREATURE_MODELS2, ASSETS_CREATURE_MODELS, 17, 0},
    {ASSET_ARCHIVE_CREATURE_PATTERNS, ASSETS_CREATURE_MODELS, 18, 0},
    {ASSET_ARCHIVE_LAYOUTS, ASSETS_LAYOUTS, 3, 0},
    {ASSET_ARCHIVE_TEXTURES, ASSETS_TEXTURES, 13, 0},
    // Model blobs are loaded anew unless found by their handle first.
    {ASSET_ARCHIVE_MODEL_BANKS, ASSETS_MODEL_BANKS, 12, 1},
    {ASSET_ARCHIVE_PICTURES, ASSETS_PICTURES, 15, 0},
};

// A picture is stored as this record followed directly by its pixels, and the two together fill
// PICTURE_BYTES.
constexpr std::uint32_t kImageRecordBytes = 8;
constexpr std::uint32_t kPicturePixelBytes = PICTURE_BYTES - kImageRecordBytes;
// Only the low 20 bits of a picture's table word are its offset; the bits above are dropped.
constexpr std::uint32_t kOffsetMask = 0xFFFFFu;

// The one set in use. Assets_Init stores it, and OnSetFree clears it when the set's heap block is
// freed.
AssetSet* sCurrent = nullptr;

// ---- 1. entry callbacks ---------------------------------------------------------------------------

// A block that already had a callback (a data fragment bound to its overlay slot) keeps it: the
// entry's callback calls it after forgetting the handle.
struct ChainedCallback {
    // Null marks a free record, which is why FindChained(nullptr) finds a place for a new one.
    void* block;
    HeapFreeCallback callback;
    std::uint64_t userWord;
};
constexpr int kChainedCallbacks = 256;
ChainedCallback sChained[kChainedCallbacks];

// At most one record exists per block, since InstallEntryCallback clears an old one before adding
// another, so the first match is enough.
ChainedCallback* FindChained(const void* block) {
    for (ChainedCallback& c : sChained) {
        if (c.block == block) {
            return &c;
        }
    }
    return nullptr;
}

// The heap header lies immediately before the data, so this holds only for the start of a block;
// IsHeapBlock must have accepted the pointer first.
HeapBlockHeader* HeaderOf(void* block) {
    return reinterpret_cast<HeapBlockHeader*>(static_cast<std::uint8_t*>(block) - sizeof(HeapBlockHeader));
}

// Only a block of its own can carry a callback: entries inside an arena or a whole loaded archive
// get none.
bool IsHeapBlock(void* data) {
    return data != nullptr && Heap_FindBlock(data, nullptr) == data;
}

// Makes freeing the block forget the entry's handle. Calling it again for the same block changes
// nothing, which lets ModelBank_Load call it on every request.
void InstallEntryCallback(AssetArchive* archive, std::int32_t n, void* data) {
    if (!IsHeapBlock(data)) {
        return;
    }
    HeapBlockHeader* header = HeaderOf(data);
    // Without this return the entry callback would be saved as its own predecessor, and
    // ArchiveEntry_OnFree would end up calling itself.
    if (header->freeCallback == ArchiveEntry_OnFree) {
        return;
    }
    // A record left by a block at this address that went without its callbacks is stale.
    if (ChainedCallback* stale = FindChained(data)) {
        *stale = ChainedCallback{};
    }
    if (header->freeCallback != nullptr) {
        ChainedCallback* free = FindChained(nullptr);
        if (free == nullptr) {
            std::fprintf(stderr, "[assets] too many bound entries; entry %d keeps its own free callback\n", n);
            return;
        }
        *free = ChainedCallback{data, header->freeCallback, header->userWord};
    }
    // The entry's address becomes the user word, so the archive must stay in memory as long as the
    // block does. The previous callback was saved above, because this call replaces it.
    Heap_SetFreeCallback(data, Game::PointerWord(&archive->entries[n]), ArchiveEntry_OnFree);
}

void OnSetFree(void* data, std::uint64_t /*userWord*/) {
    // Freeing a set that is no longer the current one must not drop its successor.
    if (sCurrent == data) {
        sCurrent = nullptr;
    }
}

// ---- 2. the set ---------------------------------------------------------------------------------

AssetArchive* OpenArchive(std::uint32_t romAsset, std::int32_t noReuse) {
    // An offset of 0 is a table that could not be read: the ROM's start holds no archive.
    const std::uint32_t offset = RomAssetTable_GetOffset(romAsset);
    return offset != 0 ? AssetArchive_Open(offset, 0, 1, noReuse) : nullptr;
}

AssetArchive* ArchiveOf(std::int32_t slot) {
    return Assets_GetArchive(slot);
}

const std::uint8_t* HostBytes(std::uint64_t value) {
    // Values that fit in 32 bits are not taken for host pointers and give null.
    return value > 0xFFFFFFFFull ? reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(value))
                                 : nullptr;
}

// Pictures are read from the ROM a word at a time, then whole.
bool ReadRomWord(std::uint64_t at, std::uint32_t* word) {
    std::uint8_t bytes[4];
    // The sum is 64-bit, so a position past the 32-bit range is refused here and not wrapped by
    // the casts. Dma_ReadRom reports success with 0.
    if (at + 4 > 0xFFFFFFFFull ||
        Dma_ReadRom(bytes, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + 4), 0) != 0) {
        return false;
    }
    *word = Game::ReadBe32(bytes);
    return true;
}

// Reads one picture straight from the ROM without loading its group. A group starts with a count,
// followed by one offset word per picture, all relative to the group's start.
bool ReadPicture(const AssetArchive* archive, std::int32_t group, std::int32_t index, std::uint8_t* buffer) {
    if (group < 0 || static_cast<std::uint32_t>(group) >= archive->count || index < 0) {
        return false;
    }
    const std::uint64_t base = std::uint64_t{archive->romOffset} + archive->entries[group].offset;
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    // The index is checked against the count before its offset word is read. Index 3, for example,
    // has its word at base + 16.
    if (!ReadRomWord(base, &count) || static_cast<std::uint32_t>(index) >= count ||
        !ReadRomWord(base + 4 + 4 * static_cast<std::uint64_t>(index), &offset)) {
        return false;
    }
    offset &= kOffsetMask;
    // The offset names the pixels, and the record sits in the eight bytes before them, so a
    // smaller offset would reach back before the group.
    if (offset < kImageRecordBytes) {
        return false;
    }
    const std::uint64_t pixels = base + offset;
    // One read fetches record and pixels: with offset 0x100 it starts at base + 0xF8 and covers
    // PICTURE_BYTES, which the buffer must be able to hold.
    if (pixels + kPicturePixelBytes > 0xFFFFFFFFull ||
        Dma_ReadRom(buffer, static_cast<std::uint32_t>(pixels - kImageRecordBytes),
                    static_cast<std::uint32_t>(pixels + kPicturePixelBytes), 0) != 0) {
        return false;
    }
    // Three 16-bit fields of the record are converted from big-endian; bytes 4 and 5 and the
    // pixels stay as read.
    Game::SwapHalfInPlace(buffer, 0);
    Game::SwapHalfInPlace(buffer, 2);
    Game::SwapHalfInPlace(buffer, 6);
    return true;
}

} // namespace

extern "C" {

// The heap calls this when a loaded entry's block is freed, with the entry's address as user word,
// as InstallEntryCallback registered it.
void ArchiveEntry_OnFree(void* data, uint64_t userWord) {
    auto* entry = reinterpret_cast<AssetArchiveEntry*>(static_cast<std::uintptr_t>(userWord));
    // The entry may have been loaded again since (an archive that does not reuse its entries).
    if (entry != nullptr && Handle_Get(entry->handle) == data) {
        entry->handle = 0;
    }
    if (ChainedCallback* chained = FindChained(data)) {
        // The record is copied and released before the call, so the table is already consistent if
        // the callback frees or installs other entries.
        const ChainedCallback call = *chained;
        *chained = ChainedCallback{};
        call.callback(data, call.userWord);
    }
}

AssetSet* Assets_Init(uint16_t flags) {
    // An existing set is returned as it is; the new flags are ignored and no further archive is
    // opened.
    if (sCurrent != nullptr) {
        return sCurrent;
    }
    // OnSetFree is attached to the block, so sCurrent is cleared even if the heap frees the set
    // without any call to this module.
    auto* set = static_cast<AssetSet*>(Heap_AllocTagged(sizeof(AssetSet), 0, 0, OnSetFree));
    if (set == nullptr) {
        return nullptr;
    }
    // Slots whose flag is not set must be null, because Assets_GetArchive returns them directly
    // and callers test for that.
    std::memset(set, 0, sizeof *set);
    set->flags = flags;
    for (const ArchiveOfFlag& a : kArchives) {
        if ((flags & a.flag) != 0) {
            set->archives[a.slot] = OpenArchive(a.romAsset, a.noReuse);
        }
    }
    if (set->archives[ASSET_ARCHIVE_MESSAGES] != nullptr) {
        Game::BindResidentMessages(set->archives[ASSET_ARCHIVE_MESSAGES]);
    }
    if ((flags & ASSETS_MODEL_BANKS) != 0) {
        ModelOverlay_Load();
    }
    Game::ResetBitmapFontSelection();
    // Published last, so Assets_GetArchive finds no set while the archives are still being opened.
    sCurrent = set;
    return set;
}

AssetSet* Assets_Get(void) {
    return sCurrent;
}

// Drops the pointer only; neither the set nor its archives are freed here.
void Assets_Forget(void) {
    sCurrent = nullptr;
}

AssetArchive* Assets_GetArchive(int32_t i) {
    // Without a set, or with a slot out of range, the result is null, which the entry functions
    // accept as a missing archive.
    return sCurrent != nullptr && i >= 0 && i < ASSET_SET_ARCHIVES ? sCurrent->archives[i] : nullptr;
}

// ---- 3. entries of any archive ------------------------------------------------------------------

void* ArchiveEntry_GetLoaded(AssetArchive* archive, int32_t n) {
    // A negative number is refused before the cast, which would turn it into a huge index.
    return archive != nullptr && n >= 0 ? AssetArchive_GetLoadedEntry(archive, static_cast<uint32_t>(n)) : nullptr;
}

// With reuse set, a loaded entry is returned as it is. With 0 the load function is called in any
// case, so the archive's own reuse setting decides.
void* ArchiveEntry_Acquire(AssetArchive* archive, int32_t n, int32_t reuse) {
    if (archive == nullptr || n < 0) {
        return nullptr;
    }
    if (reuse != 0) {
        if (void* loaded = ArchiveEntry_GetLoaded(archive, n)) {
            return loaded;
        }
    }
    void* data = AssetArchive_LoadEntry(archive, static_cast<uint32_t>(n));
    // Data inside an arena or a larger block passes through unchanged, because
    // InstallEntryCallback skips whatever is not a block of its own.
    if (data != nullptr) {
        InstallEntryCallback(archive, n, data);
    }
    return data;
}

// Returns 1 only when a block was freed. An entry that is not loaded, or that lies inside an arena
// or a whole archive, gives 0 and stays untouched.
int32_t ArchiveEntry_Free(AssetArchive* archive, int32_t n) {
    void* data = ArchiveEntry_GetLoaded(archive, n);
    if (!IsHeapBlock(data)) {
        return 0;
    }
    Heap_Free(data);
    AssetArchiveEntry& entry = archive->entries[n];
    // ArchiveEntry_OnFree clears the handle where it is installed; this covers a block that kept
    // its own callback because the chain table was full.
    if (Handle_Get(entry.handle) == data) {
        entry.handle = 0;
    }
    return 1;
}

// ---- 4. the other archives ----------------------------------------------------------------------

void* Assets_GetEntry8(int32_t n) {
    // Repeated calls share one block while it stays loaded. No users are counted, so a single
    // Assets_FreeEntry8 ends it for all of them.
    return ArchiveEntry_Acquire(ArchiveOf(ASSET_ARCHIVE_ENTRY8), n, 1);
}

int32_t Assets_FreeEntry8(int32_t n) {
    return ArchiveEntry_Free(ArchiveOf(ASSET_ARCHIVE_ENTRY8), n);
}

void* UiLayout_Get(int32_t n) {
    return ArchiveEntry_Acquire(ArchiveOf(ASSET_ARCHIVE_LAYOUTS), n, 1);
}

int32_t UiLayout_Free(int32_t n) {
    return ArchiveEntry_Free(ArchiveOf(ASSET_ARCHIVE_LAYOUTS), n);
}

void* Assets_GetTexture(int32_t n) {
    return ArchiveEntry_Acquire(ArchiveOf(ASSET_ARCHIVE_TEXTURES), n, 1);
}

// Looks only and loads nothing, so null means that the texture is not in memory now.
void* Assets_GetLoadedTexture(int32_t n) {
    return ArchiveEntry_GetLoaded(ArchiveOf(ASSET_ARCHIVE_TEXTURES), n);
}

int32_t Assets_FreeTexture(int32_t n) {
    return ArchiveEntry_Free(ArchiveOf(ASSET_ARCHIVE_TEXTURES), n);
}

// ---- 5. model banks -----------------------------------------------------------------------------

void* ModelBank_Load(int32_t n) {
    AssetArchive* archive = ArchiveOf(ASSET_ARCHIVE_MODEL_BANKS);
    if (archive == nullptr || n < 0) {
        return nullptr;
    }
    // The handle is tried first because this archive is opened with noReuse; going straight to the
    // load would fetch the blob anew.
    void* data = ArchiveEntry_GetLoaded(archive, n);
    if (data == nullptr) {
        data = AssetArchive_LoadEntry(archive, static_cast<uint32_t>(n));
    }
    if (data != nullptr) {
        InstallEntryCallback(archive, n, data);
    }
    return data;
}

// The data lies inside the arena, so it gets no free callback and lives as long as the arena's
// memory.
void* ModelBank_LoadInArena(Arena* arena, int32_t n) {
    AssetArchive* archive = ArchiveOf(ASSET_ARCHIVE_MODEL_BANKS);
    return archive != nullptr && n >= 0 ? AssetArchive_LoadEntryInArena(arena, archive, static_cast<uint32_t>(n))
                                        : nullptr;
}

// Returns word i of the root table of a bank that is already loaded, or 0 when a step on the way
// fails. The caller must pass an i within the table, whose length is not read here.
uint32_t ModelBank_GetEntryValue(int32_t n, int32_t i) {
    const auto* entry = static_cast<const std::uint8_t*>(ArchiveEntry_GetLoaded(ArchiveOf(ASSET_ARCHIVE_MODEL_BANKS), n));
    if (entry == nullptr || i < 0) {
        return 0;
    }
    // The blob's code hands out its control block, whose word 8 names the root table.
    const std::uint32_t control = Port_RunBlobCode(entry, 0, 0);
    // The control word and the table's address are console addresses and must be mapped to host
    // pointers before they are read.
    const std::uint8_t* block = control != 0 ? HostBytes(Addr_ToHost(control)) : nullptr;
    if (block == nullptr) {
        return 0;
    }
    const std::uint32_t rootTable = Game::ReadBe32(block + 8);
    const std::uint8_t* roots = rootTable != 0 ? HostBytes(Addr_ToHost(rootTable)) : nullptr;
    return roots != nullptr ? Game::ReadBe32(roots + 4 * static_cast<std::size_t>(i)) : 0;
}

uint32_t ModelBank_GetRoot(int32_t n) {
    return ModelBank_GetEntryValue(n, 0);
}

// The bank must have been loaded before, since this only looks it up. Null means that it is
// absent, has no root i, or that the build failed.
SceneNode* Model_CreateFromBank(Arena* arena, int32_t n, int32_t i) {
    auto* entry = static_cast<const std::uint8_t*>(ArchiveEntry_GetLoaded(ArchiveOf(ASSET_ARCHIVE_MODEL_BANKS), n));
    const std::uint32_t list = entry != nullptr ? ModelBank_GetEntryValue(n, i) : 0;
    if (list == 0) {
        return nullptr;
    }
    SceneNode* model = Geo_Build(arena, list);
    if (model != nullptr) {
        // Done only for a model that was built: its headers are cached from the same blob, and the
        // model is told which blob they come from.
        ModelHeaderCache_AddFromBlob(arena, entry);
        Model_SetHeaderSource(model, Game::PointerWord(entry));
    }
    return model;
}

SceneNode* Model_Create(Arena* arena, int32_t n) {
    return Model_CreateFromBank(arena, n, 0);
}

SceneNode* Model_CreateColoured(Arena* arena, int32_t n, uint32_t colour) {
    return Model_CreateColouredAt(arena, n, 0, colour);
}

// Gives the same result as Model_CreateColoured; no animation is started here.
SceneNode* Model_CreateAnimated(Arena* arena, int32_t bank, uint32_t colour) {
    return Model_CreateColouredAt(arena, bank, 0, colour);
}

SceneNode* Model_CreateColouredAt(Arena* arena, int32_t n, int32_t i, uint32_t colour) {
    SceneNode* model = Model_CreateFromBank(arena, n, i);
    // Colour 0 means no shift, and the model keeps the colours it was built with.
    if (model != nullptr && colour != 0) {
        Model_ApplyColourShift(model, colour);
    }
    return model;
}

// ---- 6. pictures ----------------------------------------------------------------------------------

void* Picture_Load(void* buffer, int32_t group, int32_t index) {
    // An installed hook is asked first. Its handled flag decides, not its result, so a handled
    // request may return null without falling back to the ROM.
    if (const auto build = Game_Application()->Enh_BuildMentorPicture) {
        int32_t handled = 0;
        void* picture = build(buffer, group, 0, &handled);
        if (handled != 0) {
            return picture;
        }
    }
    const AssetArchive* archive = ArchiveOf(ASSET_ARCHIVE_PICTURES);
    // Without the archive the caller's buffer comes back unread, so a non-null result does not
    // prove that a picture was loaded.
    if (archive == nullptr) {
        return buffer;
    }
    // Remembers who owns the buffer: one allocated here is freed again on failure, while a
    // caller's buffer remains the caller's, perhaps partly written.
    const bool own = buffer == nullptr;
    if (own && (buffer = Heap_Alloc(PICTURE_BYTES, 0)) == nullptr) {
        return nullptr;
    }
    if (ReadPicture(archive, group, index, static_cast<std::uint8_t*>(buffer))) {
        return buffer;
    }
    if (own) {
        Heap_Free(buffer);
    }
    return nullptr;
}

// Forgets the set and drops the saved callbacks without calling them or freeing any block.
void Assets_ResetForTests(void) {
    sCurrent = nullptr;
    for (ChainedCallback& c : sChained) {
        c = ChainedCallback{};
    }
    Game::ForgetResidentMessages();
    Game::ResetBitmapFontSelection();
}

} // extern "C"
