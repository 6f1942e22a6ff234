/*
 * Exercises the PORT_BOOT_SCENE switch: its text is parsed into one canonical form or ends the
 * run, entering the scene acts on the game once, and what entering arms is handed out once. The
 * fixture installs fake game steps that log into sCalls and a row count for the debug menu, so the
 * tests can watch calls without a running game. A test sets the variable through Use, which also
 * drops the parsed scene, and then reads, enters or takes the choice. The last test compares the
 * current scene with the one a replay was recorded with.
 */
#include "port/runtime/BootScene.h"

#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/GameInterface.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace KorvaneTest {
namespace {

using ::testing::HasSubstr;

// Calls made into the fake game, in order. The list outlives a test, so the fixture clears it, and
// the entering test clears it again for each case.
std::vector<std::string> sCalls;

int32_t SetState(int32_t state) {
    sCalls.push_back("state " + std::to_string(state));
    return 1;
}

int32_t RunCredits() {
    sCalls.push_back("credits");
    return 0;
}

// Three rows on top of the game's 16 make debug:17 to debug:19 usable and debug:20 the first value
// past the end.
int32_t ThreeRows() {
    return 3;
}

// The game's two steps and the port's three debug rows, and a boot scene parsed afresh.
class BootScene : public ::testing::Test {
  protected:
    BootScene() {
        sCalls.clear();
        mGame.GameState_Set = SetState;
        mGame.GameFlow_RunCredits = RunCredits;
        Port_InstallGameInterface(&mGame);
        ApplicationHooks hooks{};
        hooks.portDebugEntryCount = ThreeRows;
        Port_InstallApplicationHooks(&hooks);
        Port::ResetBootSceneForTests();
    }
    ~BootScene() override {
        // This body runs before mGame is destroyed, so the interface is taken out while the struct
        // behind it still exists.
        Port_InstallGameInterface(nullptr);
        Port_InstallApplicationHooks(nullptr);
        Port::ResetBootSceneForTests();
    }

    // Null stands for an unset variable, which is a different input from an empty one. The reset
    // must come after the change, so that the next BootScene_Get parses the new value.
    static void Use(const char* value) {
        if (value != nullptr) {
            setenv("PORT_BOOT_SCENE", value, 1);
        } else {
            unsetenv("PORT_BOOT_SCENE");
        }
        Port::ResetBootSceneForTests();
    }

