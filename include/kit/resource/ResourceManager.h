#pragma once

#include "kit/core/Component.h"
#include "kit/resource/File.h"
#include "kit/resource/IResourceManager.h"
#include "kit/resource/Resource.h"
#include "kit/resource/ResourceIdentifier.h"
#include "kit/resource/ResourceInitData.h"
#include "kit/utils/WorkerPool.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Kit {

class Archive;
class ArchiveManager;
class ResourceLoader;
class ThreadPool;

enum class ResourceLoadError : std::uint32_t {
    // The answer for an identifier without an entry; never stored.
    NotCached = 1,
    // No file was found for the identifier, or its factory made nothing.
    LoadFailed = 2,
};

using ResourceCacheEntry = std::variant<ResourceLoadError, std::shared_ptr<IResource>>;
using ResourceList = std::vector<std::shared_ptr<IResource>>;

// Selects files of the archives by glob masks for the bulk operations: a path is selected when it
// matches an include mask (any path, when there is none) and no exclude mask.
struct ResourceFilter {
    ResourceFilter(std::list<std::string> includeMasks, std::list<std::string> excludeMasks,
                   std::uintptr_t owner, std::shared_ptr<Archive> parent);

    std::list<std::string> IncludeMasks;
    std::list<std::string> ExcludeMasks;
    // Owner and Parent of the identifiers built for the selected paths.
    std::uintptr_t Owner;
    std::shared_ptr<Archive> Parent;
};

// The component every part of the system obtains resources from. It owns the archive manager and the
// resource loader, and caches every loaded resource (or the failure to load it) under the requested
// identifier, with no size limit. Loads run in the calling thread or as prioritised tasks on the
// thread pool; a caller that waits queues at the highest priority.
//
// Three things redirect a request: a path beginning with "__TESH__" is the path without it; a file at
// the path plus ".meta" names the file to use instead, when that file's archive ranks at least as high
// as the archive of the requested path; with the alternate-assets switch on, "alt/" + path is tried
// first.
//
// Until a successful initialisation every load answers empty at once. Queued tasks refer to the
// manager without owning it: the manager must outlive the tasks it queued.
class ResourceManager : public Component, public IResourceManager {
  public:
    explicit ResourceManager(std::shared_ptr<ThreadPool> threadPool);
    ~ResourceManager() override;

    // The archive in the program's own memory that OnInit adds first. The bytes are not copied.
    void SetBuiltInArchive(const std::string& name, const std::uint8_t* data, std::size_t size);

    std::shared_ptr<ArchiveManager> GetArchiveManager() override;
    std::shared_ptr<ResourceLoader> GetResourceLoader() override;
    std::shared_ptr<ThreadPool> GetThreadPool();
    // Set it before loads start; it is read without a lock.
    bool IsAltAssetsEnabled() const { return mAltAssetsEnabled; }
    void SetAltAssetsEnabled(bool enabled) { mAltAssetsEnabled = enabled; }

