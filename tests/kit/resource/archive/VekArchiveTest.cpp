#include "kit/resource/archive/VekArchive.h"
#include "ArchiveFixture.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/Crc64.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

using KorvaneTest::ZipEntries;

using KorvaneTest::Bytes;
using KorvaneTest::Content;

namespace {

class VekArchiveTest : public KorvaneTest::ArchiveFixture {
  protected:
    std::shared_ptr<Kit::VekArchive> OpenZip(const ZipEntries& entries,
                                             const std::string& name = "test.zip") {
        const auto path = mDir / name;
        KorvaneTest::WriteZip(path, entries);
        auto archive = std::make_shared<Kit::VekArchive>(path.string(), mFake);
        archive->Load();
        return archive;
    }
};

} // namespace

TEST_F(VekArchiveTest, IndexesEntriesByTheirExactNames) {
    const auto archive = OpenZip({{"textures/", ""}, {"textures/a.png", "png"}, {"top.bin", "t"}});
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->ListFiles()->size(), 2u);
    EXPECT_TRUE(archive->HasFile(Kit::Crc64String("textures/a.png")));
    EXPECT_FALSE(archive->HasFile("textures/"));

    EXPECT_EQ(Content(archive->LoadFile("textures/a.png")), "png");
    const auto file = archive->LoadFile("top.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsLoaded);
    EXPECT_EQ(file->DataOffset, 0u);

    EXPECT_EQ(archive->LoadFile("Textures/A.png"), nullptr);
    EXPECT_TRUE(mLog.HasLine("trace", "Failed to find file Textures/A.png in zip archive  ")) << mLog.Text();
}

TEST_F(VekArchiveTest, EmptyEntryIsNoFile) {
    const auto archive = OpenZip({{"empty.bin", ""}});
    EXPECT_TRUE(archive->HasFile("empty.bin"));
    EXPECT_EQ(archive->LoadFile("empty.bin"), nullptr);
    EXPECT_TRUE(mLog.HasLine("trace", "Failed to load file empty.bin; filesize 0"));
}

TEST_F(VekArchiveTest, DamagedEntryIsNotLoaded) {
    const std::string payload(256, 'p');
    const auto path = mDir / "damaged.zip";
    KorvaneTest::WriteZip(path, {{"data.bin", payload}}, true);
    // Flip one stored byte: the entry's checksum no longer matches.
    std::vector<char> zip = KorvaneTest::ReadBytes(path);
    const auto at = std::search(zip.begin(), zip.end(), payload.begin(), payload.end());
    ASSERT_NE(at, zip.end());
    at[100] = 'q';
    mDir.Write("damaged.zip", std::string(zip.begin(), zip.end()));

    auto archive = std::make_shared<Kit::VekArchive>(path.string(), mFake);
    archive->Load();
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->LoadFile("data.bin"), nullptr);
    EXPECT_TRUE(mLog.HasLine("trace", "Error reading file data.bin in zip archive  ")) << mLog.Text();
}

TEST_F(VekArchiveTest, EntryDeclaringMoreThanAnEntryMayHoldIsRefused) {
    const auto path = mDir / "declared.zip";
    KorvaneTest::WriteZip(path, {{"big.bin", "claims far more than it holds"}, {"small.bin", "s"}}, true);
    // The uncompressed size of the first entry, in its local header and its central directory record.
    std::vector<char> zip = KorvaneTest::ReadBytes(path);
    const auto patch = [&](const std::string& signature, std::size_t sizeAt) {
        const auto at = std::search(zip.begin(), zip.end(), signature.begin(), signature.end());
        ASSERT_NE(at, zip.end());
        const std::uint32_t size = static_cast<std::uint32_t>(Kit::VekArchive::kMaxEntrySize + 1);
        for (std::size_t b = 0; b < 4; ++b) {
            at[static_cast<std::ptrdiff_t>(sizeAt + b)] = static_cast<char>(size >> (8 * b));
        }
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    mDir.Write("declared.zip", std::string(zip.begin(), zip.end()));

    auto archive = std::make_shared<Kit::VekArchive>(path.string(), mFake);
    archive->Load();
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->LoadFile("big.bin"), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "Refusing file big.bin in zip archive " + path.string() + ": it declares " +
                                          std::to_string(Kit::VekArchive::kMaxEntrySize + 1) + " bytes"))
        << mLog.Text();
    EXPECT_EQ(Content(archive->LoadFile("small.bin")), "s");
}

