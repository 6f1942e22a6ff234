/*
 * Checks the import and export of raw cartridge saves on real files in temporary folders. A picked
 * file is read and accepted only at exactly 131072 bytes, then copied under a new name into the
 * "saves" or "exports" folder below the launcher's folder. Results come back as a bool, the new
 * path and a message, and the tests compare all three. Besides the plain copies, the tests provoke
 * unreadable sources, full disks, blocked folders and stops in the middle of a write. Each test
 * makes its own folder, so they share no state and can run in any order.
 */
#include "port/launcher/SaveImportExport.h"

#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"
#include "support/UniqueNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;
using KorvaneTest::TempDir;

// The expected texts are compared word for word. An import gives this one text whether the picked
// file is missing, of the wrong size or not a regular file.
const std::string kRefusedImport = "Cannot read a raw 128 KiB Velodra 2 cartridge save from that file.";
const std::string kNotRaw =
    "Choose a raw 128 KiB Zantrel Velodra 2 (USA) cartridge save, not a save state or Memblet file.";
const std::string kNothingToExport = "No readable Velodra 2 cartridge save to export yet.";

// Any bytes will do: only the size is checked.
std::string Image(std::size_t size, int seed = 0) {
    // The bytes vary with the position, beginning 0, 3, 7 for seed 0, so a copy that is cut,
    // shifted or filled with zeros does not compare equal.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + seed) >> 3);
    }
    return bytes;
}

std::vector<fs::path> Entries(const fs::path& folder) {
    // A folder that cannot be opened gives an empty list, so an empty result also holds for a
    // folder that was never made.
    std::vector<fs::path> entries;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); ++it) {
        entries.push_back(it->path());
    }
    return entries;
}

TEST(SaveImportExport, OnlyAWholeFlashImageIsAccepted) {
    // One byte below and one above 131072 (128 * 1024) show that the size must match exactly.
    for (const std::size_t size : {0u, 32768u, 131071u, 131072u, 131073u}) {
        const std::string bytes = Image(size);
        // The old contents are there to be cleared: a refusal has to empty the image, and an
        // acceptance has to empty the message.
        std::vector<std::uint8_t> image{1, 2, 3};
        std::string message = "earlier";
        const bool accepted = L::AcceptRawFlashSave(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image, message);
        EXPECT_EQ(accepted, size == 131072u) << size;
        EXPECT_EQ(message, accepted ? "" : kNotRaw) << size;
        EXPECT_EQ(std::string(image.begin(), image.end()), accepted ? bytes : "") << size;
    }
}

TEST(SaveImportExport, ImportsTakeTheNextFreeNameAndCopyEveryByte) {
    TempDir dir;
    const fs::path app = dir / "app";
    const std::string bytes = Image(131072, 5);
    const fs::path picked = dir.Write("picked/My Save.sav", bytes);
    const fs::path saves = app / "saves";

    // An ASSERT leaves only this lambda and not the test, so the later imports still run after a
    // failure.
    const auto import = [&](const char* expectedName) {
        std::string newPath = "earlier";
        std::string message = "earlier";
        ASSERT_TRUE(L::ImportRawSave(picked, app, newPath, message)) << message;
        EXPECT_EQ(newPath, (saves / expectedName).native());
        EXPECT_EQ(message, "");
        EXPECT_EQ(dir.Read(fs::path("app/saves") / expectedName), bytes);
    };
    import("My Save-imported.flash");
    import("My Save-imported-2.flash");
    dir.Write("app/saves/My Save-imported-3.flash", "someone else's");
    import("My Save-imported-4.flash");
    // The name with -3 was taken by a foreign file, so the import went on to -4 and left that
    // file's contents alone.
    EXPECT_EQ(dir.Read("app/saves/My Save-imported-3.flash"), "someone else's");
    EXPECT_EQ(dir.Read("picked/My Save.sav"), bytes);
}

