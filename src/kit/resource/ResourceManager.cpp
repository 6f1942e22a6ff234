/*
 * Turns a path or hash into a shared, cached resource. The load entry points look in
 * mResourceCache first; on a miss a pool task runs LoadResourceProcess, which tries an "alt/"
 * override, follows a ".meta" alias, gets the file from the archives, has the loader build the
 * object and stores it. Failures are kept in the same cache as error values. mMutex guards the
 * cache for lookups and stores, and is not held while files are read or parsed. OnInit must
 * succeed before loads can work, since it creates the archive manager and loader they use.
 */
#include "kit/resource/ResourceManager.h"

#include "ResourceManagerTasks.h"

#include "kit/log/Log.h"
#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/archive/VekArchive.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/utils/ThreadPool.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace Kit {
namespace {

constexpr const char kPathPrefix[] = "__TESH__";
// sizeof also counts the closing zero: the literal takes 9 bytes, so the length is 8. With 9,
// stripping "__TESH__a" would cut off the "a" as well.
constexpr std::size_t kPathPrefixLength = sizeof(kPathPrefix) - 1;
constexpr const char kAltPrefix[] = "alt/";
constexpr const char kMetaSuffix[] = ".meta";

// Owner and Parent are carried over, so the rewritten path is looked up in the same archive and
// cached for the same owner as the request it came from.
ResourceIdentifier WithPath(const ResourceIdentifier& identifier, std::string path) {
    return ResourceIdentifier(std::move(path), identifier.Owner, identifier.Parent);
}

// IsPath is asked first, so a hash request answers false without its path being read.
bool StartsWithPrefix(const ResourceIdentifier& identifier) {
    return identifier.IsPath() && identifier.GetPath().starts_with(kPathPrefix);
}

bool StartsWithAlt(const ResourceIdentifier& identifier) {
    return identifier.IsPath() && identifier.GetPath().starts_with(kAltPrefix);
}

// Whether a request for the path tries "alt/" + path first.
bool UsesAltAssetsForPath(bool enabled, std::string_view path, bool loadExact) {
    // Leaving out paths already under "alt/" is what ends the recursion: "a" leads to "alt/a", but
    // "alt/a" does not lead to "alt/alt/a".
    return enabled && !loadExact && !path.starts_with(kAltPrefix);
}

// The caller picks the level: an absent file is an ordinary outcome and goes to trace, while a
// request before a successful start goes to err.
void LogNoFile(spdlog::level::level_enum level, const ResourceIdentifier& identifier) {
    if (identifier.IsPath()) {
        KIT_LOG_AT(level, "Failed to load resource file at path {}", identifier.GetPath());
    } else {
        KIT_LOG_AT(level, "Failed to load resource file at hash {}", identifier.GetHash());
    }
}

} // namespace

ResourceManager::ResourceManager(std::shared_ptr<ThreadPool> threadPool)
    : Component("ResourceManager"), mThreadPool(std::move(threadPool)) {}

ResourceManager::~ResourceManager() {
    KIT_LOG_INFO("destruct ResourceManager");
}

// Must be called before OnInit, which builds the archive from these fields. Only the pointer is
// kept here, so the bytes have to stay in place until then. A null pointer means that no built-in
// archive is added.
void ResourceManager::SetBuiltInArchive(const std::string& name, const std::uint8_t* data, std::size_t size) {
    mBuiltInArchiveName = name;
    mBuiltInArchiveData = data;
    mBuiltInArchiveSize = size;
}

void ResourceManager::OnInit(const nlohmann::json& initArgs) {
    // A missing key gives an empty list, but value() throws if initArgs is not a JSON object or if
    // an entry that is there cannot be converted.
    const auto archivePaths = initArgs.value("archivePaths", std::vector<std::string>());
    const auto validHashes = initArgs.value("validHashes", std::vector<std::uint32_t>());
    const std::unordered_set<std::uint32_t> validGameVersions(validHashes.begin(), validHashes.end());

    // The manager must already be held by a shared_ptr at this point, because the loader, the
    // archive manager and the built-in archive are each given one.
    const auto self = std::static_pointer_cast<ResourceManager>(SharedFromThis());
    mResourceLoader = std::make_shared<ResourceLoader>(self);
    mArchiveManager = std::make_shared<ArchiveManager>(self);

    // Added before the valid versions are known: the built-in archive declares no game version.
    if (mBuiltInArchiveData != nullptr) {
        auto builtIn =
            std::make_shared<VekArchive>(mBuiltInArchiveName, mBuiltInArchiveData, mBuiltInArchiveSize, self);
        builtIn->Load();
        mArchiveManager->AddArchive(std::shared_ptr<Archive>(builtIn));
    }
    mArchiveManager->Init(archivePaths, validGameVersions);

    if (!mArchiveManager->IsInitialized()) {
        if (mThreadPool) {
            mThreadPool->Pause();
            mPausedThreadPool = true;
        }
        throw std::runtime_error("Failed to initialize ArchiveManager");
    }
    // A start that succeeds after a failed one must not leave the pool paused, or every waiting load
    // would wait for ever.
    if (mPausedThreadPool) {
        // No null check is needed: the flag is set only where mThreadPool was found non-null. It
        // also limits this to a pause made by a failed start.
        mThreadPool->Unpause();
        mPausedThreadPool = false;
    }
}

