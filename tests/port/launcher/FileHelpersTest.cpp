/*
 * Pins how the launcher's helpers store and resolve paths, read whole files, make unique names,
 * create files and probe folders for writing. The path cases are plain text tables, while the
 * tests that touch the disk each work in a TempDir of their own and compare the return value, the
 * exact message and what is left in the folder. A full disk is imitated by a file size limit held
 * for one scope, so the system's reason in those messages is EFBIG. The clean-up of old
 * temporaries is remembered per folder for the whole run, so that test depends on a fresh folder
 * and on the order of its calls.
 */
#include "port/launcher/FileHelpers.h"

#include "port/launcher/SettingsRecovery.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/UniqueNames.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;
using KorvaneTest::TempDir;

// Copies by length and not up to a terminator, so zero bytes inside the text survive; the read
// test's pattern holds many of them.
std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Only the start of the name is fixed, the rest is a suffix that differs for each probe. The
// prefix has to match the one CheckWritable uses, otherwise the expectations that no probe is left
// would hold without testing anything.
bool HasProbe(const fs::path& folder) {
    return KorvaneTest::HasEntryStartingWith(folder, ".korvane-write-check-");
}

// None of these folders has to exist: dots, doubled separators and ".." are folded in the text
// alone, so "/x/./y/../z" becomes "/x/z" without a look at whether y is a link.
TEST(LauncherFileHelpers, StoredPathsResolveAndStoreWithoutTheFileSystem) {
    const struct {
        const char* text;
        const char* base;
        const char* full;
    } resolved[] = {
        {"", "/home/u/app", ""},
        {"saves/a.flash", "/home/u/app", "/home/u/app/saves/a.flash"},
        {"/x/./y/../z", "/home/u/app", "/x/z"},
        {"../roms//rom.z64", "/home/u/app/", "/home/u/roms/rom.z64"},
        {"./saves/./a.flash", "/home/u/app", "/home/u/app/saves/a.flash"},
        // No separator at the end, whatever the base or the text ends with.
        {".", "/home/u/app/", "/home/u/app"},
        {"/srv/roms/", "/home/u/app", "/srv/roms"},
        {"/", "/home/u/app", "/"},
    };
    // An empty text stays empty instead of becoming the base, which keeps a path that was never
    // set apart from ".", which does mean the base. "../roms//rom.z64" is joined to "/home/u/app/"
    // first and folded afterwards, giving "/home/u/roms/rom.z64".
    for (const auto& c : resolved) {
        EXPECT_EQ(L::ResolveStoredPath(c.text, c.base), c.full) << c.text;
    }

    const struct {
        const char* text;
        const char* base;
        const char* stored;
    } stored[] = {
        {"", "/home/u/app", ""},
        {"/home/u/app/saves/a.flash", "/home/u/app", "saves/a.flash"},
        {"/home/u/app//saves/x/../a.flash", "/home/u/app/", "saves/a.flash"},
        {"/home/u/app", "/home/u/app", "."},
        {"/home/u/app/.", "/home/u/app/", "."},
        // Beside the base: the full normalised path, never "../".
        {"/home/u/roms/./rom.z64", "/home/u/app", "/home/u/roms/rom.z64"},
        {"/home/u/roms/", "/home/u/app", "/home/u/roms"},
        {"/home/u/app/../rom.z64", "/home/u/app", "/home/u/rom.z64"},
        // A relative text against a full base cannot be related: kept, normalised.
        {"roms/./x/../rom.z64", "/home/u/app", "roms/rom.z64"},
    };
    // Whether a path lies inside the base is decided after normalising: "/home/u/app/../rom.z64"
    // begins with the base's text but ends up outside it as "/home/u/rom.z64". The base itself is
    // stored as ".", since an empty text would resolve to nothing.
    for (const auto& c : stored) {
        EXPECT_EQ(L::StorablePath(c.text, c.base), c.stored) << c.text;
    }

    const struct {
        const char* path;
        const char* full;
    } roundTrips[] = {
        {"/home/u/app/saves/a.flash", "/home/u/app/saves/a.flash"},
        {"/srv/roms/../roms/rom.z64", "/srv/roms/rom.z64"},
        {"/home/u/app", "/home/u/app"},
        {"/home/u/app/saves/", "/home/u/app/saves"},
    };
    // Storing and resolving against the same base gives back the normalised path, not the spelling
    // that went in: "/home/u/app/saves/" loses its last separator, and "/home/u/app" makes the
    // trip as ".".
    for (const auto& c : roundTrips) {
        EXPECT_EQ(L::ResolveStoredPath(L::StorablePath(c.path, "/home/u/app"), "/home/u/app"), c.full)
            << c.path;
    }
}

