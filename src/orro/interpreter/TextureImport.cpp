// Texture import: from a tile's bytes in texture memory to a backend texture, through a cache keyed
// by address or by content; the blend masks and the registry of blended textures.
//
// Index
//   1. Keys and hashing
//   2. ImportTexture
//   3. The cache: lookup, eviction, invalidation, reset
//   4. Uploads and the conversion buffer
//   5. Blended textures (G_REGBLENDEDTEX) and their masks

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/resource/TextureResource.h"

#include "kit/log/Log.h"
#include "kit/resource/ResourceManager.h"

#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace Orro {
namespace {

// When this switch is set, ImportTexture keeps palette-less index textures in their colour-index
// format instead of turning them into intensities.
EnvSwitch sNoCiRaw("PORT_NO_CI_RAW");

constexpr std::uint64_t kHashSeed = 0x14650FB0739D0383ull;
// Odd, so multiplying modulo 2^64 loses nothing: for a given h, two different values never mix to
// the same result.
constexpr std::uint64_t kLayoutPrime = 0x100000001B3ull;
// Caps the texel bytes hashed per import at 1,048,576. The full loadedSize is a key field of its
// own, so longer loads of different length still differ.
constexpr std::size_t kMaxHashedBytes = 1u << 20;
constexpr std::string_view kPathMarker = "__TESH__";

bool IsHostPointer(const void* pointer) {
    return IsReadableHostAddress(reinterpret_cast<std::uintptr_t>(pointer));
}

// Packs the bit patterns, not the values, so no rounding merges two layouts: (1.0, 2.0) gives
// 0x3F80000040000000. As a result 0.0 and -0.0 count as different.
std::uint64_t FloatPair(float high, float low) {
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(high)) << 32 |
           std::bit_cast<std::uint32_t>(low);
}

// The result depends on order, so swapping two Mix calls changes the hash of the same fields.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * kLayoutPrime;
}

bool Bilinear(const DisplayProcessorState& dp) {
    return ((dp.otherModeH >> 12) & 3) != 0;
}

// The path a resource was loaded from, without the alternate-assets folder.
std::string_view ResourcePath(const Kit::IResource& resource) {
    const auto init = resource.GetInitData();
    if (!init || !init->Identifier.IsPath()) {
        return {};
    }
    // With the prefix removed, "alt/a/b" and "a/b" both look up as "a/b", so one registration
    // covers a texture and its alternate. A resource without a path yields an empty view.
    std::string_view path = init->Identifier.GetPath();
    if (path.starts_with("alt/")) {
        path.remove_prefix(4);
    }
    return path;
}

// Turns "__TESH__a/b" into "a/b", the form ResourcePath yields, and leaves a path without the
// marker as it is. The view points into the caller's string, so a key that must outlive the call
// has to be copied.
std::string_view RegistryKey(const char* markedPath) {
    std::string_view path(markedPath);
    if (path.starts_with(kPathMarker)) {
        path.remove_prefix(kPathMarker.size());
    }
    return path;
}

} // namespace

// ---- 1. Keys and hashing ---------------------------------------------------------------------

std::size_t TextureKeyHash::operator()(const TextureKey& key) const noexcept {
    std::uint64_t h = kHashSeed;
    h = Mix(h, key.address);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(key.paletteSources[0]));
    h = Mix(h, reinterpret_cast<std::uintptr_t>(key.paletteSources[1]));
    h = Mix(h, static_cast<std::uint64_t>(key.format) << 16 | static_cast<std::uint64_t>(key.size) << 8 |
                   key.palette);
    h = Mix(h, key.loadedSize);
    h = Mix(h, key.contentHash);
    h = Mix(h, key.layoutHash);
    // A product's low bits depend only on the low bits of its factors, so the high bits are folded
    // down to let them influence the bucket choice too.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Each call seeds XXH64 with the previous result, so texels and palettes chain into one hash in
// call order. Null or empty input passes the hash through, which is why callers may hand over a
// missing palette.
std::uint64_t HashTextureBytes(std::uint64_t runningHash, const void* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0) {
        return runningHash;
    }
    return XXH64(bytes, length, runningHash);
}

