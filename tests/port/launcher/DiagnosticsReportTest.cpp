/*
 * Checks the launcher's diagnostics report, from its text rules up to the file on disk. RedactLog
 * and OwnFolders are tested as plain functions. The other tests build an application folder in a
 * TempDir, put logs or obstacles into it and look at what WriteDiagnosticsReport makes of them.
 * Write is their shared way to a successful report: it expects no message and reads the file back
 * through the path it was given. Whole texts are compared, so an extra line or section fails a
 * test too.
 */
#include "port/launcher/DiagnosticsReport.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"
#include "support/UniqueNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;
using KorvaneTest::TempDir;

// The build and renderer values are the arguments Write passes in, so the two must change
// together.
const std::string kHeader = "korvane launcher diagnostics\n"
                            "Build: 0.1.0 (abc123)\n"
                            "Requested renderer: Vulkan\n"
                            "Active renderer: OpenGL\n"
                            "No ROM, save, config contents or environment variables included.\n";

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the line feeds as written. A file that cannot be opened reads as empty
    // text, which then fails the comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Write(const fs::path& app, std::string& path) {
    std::string message;
    EXPECT_TRUE(L::WriteDiagnosticsReport(app, "0.1.0 (abc123)", "Vulkan", "OpenGL", path, message))
        << message;
    EXPECT_EQ(message, "");
    return ReadAll(path);
}

std::string Lines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

TEST(DiagnosticsReport, LogLinesLoseTheUsersPathsAndWhatMayBePrivate) {
    const std::string game = "[game file log line redacted]";
    const std::string secret = "[environment or credential log line redacted]";
    // The data folder lies inside the home folder and comes first, so that its paths are matched
    // by the longer prefix.
    const std::vector<std::string> own = {"/home/ann/.local/share/korvane", "/home/ann"};
    // The cases also fix the order of the rules. A line is cut to 1024 bytes, then the user's
    // paths are replaced, then it is tested for a game file and last for a secret. So
    // "/home/ann/x.z64" loses its extension with its path and the rest of the line stays, while
    // "password for save.sav" counts as a game file. An "=" just past byte 1024 is gone before the
    // tests see it.
    const struct {
        const char* name;
        std::string log;
        std::string redacted;
    } cases[] = {
        {"nothing", "", ""},
        {"a plain line, then one without its line feed", "started\nwindow open", "started\nwindow open\n"},
        {"empty lines stay", "a\n\nb\n", "a\n\nb\n"},
        {"a log line's source field is no private path",
         "[2025-01-02 10:00:00.123] [src/port/launcher/LauncherRun.cpp:88] [info] window open",
         "[2025-01-02 10:00:00.123] [src/port/launcher/LauncherRun.cpp:88] [info] window open"},
        {"a home path in the source field goes, its line number and the rest stay",
         "[/home/ann/korvane/src/a.cpp:12] [info] ready", "[[path redacted]:12] [info] ready"},
        {"a path in the home folder, and the words after it",
         "Loaded ROM from /home/ann/roms/velodra.z64 ok", "Loaded ROM from [path redacted] ok"},
        {"the data folder whole, though it lies in the home folder",
         "wrote '/home/ann/.local/share/korvane/logs/a.log' and /home/ann/b",
         "wrote '[path redacted]' and [path redacted]"},
        {"the folder itself", "home is /home/ann", "home is [path redacted]"},
        {"another user's folder is not the home folder", "saw /home/anna/x", "saw /home/anna/x"},
        {"a path elsewhere stays", "opened /dev/dri/card0", "opened /dev/dri/card0"},
        {"a game file by name", "picked x.z64", game},
        {"a game file's path outside the user's folders", "cannot open /tmp/x.z64", game},
        {"every extension, in any case", "a.VANTIX\nb.V64\nc.lumo\nd.SAV\ne.Flash\nf.fla\ng.sra\nh.z64",
         Lines(game, 8)},
        {"a token", "got a Token from the helper", secret},
        {"a password", "PASSWORD accepted", secret},
        {"the other words", "port_env\nsecret\nAuthorization\nbearer", Lines(secret, 4)},
        {"any =", "width=800", secret},
        {"the game-file rule wins", "password for save.sav", game},
        {"a redacted path hides the game file", "cannot open /home/ann/x.z64", "cannot open [path redacted]"},
        {"a long line is cut first", std::string(5000, 'a') + "\n", std::string(1024, 'a') + "\n"},
        {"what is cut away is not tested", std::string(1024, 'b') + "=/x.z64", std::string(1024, 'b') + "\n"},
    };
    for (const auto& c : cases) {
        // Every line comes out with a line feed, even a last one that had none, so the table may
        // leave it off. An empty log stays empty.
        const std::string expected =
            c.redacted.empty() || c.redacted.ends_with('\n') ? c.redacted : c.redacted + "\n";
        EXPECT_EQ(L::RedactLog(c.log, own), expected) << c.name;
    }
}

