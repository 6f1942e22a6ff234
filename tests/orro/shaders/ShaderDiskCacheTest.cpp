/*
 * Tests the shader cache on disk: a store writes a header and a payload to a file named after the
 * key, and a load returns the payload or an empty vector for a miss. The tests build the file
 * layout themselves, so they can compare a stored file byte by byte and plant damaged ones. Each
 * cache test has its own temporary home folder, reached through the environment, which must be set
 * before Init(). Further tests cover links, odd things standing at a file's path, the off switch,
 * trace lines, parallel writers and leftover temporaries. The last one pins the hash values.
 */
#include "orro/shaders/ShaderDiskCache.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;
namespace fs = std::filesystem;

std::vector<std::uint8_t> Payload(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Byte i is seed + 7 * i modulo 256, so seed 3 gives 3, 10, 17. Two different seeds differ
        // at every position, which lets a mixture of two payloads be noticed.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a comparison with expected content fails.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Le64(std::uint64_t value) {
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) {
        // Shifting makes the order independent of the host: 0x0102 becomes 02 01 and six zero
        // bytes.
        bytes[i] = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

// A cache file as the format lays it out.
std::string CacheFile(std::uint64_t key, const std::string& payload) {
    // Eight bytes each for magic, key and checksum put the payload at offset 24. The checksum
    // covers the payload alone, and no length is stored, so the payload's size follows from the
    // size of the file.
    return "VLDSHDR1" + Le64(key) + Le64(Orro::ShaderCacheChecksum(payload.data(), payload.size())) + payload;
}

class ShaderDiskCacheTest : public ::testing::Test {
  protected:
    // The trace state outlives a test, so it is reset on both sides of each one.
    void SetUp() override { Orro::ResetShaderCacheTraceForTests(); }
    void TearDown() override { Orro::ResetShaderCacheTraceForTests(); }

    fs::path Folder(const std::string& backend) const { return mHome / "shadercache" / backend; }

    // Must stay ahead of mKitHome, whose initialiser reads its path. Destruction runs backwards,
    // so the environment is restored before the folder goes. The other two entries keep a
    // developer's own settings out of the results.
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    ScopedEnv mNoCache{"PORT_NO_SHADER_DISK_CACHE", std::nullopt};
    ScopedEnv mTrace{"PORT_TRACE_SHADER_CACHE", std::nullopt};
};

TEST_F(ShaderDiskCacheTest, InitMakesTheBackendFolderAndStoreLoadRoundTrips) {
    Orro::ShaderDiskCache cache;
    cache.Init("vulkan-spirv");
    ASSERT_TRUE(cache.IsEnabled());
    EXPECT_TRUE(fs::is_directory(Folder("vulkan-spirv")));
    // File names are the key as 16 lower-case hex digits, padded with zeros.
    EXPECT_EQ(cache.PathFor(0xabcull), (Folder("vulkan-spirv") / "0000000000000abc.bin").string());

    const std::vector<std::uint8_t> payload = Payload(1000, 3);
    cache.Store(0x0123456789abcdefull, payload.data(), payload.size());
    EXPECT_EQ(cache.Load(0x0123456789abcdefull), payload);
    // An empty vector is the sign for a miss, so an empty payload could not be told apart from
    // one.
    EXPECT_TRUE(cache.Load(0x42).empty());

    // The layout on disk: magic, key and checksum little-endian, then the payload.
    const std::string file = ReadAll(cache.PathFor(0x0123456789abcdefull));
    EXPECT_EQ(file, CacheFile(0x0123456789abcdefull, std::string(payload.begin(), payload.end())));
    // Nothing but the final file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder("vulkan-spirv")), fs::directory_iterator()), 1);
}

TEST_F(ShaderDiskCacheTest, FilesThatAreNotExactlyRightAreMisses) {
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    const std::uint64_t key = 0x1122334455667788ull;
    const std::string payload = "program binary";
    const std::string good = CacheFile(key, payload);
    std::string flipped = good;
    // Offset 30 is payload byte 6, behind the 24-byte header: magic and key stay right, and the
    // checksum has to catch it.
    flipped[30] ^= 0x04;
    std::string badMagic = good;
    badMagic[7] = '2';
    const std::string maxPayload(Orro::ShaderDiskCache::kMaxPayloadSize, 'x');

    struct FileCase {
        const char* name;
        // A function rather than a string, so the 32 MiB contents are built while their own row
        // runs and not all at once.
        std::function<std::string()> bytes;
        bool hit;
    };
    const FileCase cases[] = {
        {"well formed", [&] { return good; }, true},
        {"one payload byte", [&] { return CacheFile(key, "p"); }, true},
        {"32 MiB payload", [&] { return CacheFile(key, maxPayload); }, true},
        {"header only", [&] { return good.substr(0, 24); }, false},
        {"one byte over 32 MiB", [&] { return CacheFile(key, maxPayload + "y"); }, false},
        {"stored key differs from the name", [&] { return CacheFile(key + 1, payload); }, false},
        {"payload bit flipped", [&] { return flipped; }, false},
        {"one byte appended", [&] { return good + "z"; }, false},
        {"one byte cut", [&] { return good.substr(0, good.size() - 1); }, false},
        {"other magic", [&] { return badMagic; }, false},
        {"empty file", [] { return std::string(); }, false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        // All rows overwrite the same file, so a miss cannot come from a missing file.
        WriteAll(cache.PathFor(key), bytes);
        const std::vector<std::uint8_t> loaded = cache.Load(key);
        if (c.hit) {
            EXPECT_EQ(std::string(loaded.begin(), loaded.end()), bytes.substr(24));
        } else {
            EXPECT_TRUE(loaded.empty());
        }
    }
}

// What stands at a key's file and is none (a FIFO, a device, a folder, an oversized file, a loop of
// links, a file the user cannot read) is a miss, read at once and said; only a regular file is ever
// replaced by a store. A link into a missing folder is an ordinary miss, and no store can follow it.
TEST_F(ShaderDiskCacheTest, WhatIsNoCacheFileIsAMissAndOnlyAFileIsReplaced) {
    using KorvaneTest::Hostile;
    // The largest file a load may accept; the hostile helper gets it to make one that is too big.
    constexpr std::uint64_t kBound = Orro::ShaderDiskCache::kHeaderSize + Orro::ShaderDiskCache::kMaxPayloadSize;
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    const std::vector<std::uint8_t> payload = Payload(64, 3);
    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        // One key per kind, so what is left at one path cannot affect the next.
        const std::uint64_t key = 0x100 + static_cast<std::uint64_t>(kind);
        const fs::path path = cache.PathFor(key);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(cache.Load(key).empty());
        const std::string err = testing::internal::GetCapturedStderr();
        // These two kinds are regular files, and the rest are not. The flag selects both the
        // expected message and whether the store below must succeed.
        const bool replaced = kind == Hostile::OverBound || kind == Hostile::Unreadable;
        if (kind == Hostile::DanglingLink) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find("[shader-cache] " + path.string() + " "), std::string::npos) << err;
            EXPECT_NE(err.find(replaced ? ": a miss\n" : ": a miss, and it is not replaced\n"),
                      std::string::npos)
                << err;
        }
        cache.Store(key, payload.data(), payload.size());
        if (replaced) {
            EXPECT_EQ(cache.Load(key), payload) << "a regular file is the cache's to replace";
        } else {
            // Looks at the path again after the store: finding the same kind shows that the store
            // left it in place.
            EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
        }
    }
}

