// The model loader: the model system's archives and work blocks, the loader records, the requests
// a game thread sends, the model-loader thread that serves them, and the answers that change the
// loader record in the requesting thread.
//
// Sections: the model system · loader records · requests · the thread · answers · loading at once
// · part-list requests.

#include "game/graphics/ModelLoader.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "ModelLoading.h"

#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/graphics/ModelOverlay.h"
#include "game/graphics/Objects.h"
#include "game/core/RomAssetTable.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Entries before the first -1 count; what follows it is ignored. The initial {-1} is therefore an
// empty list, and the zeros the compiler fills in behind it never match species 0. When adding
// species, write a new -1 after the last one unless the array is full.
int16_t gModelAlwaysReloadList[MODEL_ALWAYS_RELOAD_CAPACITY] = {-1};

namespace {

constexpr std::uint32_t kFpuControl = 0x01000C01u;
// Eight requests can wait in the thread's queue. SendToThread sends with the blocking flag, so a
// ninth sender sleeps until the thread takes one.
constexpr std::int32_t kRequestCapacity = 8;
constexpr std::uint32_t kModelAsset = 6;
constexpr std::uint32_t kListAsset = 5;
constexpr std::uint32_t kCurveAsset = 7;
constexpr std::uint32_t kColourAsset = 14;
constexpr std::uint32_t kEntryAsset = 8;
constexpr std::int32_t kSpecialCapacityA = 0x1E000;
constexpr std::int32_t kSpecialCapacityB = 0x9800;
// Enough of a curve sub-archive's head to read its entry count, which lies 12 bytes in.
constexpr std::uint32_t kSubArchiveHead = 32;
constexpr std::uint32_t kAnimRecordBytes = 28;

// A part-list request's progress, as bits of AnimRequest::state. The usual polled course is 0x80
// after AnimRequest_Set, 0xC0 once AnimRequest_Advance has sent it, and 0x10 when AnimRequest_Poll
// has taken the answer. The to-send bit stays set while the request is under way; the sent bit is
// what stops a second send.
enum : std::uint8_t {
    kAnimToSend = 0x80,
    kAnimSent = 0x40,
    kAnimWaitAtOnce = 0x20,
    kAnimReady = 0x10,
};

// Archives and unpacking blocks shared by all loaders. The loader thread unpacks through work
// alone, one request at a time, so it needs no lock; the functions that load in the caller's
// thread use work2 when it exists. A null archive means its ROM asset was absent or could not be
// opened, or that its init call has not run yet.
struct ModelSystem {
    AssetArchive* models = nullptr;
    AssetArchive* lists = nullptr;
    AssetArchive* curves = nullptr;
    AssetArchive* colours = nullptr;
    AssetArchive* entries = nullptr;
    std::uint8_t* work = nullptr;
    std::uint8_t* work2 = nullptr;
};

// Everything the loader thread owns. Its queues point at the cells beside them, so the record has
// to stay at one address for as long as the thread runs.
struct LoaderThread {
    ThreadRecord thread{};
    MessageQueue requests{};
    std::uint64_t requestCells[kRequestCapacity]{};
    // The thread's own ROM reads are answered here.
    MessageQueue reads{};
    std::uint64_t readCell = 0;
    bool started = false;
};

ModelSystem sSystem;
LoaderThread sThread;

// An offset of 0 means the ROM has no such asset and gives null without a message; a failed open
// is reported and gives null too.
AssetArchive* OpenAsset(std::uint32_t asset) {
    const std::uint32_t offset = RomAssetTable_GetOffset(asset);
    if (offset == 0) {
        return nullptr;
    }
    // Entries are loaded again at every request: a loaded copy lives in a loader buffer that the
    // next load reuses.
    AssetArchive* archive = AssetArchive_Open(offset, 0, 2, 1);
    if (archive == nullptr) {
        std::fprintf(stderr, "[model] the archive of ROM asset %u could not be opened\n", asset);
    }
    return archive;
}

std::uint64_t AsMessage(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Rounds up to a multiple of 1024: 1024 stays 1024, and 1025 becomes 2048. The sum is made in 64
// bits so that adding 1023 cannot overflow.
std::int32_t RoundUp1024(std::int64_t n) {
    return static_cast<std::int32_t>((n + 1023) & ~std::int64_t{1023});
}

// Allocates a cleared request from the system pool, or gives null when there is no room. The
// request belongs to whoever holds the message: the sender, then the thread, then the requester
// again, where ModelLoader_Finish frees it.
ModelRequest* NewRequest(std::uint16_t type, MessageQueue* answer) {
    auto* r = static_cast<ModelRequest*>(Pool_AllocSystem(sizeof(ModelRequest)));
    if (r != nullptr) {
        *r = ModelRequest{};
        r->type = type;
        r->answerQueue = answer;
    }
    return r;
}

void SendToThread(ModelRequest* request) {
    port_osSendMesg(&sThread.requests, AsMessage(request), 1);
}

// Reads model m's curve sub-archive head and table into the arena as a host-order archive.
AssetArchive* OpenCurveArchive(Arena* arena, std::uint32_t m) {
    AssetArchive* curves = sSystem.curves;
    if (curves == nullptr || m >= curves->count) {
        return nullptr;
    }
    // Sums are made in 64 bits because offsets come from the ROM image; a 32-bit sum could wrap
    // round and pass the range test below.
    const std::uint64_t at64 = std::uint64_t{curves->romOffset} + curves->entries[m].offset;
    if (at64 + kSubArchiveHead > 0xFFFFFFFFull) {
        return nullptr;
    }
    const auto at = static_cast<std::uint32_t>(at64);
    // The table's length depends on the count in the head, so the head is first read into a small
    // pool block. That block is given back before any of the later exits.
    auto* bounce = static_cast<std::uint8_t*>(Pool_AllocSystem(kSubArchiveHead));
    if (bounce == nullptr) {
        return nullptr;
    }
    std::uint32_t count = 0;
    const bool read = Game::ModelReadRom(bounce, at, at + kSubArchiveHead) == 0;
    if (read) {
        count = Game::ReadBe32(bounce + 12);
    }
    Pool_FreeSystem(bounce);
    // The table takes a 16-byte header and 16 bytes for each entry, so a count of 3 gives 64
    // bytes. The count is unchecked ROM data: it is held against the arena's capacity before
    // anything is allocated with it.
    const std::uint64_t bytes = std::uint64_t{count} * 16 + 16;
    if (!read || bytes > static_cast<std::uint64_t>(arena->capacity) || at64 + bytes > 0xFFFFFFFFull) {
        return nullptr;
    }
    // The header is read a second time here, together with its entries, so that both lie in one
    // block that can serve as an AssetArchive. The block lives in the loader's curve area and goes
    // when that area is next initialised.
    auto* table = static_cast<std::uint8_t*>(Arena_Alloc(arena, static_cast<std::uint32_t>(bytes), 16));
    if (table == nullptr || Game::ModelReadRom(table, at, static_cast<std::uint32_t>(at + bytes)) != 0) {
        return nullptr;
    }
    auto* archive = reinterpret_cast<AssetArchive*>(table);
    // ROM data is big-endian; the header fields can be used only after this swap. The ROM offset
    // is set afterwards, so that entry offsets count from this sub-archive and not from the outer
    // archive.
    AssetArchive_SwapHeader(archive);
    archive->romOffset = at;
    archive->flags |= ASSET_ARCHIVE_TABLE_ON_SIDE0 | ASSET_ARCHIVE_NO_REUSE;
    return archive;
}

// Loads one curve entry behind the sub-archive's table in the same arena and returns its record,
// or null when any step fails. The first word of the entry is the record's offset within it.
void* LoadCurveRecord(ModelRequest* r, Arena* arena) {
    AssetArchive* archive = OpenCurveArchive(arena, r->id);
    if (archive == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<std::uint8_t*>(
        Archive_LoadEntryInto(arena, nullptr, 0, archive, r->value, sSystem.work, MODEL_WORK_BLOCK_SIZE));
    if (block == nullptr) {
        return nullptr;
    }
    const auto* areaEnd = static_cast<std::uint8_t*>(r->buffer) + r->capacity;
    // The blob window runs from the entry to the end of the whole area, not just to the end of the
    // entry.
    const auto span = static_cast<std::uint32_t>(areaEnd - block);
    const std::uint32_t loaded = archive->entries[r->value].size;
    const std::uint32_t e = Port_VblobAlloc(block, span, 0);
    const std::uint32_t offset = Game::ReadBe32(block);
    // The size test has to come before the subtraction, which would wrap for entries under 28
    // bytes. With 0x100 bytes loaded, the last offset accepted is 0x100 - 0x1C = 0xE4, which
    // leaves exactly one whole record.
    if (e == 0 || loaded < kAnimRecordBytes || offset > loaded - kAnimRecordBytes) {
        return nullptr;
    }
    std::uint8_t* record = block + offset;
    // The tables are offsets inside the block: moved into its blob window they resolve there.
    for (std::size_t t = 12; t < kAnimRecordBytes; t += 4) {
        // Changes the words at 12, 16, 20 and 24 and keeps them big-endian. The step must be done
        // once for each loaded copy: a second pass would add the window's base again.
        Game::WriteBe32(record + t, Game::ReadBe32(record + t) + e);
    }
    return record;
}

// Sets up an arena at the start of the curve area and loads into it. A missing area, or one no
// larger than the Arena record itself, gives a null result and leaves capacity as it was sent.
void ServeCurve(ModelRequest* r) {
    r->result = nullptr;
    Arena* arena = nullptr;
    if (r->buffer != nullptr && r->capacity > static_cast<std::int32_t>(sizeof(Arena))) {
        Arena_Init(r->buffer, static_cast<std::uint32_t>(r->capacity));
        arena = static_cast<Arena*>(r->buffer);
        r->result = LoadCurveRecord(r, arena);
    }
    if (r->result == nullptr) {
        std::fprintf(stderr, "[animation-load] curve %d of model %d did not fit in %d bytes\n", r->value, r->id,
                     r->capacity);
    }
    if (arena != nullptr) {
        // The capacity field works both ways: the area's size on the way in, the bytes taken on
        // the way back. ModelLoader_Finish copies it to curveSize.
        r->capacity = RoundUp1024(arena->used + 48);
    }
}

// Serves requests one by one in the order they were sent. It works on the request alone and never
// touches a ModelLoader; the requesting thread changes that record when it takes the answer, which
// is why pending and the buffer fields need no lock. Keep new request types to the same rule.
void ModelLoader_Thread(void*) {
    Port_SetFpuControl(kFpuControl);
    Game::SetModelReadQueue(&sThread.reads);
    for (;;) {
        std::uint64_t message = 0;
        Port_RecvMesg64(&sThread.requests, &message, 1);
        auto* r = reinterpret_cast<ModelRequest*>(static_cast<std::uintptr_t>(message));
        // A null message is the signal to end, sent by ModelLoader_StopThreadForTests.
        if (r == nullptr) {
            return;
        }
        switch (r->type) {
        case MODEL_REQUEST_MODEL:
            ModelLoader_LoadModel(r);
            break;
        case MODEL_REQUEST_LIST:
            ModelLoader_LoadList(r);
            break;
        case MODEL_REQUEST_CURVE:
            ModelLoader_LoadCurve(r);
            break;
        case MODEL_REQUEST_ENTRY:
            r->result = Archive_LoadEntryInto(nullptr, r->buffer, static_cast<std::uint32_t>(r->capacity),
                                              sSystem.entries, r->id, sSystem.work, MODEL_WORK_BLOCK_SIZE);
            break;
        // An unknown type is still answered below, so its sender does not wait for good.
        default:
            break;
        }
        if (r->answerQueue != nullptr) {
            // Once this is sent the requester may free the request at any moment, so nothing may
            // read r after it.
            port_osSendMesg(r->answerQueue, AsMessage(r), 1);
        }
    }
}

// A variant-1 model takes the species' colours from the colour archive over its own.
void CopyAlternateColours(ModelLoader* loader, const ModelRequest* r) {
    AssetArchive* colours = sSystem.colours;
    ModelHeader* h = loader->currentModel;
    // Without a usable archive, a first part or an entry for this species, the model keeps its own
    // colours.
    if (colours == nullptr || h == nullptr || h->parts == nullptr || h->partCount == 0 || r->id >= colours->count ||
        (colours->flags & ASSET_ARCHIVE_EMBEDDED) != 0 || AssetArchive_GetLoadedEntry(colours, r->id) != nullptr) {
        return;
    }
    auto* target = static_cast<std::uint8_t*>(Model_FindColourData(h->parts[0]));
    const std::uint8_t* buffer = r->value < 2 ? loader->modelBuffers[r->value] : nullptr;
    const AssetArchiveEntry& e = colours->entries[r->id];
    const std::uint64_t start = std::uint64_t{colours->romOffset} + e.offset;
    // The entry's size comes from the user's image: it must stay inside the model's buffer.
    if (target == nullptr || buffer == nullptr || target < buffer ||
        static_cast<std::uint64_t>(target - buffer) + e.size > static_cast<std::uint64_t>(loader->capacity) ||
        start + e.size > 0xFFFFFFFFull) {
        return;
    }
    Game::ModelReadRom(target, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + e.size));
}

// Takes one answer from the given queue and applies it. With block 0 it returns at once when the
// queue is empty; with 1 it sleeps until an answer comes, so it must only be used when a request
// is pending. A return of 1 means an answer was handled, not that the load succeeded.
std::int32_t TakeAnswer(ModelLoader* loader, std::int32_t queue, std::int32_t block) {
    if (loader == nullptr) {
        return 0;
    }
    std::uint64_t message = 0;
    if (Port_RecvMesg64(&loader->answers[queue].queue, &message, block) != 0) {
        return 0;
    }
    return ModelLoader_Finish(loader, reinterpret_cast<ModelRequest*>(static_cast<std::uintptr_t>(message)));
}

} // namespace

extern "C" {

// ---- The model system -----------------------------------------------------------------------------

void Model_InitSystem(void) {
    sSystem.models = OpenAsset(kModelAsset);
    sSystem.lists = OpenAsset(kListAsset);
    sSystem.curves = OpenAsset(kCurveAsset);
    sSystem.colours = OpenAsset(kColourAsset);
    // The entry archive stays closed until Model_InitSystem2. That call must come after this one,
    // which would otherwise drop the archive it opened.
    sSystem.entries = nullptr;
    sSystem.work = static_cast<std::uint8_t*>(Heap_Alloc(MODEL_WORK_BLOCK_SIZE, 1));
    if (sSystem.work == nullptr) {
        std::fprintf(stderr, "[model] no room for the model loader's work block\n");
    }
    ModelOverlay_Load();
}

void Model_InitSystem2(void) {
    sSystem.entries = OpenAsset(kEntryAsset);
    sSystem.work2 = static_cast<std::uint8_t*>(Heap_Alloc(MODEL_WORK_BLOCK_SIZE, 1));
}

// Both queues must exist before the thread starts, since it waits on the request queue straight
// away and gives the other to the ROM reader. Call this before the first request that has to go to
// the thread.
void ModelLoader_StartThread(void) {
    port_osCreateMesgQueue(&sThread.requests, sThread.requestCells, kRequestCapacity);
    port_osCreateMesgQueue(&sThread.reads, &sThread.readCell, 1);
    port_osCreateThread(&sThread.thread, MODEL_LOADER_THREAD_ID, ModelLoader_Thread, nullptr, nullptr,
                        MODEL_LOADER_THREAD_PRIORITY);
    sThread.started = true;
    port_osStartThread(&sThread.thread);
}

int32_t ModelLoader_IsThreadRunning(void) {
    return sThread.started ? 1 : 0;
}

// Queues the end signal behind any requests already waiting, which are served first. It does not
// wait for the thread to end.
void ModelLoader_StopThreadForTests(void) {
    if (sThread.started) {
        port_osSendMesg(&sThread.requests, 0, 1);
        sThread.started = false;
    }
}

// Forgets the archives and work blocks without freeing them. Writing -1 to the first slot is
// enough to empty the reload list.
void Model_ResetForTests(void) {
    sSystem = ModelSystem{};
    sThread.started = false;
    gModelAlwaysReloadList[0] = -1;
}

// Searches up to the first -1, or through the whole array when it is full and has none. With {25,
// -1, 7} species 25 is found and 7 is not.
int32_t Species_IsAlwaysReloaded(int32_t species) {
    for (const std::int16_t s : gModelAlwaysReloadList) {
        if (s == -1) {
            return 0;
        }
        if (s == species) {
            return 1;
        }
    }
    return 0;
}

// ---- Loader records -------------------------------------------------------------------------------

void ModelLoader_InitInPlace(ModelLoader* loader, int32_t flags, int32_t capacity) {
    std::memset(static_cast<void*>(loader), 0, sizeof *loader);
    loader->flags = static_cast<std::uint8_t>(flags);
    loader->capacity = capacity;
    // Two cells are plenty, as the pending bits let only one request of each kind be out at a
    // time.
    for (ModelAnswerQueue& q : loader->answers) {
        port_osCreateMesgQueue(&q.queue, q.messages, 2);
    }
}

// Takes only the buffers the flags ask for. The double flag adds a second model buffer and a
// second entry buffer, so that new data can load beside what is in use; the list buffer stays
// single.
ModelLoader* ModelLoader_Create(int32_t flags) {
    auto* loader = static_cast<ModelLoader*>(Heap_Alloc(sizeof(ModelLoader), 1));
    if (loader == nullptr) {
        return nullptr;
    }
    ModelLoader_InitInPlace(loader, flags, MODEL_BUFFER_SIZE);
    const bool twice = (flags & MODEL_LOADER_DOUBLE) != 0;
    const auto take = [](std::uint32_t size) { return static_cast<std::uint8_t*>(Heap_Alloc(size, 1)); };
    if ((flags & MODEL_LOADER_MODELS) != 0) {
        loader->modelBuffers[0] = take(MODEL_BUFFER_SIZE);
        if (twice) {
            loader->modelBuffers[1] = take(MODEL_BUFFER_SIZE);
        }
    }
    if ((flags & MODEL_LOADER_LIST) != 0) {
        loader->listBuffer = take(MODEL_LIST_BUFFER_SIZE);
    }
    if ((flags & MODEL_LOADER_ENTRIES) != 0) {
        loader->entryBuffers[0] = take(MODEL_ENTRY_BUFFER_SIZE);
        if (twice) {
            loader->entryBuffers[1] = take(MODEL_ENTRY_BUFFER_SIZE);
        }
    }
    return loader;
}

// Makes a loader with one model buffer sized for either special species, 0x1E000 or 0x9800 bytes,
// and gives null for any other. The special mark makes ModelLoader_Request refuse ordinary
// species.
ModelLoader* ModelLoader_CreateSpecial(int32_t species) {
    std::int32_t capacity = 0;
    if (species == MODEL_SPECIAL_SPECIES_A) {
        capacity = kSpecialCapacityA;
    } else if (species == MODEL_SPECIAL_SPECIES_B) {
        capacity = kSpecialCapacityB;
    } else {
        return nullptr;
    }
    auto* loader = static_cast<ModelLoader*>(Heap_Alloc(sizeof(ModelLoader), 1));
    if (loader == nullptr) {
        return nullptr;
    }
    ModelLoader_InitInPlace(loader, MODEL_LOADER_MODELS, capacity);
    loader->special = 1;
    loader->modelBuffers[0] = static_cast<std::uint8_t*>(Heap_Alloc(static_cast<std::uint32_t>(capacity), 1));
    return loader;
}

// ---- Requests -------------------------------------------------------------------------------------

int32_t ModelLoader_Request(ModelLoader* loader, int32_t species, int32_t colour, int32_t alternate) {
    if (loader == nullptr || (loader->flags & MODEL_LOADER_MODELS) == 0 || (loader->pending & 1) != 0 ||
        (loader->special != 0 && species != MODEL_SPECIAL_SPECIES_A && species != MODEL_SPECIAL_SPECIES_B)) {
        return 0;
    }
    ModelRequest* r = NewRequest(MODEL_REQUEST_MODEL, &loader->answers[MODEL_ANSWER_MODEL].queue);
    if (r == nullptr) {
        return 0;
    }
    // Picks the buffer not in use: with the double flag, index 0 gives 1 and 1 gives 0. Without it
    // the index itself is used, so the load overwrites the buffer of the current model.
    const std::int32_t b = loader->bufferIndex ^ ((loader->flags & MODEL_LOADER_DOUBLE) != 0 ? 1 : 0);
    r->id = static_cast<std::uint16_t>(species);
    r->value = static_cast<std::uint16_t>(b);
    r->buffer = loader->modelBuffers[b];
    r->capacity = loader->capacity;
    r->colour = colour;
    if (alternate != 0) {
        const std::int32_t kind = Species_GetAltKind(species);
        r->variant = static_cast<std::uint8_t>(kind);
        // For an alternate, kind 2 replaces the colour with the species' palette id, and kind 1
        // loads colour 0, over which ModelLoader_Finish later copies the alternate colours. Any
        // other kind keeps the caller's colour: asked for 3, it loads 3.
        r->colour = kind == 2 ? Species_GetAltPaletteId(species) : kind == 1 ? 0 : colour;
    }
    const ModelHeader* current = loader->currentModel;
    if (current != nullptr && current->modelId == species && loader->colour == r->colour &&
        loader->variant == r->variant && Species_IsAlwaysReloaded(species) == 0) {
        // The same model, colour and variant is already loaded, so the request goes straight to
        // the answer queue without the thread. Its result is still null, which makes
        // ModelLoader_Finish clear the pending bit and leave the current model and its buffer
        // index alone. The caller polls just as for a real load.
        port_osSendMesg(r->answerQueue, AsMessage(r), 1);
    } else {
        // The curve area lies behind the model in the buffer about to be overwritten. Clearing it
        // before the send makes ModelLoader_RequestCurve refuse this buffer until the new model
        // has been taken.
        loader->curveAreas[b] = nullptr;
        loader->curveCapacity[b] = 0;
        SendToThread(r);
    }
    loader->pending |= 1;
    return 1;
}

int32_t ModelLoader_RequestModel(ModelLoader* loader, int32_t species, int32_t colour) {
    return ModelLoader_Request(loader, species, colour, 0);
}

// The entry numbers end with -1, and out needs room for one pointer per entry plus a closing null.
// Both arrays are used by the thread later, so they must live until the answer is taken.
int32_t ModelLoader_RequestList(ModelLoader* loader, const int32_t* entries, void** out) {
    if (loader == nullptr || loader->listBuffer == nullptr || (loader->pending & 2) != 0) {
        return 0;
    }
    ModelRequest* r = NewRequest(MODEL_REQUEST_LIST, &loader->answers[MODEL_ANSWER_LIST].queue);
    if (r == nullptr) {
        return 0;
    }
    r->input = entries;
    // Here result carries the caller's array in to the thread and comes back unchanged.
    r->result = out;
    r->buffer = loader->listBuffer;
    r->capacity = MODEL_LIST_BUFFER_SIZE;
    SendToThread(r);
    loader->pending |= 2;
    return 1;
}

// Works only after a model has been taken into that buffer, because ModelLoader_Finish is what
// sets the curve area. A new curve goes over the previous one in the same area.
int32_t ModelLoader_RequestCurve(ModelLoader* loader, int32_t buffer, int32_t model, int32_t curve) {
    if (loader == nullptr || (loader->flags & MODEL_LOADER_MODELS) == 0 || buffer < 0 || buffer > 1 ||
        (loader->pending & 4) != 0 || loader->curveAreas[buffer] == nullptr) {
        return 0;
    }
    ModelRequest* r = NewRequest(MODEL_REQUEST_CURVE, &loader->answers[MODEL_ANSWER_CURVE].queue);
    if (r == nullptr) {
        return 0;
    }
    r->id = static_cast<std::uint16_t>(model);
    r->value = static_cast<std::uint16_t>(curve);
    r->buffer = loader->curveAreas[buffer];
    r->capacity = loader->curveCapacity[buffer];
    SendToThread(r);
    loader->pending |= 4;
    return 1;
}

int32_t ModelLoader_RequestEntry(ModelLoader* loader, int32_t entry) {
    if (loader == nullptr || (loader->flags & MODEL_LOADER_ENTRIES) == 0 || loader->entryBuffers[0] == nullptr ||
        (loader->pending & 8) != 0) {
        return 0;
    }
    ModelRequest* r = NewRequest(MODEL_REQUEST_ENTRY, &loader->answers[MODEL_ANSWER_ENTRY].queue);
    if (r == nullptr) {
        return 0;
    }
    std::int32_t b = loader->bufferIndex ^ ((loader->flags & MODEL_LOADER_DOUBLE) != 0 ? 1 : 0);
    // When the second entry buffer could not be allocated, the load falls back to the first.
    if (loader->entryBuffers[b] == nullptr) {
        b = 0;
    }
    r->id = static_cast<std::uint16_t>(entry);
    r->value = static_cast<std::uint16_t>(b);
    r->buffer = loader->entryBuffers[b];
    r->capacity = MODEL_ENTRY_BUFFER_SIZE;
    SendToThread(r);
    loader->pending |= 8;
    return 1;
}

// ---- The thread's work ----------------------------------------------------------------------------

void ModelLoader_LoadModel(ModelRequest* r) {
    r->result = nullptr;
    if (r->buffer == nullptr || r->capacity <= static_cast<std::int32_t>(sizeof(Arena))) {
        return;
    }
    Arena_Init(r->buffer, static_cast<std::uint32_t>(r->capacity));
    auto* arena = static_cast<Arena*>(r->buffer);
    auto* blob = static_cast<std::uint8_t*>(
        Archive_LoadEntryInto(arena, nullptr, 0, sSystem.models, r->id, sSystem.work, MODEL_WORK_BLOCK_SIZE));
    if (blob != nullptr) {
        r->result = ModelHeader_Build(arena, blob, static_cast<std::uint32_t>(r->colour), r->value, r->variant);
    }
    // From here capacity means the space taken. With 5000 bytes used, 5032 rounds up to 5120, and
    // the curve area will start 5120 bytes into the buffer.
    r->capacity = RoundUp1024(arena->used + 32);
}

void ModelLoader_LoadList(ModelRequest* r) {
    auto** out = static_cast<void**>(r->result);
    if (r->buffer == nullptr || out == nullptr || r->capacity <= static_cast<std::int32_t>(sizeof(Arena))) {
        return;
    }
    Arena_Init(r->buffer, static_cast<std::uint32_t>(r->capacity));
    auto* arena = static_cast<Arena*>(r->buffer);
    std::int32_t i = 0;
    // Stops at -1 or at the first entry that fails, so the array may come back short: for {4, 9,
    // -1} with 9 failing, out holds the list of entry 4 and then null. A null input gives an empty
    // array.
    for (const std::int32_t* n = r->input; n != nullptr && *n != -1; ++n) {
        auto* entry = static_cast<std::uint8_t*>(
            Archive_LoadEntryInto(arena, nullptr, 0, sSystem.lists, *n, sSystem.work, MODEL_WORK_BLOCK_SIZE));
        if (entry == nullptr) {
            break;
        }
        out[i++] = Game::ModelListFromEntry(arena, entry);
    }
    out[i] = nullptr;
    r->capacity = static_cast<std::int32_t>(arena->used + 32);
}

void ModelLoader_LoadCurve(ModelRequest* r) {
    ServeCurve(r);
}

// ---- Answers --------------------------------------------------------------------------------------

int32_t ModelLoader_Finish(ModelLoader* loader, ModelRequest* r) {
    if (r == nullptr) {
        return 0;
    }
    const bool twice = (loader->flags & MODEL_LOADER_DOUBLE) != 0;
    std::int32_t result = 1;
    switch (r->type) {
    case MODEL_REQUEST_MODEL:
        loader->pending &= ~1;
        if (r->result != nullptr) {
            if (twice) {
                // Flipped only on success: after a failed load the old buffer is still the current
                // one and the next request tries the same spare buffer again.
                loader->bufferIndex ^= 1;
            }
            loader->currentModel = static_cast<ModelHeader*>(r->result);
            loader->modelSize = r->capacity;
            loader->colour = r->colour;
            loader->variant = r->variant;
            if (r->variant == 1) {
                CopyAlternateColours(loader, r);
            }
            const std::int32_t b = r->value & 1;
            // What the model left free at the end of its buffer becomes the curve area. A model
            // whose rounded size reaches the capacity leaves none, and curve requests for this
            // buffer are then refused.
            if (loader->modelBuffers[b] != nullptr && loader->modelSize < loader->capacity) {
                loader->curveAreas[b] = loader->modelBuffers[b] + loader->modelSize;
                loader->curveCapacity[b] = loader->capacity - loader->modelSize;
            } else {
                loader->curveAreas[b] = nullptr;
                loader->curveCapacity[b] = 0;
            }
        }
        break;
    case MODEL_REQUEST_LIST:
        loader->pending &= ~2;
        // No null test here: result is the caller's own array, so currentList ends up pointing at
        // that array, not into the list buffer.
        loader->currentList = static_cast<void**>(r->result);
        loader->listSize = r->capacity;
        break;
    case MODEL_REQUEST_CURVE:
        loader->pending &= ~4;
        if (r->result != nullptr) {
            loader->currentCurve = r->result;
            loader->curveSize = r->capacity;
        }
        break;
    case MODEL_REQUEST_ENTRY:
        loader->pending &= ~8;
        if (r->result != nullptr) {
            if (twice) {
                loader->bufferIndex ^= 1;
            }
            loader->currentEntry = r->result;
        }
        break;
    default:
        result = 0;
        break;
    }
    Pool_FreeSystem(r);
    return result;
}

int32_t ModelLoader_Poll(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_MODEL, 0);
}

int32_t ModelLoader_Wait(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_MODEL, 1);
}

