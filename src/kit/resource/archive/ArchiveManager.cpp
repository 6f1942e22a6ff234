/*
 * Merges the files of several archives into one lookup by path hash. Init expands the given paths
 * to archives, and AddArchive loads each one and registers its files; for a path found in several
 * archives the one added last is served, so the order of adding matters. LoadFile goes from the
 * hash to the owning archive and lets that archive read the file. The other tables are derived
 * from the archive list, which is why replacing or removing archives rebuilds them all through
 * ReloadArchives.
 */
#include "kit/resource/archive/ArchiveManager.h"

#include "kit/log/Log.h"
#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/FolderArchive.h"
#include "kit/resource/archive/GlobMatch.h"
#include "kit/resource/archive/VekArchive.h"
#include "kit/resource/IResourceManager.h"
#include "kit/utils/Crc64.h"
#include "kit/utils/StringHelper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace Kit {
namespace {

// These are sought below a folder. AddArchive knows only .vek and .zip by name and opens the other
// two as a VekArchive after a warning.
constexpr const char* kArchiveExtensions[] = {".tesh", ".zip", ".mpq", ".vek"};
constexpr const char* kMetaSuffix = ".meta";

// Only the last extension counts, in any case: pack.old.ZIP passes, pack.zip.bak does not.
bool HasArchiveExtension(const fs::path& path) {
    const std::string extension = path.extension().string();
    return std::any_of(std::begin(kArchiveExtensions), std::end(kArchiveExtensions),
                       [&](const char* known) { return EqualsIgnoreCase(extension, known); });
}

// The error_code form does not throw for a path that cannot be resolved; the path is then returned
// as given.
std::string Absolute(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path.string() : absolute.string();
}

// Appends the archive files below the folder, or the folder itself when it holds none.
void FindArchivesInFolder(const fs::path& folder, std::vector<std::string>& found) {
    // The list may already hold results of earlier paths, so only a comparison with this count
    // shows whether this folder added any.
    const std::size_t before = found.size();
    std::error_code error;
    // A failure here or in increment ends the walk without an exception, and the archives found up
    // to then are kept.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (HasArchiveExtension(it->path())) {
            found.push_back(Absolute(it->path()));
        }
    }
    if (error) {
        KIT_LOG_WARN("Could not search every folder below archive path {}: {}", Absolute(folder),
                     error.message());
    }
    // The folder then serves as an archive itself; AddArchive makes a FolderArchive of a path
    // without an extension.
    if (found.size() == before) {
        found.push_back(Absolute(folder));
    }
}

} // namespace

ArchiveManager::ArchiveManager(std::shared_ptr<IResourceManager> resourceManager)
    : Component("ArchiveManager"), mResourceManager(std::move(resourceManager)) {}

ArchiveManager::~ArchiveManager() {
    KIT_LOG_TRACE("destruct archive manager");
    // Setting an empty list also clears the tables, which hold references to the archives of their
    // own.
    SetArchives(nullptr);
}

void ArchiveManager::Init(const std::vector<std::string>& archivePaths,
                          const std::unordered_set<std::uint32_t>& validGameVersions) {
    // The versions have to be in place before the first archive is added, because both
    // Archive::Load and AddArchive check against them. The test skips a self-assignment when the
    // caller passes this manager's own set.
    if (&validGameVersions != &mValidGameVersions) {
        mValidGameVersions = validGameVersions;
    }
    for (const std::string& path : GetArchiveListInPaths(archivePaths)) {
        AddArchive(path);
    }
    // If no archive was accepted, Init does not mark the component as initialized.
    if (!mArchives.empty()) {
        MarkInitialized();
    }
}

void ArchiveManager::Init(const std::vector<std::string>& archivePaths) {
    // An empty set of versions accepts every version.
    Init(archivePaths, {});
}

// The result keeps the order of the given paths, which later decides the ranks. Within one folder
// the order is that of the directory walk, which the standard leaves unspecified.
std::vector<std::string> ArchiveManager::GetArchiveListInPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        if (path.empty()) {
            KIT_LOG_WARN("No archive path supplied");
            continue;
        }
        std::error_code error;
        // A path that does not exist yields a status that is neither a folder nor a regular file,
        // so it ends in the warning below.
        const fs::file_status status = fs::status(path, error);
        if (fs::is_directory(status)) {
            FindArchivesInFolder(path, found);
        } else if (fs::is_regular_file(status)) {
            found.push_back(Absolute(path));
        } else {
            KIT_LOG_WARN("The archive at path {} does not exist", Absolute(path));
        }
    }
    return found;
}

