/*
 * Answers the game's resource requests from the one ResourceManager held for the process, by path,
 * by CRC or by directory mask. The texture getters and the calls that mark a single resource dirty
 * go through a load first and then act on the resource they get. Unloading by CRC goes through the
 * archive manager, which turns the CRC into a path. Where no manager is held, lookups give null,
 * zero or false, and the texture getters give all-ones values.
 */
#include "libtessaro/bridge/resourcebridge.h"

#include "BridgeHolder.h"

#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ITextureResource.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/Crc64.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Set once at start-up; every call works on its own copy, so a manager replaced meanwhile stays alive
// until the call ends. A call that throws (a failing factory, archive or allocation) is logged at its
// entry point and answered with the failure value: nothing reaches the game's code.
using HeldManager = KVT::Detail::HeldComponent<Kit::ResourceManager>;

// Callers have to compare with these failure values before calculating: a failed width reads as
// 65535 and would otherwise pass for a very wide texture.
constexpr std::uint16_t kNoTextureDimension = 0xFFFF;
constexpr std::size_t kNoTextureImageSize = SIZE_MAX;

// Unlike the guarded calls' logging, this serves failures that come without an exception. It stays
// quiet when spdlog has no default logger or the error level is switched off.
void LogError(const char* function, int line, const char* text, const char* detail) {
    if (spdlog::logger* logger = spdlog::default_logger_raw();
        logger != nullptr && logger->should_log(spdlog::level::err)) {
        const spdlog::source_loc location{Kit::Detail::ProjectRelativeFile(__FILE__), line, function};
        if (detail != nullptr) {
            logger->log(location, spdlog::level::err, "{}: {}", text, detail);
        } else {
            logger->log(location, spdlog::level::err, "{}", text);
        }
    }
}

// Reads one field from a resource that has just been loaded. A missing resource and one that is
// not a texture give the same failure value, but only the missing one is logged. Being noexcept,
// it needs readers that do not throw, as an exception from one would end the program.
template <typename T>
T ReadTexture(const char* function, const std::shared_ptr<Kit::IResource>& resource, T failure,
              T (*read)(const Kit::ITextureResource&)) noexcept {
    if (!resource) {
        LogError(function, __LINE__, "Given texture path is a non-existent resource", nullptr);
        return failure;
    }
    // Another kind of resource has no such fields to read.
    const auto* texture = dynamic_cast<const Kit::ITextureResource*>(resource.get());
    return texture != nullptr ? read(*texture) : failure;
}

// The three readers share one shape, so ReadTexture can take each of them as a plain function
// pointer.
std::uint16_t Width(const Kit::ITextureResource& texture) {
    return texture.GetTextureWidth();
}

std::uint16_t Height(const Kit::ITextureResource& texture) {
    return texture.GetTextureHeight();
}

std::size_t ImageSize(const Kit::ITextureResource& texture) {
    return texture.GetTextureImageSize();
}

} // namespace

void ResourceBridgeSetResourceManager(std::shared_ptr<Kit::ResourceManager> resourceManager) {
    HeldManager::Store(std::move(resourceManager));
}

std::shared_ptr<Kit::ResourceManager> ResourceBridgeGetResourceManager() {
    return HeldManager::Load();
}

// Holding a manager is not enough: it must also report itself initialized. False therefore covers
// both a missing manager and one that is not ready.
bool ResourceIsManagerInitialized(void) {
    const std::shared_ptr<Kit::ResourceManager> manager = HeldManager::Load();
    return manager && manager->IsInitialized();
}

// The result shares ownership, so the resource stays alive for as long as the caller keeps the
// pointer, even if the manager is replaced. The path must be a terminated string, not null.
std::shared_ptr<Kit::IResource> ResourceLoadByName(const char* path) {
    return HeldManager::Forward(
        KVT_ENTRY_POINT, std::shared_ptr<Kit::IResource>(),
        [&](Kit::ResourceManager& manager) { return manager.LoadResourceByPath(std::string(path)); });
}

