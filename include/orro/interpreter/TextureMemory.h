#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The emulated texture memory (load records instead of a byte array) and the cache of backend
// textures imported from it.

namespace Orro {

// The bytes one load put at a TMEM byte range. A tile finds its bytes through the newest record that
// covers its TMEM address.
struct TmemLoadRecord {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    const std::uint8_t* source = nullptr;
    std::shared_ptr<std::uint8_t[]> bytes;
    // Block loads with dxt 0 leave odd rows interleaved; the swap is applied at import, once the
    // tile's line is known.
    std::uint8_t interleavePending = 0;
    std::uint32_t appliedLine = 0;
    std::uint8_t applied32 = 0;
};
// Newest at the back.
using TmemLoadRecords = std::vector<TmemLoadRecord>;

// The newest record holding a TMEM byte address, or null.
inline TmemLoadRecord* NewestRecordAt(TmemLoadRecords& records, std::uint32_t address) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (address >= it->start && address - it->start < it->length) {
            return &*it;
        }
    }
    return nullptr;
}
inline const TmemLoadRecord* NewestRecordAt(const TmemLoadRecords& records, std::uint32_t address) {
    return NewestRecordAt(const_cast<TmemLoadRecords&>(records), address);
}

struct TextureKey {
    // 0 for entries keyed by content.
    std::uintptr_t address = 0;
    const std::uint8_t* paletteSources[2] = {nullptr, nullptr};
    std::uint8_t format = 0;
    std::uint8_t size = 0;
    std::uint8_t palette = 0;
    std::uint32_t loadedSize = 0;
    std::uint64_t contentHash = 0;
    std::uint64_t layoutHash = 0;

    friend bool operator==(const TextureKey&, const TextureKey&) = default;
};

struct TextureKeyHash {
    std::size_t operator()(const TextureKey& key) const noexcept;
};

struct TextureCacheEntry {
    std::uint32_t textureId = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The sampler parameters last given for this texture, so a draw sets them only on a change.
    bool linear = false;
    std::uint32_t clampS = 0;
    std::uint32_t clampT = 0;
    const TextureKey* key = nullptr;
    std::list<TextureCacheEntry*>::iterator recency;
};

// At most kTextureCacheCapacity backend textures; their ids are recycled, never deleted.
inline constexpr std::size_t kTextureCacheCapacity = 1024;

struct TextureCache {
    std::unordered_map<TextureKey, TextureCacheEntry, TextureKeyHash> map;
    // Least recently used first.
    std::list<TextureCacheEntry*> recency;
    std::vector<std::uint32_t> freeIds;
};

// A resource texture drawn with a replacement picture through a mask of one byte per texel.
struct BlendedTexture {
    const std::uint8_t* mask = nullptr;
    const std::uint8_t* replacement = nullptr;
    // A replacement loaded from a resource is held here, with its byte count; SIZE_MAX for a
    // replacement in the game's memory.
    std::shared_ptr<void> replacementOwner;
    std::size_t replacementBytes = SIZE_MAX;
};
using BlendedTextureRegistry = std::map<std::string, BlendedTexture, std::less<>>;

// Whether a value from a display list or a record can be read on the host: console addresses (32
// bits, or sign-extended) cannot, and neither can anything past the user half of the address space
// (damaged data), which no process of this system can have mapped.
inline bool IsReadableHostAddress(std::uintptr_t value) {
    return value > 0xFFFFFFFFull && value < (1ull << 47);
}

// Whether a value where the game passes a data pointer is a resource path instead: an even, readable
// host address whose bytes begin with the resource-path marker. Nothing else is read.
bool IsResourcePathAddress(std::uint64_t value);

// Empties the current interpreter's texture cache (the texture filter changed): the ids become free
// and both textures are imported again at the next draw.
void ResetTextureCache();

// XXH64 of the bytes seeded with the running hash.
std::uint64_t HashTextureBytes(std::uint64_t runningHash, const void* bytes, std::size_t length);

// The registered word array holding the address: its element size (2 or 4) and the address's
// offset from the array's start; 0 when none holds it.
int FindWordArray(const void* address, std::size_t* offset);

// One big-endian RGBA 5-5-5-1 pixel (high byte, low byte) as RGBA8, as 16-bit textures convert.
void ExpandRgba5551(std::uint8_t* out, std::uint8_t hi, std::uint8_t lo);

// The counters of the once-printed texture messages (tests only).
void ResetTextureDiagnosticsForTests();

} // namespace Orro