// An entry claiming far more bytes than it holds, but no more than an entry may: the load fails
// on the missing bytes, after reading only those that are there (no buffer of the claimed size).
TEST_F(VekArchiveTest, EntryDeclaringMoreThanItHoldsIsNotLoaded) {
    const auto path = mDir / "short.zip";
    KorvaneTest::WriteZip(path, {{"big.bin", "holds only this"}}, true);
    std::vector<char> zip = KorvaneTest::ReadBytes(path);
    const std::uint32_t claimed = static_cast<std::uint32_t>(Kit::VekArchive::kMaxEntrySize - 1);
    for (const auto& [signature, sizeAt] : {std::pair{std::string("PK\x03\x04", 4), std::size_t{22}},
                                            std::pair{std::string("PK\x01\x02", 4), std::size_t{24}}}) {
        const auto at = std::search(zip.begin(), zip.end(), signature.begin(), signature.end());
        ASSERT_NE(at, zip.end());
        for (std::size_t b = 0; b < 4; ++b) {
            at[static_cast<std::ptrdiff_t>(sizeAt + b)] = static_cast<char>(claimed >> (8 * b));
        }
    }
    auto archive = std::make_shared<Kit::VekArchive>("short", zip.data(), zip.size(), mFake);
    ASSERT_TRUE(archive->Open());
    EXPECT_EQ(archive->LoadFile("big.bin"), nullptr);
    EXPECT_TRUE(mLog.HasLine("trace", "Error reading file big.bin in zip archive  short.")) << mLog.Text();
}

// Opening an open archive starts it afresh; the sanitizer's leak check sees a lost handle.
TEST_F(VekArchiveTest, OpeningTwiceKeepsOneHandle) {
    const auto archive = OpenZip({{"a.txt", "a"}});
    ASSERT_TRUE(archive->IsLoaded());
    ASSERT_TRUE(archive->Open());
    EXPECT_EQ(Content(archive->LoadFile("a.txt")), "a");
    EXPECT_TRUE(archive->Close());
}

TEST_F(VekArchiveTest, PoolLendsTheHandleReturnedLast) {
    const auto archive = OpenZip({{"a", "1"}});
    zip* first = archive->TakePooledHandle();
    zip* second = archive->TakePooledHandle();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    archive->ReturnPooledHandle(first);
    archive->ReturnPooledHandle(second);
    archive->ReturnPooledHandle(nullptr);

    EXPECT_EQ(archive->TakePooledHandle(), second);
    EXPECT_EQ(archive->TakePooledHandle(), first);
    zip* third = archive->TakePooledHandle();
    EXPECT_NE(third, nullptr);
    for (zip* handle : {first, second, third}) {
        archive->ReturnPooledHandle(handle);
    }
    // A load borrows the handle returned last and gives it back.
    EXPECT_EQ(Content(archive->LoadFile("a")), "1");
    EXPECT_EQ(archive->TakePooledHandle(), third);
    archive->ReturnPooledHandle(third);
    EXPECT_TRUE(archive->Close());
}

TEST_F(VekArchiveTest, ManyThreadsLoadAtOnce) {
    ZipEntries entries;
    for (int i = 0; i < 32; ++i) {
        entries.emplace_back("entry" + std::to_string(i),
                             std::string(1000 + i, static_cast<char>('a' + i % 26)));
    }
    const auto archive = OpenZip(entries);
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < 20; ++round) {
                for (const auto& [name, bytes] : entries) {
                    wrong[t] += Content(archive->LoadFile(name)) == bytes ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    }
}

