#pragma once

#include "kit/resource/File.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kit {

class IResourceManager;

// The contents of an archive's "manifest.json"; the fields are named as its keys. Only
// game_version changes what the system does.
struct ArchiveManifest {
    std::string name;
    std::string icon;
    std::string author;
    std::string version;
    std::string website;
    std::string description;
    std::string license;
    std::int32_t code_version = 0;
    std::uint32_t game_version = 0;
    std::string main;
    std::unordered_map<std::string, std::string> binaries;
    std::vector<std::string> dependencies;
    std::string checksum;
    std::string signature;
    std::string public_key;
};

inline constexpr std::uint32_t kNoGameVersion = 0xFFFFFFFF;

// A store of resource files: a zip archive or a folder. Keeps the table of its entries (path hash
// to path), the game version it is made for, its manifest, its loaded flag and its rank in the
// archive manager. Always created with std::make_shared of the concrete class and held as
// std::shared_ptr<Archive>. It refers to the resource manager without owning it, since the
// manager owns the archives.
class Archive : public std::enable_shared_from_this<Archive> {
  public:
    using FileTable = std::unordered_map<std::uint64_t, std::string>;

    Archive(const std::string& path, std::shared_ptr<IResourceManager> resourceManager);
    virtual ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Empty when the entry cannot be loaded.
    virtual std::shared_ptr<File> LoadFile(const std::string& path) = 0;
    // Defined here too: the path the archive manager registered for the hash, then LoadFile of it.
    virtual std::shared_ptr<File> LoadFile(std::uint64_t hash) = 0;
    // Opens the backing store and indexes every entry.
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // Adds or replaces one entry.
    virtual bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) = 0;

    // Opens, reads "version" and "manifest.json" and checks the game version with the archive
    // manager; closes again unless the archive counts as loaded (see IsLoaded).
    void Load();
    void Unload();
    bool IsLoaded() const { return mLoaded; }
    void SetLoaded(bool loaded) { mLoaded = loaded; }

    bool HasGameVersion() const { return mHasGameVersion; }
    // kNoGameVersion when there is none.
    std::uint32_t GetGameVersion() const { return mGameVersion; }
    void SetGameVersion(std::uint32_t gameVersion) { mGameVersion = gameVersion; }
    // The index in the archive manager's list; -1 when never added.
    std::int32_t GetRank() const { return mRank; }
    void SetRank(std::int32_t rank) { mRank = rank; }

    const std::string& GetPath() const { return mPath; }
    const ArchiveManifest& GetManifest() const { return mManifest; }

    // The archive's own table, not a copy.
    std::shared_ptr<FileTable> ListFiles() const { return mFileTable; }
    // A new table of the entries whose path matches the mask (GlobMatch).
    std::shared_ptr<FileTable> ListFiles(const std::string& mask) const;
    bool HasFile(const std::string& path) const;
    bool HasFile(std::uint64_t hash) const;
    // Registers an entry under the path hash of exactly this text.
    void IndexFile(const std::string& path);

    bool operator==(const Archive& other) const { return mPath == other.mPath; }

  protected:
    // Empty once the resource manager is gone, or when there never was one.
    std::shared_ptr<IResourceManager> GetResourceManager() const { return mResourceManager.lock(); }

  private:
    // Reads the manifest fields into mManifest, each as soon as it is read; returns game_version.
    std::uint32_t ReadManifest(const File& entry);
    bool IsGameVersionValid(std::uint32_t gameVersion) const;

    std::weak_ptr<IResourceManager> mResourceManager;
    bool mLoaded = false;
    bool mHasGameVersion = false;
    std::uint32_t mGameVersion = kNoGameVersion;
    std::int32_t mRank = -1;
    ArchiveManifest mManifest;
    std::string mPath;
    std::shared_ptr<FileTable> mFileTable;
};

} // namespace Kit
