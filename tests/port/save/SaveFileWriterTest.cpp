#include "port/runtime/SaveFileWriter.h"

#include "FileSystemCallLog.h"

#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SaveFileWriter : public ::testing::Test {
  protected:
    void SetUp() override { Port::ResetSaveFileWriterForTests(); }
    void TearDown() override { Port::ResetSaveFileWriterForTests(); }

    bool Write(const fs::path& path, const std::string& bytes, std::string* error = nullptr) {
        std::string local;
        std::string& e = error ? *error : local;
        return Port::WriteFileAtomic(path.string(), bytes.data(), bytes.size(), e);
    }

    std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    KorvaneTest::TempDir mDir;
};

TEST_F(SaveFileWriter, NewTargetIsCreatedWithoutBackupsAndNeverBackedUpLater) {
    const fs::path target = mDir / "saves/korvane.flash";
    ASSERT_TRUE(Write(target, "first"));
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), "first");
    ASSERT_TRUE(Write(target, "second"));
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), "second");
    EXPECT_EQ(Names(mDir / "saves"), std::vector<std::string>{"korvane.flash"})
        << "no temporary or backups left";
}

TEST_F(SaveFileWriter, ExistingTargetGetsOneBackupOfItsOldContentsPerRun) {
    mDir.Write("saves/korvane.flash", "from last run");
    const fs::path target = mDir / "saves/korvane.flash";
    ASSERT_TRUE(Write(target, "one"));
    ASSERT_TRUE(Write(mDir / "saves/../saves/korvane.flash", "two")) << "the same target, normalised";
    const auto copies = Names(mDir / "saves/korvane.flash.backups");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(mDir.Read("saves/korvane.flash.backups/" + copies[0]), "from last run");
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), "two");
}

TEST_F(SaveFileWriter, KeepsTheFiveNewestBakFilesAndLeavesOthersAlone) {
    mDir.Write("s/f", "old");
    const char* stale[] = {"1000000000000000000-0.bak", "1000000000000000000-1.bak",
                           "1000000000000000000-2.bak", "1700000000000000000-0.bak",
                           "1700000000000000000-1.bak", "1700000000000000000-2.bak",
                           "1700000000000000000-3.bak"};
    for (const char* name : stale) {
        mDir.Write(std::string("s/f.backups/") + name, name);
    }
    mDir.Write("s/f.backups/0000-0.BAK", "x");
    mDir.Write("s/f.backups/0000-1.bak.old", "x");
    fs::create_directories(mDir / "s/f.backups/0000-2.bak.dir");
    ASSERT_TRUE(Write(mDir / "s/f", "new"));

    std::vector<std::string> names = Names(mDir / "s/f.backups");
    std::vector<std::string> bak;
    std::copy_if(names.begin(), names.end(), std::back_inserter(bak),
                 [](const std::string& n) { return fs::path(n).extension() == ".bak"; });
    ASSERT_EQ(bak.size(), 5u);
    EXPECT_EQ(bak[0], "1700000000000000000-0.bak") << "the three that sort first are gone";
    EXPECT_EQ(bak[3], "1700000000000000000-3.bak");
    EXPECT_EQ(mDir.Read("s/f.backups/" + bak[4]), "old") << "the new copy sorts last";
    EXPECT_TRUE(fs::exists(mDir / "s/f.backups/0000-0.BAK"));
    EXPECT_TRUE(fs::exists(mDir / "s/f.backups/0000-1.bak.old"));
    EXPECT_TRUE(fs::exists(mDir / "s/f.backups/0000-2.bak.dir"));
}