// ---- 2. ImportTexture ------------------------------------------------------------------------

void Interpreter::ImportTexture(int unit, std::uint8_t tile, bool blended) {
    tile &= 7;
    // Comes before any descriptor field is copied below, so the import works with the tile as the
    // resolve leaves it.
    if (!blended) {
        ResolveTileFromTmem(tile);
    }
    DisplayProcessorState& dp = *mDisplay;
    const TileDescriptor& t = dp.tiles[tile];
    std::uint8_t slotIndex = t.slot;
    std::uint8_t format = t.format;
    const std::uint8_t size = t.size;
    const std::uint8_t palette = t.palette;

    // Colour indices without a palette mode are drawn as intensities; a 4-bit texel takes the
    // palette number as its high nibble.
    std::int32_t ciAsI = -1;
    // Bits 14 and 15 of otherModeH hold the palette mode. Only the local format changes, which
    // leads to the I4 or I8 converter and skips the palette hashing; the tile keeps its own
    // format. With palette 3, texel 0x5 becomes 0x35. A ciAsI of -1 means no substitution, which
    // keeps palette 0 distinct.
    if (!sNoCiRaw.IsSet() && format == 2 && size <= 1 && ((dp.otherModeH >> 14) & 3) == 0) {
        format = 4;
        ciAsI = palette;
    }

    const TmemSlot* slot = &dp.tmem[slotIndex];
    const BlendedTexture* registration = blended ? FindBlendedTexture(slot->info) : nullptr;
    const std::uint8_t* d = registration != nullptr ? registration->replacement : slot->data;
    std::uint32_t loadedSize = slot->loadedSize;
    std::size_t readable = registration != nullptr ? registration->replacementBytes : slot->readableBytes;
    // Must precede the hashing below, or the key would describe the bytes as they were before a
    // pending readback reached them. The length is at least 1, so a zero-sized load still covers
    // its first byte.
    if (!blended && d != nullptr) {
        CompletePendingReadbacks(d, std::max<std::uint32_t>(loadedSize, 1));
    }
    // Slots 0 and 1 stand in for each other. Data, loaded size and readable size must switch
    // together, or the hash would read one slot's memory with the other's bounds. If both are
    // empty, the unit keeps the texture it had.
    if (d == nullptr) {
        const std::uint8_t other = slotIndex ^ 1;
        KIT_LOG_WARN("ImportTexture: tile {} TMEM slot {} empty, falling back to slot {}", tile, slotIndex,
                     other);
        slotIndex = other;
        slot = &dp.tmem[slotIndex];
        d = slot->data;
        loadedSize = slot->loadedSize;
        readable = slot->readableBytes;
        if (d == nullptr) {
            KIT_LOG_WARN("ImportTexture: null texture address for tile {} (both TMEM slots empty)", tile);
            return;
        }
    }

    TextureKey key;
    key.address = reinterpret_cast<std::uintptr_t>(d);
    key.format = format;
    key.size = size;
    key.palette = palette;
    key.loadedSize = loadedSize;
    // A 4-bit texture reads one 16-colour palette, so only the bank holding it enters the key: 0
    // to 7 lie in the first, 8 to 15 in the second. Changes to the other bank then cause no new
    // import. Wider indices take both banks.
    if (format == 2 && size == 0) {
        key.paletteSources[palette < 8 ? 0 : 1] = dp.paletteSources[palette < 8 ? 0 : 1];
    } else if (format == 2) {
        key.paletteSources[0] = dp.paletteSources[0];
        key.paletteSources[1] = dp.paletteSources[1];
    }
    std::uint64_t hash = kHashSeed;
    // For an address that cannot be read as host memory the texels stay out of the hash, and the
    // entry is told apart by its address.
    if (IsHostPointer(d)) {
        // The smallest bound wins: with 4096 bytes loaded but 2048 readable, 2048 are hashed, so
        // the read stays within the source.
        hash = HashTextureBytes(hash, d,
                                std::min({static_cast<std::size_t>(loadedSize), kMaxHashedBytes, readable}));
    }
    if (format == 2 && size == 0) {
        if (const std::uint8_t* p = dp.palettes[palette / 8]) {
            // Each palette is 16 colours of 2 bytes. Palette 11 is in bank 1 at 352 % 256 = 96, so
            // bytes 96 to 127 are hashed. Rewriting a palette in place thus gives a new key.
            hash = HashTextureBytes(hash, p + (palette * 32) % 256, 32);
        }
    } else if (format == 2) {
        hash = HashTextureBytes(hash, dp.palettes[0], 256);
        hash = HashTextureBytes(hash, dp.palettes[1], 256);
    }
    key.contentHash = hash;

    // The same bytes loaded with the same layout share one entry wherever they lie.
    if (IsHostPointer(d) && !blended && !slot->info.resource) {
        // Once the address is gone, whatever else shapes the converted texels must be in
        // layoutHash or another key field; a converter that starts to depend on a further slot or
        // tile value needs it mixed in here. Blended and resource textures keep their address, so
        // InvalidateTexture can find them.
        key.address = 0;
        std::uint64_t h = kHashSeed;
        h = Mix(h, slot->size);
        h = Mix(h, slot->fullImageLineSize);
        h = Mix(h, slot->lineSize);
        h = Mix(h, slot->flags);
        h = Mix(h, FloatPair(slot->info.horizontalScale, slot->info.verticalScale));
        h = Mix(h, static_cast<std::uint64_t>(slot->blended) << 8 | slot->replacementPresent);
        h = Mix(h, t.line);
        h = Mix(h, static_cast<std::uint64_t>(t.cmS) << 24 | static_cast<std::uint64_t>(t.cmT) << 16 |
                       static_cast<std::uint64_t>(t.maskS) << 8 | t.maskT);
        h = Mix(h, FloatPair(t.uls, t.ult));
        h = Mix(h, FloatPair(t.lrs, t.lrt));
        // Shifted by one so that "no substitution" mixes in 0 and palette 3 mixes in 4. A genuine
        // intensity texture and a substituted one with equal bytes therefore get separate entries.
        h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(ciAsI) + 1));
        h = Mix(h, Bilinear(dp) ? 1 : 0);
        key.layoutHash = h;
    }

    // On a hit the texture is already selected and needs no conversion. On a miss the lookup has
    // created an entry and selected its texture, which is the one the upload further down fills.
    if (LookupOrCreateTexture(unit, key)) {
        return;
    }
    if (t.line == 0 || slot->size == 0) {
        return;
    }

    // These members pass the import's context to the converters. The slot is the one actually
    // used, which after the fallback is not t.slot.
    mImportSlot = slotIndex;
    mImportCiAsI = ciAsI;
    mImportEntry = mApiState.boundTextures[unit];
    const std::uint32_t flags = slot->flags;
    // The flags take precedence over the format, and bit 2 over bit 1: a slot with flags 3 goes to
    // ImportTextureImg.
    if (flags & 2) {
        ImportTextureImg(tile, blended);
    } else if (flags & 1) {
        ImportTextureRaw(tile, blended);
    } else {
        switch (format) {
        case 0:
            if (size == 2) {
                ImportTextureRgba16(tile, blended);
            } else if (size == 3) {
                ImportTextureRgba32(tile, blended);
            } else {
                KIT_LOG_ERROR("RGBA Texture that isn't 16 or 32 bit. Size = {}", size);
            }
            break;
        case 1:
            KIT_LOG_ERROR("YUV Textures not supported");
            break;
        case 2:
            switch (size) {
            case 0:
                ImportTextureCi4(tile, blended);
                break;
            case 1:
                ImportTextureCi8(tile, blended);
                break;
            case 2:
                ImportTextureRgba16(tile, blended);
                break;
            case 3:
                ImportTextureRgba32(tile, blended);
                break;
            default:
                KIT_LOG_ERROR("CI Texture with unexpected size = {}", size);
                break;
            }
            break;
        case 3:
            switch (size) {
            case 0:
                ImportTextureIA4(tile, blended);
                break;
            case 1:
                ImportTextureIA8(tile, blended);
                break;
            case 2:
                ImportTextureIA16(tile, blended);
                break;
            default:
                KIT_LOG_ERROR("IA Texture that isn't 4, 8, or 16 bit. Size = {}", size);
                break;
            }
            break;
        case 4:
            switch (size) {
            case 0:
                ImportTextureI4(tile, blended);
                break;
            case 1:
                ImportTextureI8(tile, blended);
                break;
            default:
                KIT_LOG_ERROR("I Texture that isn't 4 or 8 bit. Size = {}", size);
                break;
            }
            break;
        default:
            KIT_LOG_ERROR("Invalid texture format. Fmt = {}", format);
            break;
        }
    }
    // Cleared so that a later upload outside an import does not write its size into this entry.
    mImportEntry = nullptr;
    mImportCiAsI = -1;
}