TEST(SaveImportExport, ImportsThatCannotBeMadeSayWhyAndLeaveNoFile) {
    TempDir dir;
    const fs::path app = dir / "app";
    std::string newPath;
    std::string message;

    // Not one whole flash image: nothing is made, not even the folder.
    dir.Write("big.sav", Image(131073));
    dir.Write("handheld.sav", Image(32768));
    fs::create_directory(dir / "folder.sav");
    // Nor is a FIFO waited on or a device read: the file dialog's choice never holds the launcher.
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::Fifo, dir / "fifo.sav", 0);
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::LinkToDevice, dir / "zero.sav", 0);
    // 3ull << 30 is 3 GiB, which does not fit a 32-bit int, hence the suffix. The file has to be
    // refused for its size without being read to the end.
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::OverBound, dir / "sparse.sav", 3ull << 30);
    for (const char* name :
         {"big.sav", "handheld.sav", "missing.sav", "folder.sav", "fifo.sav", "zero.sav", "sparse.sav"}) {
        // Set again in each round, so that every refusal is seen to clear the path.
        newPath = "earlier";
        EXPECT_FALSE(L::ImportRawSave(dir / name, app, newPath, message)) << name;
        EXPECT_EQ(message, kRefusedImport) << name;
        EXPECT_EQ(newPath, "") << name;
    }
    EXPECT_FALSE(fs::exists(app));

    const fs::path picked = dir.Write("good.flash", Image(131072));
    {
        // The disk fills up while the save goes out.
        KorvaneTest::ScopedFileSizeLimit limit(1000);
        // The limit lets 1000 of the 131072 bytes out, so the write begins and then fails with
        // EFBIG.
        EXPECT_FALSE(L::ImportRawSave(picked, app, newPath, message));
    }
    EXPECT_EQ(message,
              "Could not finish writing the imported save (" + std::string(std::strerror(EFBIG)) + ").");
    // Every entry counts here, whatever its name, so a partial file under a temporary name would
    // fail the test as well.
    EXPECT_TRUE(Entries(app / "saves").empty());

    // A name longer than the file system takes.
    const fs::path longName = dir.Write(std::string(250, 'n') + ".sav", Image(131072));
    // The picked name has 254 characters and still fits the usual limit of 255. With
    // "-imported.flash" in place of ".sav" it grows to 265 and no longer does.
    EXPECT_FALSE(L::ImportRawSave(longName, app, newPath, message));
    EXPECT_EQ(message, "Cannot write the imported save beside the launcher (" +
                           std::string(std::strerror(ENAMETOOLONG)) + ").");

    // Takes every name from good-imported.flash to good-imported-10000.flash. The files are empty,
    // since a name counts as taken as soon as it exists.
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const std::string number = attempt == 1 ? "" : "-" + std::to_string(attempt);
        std::ofstream(app / "saves" / ("good-imported" + number + ".flash"));
    }
    EXPECT_FALSE(L::ImportRawSave(picked, app, newPath, message));
    EXPECT_EQ(message, "Too many imports with this name. Choose another save filename.");
    EXPECT_EQ(newPath, "");

    const fs::path blocked = dir / "blocked";
    dir.Write("blocked/saves", "a file where the folder goes");
    EXPECT_FALSE(L::ImportRawSave(picked, blocked, newPath, message));
    // Only the beginning is compared, because the system's own reason follows it; the next check
    // makes sure that there is one.
    EXPECT_TRUE(message.starts_with("Cannot create the saves folder beside the launcher: ")) << message;
    EXPECT_GT(message.size(), std::string("Cannot create the saves folder beside the launcher: ").size());
}