TEST_F(SaveFileWriter, FailuresKeepTheTargetAndLeaveNoTemporaryFile) {
    fs::create_directories(mDir / "d/target");
    std::string error;
    EXPECT_FALSE(Write(mDir / "d/target", "x", &error));
    EXPECT_EQ(error.rfind("Cannot back up the existing save " + (mDir / "d/target").string() +
                              "; it was kept unchanged: ",
                          0),
              0u)
        << error;
    for (const std::string& name : Names(mDir / "d")) {
        EXPECT_EQ(name.find(".korvane-save-"), std::string::npos) << name;
    }

    mDir.Write("blocked", "a file where a folder should be");
    EXPECT_FALSE(Write(mDir / "blocked/save", "x", &error));
    EXPECT_EQ(error,
              "Cannot create the save folder " + (mDir / "blocked").string() + ": " + std::strerror(ENOTDIR));

    fs::create_directories(mDir / "ro");
    mDir.Write("ro/save", "kept");
    ::chmod((mDir / "ro").c_str(), 0555);
    KorvaneTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        std::string refused;
        EXPECT_FALSE(Write(mDir / "ro/save", "x", &refused));
        EXPECT_EQ(refused, "Cannot create a file to save " + (mDir / "ro/save").string() + ": " +
                               std::strerror(EACCES));
    });
    ::chmod((mDir / "ro").c_str(), 0755);
    EXPECT_EQ(mDir.Read("ro/save"), "kept");

    std::string untouched = "unchanged";
    EXPECT_TRUE(Port::WriteFileAtomic((mDir / "ok").string(), "", 0, untouched));
    EXPECT_EQ(untouched, "unchanged") << "success leaves the message alone";
    EXPECT_EQ(fs::file_size(mDir / "ok"), 0u) << "a size of 0 writes an empty file";
}

// What stands at a save's path and is no save (a FIFO, a device through a link, a folder, a file
// larger than any save, a loop of links, a file the user cannot read, and so cannot back up) is
// refused at once, never read without end, and never replaced; a link into a folder that is not
// there (a disk not mounted) is refused too, no folder made for it. A link to a save keeps its role,
// the file it names being written.
TEST_F(SaveFileWriter, OnlyARegularFileIsBackedUpAndReplaced) {
    using KorvaneTest::Hostile;
    constexpr std::uint64_t kBound = 64ull << 20;
    const std::map<Hostile, std::string> reasons = {
        {Hostile::Folder, "Is a directory"},
        {Hostile::OverBound, "67108865 bytes, larger than 67108864"},
        {Hostile::DanglingLink, "which does not exist; it was kept unchanged"},
        {Hostile::Unreadable, std::strerror(EACCES)},
    };
    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::ResetSaveFileWriterForTests();
        KorvaneTest::TempDir dir;
        const fs::path target = dir / "korvane.flash";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, target, kBound);
        std::string error;
        EXPECT_FALSE(Write(target, "new save", &error));
        EXPECT_NE(error.find(reasons.contains(kind) ? reasons.at(kind) : "not a regular file"),
                  std::string::npos)
            << error;
        EXPECT_EQ(KorvaneTest::HostileFound(target, kBound), KorvaneTest::HostileName(kind));
        for (const std::string& name : Names(dir.Path())) {
            EXPECT_EQ(name.find(".korvane-save-"), std::string::npos) << name;
        }
    }

    mDir.Write("real/korvane.flash", "old");
    fs::create_directories(mDir / "saves");
    fs::create_symlink("../real/korvane.flash", mDir / "saves/korvane.flash");
    ASSERT_TRUE(Write(mDir / "saves/korvane.flash", "new"));
    ASSERT_TRUE(Write(mDir / "saves/korvane.flash", "newer"));
    EXPECT_TRUE(fs::is_symlink(mDir / "saves/korvane.flash"));
    EXPECT_EQ(mDir.Read("real/korvane.flash"), "newer");
    EXPECT_EQ(Names(mDir / "real/korvane.flash.backups").size(), 1u) << "one backup, beside the file itself";

    // A link whose chain never ends at a file is kept as it is.
    fs::create_symlink("loop-b", mDir / "loop-a");
    fs::create_symlink("loop-a", mDir / "loop-b");
    std::string error;
    EXPECT_FALSE(Write(mDir / "loop-a", "new", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(mDir / "loop-a"));
    EXPECT_TRUE(fs::is_symlink(mDir / "loop-b"));
}