    // Single resources. loadExact turns the alternate-assets switch off for the request. Init data
    // given by the caller describes the file and turns alias files off; its Identifier is set to the
    // requested identifier. The path and hash forms use the default owner and archive.
    std::shared_ptr<IResource> LoadResourceProcess(const ResourceIdentifier& identifier,
                                                   bool loadExact = false,
                                                   std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_ptr<IResource>
    LoadResourceProcessByPath(const std::string& path, bool loadExact = false,
                              std::shared_ptr<ResourceInitData> initData = nullptr);
    // A cached resource gives a ready future and queues nothing.
    std::shared_future<std::shared_ptr<IResource>>
    LoadResourceAsync(const ResourceIdentifier& identifier, bool loadExact = false,
                      TaskPriority priority = kNormalTaskPriority,
                      std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_future<std::shared_ptr<IResource>>
    LoadResourceAsyncByPath(const std::string& path, bool loadExact = false,
                            TaskPriority priority = kNormalTaskPriority,
                            std::shared_ptr<ResourceInitData> initData = nullptr);
    // Waits for a task of the highest priority; must not be called from a task of the pool.
    std::shared_ptr<IResource> LoadResource(const ResourceIdentifier& identifier, bool loadExact = false,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_ptr<IResource> LoadResourceByPath(const std::string& path, bool loadExact = false,
                                                  std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_ptr<IResource> LoadResourceByCrc(std::uint64_t hash, bool loadExact = false,
                                                 std::shared_ptr<ResourceInitData> initData = nullptr);

    // The file from the identifier's Parent, else from the archive manager.
    std::shared_ptr<File> LoadFileProcess(const ResourceIdentifier& identifier);
    // The description that the identifier's ".meta" file gives, with its target in Identifier; empty
    // when there is no usable alias file or its target ranks below the requested path.
    std::shared_ptr<ResourceInitData> ResolveMetaAlias(const ResourceIdentifier& identifier);

    ResourceCacheEntry CheckCache(const ResourceIdentifier& identifier, bool loadExact = false);
    ResourceCacheEntry CheckCacheByPath(const std::string& path, bool loadExact = false);
    // The entry's resource unless it is dirty.
    static std::shared_ptr<IResource> GetCachedResource(const ResourceCacheEntry& entry);
    std::shared_ptr<IResource> GetCachedResource(const ResourceIdentifier& identifier,
                                                 bool loadExact = false);
    std::shared_ptr<IResource> GetCachedResourceByPath(const std::string& path, bool loadExact = false);
    void UnloadResource(const ResourceIdentifier& identifier);
    void UnloadResourceByPath(const std::string& path);
    void AddResource(const std::string& path, std::shared_ptr<IResource> resource);

    // A seam for tests: runs after a load has decoded its resource and before it stores it, so that a
    // test can let another load of the identifier store first. Set it before loads start.
    void SetBeforeStoreHook(std::function<void(const ResourceIdentifier&)> hook) {
        mBeforeStore = std::move(hook);
    }

    // Whether the text begins with "__TESH__". False for null.
    static bool HasResourcePathPrefix(const char* text);

    // Bulk operations over the paths the filter selects; the mask forms select with that one include
    // mask (an empty mask selects nothing) and the default owner and archive. The loads of one bulk
    // load run in its own task, so it completes on a pool of one worker too.
    std::shared_future<std::shared_ptr<ResourceList>> LoadResourcesAsync(const ResourceFilter& filter,
                                                                         TaskPriority priority);
    std::shared_future<std::shared_ptr<ResourceList>> LoadResourcesAsync(const std::string& mask,
                                                                         TaskPriority priority);
    // One element per selected path, in the archive manager's order; empty for a path that failed.
    std::shared_ptr<ResourceList> LoadResources(const ResourceFilter& filter);
    std::shared_ptr<ResourceList> LoadResources(const std::string& mask);
    std::shared_ptr<ResourceList> LoadResourcesProcess(const ResourceFilter& filter);
    // Queues a task that marks the usable cached resources dirty and drops the other entries.
    void DirtyResources(const ResourceFilter& filter);
    void DirtyResources(const std::string& mask);
    // Drop the entries of the selected paths with the default owner and archive (the filter's Owner
    // and Parent are not used).
    void UnloadResourcesAsync(const ResourceFilter& filter, TaskPriority priority);
    void UnloadResourcesAsync(const std::string& mask, TaskPriority priority);
    void UnloadResources(const ResourceFilter& filter);
    void UnloadResources(const std::string& mask);
    void UnloadResourcesProcess(const ResourceFilter& filter);

    // Writes the file into the identifier's Parent, else into the archive serving its path. False for
    // a hash with no known path, a path no archive holds, or a failed write.
    bool WriteResource(const ResourceIdentifier& identifier, const std::vector<std::uint8_t>& data,
                       bool unloadCached);
    bool WriteResourceByCrc(std::uint64_t hash, const std::vector<std::uint8_t>& data, bool unloadCached);

    // 0, null or false for an empty resource or a load that gives nothing. A data pointer stays valid
    // while its resource stays cached.
    static std::size_t GetResourceSize(const std::shared_ptr<IResource>& resource);
    static void* GetResourceData(const std::shared_ptr<IResource>& resource);
    static bool GetResourceIsCustom(const std::shared_ptr<IResource>& resource);
    std::size_t GetResourceSizeByName(const char* path);
    void* GetResourceDataByName(const char* path);
    bool GetResourceIsCustomByName(const char* path);
    std::size_t GetResourceSizeByCrc(std::uint64_t hash);
    void* GetResourceDataByCrc(std::uint64_t hash);
    bool GetResourceIsCustomByCrc(std::uint64_t hash);

  protected:
    // Reads "archivePaths" and "validHashes"; throws std::runtime_error, after pausing the pool, when
    // no archive could be added.
    void OnInit(const nlohmann::json& initArgs) override;

  private:
    // Queued tasks hold the manager weakly: a task that runs after the manager is gone does nothing,
    // and a queued task never keeps the manager (and with it the pool) alive.
    std::weak_ptr<ResourceManager> WeakSelf();

    ResourceIdentifier DefaultIdentifier(const std::string& path) const;
    ResourceIdentifier DefaultIdentifier(std::uint64_t hash) const;
    ResourceIdentifierView DefaultView(std::string_view path) const;
    ResourceCacheEntry FindCacheEntry(const ResourceIdentifierView& identifier);
    // LoadResourceByPath, answering a cache hit without copying the path.
    std::shared_ptr<IResource> LoadResourceByPathView(std::string_view path, bool loadExact,
                                                      std::shared_ptr<ResourceInitData> initData);
    ResourceFilter MaskFilter(const std::string& mask) const;
    // The identifier's path, or the path registered for its hash; empty when there is none.
    std::string KnownPath(const ResourceIdentifier& identifier) const;
    // Whether a request for the identifier tries "alt/" + path first.
    bool UsesAltAssets(const ResourceIdentifier& identifier, bool loadExact) const;
    // False, with the failure line, before a successful initialisation.
    bool IsReadyFor(const ResourceIdentifier& identifier) const;
    std::shared_ptr<std::vector<std::string>> ListPaths(const ResourceFilter& filter) const;
    void StoreLoadFailed(const ResourceIdentifier& identifier);

    // Hits through the path forms look up a borrowed key and copy nothing.
    std::unordered_map<ResourceIdentifier, ResourceCacheEntry, ResourceIdentifierHash,
                       ResourceIdentifierEqual>
        mResourceCache;
    std::shared_ptr<ResourceLoader> mResourceLoader;
    std::shared_ptr<ArchiveManager> mArchiveManager;
    // Guards mResourceCache and nothing else; never held while files are read or decoded.
    std::mutex mMutex;
    bool mAltAssetsEnabled = false;
    std::uintptr_t mDefaultCacheOwner = 0;
    std::shared_ptr<Archive> mDefaultCacheArchive;
    std::shared_ptr<ThreadPool> mThreadPool;
    std::string mBuiltInArchiveName;
    const std::uint8_t* mBuiltInArchiveData = nullptr;
    std::size_t mBuiltInArchiveSize = 0;
    // Whether a failed OnInit paused the pool, for a later successful one to resume it.
    bool mPausedThreadPool = false;
    std::function<void(const ResourceIdentifier&)> mBeforeStore;
};

} // namespace Kit
