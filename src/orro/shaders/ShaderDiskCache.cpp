#include "orro/shaders/ShaderDiskCache.h"

#include "kit/core/Context.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace Orro {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
constexpr char kMagic[8] = {'V', 'L', 'D', 'S', 'H', 'D', 'R', '1'};

std::uint64_t FnvBytes(std::uint64_t hash, const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= p[i];
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint64_t FnvLength(std::uint64_t hash, std::uint64_t length) {
    unsigned char le[8];
    for (int i = 0; i < 8; ++i) {
        le[i] = static_cast<unsigned char>(length >> (8 * i));
    }
    return FnvBytes(hash, le, sizeof le);
}

void PutLe64(unsigned char* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint64_t GetLe64(const unsigned char* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

bool IsEnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// -1 unread, else 0 or 1.
std::atomic<int> sTraceState{-1};
// Distinguishes the temporary files of one process's stores.
std::atomic<std::uint64_t> sTempCounter{0};

std::string BackendName(const std::string& folder) {
    return std::filesystem::path(folder).filename().string();
}

// The process id of a store's temporary file name ("<16 hex digits>.bin.<pid>.<n>.tmp"); false for
// any other name.
bool TemporaryOwner(const std::string& name, pid_t& pid) {
    constexpr std::size_t kKeyDigits = 16;
    const std::string_view middle(".bin.");
    if (name.size() < kKeyDigits + middle.size() || name.compare(kKeyDigits, middle.size(), middle) != 0 ||
        !name.ends_with(".tmp")) {
        return false;
    }
    for (std::size_t i = 0; i < kKeyDigits; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    const char* first = name.data() + kKeyDigits + middle.size();
    const char* last = name.data() + name.size() - 4;
    const auto [pidEnd, pidError] = std::from_chars(first, last, pid);
    if (pidError != std::errc() || pidEnd == last || *pidEnd != '.' || pid <= 0) {
        return false;
    }
    unsigned long long counter = 0;
    const auto [counterEnd, counterError] = std::from_chars(pidEnd + 1, last, counter);
    return counterError == std::errc() && counterEnd == last && pidEnd + 1 != last;
}

// A store cut short (the program killed between its write and its rename) leaves its temporary
// file behind for good: those of processes that no longer run go. Another running process's may be
// about to be renamed and stay.
void RemoveDeadStoresTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        pid_t pid = 0;
        std::error_code entryError;
        if (!TemporaryOwner(it->path().filename().string(), pid) ||
            !fs::is_regular_file(it->symlink_status(entryError)) || entryError) {
            continue;
        }
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
            fs::remove(it->path(), entryError);
        }
    }
}

} // namespace

std::uint64_t HashTextParts(const std::string_view* parts, std::size_t count) {
    std::uint64_t hash = kFnvOffset;
    for (std::size_t i = 0; i < count; ++i) {
        hash = FnvLength(hash, parts[i].size());
        hash = FnvBytes(hash, parts[i].data(), parts[i].size());
    }
    return hash;
}

std::uint64_t ShaderCacheChecksum(const void* bytes, std::size_t length) {
    return FnvBytes(FnvLength(kFnvOffset, length), bytes, length);
}

bool IsShaderCacheTraceOn() {
    int state = sTraceState.load(std::memory_order_acquire);
    if (state < 0) {
        state = IsEnvSet("PORT_TRACE_SHADER_CACHE") ? 1 : 0;
        sTraceState.store(state, std::memory_order_release);
    }
    return state == 1;
}

void ResetShaderCacheTraceForTests() {
    sTraceState.store(-1);
}

void ShaderDiskCache::Init(const std::string& backendName) {
    std::lock_guard lock(mMutex);
    mFolder.clear();
    if (IsEnvSet("PORT_NO_SHADER_DISK_CACHE") || backendName.empty()) {
        return;
    }
    std::string folder;
    try {
        folder = Kit::Context::GetPathRelativeToAppDirectory("shadercache") + "/" + backendName;
    } catch (const std::exception&) {
        return; // no application folder: run without the cache
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return;
    }
    RemoveDeadStoresTemporaries(folder);
    mFolder = std::move(folder);
}

bool ShaderDiskCache::IsEnabled() const {
    std::lock_guard lock(mMutex);
    return !mFolder.empty();
}

std::string ShaderDiskCache::GetFolder() const {
    std::lock_guard lock(mMutex);
    return mFolder;
}

std::string ShaderDiskCache::PathFor(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", key);
    return GetFolder() + "/" + name;
}

std::vector<std::uint8_t> ShaderDiskCache::Load(std::uint64_t key) const {
    const std::string folder = GetFolder();
    if (folder.empty()) {
        return {};
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", key);
    const std::string path = folder + "/" + name;
    // A FIFO or a device there is never waited on or read without end: a miss, like a damaged file.
    std::vector<std::uint8_t> file;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kHeaderSize + kMaxPayloadSize, file);
    if (!read.Read()) {
        // Nothing there is the ordinary miss. What else is there is said: a store replaces only a
        // regular file (one too large, one the user cannot read), never a folder, a FIFO, a device or
        // a loop of links.
        if (read.status != Kit::RegularFileStatus::Missing) {
            const bool kept =
                read.status == Kit::RegularFileStatus::Folder || !Kit::PlaceThroughLink(path).placeable;
            std::fprintf(stderr, "[shader-cache] %s %s: a miss%s\n", path.c_str(), read.Clause().c_str(),
                         kept ? ", and it is not replaced" : "");
        }
        return {};
    }
    if (file.size() < kHeaderSize + 1 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0 ||
        GetLe64(file.data() + 8) != key ||
        GetLe64(file.data() + 16) != ShaderCacheChecksum(file.data() + kHeaderSize, file.size() - kHeaderSize)) {
        return {};
    }
    std::vector<std::uint8_t> payload(file.begin() + kHeaderSize, file.end());
    if (IsShaderCacheTraceOn()) {
        std::fprintf(stderr, "[shader-cache] %s hit %016" PRIx64 "\n", BackendName(folder).c_str(), key);
    }
    return payload;
}

void ShaderDiskCache::Store(std::uint64_t key, const void* bytes, std::size_t length) const {
    const std::string folder = GetFolder();
    if (folder.empty() || bytes == nullptr || length < 1 || length > kMaxPayloadSize) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", key);
    // As a save is, through a link to the file it names: the link keeps its role. What stands there
    // and is no regular file (a FIFO, a device, a folder, a link loop) stays; its read said so.
    const std::string finalPath = Kit::LinkedTarget(folder + "/" + name);
    if (!Kit::MayReplaceWithFile(finalPath)) {
        return;
    }
    // Each store writes its own temporary file, so two writers of one key never share one.
    const std::string tempPath = finalPath + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(sTempCounter.fetch_add(1)) + ".tmp";

    std::vector<unsigned char> file(kHeaderSize + length);
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    PutLe64(file.data() + 8, key);
    PutLe64(file.data() + 16, ShaderCacheChecksum(bytes, length));
    std::memcpy(file.data() + kHeaderSize, bytes, length);
    if (Kit::WriteFileAtomicallyThrough(finalPath, tempPath, file.data(), file.size()) !=
        Kit::AtomicWriteStatus::Written) {
        return;
    }
    if (IsShaderCacheTraceOn()) {
        std::fprintf(stderr, "[shader-cache] %s stored %016" PRIx64 " (%zu bytes)\n",
                     BackendName(folder).c_str(), key, length);
    }
}

} // namespace Orro