// A save killed between its temporary file and the rename leaves the temporary behind. The first
// write into the folder removes those from before this process started, and nothing else.
TEST_F(SaveFileWriter, TheFirstWriteIntoAFolderRemovesTemporariesLeftByEarlierRuns) {
    const std::string old = ".korvane-save-1000000000000000000-3";    // 2001
    const std::string future = ".korvane-save-9000000000000000000-0"; // 2255: not from an earlier run
    for (const std::string& name :
         {old, future, std::string(".korvane-save-draft"), std::string(".korvane-save-1000000000000000000-"),
          std::string("notes.txt")}) {
        mDir.Write("saves/" + name, "left over");
    }
    fs::create_directory(mDir / "saves/.korvane-save-1000000000000000001-0"); // not a file
    ASSERT_TRUE(Write(mDir / "saves/korvane.flash", "first"));
    EXPECT_EQ(
        Names(mDir / "saves"),
        (std::vector<std::string>{".korvane-save-1000000000000000000-", ".korvane-save-1000000000000000001-0",
                                  future, ".korvane-save-draft", "korvane.flash", "notes.txt"}));

    // Only the first write into a folder looks; another folder has its own first write.
    mDir.Write("saves/" + old, "left over");
    mDir.Write("other/" + old, "left over");
    ASSERT_TRUE(Write(mDir / "saves/korvane.sram", "second"));
    EXPECT_TRUE(fs::exists(mDir / "saves" / old));
    ASSERT_TRUE(Write(mDir / "other/korvane.flash", "third"));
    EXPECT_EQ(Names(mDir / "other"), std::vector<std::string>{"korvane.flash"});
}

// Every failure waits its turn until taken; one that already waits is not kept twice.
TEST_F(SaveFileWriter, EveryFailureWaitsItsTurnAndARepeatWaitsOnce) {
    Port::RecordSaveFailure("");
    EXPECT_EQ(Port::TakeSaveFailure(), "");
    Port::RecordSaveFailure("disk full");
    Port::RecordSaveFailure("second", Port::SaveFailureKind::WriteRefused);
    Port::RecordSaveFailure("disk full");
    EXPECT_EQ(Port::TakeSaveFailure(), "disk full");
    const Port::SaveFailure second = Port::BeginShowingSaveFailure();
    Port::EndShowingSaveFailure();
    EXPECT_EQ(second.message, "second");
    EXPECT_EQ(second.kind, Port::SaveFailureKind::WriteRefused);
    EXPECT_EQ(Port::TakeSaveFailure(), "");
    Port::RecordSaveFailure("disk full");
    EXPECT_EQ(Port::TakeSaveFailure(), "disk full") << "taken, a failure is new when it comes again";
}

// The message names the file being saved and the system's reason, not the temporary file, which is
// gone by then.
TEST_F(SaveFileWriter, AFailedWriteNamesTheSaveAndTheSystemsReason) {
    mDir.Write("saves/korvane.flash", "kept");
    const fs::path target = mDir / "saves/korvane.flash";
    std::string error;
    {
        const KorvaneTest::ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(Write(mDir / "saves/./korvane.flash", std::string(65536, 'x'), &error));
    }
    EXPECT_EQ(error, "Could not finish writing " + target.string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), "kept");
    EXPECT_EQ(Names(mDir / "saves"), std::vector<std::string>{"korvane.flash"});
}