std::shared_ptr<ArchiveManager> ResourceManager::GetArchiveManager() {
    return mArchiveManager;
}

std::shared_ptr<ResourceLoader> ResourceManager::GetResourceLoader() {
    return mResourceLoader;
}

std::shared_ptr<ThreadPool> ResourceManager::GetThreadPool() {
    return mThreadPool;
}

// Requests by bare path or hash get the default owner and archive here. These are part of the
// cache key, so a resource cached under another owner or archive is not found through them.
ResourceIdentifier ResourceManager::DefaultIdentifier(const std::string& path) const {
    return ResourceIdentifier(path, mDefaultCacheOwner, mDefaultCacheArchive);
}

ResourceIdentifier ResourceManager::DefaultIdentifier(std::uint64_t hash) const {
    return ResourceIdentifier(hash, mDefaultCacheOwner, mDefaultCacheArchive);
}

// Borrows the path's characters and the archive's raw pointer, so it must be used up while both
// still exist. In return, a cache lookup needs no string copy and no reference count change.
ResourceIdentifierView ResourceManager::DefaultView(std::string_view path) const {
    return ResourceIdentifierView(path, mDefaultCacheOwner, mDefaultCacheArchive.get());
}

// Hash requests are never redirected, as there is no path to put "alt/" in front of. loadExact
// switches the override off for a single request, mAltAssetsEnabled for all of them.
bool ResourceManager::UsesAltAssets(const ResourceIdentifier& identifier, bool loadExact) const {
    return identifier.IsPath() && !loadExact && mAltAssetsEnabled && !StartsWithAlt(identifier);
}

bool ResourceManager::IsReadyFor(const ResourceIdentifier& identifier) const {
    // Without archives and loader a load could only fail, and the pool of a failed start is paused:
    // answering at once keeps callers from waiting for ever.
    if (IsInitialized()) {
        return true;
    }
    LogNoFile(spdlog::level::err, identifier);
    return false;
}

// Null answers false. strncmp stops at the end of a shorter text, so "__TES" is compared without
// reading past its end and answers false, while "__TESH__a" answers true.
bool ResourceManager::HasResourcePathPrefix(const char* text) {
    return text != nullptr && std::strncmp(text, kPathPrefix, kPathPrefixLength) == 0;
}

// Reads the file without touching the resource cache. A set Parent limits the search to that one
// archive; without it the archive manager decides which archive answers. Null means not ready or
// not found.
std::shared_ptr<File> ResourceManager::LoadFileProcess(const ResourceIdentifier& identifier) {
    if (!IsReadyFor(identifier)) {
        return nullptr;
    }
    std::shared_ptr<File> file;
    if (identifier.Parent) {
        file = identifier.IsPath() ? identifier.Parent->LoadFile(identifier.GetPath())
                                   : identifier.Parent->LoadFile(identifier.GetHash());
    } else {
        file = identifier.IsPath() ? mArchiveManager->LoadFile(identifier.GetPath())
                                   : mArchiveManager->LoadFile(identifier.GetHash());
    }
    if (file) {
        KIT_LOG_TRACE("Loaded File {} on ResourceManager", identifier.ToString());
    } else {
        KIT_LOG_TRACE("Could not load File {} in ResourceManager", identifier.ToString());
    }
    return file;
}

// An empty string means that the hash has no known name. Callers must have checked that the start
// succeeded, because mArchiveManager is used unchecked.
std::string ResourceManager::KnownPath(const ResourceIdentifier& identifier) const {
    if (identifier.IsPath()) {
        return identifier.GetPath();
    }
    const std::string* known = mArchiveManager->HashToString(identifier.GetHash());
    return known != nullptr ? *known : std::string();
}