int32_t ModelLoader_PollList(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_LIST, 0);
}

int32_t ModelLoader_WaitList(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_LIST, 1);
}

int32_t ModelLoader_PollCurve(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_CURVE, 0);
}

int32_t ModelLoader_WaitCurve(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_CURVE, 1);
}

// Copies the loader's curve-related state out for reading. A null loader gives the cleared record,
// and a buffer other than 0 or 1 gives a curve capacity of 0.
void ModelLoader_GetCurveState(const ModelLoader* loader, int32_t buffer, ModelLoaderCurveState* out) {
    *out = ModelLoaderCurveState{};
    if (loader == nullptr) {
        return;
    }
    out->flags = loader->flags;
    out->pending = loader->pending;
    out->modelSize = loader->modelSize;
    out->capacity = loader->capacity;
    out->curveCapacity = buffer >= 0 && buffer <= 1 ? loader->curveCapacity[buffer] : 0;
    out->currentCurve = loader->currentCurve;
}

int32_t ModelLoader_PollEntry(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_ENTRY, 0);
}

int32_t ModelLoader_WaitEntry(ModelLoader* loader) {
    return TakeAnswer(loader, MODEL_ANSWER_ENTRY, 1);
}

// ---- Loading at once ------------------------------------------------------------------------------

ModelHeader* ModelLoader_LoadNow(ModelLoader* loader, int32_t species) {
    if (loader == nullptr) {
        return nullptr;
    }
    ModelLoader_RequestModel(loader, species, 0);
    // Waits on the pending bit and not on the request's return value. A refused request with
    // nothing pending would otherwise sleep for good, while one refused because another is under
    // way waits for that one.
    if ((loader->pending & 1) != 0) {
        ModelLoader_Wait(loader);
    }
    const ModelHeader* h = loader->currentModel;
    if (h != nullptr && h->animCount != 0) {
        const std::int32_t b = Model_GetBufferIndex(h);
        if ((loader->flags & MODEL_LOADER_MODELS) != 0 && (b == 0 || b == 1) && (loader->pending & 4) == 0 &&
            loader->curveAreas[b] != nullptr) {
            ModelLoader_RequestCurve(loader, b, species, 0);
        }
        // This also takes the answer of a curve request that was pending before the call.
        if ((loader->pending & 4) != 0) {
            ModelLoader_WaitCurve(loader);
        }
    }
    return loader->currentModel;
}