// A refused write is told with advice true to what refused it, each through the real writer: room
// for a full disk, write access for a folder that cannot be written (both the file kept as it was,
// which room or access lets the next save replace), and for what stands at the name and is no file,
// or a folder not there, what to do instead: neither room nor access would let the next save through.
TEST_F(SaveFileWriter, ARefusedWriteIsToldWithAdviceTrueToWhatRefusedIt) {
    using Kind = Port::SaveFailureKind;
    enum class Cause { FullDisk, FolderNotWritable, Fifo, Folder, LinkIntoAMissingFolder, FileForAFolder };
    const struct {
        const char* name;
        Cause cause;
        Kind kind;
        const char* advice; // {dir}: the folder, {path}: the save
    } rows[] = {
        {"a full disk", Cause::FullDisk, Kind::WriteRefused, "free disk space"},
        {"a folder that cannot be written", Cause::FolderNotWritable, Kind::WriteRefused,
         "make {dir} writable"},
        {"a FIFO at the save's name", Cause::Fifo, Kind::Explained, "move {path} away"},
        {"a folder at the save's name", Cause::Folder, Kind::Explained, "move {path} away"},
        {"a link into a missing folder", Cause::LinkIntoAMissingFolder, Kind::Explained, "move {path} away"},
        {"a file where its folder should be", Cause::FileForAFolder, Kind::Explained,
         "make sure the folder {dir} is there"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Port::ResetSaveFileWriterForTests();
        const KorvaneTest::TempDir dir;
        fs::path folder = dir / "saves";
        fs::create_directories(folder);
        fs::path path = folder / "korvane.flash";
        switch (row.cause) {
        case Cause::FullDisk:
        case Cause::FolderNotWritable:
            break;
        case Cause::Fifo:
            KorvaneTest::MakeHostile(KorvaneTest::Hostile::Fifo, path, 0);
            break;
        case Cause::Folder:
            KorvaneTest::MakeHostile(KorvaneTest::Hostile::Folder, path, 0);
            break;
        case Cause::LinkIntoAMissingFolder:
            KorvaneTest::MakeHostile(KorvaneTest::Hostile::DanglingLink, path, 0);
            break;
        case Cause::FileForAFolder:
            dir.Write("file", "a file where a folder should be");
            folder = dir / "file";
            path = folder / "korvane.flash";
            break;
        }
        std::string error;
        int cause = 0;
        if (row.cause == Cause::FullDisk) {
            const KorvaneTest::ScopedFileSizeLimit full(16);
            EXPECT_FALSE(Write(path, std::string(4096, 'x'), &error));
            cause = errno;
        } else if (row.cause == Cause::FolderNotWritable) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            const KorvaneTest::WithoutFileOverride asAUser;
            EXPECT_FALSE(Write(path, "x", &error));
            cause = errno;
        } else {
            EXPECT_FALSE(Write(path, "x", &error));
            cause = errno;
        }
        fs::permissions(folder, fs::perms::owner_all);
        const Port::WriteRefusal refusal = Port::RefusalOf(path.string(), cause);
        std::string advice = row.advice;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{dir}", folder.string()},
                                       std::pair<std::string, std::string>{"{path}", path.string()}}) {
            if (const std::size_t at = advice.find(from); at != std::string::npos) {
                advice.replace(at, from.size(), to);
            }
        }
        EXPECT_EQ(refusal.kind, row.kind) << error;
        EXPECT_EQ(refusal.advice, advice) << error;

        // As it reaches the box: what room or access mends gets the box's own advice, anything else
        // its own sentence.
        Port::RecordRefusedWrite(path.string(), error, cause);
        const Port::SaveFailure failure = Port::BeginShowingSaveFailure();
        Port::EndShowingSaveFailure();
        EXPECT_EQ(failure.kind, row.kind);
        if (row.kind == Kind::WriteRefused) {
            EXPECT_EQ(failure.message, error);
        } else {
            advice.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(advice.front())));
            EXPECT_TRUE(failure.message.starts_with(error)) << failure.message;
            EXPECT_TRUE(failure.message.ends_with(advice + ", then save again.")) << failure.message;
        }
    }
}

// A write killed before its rename leaves its temporary; the folder of a save and its backups
// folder lose those from earlier runs when the save is first read, before any write there.
TEST_F(SaveFileWriter, TheSavesFoldersAreSweptWhenTheSaveIsFirstRead) {
    const std::string old = ".korvane-save-1000000000000000000-3";
    const std::string future = ".korvane-save-9000000000000000000-0";
    for (const char* folder : {"saves/", "saves/korvane.flash.backups/"}) {
        mDir.Write(folder + old, "left over");
        mDir.Write(folder + future, "another process's");
    }
    mDir.Write("saves/korvane.flash", "save");
    Port::SweepSaveTemporaries((mDir / "saves/korvane.flash").string());
    EXPECT_EQ(Names(mDir / "saves"),
              (std::vector<std::string>{future, "korvane.flash", "korvane.flash.backups"}));
    EXPECT_EQ(Names(mDir / "saves/korvane.flash.backups"), std::vector<std::string>{future});
}

