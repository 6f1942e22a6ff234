// The shader disk cache: a fuzzed cache file read back as a hit or a miss; and fuzzed bytes stored
// must load back as themselves.
//
// Input: a byte choosing the case (even: the rest is the file; odd: the rest is a payload to store).
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "orro/shaders/ShaderDiskCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One key serves every case, so the path written to directly, Store and Load all mean the same
// cache entry.
constexpr std::uint64_t kKey = 0x0123456789ABCDEFull;

// Builds the cache on the first call and hands out the same one from then on. The environment is
// set before the cache is constructed and initialised, so that it works in the scratch folder and
// is not switched off by a variable inherited from the shell. The object is never deleted, so no
// destructor runs at exit.
Orro::ShaderDiskCache& Cache() {
    static Orro::ShaderDiskCache* cache = [] {
        const std::filesystem::path home = KorvaneFuzz::ScratchFolder() / "shadercache-home";
        std::filesystem::create_directories(home);
        ::setenv("KIT_HOME", home.c_str(), 1);
        ::unsetenv("PORT_NO_SHADER_DISK_CACHE");
        auto* made = new Orro::ShaderDiskCache();
        made->Init("fuzz");
        return made;
    }();
    return *cache;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    Orro::ShaderDiskCache& cache = Cache();
    const std::string payload = "#version 450\nvoid main() {}\n";
    // Storing a real payload and reading its file back gives seeds in the cache's own format,
    // without a second description of that format here.
    cache.Store(kKey, payload.data(), payload.size());
    std::ifstream in(cache.PathFor(kKey), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    seeds.Add("valid-file", std::string(1, '\0') + file);
    seeds.Add("truncated-file", std::string(1, '\0') + file.substr(0, file.size() - 3));
    seeds.Add("header-only", std::string(1, '\0') + file.substr(0, Orro::ShaderDiskCache::kHeaderSize));
    seeds.Add("store", std::string(1, '\1') + payload);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orro::ShaderDiskCache& cache = Cache();
    // The choosing byte must exist before data[0] is read.
    if (size == 0) {
        return 0;
    }
    const std::string path = cache.PathFor(kKey);
    if ((data[0] & 1) == 0) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        }
        const std::vector<std::uint8_t> loaded = cache.Load(kKey);
        // A miss or a refused file may come back empty and passes; the check is for a payload
        // longer than the whole input.
        if (loaded.size() > size) {
            std::abort();
        }
        return 0;
    }
    const std::vector<std::uint8_t> payload(data + 1, data + size);
    // With the earlier entry gone, the load below can find only what this Store wrote, not a file
    // left by a previous input.
    std::filesystem::remove(path);
    cache.Store(kKey, payload.data(), payload.size());
    const std::vector<std::uint8_t> loaded = cache.Load(kKey);
    // An empty payload is stored and loaded too, but its result is not compared.
    if (!payload.empty() && loaded != payload) {
        std::fprintf(stderr, "a stored payload of %zu bytes loaded as %zu bytes\n", payload.size(), loaded.size());
        std::abort();
    }
    return 0;
}