SceneNode* ModelLoader_GetModelRoot(const ModelLoader* loader) {
    const ModelHeader* h = loader != nullptr ? loader->currentModel : nullptr;
    return h != nullptr && h->parts != nullptr && h->partCount != 0 ? h->parts[0] : nullptr;
}

// The low four bits of the header's buffer field hold the index, so 0x21 gives 1; a null header
// gives -1. Callers must check for 0 or 1 before using it as an index.
int32_t Model_GetBufferIndex(const ModelHeader* header) {
    return header != nullptr ? header->buffer & 0xF : -1;
}

// Loads in the calling thread, without queues or an answer. The caller keeps the request and reads
// result from it directly.
void ModelLoader_LoadEntryNow(ModelRequest* request) {
    if (request == nullptr) {
        return;
    }
    // A work block of its own when there is one: the thread may be using the first.
    std::uint8_t* work = sSystem.work2 != nullptr ? sSystem.work2 : sSystem.work;
    request->result = Archive_LoadEntryInto(nullptr, request->buffer, static_cast<std::uint32_t>(request->capacity),
                                            sSystem.entries, request->id, work, MODEL_WORK_BLOCK_SIZE);
}

ModelListRecord* ModelList_LoadEntryNow(int32_t entry) {
    // The final size is not known beforehand, so the arena takes nearly all the free heap and is
    // cut down to what was used at the end. The lower limit of 0 matters: with 40 bytes free the
    // difference is -24, which the unsigned cast would turn into a huge size.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(std::max(Heap_GetFreeBytes() - 64, 0)), 0);
    if (arena == nullptr) {
        return nullptr;
    }
    std::uint8_t* work = sSystem.work2 != nullptr ? sSystem.work2 : sSystem.work;
    auto* data = static_cast<std::uint8_t*>(
        Archive_LoadEntryInto(arena, nullptr, 0, sSystem.lists, entry, work, MODEL_WORK_BLOCK_SIZE));
    ModelListRecord* records = data != nullptr ? Game::ModelListFromEntry(arena, data) : nullptr;
    Arena_ShrinkToFit(arena);
    return records;
}

