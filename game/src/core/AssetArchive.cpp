// Asset archives: opening in the three modes and loading their entries on demand.

#include "game/core/AssetArchive.h"

#include "BigEndian.h"
#include "RomLoading.h"

#include "game/core/Fragments.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/RomLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The loaded bytes are used directly as these structs, so both sizes must match the layout in the
// ROM. A field added to either would shift each entry after it.
static_assert(sizeof(AssetArchive) == 16, "the header is 16 bytes, the table follows");
static_assert(sizeof(AssetArchiveEntry) == 16, "entries are 16 bytes");

constexpr std::uint32_t kHeaderBytes = sizeof(AssetArchive);
constexpr std::uint32_t kEntryBytes = sizeof(AssetArchiveEntry);
// Enough for the header, whose last word at byte 12 is the entry count, and one entry.
constexpr std::uint32_t kFirstLoad = 32;
// Ends of ranges are summed in 64 bits and held against this limit before they are narrowed to the
// 32 bits the loader takes.
constexpr std::uint64_t kRomLimit = std::numeric_limits<std::uint32_t>::max();

// Computed in 64 bits because the count is unchecked: 0x10000000 entries would wrap to a table of
// 16 bytes in 32-bit arithmetic and pass the length checks.
std::uint64_t TableBytes(std::uint32_t count) {
    return kHeaderBytes + std::uint64_t{count} * kEntryBytes;
}

// Converts the big-endian header and table in place: two halfwords first, then whole words from
// byte 4 on. With 3 entries the table is 64 bytes and the last word converted is at 60. The count
// is a parameter because its own word at 12 is converted too. Run it once per loaded table.
void SwapTable(std::uint8_t* archive, std::uint32_t count) {
    const std::uint16_t flags = Game::ReadBe16(archive);
    const std::uint16_t slot = Game::ReadBe16(archive + 2);
    std::memcpy(archive, &flags, 2);
    std::memcpy(archive + 2, &slot, 2);
    for (std::uint64_t offset = 4; offset < TableBytes(count); offset += 4) {
        Game::SwapWordInPlace(archive, offset);
    }
}

// The count comes from the user's image: a table longer than what was loaded is refused before it
// is converted in place.
AssetArchive* Adopt(const Game::LoadedFile& file, std::uint32_t romOffset) {
    // The length test comes first, since the count at byte 12 can be read only from a complete
    // header.
    if (file.length < kHeaderBytes || TableBytes(Game::ReadBe32(file.data + 12)) > file.length) {
        std::fprintf(stderr, "[rom] the archive at ROM 0x%X is refused: its table does not fit it\n",
                     romOffset);
        // The loaded block belongs to this function from the call on, so a refusal has to release
        // it.
        Heap_Free(file.data);
        return nullptr;
    }
    SwapTable(file.data, Game::ReadBe32(file.data + 12));
    auto* archive = reinterpret_cast<AssetArchive*>(file.data);
    // Written after the conversion, which would otherwise change this header word as well. Later
    // loads add entry offsets to it.
    archive->romOffset = romOffset;
    return archive;
}

// Loads the table without its entries, in two reads: a short one to learn the count, then one of
// the exact length. With 10 entries the second read is 176 bytes. The first block is freed before
// the second is requested.
AssetArchive* OpenTable(std::uint32_t romOffset, std::int32_t side) {
    if (romOffset > kRomLimit - kFirstLoad) {
        return nullptr;
    }
    const Game::LoadedFile first = Game::LoadRomFile(nullptr, romOffset, romOffset + kFirstLoad, side);
    if (first.data == nullptr) {
        return nullptr;
    }
    // A read too short for a header counts as no entries, and Adopt then judges the second read by
    // its own length.
    const std::uint32_t count = first.length >= kHeaderBytes ? Game::ReadBe32(first.data + 12) : 0;
    Heap_Free(first.data);
    const std::uint64_t bytes = TableBytes(count);
    if (bytes > kRomLimit - romOffset) {
        std::fprintf(stderr, "[rom] the archive at ROM 0x%X is refused: its table does not fit the ROM\n",
                     romOffset);
        return nullptr;
    }
    const auto end = static_cast<std::uint32_t>(romOffset + bytes);
    return Adopt(Game::LoadRomFile(nullptr, romOffset, end, side), romOffset);
}

} // namespace