// Lets a small description file redirect a request: for "a/b" it reads "a/b.meta" and returns the
// init data that names the real target. Null means "no alias, load the path itself", which covers
// an unknown hash name, a missing or unreadable description and an outranked target.
std::shared_ptr<ResourceInitData> ResourceManager::ResolveMetaAlias(const ResourceIdentifier& identifier) {
    if (!IsReadyFor(identifier)) {
        return nullptr;
    }
    const std::string requestedPath = KnownPath(identifier);
    if (requestedPath.empty()) {
        return nullptr;
    }

    std::shared_ptr<File> description =
        LoadFileProcess(ResourceIdentifier(requestedPath + kMetaSuffix, identifier.Owner, identifier.Parent));
    if (!description) {
        return nullptr;
    }
    // Empty for a description that cannot be read; the loader has said why.
    std::shared_ptr<ResourceInitData> alias =
        mResourceLoader->ReadResourceInitData(requestedPath, description);
    if (!alias) {
        return nullptr;
    }
    // The target is looked for in every archive, whichever archive held the description.
    alias->Identifier.Owner = identifier.Owner;
    alias->Identifier.Parent = nullptr;

    const std::int32_t targetRank = mArchiveManager->GetArchiveRank(alias->Identifier.Key);
    const std::int32_t requestedRank = mArchiveManager->GetArchiveRank(identifier.Key);
    // Keeps a redirect from hiding a file in a higher ranked archive. With the target at rank 1
    // and the requested path at rank 3 the alias is dropped; at equal ranks, such as 3 and 3, it
    // is taken.
    if (targetRank < requestedRank) {
        KIT_LOG_TRACE("Alias {} -> {} not taken: target ranks {} against {} at the requested path",
                      requestedPath, alias->Identifier.ToString(), targetRank, requestedRank);
        return nullptr;
    }
    return alias;
}

ResourceCacheEntry ResourceManager::CheckCache(const ResourceIdentifier& identifier, bool loadExact) {
    if (UsesAltAssets(identifier, loadExact)) {
        // The override wins as soon as an object is cached for it, even a dirty one.
        // GetCachedResource then reports a miss, so the override is loaded anew instead of the
        // plain resource being returned. A cached failure or an absent entry falls through to the
        // plain path.
        ResourceCacheEntry alt = CheckCache(WithPath(identifier, kAltPrefix + identifier.GetPath()), false);
        if (std::holds_alternative<std::shared_ptr<IResource>>(alt)) {
            return alt;
        }
    }
    return FindCacheEntry(identifier);
}

// Returns a copy of the entry made under the lock, so the caller's shared_ptr stays valid even if
// another thread erases the entry right afterwards. NotCached stands for "no entry" and differs
// from a stored LoadFailed.
ResourceCacheEntry ResourceManager::FindCacheEntry(const ResourceIdentifierView& identifier) {
    std::lock_guard lock(mMutex);
    const auto it = mResourceCache.find(identifier);
    return it != mResourceCache.end() ? it->second : ResourceCacheEntry(ResourceLoadError::NotCached);
}

// Builds a full identifier only when an "alt/" path has to be tried too; otherwise a borrowed view
// finds the same entry.
ResourceCacheEntry ResourceManager::CheckCacheByPath(const std::string& path, bool loadExact) {
    if (UsesAltAssetsForPath(mAltAssetsEnabled, path, loadExact)) {
        return CheckCache(DefaultIdentifier(path), loadExact);
    }
    return FindCacheEntry(DefaultView(path));
}

// Three cases count as a miss: an error value, a null pointer put in through AddResource, and a
// dirty object. Treating dirty objects as misses is what makes the next load replace them.
std::shared_ptr<IResource> ResourceManager::GetCachedResource(const ResourceCacheEntry& entry) {
    const auto* resource = std::get_if<std::shared_ptr<IResource>>(&entry);
    return resource != nullptr && *resource && !(*resource)->IsDirty() ? *resource : nullptr;
}

std::shared_ptr<IResource> ResourceManager::GetCachedResource(const ResourceIdentifier& identifier,
                                                              bool loadExact) {
    return GetCachedResource(CheckCache(identifier, loadExact));
}

std::shared_ptr<IResource> ResourceManager::GetCachedResourceByPath(const std::string& path, bool loadExact) {
    return GetCachedResource(CheckCacheByPath(path, loadExact));
}

void ResourceManager::StoreLoadFailed(const ResourceIdentifier& identifier) {
    std::lock_guard lock(mMutex);
    mResourceCache.insert_or_assign(identifier, ResourceLoadError::LoadFailed);
}