// As a save is, a store through a link replaces the file the link names, a relative link taken
// from its own folder and one naming nothing yet making that file; the link itself stays.
TEST_F(ShaderDiskCacheTest, AStoreThroughALinkReplacesTheFileItNames) {
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    TempDir elsewhere;
    WriteAll(elsewhere / "kept.bin", "old");
    const std::vector<std::uint8_t> payload = Payload(64, 5);
    const struct {
        // The first target holds old content to replace; the second does not exist, so the store
        // has to create it behind the link.
        std::uint64_t key;
        fs::path target;
    } links[] = {{0x201, elsewhere / "kept.bin"}, {0x202, elsewhere / "new.bin"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.target.string());
        const fs::path path = cache.PathFor(link.key);
        fs::create_symlink(link.target, path);
        cache.Store(link.key, payload.data(), payload.size());
        // symlink_status() looks at the link itself; status() would follow it and report the
        // target's type.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
        EXPECT_EQ(cache.Load(link.key), payload);
        // Read through the target's own path, which shows that the bytes landed there: 24 of
        // header and 64 of payload.
        EXPECT_EQ(ReadAll(link.target).size(), Orro::ShaderDiskCache::kHeaderSize + payload.size());
    }
    const fs::path relative = cache.PathFor(0x203);
    WriteAll(relative.parent_path() / "real.bin", "old");
    // The target is a bare name, to be resolved from the cache folder and not from the process's
    // working directory.
    fs::create_symlink("real.bin", relative);
    cache.Store(0x203, payload.data(), payload.size());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(relative)));
    EXPECT_EQ(cache.Load(0x203), payload);
}

