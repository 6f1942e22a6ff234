// The korvane program on a synthetic cartridge image under the test display: the game's boot starts
// its threads, its frames reach the renderer, and the window's close ends the program in order, with
// OpenGL (its error checks on) and with Vulkan (the validation layer on).

#include "support/CommandRun.h"
#include "support/GameRomBuilder.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

using KorvaneTest::TempDir;

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string log;
};

ProgramRun RunProgram(const TempDir& home, const std::string& environment, const std::string& rom,
                      const std::string& workingFolder = ".") {
    const std::string command =
        "cd '" + workingFolder + "' && KIT_HOME='" + home.Path().native() + "' " + environment +
        " PORT_ANY_ROM=1 PORT_HIDDEN_WINDOW=1 PORT_QUIT_AT=40 PORT_TRACE=1 '" KORVANE_PROGRAM "' '" + rom +
        "' 2>&1";
    const KorvaneTest::CommandRun commandRun = KorvaneTest::RunCommand(command);
    ProgramRun run{commandRun.status, commandRun.output, {}};
    std::ifstream log(home.Path() / "logs/korvane.log");
    run.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return run;
}

TEST(GameBoot, TheProgramRunsTheGamesThreadsUntilTheWindowCloses) {
    KORVANE_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        int backend;
        const char* environment;
        const char* errorMark;
    };
    const Case cases[] = {
        {"OpenGL", 2, "PORT_GL_CHECK=1", "[gl] error"},
        {"Vulkan", 4,
         "PORT_VK_VALIDATION=1 VK_KHRONOS_VALIDATION_DEBUG_ACTION=VK_DBG_LAYER_ACTION_LOG_MSG "
         "VK_KHRONOS_VALIDATION_REPORT_FLAGS=error",
         "Validation Error"},
    };
    TempDir images;
    KorvaneTest::GameRomBuilder rom;
    rom.Put(0xB70, KorvaneTest::Pattern(0x100)); // the graphics task's boot code
    rom.Image().resize(1 << 20);
    const std::string image =
        images.Write("synthetic.z64", std::string(rom.Image().begin(), rom.Image().end()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        home.Write("korvane.cfg.json",
                   "{\"Window\": {\"Backend\": {\"Id\": " + std::to_string(c.backend) + "}}}");
        const ProgramRun run = RunProgram(home, c.environment, image);
        EXPECT_EQ(run.status, 0) << run.output;
        // The quit comes with the first drawn frame from 40 on; a loaded machine may skip a few.
        std::smatch quit;
        if (std::regex_search(run.output, quit, std::regex("\\[quit\\] window close at frame (\\d+)"))) {
            EXPECT_GE(std::stoi(quit[1].str()), 40);
        } else {
            ADD_FAILURE() << "no quit line:\n" << run.output;
        }
        // Idle, crash screen, scheduler, video, main, ROM transfers, eraser.
        for (const char* thread : {"id=1 pri=100", "id=2 pri=128", "id=3 pri=100", "id=5 pri=40", "id=6 pri=20",
                                   "id=20 pri=90", "id=21 pri=30"}) {
            EXPECT_NE(run.output.find(std::string("[os] create thread ") + thread), std::string::npos)
                << thread;
        }
        // With no overlay linked the intro and the title end at once and the main menu's turns wait a
        // frame each: the frames drawn are the blank ones the video thread shows.
        EXPECT_NE(run.output.find("[game] this build has no main menu yet"), std::string::npos) << run.output;
        // Such a build says so in the window and the log, and the quit still ends it.
        EXPECT_NE(run.log.find("has no tables of the game's data"), std::string::npos) << run.log;
        EXPECT_EQ(run.output.find(c.errorMark), std::string::npos) << run.output;
        EXPECT_EQ(run.log.find("Vulkan device:") != std::string::npos, c.backend == 4) << run.log;
    }
}

// However the game is started, its save is the data folder's: a start with an image path from
// another working folder reads the save there, which here is the one such a start once left in its
// working folder, carried over.
TEST(GameBoot, AStartWithAnImagePathReadsTheSaveOfTheDataFolder) {
    KORVANE_REQUIRE_DISPLAY();
    TempDir images;
    KorvaneTest::GameRomBuilder rom;
    rom.Put(0xB70, KorvaneTest::Pattern(0x100));
    rom.Image().resize(1 << 20);
    const std::string image =
        images.Write("synthetic.z64", std::string(rom.Image().begin(), rom.Image().end()));
    TempDir home;
    home.Write("korvane.cfg.json", "{\"Window\": {\"Backend\": {\"Id\": 2}}}");
    TempDir work;
    std::string save(131072, '\0');
    for (std::size_t i = 0; i < save.size(); ++i) {
        save[i] = static_cast<char>(i * 7 + 3);
    }
    work.Write("korvane.flash", save);

    const ProgramRun run = RunProgram(home, "PORT_TRACE_FLASH=1", image, work.Path().native());
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string flash = (home.Path() / "saves/korvane.flash").native();
    EXPECT_NE(run.output.find("[save] Copied korvane.flash from the working folder "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[flash] loaded 131072 bytes from " + flash + "\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("from korvane.flash"), std::string::npos) << run.output;
    EXPECT_EQ(home.Read("saves/korvane.flash"), save);
    EXPECT_EQ(work.Read("korvane.flash"), save) << "the original stays";
}

} // namespace
