#include "port/runtime/Boot.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The boot parks its idle thread for good and starts the retrace manager, so it runs in a child
// process; the game's side only says what was called, in order.
std::string sCalls;

void Say(const char* what) {
    sCalls += what;
    sCalls += ' ';
}

void MainThread(void*) {
    Say("main");
    std::fprintf(stderr, "calls: %s\n", sCalls.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(Boot, WithoutGameCodeNothingStarts) {
    Port_InstallGameInterface(nullptr);
    EXPECT_EQ(Boot_Start(), -1);
    EXPECT_EQ(port_osGetActiveThreads(), nullptr);
}

// The boot's retrace manager records the input into the program's data folder: one of the test's own.
class BootDeathTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_TRUE(std::filesystem::exists(mHome.Path() / "last_input.rec")); }
    KorvaneTest::DeathTestHome mHome;
};

TEST_F(BootDeathTest, TheBootMakesItsCallsInOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static GameInterface game{};
            game.Pool_InitSystem = [] { Say("pool"); };
            game.Video_SetMode = [](std::uint32_t variant, std::uint32_t index) {
                Say(variant == 0 && index == 1 ? "video(0,1)" : "video(?)");
            };
            game.Crash_StartThread = [] { Say("crash"); };
            game.Dma_StartThread = [] { Say("dma"); };
            game.Sched_StartThread = [] { Say("sched"); };
            game.Audio_StartThread = [] { Say("audio"); };
            game.Video_StartThread = [] { Say("vi"); };
            game.FbErase_StartThread = [] { Say("fberase"); };
            game.GameFlow_MainThread = MainThread;
            Port_InstallGameInterface(&game);
            Boot_Start();
            for (;;) {
                pause();
            }
        },
        testing::ExitedWithCode(0), "calls: pool video\\(0,1\\) crash dma sched audio vi fberase main");
}

} // namespace