// Does the whole load in the calling thread, so it can be used from inside a pool task. The steps
// are ordered: strip the prefix, try the override, check the cache, and only then open files. Null
// means failure.
std::shared_ptr<IResource> ResourceManager::LoadResourceProcess(const ResourceIdentifier& identifier,
                                                                bool loadExact,
                                                                std::shared_ptr<ResourceInitData> initData) {
    if (!IsReadyFor(identifier)) {
        return nullptr;
    }
    if (initData) {
        initData->Identifier = identifier;
    }
    if (StartsWithPrefix(identifier)) {
        // Stripped before the cache is looked at, so "__TESH__a" and "a" share one entry. The
        // recursive call also sets the init data's identifier to the stripped path.
        return LoadResourceProcess(WithPath(identifier, identifier.GetPath().substr(kPathPrefixLength)),
                                   loadExact, std::move(initData));
    }
    if (UsesAltAssets(identifier, loadExact)) {
        // initData is passed as a copy of the pointer, not moved, because the plain path below
        // still needs it if the override fails.
        if (auto alt = LoadResourceProcess(WithPath(identifier, kAltPrefix + identifier.GetPath()), false,
                                           initData)) {
            return alt;
        }
    }

    const ResourceCacheEntry cached = CheckCache(identifier, loadExact);
    if (auto resource = GetCachedResource(cached)) {
        return resource;
    }
    // A failed override is not looked for again; every other failure is retried.
    if (StartsWithAlt(identifier) && !loadExact && mAltAssetsEnabled &&
        std::holds_alternative<ResourceLoadError>(cached) &&
        std::get<ResourceLoadError>(cached) == ResourceLoadError::LoadFailed) {
        // So with overrides on, a second request for "a" finds "alt/a" marked as failed and goes
        // straight on to "a" without searching the archives. UnloadResource on "alt/a" removes the
        // mark.
        return nullptr;
    }

    std::shared_ptr<File> file;
    // Init data from the caller takes precedence, so no description is searched for. The alias is
    // adopted only once its target file has been read; otherwise the load goes on with the
    // requested path and no init data.
    if (!initData) {
        if (std::shared_ptr<ResourceInitData> alias = ResolveMetaAlias(identifier)) {
            file = LoadFileProcess(alias->Identifier);
            if (file) {
                initData = std::move(alias);
            }
        }
    }
    if (!file) {
        file = LoadFileProcess(identifier);
    }
    if (!file) {
        LogNoFile(spdlog::level::trace, identifier);
        StoreLoadFailed(identifier);
        return nullptr;
    }

    // The requested identifier is passed even if the file came from an alias target. The result is
    // cached under it too, so later requests for the same name hit without resolving the alias
    // again.
    std::shared_ptr<IResource> loaded = mResourceLoader->LoadResource(identifier, file, initData);
    if (mBeforeStore) {
        // Runs with mMutex not held, so the hook may use cache methods that take the lock. It is
        // called for failed loads as well.
        mBeforeStore(identifier);
    }
    std::shared_ptr<IResource> result;
    {
        // Looked at and stored under one lock, so that of two loads of one identifier running at once
        // the first stored object is the one both return.
        std::lock_guard lock(mMutex);
        // Adds a LoadFailed placeholder only if there is no entry yet. If another thread has
        // stored a usable object meanwhile, that one is returned and ours is dropped; a dirty
        // object or an error gives way to the new result.
        auto it = mResourceCache.try_emplace(identifier, ResourceLoadError::LoadFailed).first;
        if (auto stored = GetCachedResource(it->second)) {
            result = std::move(stored);
        } else if (loaded) {
            it->second = loaded;
            result = std::move(loaded);
        } else {
            it->second = ResourceLoadError::LoadFailed;
        }
    }
    if (result) {
        KIT_LOG_TRACE("Loaded Resource {} on ResourceManager", identifier.ToString());
    } else {
        KIT_LOG_TRACE("Resource load FAILED {} on ResourceManager", identifier.ToString());
    }
    return result;
}

std::shared_ptr<IResource>
ResourceManager::LoadResourceProcessByPath(const std::string& path, bool loadExact,
                                           std::shared_ptr<ResourceInitData> initData) {
    // A hit answers as LoadResourceProcess would, without copying the path into an identifier.
    if (!initData && IsInitialized() && !path.starts_with(kPathPrefix) &&
        !UsesAltAssetsForPath(mAltAssetsEnabled, path, loadExact)) {
        if (std::shared_ptr<IResource> cached = GetCachedResource(FindCacheEntry(DefaultView(path)))) {
            return cached;
        }
    }
    return LoadResourceProcess(DefaultIdentifier(path), loadExact, std::move(initData));
}

