#pragma once

// Plain functions through which the game's code, the port's tools and the debugger windows load,
// query, mark dirty and unload resources by path or by path hash (Crc64String of the path). They work
// on the one resource manager set at start-up and answer empty, 0, null or false while there is
// none. Paths and masks are NUL-terminated and must not be null. No exception leaves them.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <memory>

namespace Kit {
class IResource;
class ResourceManager;
} // namespace Kit

// Replaces the held manager; the start-up sets it once, before other threads use the bridge.
void ResourceBridgeSetResourceManager(std::shared_ptr<Kit::ResourceManager> resourceManager);
std::shared_ptr<Kit::ResourceManager> ResourceBridgeGetResourceManager();

// Wait for the load; empty when it fails.
std::shared_ptr<Kit::IResource> ResourceLoadByName(const char* path);
std::shared_ptr<Kit::IResource> ResourceLoadByCrc(uint64_t crc);

extern "C" {
#endif

bool ResourceIsManagerInitialized(void);

// Needs no manager.
uint64_t ResourceGetCrcByName(const char* path);
// Null when no archive registered the hash. The text lives as long as the manager's path table.
const char* ResourceGetNameByCrc(uint64_t crc);

size_t ResourceGetSizeByName(const char* path);
size_t ResourceGetSizeByCrc(uint64_t crc);
bool ResourceGetIsCustomByName(const char* path);
bool ResourceGetIsCustomByCrc(uint64_t crc);
// Valid while the resource stays cached.
void* ResourceGetDataByName(const char* path);
void* ResourceGetDataByCrc(uint64_t crc);

// Copies as many bytes of the 32-bit game versions as fit into the buffer and stores the number of
// versions (not the number copied) in count.
void ResourceGetGameVersions(void* buffer, size_t bufferSize, size_t* count);
bool ResourceHasGameVersion(uint32_t gameVersion);

// The resources of every path matching the glob mask.
void ResourceLoadDirectoryAsync(const char* mask);
void ResourceLoadDirectory(const char* mask);
void ResourceDirtyDirectory(const char* mask);
void ResourceUnloadDirectory(const char* mask);

// Loads the resource first when it is not cached.
void ResourceDirtyByName(const char* path);
void ResourceDirtyByCrc(uint64_t crc);
void ResourceUnloadByName(const char* path);
void ResourceUnloadByCrc(uint64_t crc);

// Sizes of texture resources: 0xFFFF (SIZE_MAX for the image size) when the path does not load or is
// no texture.
uint16_t ResourceGetTexWidthByName(const char* path);
uint16_t ResourceGetTexWidthByCrc(uint64_t crc);
uint16_t ResourceGetTexHeightByName(const char* path);
uint16_t ResourceGetTexHeightByCrc(uint64_t crc);
size_t ResourceGetTexSizeByName(const char* path);
size_t ResourceGetTexSizeByCrc(uint64_t crc);

#ifdef __cplusplus
}
#endif