std::shared_ptr<Archive> ArchiveManager::AddArchive(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    KIT_LOG_INFO("Reading archive: {}", path);
    // This is null once the resource manager is gone, and the archive is then built without one.
    std::shared_ptr<IResourceManager> resourceManager = mResourceManager.lock();
    std::shared_ptr<Archive> archive;
    if (EqualsIgnoreCase(extension, ".vek") || EqualsIgnoreCase(extension, ".zip")) {
        archive = std::make_shared<VekArchive>(path, resourceManager);
    } else if (extension.empty()) {
        // fs::path finds no extension in "mods/" or in ".mods", whose only dot comes first, so
        // both count as folders.
        archive = std::make_shared<FolderArchive>(path, resourceManager);
    } else {
        KIT_LOG_WARN("File extension \"{}\" not recognized, trying to create an vek archive.", extension);
        archive = std::make_shared<VekArchive>(path, resourceManager);
    }
    // Loading has to come first, as the overload below refuses an archive that is not loaded.
    archive->Load();
    return AddArchive(std::move(archive));
}

std::shared_ptr<Archive> ArchiveManager::AddArchive(std::shared_ptr<Archive> archive) {
    if (!archive) {
        return nullptr;
    }
    if (!archive->IsLoaded()) {
        KIT_LOG_WARN("Attempting to add unloaded Archive at {} to Archive Manager", archive->GetPath());
        return nullptr;
    }
    // With a non-empty set this test also applies to archives that name no version, which
    // Archive::Load lets through.
    if (!mValidGameVersions.empty() && !mValidGameVersions.contains(archive->GetGameVersion())) {
        KIT_LOG_WARN("Attempting to add Archive at {} with invalid Game Version {} to Archive Manager",
                     archive->GetPath(), archive->GetGameVersion());
        return nullptr;
    }
    KIT_LOG_INFO("Adding Archive {} to Archive Manager", archive->GetPath());
    mArchives.push_back(archive);
    // The rank is the position in mArchives, so the third archive added gets rank 2.
    archive->SetRank(static_cast<std::int32_t>(mArchives.size() - 1));
    if (archive->HasGameVersion()) {
        mGameVersions.push_back(archive->GetGameVersion());
    }
    for (const auto& [hash, path] : *archive->ListFiles()) {
        RegisterFile(hash, path, archive);
        // Only the immediate parent is recorded: a/b/c.png adds a/b but not a, and a path without
        // a slash adds nothing.
        if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
            mDirectories.insert(path.substr(0, slash));
        }
    }
    return archive;
}

std::shared_ptr<File> ArchiveManager::LoadFile(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    return LoadFile(Crc64String(path.c_str()));
}

std::shared_ptr<File> ArchiveManager::LoadFile(std::uint64_t hash) {
    const auto it = mArchiveTable.find(hash);
    if (it == mArchiveTable.end()) {
        return nullptr;
    }
    // Every hash with an archive also has its path here, so the archive is asked by path directly.
    const std::string* path = HashToString(hash);
    return path != nullptr ? it->second->LoadFile(*path) : it->second->LoadFile(hash);
}

bool ArchiveManager::HasFile(const std::string& path) const {
    return HasFile(Crc64String(path.c_str()));
}

// The archive table is asked, not the path table: the base path of a ".meta" alias has a path
// entry, but it counts as a file only if some archive holds it.
bool ArchiveManager::HasFile(std::uint64_t hash) const {
    return mArchiveTable.contains(hash);
}

std::shared_ptr<Archive> ArchiveManager::GetArchiveFromFile(const std::string& path) const {
    const auto it = mArchiveTable.find(Crc64String(path.c_str()));
    return it != mArchiveTable.end() ? it->second : nullptr;
}

// A key carries either a path (index 0), which is hashed here, or a finished hash. The result is
// -1 when no archive holds the file; otherwise a higher rank means the archive was added later.
std::int32_t ArchiveManager::GetArchiveRank(const ResourceKey& key) const {
    const std::uint64_t hash = key.index() == 0 ? Crc64String(std::get<0>(key).c_str()) : std::get<1>(key);
    const auto it = mArchiveTable.find(hash);
    return it != mArchiveTable.end() ? it->second->GetRank() : -1;
}

// An empty mask becomes an empty include list, which the overload below takes to mean every path.
std::shared_ptr<std::vector<std::string>> ArchiveManager::ListFiles(const std::string& mask) const {
    std::list<std::string> includes;
    if (!mask.empty()) {
        includes.push_back(mask);
    }
    return ListFiles(includes, {});
}