// ---- 3. The cache ----------------------------------------------------------------------------

namespace {

// Drops an entry: its id becomes free and no unit keeps it.
void DropEntry(Interpreter& in, TextureCache& cache, TextureCacheEntry* entry) {
    // The backend texture is kept, and its id waits in freeIds for the next new entry.
    cache.freeIds.push_back(entry->textureId);
    for (TextureCacheEntry*& bound : in.mApiState.boundTextures) {
        if (bound == entry) {
            bound = nullptr;
        }
    }
    if (in.mImportEntry == entry) {
        in.mImportEntry = nullptr;
    }
    // The list node goes first, because its iterator is stored in the entry that the map erase
    // destroys.
    cache.recency.erase(entry->recency);
    // A copy, since entry->key points into the very map element being erased.
    const TextureKey key = *entry->key;
    cache.map.erase(key);
}

} // namespace

// Returns true if the texture exists and is ready to use, false if the caller still has to upload
// into it. Either way the unit ends up with the entry selected and bound. Entries are referred to
// by pointer from the recency list and the units, so the map must not move its elements.
bool Interpreter::LookupOrCreateTexture(int unit, const TextureKey& key) {
    TextureCache& cache = mTextureCache;
    GfxRenderingAPI& api = *mRenderingApi;
    if (auto it = cache.map.find(key); it != cache.map.end()) {
        TextureCacheEntry& entry = it->second;
        api.SelectTexture(unit, entry.textureId);
        mApiState.boundTextures[unit] = &entry;
        // The list runs from least to most recently used. Splicing moves the node without
        // invalidating the iterator stored in the entry.
        cache.recency.splice(cache.recency.end(), cache.recency, entry.recency);
        return true;
    }
    if (cache.map.bucket_count() < kTextureCacheCapacity) {
        cache.map.reserve(kTextureCacheCapacity);
    }
    // Evicting before the insert keeps the map within its capacity, and the id just freed is the
    // one taken from the back of freeIds below.
    if (cache.map.size() >= kTextureCacheCapacity) {
        DropEntry(*this, cache, cache.recency.front());
    }
    std::uint32_t id;
    if (!cache.freeIds.empty()) {
        id = cache.freeIds.back();
        cache.freeIds.pop_back();
    } else {
        id = api.NewTexture();
    }
    auto [it, inserted] = cache.map.emplace(key, TextureCacheEntry{});
    TextureCacheEntry& entry = it->second;
    entry.textureId = id;
    entry.key = &it->first;
    entry.recency = cache.recency.insert(cache.recency.end(), &entry);
    api.SelectTexture(unit, id);
    // The id may have served another key before, so its sampler state is set to a known starting
    // point.
    api.SetSamplerParameters(unit, false, 0, 0);
    mApiState.boundTextures[unit] = &entry;
    return false;
}

