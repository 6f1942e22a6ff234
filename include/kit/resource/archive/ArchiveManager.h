#pragma once

#include "kit/core/Component.h"
#include "kit/resource/File.h"
#include "kit/resource/ResourceIdentifier.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kit {

class Archive;
class IResourceManager;

// Turns the archives under the configured paths into one namespace of files, known by path or by
// path hash. When several archives hold a path, the archive added (or written) last serves it.
// Changes (Init, AddArchive, SetArchives, ReloadArchives, RemoveArchive, WriteFile) run on one
// thread while nothing reads; the lookups change nothing and may run on many threads at once.
class ArchiveManager : public Component {
  public:
    using ArchiveList = std::vector<std::shared_ptr<Archive>>;

    // The resource manager is handed to every archive the manager creates; it is not owned here.
    explicit ArchiveManager(std::shared_ptr<IResourceManager> resourceManager);
    ~ArchiveManager() override;

    // Takes the valid game versions (empty: every version is valid), then adds every archive found
    // under the paths. The manager counts as initialised once it holds an archive.
    void Init(const std::vector<std::string>& archivePaths,
              const std::unordered_set<std::uint32_t>& validGameVersions);
    void Init(const std::vector<std::string>& archivePaths);

    // Absolute paths of the archives under the paths, in the order found: every file below a folder
    // whose extension is .tesh, .zip, .mpq or .vek in any case (the folder itself when it holds none),
    // and every regular file given directly.
    static std::vector<std::string> GetArchiveListInPaths(const std::vector<std::string>& paths);

    // Creates the archive for the path (.vek and .zip as zip, no extension as a folder, others as zip
    // after a warning), loads and adds it. Empty when it was refused.
    std::shared_ptr<Archive> AddArchive(const std::string& path);
    // Adds an archive that is already loaded. Empty when it is not loaded or its game version is not
    // valid.
    std::shared_ptr<Archive> AddArchive(std::shared_ptr<Archive> archive);

    std::shared_ptr<File> LoadFile(const std::string& path);
    std::shared_ptr<File> LoadFile(std::uint64_t hash);
    bool HasFile(const std::string& path) const;
    bool HasFile(std::uint64_t hash) const;
    std::shared_ptr<Archive> GetArchiveFromFile(const std::string& path) const;
    // The rank of the archive serving the path or hash; -1 when none.
    std::int32_t GetArchiveRank(const ResourceKey& key) const;

    // Every registered path matching the mask (every path for an empty mask).
    std::shared_ptr<std::vector<std::string>> ListFiles(const std::string& mask) const;
    // Every registered path that matches an include mask (or any path, when there is none) and no
    // exclude mask. The bases of ".meta" files are listed too.
    std::shared_ptr<std::vector<std::string>> ListFiles(const std::list<std::string>& includes,
                                                        const std::list<std::string>& excludes) const;
    // The folders holding files of the added archives that match the mask.
    std::shared_ptr<std::vector<std::string>> ListDirectories(const std::string& mask) const;

    std::vector<std::uint32_t> GetGameVersions() const { return mGameVersions; }
    void PushGameVersion(std::uint32_t gameVersion) { mGameVersions.push_back(gameVersion); }
    bool IsGameVersionValid(std::uint32_t gameVersion) const;

    std::shared_ptr<ArchiveList> GetArchives() const;
    // Replaces the list (null for none) and reloads every archive.
    void SetArchives(const std::shared_ptr<ArchiveList>& archives);
    // Unloads, loads and adds every archive again, in order; ranks are given anew.
    void ReloadArchives();
    // False, changing nothing, when no archive has the path.
    bool RemoveArchive(const std::string& path);
    bool RemoveArchive(const std::shared_ptr<Archive>& archive);

    // The archive serves the path from now on; a ".meta" file also names its base path.
    void RegisterFile(std::uint64_t hash, const std::string& path, const std::shared_ptr<Archive>& archive);
    // False when there is no archive or its write fails; nothing is registered then.
    bool WriteFile(const std::shared_ptr<Archive>& archive, const std::string& path,
                   const std::vector<std::uint8_t>& data);

    // Null when no path is registered for the hash. Allocates nothing.
    const std::string* HashToString(std::uint64_t hash) const;
    const char* HashToCString(std::uint64_t hash) const;

  private:
    ArchiveList mArchives;
    std::vector<std::uint32_t> mGameVersions;
    std::unordered_set<std::uint32_t> mValidGameVersions;
    std::unordered_map<std::uint64_t, std::string> mPathTable;
    std::unordered_set<std::string> mDirectories;
    std::unordered_map<std::uint64_t, std::shared_ptr<Archive>> mArchiveTable;
    std::weak_ptr<IResourceManager> mResourceManager;
};

} // namespace Kit
