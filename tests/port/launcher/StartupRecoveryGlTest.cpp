// The korvane program itself, started without a ROM path on the test display, repairing its
// settings file before the components read it, then showing the launcher.

#include "support/CommandRun.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <string>

namespace {

using KorvaneTest::TempDir;

std::string Nested(std::size_t depth, bool arrays) {
    std::string text = "{\"CVars\":";
    if (arrays) {
        return text + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    }
    for (std::size_t level = 1; level < depth; ++level) {
        text += "{\"x\":";
    }
    return text + "1" + std::string(depth, '}');
}

// A file the start cannot use, whether torn or nested far deeper than the settings take (once a
// crash of every start, through a recursive walk before the depth bound), is set aside and the
// backup read instead; the backup stays as it was.
TEST(StartupRecovery, ABrokenSettingsFileIsSetAsideAndItsBackupReadInstead) {
    KORVANE_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::string truncated = R"({"Window": {"Backend": {"Id": 2, "Na)";
    const Case cases[] = {
        {"torn", truncated, " bytes, not valid JSON ("},
        {"10,000 arrays deep", Nested(10000, true), " bytes, nested deeper than 32 levels;"},
        {"100,000 objects deep", Nested(100000, false), " bytes, nested deeper than 32 levels;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        // OpenGL, so that the window shows which file the settings came from.
        const std::string backup =
            R"({"Marker": "from the backup", "Window": {"Backend": {"Id": 2, "Name": "OpenGL"}}})";
        home.Write("korvane.cfg.json", c.text);
        home.Write("korvane.cfg.json.bak", backup);

        // The launcher's screenshot switch ends the run after its 61st frame.
        const std::string command = "KIT_HOME='" + home.Path().native() + "' PORT_LAUNCHER_SHOT='" +
                                    (home / "launcher.ppm").native() + "' '" KORVANE_PROGRAM "' 2>&1";
        const KorvaneTest::CommandRun run = KorvaneTest::RunCommand(command);
        const std::string& output = run.output;
        EXPECT_EQ(run.status, 0) << output;

        EXPECT_NE(output.find("[config] korvane.cfg.json is " + std::to_string(c.text.size()) + c.reason),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find(" kept it as korvane.cfg.json.broken; restored the settings from "
                              "korvane.cfg.json.bak.\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(home.Read("korvane.cfg.json.broken"), c.text);
        EXPECT_EQ(home.Read("korvane.cfg.json.bak"), backup);
        // The start-up read the restored file and saved its own additions into it.
        const nlohmann::json settings = nlohmann::json::parse(home.Read("korvane.cfg.json"));
        EXPECT_EQ(settings.value("Marker", ""), "from the backup");
        EXPECT_EQ(settings["Window"]["Backend"]["Name"], "OpenGL");
    }
}

} // namespace