TEST_F(VekArchiveTest, WritingReplacesAnEntryAndReopens) {
    const auto archive = OpenZip({{"a.txt", "old"}});
    zip* pooled = archive->TakePooledHandle();
    archive->ReturnPooledHandle(pooled);

    ASSERT_TRUE(archive->WriteFile("a.txt", Bytes("new")));
    EXPECT_EQ(Content(archive->LoadFile("a.txt")), "new");
    ASSERT_TRUE(archive->WriteFile("dir/b.txt", Bytes("b")));
    EXPECT_TRUE(archive->HasFile("dir/b.txt"));
    EXPECT_TRUE(mLog.HasLine("info", "Successfully wrote file: dir/b.txt"));

    // What was written is in the zip on disk.
    auto reopened = std::make_shared<Kit::VekArchive>(archive->GetPath(), mFake);
    reopened->Load();
    EXPECT_EQ(Content(reopened->LoadFile("a.txt")), "new");
    EXPECT_EQ(Content(reopened->LoadFile("dir/b.txt")), "b");
}

TEST_F(VekArchiveTest, MemoryImageIsReadOnly) {
    const auto path = mDir / "image.zip";
    KorvaneTest::WriteZip(path, {{"shaders/a.glsl", "void main(){}"}});
    const std::vector<char> image = KorvaneTest::ReadBytes(path);
    auto archive = std::make_shared<Kit::VekArchive>("builtin", image.data(), image.size(), mFake);
    archive->Load();
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetPath(), "builtin");
    EXPECT_EQ(Content(archive->LoadFile("shaders/a.glsl")), "void main(){}");

    EXPECT_FALSE(archive->WriteFile("shaders/a.glsl", Bytes("changed")));
    EXPECT_TRUE(mLog.HasLine("error", "Failed to add file \"shaders/a.glsl\" to ZIP"));
    EXPECT_EQ(Content(archive->LoadFile("shaders/a.glsl")), "void main(){}");
    EXPECT_FALSE(std::filesystem::exists("builtin"));
}

TEST_F(VekArchiveTest, MissingZipOpensEmptyAndCannotLoad) {
    auto archive = std::make_shared<Kit::VekArchive>((mDir / "missing.vek").string(), mFake);
    archive->Load();
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_TRUE(archive->ListFiles()->empty());
    EXPECT_EQ(archive->LoadFile("x"), nullptr);
    EXPECT_TRUE(mLog.HasLine("trace", "Failed to open file x from zip archive " + archive->GetPath() +
                                          ". Archive not open."))
        << mLog.Text();

    // Writing creates the zip.
    ASSERT_TRUE(archive->WriteFile("x", Bytes("made")));
    EXPECT_EQ(Content(archive->LoadFile("x")), "made");
}

TEST_F(VekArchiveTest, NotAZipIsNotLoaded) {
    mDir.Write("notes.txt", "just text");
    auto archive = std::make_shared<Kit::VekArchive>((mDir / "notes.txt").string(), mFake);
    archive->Load();
    EXPECT_FALSE(archive->IsLoaded());
    EXPECT_TRUE(mLog.HasLine("error", "Failed to load zip file \"" + archive->GetPath() + "\""));
    EXPECT_FALSE(archive->WriteFile("a", Bytes("a")));
    EXPECT_TRUE(mLog.HasLine("error", "Cannot write to zip: Archive is not open."));
}

TEST_F(VekArchiveTest, LoadByHash) {
    const auto archive = OpenZip({{"a/b.bin", "ab"}});
    const std::uint64_t hash = Kit::Crc64String("a/b.bin");
    EXPECT_EQ(archive->LoadFile(hash), nullptr);
    mFake->Archives->AddArchive(archive);
    EXPECT_EQ(Content(archive->LoadFile(hash)), "ab");
    EXPECT_EQ(archive->LoadFile(Kit::Crc64String("unknown")), nullptr);
}
