#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/Directory.h"
#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(CreateDirectory, MakesEveryMissingParent) {
    KorvaneTest::TempDir dir;
    EXPECT_TRUE(Kit::CreateDirectory((dir / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(Kit::CreateDirectory((dir / "a/b").string()));

    KorvaneTest::LogCapture log;
    dir.Write("file", "x");
    EXPECT_FALSE(Kit::CreateDirectory((dir / "file/sub").string()));
    EXPECT_TRUE(log.HasLine("error", "Failed to create directory " + (dir / "file/sub").string() + ": "));
}

TEST(WriteFileAtomically, ReplacesWholeAndKeepsPermissions) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "data.bin").string();
    ASSERT_TRUE(Kit::WriteFileAtomically(path, "first", 5));
    EXPECT_EQ(dir.Read("data.bin"), "first");

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Kit::WriteFileAtomically(path, "second!", 7));
    EXPECT_EQ(dir.Read("data.bin"), "second!");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Kit::WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(fs::file_size(path), 0u);
    // Only the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, FailsWithoutTouchingTheTarget) {
    KorvaneTest::TempDir dir;
    std::string error;
    EXPECT_FALSE(Kit::WriteFileAtomically((dir / "missing/data.bin").string(), "x", 1, &error));
    EXPECT_NE(error.find("missing/data.bin"), std::string::npos) << error;

    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(dir / "folder/inner");
    EXPECT_FALSE(Kit::WriteFileAtomically((dir / "folder").string(), "x", 1, &error));
    EXPECT_TRUE(fs::is_directory(dir / "folder/inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// What stands at the target and is no file (a FIFO, a link to a device, a folder, a loop of links)
// is never renamed over; a link to a file is written through, and keeps its role.
TEST(WriteFileAtomically, OnlyAFileIsReplacedAndALinkIsWrittenThrough) {
    for (const KorvaneTest::Hostile kind :
         {KorvaneTest::Hostile::Fifo, KorvaneTest::Hostile::LinkToDevice, KorvaneTest::Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        KorvaneTest::MakeHostile(kind, dir / "target", 0);
        std::string error;
        EXPECT_FALSE(Kit::WriteFileAtomically((dir / "target").string(), "x", 1, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_EQ(KorvaneTest::HostileFound(dir / "target", 0), KorvaneTest::HostileName(kind));
    }
    KorvaneTest::TempDir dir;
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_FALSE(Kit::WriteFileAtomically((dir / "loop-a").string(), "x", 1));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));

    dir.Write("real.txt", "old");
    fs::create_symlink("real.txt", dir / "link.txt");
    EXPECT_TRUE(Kit::WriteFileAtomically((dir / "link.txt").string(), "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(dir.Read("real.txt"), "new");
}

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The writer through a temporary of a fixed name ("<target>.tmp") places the file as the other does:
// through a link, the temporary beside the file it names, and never over what a rename must not
// replace. What it cannot make (a link into a missing folder) is kept too; a regular file is its to
// replace, even one its user could not read, which it leaves readable to its owner.
TEST(WriteFileAtomicallyThrough, PlacesTheFileAsEveryWriterDoes) {
    using KorvaneTest::Hostile;
    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        const fs::path path = dir / "target";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, 0);
        std::string error;
        const Kit::AtomicWriteStatus status =
            Kit::WriteFileAtomicallyThrough(path.string(), path.string() + ".tmp", "new", 3, &error);
        switch (kind) {
        case Hostile::OverBound:
        case Hostile::Unreadable:
            EXPECT_EQ(status, Kit::AtomicWriteStatus::Written) << error;
            EXPECT_EQ(dir.Read("target"), "new");
            break;
        case Hostile::Folder:
            EXPECT_EQ(status, Kit::AtomicWriteStatus::CannotReplace);
            break;
        case Hostile::DanglingLink:
            EXPECT_EQ(status, Kit::AtomicWriteStatus::CannotCreate);
            EXPECT_NE(error.find(KorvaneTest::DanglingTarget(path).string() + ".tmp"), std::string::npos)
                << error;
            break;
        default:
            EXPECT_EQ(status, Kit::AtomicWriteStatus::NotAFile);
            EXPECT_NE(error.find(" is not a regular file; it was kept as it is"), std::string::npos) << error;
            break;
        }
        if (status != Kit::AtomicWriteStatus::Written) {
            EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
        }
        EXPECT_EQ(Names(dir.Path()).size(), 1u) << "no temporary is left";
    }

    KorvaneTest::TempDir dir;
    KorvaneTest::TempDir elsewhere;
    elsewhere.Write("real.txt", "old");
    fs::create_symlink(elsewhere / "real.txt", dir / "link.txt");
    const std::string link = (dir / "link.txt").string();
    EXPECT_EQ(Kit::WriteFileAtomicallyThrough(link, link + ".tmp", "new", 3),
              Kit::AtomicWriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(elsewhere.Read("real.txt"), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"link.txt"});
    EXPECT_EQ(Names(elsewhere.Path()), std::vector<std::string>{"real.txt"});
    // A temporary at the link's own name would be renamed across folders: it is made beside the file.
    const Kit::LinkedPlace place = Kit::PlaceThroughLink(link);
    EXPECT_EQ(place.file, (elsewhere / "real.txt").string());
    EXPECT_EQ(place.Temporary(link, link + ".tmp"), (elsewhere / "real.txt.tmp").string());
    EXPECT_EQ(place.Temporary(link, (dir / "other.tmp").string()), (elsewhere / "other.tmp").string());
}

// A write killed between its temporary file and the rename leaves "<target>.tmp.<stamp>". The
// first write into a folder removes those made before this process started, and nothing else;
// a later write there does not look again, another folder has its own first write.
TEST(WriteFileAtomically, TheFirstWriteIntoAFolderRemovesTemporariesLeftByEarlierRuns) {
    KorvaneTest::TempDir dir;
    const std::string old = "hues.tmp.1000000000000000000-3";    // 2001
    const std::string future = "hues.tmp.9000000000000000000-0"; // 2255: not from an earlier run
    for (const std::string& name : {old, std::string("memory.tmp.1000000000000000001-12"), future,
                                    std::string("hues.tmp.1000000000000000000-"),
                                    std::string("hues.tmp.draft"), std::string("notes.txt")}) {
        dir.Write("saves/" + name, "left over");
    }
    fs::create_directory(dir / "saves/box.tmp.1000000000000000002-0"); // not a file
    ASSERT_TRUE(Kit::WriteFileAtomically((dir / "saves/hues").string(), "new", 3));
    EXPECT_EQ(Names(dir / "saves"), (std::vector<std::string>{"box.tmp.1000000000000000002-0", "hues",
                                                              "hues.tmp.1000000000000000000-", future,
                                                              "hues.tmp.draft", "notes.txt"}));

    dir.Write("saves/" + old, "left over");
    dir.Write("other/" + old, "left over");
    ASSERT_TRUE(Kit::WriteFileAtomically((dir / "saves/memory").string(), "x", 1));
    EXPECT_TRUE(fs::exists(dir / "saves" / old)) << "one look per folder in a run";
    ASSERT_TRUE(Kit::WriteFileAtomically((dir / "other/hues").string(), "y", 1));
    EXPECT_EQ(Names(dir / "other"), std::vector<std::string>{"hues"});
}

// What a reader found damaged is put out of the way of the next write, never over a copy kept
// before. A link to a regular file is the user's way to keep the file elsewhere: its bytes are copied
// aside, the link stays and the file it names is untouched, for the next write to go through the
// link. Anything else at the name (the file itself, a folder, a FIFO, a loop of links, a link to
// nothing) is renamed aside as it is.
TEST(SetAside, ALinkToAFileKeepsItsRoleAndAnythingElseIsRenamed) {
    using KorvaneTest::Hostile;
    enum class At { File, LinkToAFile, ChainToAFile, RelativeLink, Hostile };
    struct Row {
        const char* name;
        At at;
        Hostile hostile; // for At::Hostile
    };
    const Row rows[] = {
        {"a regular file", At::File, {}},
        {"a link to a file in another folder", At::LinkToAFile, {}},
        {"a chain of links to a file", At::ChainToAFile, {}},
        {"a relative link to a file", At::RelativeLink, {}},
        {"a folder", At::Hostile, Hostile::Folder},
        {"a FIFO", At::Hostile, Hostile::Fifo},
        {"a link to itself", At::Hostile, Hostile::LinkLoop},
        {"a link into a missing folder", At::Hostile, Hostile::DanglingLink},
        {"a link to /dev/zero", At::Hostile, Hostile::LinkToDevice},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KorvaneTest::TempDir dir;
        KorvaneTest::TempDir elsewhere;
        const fs::path path = dir / "store";
        const fs::path named = elsewhere.Write("store", "damaged");
        switch (row.at) {
        case At::File:
            dir.Write("store", "damaged");
            break;
        case At::LinkToAFile:
            fs::create_symlink(named, path);
            break;
        case At::ChainToAFile:
            fs::create_symlink(named, dir / "middle");
            fs::create_symlink("middle", path);
            break;
        case At::RelativeLink:
            fs::create_symlink(fs::path("..") / elsewhere.Path().filename() / "store", path);
            break;
        case At::Hostile:
            KorvaneTest::MakeHostile(row.hostile, path, 0);
            break;
        }
        const fs::file_type before = fs::symlink_status(path).type();
        const std::string link = before == fs::file_type::symlink ? fs::read_symlink(path).string() : "";
        const bool linkToFile = row.at != At::File && row.at != At::Hostile;

        // An earlier copy holds the first name: it is never replaced.
        dir.Write("store.bad", "older");
        std::error_code error;
        bool copies = !linkToFile;
        EXPECT_FALSE(Kit::SetAside(path.string(), (dir / "store.bad").string(), error, &copies));
        EXPECT_EQ(error, std::errc::file_exists) << error.message();
        EXPECT_EQ(copies, linkToFile);
        EXPECT_EQ(dir.Read("store.bad"), "older");
        EXPECT_EQ(fs::symlink_status(path).type(), before) << "left as it was";

        error.clear();
        EXPECT_TRUE(Kit::SetAside(path.string(), (dir / "store.bad.2").string(), error, &copies))
            << error.message();
        EXPECT_EQ(copies, linkToFile);
        if (linkToFile) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
            EXPECT_EQ(fs::read_symlink(path).string(), link);
            EXPECT_EQ(elsewhere.Read("store"), "damaged") << "the file it names is the next write's";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "store.bad.2")));
            EXPECT_EQ(dir.Read("store.bad.2"), "damaged");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            EXPECT_EQ(fs::symlink_status(dir / "store.bad.2").type(), before);
            if (before == fs::file_type::symlink) {
                EXPECT_EQ(fs::read_symlink(dir / "store.bad.2").string(), link);
            }
        }
        for (const fs::path& folder : {dir.Path(), elsewhere.Path()}) {
            for (const std::string& name : Names(folder)) {
                EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
            }
        }
    }
    // Nothing there: nothing to set aside, said as the system says it.
    KorvaneTest::TempDir dir;
    std::error_code error;
    EXPECT_FALSE(Kit::SetAside((dir / "none").string(), (dir / "none.bad").string(), error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// A link whose file cannot be copied aside (its user cannot read it, the disk has no room for a second
// copy) must not stay for the next write to go through it over the file that was not kept: the link
// itself is renamed aside as it is, and the file it names is left as it was, bytes and permissions.
TEST(SetAside, ALinkToAFileThatCannotBeCopiedIsRenamedAsideAndItsFileUntouched) {
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable ? "a file the user cannot read" : "no room for a copy");
        KorvaneTest::TempDir dir;
        KorvaneTest::TempDir elsewhere;
        const fs::path path = dir / "store";
        const std::string bytes(unreadable ? 7 : 8192, 'd');
        const fs::path named = elsewhere.Write("store", bytes);
        const fs::perms mode = unreadable ? fs::perms::none : fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(named, mode);
        fs::create_symlink(named, path);
        dir.Write("store.bad", "older");
        const auto setAside = [&](const char* aside, std::error_code& error, bool& copies) {
            // The cap on every file's size also holds for the test's own output: only over the call.
            std::optional<KorvaneTest::ScopedFileSizeLimit> full;
            if (!unreadable) {
                full.emplace(4096);
            }
            copies = true;
            return Kit::SetAside(path.string(), (dir / aside).string(), error, &copies);
        };
        const auto body = [&] {
            // An earlier copy holds the first name: still the caller's to try the next.
            std::error_code error;
            bool copies = true;
            EXPECT_FALSE(setAside("store.bad", error, copies));
            EXPECT_EQ(error, std::errc::file_exists) << error.message();
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << "left as it was";

            error.clear();
            EXPECT_TRUE(setAside("store.bad.2", error, copies)) << error.message();
            EXPECT_FALSE(copies);
        };
        if (unreadable) {
            KorvaneTest::AsUnprivilegedUser({dir.Path(), elsewhere.Path()}, body);
        } else {
            body();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "the next write makes a file of its own";
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(dir / "store.bad.2", error), named) << "the link itself, as it was";
        EXPECT_EQ(dir.Read("store.bad"), "older");
        EXPECT_EQ(elsewhere.Read("store"), bytes);
        EXPECT_EQ(fs::status(named).permissions(), mode);
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"store.bad", "store.bad.2"}));
        EXPECT_EQ(Names(elsewhere.Path()), std::vector<std::string>{"store"});
    }
}
