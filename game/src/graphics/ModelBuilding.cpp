// What the model loader's thread does with what it reads: archive entries through a work block,
// the host model header with its built parts, the colour shift of a model part's colour tables,
// and the part lists.
//
// Sections: ROM reads · archive loads · colour tables · model headers · part lists.

#include "game/graphics/ModelLoader.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "ModelLoading.h"

#include "game/core/Color.h"
#include "game/core/Dma.h"
#include "game/core/Fragments.h"
#include "game/graphics/GraphicsServices.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/graphics/Objects.h"
#include "game/core/RomLoader.h"
#include "game/graphics/SceneGraph.h"
#include "game/core/Segments.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Turns ROM ranges and archive entries into blocks in memory, then builds model headers, scene
// nodes and part lists from loaded blobs. A load reads into the caller's work block first,
// recognises the form by its leading tag, and puts the decoded, expanded or plain bytes in a
// buffer or arena through Output. The building steps read big-endian records out of the blobs and
// allocate their host counterparts from an arena. A load that fails returns null, and arena space
// taken for a failed decode is handed back. The read queue is kept between calls, separately for
// each thread.
constexpr std::uint32_t kJpegMargin = 256;
constexpr std::uint32_t kListHeadBytes = 32;
constexpr std::uint32_t kConsoleListRecordBytes = 8;
// A part list longer than this is taken as damaged.
constexpr std::uint32_t kMaxListRecords = 4096;

// While this is null, ModelReadRom takes the direct Dma_ReadRom path. A thread that wants queued
// reads has to set its own queue.
thread_local MessageQueue* tReadQueue = nullptr;

// 16 stays 16 and 17 becomes 32. The 64-bit type keeps a length just below 4 GiB from wrapping to
// 0.
std::uint64_t RoundUp16(std::uint64_t n) {
    return (n + 15) & ~std::uint64_t{15};
}

// A range that starts at ROM_OTHER_REGIONS_BASE or above is accepted whatever the image size;
// below that, its end must lie within the image. An end before the start is refused in both cases.
bool InImage(std::uint32_t start, std::uint32_t end) {
    return end >= start && (end <= Port_RomSize() || start >= ROM_OTHER_REGIONS_BASE);
}

// Where a load's output goes: the caller's destination of a known size or a new arena block.
class Output {
  public:
    Output(Arena* arena, void* destination, std::uint32_t destinationSize)
        : mArena(arena), mDestination(static_cast<std::uint8_t*>(destination)), mDestinationSize(destinationSize) {}

    // A caller's buffer takes precedence over the arena and must hold the full size asked for,
    // even if a decoder later writes less.
    std::uint8_t* Take(std::uint64_t size) {
        if (mDestination != nullptr) {
            if (size > mDestinationSize) {
                std::fprintf(stderr, "[model] an entry of %llu bytes does not fit its %u-byte buffer\n",
                             static_cast<unsigned long long>(size), mDestinationSize);
                return nullptr;
            }
            return mDestination;
        }
        if (mArena == nullptr || size > std::numeric_limits<std::uint32_t>::max()) {
            return nullptr;
        }
        // Noted before allocating, so that GiveBack also undoes any alignment padding.
        mUsedBefore = mArena->used;
        return static_cast<std::uint8_t*>(Arena_Alloc(mArena, static_cast<std::uint32_t>(size), 16));
    }

    // Call this only after Take has returned an arena block: until then mUsedBefore is 0, and the
    // whole arena would be marked unused. A caller's buffer needs no undoing.
    void GiveBack() {
        if (mDestination == nullptr && mArena != nullptr) {
            Arena_SetUsed(mArena, mUsedBefore);
        }
    }

    // Ends the arena right after the bytes really written: a block 0x100 past the base with 0x250
    // bytes used sets the mark to 0x350. The block must be the arena's newest, or later ones would
    // be cut off.
    void Trim(std::uint8_t* block, std::uint64_t used) {
        if (mDestination == nullptr && mArena != nullptr) {
            Arena_SetUsed(mArena, (block - mArena->base) + static_cast<std::int64_t>(used));
        }
    }

