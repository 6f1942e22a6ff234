// The Files & help page: its status, save and copies texts against temporary folders, the folder
// URL and build text, and its actions in both layouts on a GUI host without platform.

#include "LauncherHarness.h"

#include "port/RomCheck.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace fs = std::filesystem;
using KorvaneTest::TempDir;

std::vector<std::string> LineTexts(const std::vector<L::SetupStatusLine>& lines) {
    std::vector<std::string> texts;
    for (const L::SetupStatusLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

TEST(FilesHelpTexts, TheSetupLinesShowTheRomThreeFindingsAndTheRestAsACount) {
    L::LauncherSettings settings;
    const std::vector<L::SetupStatusLine> none = L::SetupStatusLines(settings, "No ROM loaded", {}, {});
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].text, "Velodra 2 ROM: none chosen yet.") << "not the check's own words";
    EXPECT_EQ(none[0].colour, L::Palette::kError);
    EXPECT_EQ(none[1].text, "Save folder ready. No Cartlink in use.") << "a ROM problem alone keeps the ready line";

    settings.rom = "/roms/odd.z64";
    const std::vector<L::SetupStatusLine> many =
        L::SetupStatusLines(settings, "Not Zantrel Velodra 2", {"e1", "e2", "e3", "e4"}, {"n1"});
    EXPECT_EQ(LineTexts(many),
              (std::vector<std::string>{"Velodra 2 ROM: Not Zantrel Velodra 2", "e1", "e2", "e3",
                                        "2 more: press Check again after fixing these."}));
    const std::vector<L::SetupStatusLine> mixed = L::SetupStatusLines(settings, "", {"e1"}, {"n1", "n2", "n3"});
    EXPECT_EQ(mixed[0].text, "Velodra 2 ROM: Zantrel Velodra 2 (USA), the expected dump.");
    {
        // Any file passes the switch unhashed: it is not called the expected dump.
        KorvaneTest::ScopedEnv anyRom("PORT_ANY_ROM", "1");
        Port::SetAcceptedRomDigestsForTests({});
        const L::SetupStatusLine line = L::SetupStatusLines(settings, "", {}, {})[0];
        EXPECT_EQ(line.text, "Velodra 2 ROM: accepted without its check (PORT_ANY_ROM).");
        EXPECT_EQ(line.colour, L::kNoticeColour);
    }
    Port::SetAcceptedRomDigestsForTests({});
    EXPECT_EQ(mixed[2].colour, L::kNoticeColour);
    EXPECT_EQ(mixed.back().text, "1 more: press Check again after fixing these.");

    const struct {
        std::vector<L::CartSlot> carts;
        const char* ready;
    } cases[] = {
        {{{true, "/a.lumo", ""}}, "Save folder and 1 Lumetta cartridge ready."},
        {{{true, "/a.lumo", ""}, {true, "/b.lumo", ""}}, "Save folder and 2 Lumetta cartridges ready."},
        {{{true, "/a.lumo", ""}, {true, "", ""}, {false, "/c.lumo", ""}}, "Save folder and 1 Lumetta cartridge ready."},
    };
    for (const auto& c : cases) {
        settings.carts = {};
        std::copy(c.carts.begin(), c.carts.end(), settings.carts.begin());
        EXPECT_EQ(L::SetupStatusLines(settings, "", {}, {}).back().text, c.ready);
    }
}

