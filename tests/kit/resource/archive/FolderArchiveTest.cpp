/*
 * Checks the archive that serves a plain folder on disk, using folders made in a temporary
 * directory. Open builds and loads an archive, which indexes the files present at that moment.
 * Loading by path reads from the disk and needs no index entry, while loading by hash also needs
 * the manager to know the path. The later tests cover writing and the paths and kinds of file that
 * must be refused.
 */
#include "kit/resource/archive/FolderArchive.h"
#include "ArchiveFixture.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/Crc64.h"
#include "support/HostilePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

using KorvaneTest::Bytes;
using KorvaneTest::Content;

namespace {

// Also checks that each key is the hash of its path, so a wrong key fails in the tests that call
// this. The paths are sorted because the table's order is not theirs.
std::vector<std::string> SortedPaths(const Kit::Archive& archive) {
    std::vector<std::string> paths;
    for (const auto& [hash, path] : *archive.ListFiles()) {
        EXPECT_EQ(hash, Kit::Crc64String(path.c_str()));
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FolderArchiveTest : public KorvaneTest::ArchiveFixture {
  protected:
    // The folder need not exist: a missing one loads as an empty archive.
    std::shared_ptr<Kit::FolderArchive> Open(const std::string& folder) {
        auto archive = std::make_shared<Kit::FolderArchive>(folder, mFake);
        archive->Load();
        return archive;
    }
};

} // namespace

TEST_F(FolderArchiveTest, IndexesFilesByTheirRelativePaths) {
    mDir.Write("mods/a.png", "png");
    mDir.Write("mods/sub/b.bin", "bin");
    // "mymods/" contains the folder's own name followed by a slash. Cutting paths at the first or
    // last "mods/" found in them could go wrong here.
    mDir.Write("mods/mymods/c.txt", "c");
    // An empty folder adds nothing to the index, as the expected list shows.
    fs::create_directories(mDir / "mods/emptyfolder");
    const std::vector<std::string> expected = {"a.png", "mymods/c.txt", "sub/b.bin"};

    const std::string folder = (mDir / "mods").string();
    // A trailing slash must make no difference to the index. GetPath returns the text as given,
    // while GetBasePath ends in exactly one slash in both rounds.
    for (const std::string& given : {folder, folder + "/"}) {
        SCOPED_TRACE(given);
        const auto archive = Open(given);
        ASSERT_TRUE(archive->IsLoaded());
        EXPECT_EQ(archive->GetPath(), given);
        EXPECT_EQ(archive->GetBasePath(), folder + "/");
        EXPECT_EQ(SortedPaths(*archive), expected);
    }

    const auto file = Open(folder)->LoadFile("sub/b.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Content(file), "bin");
    EXPECT_TRUE(file->IsLoaded);
    EXPECT_EQ(file->DataOffset, 0u);
    EXPECT_EQ(file->Reader.index(), 0u);
}

TEST_F(FolderArchiveTest, EmptyMissingAndFolderEntries) {
    mDir.Write("mods/empty.bin", "");
    fs::create_directories(mDir / "mods/sub");
    const auto archive = Open((mDir / "mods").string());
    // An empty file yields a file object with an empty buffer, which callers can tell from the
    // null returned for a missing file or a folder.
    const auto empty = archive->LoadFile("empty.bin");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Buffer->empty());
    EXPECT_TRUE(empty->IsLoaded);
    EXPECT_EQ(archive->LoadFile("missing.bin"), nullptr);
    EXPECT_EQ(archive->LoadFile("sub"), nullptr);
    EXPECT_TRUE(archive->Close());

    // A missing folder counts as loaded with no entries. The write test below depends on this, as
    // it opens "mods" before it exists.
    const auto missing = Open((mDir / "nothing-here").string());
    EXPECT_TRUE(missing->IsLoaded());
    EXPECT_TRUE(missing->ListFiles()->empty());
}

TEST_F(FolderArchiveTest, WritesCreateFoldersAndReplaceFiles) {
    const auto archive = Open((mDir / "mods").string());
    // Three levels are created at once: mods itself, new and dir.
    ASSERT_TRUE(archive->WriteFile("new/dir/x.bin", Bytes("first")));
    EXPECT_EQ(mDir.Read("mods/new/dir/x.bin"), "first");
    ASSERT_TRUE(archive->WriteFile("new/dir/x.bin", Bytes("second")));
    // The load succeeds although the archive's index does not contain the file.
    EXPECT_EQ(Content(archive->LoadFile("new/dir/x.bin")), "second");
    // Nothing of the temporary file is left, and the written file is left to the manager to index.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir / "mods/new/dir"), fs::directory_iterator()), 1);
    EXPECT_FALSE(archive->HasFile("new/dir/x.bin"));
}

TEST_F(FolderArchiveTest, FailedWritesReportFalse) {
    mDir.Write("mods/blocker", "a file where a folder is needed");
    const auto archive = Open((mDir / "mods").string());
    // The folder cannot be created under a file, and a file cannot be written into a file.
    EXPECT_FALSE(archive->WriteFile("blocker/sub/x.bin", Bytes("x")));
    EXPECT_TRUE(mLog.HasLine("error", "Failed to create directory")) << mLog.Text();
    EXPECT_FALSE(archive->WriteFile("blocker/x.bin", Bytes("x")));
    EXPECT_TRUE(mLog.HasLine("error", "Failed to write file")) << mLog.Text();
    // Neither failed write may damage the file that stood in the way.
    EXPECT_EQ(mDir.Read("mods/blocker"), "a file where a folder is needed");
}

TEST_F(FolderArchiveTest, PathsThatLeaveTheFolderAreRefused) {
    mDir.Write("secret.txt", "outside");
    mDir.Write("mods/inside.txt", "inside");
    const auto archive = Open((mDir / "mods").string());
    const std::string absolute = (mDir / "secret.txt").string();
    // In "sub/../../secret.txt" the first ".." cancels "sub" and the second leaves the folder, so
    // looking at the start of a path is not enough. "/inside.txt" is refused for its leading
    // slash, although inside.txt exists, and the empty path names no file.
    for (const std::string& path :
         {std::string("../secret.txt"), std::string("sub/../../secret.txt"), std::string(".."), absolute,
          std::string("/inside.txt"), std::string("")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(archive->LoadFile(path), nullptr);
        EXPECT_FALSE(archive->WriteFile(path, Bytes("overwritten")));
    }
    EXPECT_EQ(mDir.Read("secret.txt"), "outside");
    EXPECT_TRUE(mLog.HasLine("error", "Refused to write ../secret.txt")) << mLog.Text();
    // Dots inside a name, and "." parts, stay inside.
    EXPECT_EQ(Content(archive->LoadFile("./inside.txt")), "inside");
    // The name contains two dots but is not a ".." part, so the check has to compare whole path
    // parts and not search for dots.
    ASSERT_TRUE(archive->WriteFile("a..b", Bytes("ok")));
    EXPECT_EQ(mDir.Read("mods/a..b"), "ok");
}

// Nothing in the folder that is no file of its own is served: a FIFO is not waited on, a device not
// read without end, an oversized file not held, and a link only to a file inside the folder. Each is
// said, as is a link that leads to no file and a file the user cannot read.
TEST_F(FolderArchiveTest, OnlyRegularFilesInsideTheFolderAreServed) {
    // 512 times 2^20, or 536870912 bytes. The same value goes to the helper that makes the entries
    // and the one that examines them.
    constexpr std::uint64_t kBound = 512ull << 20;
    fs::create_directories(mDir / "mods");
    // Builds a distinct name from the kind's number, so kind 2 becomes "entry2". The loop that
    // creates the entries and the one that loads them must agree on it.
    const auto entry = [](KorvaneTest::Hostile kind) { return "entry" + std::to_string(static_cast<int>(kind)); };
    // The loads run without the superuser's way past permissions, as any user's would.
    const KorvaneTest::WithoutFileOverride asAUser;
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        KorvaneTest::MakeHostile(kind, mDir / "mods" / entry(kind), kBound);
    }
    mDir.Write("secret.txt", "outside");
    mDir.Write("mods/inside.txt", "inside");
    // One link leads out of the folder and the other, relative, to a file beside it. Refusing
    // every link would pass the first check and fail the second.
    fs::create_symlink(mDir / "secret.txt", mDir / "mods/outside-link");
    fs::create_symlink("inside.txt", mDir / "mods/inside-link");
    const auto archive = Open((mDir / "mods").string());
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        const std::string name = entry(kind);
        EXPECT_EQ(archive->LoadFile(name), nullptr);
        EXPECT_TRUE(mLog.HasLine("warning", "Refused to load " + name + " from folder archive")) << mLog.Text();
        // Examines the entry on disk directly, to confirm that it is of the kind the refusal was
        // meant for.
        EXPECT_EQ(KorvaneTest::HostileFound(mDir / "mods" / name, kBound), KorvaneTest::HostileName(kind));
    }
    EXPECT_EQ(archive->LoadFile("outside-link"), nullptr);
    EXPECT_TRUE(mLog.HasLine("warning", "Refused to load outside-link from folder archive")) << mLog.Text();
    EXPECT_EQ(Content(archive->LoadFile("inside-link")), "inside");
}

TEST_F(FolderArchiveTest, LoadByHash) {
    mDir.Write("mods/a/b.txt", "ab");
    const auto archive = Open((mDir / "mods").string());
    // The archive has indexed this path, but the manager that resolves hashes does not know it
    // yet.
    EXPECT_EQ(archive->LoadFile(Kit::Crc64String("a/b.txt")), nullptr);
    // Adding the archive registers its paths with the manager, so the same hash now loads the
    // file.
    mFake->Archives->AddArchive(archive);
    EXPECT_EQ(Content(archive->LoadFile(Kit::Crc64String("a/b.txt"))), "ab");
    EXPECT_EQ(archive->LoadFile(Kit::Crc64String("x")), nullptr);
}

// The archive is never loaded, so neither the folder nor a manager has to exist. The inner block
// destroys it before the log is checked.
TEST(FolderArchiveLifetime, LogsItsDestruction) {
    KorvaneTest::LogCapture log;
    { Kit::FolderArchive archive("gone", nullptr); }
    EXPECT_TRUE(log.HasLine("trace", "destruct folderarchive: gone"));
}