  private:
    Arena* mArena;
    std::uint8_t* mDestination;
    std::uint32_t mDestinationSize;
    std::int64_t mUsedBefore = 0;
};

// A console address inside game data as a host pointer, or null.
std::uint8_t* HostOf(std::uint32_t address) {
    // Results that fit in 32 bits are treated as not translated, so callers get null instead of a
    // pointer made from a console address.
    const std::uint64_t host = address != 0 ? Addr_ToHost(address) : 0;
    return host > 0xFFFFFFFFull ? reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(host)) : nullptr;
}

// Colours named by the user's image stay inside the blob that holds them.
bool FitsBlob(const std::uint8_t* p, std::uint64_t bytes) {
    // Memory outside any known blob has no end to compare with and passes; the limit applies to
    // blob data only.
    const std::uint8_t* end = Port::VblobEnd(p);
    return end == nullptr || (p <= end && static_cast<std::uint64_t>(end - p) >= bytes);
}

// The colours are changed in place and stay big-endian. A table that would run past its blob is
// skipped whole, not shifted in part.
void ShiftBe16(std::uint8_t* colours, std::uint32_t count, std::uint32_t v) {
    if (colours == nullptr || !FitsBlob(colours, std::uint64_t{count} * 2)) {
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* c = colours + 2 * i;
        const std::uint16_t shifted = Color_ShiftRgba5551(Game::ReadBe16(c), v);
        c[0] = static_cast<std::uint8_t>(shifted >> 8);
        c[1] = static_cast<std::uint8_t>(shifted);
    }
}

void ShiftBe32(std::uint8_t* colours, std::uint32_t count, std::uint32_t v) {
    if (colours == nullptr || !FitsBlob(colours, std::uint64_t{count} * 4)) {
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        Game::WriteBe32(colours + 4 * i, Color_ShiftRgba8888(Game::ReadBe32(colours + 4 * i), v));
    }
}

// Values go through memcpy, so the table needs no particular alignment. A null table or a count of
// 0 or less does nothing.
template <typename T, typename Shift>
void ShiftHost(void* colours, std::int32_t count, Shift shift) {
    auto* c = static_cast<std::uint8_t*>(colours);
    for (std::int32_t i = 0; c != nullptr && i < count; ++i) {
        T value;
        std::memcpy(&value, c + sizeof(T) * i, sizeof value);
        value = shift(value);
        std::memcpy(c + sizeof(T) * i, &value, sizeof value);
    }
}