void Interpreter::InvalidateTexture(std::uintptr_t address) {
    // Content-keyed entries all carry address 0, so without this check a null address would drop
    // every one of them.
    if (address == 0) {
        return;
    }
    TextureCache& cache = mTextureCache;
    for (auto it = cache.recency.begin(); it != cache.recency.end();) {
        // The iterator moves on before DropEntry erases the current node. The scan runs to the end
        // because one address can have several entries, for example with different formats or
        // palettes.
        TextureCacheEntry* entry = *it++;
        if (entry->key->address == address) {
            DropEntry(*this, cache, entry);
        }
    }
}

void ResetTextureCache() {
    Interpreter* in = GetCurrentInterpreter();
    if (in == nullptr) {
        return;
    }
    TextureCache& cache = in->mTextureCache;
    // The ids must be collected before the map is cleared; the backend textures stay allocated and
    // are reused.
    for (auto& [key, entry] : cache.map) {
        cache.freeIds.push_back(entry.textureId);
    }
    cache.recency.clear();
    cache.map.clear();
    cache.map.reserve(kTextureCacheCapacity);
    // The units would otherwise keep entries that no longer exist; both textures are imported
    // again at the next draw.
    for (TextureCacheEntry*& bound : in->mApiState.boundTextures) {
        bound = nullptr;
    }
    in->mImportEntry = nullptr;
    in->mDisplay->texturesChanged[0] = true;
    in->mDisplay->texturesChanged[1] = true;
}

