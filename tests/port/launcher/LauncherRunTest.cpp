// The run loop's parts that stand alone: script lines, window sizes, the design frame and font
// choice, and what a start exports.

#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherRun.h"
#include "port/launcher/LauncherWindow.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// A line needs a frame word and a command to be kept. The frame is read leniently: "x9" counts as
// frame 0 instead of dropping the line, and signs are accepted. White space before the frame is
// skipped, and spaces and \r at the end are cut from the argument, while the space inside "two
// words" stays.
TEST(LauncherScript, LinesGiveFrameCommandAndArgument) {
    const struct {
        const char* line;
        bool kept;
        int frame;
        const char* command;
        const char* argument;
    } cases[] = {
        {"12 key Ctrl+S", true, 12, "key", "Ctrl+S"},
        {"3 move 530 278", true, 3, "move", "530 278"},
        {"40 quit", true, 40, "quit", ""},
        {"7 text two words  \r", true, 7, "text", "two words"},
        {"+5 wheel -1.5", true, 5, "wheel", "-1.5"},
        {"x9 click 1 2", true, 0, "click", "1 2"},
        {"-2 shot /tmp/a.ppm", true, -2, "shot", "/tmp/a.ppm"},
        {"  30 key Enter", true, 30, "key", "Enter"},
        {"\t8 quit", true, 8, "quit", ""},
        {"  # 1 quit", false, 0, "", ""},
        {"# 1 quit", false, 0, "", ""},
        {"quit", false, 0, "", ""},
        {"", false, 0, "", ""},
        {"   \r", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        // A fresh entry for each case, so no field can carry a value over from the case before.
        L::LauncherScriptEntry entry;
        // A wrong verdict ends the test here, as the fields mean nothing then. What a refused line
        // leaves in the entry is not checked.
        ASSERT_EQ(L::ParseScriptLine(c.line, entry), c.kept) << c.line;
        if (c.kept) {
            EXPECT_EQ(entry.frame, c.frame) << c.line;
            EXPECT_EQ(entry.command, c.command) << c.line;
            EXPECT_EQ(entry.argument, c.argument) << c.line;
        }
    }
}

TEST(LauncherScript, AFileIsReadInOrderAndAMissingOneIsEmpty) {
    TempDir dir;
    // Six lines, of which three are kept: the comment, the blank line and the one-word "broken"
    // drop out. The frames 5, 2 and 9 come back in file order, not sorted.
    const auto path = dir.Write("script.txt", "# test\n5 click 10 20\r\n\n2 key Enter\nbroken\n9 quit\n");
    const std::vector<L::LauncherScriptEntry> script = L::ReadScript(path.native());
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].frame, 5);
    EXPECT_EQ(script[0].argument, "10 20");
    EXPECT_EQ(script[1].command, "key");
    EXPECT_EQ(script[2].command, "quit");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(L::ReadScript((dir / "missing.txt").native()).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not exist: no script is run"),
              std::string::npos);
}

// What is no script file is not waited on nor read: the run has no script, and says so in one line.
TEST(LauncherScript, WhatIsNoScriptFileIsRefusedAtOnce) {
    const std::uint64_t bound = KorvaneTest::LauncherLanguageBound("the launcher's script");
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        TempDir dir;
        const std::filesystem::path path = dir / "script.txt";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, bound);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(L::ReadScript(path.native()).empty());
        // Ends the capture begun above. Google Test allows one stderr capture at a time, so each
        // round has to close its own before the next begins.
        const std::string said = testing::internal::GetCapturedStderr();
        // "is a folder", "cannot be opened (...)", "does not exist" for a link into a missing folder.
        EXPECT_EQ(said.rfind("[launcher] the script " + path.native() + " ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Reading must leave the path as it was made: still the same kind of thing afterwards.
        EXPECT_EQ(KorvaneTest::HostileFound(path, bound), KorvaneTest::HostileName(kind));
    }
}