TEST_F(ShaderDiskCacheTest, StoresOutsideTheSizeRangeWriteNothing) {
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    const std::vector<std::uint8_t> big(Orro::ShaderDiskCache::kMaxPayloadSize + 1, 1);
    // The pointer is valid and the size 0, so it is the size that is refused; the next call is one
    // byte over the limit.
    cache.Store(1, big.data(), 0);
    cache.Store(2, big.data(), big.size());
    EXPECT_FALSE(fs::exists(cache.PathFor(1)));
    EXPECT_FALSE(fs::exists(cache.PathFor(2)));
    // An empty folder also rules out a leftover temporary file.
    EXPECT_TRUE(fs::is_empty(Folder("opengl")));
}

TEST_F(ShaderDiskCacheTest, SwitchedOffOrWithoutAFolderNothingIsReadOrWritten) {
    {
        ScopedEnv off("PORT_NO_SHADER_DISK_CACHE", "1");
        Orro::ShaderDiskCache cache;
        cache.Init("opengl");
        EXPECT_FALSE(cache.IsEnabled());
        const std::uint8_t byte = 7;
        cache.Store(5, &byte, 1);
        EXPECT_TRUE(cache.Load(5).empty());
        // With the switch on, Init() does not even create the parent folder.
        EXPECT_FALSE(fs::exists(mHome / "shadercache"));
    }
    // The switch is looked at on every Init.
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    EXPECT_TRUE(cache.IsEnabled());

    // A file where the folder should be: the cache stays off, silently.
    mHome.Write("blocked/shadercache", "not a folder");
    ScopedEnv home("KIT_HOME", (mHome / "blocked").string());
    // The same object was enabled a moment ago. A second Init() that fails must turn it off
    // instead of keeping the earlier folder.
    cache.Init("opengl");
    EXPECT_FALSE(cache.IsEnabled());
    const std::uint8_t byte = 7;
    cache.Store(5, &byte, 1);
    EXPECT_TRUE(cache.Load(5).empty());
}

TEST_F(ShaderDiskCacheTest, TraceLinesForHitsAndStores) {
    ScopedEnv trace("PORT_TRACE_SHADER_CACHE", "1");
    // SetUp() already reset the trace state, but before the variable was set; this reset lets it
    // be taken up.
    Orro::ResetShaderCacheTraceForTests();
    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    const std::vector<std::uint8_t> payload = Payload(12, 1);
    ::testing::internal::CaptureStderr();
    cache.Store(0xfeedull, payload.data(), payload.size());
    (void)cache.Load(0xfeedull);
    (void)cache.Load(0xbeefull);
    // The load of beef is a miss and adds no line, so the comparison with exactly two lines covers
    // that too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[shader-cache] opengl stored 000000000000feed (12 bytes)\n"
              "[shader-cache] opengl hit 000000000000feed\n");
}