TEST(DiagnosticsReport, TheOwnFoldersAreTheDataAndHomeFoldersLongestFirst) {
    KorvaneTest::ScopedEnv home("HOME", "/home/ann/");
    EXPECT_EQ(L::OwnFolders("/home/ann/.local/share/korvane/"),
              (std::vector<std::string>{"/home/ann/.local/share/korvane", "/home/ann"}));
    // As a prefix "/" would match every absolute path, so a home at the root is dropped and only
    // the data folder remains.
    KorvaneTest::ScopedEnv root("HOME", "/");
    EXPECT_EQ(L::OwnFolders("/srv/korvane"), std::vector<std::string>{"/srv/korvane"}) << "never the root";
}

TEST(DiagnosticsReport, WithoutLogsTheReportIsItsHeader) {
    TempDir dir;
    std::string path;
    EXPECT_EQ(Write(dir.Path(), path), kHeader);
    EXPECT_EQ(fs::path(path).parent_path(), dir / "diagnostics");
    EXPECT_TRUE(KorvaneTest::IsUniqueName(fs::path(path).filename().native(), "launcher-", ".txt")) << path;

    std::string second;
    dir.Write("logs/korvane.log", "");
    EXPECT_EQ(Write(dir.Path(), second), kHeader) << "an empty log is left out";
    // Each report gets a new name, so a later one does not overwrite an earlier one.
    EXPECT_NE(second, path);
}

TEST(DiagnosticsReport, BothLogsEndTheReportFromTheirFirstWholeLine) {
    TempDir dir;
    // 20,000 bytes of numbered lines of 20 bytes each.
    std::string log;
    for (int line = 0; line < 1000; ++line) {
        char text[32];
        std::snprintf(text, sizeof text, "line %05d of a log\n", line);
        log += text;
    }
    // The offsets below rest on this size: 20000 - 16384 = 3616, which is 180 lines of 20 bytes
    // and 16 more.
    ASSERT_EQ(log.size(), 20000u);
    dir.Write("logs/korvane.log", log);
    // This path lies in the application folder, so it is replaced before its extension could mark
    // the line as a game file. The missing last line feed is added in the report.
    dir.Write("saves/last_run.log", "last run ended\nsaved to " + (dir / "saves/velodra.flash").native());

    std::string path;
    const std::string report = Write(dir.Path(), path);
    // The last 16,384 bytes start 16 bytes into line 180; from line 181 on.
    const std::string tail = log.substr(log.find("line 00181"));
    // A section is a blank line, its title, the log's lines and another blank line, with
    // korvane.log before last_run.log.
    EXPECT_EQ(report, kHeader + "\nRecent log (paths redacted):\n" + tail + "\n" +
                          "\nRecent log (paths redacted):\nlast run ended\nsaved to [path redacted]\n\n");
}

// What stands where a log is and is none is left out at once: a FIFO is not waited on, a device
// not read, and nothing there is changed.
TEST(DiagnosticsReport, WhatIsNoLogIsLeftOutUnread) {
    for (const KorvaneTest::Hostile kind :
         {KorvaneTest::Hostile::Fifo, KorvaneTest::Hostile::LinkToDevice, KorvaneTest::Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        TempDir dir;
        fs::create_directories(dir / "logs");
        fs::create_directories(dir / "saves");
        KorvaneTest::MakeHostile(kind, dir / "logs/korvane.log", 0);
        KorvaneTest::MakeHostile(kind, dir / "saves/last_run.log", 0);
        std::string path;
        // Write also expects success here, so an unusable log costs its section and not the
        // report.
        EXPECT_EQ(Write(dir.Path(), path), kHeader);
        EXPECT_EQ(KorvaneTest::HostileFound(dir / "logs/korvane.log", 0), KorvaneTest::HostileName(kind));
    }
}

TEST(DiagnosticsReport, ATailWithoutALineFeedIsAnEmptySection) {
    TempDir dir;
    // The last 16,384 bytes hold no line feed, so no whole line starts in them. The title still
    // appears, unlike for an empty log, which gets no section.
    dir.Write("saves/last_run.log", std::string(20000, 'x'));
    std::string path;
    EXPECT_EQ(Write(dir.Path(), path), kHeader + "\nRecent log (paths redacted):\n\n");
}

TEST(DiagnosticsReport, AFolderThatCannotBeMadeGivesOneMessageAndNoFile) {
    TempDir dir;
    // A plain file under the folder's name makes its creation fail.
    dir.Write("diagnostics", "a file where the folder goes");
    // Filled beforehand to show that a failure clears it, so no caller is left with the path of an
    // older report.
    std::string path = "earlier";
    std::string message;
    EXPECT_FALSE(L::WriteDiagnosticsReport(dir.Path(), "b", "r", "a", path, message));
    EXPECT_TRUE(message.starts_with("Cannot create diagnostics folder: ")) << message;
    // The message must go on after its fixed start, with the reason for the failure.
    EXPECT_GT(message.size(), std::string("Cannot create diagnostics folder: ").size());
    EXPECT_EQ(path, "");
}

} // namespace