TEST(SaveImportExport, ExportsCopyAWholeImageToANewName) {
    TempDir dir;
    const fs::path app = dir / "app";
    // A missing file and one above the limit both read as having no save to export. A file that is
    // merely too short can be read, and gets the text about the wrong kind of file.
    const struct {
        const char* name;
        std::size_t size; // 0: no file
        std::string message;
    } refused[] = {
        {"missing.flash", 0, kNothingToExport},
        {"short.flash", 100, kNotRaw},
        {"large.flash", 200 * 1024, kNothingToExport},
    };
    for (const auto& c : refused) {
        if (c.size != 0) {
            dir.Write(c.name, Image(c.size));
        }
        std::string newPath;
        std::string message;
        EXPECT_FALSE(L::ExportRawSave(dir / c.name, app, newPath, message)) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(newPath, "") << c.name;
    }
    // No refused export may leave a file behind; this also holds if the folder was never created.
    EXPECT_TRUE(Entries(app / "exports").empty());

    const std::string bytes = Image(131072, 9);
    const fs::path save = dir.Write("saves/velodra2.flash", bytes);
    std::string first;
    std::string second;
    std::string message;
    ASSERT_TRUE(L::ExportRawSave(save, app, first, message)) << message;
    // The same save exported twice must give two files, so a second export does not overwrite the
    // first.
    ASSERT_TRUE(L::ExportRawSave(save, app, second, message)) << message;
    EXPECT_EQ(message, "");
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(fs::path(path).parent_path(), app / "exports");
        EXPECT_TRUE(KorvaneTest::IsUniqueName(fs::path(path).filename().native(), "velodra2-", ".fla"))
            << path;
        // Opened directly, because the returned path is already complete, whereas the helper is
        // given paths relative to the temporary folder.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }

    dir.Write("blocked/exports", "a file where the folder goes");
    EXPECT_FALSE(L::ExportRawSave(save, dir / "blocked", first, message));
    EXPECT_TRUE(message.starts_with("Cannot create exports folder: ")) << message;
}

// An import or export stopped at any byte of its write leaves no file under a save's name, or the
// whole save there: the launcher lists every ".flash" of the saves folder, and an export is kept
// by the user as it is.
TEST(SaveImportExport, AKilledImportOrExportLeavesNoPartialSave) {
    TempDir dir;
    const fs::path app = dir / "app";
    const std::string bytes = Image(131072, 3);
    const fs::path picked = dir.Write("picked/pick.sav", bytes);
    // Import and export have the same signature, so one loop can drive both. The ending is the one
    // under which a finished file appears in the folder.
    const struct {
        const char* folder;
        const char* ending;
        bool (*run)(const fs::path&, const fs::path&, std::string&, std::string&);
    } operations[] = {{"saves", ".flash", L::ImportRawSave}, {"exports", ".fla", L::ExportRawSave}};
    for (const auto& operation : operations) {
        // Stops before the first byte, after one byte, at half of the image, and one byte short of
        // its end.
        for (const rlim_t limit : {0, 1, 65536, 131071}) {
            // The run has to be reported as killed; if it finished normally, the check of the
            // folder below would say nothing about interrupted writes.
            EXPECT_TRUE(KorvaneTest::KilledAtFileSize(limit,
                                                      [&] {
                                                          std::string newPath;
                                                          std::string message;
                                                          operation.run(picked, app, newPath, message);
                                                      }))
                << operation.folder << " " << limit;
            for (const fs::path& entry : Entries(app / operation.folder)) {
                // Leftovers under other endings are allowed. Only a file with the final ending has
                // to hold the whole image.
                if (entry.extension() == operation.ending) {
                    EXPECT_EQ(dir.Read(entry.lexically_relative(dir.Path())), bytes)
                        << entry << " after a stop at " << limit;
                }
            }
        }
        std::string newPath;
        std::string message;
        // After four interrupted runs a normal one must still succeed in the same folder, so
        // leftovers may not block the next save.
        ASSERT_TRUE(operation.run(picked, app, newPath, message)) << message;
        EXPECT_EQ(dir.Read(fs::path(newPath).lexically_relative(dir.Path())), bytes);
    }
}

} // namespace
