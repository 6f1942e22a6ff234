#include "port/engine/ProgramEntry.h"

#include "kit/utils/MessageBox.h"
#include "port/RomCheck.h"
#include "port/engine/SignalHandlers.h"
#include "port/runtime/RecordingEnd.h"
#include "port/runtime/RomImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The child of a death test reports boxes on standard error, where the parent can match them.
void BoxToStderr(const char* title, const char* text) {
    std::fprintf(stderr, "[box] %s: %s\n", title, text);
}

int RunProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    static char name[] = "korvane";
    argv.push_back(name);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return Port_Main(static_cast<int>(argv.size() - 1), argv.data());
}

// Recursion the compiler cannot fold into a loop.
[[gnu::noinline]] int DeepCrash(int depth) {
    volatile int keep = depth;
    if (depth == 0) {
        std::raise(SIGBUS);
        return 0;
    }
    return DeepCrash(depth - 1) + keep;
}

class ProgramEntry : public ::testing::Test {
  protected:
    // Death tests fork without re-running the test, so the child writes into this fixture's folder.
    ProgramEntry() { GTEST_FLAG_SET(death_test_style, "fast"); }
    void SetUp() override {
        Kit::SetMessageBoxFunction(BoxToStderr);
        Port::SetAcceptedRomDigestsForTests({});
        Port::ResetQuitSignalForTests();
    }
    void TearDown() override {
        Kit::SetMessageBoxFunction(nullptr);
        Port_SetRomImageForTests(nullptr, 0);
        Port::ResetQuitSignalForTests();
    }

    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    ScopedEnv mAnyRom{"PORT_ANY_ROM", std::nullopt};
};

TEST_F(ProgramEntry, FirstArgumentTable) {
    struct Case {
        std::vector<const char*> argv;
        Port::CommandLineAction action;
    };
    const Case cases[] = {
        {{"korvane"}, Port::CommandLineAction::None},
        {{"korvane", "--help"}, Port::CommandLineAction::Help},
        {{"korvane", "--launcher", "rom.z64"}, Port::CommandLineAction::Launcher},
        {{"korvane", "--safe-mode", "rom.z64"}, Port::CommandLineAction::SafeMode},
        {{"korvane", "rom.z64", "--help"}, Port::CommandLineAction::RomPath},
        {{"korvane", "--HELP"}, Port::CommandLineAction::RomPath},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Port::ClassifyFirstArgument(static_cast<int>(c.argv.size()), c.argv.data()), c.action)
            << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
}

TEST_F(ProgramEntry, HelpPrintsTheUsageAndTouchesNoFile) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram({"--help", "ignored.z64"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "korvane [path to Zantrel Velodra 2 (USA) .z64]\n"
              "Without a ROM the launcher shows (ROM, save, Cartlink cartridges, graphics, sound, controls).\n"
              "--launcher: show the launcher even when Auto-play is on\n"
              "--safe-mode: the launcher, with the safest renderer selected\n");
    EXPECT_TRUE(std::filesystem::is_empty(mHome.Path()));
}

TEST_F(ProgramEntry, MissingRomPrintsTheUsageLineAndFails) {
    const std::string missing = (mHome / "missing.z64").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram({missing}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not read ROM '" + missing + "'\nUsage: korvane [path to Zantrel Velodra 2 (USA) .z64]\n");
    EXPECT_TRUE(std::filesystem::is_empty(mHome.Path())) << "nothing of the start-up ran";
}

TEST_F(ProgramEntry, WrongRomOfTheRightSizeIsRefusedWithItsDigestAndABox) {
    // A sparse 64 MiB file of zeros.
    const std::string zeros = (mHome / "zeros.z64").string();
    const int fd = ::open(zeros.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(Port::kExpectedRomSize)), 0);
    ::close(fd);
    const std::string digest = Port_Sha1File(zeros);
    EXPECT_EXIT(std::exit(RunProgram({zeros})), testing::ExitedWithCode(1),
                "is not the original Zantrel Velodra 2 \\(USA\\) ROM.*\n*SHA-1 " + digest +
                    " \\(67108864 bytes\\)\nexpected unknown to this build.*\\(67108864 bytes, .z64\\)(.|\n)*"
                    "\\[box\\] Korvane: wrong ROM: ");
    // Nothing of the start-up ran: no settings, no log, no mapping database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mHome.Path()), {}), 1);
}

TEST_F(ProgramEntry, WrongRomTextNamesTheAcceptedDigestAndIsCut) {
    Port::SetAcceptedRomDigestsForTests({"0123456789abcdef0123456789abcdef01234567"});
    const std::string text = Port_WrongRomText("game.z64", "da39a3ee5e6b4b0d3255bfef95601890afd80709", 5);
    EXPECT_EQ(text, "game.z64 is not the original Zantrel Velodra 2 (USA) ROM.\n\n"
                    "SHA-1 da39a3ee5e6b4b0d3255bfef95601890afd80709 (5 bytes)\n"
                    "expected 0123456789abcdef0123456789abcdef01234567 (67108864 bytes, .z64)\n\n"
                    "A different revision, a patched or translated ROM or a damaged dump does not work with the port.");
    EXPECT_EQ(Port_WrongRomText(std::string(3000, 'p'), "x", 1).size(), 1023u);
}

TEST_F(ProgramEntry, AcceptedImageIdentityNeedsNoMessage) {
    std::vector<std::uint8_t> image(Port::kExpectedRomSize, 0x5A);
    Port::SetAcceptedRomDigestsForTests({Port_Sha1(image.data(), image.size())});
    Port_SetRomImageForTests(image.data(), image.size());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Port_CheckRomIdentity("game.z64"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ProgramEntry, CrashReportsTheFaultClosesTheRecordingAndEndsWith139) {
    const std::string recording = (mHome / "input.rec").string();
    EXPECT_EXIT(
        {
            const int fd = ::open(recording.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            Port_SetRecordingCrashDescriptor(fd);
            Port::InstallSignalHandlers();
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(139),
        "\n\\*\\*\\* crash: signal 11, fault address (\\(nil\\)|0x[0-9a-f]+), image slide 0x[0-9a-f]+, game frame "
        "[0-9]+\n  0x[0-9a-f]+\n(  0x[0-9a-f]+\n)+");
    EXPECT_EQ(mHome.Read("input.rec").rfind("# end ", 0), 0u);
}

TEST_F(ProgramEntry, CrashBacktraceHasAtMost48Frames) {
    // A deep stack: the report still stops at 48 return addresses.
    EXPECT_EXIT(
        {
            Port::InstallSignalHandlers();
            std::exit(DeepCrash(100));
        },
        testing::ExitedWithCode(128 + SIGBUS), "game frame [0-9]+\n  0x[0-9a-f]+\n(  0x[0-9a-f]+\n){48}$");
}

TEST_F(ProgramEntry, QuitSignalBeforeStartupEndsAtOnceWithZero) {
    EXPECT_EXIT(
        {
            Port::InstallSignalHandlers();
            std::raise(SIGTERM);
            std::exit(7);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ProgramEntry, FirstQuitSignalAfterStartupEndsTheLoopsSecondEndsAtOnce) {
    EXPECT_EXIT(
        {
            Port::InstallSignalHandlers();
            Port::MarkStartupDone();
            std::raise(SIGINT);
            if (!Port::QuitSignalReceived()) {
                std::exit(5);
            }
            // The main loop does not run a step once the flag is up.
            Port::RunMainLoop();
            std::fprintf(stderr, "loop ended\n");
            std::raise(SIGTERM);
            std::exit(6);
        },
        testing::ExitedWithCode(0), "loop ended");
}

} // namespace