std::shared_ptr<std::vector<std::string>>
ArchiveManager::ListFiles(const std::list<std::string>& includes,
                          const std::list<std::string>& excludes) const {
    const auto matchesAny = [](const std::list<std::string>& masks, const std::string& path) {
        return std::any_of(masks.begin(), masks.end(),
                           [&](const std::string& mask) { return GlobMatch(mask.c_str(), path.c_str()); });
    };
    auto result = std::make_shared<std::vector<std::string>>();
    for (const auto& [hash, path] : mPathTable) {
        if ((includes.empty() || matchesAny(includes, path)) && !matchesAny(excludes, path)) {
            result->push_back(path);
        }
    }
    return result;
}

std::shared_ptr<std::vector<std::string>> ArchiveManager::ListDirectories(const std::string& mask) const {
    auto result = std::make_shared<std::vector<std::string>>();
    for (const std::string& folder : mDirectories) {
        if (GlobMatch(mask.c_str(), folder.c_str())) {
            result->push_back(folder);
        }
    }
    return result;
}

bool ArchiveManager::IsGameVersionValid(std::uint32_t gameVersion) const {
    return mValidGameVersions.empty() || mValidGameVersions.contains(gameVersion);
}

// The list is a copy but the archives in it are shared; a changed list takes effect only through
// SetArchives.
std::shared_ptr<ArchiveManager::ArchiveList> ArchiveManager::GetArchives() const {
    return std::make_shared<ArchiveList>(mArchives);
}

void ArchiveManager::SetArchives(const std::shared_ptr<ArchiveList>& archives) {
    mArchives = archives ? *archives : ArchiveList();
    ReloadArchives();
}

void ArchiveManager::ReloadArchives() {
    // The list is moved aside because AddArchive appends to mArchives again while this loop runs.
    const ArchiveList archives = std::move(mArchives);
    mArchives.clear();
    mGameVersions.clear();
    mPathTable.clear();
    mDirectories.clear();
    mArchiveTable.clear();
    for (const std::shared_ptr<Archive>& archive : archives) {
        archive->Unload();
        archive->Load();
        // An archive that failed to load again is refused here and drops out, and those behind it
        // move down one rank.
        AddArchive(archive);
    }
}

bool ArchiveManager::RemoveArchive(const std::string& path) {
    const auto it =
        std::find_if(mArchives.begin(), mArchives.end(),
                     [&](const std::shared_ptr<Archive>& archive) { return archive->GetPath() == path; });
    if (it == mArchives.end()) {
        return false;
    }
    (*it)->Unload();
    // The archive has to leave the list before the reload, which would otherwise load it again.
    mArchives.erase(it);
    // The removed archive may have hidden files of a lower-ranked one; rebuilding the tables
    // brings those back.
    ReloadArchives();
    return true;
}

bool ArchiveManager::RemoveArchive(const std::shared_ptr<Archive>& archive) {
    return archive ? RemoveArchive(archive->GetPath()) : false;
}

void ArchiveManager::RegisterFile(std::uint64_t hash, const std::string& path,
                                  const std::shared_ptr<Archive>& archive) {
    // The last registration of a hash wins in both tables.
    mPathTable[hash] = path;
    mArchiveTable[hash] = archive;
    if (path.size() >= 5 && path.ends_with(kMetaSuffix)) {
        // The alias names its base path, which the resource manager resolves through the alias.
        std::string base = path.substr(0, path.size() - 5);
        // For icon.png.meta this stores icon.png under its own hash, so that hash can be turned
        // into a path. No archive is entered for it.
        const std::uint64_t baseHash = Crc64String(base.c_str());
        mPathTable[baseHash] = std::move(base);
    }
}

bool ArchiveManager::WriteFile(const std::shared_ptr<Archive>& archive, const std::string& path,
                               const std::vector<std::uint8_t>& data) {
    if (!archive || !archive->WriteFile(path, data)) {
        return false;
    }
    // The tables change only after the archive has taken the data. The path then belongs to this
    // archive even if a higher-ranked one held it, until a reload restores the order of ranks.
    RegisterFile(Crc64String(path.c_str()), path, archive);
    return true;
}

// The pointer leads into mPathTable, so it must not be kept across a reload, which clears that
// table.
const std::string* ArchiveManager::HashToString(std::uint64_t hash) const {
    const auto it = mPathTable.find(hash);
    return it != mPathTable.end() ? &it->second : nullptr;
}

const char* ArchiveManager::HashToCString(std::uint64_t hash) const {
    const std::string* path = HashToString(hash);
    return path != nullptr ? path->c_str() : nullptr;
}

} // namespace Kit