// The limit is inclusive: 131072 bytes pass a limit of 131072 and 131073 are refused as a whole,
// not cut down to fit.
TEST(LauncherFileHelpers, WholeFileReadsStopAtTheLimit) {
    TempDir dir;
    const struct {
        const char* name;
        std::size_t size;
        std::uintmax_t limit;
        bool read;
    } cases[] = {
        {"empty", 0, 131072, true},
        {"at the limit", 131072, 131072, true},
        {"one byte over", 131073, 131072, false},
        {"small", 100, 131072, true},
    };
    for (const auto& c : cases) {
        std::string contents(c.size, '\0');
        for (std::size_t i = 0; i < contents.size(); ++i) {
            // Seven is odd, so each full run of 256 bytes holds every byte value once, zero and
            // the line-end bytes included. A read that stopped at a zero or translated line ends
            // would not match.
            contents[i] = static_cast<char>(i * 7);
        }
        const fs::path path = dir.Write(c.name, contents);
        // Starts with three old bytes so that a read which appends, or which leaves the vector
        // alone for an empty file, fails the comparison.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(L::ReadWholeFile(path, bytes, c.limit), c.read) << c.name;
        // After a refusal only the return value is promised here; what the vector then holds is
        // not checked.
        if (c.read) {
            EXPECT_EQ(bytes, BytesOf(contents)) << c.name;
        }
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(L::ReadWholeFile(dir / "missing", bytes, 131072));
    fs::create_directory(dir / "folder");
    // Linux lets a directory be opened for reading and fails only the read itself, so a successful
    // open must not be enough to report success.
    EXPECT_FALSE(L::ReadWholeFile(dir / "folder", bytes, 131072));
}

TEST(LauncherFileHelpers, SuffixesAreTheClockAndACounterAndNeverRepeat) {
    const std::string a = L::UniqueSuffix();
    const std::string b = L::UniqueSuffix();
    ASSERT_TRUE(KorvaneTest::IsUniqueSuffix(a)) << a;
    ASSERT_TRUE(KorvaneTest::IsUniqueSuffix(b)) << b;
    // Splits at the last '-': "1000000000000000000-7" gives the time 1000000000000000000 and the
    // counter 7. Nanoseconds since 1970 need the 64 bits of stoll.
    const auto time = [](const std::string& suffix) {
        return std::stoll(suffix.substr(0, suffix.rfind('-')));
    };
    const auto counter = [](const std::string& suffix) {
        return std::stoul(suffix.substr(suffix.rfind('-') + 1));
    };
    // Exact only because nothing else takes a suffix between the two calls; the threads below
    // start later.
    EXPECT_EQ(counter(b), counter(a) + 1);
    // Nanoseconds of the wall clock, not a coarser unit.
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_LE(time(a), now);
    // A clock in microseconds would give a number a thousand times too small and miss this
    // one-minute window. The 64-bit 60 matters, since 60 x 1000000000 does not fit a 32-bit int.
    EXPECT_GT(time(a), now - std::int64_t{60} * 1000000000);

    // The four lists exist before the first thread starts and each thread fills just its own, so
    // no lock is needed and the captured references stay valid. They are read only after the
    // joins.
    std::vector<std::vector<std::string>> made(4);
    std::vector<std::thread> threads;
    for (auto& list : made) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i) {
                list.push_back(L::UniqueSuffix());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> distinct;
    for (const auto& list : made) {
        distinct.insert(list.begin(), list.end());
    }
    // The set drops duplicates, so a single suffix repeated among the 4 x 500 would leave fewer
    // than 2000.
    EXPECT_EQ(distinct.size(), 2000u);
}

TEST(LauncherFileHelpers, NewFilesAreCreatedOnceAndRemovedWhenUnfinished) {
    TempDir dir;
    std::string message;
    EXPECT_TRUE(L::WriteNewFileSynced(dir / "a.bin", BytesOf("abc"), message));
    EXPECT_TRUE(L::WriteNewFileSynced(dir / "empty.bin", {}, message));
    // Success leaves the message as it was, for a file with bytes and for an empty one.
    EXPECT_EQ(message, "");
    EXPECT_EQ(dir.Read("a.bin"), "abc");
    EXPECT_TRUE(fs::exists(dir / "empty.bin"));
    EXPECT_EQ(fs::file_size(dir / "empty.bin"), 0u);

    const fs::path existing = dir / "a.bin";
    // Creation is exclusive: an existing file is reported with EEXIST and keeps its "abc", it is
    // neither truncated nor replaced.
    EXPECT_FALSE(L::WriteNewFileSynced(existing, BytesOf("xyz"), message));
    EXPECT_EQ(message, "Cannot create file: " + existing.native() + ": " + std::strerror(EEXIST));
    EXPECT_EQ(dir.Read("a.bin"), "abc");

    // The missing parent folder is not made here, unlike in CheckWritable, which creates the
    // folders on the way.
    const fs::path noFolder = dir / "missing" / "b.bin";
    EXPECT_FALSE(L::WriteNewFileSynced(noFolder, BytesOf("xyz"), message));
    EXPECT_EQ(message, "Cannot create file: " + noFolder.native() + ": " + std::strerror(ENOENT));

    // A disk that fills up while the bytes go out, once in the write and once in the flush.
    for (const std::size_t size : {std::size_t{200000}, std::size_t{100}}) {
        const fs::path full = dir / ("full-" + std::to_string(size) + ".bin");
        {
            // Both sizes lie above the limit of 10 and must end in the same message, whichever
            // step meets the error. The inner scope lifts the limit again before the results are
            // checked.
            KorvaneTest::ScopedFileSizeLimit limit(10);
            EXPECT_FALSE(L::WriteNewFileSynced(full, std::vector<std::uint8_t>(size, 0x5A), message)) << size;
        }
        EXPECT_EQ(message, "Could not finish writing: " + full.native() + ": " + std::strerror(EFBIG));
        // The partial file has to go: as creation refuses an existing name, a remnant would make
        // the next attempt fail with EEXIST.
        EXPECT_FALSE(fs::exists(full)) << size;
    }
}

// A new file, a write check or a repaired settings file killed before its rename leaves its hidden
// temporary behind. The first of each in a folder removes its own leftovers from earlier runs:
// not another writer's, not a newer one, and only once per folder in a run.
TEST(LauncherFileHelpers, TheFirstNewFileInAFolderRemovesTemporariesLeftByEarlierRuns) {
    // Age is judged by the time in the name, not by the file's own date: all five files are
    // written moments ago, yet the one named for 2001 goes and the one named for 2255 stays.
    TempDir dir;
    const std::string oldNew = ".korvane-new-1000000000000000000-7";   // 2001
    const std::string newerNew = ".korvane-new-9000000000000000000-0"; // 2255
    const std::string oldCheck = ".korvane-write-check-1000000000000000000-1";
    const std::string oldConfig = ".korvane-config-1000000000000000000-2";
    for (const std::string& name : {oldNew, newerNew, oldCheck, oldConfig, std::string("keep.sav")}) {
        dir.Write("exports/" + name, "left over");
    }
    std::string message;
    ASSERT_TRUE(L::WriteNewFileSynced(dir / "exports/a.sav", BytesOf("a"), message));
    EXPECT_FALSE(fs::exists(dir / "exports" / oldNew));
    for (const std::string& kept : {newerNew, oldCheck, oldConfig}) {
        EXPECT_TRUE(fs::exists(dir / "exports" / kept)) << kept;
    }
    // Puts the same old name back after the folder has had its look. The second creation must
    // leave it alone, so this step only means something after the first WriteNewFileSynced.
    dir.Write("exports/" + oldNew, "left over");
    ASSERT_TRUE(L::WriteNewFileSynced(dir / "exports/b.sav", BytesOf("b"), message));
    EXPECT_TRUE(fs::exists(dir / "exports" / oldNew)) << "one look per folder in a run";

    // Each kind of writer keeps its own record of folders: the new-file writer has already looked
    // through exports, yet the first write check and the first replacement there still remove the
    // leftovers with their own prefix.
    EXPECT_TRUE(L::CheckWritable(dir / "exports/c.sav", message));
    EXPECT_FALSE(fs::exists(dir / "exports" / oldCheck));
    ASSERT_TRUE(L::ReplaceFileViaTemp(dir / "exports/korvane.cfg.json", BytesOf("{}"), message));
    EXPECT_FALSE(fs::exists(dir / "exports" / oldConfig));
    EXPECT_TRUE(fs::exists(dir / "exports/keep.sav"));
}

TEST(LauncherFileHelpers, WritabilityIsProbedInTheFolderWithoutTouchingTheFile) {
    TempDir dir;
    std::string message = "untouched";

    // Neither a nor b exists yet: the check creates both folders and leaves them, but not the file
    // it was asked about.
    const fs::path nested = dir / "a" / "b" / "korvane.cfg.json";
    EXPECT_TRUE(L::CheckWritable(nested, message));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_FALSE(HasProbe(dir / "a" / "b"));

    const fs::path existing = dir.Write("save.flash", "keep");
    EXPECT_TRUE(L::CheckWritable(existing, message));
    EXPECT_EQ(dir.Read("save.flash"), "keep");
    EXPECT_FALSE(HasProbe(dir.Path()));
    EXPECT_EQ(message, "untouched");

    // A folder standing at the file's own path gets the same message as a read-only file.
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(L::CheckWritable(dir / "folder", message));
    EXPECT_EQ(message, "File is not writable: " + (dir / "folder").native());

    // Here the parent is a regular file, so making the folder is what fails and the message names
    // the parent, not inside.sav.
    EXPECT_FALSE(L::CheckWritable(dir / "save.flash" / "inside.sav", message));
    EXPECT_EQ(message, "Cannot create folder: " + (dir / "save.flash").native());
}

// An empty probe needs no room, so a full disk passed the check: the probe holds as many bytes as
// the file will, one block at least, and the message names the folder and the system's reason.
TEST(LauncherFileHelpers, WritabilityNeedsRoomForTheFile) {
    TempDir dir;
    const fs::path save = dir / "saves" / "korvane.flash";
    std::string message;
    {
        // With a limit of 64 KB the 60 KB probe fits and the 131072 bytes, shown as 128 KB, do
        // not. The first call also creates the saves folder, so the second gets as far as writing.
        const KorvaneTest::ScopedFileSizeLimit full(64 * 1024);
        EXPECT_TRUE(L::CheckWritable(save, message, 60 * 1024));
        EXPECT_FALSE(L::CheckWritable(save, message, 131072));
        EXPECT_EQ(message,
                  "Cannot write 128 KB in " + (dir / "saves").native() + ": " + std::strerror(EFBIG));
    }
    {
        // No size is passed, so the probe takes its minimum of 4 KB, which is still over the limit
        // of 1024 bytes.
        const KorvaneTest::ScopedFileSizeLimit nearlyFull(1024);
        EXPECT_FALSE(L::CheckWritable(save, message)) << "one block at least";
        EXPECT_EQ(message, "Cannot write 4 KB in " + (dir / "saves").native() + ": " + std::strerror(EFBIG));
    }
    // The probe must be removed after a failed write too, otherwise each check on a full disk
    // would leave one behind.
    EXPECT_FALSE(HasProbe(dir / "saves"));
    EXPECT_FALSE(fs::exists(save));
}

TEST(LauncherFileHelpers, WritabilityRefusesReadOnlyFilesAndFolders) {
    TempDir dir;
    const fs::path file = dir.Write("save.flash", "keep");
    fs::permissions(file, fs::perms::owner_read);
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    // Read and execute let the folder be listed and entered, but without write permission no file
    // can be created in it, which gives EACCES. The read bit also serves the is_empty check at the
    // end.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes over permission bits and would find both places writable, so the checks run as
    // an ordinary user.
    KorvaneTest::AsUnprivilegedUser({dir.Path()}, [&] {
        std::string message;
        EXPECT_FALSE(L::CheckWritable(file, message));
        EXPECT_EQ(message, "File is not writable: " + file.native());
        EXPECT_FALSE(L::CheckWritable(folder / "new.sav", message));
        EXPECT_EQ(message, "Cannot create a file in " + folder.native() + ": " + std::strerror(EACCES));
    });
    EXPECT_EQ(dir.Read("save.flash"), "keep");
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