// ---- 4. Uploads and the conversion buffer ----------------------------------------------------

void Interpreter::AllocatePixelBuffer() {
    const int reported = mRenderingApi != nullptr ? mRenderingApi->GetMaxTextureSize() : 0;
    // Holds a square of the largest side at 4 bytes per texel: 8192 gives 268,435,456 bytes.
    // Without a backend the side becomes 1 and the buffer 4 bytes. The memory is not initialised.
    const std::size_t side = static_cast<std::size_t>(std::clamp(reported, 1, 8192));
    mPixelBufferBytes = side * side * 4;
    mPixelBuffer.reset(new std::uint8_t[mPixelBufferBytes]);
}

// Fills the texture currently selected in the backend, so it relies on LookupOrCreateTexture
// having run just before.
void Interpreter::UploadTexture(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
    if (mImportEntry != nullptr) {
        mImportEntry->width = width;
        mImportEntry->height = height;
    }
    const bool timing = RenderTimingEnabled();
    const std::int64_t t0 = timing ? MonotonicNanoseconds() : 0;
    mRenderingApi->UploadTexture(pixels, static_cast<int>(width), static_cast<int>(height));
    if (timing) {
        TimingAccumulator& upload = GetRenderTimingTotals().upload;
        // Nanoseconds to milliseconds: an upload of 2,500,000 ns adds 2.5.
        upload.milliseconds += static_cast<double>(MonotonicNanoseconds() - t0) / 1000000.0;
        ++upload.count;
    }
}

// ---- 5. Blended textures ---------------------------------------------------------------------

const BlendedTexture* Interpreter::FindBlendedTexture(const TextureResourceInfo& info) const {
    if (!info.resource || mBlendedTextures.empty()) {
        return nullptr;
    }
    const auto it = mBlendedTextures.find(ResourcePath(*info.resource));
    return it != mBlendedTextures.end() ? &it->second : nullptr;
}

void Interpreter::RegisterBlendedTexture(const char* path, const std::uint8_t* mask,
                                         const std::uint8_t* replacement) {
    BlendedTexture entry;
    entry.mask = mask;
    entry.replacement = replacement;
    // The replacement argument is either a pointer to texels or the address of a resource path. A
    // path is loaded here, and replacementOwner keeps the resource alive for as long as the entry
    // uses its ImageData. A failed load or another resource type leaves a null replacement of 0
    // bytes. The mask and a direct pointer are not owned, so the caller must keep them valid.
    if (IsResourcePathAddress(reinterpret_cast<std::uintptr_t>(replacement))) {
        std::shared_ptr<Kit::IResource> resource =
            LoadTextureResource(reinterpret_cast<const char*>(replacement));
        auto* texture = dynamic_cast<TextureResource*>(resource.get());
        entry.replacement = texture != nullptr ? texture->ImageData : nullptr;
        entry.replacementBytes = texture != nullptr ? texture->ImageDataSize : 0;
        entry.replacementOwner = resource;
    }
    // Registering a path again replaces its earlier entry. The key is copied because RegistryKey
    // only views the caller's text.
    mBlendedTextures.insert_or_assign(std::string(RegistryKey(path)), std::move(entry));
}

