/*
 * Loads an archive through the Open, LoadFile and Close of its subclass and decides whether it may
 * stay open. Load opens the container, reads the binary version entry and then the JSON manifest,
 * whose version overrides the first. An archive that names no version needs only a successful
 * Open, while one that names a version also needs the archive manager to accept it. The file table
 * maps path hashes to paths: IndexFile fills it, and the listing and lookup methods read it.
 */
#include "kit/resource/archive/Archive.h"

#include "../JsonInteger.h"
#include "kit/log/Log.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/archive/GlobMatch.h"
#include "kit/resource/BinaryReader.h"
#include "kit/resource/IResourceManager.h"
#include "kit/utils/Crc64.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

namespace Kit {
namespace {

constexpr const char* kVersionEntry = "version";
constexpr const char* kManifestEntry = "manifest.json";
// One byte for the byte order and four for the version number, as Load reads them.
constexpr std::size_t kVersionEntrySize = 5;
// The project publishes no web page, so a manifest that names none keeps it empty.
constexpr const char* kDefaultWebsite = "";

// Once this holds, the buffer may be dereferenced without another check.
bool IsPresent(const std::shared_ptr<File>& file) {
    return file && file->IsLoaded && file->Buffer;
}

} // namespace

Archive::Archive(const std::string& path, std::shared_ptr<IResourceManager> resourceManager)
    : mResourceManager(std::move(resourceManager)), mPath(path), mFileTable(std::make_shared<FileTable>()) {}

Archive::~Archive() {
    KIT_LOG_TRACE("destruct archive: {}", mPath);
}

// The hash is turned back into a path by the archive manager's table, not by this archive's own,
// so the result is null when no manager can be reached or the manager has not registered the hash.
std::shared_ptr<File> Archive::LoadFile(std::uint64_t hash) {
    std::shared_ptr<IResourceManager> manager = GetResourceManager();
    std::shared_ptr<ArchiveManager> archives = manager ? manager->GetArchiveManager() : nullptr;
    const std::string* path = archives ? archives->HashToString(hash) : nullptr;
    return path != nullptr ? LoadFile(*path) : nullptr;
}

// The accepted versions belong to the archive manager; when it cannot be reached, no version is
// accepted.
bool Archive::IsGameVersionValid(std::uint32_t gameVersion) const {
    std::shared_ptr<IResourceManager> manager = GetResourceManager();
    std::shared_ptr<ArchiveManager> archives = manager ? manager->GetArchiveManager() : nullptr;
    return archives && archives->IsGameVersionValid(gameVersion);
}

void Archive::Load() {
    const bool opened = Open();
    bool versionOk = false;

    if (std::shared_ptr<File> entry = LoadFile(kVersionEntry); IsPresent(entry)) {
        const std::size_t size = entry->Buffer ? entry->Buffer->size() : 0;
        if (size < kVersionEntrySize) {
            // Too short to name a version: the archive counts as having none.
            KIT_LOG_WARN("Archive \"{}\" has a version entry of {} bytes instead of {}; it is ignored", mPath,
                         size, kVersionEntrySize);
        } else {
            // From here on the archive claims a version, so it stays loaded only if versionOk ends
            // up true.
            mHasGameVersion = true;
            BinaryReader reader(entry->Buffer->data(), size);
            // The first byte sets the byte order and has to be applied before the number is read:
            // the bytes 00 00 00 01 give 1 in big-endian order but 16777216 in little-endian
            // order.
            reader.SetEndianness(static_cast<Endianness>(reader.ReadUByte()));
            mGameVersion = reader.ReadUInt32();
            versionOk = IsGameVersionValid(mGameVersion);
            if (!versionOk) {
                KIT_LOG_WARN("Attempting to load Archive \"{}\" with invalid version {}", mPath,
                             mGameVersion);
            }
        }
    }

    if (std::shared_ptr<File> entry = LoadFile(kManifestEntry); IsPresent(entry)) {
        // Malformed JSON, a missing name or a value of the wrong type throws. The error is logged
        // and the outcome of the version entry stands, so a bad manifest alone does not keep the
        // archive from loading.
        try {
            const std::uint32_t gameVersion = ReadManifest(*entry);
            // A manifest without a version leaves the result of the version entry untouched.
            if (gameVersion != kNoGameVersion) {
                mHasGameVersion = true;
                mGameVersion = gameVersion;
                if (GetResourceManager()) {
                    versionOk = IsGameVersionValid(mGameVersion);
                }
                if (!versionOk) {
                    KIT_LOG_WARN("Attempting to load Archive \"{}\" with invalid version {}", mPath,
                                 mGameVersion);
                }
            }
        } catch (const std::exception& e) {
            KIT_LOG_ERROR("Failed to read {} of archive \"{}\": {}", kManifestEntry, mPath, e.what());
        }
    }

    // An opened archive whose version is refused gives true && (false || false), so it is closed
    // again; without any version the inner part is true and Open alone decides.
    mLoaded = opened && (!mHasGameVersion || versionOk);
    if (!mLoaded) {
        Close();
    }
}

std::uint32_t Archive::ReadManifest(const File& entry) {
    const std::vector<char>& bytes = *entry.Buffer;
    // The arguments after the range are no callback, exceptions on malformed input, and comments
    // treated as errors.
    nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, true, false);
    ArchiveManifest& m = mManifest;
    // operator[] on a mutable document: a missing name becomes null and then fails to convert.
    m.name = document["name"].get<std::string>();
    // The default is used only when the name is absent; a name that is present with the wrong type
    // still throws.
    m.icon = document.value("icon", std::string());
    m.author = document.value("author", std::string("Unknown"));
    m.version = document.value("version", std::string("1.0"));
    m.website = document.value("website", std::string(kDefaultWebsite));
    m.description = document.value("description", std::string("No description provided."));
    m.license = document.value("license", std::string("All rights reserved"));
    m.code_version = JsonInteger::Value(document, "code_version", std::int32_t{1});
    m.game_version = JsonInteger::Value(document, "game_version", kNoGameVersion);
    m.main = document.value("main", std::string());
    m.binaries = document.value("binaries", std::unordered_map<std::string, std::string>());
    m.dependencies = document.value("dependencies", std::vector<std::string>());
    m.checksum = document.value("checksum", std::string());
    m.signature = document.value("signature", std::string());
    m.public_key = document.value("public_key", std::string());
    return m.game_version;
}

void Archive::Unload() {
    Close();
    mLoaded = false;
}

// The result is a new table, so a caller may keep or change it without touching the index.
std::shared_ptr<Archive::FileTable> Archive::ListFiles(const std::string& mask) const {
    auto result = std::make_shared<FileTable>();
    for (const auto& [hash, path] : *mFileTable) {
        if (GlobMatch(mask.c_str(), path.c_str())) {
            result->emplace(hash, path);
        }
    }
    return result;
}

// Only the index is asked, not the container, so an indexed entry can be reported here and still
// fail to load.
bool Archive::HasFile(const std::string& path) const {
    return mFileTable->contains(Crc64String(path.c_str()));
}

bool Archive::HasFile(std::uint64_t hash) const {
    return mFileTable->contains(hash);
}

// Indexing a path again overwrites its entry with the same text, so opening twice adds no
// duplicates.
void Archive::IndexFile(const std::string& path) {
    (*mFileTable)[Crc64String(path.c_str())] = path;
}

} // namespace Kit