void* HostPointerAt(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

std::int16_t HostCount(const std::uint8_t* p) {
    std::int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The type is tested before the cast, because other node types do not have the part's fields.
const SceneModelPart* AsPart(const SceneNode* node) {
    return node != nullptr && node->type == SCENE_MODEL_PART ? reinterpret_cast<const SceneModelPart*>(node)
                                                             : nullptr;
}

// One table inside a blob is enough for both to be read in the console layout. A part with neither
// table counts as host order, where the loops over its tables have nothing to do.
bool ConsoleOrder(const SceneModelPart* part) {
    return (part->textureTable != nullptr && Port_VblobContains(part->textureTable)) ||
           (part->paletteTable != nullptr && Port_VblobContains(part->paletteTable));
}

} // namespace

namespace Game {

// Affects the calling thread only; passing null returns it to direct reads.
void SetModelReadQueue(MessageQueue* queue) {
    tReadQueue = queue;
}

std::int32_t ModelReadRom(void* destination, std::uint32_t start, std::uint32_t end) {
    if (tReadQueue == nullptr) {
        return Dma_ReadRom(destination, start, end, 0);
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    // The position is 64-bit so that adding a piece near the top of the 32-bit range cannot wrap
    // and restart the loop.
    for (std::uint64_t at = start; at < end; at += DMA_PIECE_SIZE) {
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(DMA_PIECE_SIZE, end - at));
        if (Dma_QueueRomRead(0, out + (at - start), static_cast<std::uint32_t>(at), n, tReadQueue, 0) != 0) {
            std::fprintf(stderr, "[dma] system pool full\n");
            return -1;
        }
        // Takes one message per piece before queueing the next, so at most one read of this loop
        // is outstanding. The message's content is not looked at, so the queue should carry
        // nothing but these completions.
        Port_RecvMesg64(tReadQueue, nullptr, 1);
    }
    return 0;
}

} // namespace Game

extern "C" {

// ---- Archive loads --------------------------------------------------------------------------------

void* Archive_LoadRangeInto(Arena* arena, void* destination, uint32_t destinationSize, uint32_t start,
                            uint32_t end, void* work, uint32_t workSize) {
    // The work block must hold the length rounded up to 16: a 100-byte file needs 112 bytes,
    // because the tail is cleared up to there.
    if (work == nullptr || end < start || RoundUp16(end - start) > workSize || !InImage(start, end)) {
        return nullptr;
    }
    const std::uint32_t length = end - start;
    auto* staged = static_cast<std::uint8_t*>(work);
    if (Game::ModelReadRom(staged, start, end) != 0) {
        return nullptr;
    }
    // Bytes past a short file read as zeros, so they never make it look like another form.
    std::memset(staged + length, 0, RoundUp16(length) - length);
    Output out(arena, destination, destinationSize);
    if (length >= 16 && std::memcmp(staged, "PRESJPEG", 8) == 0) {
        // The header must be swapped before HostWord reads its stream offset and size. The 16-byte
        // minimum above ensures that both words were really read from the file.
        Rom_JpegSwapHeader(staged);
        const std::uint32_t streamOffset = Game::HostWord(staged, 8);
        // The margin is added in 64 bits so that a huge size is refused below instead of wrapping
        // to a small one. A stated size of 1000 reserves 1256 bytes.
        const std::uint64_t size = std::uint64_t{Game::HostWord(staged, 12)} + kJpegMargin;
        if (streamOffset >= length || size > std::numeric_limits<std::uint32_t>::max()) {
            return nullptr;
        }
        std::uint8_t* block = out.Take(size);
        if (block == nullptr) {
            return nullptr;
        }
        const std::uint32_t written = Rom_DecodeJpegStream(block, static_cast<std::uint32_t>(size),
                                                           staged + streamOffset, length - streamOffset);
        if (written == 0 || written > size) {
            std::fprintf(stderr, "[model] the JPEG picture at ROM 0x%X could not be decoded\n", start);
            out.GiveBack();
            return nullptr;
        }
        // Returns the unused part of the reservation, margin included, to the arena.
        out.Trim(block, written);
        return block;
    }
    if (length >= 24 && std::memcmp(staged, "PERS-SZP", 8) == 0) {
        Rom_PersSwapHeader(staged);
        // The expanded size comes from the file itself; it sizes the output block and also limits
        // what the expansion may write there.
        const std::uint32_t size = Game::HostWord(staged, 16);
        std::uint8_t* block = out.Take(size);
        if (block == nullptr) {
            return nullptr;
        }
        if (Rom_ExpandPersBounded(staged, length, block, size) != 0) {
            std::fprintf(stderr, "[model] the compressed file at ROM 0x%X could not be expanded\n", start);
            out.GiveBack();
            return nullptr;
        }
        return block;
    }
    // Plain files are copied with their zeroed tail, so a caller's buffer also needs the rounded
    // size: 112 bytes for a 100-byte file.
    std::uint8_t* block = out.Take(RoundUp16(length));
    if (block != nullptr) {
        std::memcpy(block, staged, RoundUp16(length));
    }
    return block;
}

void* Archive_LoadEntryInto(Arena* arena, void* destination, uint32_t destinationSize, AssetArchive* archive,
                            int32_t n, void* work, uint32_t workSize) {
    if (archive == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= archive->count) {
        return nullptr;
    }
    AssetArchiveEntry& e = archive->entries[n];
    // Entries of an embedded archive already lie in memory behind its header, so the result points
    // into the archive. The arena, destination and work block go unused, and the pointer lasts
    // only as long as the archive.
    if ((archive->flags & ASSET_ARCHIVE_EMBEDDED) != 0) {
        const std::uint64_t loaded = Heap_GetBlockSizeChecked(archive);
        if (loaded != 0 && std::uint64_t{e.offset} + e.size > loaded) {
            return nullptr;
        }
        return reinterpret_cast<std::uint8_t*>(archive) + e.offset;
    }
    // A cached entry is returned where it already lies, even when a destination was given. Callers
    // must therefore use the returned pointer and not assume that their buffer was filled.
    if ((archive->flags & ASSET_ARCHIVE_NO_REUSE) == 0 && e.handle != 0) {
        if (void* cached = Handle_Get(e.handle)) {
            return cached;
        }
    }
    // Summed in 64 bits so that an entry reaching past the 32-bit ROM range is refused instead of
    // wrapping to a low address.
    const std::uint64_t start = std::uint64_t{archive->romOffset} + e.offset;
    if (start + e.size > 0xFFFFFFFFull) {
        return nullptr;
    }
    // Binding may grow the arena beyond the loaded file, so the mark from before the load is what
    // releases both if binding fails.
    const std::int64_t usedBefore = arena != nullptr ? arena->used : 0;
    auto* data = static_cast<std::uint8_t*>(Archive_LoadRangeInto(arena, destination, destinationSize,
                                                                   static_cast<std::uint32_t>(start),
                                                                   static_cast<std::uint32_t>(start + e.size),
                                                                   work, workSize));
    if (data == nullptr) {
        return nullptr;
    }
    // Overlay blobs are bound where they were loaded, which only an arena can grow to their size
    // in memory.
    if (arena != nullptr && destination == nullptr && e.size >= 16 && std::memcmp(data + 8, "FRAGMENT", 8) == 0) {
        // The flag is raised for this one bind and cleared before the result is examined, so the
        // failure path cannot leave it set.
        gFragmentRelocate = 1;
        const std::int32_t bound = Fragment_BindInArena(arena, archive->defaultSlot, data);
        gFragmentRelocate = 0;
        if (bound != 0) {
            Arena_SetUsed(arena, usedBefore);
            return nullptr;
        }
    }
    // Only arena loads are registered for reuse. A handle to the caller's buffer would let later
    // loads return memory whose lifetime this code does not control.
    if (destination == nullptr) {
        e.handle = Handle_Register(data);
    }
    return data;
}

// ---- Colour tables --------------------------------------------------------------------------------

void Model_ApplyColourShift(SceneNode* model, uint32_t v) {
    // Shifts the colours in place, so a second call works on already shifted values. Console
    // tables use 12-byte texture and 8-byte palette entries with 32-bit addresses; host tables use
    // 16-byte entries for both, with 64-bit pointers at offset 8.
    const SceneModelPart* part = AsPart(model);
    if (part == nullptr) {
        return;
    }
    auto* textures = static_cast<std::uint8_t*>(part->textureTable);
    auto* palettes = static_cast<std::uint8_t*>(part->paletteTable);
    if (ConsoleOrder(part)) {
        for (std::uint32_t i = 0; textures != nullptr && i < part->firstByte; ++i) {
            const std::uint8_t* e = textures + 12 * i;
            const std::uint16_t count = Game::ReadBe16(e + 6);
            // A count with its top bit set is negative as a signed 16-bit value. Skipping it here
            // matches the host branch, which ignores counts of 0 or less.
            if (e[0] != 0 || (count & 0x8000) != 0 || count == 0) {
                continue;
            }
            std::uint8_t* colours = HostOf(Game::ReadBe32(e + 8));
            // Byte 1 gives the colour size: 2 means 16-bit colours and 3 means 32-bit ones.
            // Textures with another value keep their data unchanged.
            if (e[1] == 2) {
                ShiftBe16(colours, count, v);
            } else if (e[1] == 3) {
                ShiftBe32(colours, count, v);
            }
        }
        for (std::uint32_t i = 0; palettes != nullptr && i < part->secondByte; ++i) {
            const std::uint8_t* e = palettes + 8 * i;
            const std::uint32_t count = Game::ReadBe32(e);
            if ((count & 0x80000000u) == 0 && count != 0) {
                ShiftBe16(HostOf(Game::ReadBe32(e + 4)), count, v);
            }
        }
        return;
    }
    for (std::uint32_t i = 0; textures != nullptr && i < part->firstByte; ++i) {
        const std::uint8_t* e = textures + 16 * i;
        const std::int16_t count = HostCount(e + 2);
        void* colours = HostPointerAt(e + 8);
        if (e[0] != 0 || count <= 0 || colours == nullptr) {
            continue;
        }
        if (e[1] == 2) {
            ShiftHost<std::uint16_t>(colours, count, [v](std::uint16_t c) { return Color_ShiftRgba5551(c, v); });
        } else if (e[1] == 3) {
            ShiftHost<std::uint32_t>(colours, count, [v](std::uint32_t c) { return Color_ShiftRgba8888(c, v); });
        }
    }
    for (std::uint32_t i = 0; palettes != nullptr && i < part->secondByte; ++i) {
        const std::uint8_t* e = palettes + 16 * i;
        const std::int16_t count = HostCount(e + 4);
        if (count > 0) {
            ShiftHost<std::uint16_t>(HostPointerAt(e + 8), count,
                                     [v](std::uint16_t c) { return Color_ShiftRgba5551(c, v); });
        }
    }
}

// Returns the lowest colour address among the part's textures and palettes, whatever their format
// or count, or null if none is set. The layouts match those in Model_ApplyColourShift, so a change
// to an entry's size or offsets has to be made in both.
void* Model_FindColourData(SceneNode* model) {
    const SceneModelPart* part = AsPart(model);
    if (part == nullptr) {
        return nullptr;
    }
    const auto* textures = static_cast<const std::uint8_t*>(part->textureTable);
    const auto* palettes = static_cast<const std::uint8_t*>(part->paletteTable);
    if (ConsoleOrder(part)) {
        std::uint32_t lowest = 0;
        // Console addresses are compared as plain numbers and only the lowest is translated. Zero
        // means no data: 0x300, 0 and 0x100 give 0x100.
        const auto consider = [&lowest](std::uint32_t a) {
            if (a != 0 && (lowest == 0 || a < lowest)) {
                lowest = a;
            }
        };
        for (std::uint32_t i = 0; textures != nullptr && i < part->firstByte; ++i) {
            consider(Game::ReadBe32(textures + 12 * i + 8));
        }
        for (std::uint32_t i = 0; palettes != nullptr && i < part->secondByte; ++i) {
            consider(Game::ReadBe32(palettes + 8 * i + 4));
        }
        return HostOf(lowest);
    }
    std::uint8_t* lowest = nullptr;
    const auto consider = [&lowest](void* p) {
        auto* b = static_cast<std::uint8_t*>(p);
        if (b != nullptr && (lowest == nullptr || b < lowest)) {
            lowest = b;
        }
    };
    for (std::uint32_t i = 0; textures != nullptr && i < part->firstByte; ++i) {
        consider(HostPointerAt(textures + 16 * i + 8));
    }
    for (std::uint32_t i = 0; palettes != nullptr && i < part->secondByte; ++i) {
        consider(HostPointerAt(palettes + 16 * i + 8));
    }
    return lowest;
}

// ---- Model headers --------------------------------------------------------------------------------

ModelHeader* ModelHeader_Build(Arena* arena, uint8_t* blob, uint32_t colour, int32_t buffer, int32_t variant) {
    // The shared builder fills id, counts, animation lists and source, and caches the header.
    ModelHeader* h = ModelHeaderCache_AddFromBlob(arena, blob);
    if (h == nullptr) {
        return nullptr;
    }
    const std::uint8_t* rom = HostOf(Model_FindHeaderAddress(blob));
    // Byte 3 of the console header is the part count, and the word at offset 8 is the address of a
    // list of 32-bit part addresses.
    h->partCount = rom[3];
    const std::uint8_t* addresses = HostOf(Game::ReadBe32(rom + 8));
    if (h->partCount != 0 && addresses != nullptr) {
        // Each slot holds a 64-bit host pointer, so 3 parts take 24 bytes where the console list
        // takes 12.
        h->parts = static_cast<SceneNode**>(Arena_Alloc(arena, h->partCount * 8u, 8));
    }
    for (std::uint32_t i = 0; h->parts != nullptr && i < h->partCount; ++i) {
        SceneNode* node = Geo_Build(arena, Game::ReadBe32(addresses + 4 * i));
        if (node != nullptr && node->type == SCENE_MODEL_PART) {
            Model_SetHeaderSource(node, Game::PointerWord(blob));
            if (colour != 0) {
                Model_ApplyColourShift(node, colour);
            }
        }
        // Stored even when the node is null or of another type, so that parts[i] keeps matching
        // entry i of the console list. Readers must allow for null slots.
        h->parts[i] = node;
    }
    // The top bit records the variant and the low four bits the buffer: variant 1 with buffer 2
    // gives 0x82. Higher bits of the buffer number are dropped.
    h->buffer = static_cast<std::uint8_t>((variant != 0 ? 0x80 : 0) | (buffer & 0xF));
    return h;
}

// ---- Part lists -----------------------------------------------------------------------------------

ModelListRecord* ModelList_CopyRecords(Arena* arena, const uint8_t* consoleRecords) {
    if (consoleRecords == nullptr) {
        return nullptr;
    }
    std::uint32_t count = 0;
    // A kind byte of 0 ends the list. At most 4095 records before that end are accepted; reaching
    // 4096 without one yields null.
    while (count < kMaxListRecords && consoleRecords[kConsoleListRecordBytes * count] != 0) {
        ++count;
    }
    if (count == kMaxListRecords) {
        return nullptr;
    }
    auto* records = static_cast<ModelListRecord*>(Arena_Alloc(arena, (count + 1) * sizeof(ModelListRecord), 8));
    // The bound includes the ending record, for which the extra slot was allocated.
    // ModelList_BuildRecords depends on it to stop.
    for (std::uint32_t i = 0; records != nullptr && i <= count; ++i) {
        const std::uint8_t* c = consoleRecords + kConsoleListRecordBytes * i;
        // Bytes 03 01 00 10 80 20 00 00 become kind 3, then 1, 0x0010, 0 and the address
        // 0x80200000.
        records[i] = ModelListRecord{c[0], c[1], Game::ReadBe16(c + 2), 0, Game::ReadBe32(c + 4)};
    }
    return records;
}

// Run this once per list: it replaces the console address of each kind 3 record with a host
// pointer, which a second pass would cut to 32 bits and take for a console address. Other kinds
// keep their address.
void ModelList_BuildRecords(Arena* arena, ModelListRecord* records) {
    for (ModelListRecord* r = records; r != nullptr && r->kind != 0; ++r) {
        if (r->kind == 3) {
            r->address = Game::PointerWord(Geo_Build(arena, static_cast<std::uint32_t>(r->address)));
        }
    }
}

} // extern "C"

namespace Game {

// The host records of a loaded part-list entry (its records start after the head).
ModelListRecord* ModelListFromEntry(Arena* arena, const std::uint8_t* entry) {
    // The head is skipped only for a real entry, so null stays null through both calls and comes
    // back as the result.
    ModelListRecord* records = ModelList_CopyRecords(arena, entry != nullptr ? entry + kListHeadBytes : nullptr);
    ModelList_BuildRecords(arena, records);
    return records;
}

} // namespace Game