// ---- Part-list requests ---------------------------------------------------------------------------

void AnimRequest_Init(AnimRequest* request, ModelLoader* loader) {
    *request = AnimRequest{};
    request->loader = loader;
}

// Only notes what to load; AnimRequest_Advance does the sending. The entry and output arrays must
// stay valid until the request is done.
void AnimRequest_Set(AnimRequest* request, const int32_t* entries, void** out) {
    request->entries = entries;
    request->out = out;
    request->state |= kAnimToSend;
}

void AnimRequest_Advance(AnimRequest* request) {
    // Can be called every frame: it acts only on a request that is set and not yet sent.
    if ((request->state & kAnimToSend) == 0 || (request->state & kAnimSent) != 0) {
        return;
    }
    const bool pending = request->loader != nullptr && (request->loader->pending & 2) != 0;
    if (ModelLoader_RequestList(request->loader, request->entries, request->out) == 0 && !pending) {
        // Refused (no list buffer, no free request): nothing would ever answer, so the request
        // ends at once as loaded with no lists rather than leaving its waiter waiting for good.
        request->out = nullptr;
        request->state = static_cast<std::uint8_t>(
            (request->state & ~(kAnimToSend | kAnimSent | kAnimWaitAtOnce)) | kAnimReady);
        return;
    }
    // The ready bit of an earlier load is dropped here, so a waiter cannot take old lists for the
    // new ones.
    request->state = static_cast<std::uint8_t>((request->state & ~kAnimReady) | kAnimSent);
    // Sleeps in this call until the list is answered, so no AnimRequest_Poll is needed afterwards.
    // All four state bits are clear when it returns.
    if ((request->state & kAnimWaitAtOnce) != 0) {
        ModelLoader_WaitList(request->loader);
        request->out = request->loader->currentList;
        request->state &= static_cast<std::uint8_t>(~(kAnimToSend | kAnimSent | kAnimWaitAtOnce));
    }
}

void AnimRequest_Poll(AnimRequest* request) {
    // Until the answer arrives this changes nothing, so it can be called repeatedly. Afterwards
    // out points at the filled array and the state goes from 0xC0 to 0x10.
    if (ModelLoader_PollList(request->loader) != 0) {
        request->out = request->loader->currentList;
        request->state = static_cast<std::uint8_t>(
            (request->state & ~(kAnimToSend | kAnimSent | kAnimWaitAtOnce)) | kAnimReady);
    }
}

// Lets the user of the lists mark them as taken; the other bits and out keep their values.
void AnimRequest_ClearReady(AnimRequest* request) {
    request->state &= static_cast<std::uint8_t>(~kAnimReady);
}

} // extern "C"
