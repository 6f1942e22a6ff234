#include "port/save_codec/FileWithBackup.h"

#include "../CodecResults.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/LumoSave.h"

#include "support/HostilePaths.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using SaveCodecTest::Result;
using velodra_save::Bytes;

TEST(FileWithBackup, KeepsThePreviousContentAsBak) {
    const KorvaneTest::TempDir folder;
    const std::string path = (folder / "korvane.flash").string();
    EXPECT_EQ(Result([&] { return velodra_save::ReadFlashFile(path); }), "cannot open " + path);

    const Bytes first = velodra_save::NewFlashImage();
    velodra_save::WriteFileWithBackup(path, first);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(velodra_save::ReadFlashFile(path), first);

    Bytes second = first;
    second[100] = 7;
    velodra_save::WriteFileWithBackup(path, second);
    EXPECT_EQ(velodra_save::ReadFlashFile(path), second);
    EXPECT_EQ(velodra_save::ReadFileBytes(path + ".bak", 1 << 20), first);

    // Where the backup or the new file cannot be written, the save stays as it was.
    std::filesystem::remove(path + ".bak");
    std::filesystem::create_directory(path + ".bak");
    EXPECT_EQ(Result([&] {
                  velodra_save::WriteFileWithBackup(path, first);
                  return Bytes();
              }),
              "cannot write " + path + ".bak: " + std::strerror(EISDIR));
    std::filesystem::remove(path + ".bak");
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_EQ(Result([&] {
                  velodra_save::WriteFileWithBackup(path, first);
                  return Bytes();
              }),
              "cannot write " + path + ".tmp: " + std::strerror(EISDIR));
    EXPECT_EQ(velodra_save::ReadFlashFile(path), second);

    folder.Write("short.flash", "abc");
    EXPECT_EQ(Result([&] { return velodra_save::ReadFlashFile((folder / "short.flash").string()); }),
              "a Zantrel Velodra FlashRAM image is 131072 bytes, got 3");
    EXPECT_EQ(Result([&] { return velodra_save::ReadFileBytes(folder.Path().string(), 100); }),
              folder.Path().string() + " is a folder");
    const std::string missingFolder = (folder / "none" / "korvane.flash").string();
    EXPECT_EQ(Result([&] {
                  velodra_save::WriteFileWithBackup(missingFolder, first);
                  return Bytes();
              }),
              "cannot write " + missingFolder + ".tmp: " + std::strerror(ENOENT));
}

// A save kept elsewhere through a link is written where the link points, its temporary beside it,
// and the link keeps its role; the copy of what it held is kept beside the link's name.
TEST(FileWithBackup, ASaveThroughALinkIsWrittenWhereItPoints) {
    const KorvaneTest::TempDir folder;
    const KorvaneTest::TempDir elsewhere;
    const Bytes first(64, 1);
    const Bytes second(64, 2);
    velodra_save::WriteFileWithBackup((elsewhere / "korvane.flash").string(), first);
    const std::string path = (folder / "korvane.flash").string();
    std::filesystem::create_symlink(elsewhere / "korvane.flash", path);
    velodra_save::WriteFileWithBackup(path, second);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(velodra_save::ReadFileBytes((elsewhere / "korvane.flash").string(), 1 << 20), second);
    EXPECT_EQ(velodra_save::ReadFileBytes(path + ".bak", 1 << 20), first);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "korvane.flash.tmp"));
}

// The save editor's readers take the flash save at the chip's size and a Cartlink save at its RAM
// and a clock's record: whatever else stands at the path is refused at once with what it is, and a
// save over it refuses too, leaving it as it was (a loop of links and a file the user cannot read
// among them).
TEST(FileWithBackup, EveryReaderRefusesWhatIsNoSaveOfItsSizeAndChangesNothing) {
    const struct {
        const char* reader;
        std::uint64_t bound;
        velodra_save::Bytes (*read)(const std::string&);
    } readers[] = {
        {"the save editor's flash save", velodra_save::kFlashImageSize, velodra_save::ReadFlashFile},
        {"the save editor's Cartlink save", velodra_save::zantrel::kLargestLumoSaveFile,
         velodra_save::ReadLumoSaveFile},
    };
    for (const auto& r : readers) {
        EXPECT_EQ(r.bound, KorvaneTest::LauncherLanguageBound(r.reader));
        for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
            SCOPED_TRACE(std::string(r.reader) + ", " + KorvaneTest::HostileName(kind));
            const KorvaneTest::TempDir folder;
            const std::string path = (folder / "save").string();
            const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, r.bound);
            const std::string refusal = Result([&] { return r.read(path); });
            EXPECT_TRUE(refusal.starts_with(path + " ") || refusal == "cannot open " + path) << refusal;
            EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
            // A regular file, of any size a save can have, would be kept as ".bak" and replaced. A
            // link into a missing folder is written through, which fails there.
            const bool dangling = kind == KorvaneTest::Hostile::DanglingLink;
            if (kind != KorvaneTest::Hostile::OverBound) {
                EXPECT_EQ(Result([&] {
                              velodra_save::WriteFileWithBackup(path, velodra_save::Bytes(16, 1));
                              return Bytes();
                          }),
                          dangling ? "cannot write " + KorvaneTest::DanglingTarget(path).string() +
                                         ".tmp: " + std::strerror(ENOENT)
                                   : refusal);
            }
            EXPECT_EQ(KorvaneTest::HostileFound(path, r.bound), KorvaneTest::HostileName(kind));
        }
    }
    // At the bound itself a Cartlink save with its clock's record is read.
    const KorvaneTest::TempDir folder;
    const std::string save =
        folder.Write("save.sav", std::string(velodra_save::zantrel::kLargestLumoSaveFile, 'x')).string();
    EXPECT_EQ(velodra_save::ReadLumoSaveFile(save).size(), velodra_save::zantrel::kLargestLumoSaveFile);
}

// A save killed at any byte of either of its two writes: the file holds what it held or the new
// bytes, and ".bak" what it held before or the file's previous content, each whole; and a ".bak"
// that was replaced always holds the file's previous content.
TEST(FileWithBackup, AKillAtAnyByteLeavesEachNameWhole) {
    const KorvaneTest::TempDir folder;
    const std::string path = (folder / "korvane.flash").string();
    const Bytes older(3000, 0xA1);
    const Bytes previous(5000, 0xB2);
    const Bytes next(7000, 0xC3);
    // Inside the backup's write, at its end, inside the new file's write, and after both.
    for (const rlim_t limit : {0, 1, 2500, 4999, 5000, 6000, 6999, 7000}) {
        velodra_save::WriteFileWithBackup(path, older);
        velodra_save::WriteFileWithBackup(path, previous);
        const bool killed =
            KorvaneTest::KilledAtFileSize(limit, [&] { velodra_save::WriteFileWithBackup(path, next); });
        EXPECT_EQ(killed, limit < 7000) << limit;
        const Bytes file = velodra_save::ReadFileBytes(path, 1 << 20);
        const Bytes backup = velodra_save::ReadFileBytes(path + ".bak", 1 << 20);
        EXPECT_TRUE(file == previous || file == next)
            << "limit " << limit << ": the file has " << file.size() << " bytes";
        EXPECT_TRUE(backup == older || backup == previous)
            << "limit " << limit << ": the backup has " << backup.size() << " bytes";
        if (file == next) {
            EXPECT_EQ(backup, previous) << limit;
        }
    }
    // A later save goes over whatever temporary files the killed ones left.
    velodra_save::WriteFileWithBackup(path, next);
    EXPECT_EQ(velodra_save::ReadFileBytes(path, 1 << 20), next);
}

} // namespace
