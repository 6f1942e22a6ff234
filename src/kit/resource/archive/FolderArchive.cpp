#include "kit/resource/archive/FolderArchive.h"

#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/Directory.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace Kit {
namespace {

// Entry paths come from user archives and from their ".meta" aliases: only plain relative paths
// that stay inside the folder are served.
bool IsInsideFolder(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    for (const fs::path& part : fs::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// As large as an entry of a zip archive may be; a larger file is no resource of the game's.
constexpr std::uint64_t kLargestEntry = 512ull << 20;

std::string MakeBasePath(const std::string& folderPath) {
    std::string base = fs::path(folderPath).generic_string();
    // "mods" and "mods/" name the same folder.
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    if (base.empty() || base.back() != '/') {
        base.push_back('/');
    }
    return base;
}

} // namespace

FolderArchive::FolderArchive(const std::string& folderPath, std::shared_ptr<IResourceManager> resourceManager)
    : Archive(folderPath, std::move(resourceManager)), mBasePath(MakeBasePath(folderPath)) {}

FolderArchive::~FolderArchive() {
    KIT_LOG_TRACE("destruct folderarchive: {}", GetPath());
}

bool FolderArchive::Open() {
    std::error_code error;
    if (!fs::exists(mBasePath, error)) {
        return true;
    }
    // Sub-folders that cannot be entered are left out; any other failure ends the walk with what
    // was found so far.
    fs::recursive_directory_iterator it(mBasePath, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Links to folders count as folders; a dangling link is listed like a file.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            continue;
        }
        const std::string listed = it->path().generic_string();
        if (listed.starts_with(mBasePath)) {
            IndexFile(listed.substr(mBasePath.size()));
        }
    }
    if (error) {
        KIT_LOG_WARN("Could not list every file of folder \"{}\": {}", GetPath(), error.message());
    }
    return true;
}

bool FolderArchive::Close() {
    return true;
}

std::shared_ptr<File> FolderArchive::LoadFile(const std::string& path) {
    if (!IsInsideFolder(path)) {
        KIT_LOG_TRACE("Refused to load {} from folder archive {}: not a path inside the folder", path,
                      GetPath());
        return nullptr;
    }
    // A link is followed only to a file inside the folder, which is then read by its own path.
    std::error_code error;
    const fs::path real = fs::canonical(mBasePath + path, error);
    if (error) {
        // A path the folder does not hold is no news; a link in it that leads to no file (a loop, a
        // folder not there) is said, as the folder lists it.
        std::error_code linkError;
        if (fs::is_symlink(fs::symlink_status(mBasePath + path, linkError))) {
            KIT_LOG_WARN("Refused to load {} from folder archive {}: it is a link that leads to no file ({})",
                         path, GetPath(), error.message());
        }
        return nullptr;
    }
    const fs::path base = fs::canonical(mBasePath, error);
    const fs::path inside = error ? fs::path() : real.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") {
        KIT_LOG_WARN("Refused to load {} from folder archive {}: it leads outside the folder, to {}", path,
                     GetPath(), real.string());
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<char>>();
    const RegularFileRead read = ReadRegularFile(real.native(), kLargestEntry, *bytes);
    if (!read.Read()) {
        // Gone since it was found: no news either. One that cannot be opened (no permission) is.
        if (read.status != RegularFileStatus::Missing) {
            KIT_LOG_WARN("Refused to load {} from folder archive {}: it {}", path, GetPath(), read.Clause());
        }
        return nullptr;
    }
    auto file = std::make_shared<File>();
    file->Buffer = std::move(bytes);
    file->IsLoaded = true;
    return file;
}

std::shared_ptr<File> FolderArchive::LoadFile(std::uint64_t hash) {
    return Archive::LoadFile(hash);
}

bool FolderArchive::WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    if (!IsInsideFolder(path)) {
        KIT_LOG_ERROR("Refused to write {} to folder archive {}: not a path inside the folder", path,
                      GetPath());
        return false;
    }
    const std::string fullPath = mBasePath + path;
    const fs::path parent = fs::path(fullPath).parent_path();
    std::error_code error;
    if (!fs::exists(parent, error) && !CreateDirectory(parent.string())) {
        return false;
    }
    std::string errorText;
    if (!WriteFileAtomically(fullPath, data.data(), data.size(), &errorText)) {
        KIT_LOG_ERROR("Failed to write file {}: {}", fullPath, errorText);
        return false;
    }
    return true;
}

} // namespace Kit