extern "C" {

// Mode 0 loads everything from romOffset to romEnd and ignores noReuse. Modes 1 and 2 load just
// the table, ignore romEnd and leave the entries to AssetArchive_GetEntry. The result is a heap
// block to be released with AssetArchive_Close, or null on failure.
AssetArchive* AssetArchive_Open(uint32_t romOffset, uint32_t romEnd, int32_t mode, int32_t noReuse) {
    AssetArchive* archive = nullptr;
    switch (mode) {
    case 0: {
        const Game::LoadedFile file = Game::LoadRomFile(nullptr, romOffset, romEnd, 0);
        if (file.data == nullptr || (archive = Adopt(file, romOffset)) == nullptr) {
            return nullptr;
        }
        archive->flags |= ASSET_ARCHIVE_EMBEDDED;
        return archive;
    }
    case 1:
    case 2:
        // Mode 1 asks for heap side 0 and mode 2 for side 1.
        archive = OpenTable(romOffset, mode - 1);
        if (archive == nullptr) {
            return nullptr;
        }
        if (mode == 1) {
            archive->flags |= ASSET_ARCHIVE_TABLE_ON_SIDE0;
        }
        if (noReuse == 1) {
            archive->flags |= ASSET_ARCHIVE_NO_REUSE;
        }
        return archive;
    default:
        return nullptr;
    }
}

// Frees the one block of the archive. Entries of an embedded archive lie inside it, so their
// pointers end here; entries loaded one by one are separate blocks and are not released.
void AssetArchive_Close(AssetArchive* archive) {
    Heap_Free(archive);
}

// Returns entry n by one of three routes: a pointer into an embedded archive, the block of an
// earlier load found by its handle, or a new load into the arena, or the heap when arena is null.
void* AssetArchive_GetEntry(Arena* arena, AssetArchive* archive, uint32_t n) {
    if (archive == nullptr || n >= archive->count) {
        return nullptr;
    }
    AssetArchiveEntry& e = archive->entries[n];
    if ((archive->flags & ASSET_ARCHIVE_EMBEDDED) != 0) {
        // A size of 0 gives nothing to compare with, so the range check is skipped then.
        const std::uint64_t loaded = Heap_GetBlockSizeChecked(archive);
        if (loaded != 0 && std::uint64_t{e.offset} + e.size > loaded) {
            std::fprintf(stderr, "[rom] entry %u of the archive at ROM 0x%X lies past it\n", n,
                         archive->romOffset);
            return nullptr;
        }
        return reinterpret_cast<std::uint8_t*>(archive) + e.offset;
    }
    // A reused entry stays where it was first loaded; the arena passed now plays no part.
    if ((archive->flags & ASSET_ARCHIVE_NO_REUSE) == 0 && e.handle != 0) {
        return Handle_Get(e.handle);
    }
    const std::uint64_t start = std::uint64_t{archive->romOffset} + e.offset;
    if (start + e.size > kRomLimit) {
        std::fprintf(stderr, "[rom] entry %u of the archive at ROM 0x%X lies past the ROM\n", n,
                     archive->romOffset);
        return nullptr;
    }
    // Remembered so that a failed bind can give back what the load took from the arena.
    const std::int64_t usedBefore = arena != nullptr ? arena->used : 0;
    const Game::LoadedFile file = Game::LoadRomFile(arena, static_cast<std::uint32_t>(start),
                                                    static_cast<std::uint32_t>(start + e.size), 0);
    if (file.data == nullptr) {
        return nullptr;
    }
    // An entry tagged at bytes 8 to 15 is a fragment and has to be bound before it is handed out.
    // The length test keeps the comparison inside the block.
    if (file.length >= 16 && std::memcmp(file.data + 8, "FRAGMENT", 8) == 0) {
        gFragmentRelocate = 1;
        const std::int32_t bound = arena != nullptr
                                       ? Fragment_BindInArena(arena, archive->defaultSlot, file.data)
                                       : Fragment_Bind(archive->defaultSlot, file.data);
        // Lowered before the result is looked at, so that the failure path cannot leave the global
        // flag raised.
        gFragmentRelocate = 0;
        if (bound != 0) {
            if (arena != nullptr) {
                Arena_SetUsed(arena, usedBefore);
            } else {
                Heap_Free(file.data);
            }
            return nullptr;
        }
    }
    // Done under the no-reuse flag too. Each new load then replaces the handle, and
    // AssetArchive_GetLoadedEntry finds the latest one.
    e.handle = Handle_Register(file.data);
    return file.data;
}

void* AssetArchive_LoadEntry(AssetArchive* archive, uint32_t n) {
    return AssetArchive_GetEntry(nullptr, archive, n);
}

void* AssetArchive_LoadEntryInArena(Arena* arena, AssetArchive* archive, uint32_t n) {
    return AssetArchive_GetEntry(arena, archive, n);
}

// For a table that is still big-endian in memory. Archives from AssetArchive_Open are converted
// already, and the whole table must be present, as no length is checked here.
void AssetArchive_SwapHeader(AssetArchive* archive) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(archive);
    SwapTable(bytes, Game::ReadBe32(bytes + 12));
}

// Loads a plain range relative to the archive's ROM offset. Unlike an entry it gets no handle and
// no fragment binding, so a second call loads it again.
void* AssetArchive_LoadRange(Arena* arena, const AssetArchive* archive, const AssetArchiveRange* range) {
    const std::uint64_t start = std::uint64_t{archive->romOffset} + range->offset;
    if (start + range->size > kRomLimit) {
        return nullptr;
    }
    const auto romStart = static_cast<std::uint32_t>(start);
    const auto romEnd = static_cast<std::uint32_t>(start + range->size);
    return arena != nullptr ? Rom_LoadFileToArena(arena, romStart, romEnd)
                            : Rom_LoadFile(romStart, romEnd, 0, 0);
}

// Looks an entry up without ever starting a load.
void* AssetArchive_GetLoadedEntry(const AssetArchive* archive, uint32_t n) {
    if (archive == nullptr || n >= archive->count) {
        return nullptr;
    }
    const AssetArchiveEntry& e = archive->entries[n];
    if ((archive->flags & ASSET_ARCHIVE_EMBEDDED) != 0) {
        return const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(archive)) + e.offset;
    }
    return Handle_Get(e.handle);
}

} // extern "C"