    GameInterface mGame{};
    // Members are initialised before the constructor's body runs, so both variables are already
    // unset when that body resets the boot scene.
    ScopedEnv mScene{"PORT_BOOT_SCENE", std::nullopt};
    ScopedEnv mCheck{"PORT_BOOT_SCENE_CHECK", std::nullopt};
};

TEST_F(BootScene, UsableValuesHaveOneCanonicalText) {
    // Numbers are read in C notation: 0x0B gives 11, and 010 is octal and gives 8. A blank before
    // the number is accepted, a scene without an argument gets :0, and an unset variable gives an
    // empty text instead of null.
    const char* const cases[][2] = {
        {nullptr, ""},           {"", ""},
        {"state:5", "state:5"},  {"state:0x5", "state:5"},     {"state: 7", "state:7"},
        {"state:1", "state:1"},  {"state:19", "state:19"},     {"scene:3", "scene:3:0"},
        {"scene:3:0", "scene:3:0"}, {"scene:0xFF:255", "scene:255:255"}, {"debug:16", "debug:16"},
        {"debug:19", "debug:19"}, {"minigame:0x0B", "minigame:11"}, {"minigame:010", "minigame:8"},
        {"minigame:0", "minigame:0"}, {"credits", "credits"},
    };
    for (const auto& c : cases) {
        Use(c[0]);
        EXPECT_STREQ(BootScene_Get(), c[1]) << (c[0] != nullptr ? c[0] : "(unset)");
    }
}

TEST_F(BootScene, UnusableValuesEndTheRunWithStatus2) {
    // This style starts the test program again for the child, instead of carrying on in a forked
    // copy of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Most of these sit one step outside a range or carry leftovers after the number. A trailing
    // blank is refused although a leading one is accepted, kinds are case-sensitive, and credits
    // takes no colon at all.
    const char* const refused[] = {
        "state:12", "state:17", "state:0", "state:20", "state:", "state:5x", "state:5 ", "state",
        "scene:3:", "scene:256", "scene:-1", "scene:", "scene:1:256", "scene:1:2:3",
        "debug:0", "debug:20", "minigame:12", "minigame:-1", "credits:1", "credits:", "title", "STATE:5",
    };
    for (const char* value : refused) {
        Use(value);
        EXPECT_EXIT(BootScene_Get(), ::testing::ExitedWithCode(2),
                    "^\\[boot-scene\\] cannot use PORT_BOOT_SCENE=[^\n]* \\(state:<1-19 but 12 and 17>, "
                    "scene:<case 0-255>\\[:<arg>\\], debug:<1-16, 17\\+ the port's rows>, minigame:<0-11>, "
                    "credits\\)\n$")
            << value;
    }
    // Without the port's rows the game's 16 are all there is.
    Port_InstallApplicationHooks(nullptr);
    Use("debug:17");
    EXPECT_EXIT(BootScene_Get(), ::testing::ExitedWithCode(2), "PORT_BOOT_SCENE=debug:17 ");
}

TEST_F(BootScene, EnteringActsOnceForEachKind) {
    struct Case {
        const char* value;
        std::vector<std::string> calls;
    };
    // A debug row is reached through state 11 and a mini-game through state 10. state:1 and
    // scene:3:7 make no call into the game but still print the entering line.
    const Case cases[] = {
        {"state:5", {"state 5"}},   {"state:1", {}},           {"scene:3:7", {}},
        {"debug:17", {"state 11"}}, {"minigame:4", {"state 10"}}, {"credits", {"credits"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Use(c.value);
        sCalls.clear();
        testing::internal::CaptureStderr();
        BootScene_Enter();
        // The second call must add nothing. MatchesRegex has to match the whole captured text, so
        // a repeated line fails the case just as a repeated call does.
        BootScene_Enter();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sCalls, c.calls) << c.value;
        if (c.value[0] != '\0') {
            EXPECT_THAT(said, ::testing::MatchesRegex("\\[boot-scene\\] frame [0-9]+: entering " +
                                                      std::string(BootScene_Get()) + "\n"))
                << c.value;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(BootScene, ArmedChoicesAreTakenOnce) {
    uint32_t command = 0;
    Use("scene:3:7");
    EXPECT_EQ(BootScene_TakeTitleCommand(&command), 0) << "armed only by entering";
    BootScene_Enter();
    testing::internal::CaptureStderr();
    EXPECT_EQ(BootScene_TakeTitleCommand(&command), 1);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(": title command 0x070302 = func_80065220(3, 7)\n"));
    // The scene and its argument are packed above a low byte of 2: 7 << 16 | 3 << 8 | 2 =
    // 0x070302.
    EXPECT_EQ(command, 0x070302u);
    EXPECT_EQ(BootScene_TakeTitleCommand(&command), 0);

    Use("debug:18");
    BootScene_Enter();
    // Asking leaves the choice armed; taking it is what clears it, after which a take gives -1.
    EXPECT_EQ(BootScene_DebugChoicePending(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(BootScene_TakeDebugChoice(), 18);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(": debug menu choice 18\n"));
    EXPECT_EQ(BootScene_DebugChoicePending(), 0);
    EXPECT_EQ(BootScene_TakeDebugChoice(), -1);

    // Mini-game 0 is a real choice, so it must be told apart from the -1 that comes back when
    // nothing is armed.
    Use("minigame:0");
    EXPECT_EQ(BootScene_TakeMinigame(-1), -1);
    BootScene_Enter();
    testing::internal::CaptureStderr();
    EXPECT_EQ(BootScene_TakeMinigame(-1), 0);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(": mini-game 0\n"));
    EXPECT_EQ(BootScene_TakeMinigame(-1), -1);
}

TEST_F(BootScene, AReplayMustRunWithTheSceneItWasRecordedWith) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Use("credits");
    testing::internal::CaptureStderr();
    BootScene_CheckRecorded("run.rec", "credits");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Null means the recording names no scene. That is a mismatch too, and the message shows it as
    // (none).
    EXPECT_EXIT(BootScene_CheckRecorded("run.rec", nullptr), ::testing::ExitedWithCode(2),
                "^\\[boot-scene\\] ERROR: run.rec recorded with PORT_BOOT_SCENE=\\(none\\) but this run has credits: "
                "set PORT_BOOT_SCENE to the recorded value \\(or PORT_BOOT_SCENE_CHECK=0 to ignore\\)\n$");
    {
        ScopedEnv check{"PORT_BOOT_SCENE_CHECK", "1"};
        EXPECT_EXIT(BootScene_CheckRecorded("run.rec", "state:5"), ::testing::ExitedWithCode(2), "ERROR");
    }
    // With the check at 0 the same mismatch warns and returns, so this call can run in the test's
    // own process.
    ScopedEnv check{"PORT_BOOT_SCENE_CHECK", "0"};
    testing::internal::CaptureStderr();
    BootScene_CheckRecorded("run.rec", "state:5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[boot-scene] WARNING: run.rec recorded with PORT_BOOT_SCENE=state:5 but this run has credits (PORT_BOOT_SCENE_CHECK=0: "
              "going on, expect the replay to be out of sync)\n");
}

} // namespace
} // namespace KorvaneTest
