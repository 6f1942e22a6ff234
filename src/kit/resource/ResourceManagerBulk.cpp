// The resource manager's operations over many resources, its writes and its small queries.
#include "ResourceManagerTasks.h"

#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceManager.h"

#include <utility>

namespace Kit {

ResourceFilter::ResourceFilter(std::list<std::string> includeMasks, std::list<std::string> excludeMasks,
                               std::uintptr_t owner, std::shared_ptr<Archive> parent)
    : IncludeMasks(std::move(includeMasks)), ExcludeMasks(std::move(excludeMasks)), Owner(owner),
      Parent(std::move(parent)) {}

ResourceFilter ResourceManager::MaskFilter(const std::string& mask) const {
    // Kept even when empty: an empty mask matches no path, where no mask would match every path.
    return ResourceFilter({mask}, {}, mDefaultCacheOwner, mDefaultCacheArchive);
}

// Only the masks choose the paths. Before a successful start it returns an empty list rather than
// null, so callers can loop over the result without a check.
std::shared_ptr<std::vector<std::string>> ResourceManager::ListPaths(const ResourceFilter& filter) const {
    if (!IsInitialized() || !mArchiveManager) {
        return std::make_shared<std::vector<std::string>>();
    }
    return mArchiveManager->ListFiles(filter.IncludeMasks, filter.ExcludeMasks);
}

std::shared_future<std::shared_ptr<ResourceList>>
ResourceManager::LoadResourcesAsync(const ResourceFilter& filter, TaskPriority priority) {
    // An early request gets a finished future with an empty list, so a caller may read the list
    // without testing for null.
    if (!IsInitialized()) {
        return ResourceTasks::ReadyFuture(std::make_shared<ResourceList>());
    }
    return ResourceTasks::Submit(
        mThreadPool,
        [weak = WeakSelf(), filter] {
            // The filter is captured by value, as the caller's object may be gone when the task
            // runs. A manager destroyed by then gives an empty list, not null.
            const std::shared_ptr<ResourceManager> self = weak.lock();
            return self ? self->LoadResourcesProcess(filter) : std::make_shared<ResourceList>();
        },
        priority);
}

std::shared_future<std::shared_ptr<ResourceList>> ResourceManager::LoadResourcesAsync(const std::string& mask,
                                                                                      TaskPriority priority) {
    return LoadResourcesAsync(MaskFilter(mask), priority);
}

std::shared_ptr<ResourceList> ResourceManager::LoadResources(const ResourceFilter& filter) {
    return LoadResourcesAsync(filter, kHighestTaskPriority).get();
}

std::shared_ptr<ResourceList> ResourceManager::LoadResources(const std::string& mask) {
    return LoadResources(MaskFilter(mask));
}

std::shared_ptr<ResourceList> ResourceManager::LoadResourcesProcess(const ResourceFilter& filter) {
    const std::shared_ptr<std::vector<std::string>> paths = ListPaths(filter);
    auto resources = std::make_shared<ResourceList>();
    resources->reserve(paths->size());
    // In this thread: waiting for tasks of our own pool could wait for ever on a pool of one worker.
    for (const std::string& path : *paths) {
        // A failed load is kept as a null entry, so the list has one element per path in the same
        // order. Callers must check each element before using it.
        resources->push_back(LoadResourceProcess(ResourceIdentifier(path, filter.Owner, filter.Parent)));
    }
    return resources;
}

// Returns at once and works in a pool task, so a load made right after the call may still get the
// old object.
void ResourceManager::DirtyResources(const ResourceFilter& filter) {
    // Nothing can be cached under listed paths before the start has succeeded.
    if (!IsInitialized()) {
        return;
    }
    (void)ResourceTasks::Submit(
        mThreadPool,
        [weak = WeakSelf(), filter] {
            const std::shared_ptr<ResourceManager> self = weak.lock();
            if (!self) {
                return;
            }
            const std::shared_ptr<std::vector<std::string>> paths = self->ListPaths(filter);
            for (const std::string& path : *paths) {
                const ResourceIdentifier identifier(path, filter.Owner, filter.Parent);
                if (std::shared_ptr<IResource> cached = self->GetCachedResource(identifier)) {
                    // Marking instead of erasing lets code that already holds the object see that
                    // it is out of date. The cache then treats it as a miss, and the next load
                    // replaces it.
                    cached->Dirty();
                } else {
                    // Reached for stored failures and for objects that are already dirty. Removing
                    // the entry lets an override marked as failed be looked for again.
                    self->UnloadResource(identifier);
                }
            }
        },
        kNormalTaskPriority);
}

void ResourceManager::DirtyResources(const std::string& mask) {
    DirtyResources(MaskFilter(mask));
}

void ResourceManager::UnloadResourcesAsync(const ResourceFilter& filter, TaskPriority priority) {
    if (!IsInitialized()) {
        return;
    }
    (void)ResourceTasks::Submit(
        mThreadPool,
        [weak = WeakSelf(), filter] {
            if (const std::shared_ptr<ResourceManager> self = weak.lock()) {
                self->UnloadResourcesProcess(filter);
            }
        },
        priority);
}

void ResourceManager::UnloadResourcesAsync(const std::string& mask, TaskPriority priority) {
    UnloadResourcesAsync(MaskFilter(mask), priority);
}

// Runs in the calling thread and uses no pool task, unlike LoadResources, so the entries are gone
// when it returns. Before a successful start the path list is empty and nothing happens.
void ResourceManager::UnloadResources(const ResourceFilter& filter) {
    UnloadResourcesProcess(filter);
}

void ResourceManager::UnloadResources(const std::string& mask) {
    UnloadResources(MaskFilter(mask));
}

void ResourceManager::UnloadResourcesProcess(const ResourceFilter& filter) {
    const std::shared_ptr<std::vector<std::string>> paths = ListPaths(filter);
    for (const std::string& path : *paths) {
        UnloadResource(DefaultIdentifier(path));
    }
}

// Writes to the identifier's own archive if it names one, otherwise to the archive that holds the
// path now. A path found in no archive therefore cannot be created without a Parent. False also
// covers an unknown hash and a failed write.
bool ResourceManager::WriteResource(const ResourceIdentifier& identifier,
                                    const std::vector<std::uint8_t>& data, bool unloadCached) {
    if (!IsInitialized()) {
        return false;
    }
    const std::string path = KnownPath(identifier);
    if (path.empty()) {
        return false;
    }
    const std::shared_ptr<Archive> archive =
        identifier.Parent ? identifier.Parent : mArchiveManager->GetArchiveFromFile(path);
    if (!archive || !mArchiveManager->WriteFile(archive, path, data)) {
        return false;
    }
    if (unloadCached) {
        // Done only after the write has succeeded, so a failed write leaves the cached object in
        // place. Objects already handed out keep their old contents.
        UnloadResource(identifier);
    }
    return true;
}

// Finds the hash's name first and then the archive holding that name, and passes this archive as
// the Parent, so WriteResource writes there without searching again. An unknown hash writes
// nothing and returns false.
bool ResourceManager::WriteResourceByCrc(std::uint64_t hash, const std::vector<std::uint8_t>& data,
                                         bool unloadCached) {
    if (!IsInitialized()) {
        return false;
    }
    const std::string* path = mArchiveManager->HashToString(hash);
    std::shared_ptr<Archive> archive = path != nullptr ? mArchiveManager->GetArchiveFromFile(*path) : nullptr;
    if (!archive) {
        return false;
    }
    if (!WriteResource(ResourceIdentifier(hash, mDefaultCacheOwner, std::move(archive)), data,
                       unloadCached)) {
        return false;
    }
    // The hash loads cache under the default archive, not the one written to: drop that entry too, or
    // the next load by hash would still answer the old contents.
    if (unloadCached) {
        UnloadResource(DefaultIdentifier(hash));
    }
    return true;
}

// Null gives 0, so the result of a failed load can be passed in directly. The same holds for the
// data query, which gives null, and the custom query, which gives false.
std::size_t ResourceManager::GetResourceSize(const std::shared_ptr<IResource>& resource) {
    return resource ? resource->GetPointerSize() : 0;
}

void* ResourceManager::GetResourceData(const std::shared_ptr<IResource>& resource) {
    return resource ? resource->GetRawPointer() : nullptr;
}

bool ResourceManager::GetResourceIsCustom(const std::shared_ptr<IResource>& resource) {
    // A resource without init data counts as not custom, just like a null resource.
    const std::shared_ptr<ResourceInitData> initData = resource ? resource->GetInitData() : nullptr;
    return initData && initData->IsCustom;
}

// A null name is no path: it loads nothing.
std::size_t ResourceManager::GetResourceSizeByName(const char* path) {
    return path != nullptr ? GetResourceSize(LoadResourceByPathView(path, false, nullptr)) : 0;
}

void* ResourceManager::GetResourceDataByName(const char* path) {
    // A cache miss loads the resource and blocks until that is done. The shared_ptr from the load
    // is released on return, and the raw pointer by itself keeps nothing alive: the resource must
    // stay in the cache or be held elsewhere while the data is used.
    return path != nullptr ? GetResourceData(LoadResourceByPathView(path, false, nullptr)) : nullptr;
}

bool ResourceManager::GetResourceIsCustomByName(const char* path) {
    return path != nullptr && GetResourceIsCustom(LoadResourceByPathView(path, false, nullptr));
}

std::size_t ResourceManager::GetResourceSizeByCrc(std::uint64_t hash) {
    return GetResourceSize(LoadResourceByCrc(hash));
}

void* ResourceManager::GetResourceDataByCrc(std::uint64_t hash) {
    // Loading by hash skips the "alt/" override, so with overrides on this can give other data
    // than the query by name for the same file.
    return GetResourceData(LoadResourceByCrc(hash));
}

bool ResourceManager::GetResourceIsCustomByCrc(std::uint64_t hash) {
    return GetResourceIsCustom(LoadResourceByCrc(hash));
}

} // namespace Kit