std::shared_ptr<Kit::IResource> ResourceLoadByCrc(uint64_t crc) {
    return HeldManager::Forward(
        KVT_ENTRY_POINT, std::shared_ptr<Kit::IResource>(),
        [&](Kit::ResourceManager& manager) { return manager.LoadResourceByCrc(crc); });
}

// Needs no manager, since the hash comes from the path's text alone; it works before one has been
// stored.
uint64_t ResourceGetCrcByName(const char* path) {
    return Kit::Crc64String(path);
}

// Gives null without a manager or an archive manager, or when the lookup throws. The pointer is
// borrowed: this call keeps no reference to the archive manager that supplied it.
const char* ResourceGetNameByCrc(uint64_t crc) {
    return HeldManager::Forward(
        KVT_ENTRY_POINT, static_cast<const char*>(nullptr), [&](Kit::ResourceManager& manager) {
            const std::shared_ptr<Kit::ArchiveManager> archives = manager.GetArchiveManager();
            return archives ? archives->HashToCString(crc) : nullptr;
        });
}

// Zero is also the answer for a missing manager or a failed call, so it does not prove that the
// resource is empty.
size_t ResourceGetSizeByName(const char* path) {
    return HeldManager::Forward(KVT_ENTRY_POINT, std::size_t{0}, [&](Kit::ResourceManager& manager) {
        return manager.GetResourceSizeByName(path);
    });
}

size_t ResourceGetSizeByCrc(uint64_t crc) {
    return HeldManager::Forward(KVT_ENTRY_POINT, std::size_t{0}, [&](Kit::ResourceManager& manager) {
        return manager.GetResourceSizeByCrc(crc);
    });
}

bool ResourceGetIsCustomByName(const char* path) {
    return HeldManager::Forward(KVT_ENTRY_POINT, false, [&](Kit::ResourceManager& manager) {
        return manager.GetResourceIsCustomByName(path);
    });
}

bool ResourceGetIsCustomByCrc(uint64_t crc) {
    return HeldManager::Forward(KVT_ENTRY_POINT, false, [&](Kit::ResourceManager& manager) {
        return manager.GetResourceIsCustomByCrc(crc);
    });
}

// Returns a bare pointer without shared ownership, unlike ResourceLoadByName. Nothing in this call
// keeps the data alive afterwards.
void* ResourceGetDataByName(const char* path) {
    return HeldManager::Forward(
        KVT_ENTRY_POINT, static_cast<void*>(nullptr),
        [&](Kit::ResourceManager& manager) { return manager.GetResourceDataByName(path); });
}

void* ResourceGetDataByCrc(uint64_t crc) {
    return HeldManager::Forward(
        KVT_ENTRY_POINT, static_cast<void*>(nullptr),
        [&](Kit::ResourceManager& manager) { return manager.GetResourceDataByCrc(crc); });
}

namespace {

// A failure is logged at the entry point that asked.
std::vector<std::uint32_t> GameVersions(const spdlog::source_loc& where) {
    // An empty list stands alike for no manager, no archive manager and a failed query.
    return HeldManager::Forward(where, std::vector<std::uint32_t>(), [](Kit::ResourceManager& manager) {
        const std::shared_ptr<Kit::ArchiveManager> archives = manager.GetArchiveManager();
        return archives ? archives->GetGameVersions() : std::vector<std::uint32_t>();
    });
}

} // namespace

// bufferSize is in bytes, while count receives the number of versions in the full list, even when
// fewer fit. With three versions and a bufferSize of 8, two are copied (8 of 12 bytes) and count
// becomes 3. A first call with size 0 thus tells how much room is needed. Sizes should be
// multiples of 4, or the last version copied is cut short.
void ResourceGetGameVersions(void* buffer, size_t bufferSize, size_t* count) {
    // One copy serves both answers, so the count and the bytes belong to the same list.
    const std::vector<std::uint32_t> versions = GameVersions(KVT_ENTRY_POINT);
    const std::size_t bytes = std::min(versions.size() * sizeof(std::uint32_t), bufferSize);
    // memcpy requires valid pointers even for zero bytes, so this check is what allows a null
    // buffer with size 0.
    if (bytes > 0) {
        std::memcpy(buffer, versions.data(), bytes);
    }
    if (count != nullptr) {
        *count = versions.size();
    }
}

