// The korvane program itself, started without a ROM path on the test display, repairing its
// settings file before the components read it, then showing the launcher.

#include "support/CommandRun.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

using KorvaneTest::TempDir;

TEST(StartupRecovery, ABrokenSettingsFileIsSetAsideAndItsBackupReadInstead) {
    KORVANE_REQUIRE_DISPLAY();
    TempDir home;
    const std::string truncated = R"({"Window": {"Backend": {"Id": 2, "Na)";
    // OpenGL, so that the window shows which file the settings came from.
    const std::string backup =
        R"({"Marker": "from the backup", "Window": {"Backend": {"Id": 2, "Name": "OpenGL"}}})";
    home.Write("korvane.cfg.json", truncated);
    home.Write("korvane.cfg.json.bak", backup);

    // The launcher's screenshot switch ends the run after its 61st frame.
    const std::string command = "KIT_HOME='" + home.Path().native() + "' PORT_LAUNCHER_SHOT='" +
                                (home / "launcher.ppm").native() + "' '" KORVANE_PROGRAM "' 2>&1";
    const KorvaneTest::CommandRun run = KorvaneTest::RunCommand(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    EXPECT_NE(output.find("[config] korvane.cfg.json is " + std::to_string(truncated.size()) +
                          " bytes, not valid JSON ("),
              std::string::npos)
        << output;
    EXPECT_NE(
        output.find(
            "); kept it as korvane.cfg.json.broken; restored the settings from korvane.cfg.json.bak.\n"),
        std::string::npos)
        << output;
    EXPECT_EQ(home.Read("korvane.cfg.json.broken"), truncated);
    EXPECT_EQ(home.Read("korvane.cfg.json.bak"), backup);
    // The start-up read the restored file and saved its own additions into it.
    const nlohmann::json settings = nlohmann::json::parse(home.Read("korvane.cfg.json"));
    EXPECT_EQ(settings.value("Marker", ""), "from the backup");
    EXPECT_EQ(settings["Window"]["Backend"]["Name"], "OpenGL");
}

} // namespace
