// The korvane program started where no window can open (no X display, no Wayland, no video driver
// named): it says why and ends with status 1, from the launcher as with an image path.

#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::TempDir;

TEST(NoDisplay, AStartWithoutAWindowSaysWhyAndEndsWithOne) {
    TempDir home;
    const std::string image = home.Write("image.z64", std::string(1 << 20, '\0')).native();
    for (const std::string& argument : {std::string("--launcher"), "'" + image + "'"}) {
        const KorvaneTest::CommandRun run = KorvaneTest::RunCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER KIT_HOME='" + home.Path().native() +
            "' PORT_ANY_ROM=1 PORT_NO_SHADER_WARMUP=1 '" KORVANE_PROGRAM "' " + argument + " 2>&1");
        EXPECT_EQ(run.status, 1) << argument << ":\n" << run.output;
        EXPECT_NE(run.output.find("Korvane could not open a window: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("; is a display set?\n"), std::string::npos) << run.output;
        // The end after the failure is orderly too: no crash report, no sanitizer report.
        EXPECT_EQ(run.output.find("*** crash"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    }
}

} // namespace