void Interpreter::UnregisterBlendedTexture(const char* path) {
    const auto it = mBlendedTextures.find(RegistryKey(path));
    if (it != mBlendedTextures.end()) {
        mBlendedTextures.erase(it);
    }
}

bool Interpreter::HandleBlendedTextureCommand(DisplayCommand** slot) {
    // Vertices already queued are submitted first, so they are drawn with the registry as it was
    // before this command.
    SubmitVertexBuffer();
    DisplayCommand* cmd = *slot;
    // The command spans two entries: the path is in w1 of the first, the mask and replacement in
    // w0 and w1 of the second. The slot moves on to the second before the path is checked, so an
    // error leaves it where success does.
    const DisplayCommand& second = cmd[1];
    *slot = cmd + 1;
    const std::uint64_t path = cmd->w1;
    if (!IsResourcePathAddress(path)) {
        KIT_LOG_ERROR("TESH_G_REGBLENDEDTEX: Texture is not a valid TESH resource name, unable to register "
                      "blended texture");
        return false;
    }
    const auto* mask = reinterpret_cast<const std::uint8_t*>(second.w0);
    const auto* replacement = reinterpret_cast<const std::uint8_t*>(second.w1);
    // A null mask is the request to remove the registration.
    if (mask == nullptr) {
        UnregisterBlendedTexture(reinterpret_cast<const char*>(path));
    } else {
        RegisterBlendedTexture(reinterpret_cast<const char*>(path), mask, replacement);
    }
    return false;
}

void Interpreter::ImportBlendMask(int unit, std::uint8_t tile) {
    const TileDescriptor& t = mDisplay->tiles[tile & 7];
    const TmemSlot& slot = mDisplay->tmem[t.slot];
    const BlendedTexture* registration = FindBlendedTexture(slot.info);
    // A zero line would also divide by zero in the row count below.
    if (registration == nullptr || registration->mask == nullptr || t.line == 0) {
        return;
    }
    TextureKey key;
    // Only the address identifies a mask and its bytes are not hashed, so a mask changed in place
    // keeps its old texture until InvalidateTexture is called with its address.
    key.address = reinterpret_cast<std::uintptr_t>(registration->mask);
    if (LookupOrCreateTexture(unit, key)) {
        return;
    }
    std::uint32_t perRow = 0;
    // Converts bytes per line to texels per row by texel size: a line of 64 bytes holds 16, 32, 64
    // or 128 texels at 32, 16, 8 or 4 bits.
    switch (t.size) {
    case 3:
        perRow = t.line / 4;
        break;
    case 2:
        perRow = t.line / 2;
        break;
    case 1:
        perRow = t.line;
        break;
    default:
        perRow = t.line * 2;
        break;
    }
    // Whole rows only: 4096 bytes at 64 per line give 64 rows, and a partial last row is dropped.
    const std::uint32_t rows = slot.loadedSize / t.line;
    const std::size_t texels = static_cast<std::size_t>(perRow) * rows;
    if (mPixelBuffer == nullptr || mPixelBufferBytes == 0) {
        AllocatePixelBuffer();
    }
    if (texels * 4 > mPixelBufferBytes) {
        KIT_LOG_ERROR("ImportBlendMask: {}x{} texels do not fit the conversion buffer; mask not uploaded",
                      perRow, rows);
        return;
    }
    std::uint8_t* out = mPixelBuffer.get();
    // The mask supplies one byte per texel whatever the tile's texel size, so it must hold perRow
    // times rows bytes. Any nonzero byte becomes opaque black, zero becomes fully transparent.
    for (std::size_t i = 0; i < texels; ++i) {
        out[i * 4 + 0] = 0;
        out[i * 4 + 1] = 0;
        out[i * 4 + 2] = 0;
        out[i * 4 + 3] = registration->mask[i] != 0 ? 255 : 0;
    }
    // Set only around the upload, so the mask's width and height are recorded in its own cache
    // entry.
    mImportEntry = mApiState.boundTextures[unit];
    UploadTexture(out, perRow, rows);
    mImportEntry = nullptr;
}

} // namespace Orro