// Fetches a fresh copy of the list on each call, so a manager swapped in since the last call is
// taken into account.
bool ResourceHasGameVersion(uint32_t gameVersion) {
    const std::vector<std::uint32_t> versions = GameVersions(KVT_ENTRY_POINT);
    return std::find(versions.begin(), versions.end(), gameVersion) != versions.end();
}

// The result of the asynchronous load is discarded, so this entry gives the caller nothing to wait
// on.
void ResourceLoadDirectoryAsync(const char* mask) {
    HeldManager::Forward(KVT_ENTRY_POINT, [&](Kit::ResourceManager& manager) {
        (void)manager.LoadResourcesAsync(std::string(mask), Kit::kNormalTaskPriority);
    });
}

void ResourceLoadDirectory(const char* mask) {
    HeldManager::Forward(KVT_ENTRY_POINT, [&](Kit::ResourceManager& manager) {
        (void)manager.LoadResources(std::string(mask));
    });
}

void ResourceDirtyDirectory(const char* mask) {
    HeldManager::Forward(KVT_ENTRY_POINT,
                         [&](Kit::ResourceManager& manager) { manager.DirtyResources(std::string(mask)); });
}

void ResourceUnloadDirectory(const char* mask) {
    HeldManager::Forward(KVT_ENTRY_POINT,
                         [&](Kit::ResourceManager& manager) { manager.UnloadResources(std::string(mask)); });
}

// Asks for the resource through the ordinary load, so marking it may first bring it in. A path
// that yields no resource is skipped.
void ResourceDirtyByName(const char* path) {
    if (const std::shared_ptr<Kit::IResource> resource = ResourceLoadByName(path)) {
        resource->Dirty();
    }
}

void ResourceDirtyByCrc(uint64_t crc) {
    if (const std::shared_ptr<Kit::IResource> resource = ResourceLoadByCrc(crc)) {
        resource->Dirty();
    }
}

void ResourceUnloadByName(const char* path) {
    HeldManager::Forward(KVT_ENTRY_POINT, [&](Kit::ResourceManager& manager) {
        manager.UnloadResourceByPath(std::string(path));
    });
}

// The manager is taken anew for each of the two steps, so one replaced in between resolves the
// path while its successor gets the unload. A CRC without a known path changes nothing.
void ResourceUnloadByCrc(uint64_t crc) {
    if (const char* path = ResourceGetNameByCrc(crc)) {
        ResourceUnloadByName(path);
    }
}

// The loaded pointer is a temporary that lives until ReadTexture has returned, so the resource
// cannot vanish while its field is read. Passing __func__ puts this entry point's name in the log
// line.
uint16_t ResourceGetTexWidthByName(const char* path) {
    return ReadTexture(__func__, ResourceLoadByName(path), kNoTextureDimension, &Width);
}

uint16_t ResourceGetTexWidthByCrc(uint64_t crc) {
    return ReadTexture(__func__, ResourceLoadByCrc(crc), kNoTextureDimension, &Width);
}

uint16_t ResourceGetTexHeightByName(const char* path) {
    return ReadTexture(__func__, ResourceLoadByName(path), kNoTextureDimension, &Height);
}

uint16_t ResourceGetTexHeightByCrc(uint64_t crc) {
    return ReadTexture(__func__, ResourceLoadByCrc(crc), kNoTextureDimension, &Height);
}

// Fails with SIZE_MAX instead of the 0xFFFF used for dimensions, since 65535 is a possible byte
// count.
size_t ResourceGetTexSizeByName(const char* path) {
    return ReadTexture(__func__, ResourceLoadByName(path), kNoTextureImageSize, &ImageSize);
}

size_t ResourceGetTexSizeByCrc(uint64_t crc) {
    return ReadTexture(__func__, ResourceLoadByCrc(crc), kNoTextureImageSize, &ImageSize);
}