// The scale is the display scale divided by the pixel density, and the window is the design size
// times that scale. In the first case 1060 x 556 at 1.5 would be 1590 x 834, too large for the
// area. The height becomes 648 and the width follows in proportion: 1060 x 648 / 556 = 1235.4, cut
// to 1235.
TEST(LauncherSizing, TheWindowFitsTheDisplaysScaleAndUsableArea) {
    const struct {
        const char* what;
        float displayScale, density;
        std::optional<L::WindowSize> usable;
        int width, height;
    } cases[] = {
        {"content scale 1.5 on a 1366 x 728 area: the height limits", 1.5f, 1.0f, L::WindowSize{1366, 728}, 1235,
         648},
        {"scale 1 on a large display", 1.0f, 1.0f, L::WindowSize{2560, 1400}, 1060, 556},
        {"a display scale of 2 at pixel density 2 is scale 1", 2.0f, 2.0f, std::nullopt, 1060, 556},
        {"a pixel density below 1 counts as 1", 1.25f, 0.5f, std::nullopt, 1325, 695},
        {"an area too small for anything", 1.0f, 1.0f, L::WindowSize{30, 500}, 0, 0},
    };
    for (const auto& c : cases) {
        // Without a usable area (nullopt) nothing limits the size: 1060 x 1.25 = 1325 and 556 x
        // 1.25 = 695. An area that cannot hold a window yields 0 x 0, not a negative size.
        const L::WindowSize size = L::LauncherWindowSize(c.displayScale, c.density, c.usable, 1060.0f, 556.0f);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
    // The first argument is the height; 1 gives a 16:9 width and 0 a 4:3 one: 720 x 16 / 9 = 1280
    // and 720 x 4 / 3 = 960. For 721 the exact width is 1281.8.
    EXPECT_EQ(L::StartWindowSize(720, 1).width, 1280);
    EXPECT_EQ(L::StartWindowSize(720, 0).width, 960);
    EXPECT_EQ(L::StartWindowSize(721, 1).width, 1281) << "truncated";
}

TEST(LauncherFrame, TheDesignAreaIsCentredAndTheNearestFontScaleChosen) {
    // A 1920 x 1080 viewport holds the design area by its width: scale 1.8113, origin (0, 36.45).
    const L::FrameGeometry wide = L::ComputeFrameGeometry({0, 0}, {1920, 1080}, 1060, 556);
    // The smaller of 1920 / 1060 = 1.8113 and 1080 / 556 = 1.9424 is taken, so the area fits both
    // ways. It is then 1007.1 high, and half of the 72.9 left over is the top margin.
    EXPECT_NEAR(wide.scale, 1.81132f, 1e-5);
    EXPECT_FLOAT_EQ(wide.origin.x, 0.0f);
    EXPECT_NEAR(wide.origin.y, 36.4528f, 1e-3);
    // Here the width limits, at scale 1. The spare height, 1000 - 556 = 444, is halved to 222 and
    // added to the viewport's own origin, which need not be (0, 0).
    const L::FrameGeometry tall = L::ComputeFrameGeometry({10, 20}, {1060, 1000}, 1060, 556);
    EXPECT_FLOAT_EQ(tall.scale, 1.0f);
    EXPECT_FLOAT_EQ(tall.origin.x, 10.0f);
    EXPECT_FLOAT_EQ(tall.origin.y, 20.0f + 222.0f);

    const std::vector<float> scales = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
    const struct {
        float target;
        int chosen;
    } cases[] = {
        {1.8113f, 4}, // |ln(2 / 1.81)| < |ln(1.5 / 1.81)|
        {0.01f, 0},   // below the smallest
        {9.0f, 7},    // beyond the largest
        {1.0f, 1},
    };
    // Nearness is measured as a ratio, and the result is an index into scales. Targets outside the
    // range take the first or the last entry.
    for (const auto& c : cases) {
        EXPECT_EQ(L::ChooseFontEntry(scales, c.target), c.chosen) << c.target;
    }
    // 2 is twice 1 and half of 4, so both entries are equally near.
    EXPECT_EQ(L::ChooseFontEntry({1.0f, 4.0f}, 2.0f), 0) << "halfway in ratio: the smaller scale";
    // -1 stands for no entry, so a caller has to check the result before using it as an index.
    EXPECT_EQ(L::ChooseFontEntry({}, 1.0f), -1);
}

TEST(LauncherExport, AStartHandsTheChosenFilesToTheGame) {
    TempDir dir;
    // The variables start from known values, nullopt meaning unset, so the environment the tests
    // run in cannot decide an outcome. The flash file and slot 4 start with values, to show which
    // are replaced and which stay.
    ScopedEnv flash("PORT_FLASH_FILE", "/old/flash");
    ScopedEnv rom1("PORT_LUMO_ROM", std::nullopt), save1("PORT_LUMO_SAVE", std::nullopt);
    ScopedEnv rom2("PORT_LUMO_ROM2", std::nullopt), save2("PORT_LUMO_SAVE2", std::nullopt);
    ScopedEnv rom3("PORT_LUMO_ROM3", std::nullopt), save3("PORT_LUMO_SAVE3", std::nullopt);
    ScopedEnv rom4("PORT_LUMO_ROM4", "/kept.lumo"), save4("PORT_LUMO_SAVE4", "/kept.sav");
    ScopedEnv language("PORT_LANGUAGE_ROM", std::nullopt);
    // Takes the place of reading a real ROM: the answer depends on the end of the path alone, so
    // what the files below contain does not matter. It stays in force until it is set back at the
    // end, which is reached because the checks in between are EXPECTs and do not return early.
    L::SetLanguageRomIdentifierForTests([](const std::string& path) {
        return std::string(path.ends_with("french.z64") ? "fr" : "");
    });

    L::LauncherSettings settings;
    // Neither new nor new/saves exists yet; the export has to create the folder the save goes
    // into.
    settings.save = (dir / "new/saves/velodra.flash").native();
    // The four slots cover the choices: enabled with no save path, where the save becomes the
    // ROM's path with .sav; switched off with both paths; enabled with both; and enabled with no
    // ROM.
    settings.carts[0] = {true, "/carts/first.lumo", ""};
    settings.carts[1] = {false, "/carts/second.lumo", "/carts/second.sav"};
    settings.carts[2] = {true, "/carts/third.lumo", "/saves/third.sav"};
    settings.carts[3] = {true, "", "/saves/fourth.sav"};
    settings.languageRom = dir.Write("other.z64", "unknown").native();
    L::ExportStartPaths(settings);

    // Without the second argument the launcher's save replaces what the environment named.
    EXPECT_STREQ(std::getenv("PORT_FLASH_FILE"), settings.save.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/saves"));
    EXPECT_STREQ(std::getenv("PORT_LUMO_ROM"), "/carts/first.lumo");
    EXPECT_STREQ(std::getenv("PORT_LUMO_SAVE"), "/carts/first.sav");
    EXPECT_EQ(std::getenv("PORT_LUMO_ROM2"), nullptr) << "a disabled slot";
    EXPECT_STREQ(std::getenv("PORT_LUMO_SAVE3"), "/saves/third.sav");
    EXPECT_STREQ(std::getenv("PORT_LUMO_ROM4"), "/kept.lumo") << "a slot without a ROM exports nothing";
    EXPECT_EQ(std::getenv("PORT_LANGUAGE_ROM"), nullptr) << "an unrecognised language ROM";

    // For this path the identifier answers "fr", so the language ROM is now exported too.
    settings.languageRom = dir.Write("french.z64", "french").native();
    L::ExportStartPaths(settings);
    EXPECT_STREQ(std::getenv("PORT_LANGUAGE_ROM"), settings.languageRom.c_str());
    // A second guard on a variable that the export above has just set. Locals are destroyed in
    // reverse order, so this one goes before the first.
    ScopedEnv chosen("PORT_LANGUAGE_ROM", "/from/the/user.z64");
    L::ExportStartPaths(settings);
    EXPECT_STREQ(std::getenv("PORT_LANGUAGE_ROM"), "/from/the/user.z64") << "never replaced";
    L::SetLanguageRomIdentifierForTests(nullptr);
}

// A start with an image path takes the launcher's files, but what the environment names for that
// run stays: the save, and a slot whose ROM or save is named (the pair is never mixed).
TEST(LauncherExport, KeepingTheEnvironmentLeavesWhatItNames) {
    TempDir dir;
    ScopedEnv flash("PORT_FLASH_FILE", "/mine.flash");
    // Slot 1 names only its save, and that alone keeps the launcher's ROM out. Slot 2 names
    // neither and so takes both from the settings.
    ScopedEnv rom1("PORT_LUMO_ROM", std::nullopt), save1("PORT_LUMO_SAVE", "/mine.sav");
    ScopedEnv rom2("PORT_LUMO_ROM2", std::nullopt), save2("PORT_LUMO_SAVE2", std::nullopt);
    L::LauncherSettings settings;
    settings.save = (dir / "saves/velodra.flash").native();
    settings.carts[0] = {true, "/carts/first.lumo", ""};
    settings.carts[1] = {true, "/carts/second.lumo", "/carts/second.sav"};
    L::ExportStartPaths(settings, true);
    EXPECT_STREQ(std::getenv("PORT_FLASH_FILE"), "/mine.flash");
    EXPECT_EQ(std::getenv("PORT_LUMO_ROM"), nullptr);
    EXPECT_STREQ(std::getenv("PORT_LUMO_SAVE"), "/mine.sav");
    EXPECT_STREQ(std::getenv("PORT_LUMO_ROM2"), "/carts/second.lumo");
    EXPECT_STREQ(std::getenv("PORT_LUMO_SAVE2"), "/carts/second.sav");

    // With nothing named there is nothing to keep: the launcher's save is exported even with the
    // flag set.
    ScopedEnv noFlash("PORT_FLASH_FILE", std::nullopt);
    L::ExportStartPaths(settings, true);
    EXPECT_STREQ(std::getenv("PORT_FLASH_FILE"), settings.save.c_str());
}

TEST(LauncherExport, TheDefaultFlashSaveIsExportedOnlyWhenNoneIs) {
    TempDir home;
    // KIT_HOME decides the application folder, so the default save lands in the temporary folder,
    // where its saves folder is created.
    ScopedEnv kitHome("KIT_HOME", home.Path().native());
    ScopedEnv flash("PORT_FLASH_FILE", std::nullopt);
    L::ExportFlashFilePath();
    EXPECT_EQ(std::filesystem::path(std::getenv("PORT_FLASH_FILE")), home / "saves/korvane.flash");
    EXPECT_TRUE(std::filesystem::is_directory(home / "saves"));
    ScopedEnv given("PORT_FLASH_FILE", "/mine.flash");
    L::ExportFlashFilePath();
    EXPECT_STREQ(std::getenv("PORT_FLASH_FILE"), "/mine.flash");

    // A start from the launcher plays the save chosen there, and says once that the one the
    // environment named is not used.
    L::LauncherSettings settings;
    settings.save = (home / "saves/chosen.flash").native();
    // Both variables shape the command in the notice. With no start command it names korvane and
    // KIT_HOME, and with a HOME that does not contain the temporary folder that path is written
    // out in full.
    const ScopedEnv command("PORT_START_COMMAND", std::nullopt);
    const ScopedEnv user("HOME", "/home/player");
    testing::internal::CaptureStderr();
    L::ExportStartPaths(settings);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[save] PORT_FLASH_FILE (/mine.flash) is not used by a start from the launcher, which plays the save "
        "chosen there: " +
            settings.save +
            ". To play on the other one, start with an image path: "
            "PORT_FLASH_FILE=<save> KIT_HOME=" +
            home.Path().native() + " korvane <image>.\n");
    EXPECT_STREQ(std::getenv("PORT_FLASH_FILE"), settings.save.c_str());
    // The first start has put the chosen save into the variable, so a second one finds no
    // difference to report.
    testing::internal::CaptureStderr();
    L::ExportStartPaths(settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The same save in both places loses nothing and needs no word.
    ScopedEnv same("PORT_FLASH_FILE", settings.save);
    // The default export runs before the start, as above, and this time finds the chosen save
    // already given.
    L::ExportFlashFilePath();
    testing::internal::CaptureStderr();
    L::ExportStartPaths(settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