// A rename lives in the folder's entries: until the folder is flushed, a power loss can undo it and
// bring back the old save (or none) though the write said it was done.
TEST_F(SaveFileWriter, TheFolderIsFlushedAfterTheRename) {
    const fs::path target = mDir / "saves/korvane.flash";
    mDir.Write("saves/korvane.flash", "from last run");
    struct stat folder {};
    ASSERT_EQ(::stat((mDir / "saves").c_str(), &folder), 0);
    // With the first write's backup stage, then without.
    for (const char* bytes : {"one", "two"}) {
        KorvaneTest::FileSystemCallLog log;
        ASSERT_TRUE(Write(target, bytes));
        const std::vector<KorvaneTest::FileSystemCall> calls = log.Calls();
        const auto renamed =
            std::find_if(calls.rbegin(), calls.rend(), [&](const KorvaneTest::FileSystemCall& call) {
                return call.kind == KorvaneTest::FileSystemCall::Rename &&
                       fs::path(call.path) == target.lexically_normal();
            });
        ASSERT_NE(renamed, calls.rend()) << bytes;
        EXPECT_TRUE(std::any_of(calls.rbegin(), renamed,
                                [&](const KorvaneTest::FileSystemCall& call) {
                                    return call.kind == KorvaneTest::FileSystemCall::SyncFolder &&
                                           call.device == folder.st_dev && call.inode == folder.st_ino;
                                }))
            << bytes << ": no flush of the save's folder after the rename";
    }
}

TEST(SaveFileStamp, OrdersByTimeThenCounter) {
    const std::string a = Port::MakeFileStamp();
    const std::string b = Port::MakeFileStamp();
    EXPECT_LT(a, b);
    EXPECT_EQ(a.find('-'), 19u);
}

} // namespace

#include "support/KillHarness.h"

namespace {

// A killed writer leaves the old save or the new one, never a mixture, an empty file or a
// half-written one; leftover temporary files never stand in the way of the next write.
TEST(SaveFileWriterKill, KilledWritesLeaveAWholeFile) {
    KorvaneTest::TempDir dir;
    const std::string target = (dir / "saves/korvane.flash").string();
    const std::string a(131072, 'A');
    const std::string b(131072, 'B');
    std::string error;
    ASSERT_TRUE(Port::WriteFileAtomic(target, a.data(), a.size(), error));

    int checked = 0;
    const int rounds = KorvaneTest::RunKilledWriters(
        200, 20261219, 3000,
        [&] {
            for (int i = 0;; ++i) {
                const std::string& doc = i % 2 ? a : b;
                std::string e;
                Port::WriteFileAtomic(target, doc.data(), doc.size(), e);
            }
        },
        [&](int) {
            const std::string now = dir.Read("saves/korvane.flash");
            ++checked;
            EXPECT_TRUE(now == a || now == b) << "size " << now.size();
            return now == a || now == b;
        });
    EXPECT_EQ(rounds, 200);
    EXPECT_EQ(checked, 200);
    std::string e;
    EXPECT_TRUE(Port::WriteFileAtomic(target, b.data(), b.size(), e)) << e;
    EXPECT_EQ(dir.Read("saves/korvane.flash"), b);
}

// The backup copy is a file of its own: a write stopped while it copies the old save into the
// backups folder leaves no part of it under a ".bak" name, where it would be offered for a restore.
TEST(SaveFileWriterKill, AStoppedBackupCopyLeavesNoPartialBackup) {
    KorvaneTest::TempDir dir;
    const std::string old(8000, 'O');
    const std::string next(3000, 'N');
    const fs::path target = dir / "saves/korvane.flash";
    // The new save is written whole before the backup copy starts.
    for (const rlim_t limit : {3000, 3001, 5000, 7999}) {
        Port::ResetSaveFileWriterForTests();
        dir.Write("saves/korvane.flash", old);
        EXPECT_TRUE(KorvaneTest::KilledAtFileSize(limit, [&] {
            std::string e;
            Port::WriteFileAtomic(target.string(), next.data(), next.size(), e);
        })) << limit;
        EXPECT_EQ(dir.Read("saves/korvane.flash"), old) << limit;
        for (const auto& entry : fs::directory_iterator(dir / "saves/korvane.flash.backups")) {
            if (entry.path().extension() == ".bak") {
                EXPECT_EQ(dir.Read(entry.path().lexically_relative(dir.Path())), old) << limit;
            }
        }
    }
    Port::ResetSaveFileWriterForTests();
}

} // namespace