TEST(FilesHelpTexts, TheSaveLineGivesSizeAndAgeAndTheCopiesLineCountsTheBackups) {
    const struct {
        long long seconds;
        const char* text;
    } ages[] = {{-5, "just now"},     {59, "just now"},      {60, "1 min ago"},  {90, "1 min ago"},
                {3599, "59 min ago"}, {3600, "1 h ago"},     {86399, "23 h ago"}, {86400, "1 days ago"},
                {864000, "10 days ago"}};
    for (const auto& age : ages) {
        EXPECT_EQ(L::SaveAgeText(age.seconds), age.text) << age.seconds;
    }

    TempDir dir;
    const std::string save = (dir / "saves/korvane.flash").native();
    EXPECT_EQ(L::SaveFileLine(save), "korvane.flash  \xC2\xB7  not created yet");
    dir.Write("saves/korvane.flash", std::string(131072, '\xFF'));
    for (const auto& [seconds, age] : {std::pair{90, "1 min ago"}, {59, "just now"}}) {
        fs::last_write_time(save, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
        EXPECT_EQ(L::SaveFileLine(save), std::string("korvane.flash  \xC2\xB7  128 KB  \xC2\xB7  changed ") + age);
    }

    // Without a copies folder: a save made already gets its first copy at the next run's first save;
    // only a save not made yet waits for the game's first save.
    EXPECT_EQ(L::SaveCopiesLine(save),
              "A copy of the save is kept the first time the game saves in each run (the last five).");
    EXPECT_EQ(L::SaveCopiesLine((dir / "saves/none.flash").native()), "The game creates it the first time it saves.");
    EXPECT_EQ(L::SaveCopiesLine(""), "The game creates it the first time it saves.");
    // Only the ".bak" files are copies: a temporary a killed copy left, or a folder, is none.
    fs::create_directories(save + ".backups/old.bak");
    dir.Write("saves/korvane.flash.backups/.korvane-save-1000000000000000000-3", "cut short");
    EXPECT_EQ(L::SaveCopiesLine(save),
              "A copy of the save is kept the first time the game saves in each run (the last five).");
    dir.Write("saves/korvane.flash.backups/1000000000000000000-0.bak", "1");
    EXPECT_EQ(L::SaveCopiesLine(save), "1 earlier copy kept (one per run that saved, the last five).");
    dir.Write("saves/korvane.flash.backups/1000000000000000001-0.bak", "2");
    EXPECT_EQ(L::SaveCopiesLine(save), "2 earlier copies kept (one per run that saved, the last five).");
}

TEST(FilesHelpTexts, FolderUrlsEscapeEveryOtherByteAndTheBuildTextNamesThisBuild) {
    EXPECT_EQ(L::FolderUrl("/tmp/My Saves/100%_a-b.c~"), "file:///tmp/My%20Saves/100%25_a-b.c~");
    EXPECT_EQ(L::FolderUrl("/t\xC3\xA9st"), "file:///t%C3%A9st");
    EXPECT_EQ(L::FolderUrl("rel"), "file://" + (fs::current_path() / "rel").string()) << "absolute";
    // "<version> (Linux/<processor>, <compiler> <version>)", not a fixed text naming another compiler.
    const std::string build = L::BuildText();
    EXPECT_NE(build.find(" (Linux/"), std::string::npos) << build;
    EXPECT_TRUE(build.find(", GCC ") != std::string::npos || build.find(", Clang ") != std::string::npos) << build;
    EXPECT_EQ(build.back(), ')');
    EXPECT_TRUE(build[0] >= '0' && build[0] <= '9') << build;
}

// ---- The page ----------------------------------------------------------------------------------------

class FilesHelp : public KorvaneTest::LauncherFixture {
  protected:
    FilesHelp() { Settings.save = Harness.Dir.Write("saves/korvane.flash", std::string(131072, '\0')).native(); }
    ~FilesHelp() override { L::SetHandheldModeForTests(std::nullopt); }

    // Activates the page's item with that navigation index, as the pad would.
    void Activate(int index) {
        Launcher->mNavFocus = index;
        Harness.Frame({ImGuiKey_Enter});
        Harness.Frame();
    }
};

TEST_F(FilesHelp, HandheldActionsAnswerInTheNoticeLine) {
    L::SetHandheldModeForTests(true);
    Harness.Frame();
    Launcher->mFilesHelpOpen = true;
    Launcher->SwitchPage(3);
    Harness.Frame();
    Harness.Frame();
    EXPECT_TRUE(Launcher->mSetupChecked);
    EXPECT_EQ(Launcher->mRomCheckText, "No ROM loaded");
    // Files & help, Done, Check again, Export save, Export diagnostics.
    ASSERT_EQ(Launcher->mNavPrevRects.size(), 5u);

    Activate(2);
    EXPECT_EQ(Launcher->mFilesNotice, "Checked.");
    Activate(3);
    EXPECT_EQ(Launcher->mFilesNotice, "Exported. Choose where to keep the copy. The active save is unchanged.");
    EXPECT_FALSE(fs::is_empty(Harness.Dir / "exports"));
    Activate(4);
    EXPECT_EQ(Launcher->mFilesNotice, "Report written. Choose where to keep it.");
    EXPECT_FALSE(fs::is_empty(Harness.Dir / "diagnostics"));

    // With Debug: the weak-COM switch, then the buttons to the Cheats and progress pages.
    Settings.debug = true;
    Harness.Frame();
    Activate(4);
    EXPECT_EQ(CVarGetInteger("gLauncher.DebugWeakCom", 0), 1);
    Activate(6);
    EXPECT_EQ(Launcher->mPage, 9);
    EXPECT_FALSE(Launcher->mFilesHelpOpen);

    Launcher->mFilesHelpOpen = true;
    Launcher->SwitchPage(3);
    Harness.Frame();
    Harness.Frame();
    Activate(1);
    EXPECT_EQ(Launcher->mPage, 0) << "Done";
    EXPECT_FALSE(Launcher->mFilesHelpOpen);
}

// With Debug on the left column reaches lower than the card's usual notice place: the notice goes
// in a row of its own below both columns, in both layouts, and stays put without Debug.
TEST_F(FilesHelp, TheNoticeLineHasItsOwnRowUnderTheDebugSection) {
    for (const bool handheld : {false, true}) {
        SCOPED_TRACE(handheld ? "handheld" : "desktop");
        L::SetHandheldModeForTests(handheld);
        Launcher->mFilesHelpOpen = true;
        Launcher->SwitchPage(handheld ? 3 : 0);
        Launcher->mFilesNotice = "Checked.";
        const float top = handheld ? 62.0f : 58.0f;
        const float usual = top + (handheld ? 430.0f : 366.0f) - 30.0f;
        Settings.debug = false;
        Harness.Frame();
        Harness.Frame();
        EXPECT_FLOAT_EQ(Launcher->mFilesNoticeTop, std::max(usual, Launcher->mFilesColumnsBottom + 14.0f));
        Settings.debug = true;
        Harness.Frame();
        EXPECT_GT(Launcher->mFilesNoticeTop, Launcher->mFilesColumnsBottom) << "below the DEBUG section";
        if (!handheld) {
            EXPECT_GT(Launcher->mFilesNoticeTop, usual) << "the debug section reaches past the usual place";
        }
    }
}

// On a full disk the check finds no room for the save instead of calling the folder ready; with
// room again the next check is clean.
TEST_F(FilesHelp, TheCheckFindsAFullDisk) {
    Launcher->mFilesHelpOpen = true;
    {
        const KorvaneTest::ScopedFileSizeLimit full(64 * 1024);
        Harness.Frame();
        Harness.Frame();
    }
    ASSERT_TRUE(Launcher->mSetupChecked);
    EXPECT_EQ(Launcher->mSetupErrors,
              std::vector<std::string>{"Velodra save: Cannot write 128 KB in " +
                                       (Harness.Dir / "saves").native() + ": " + std::strerror(EFBIG)});
    Launcher->mSetupChecked = false;
    Harness.Frame();
    EXPECT_TRUE(Launcher->mSetupErrors.empty());
}

TEST_F(FilesHelp, OnTheDesktopAutoPlayGoesOffAndDoneClosesThePage) {
    Settings.autoPlay = true;
    Launcher->mFilesHelpOpen = true;
    Harness.Frame();
    // The right column's second row: 537 + 85, 58 + 82 + 34 + 13.
    Click(622.0f, 187.0f);
    EXPECT_FALSE(Settings.autoPlay);
    EXPECT_EQ(Launcher->mFilesNotice, "Auto-play is off: the launcher shows at every start.");

    Click(983.0f, 80.0f);
    EXPECT_FALSE(Launcher->mFilesHelpOpen) << "Done";
}

} // namespace
