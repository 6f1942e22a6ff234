// The saves an image-path start once kept in the working folder, carried into the data folder.

#include "port/engine/SaveCarryOver.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The working folder for one test; the old one comes back however the test ends.
class WorkingFolder {
  public:
    // mOld is initialised before the body changes folder, so it holds the folder that was current
    // beforehand. The current folder belongs to the whole process, so nested objects must unwind
    // in reverse order.
    explicit WorkingFolder(const fs::path& folder) : mOld(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(mOld); }

  private:
    fs::path mOld;
};

// Member order matters: mFolder is declared after mWork, so it is destroyed first and the process
// has left the temporary folder before mWork goes away.
class SaveCarryOver : public ::testing::Test {
  protected:
    TempDir mWork;
    TempDir mHome;
    WorkingFolder mFolder{mWork.Path()};
    ScopedEnv mSram{"PORT_SRAM_FILE", std::nullopt};
    // Built from mHome, so it must stay declared below it.
    const std::string mFlash = (mHome / "saves/korvane.flash").native();
};

TEST_F(SaveCarryOver, TheSaveAndItsFilesAreCopiedOnceAndTheOriginalsStay) {
    const std::string save(131072, '\x5A');
    const std::vector<std::pair<std::string, std::string>> files = {{"korvane.flash", save},
                                                                    {"korvane.sra", "sram"},
                                                                    {"korvane.flash.memory", "QZTM"},
                                                                    {"korvane.flash.hue", "hue"},
                                                                    {"korvane.flash.shiny", "shiny"}};
    // Last played months ago: the copies keep that time, so the save is not shown as changed today.
    const fs::file_time_type played = fs::file_time_type::clock::now() - std::chrono::hours(24 * 90);
    for (const auto& [name, bytes] : files) {
        mWork.Write(name, bytes);
        // Set after the write, because writing the file would move its time forward again.
        fs::last_write_time(mWork / name, played);
    }
    testing::internal::CaptureStderr();
    // The result counts copied files: all five entries of the list, companions included.
    EXPECT_EQ(Port::CarryOverWorkingFolderSave(mFlash), 5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[save] Copied korvane.flash, korvane.sra, korvane.flash.memory, korvane.flash.hue, "
                       "korvane.flash.shiny from the working folder " +
                       mWork.Path().native() + " to " + (mHome / "saves").native()),
              std::string::npos)
        << err;
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(mHome.Read("saves/" + name), bytes) << name;
        // Compared exactly, so a copy that rounded the time would fail here.
        EXPECT_EQ(fs::last_write_time(mHome / "saves" / name), played) << name;
        EXPECT_EQ(mWork.Read(name), bytes) << name << " stays";
    }
    // Once: the data folder holds a save now, and a changed old one is not copied again.
    mWork.Write("korvane.flash", "changed");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port::CarryOverWorkingFolderSave(mFlash), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Still the first save rather than "changed", which shows that the second call left the target
    // alone.
    EXPECT_EQ(mHome.Read("saves/korvane.flash"), save);
}

TEST_F(SaveCarryOver, NothingIsCopiedBesideASaveOrWithoutOneOrFromWhatIsNoFile) {
    struct Case {
        const char* what;
        bool oldSave;
        bool newSave;
        bool fifo;
        const char* message;
    };
    const Case cases[] = {
        {"no old save", false, false, false, ""},
        {"the data folder has its own", true, true, false, ""},
        {"a pipe is not waited on", false, false, true, "[save] Could not copy "},
    };
    for (const Case& c : cases) {
        // Fresh folders for each row, since a save left by one row would decide the outcome of the
        // next. The inner WorkingFolder returns to the fixture's folder at the end of each pass.
        TempDir work;
        TempDir home;
        const WorkingFolder folder(work.Path());
        const std::string flash = (home / "saves/korvane.flash").native();
        if (c.oldSave) {
            work.Write("korvane.flash", "old");
            // The data folder never has this companion, so if it turned up there, the call had
            // copied around an existing save.
            work.Write("korvane.flash.memory", "old memory");
        }
        if (c.newSave) {
            home.Write("saves/korvane.flash", "new");
        }
        if (c.fifo) {
            // Nothing opens the write end, so a plain blocking open for reading would hang the
            // test instead of failing it.
            ASSERT_EQ(::mkfifo((work / "korvane.flash").c_str(), 0600), 0);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(Port::CarryOverWorkingFolderSave(flash), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 matches only at the start, so this is a prefix check and the rest
        // of the pipe's message stays free.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(fs::exists(home / "saves/korvane.flash.memory"), false) << c.what;
        // The target exists only where the row put it, so a failed copy may not leave an empty
        // file behind.
        EXPECT_EQ(fs::exists(flash), c.newSave) << c.what;
    }
}

// A file already at its new place is kept; the SRAM image that PORT_SRAM_FILE names stays its own.
TEST_F(SaveCarryOver, AFileAtItsNewPlaceAndANamedSramImageAreLeftAlone) {
    ScopedEnv sram("PORT_SRAM_FILE", (mWork / "own.sra").native());
    mWork.Write("korvane.flash", "old");
    mWork.Write("korvane.sra", "old sram");
    mWork.Write("korvane.flash.hue", "old hue");
    // Only the companion is in place, not the main save, so the carry-over still runs and decides
    // file by file.
    mHome.Write("saves/korvane.flash.hue", "new hue");
    testing::internal::CaptureStderr();
    // Three old files, one copy: the hue file is already there and the SRAM image is excluded,
    // which leaves korvane.flash.
    EXPECT_EQ(Port::CarryOverWorkingFolderSave(mFlash), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mHome.Read("saves/korvane.flash"), "old");
    EXPECT_EQ(mHome.Read("saves/korvane.flash.hue"), "new hue");
    EXPECT_FALSE(fs::exists(mHome / "saves/korvane.sra"));
}

} // namespace