TEST_F(ShaderDiskCacheTest, ConcurrentStoresOfOneKeyLeaveOneWholePayload) {
    Orro::ShaderDiskCache cache;
    cache.Init("vulkan-spirv");
    constexpr int kThreads = 8;
    std::vector<std::vector<std::uint8_t>> payloads;
    for (int t = 0; t < kThreads; ++t) {
        // Lengths run from 65536 to 65543, one per thread, so the size of a loaded payload tells
        // who wrote it.
        payloads.push_back(Payload(64 * 1024 + t, static_cast<std::uint8_t>(t)));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and lives until the joins below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                cache.Store(0x77, payloads[t].data(), payloads[t].size());
                // No other thread writes this key, so at the end it must hold this thread's own
                // payload, whoever won the shared one.
                cache.Store(0x100 + t, payloads[t].data(), payloads[t].size());
                const std::vector<std::uint8_t> seen = cache.Load(0x77);
                // A reader sees a whole file of one writer or nothing yet, never a mixture.
                if (!seen.empty()) {
                    // A payload shorter than 64 KiB wraps round to a huge unsigned number and
                    // fails the next check, so a cut file is caught as well.
                    const std::size_t writer = seen.size() - 64 * 1024;
                    ASSERT_LT(writer, payloads.size());
                    EXPECT_EQ(seen, payloads[writer]);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<std::uint8_t> last = cache.Load(0x77);
    ASSERT_GE(last.size(), 64u * 1024u);
    EXPECT_EQ(last, payloads[last.size() - 64 * 1024]);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(cache.Load(0x100 + t), payloads[t]);
    }
    // Stores that have finished must have renamed their temporaries: a name ending in .tmp fails
    // here.
    for (const auto& entry : fs::directory_iterator(Folder("vulkan-spirv"))) {
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
    }
}

// A store killed before its rename leaves its temporary file: opening the cache removes those of
// processes that no longer run, and nothing else.
TEST_F(ShaderDiskCacheTest, InitRemovesTheTemporariesOfProcessesThatEnded) {
    // Above the largest process id Linux gives (2^22): no process has it.
    const pid_t gone = 2147483647;
    const std::string key = "0123456789abcdef.bin";
    const std::string ended = key + "." + std::to_string(gone) + ".0.tmp";
    // A temporary is named after the final file, then process id, a number and .tmp. The parent
    // process stands for another one that is still running.
    const std::string running = key + "." + std::to_string(::getppid()) + ".3.tmp";
    const std::string own = key + "." + std::to_string(::getpid()) + ".1.tmp";
    // Names that must stay: a finished cache file, one that does not start with a hex key, one
    // with a letter for the number, and one whose key is too short.
    const std::vector<std::string> others = {key, "notes.bin." + std::to_string(gone) + ".0.tmp",
                                             key + "." + std::to_string(gone) + ".x.tmp", "0123.bin.1.0.tmp"};
    fs::create_directories(Folder("opengl"));
    for (const std::string& name : others) {
        WriteAll(Folder("opengl") / name, "x");
    }
    for (const std::string& name : {ended, running, own}) {
        WriteAll(Folder("opengl") / name, "x");
    }
    // The name fits an ended process's temporary in full, but it is a folder, and that alone has
    // to keep it.
    const std::string endedFolder = key + "." + std::to_string(gone) + ".1.tmp";
    fs::create_directory(Folder("opengl") / endedFolder);

    Orro::ShaderDiskCache cache;
    cache.Init("opengl");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder("opengl"))) {
        names.push_back(entry.path().filename().string());
    }
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {running, own, endedFolder});
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(HashTextParts, HashesEachPieceWithItsLength) {
    // No parts give the 64-bit FNV offset basis, the value the hash starts from.
    EXPECT_EQ(Orro::HashTextParts(nullptr, 0), 0xcbf29ce484222325ull);
    const std::string_view one[] = {"a"};
    EXPECT_EQ(Orro::HashTextParts(one, 1), 0x529a4ddc8ff56bbfull);
    const std::string_view abC[] = {"ab", "c"};
    const std::string_view aBc[] = {"a", "bc"};
    EXPECT_EQ(Orro::HashTextParts(abC, 2), 0x7e60470bf599cad6ull);
    // Both lists join to the same text "abc". Hashing the lengths as well keeps them apart, so
    // moving text from one part to the next changes the result.
    EXPECT_NE(Orro::HashTextParts(abC, 2), Orro::HashTextParts(aBc, 2));
    // Pinned because checksums are stored on disk: with another algorithm, files written earlier
    // would no longer match and would turn into misses.
    EXPECT_EQ(Orro::ShaderCacheChecksum("xyz", 3), 0x880076d2c22c9439ull);
}

} // namespace
