// Model headers: asking a model part's header source for a variant, the round-robin header cache,
// finding a blob's ROM header without running its code, the expression record and the species
// expression hooks.

#include "game/graphics/Objects.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Segments.h"

#include "port/runtime/BlobInterpreter.h"
#include "port/runtime/CodeAddresses.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Obj_BeginSpeciesExpression zeroes this once it has found an expression record;
// Obj_EndSpeciesExpression adds one per call, whether or not the object has a record.
int32_t gDrawnCreatureObjects;

namespace {

// The routines of the shared model overlay that the expression hooks call: its per-object set-up
// and its per-draw reset.
constexpr std::uint32_t kExpressionSetUpRoutine = 0x81003ECCu;
constexpr std::uint32_t kExpressionDrawRoutine = 0x81003F44u;
// Both the begin and the step hook skip this species.
constexpr std::int16_t kSpeciesWithoutExpression = 219;
// The blob's header-returning function starts after its 32-byte header.
constexpr std::uint32_t kBlobCode = 32;
// Neighbouring pairs share a word, so twelve pairs need thirteen words.
constexpr int kScannedPairs = 12;

using ObjectRoutine = void (*)(SceneObject*);

// A source of 0 marks an empty entry, which is why both find and store refuse it as a key.
struct CacheEntry {
    std::uint64_t source;
    void* header;
};

struct HeaderCache {
    CacheEntry entries[MODEL_HEADER_CACHE_ENTRIES]{};
    // Starting at the last index makes the first new entry land at index 0.
    int lastNew = MODEL_HEADER_CACHE_ENTRIES - 1;
};

HeaderCache sCache;

// A value that fits in 32 bits is not taken for a host pointer and becomes null, so callers need
// only one test after translating an address.
void* HostPointer(std::uint64_t value) {
    return value > 0xFFFFFFFFull ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)) : nullptr;
}

// A blob lies in a blob window or in the game's heap, where models are loaded; anything else is a
// host function of the game's code.
bool IsBlob(std::uint64_t source) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(source));
    if (Port_VblobContains(p)) {
        return true;
    }
    // The heap range runs from lowestData up to, but not including, topSentinel. The answer
    // decides whether a source is interpreted as blob code or called as a host function, so a blob
    // outside both areas would be called directly.
    const GameHeap* heap = Heap_GetState();
    return heap != nullptr && heap->lowestData != nullptr && p >= heap->lowestData &&
           p < reinterpret_cast<const std::uint8_t*>(heap->topSentinel);
}

const SceneModelPart* ModelPart(const SceneNode* root) {
    return root != nullptr && root->type == SCENE_MODEL_PART ? reinterpret_cast<const SceneModelPart*>(root)
                                                             : nullptr;
}

// The console-order header the blob's code returns for the variant.
const std::uint8_t* RunForHeader(const std::uint8_t* blob, std::int32_t variant) {
    // The variant is passed to the blob's code as its first argument. An address of 0 means no
    // header, and the result is still in console byte order.
    const std::uint32_t address = Port_RunBlobCode(blob, static_cast<std::uint32_t>(variant), 0);
    return address != 0 ? static_cast<const std::uint8_t*>(HostPointer(Addr_ToHost(address))) : nullptr;
}

// count big-endian words at the console address, widened to 64-bit entries in the arena.
std::uint64_t* WidenList(Arena* arena, std::uint32_t address, std::uint8_t count) {
    if (count == 0 || address == 0) {
        return nullptr;
    }
    const auto* words = static_cast<const std::uint8_t*>(HostPointer(Addr_ToHost(address)));
    if (words == nullptr) {
        return nullptr;
    }
    // Each entry takes eight bytes, so three words need 24. The values stay console addresses;
    // only their width and byte order change. A failed allocation gives null.
    auto* list = static_cast<std::uint64_t*>(Arena_Alloc(arena, count * 8u, 8));
    if (list != nullptr) {
        for (int i = 0; i < count; ++i) {
            list[i] = Game::ReadBe32(words + 4 * i);
        }
    }
    return list;
}

void RunOverlayRoutine(std::uint32_t address, SceneObject* object) {
    // Until the shared model overlay's routines are part of the build they are not found.
    if (auto routine =
            reinterpret_cast<ObjectRoutine>(static_cast<std::uintptr_t>(Port_CodeAddressToHost(address)))) {
        routine(object);
    }
}

} // namespace

