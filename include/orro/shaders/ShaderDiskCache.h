#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Orro {

// Compiled shader programs kept on disk between runs, one verified file per 64-bit key under
// <application folder>/shadercache/<backend>. A damaged, foreign or truncated file reads as a
// miss; files are replaced atomically, so concurrent writers of one key never mix their bytes.
// Load and Store may run on several threads at once.
class ShaderDiskCache {
  public:
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::size_t kMaxPayloadSize = 32u * 1024u * 1024u;

    // Opens the backend's folder, creating it with its parents. The cache stays off when
    // PORT_NO_SHADER_DISK_CACHE is set (looked at on every call) or the folder cannot be made.
    void Init(const std::string& backendName);
    bool IsEnabled() const;
    // The cache folder; empty while the cache is off.
    std::string GetFolder() const;
    // <folder>/<key as 16 lower-case hex digits>.bin
    std::string PathFor(std::uint64_t key) const;
    // The stored payload, empty on any miss.
    std::vector<std::uint8_t> Load(std::uint64_t key) const;
    // Stores 1 byte to 32 MiB; anything else, or any failure, is skipped silently.
    void Store(std::uint64_t key, const void* bytes, std::size_t length) const;

  private:
    mutable std::mutex mMutex;
    std::string mFolder;
};

// FNV-1a-64 over each piece's length (8 bytes, least significant first) followed by its bytes.
std::uint64_t HashTextParts(const std::string_view* parts, std::size_t count);
// FNV-1a-64 over the payload length (8 bytes, least significant first) and the payload: the
// checksum of a cache file.
std::uint64_t ShaderCacheChecksum(const void* bytes, std::size_t length);

// PORT_TRACE_SHADER_CACHE, read once per process.
bool IsShaderCacheTraceOn();
// Makes the next IsShaderCacheTraceOn read the environment again (tests only).
void ResetShaderCacheTraceForTests();

} // namespace Orro