std::shared_future<std::shared_ptr<IResource>>
ResourceManager::LoadResourceAsync(const ResourceIdentifier& identifier, bool loadExact,
                                   TaskPriority priority, std::shared_ptr<ResourceInitData> initData) {
    // Callers always get a future they can wait on: here it is already complete and holds null.
    if (!IsReadyFor(identifier)) {
        return ResourceTasks::ReadyFuture(std::shared_ptr<IResource>());
    }
    if (StartsWithPrefix(identifier)) {
        return LoadResourceAsync(WithPath(identifier, identifier.GetPath().substr(kPathPrefixLength)),
                                 loadExact, priority, std::move(initData));
    }
    if (auto cached = GetCachedResource(identifier, loadExact)) {
        return ResourceTasks::ReadyFuture(std::move(cached));
    }
    return ResourceTasks::Submit(
        mThreadPool,
        [weak = WeakSelf(), identifier, loadExact, initData = std::move(initData)] {
            // The task holds only a weak reference, so queued work does not keep the manager
            // alive. If the manager is gone when the task runs, the future yields null.
            const std::shared_ptr<ResourceManager> self = weak.lock();
            return self ? self->LoadResourceProcess(identifier, loadExact, initData) : nullptr;
        },
        priority);
}

std::weak_ptr<ResourceManager> ResourceManager::WeakSelf() {
    return std::static_pointer_cast<ResourceManager>(GetSharedSelf());
}

std::shared_future<std::shared_ptr<IResource>>
ResourceManager::LoadResourceAsyncByPath(const std::string& path, bool loadExact, TaskPriority priority,
                                         std::shared_ptr<ResourceInitData> initData) {
    return LoadResourceAsync(DefaultIdentifier(path), loadExact, priority, std::move(initData));
}

std::shared_ptr<IResource> ResourceManager::LoadResource(const ResourceIdentifier& identifier, bool loadExact,
                                                         std::shared_ptr<ResourceInitData> initData) {
    // The answer a ready future would hold, without making one: most loads are cache hits.
    if (IsInitialized() && !StartsWithPrefix(identifier)) {
        if (std::shared_ptr<IResource> cached = GetCachedResource(identifier, loadExact)) {
            return cached;
        }
    }
    std::shared_ptr<IResource> resource =
        LoadResourceAsync(identifier, loadExact, kHighestTaskPriority, std::move(initData)).get();
    if (!resource) {
        LogNoFile(spdlog::level::trace, identifier);
    }
    return resource;
}

std::shared_ptr<IResource> ResourceManager::LoadResourceByPath(const std::string& path, bool loadExact,
                                                               std::shared_ptr<ResourceInitData> initData) {
    return LoadResourceByPathView(path, loadExact, std::move(initData));
}

std::shared_ptr<IResource>
ResourceManager::LoadResourceByPathView(std::string_view path, bool loadExact,
                                        std::shared_ptr<ResourceInitData> initData) {
    // LoadResource's own cache check, without copying the path into an identifier.
    if (IsInitialized() && !path.starts_with(kPathPrefix) &&
        !UsesAltAssetsForPath(mAltAssetsEnabled, path, loadExact)) {
        if (std::shared_ptr<IResource> cached = GetCachedResource(FindCacheEntry(DefaultView(path)))) {
            return cached;
        }
    }
    return LoadResource(DefaultIdentifier(std::string(path)), loadExact, std::move(initData));
}

std::shared_ptr<IResource> ResourceManager::LoadResourceByCrc(std::uint64_t hash, bool loadExact,
                                                              std::shared_ptr<ResourceInitData> initData) {
    return LoadResource(DefaultIdentifier(hash), loadExact, std::move(initData));
}

// Drops just the cache's own reference; code still holding the shared_ptr keeps its object. A
// stored failure is removed the same way, and an absent identifier is no error.
void ResourceManager::UnloadResource(const ResourceIdentifier& identifier) {
    std::lock_guard lock(mMutex);
    mResourceCache.erase(identifier);
}

void ResourceManager::UnloadResourceByPath(const std::string& path) {
    UnloadResource(DefaultIdentifier(path));
}

// Puts a ready object in the cache without archives or loader and replaces whatever was stored
// under the default identifier, a failure included.
void ResourceManager::AddResource(const std::string& path, std::shared_ptr<IResource> resource) {
    const ResourceIdentifier identifier = DefaultIdentifier(path);
    std::lock_guard lock(mMutex);
    mResourceCache.insert_or_assign(identifier, std::move(resource));
}

} // namespace Kit