extern "C" {

void Model_SetHeaderSource(SceneNode* root, uint64_t source) {
    if (root != nullptr && root->type == SCENE_MODEL_PART) {
        reinterpret_cast<SceneModelPart*>(root)->headerSource = source;
    }
}

// The source decides the route: a host function is called directly, while a blob is looked up in
// the cache for variant 0 and otherwise run.
void* Model_GetHeader(const SceneNode* root, int32_t variant) {
    const SceneModelPart* part = ModelPart(root);
    if (part == nullptr || part->headerSource == 0) {
        return nullptr;
    }
    const std::uint64_t source = part->headerSource;
    if (!IsBlob(source)) {
        return reinterpret_cast<ModelHeaderFunction>(static_cast<std::uintptr_t>(source))(variant, 0);
    }
    // The cache is keyed by source alone, so other variants must bypass it or they would get the
    // header of variant 0. A miss is not stored here.
    if (variant == 0) {
        if (void* cached = ModelHeaderCache_Find(source)) {
            return cached;
        }
    }
    return const_cast<std::uint8_t*>(RunForHeader(reinterpret_cast<const std::uint8_t*>(source), variant));
}

void* Obj_GetModelHeader(const SceneObject* object, int32_t variant) {
    // A null object stands for the one being drawn. The model part must be the object's first
    // child, or no header is found.
    if (object == nullptr) {
        object = gSceneDraw.object;
    }
    return object != nullptr ? Model_GetHeader(object->node.firstChild, variant) : nullptr;
}

// Does not go through Model_GetHeader, because a cached header built by
// ModelHeaderCache_AddFromBlob has its expression field left at zero. The source is therefore
// asked again on each call.
ExpressionRecord* Obj_GetExpressionRecord(const SceneObject* object) {
    const SceneModelPart* part = object != nullptr ? ModelPart(object->node.firstChild) : nullptr;
    if (part == nullptr || part->headerSource == 0) {
        return nullptr;
    }
    const std::uint64_t source = part->headerSource;
    const std::uint8_t* header = nullptr;
    if (IsBlob(source)) {
        header = RunForHeader(reinterpret_cast<const std::uint8_t*>(source), 0);
    } else {
        header = static_cast<const std::uint8_t*>(
            reinterpret_cast<ModelHeaderFunction>(static_cast<std::uintptr_t>(source))(0, 0));
        // A host function's own header keeps the record as a pointer: its bytes at 24 are part of
        // another field.
        if (header != nullptr && !Port_VblobContains(header)) {
            return reinterpret_cast<const ModelHeader*>(header)->expression;
        }
    }
    if (header == nullptr) {
        return nullptr;
    }
    const std::uint32_t address = Game::ReadBe32(header + MODEL_HEADER_CONSOLE_EXPRESSION);
    return address != 0 ? static_cast<ExpressionRecord*>(HostPointer(Addr_ToHost(address))) : nullptr;
}

void* ModelHeaderCache_Find(uint64_t source) {
    if (source == 0) {
        return nullptr;
    }
    for (const CacheEntry& e : sCache.entries) {
        if (e.source == source) {
            return e.header;
        }
    }
    return nullptr;
}

void ModelHeaderCache_Store(uint64_t source, void* header) {
    if (source == 0) {
        return;
    }
    for (CacheEntry& e : sCache.entries) {
        // A known source has its header replaced in place, so there is never a second entry for it
        // and the round-robin position does not move.
        if (e.source == source) {
            e.header = header;
            return;
        }
    }
    // The index moves on before the write, so once the table is full the oldest entry is
    // overwritten. The old header is not freed; the cache holds only pointers.
    sCache.lastNew = (sCache.lastNew + 1) % MODEL_HEADER_CACHE_ENTRIES;
    sCache.entries[sCache.lastNew] = CacheEntry{source, header};
}

// Looks for the first pair of MIPS instructions that builds a 32-bit address in two halves and
// returns that address, or 0 if there is no such pair within reach.
uint32_t Model_FindHeaderAddress(const uint8_t* blob) {
    if (blob == nullptr) {
        return 0;
    }
    // A prepared blob knows its size: the scan stays inside it.
    std::uint32_t words = kScannedPairs + 1;
    if (std::memcmp(blob + 4, "STRP", 4) == 0) {
        // The size includes the 32-byte header: a size of 64 leaves 8 words to scan, and one of 32
        // or less leaves none, so the loop does not run.
        const std::uint32_t size = Game::HostWord(blob, 28);
        words = std::min(words, size > kBlobCode ? (size - kBlobCode) / 4 : 0u);
    }
    const std::uint8_t* code = blob + kBlobCode;
    // The test on i + 1 keeps the second word of each pair inside the limit too, and also copes
    // with a limit of 0.
    for (std::uint32_t i = 0; i + 1 < words; ++i) {
        const std::uint32_t upper = Game::ReadBe32(code + 4 * i);
        const std::uint32_t add = Game::ReadBe32(code + 4 * (i + 1));
        const bool loadUpper = upper >> 26 == 0x0F;
        // The add must read the same register that the first instruction loaded; otherwise the two
        // halves do not belong together.
        const bool addImmediate = add >> 26 == 0x09 && ((add >> 21) & 31) == ((upper >> 16) & 31);
        if (!loadUpper || !addImmediate) {
            continue;
        }
        // The low half is signed, so it can lower the upper one: 0x8101 with 0x9000 gives
        // 0x81010000 - 0x7000 = 0x81009000. Joining the halves with an OR would be wrong whenever
        // the low one is 0x8000 or more.
        std::uint32_t address =
            ((upper & 0xFFFF) << 16) +
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(add & 0xFFFF)));
        if (Port_VblobContains(blob)) {
            address = Port_VblobHostToLink(blob, address);
        }
        return address;
    }
    return 0;
}

// Builds a host-order header in the arena from the blob's console one and caches it under the
// blob's address, where Model_GetHeader finds it for variant 0. The arena memory must last as long
// as the cache entry.
ModelHeader* ModelHeaderCache_AddFromBlob(Arena* arena, const uint8_t* blob) {
    const std::uint32_t address = Model_FindHeaderAddress(blob);
    const auto* rom =
        address != 0 ? static_cast<const std::uint8_t*>(HostPointer(Addr_ToHost(address))) : nullptr;
    if (rom == nullptr) {
        return nullptr;
    }
    auto* h = static_cast<ModelHeader*>(Arena_Alloc(arena, sizeof(ModelHeader), 8));
    if (h == nullptr) {
        return nullptr;
    }
    // Fields not filled below, such as the expression pointer, stay zero.
    std::memset(static_cast<void*>(h), 0, sizeof *h);
    h->modelId = Game::ReadBe16(rom);
    // Built without its parts: the part list stays empty.
    h->animCount = rom[4];
    h->texAnimCount = rom[5];
    h->extra[0] = rom[6];
    h->extra[1] = rom[7];
    // The count has to be set before this call, which uses it as the list length. If the list
    // cannot be built the pointer is null while the count remains, so readers must test both.
    h->animations = WidenList(arena, Game::ReadBe32(rom + MODEL_HEADER_CONSOLE_ANIMATIONS), h->animCount);
    h->texAnimations =
        WidenList(arena, Game::ReadBe32(rom + MODEL_HEADER_CONSOLE_TEX_ANIMATIONS), h->texAnimCount);
    h->source = blob;
    // Stored last, so the early returns above never leave an unfinished header in the cache.
    ModelHeaderCache_Store(Game::PointerWord(blob), h);
    return h;
}

void ModelHeaderCache_ResetForTests(void) {
    sCache = HeaderCache{};
}

// Resets the record's state before the overlay's set-up routine runs. An object without a record
// changes nothing, not even the drawn count.
void Obj_BeginSpeciesExpression(SceneObject* object) {
    if (object == nullptr || object->species < 0 || object->species == kSpeciesWithoutExpression) {
        return;
    }
    ExpressionRecord* record = Obj_GetExpressionRecord(object);
    if (record == nullptr) {
        return;
    }
    for (const auto& address : record->meshEffects) {
        // The effect addresses are stored big-endian, and zero entries are skipped.
        const std::uint32_t effect = Game::ReadBe32(address);
        if (auto* initialised =
                effect != 0 ? static_cast<std::uint8_t*>(HostPointer(Addr_ToHost(effect))) : nullptr) {
            // Clears only bytes 2 and 3 of the effect; the rest of it is kept.
            std::memset(initialised + 2, 0, 2);
        }
    }
    record->drawCounter = 0;
    gDrawnCreatureObjects = 0;
    RunOverlayRoutine(kExpressionSetUpRoutine, object);
}

void Obj_StepSpeciesExpression(SceneObject* object) {
    if (object == nullptr || object->species < 0 || object->species == kSpeciesWithoutExpression) {
        return;
    }
    ExpressionRecord* record = Obj_GetExpressionRecord(object);
    if (record == nullptr) {
        return;
    }
    record->effectIndex = 0;
    ++record->drawCounter;
    // The comparison must come before lastTick is updated, or it would always give 0. Two draws at
    // clock 41 give 0 for the second, and the next at 42 gives 1.
    record->tickChanged = gEffectClock != record->lastTick ? 1 : 0;
    record->lastTick = gEffectClock;
    RunOverlayRoutine(kExpressionDrawRoutine, object);
}

void Obj_EndSpeciesExpression(SceneObject* /*object*/) {
    ++gDrawnCreatureObjects;
}

// Returns -1 when nothing is being drawn, a value the expression hooks also reject as a species.
int16_t Obj_GetDrawnSpecies(void) {
    return gSceneDraw.object != nullptr ? gSceneDraw.object->species : -1;
}

} // extern "C"
