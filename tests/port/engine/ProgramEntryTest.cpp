#include "port/engine/ProgramEntry.h"

#include "kit/utils/MessageBox.h"
#include "port/RomCheck.h"
#include "port/engine/SignalHandlers.h"
#include "port/runtime/RecordingEnd.h"
#include "port/runtime/RomImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

    // A sparse 64 MiB file of zeros: the release's size, another digest.
    std::string SparseZeros() const {
        const std::string zeros = (mHome / "zeros.z64").string();
        const int fd = ::open(zeros.c_str(), O_CREAT | O_WRONLY, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(Port::kExpectedRomSize)), 0);
        ::close(fd);
        return zeros;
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

// An image path that cannot be read is named with the reason, in a box as a wrong image is.
TEST_F(ProgramEntry, AnUnreadableRomSaysWhyInALineAndABox) {
    const std::string missing = (mHome / "missing.z64").string();
    const std::filesystem::path folder = mHome / "folder.z64";
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path;
        std::string clause;
    };
    const Case cases[] = {{missing, "does not exist"},
                          {(mHome / "missing" / "inside.z64").string(), "does not exist"},
                          {folder.string(), "is a folder"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram({c.path}), 1);
        const std::string text = "Could not read ROM '" + c.path + "': it " + c.clause +
                                 ".\nUsage: korvane [path to Zantrel Velodra 2 (USA) .z64]";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  text + "\n[box] Korvane: could not read ROM: " + text + "\n");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mHome.Path()), {}), 1)
        << "nothing of the start-up ran";
}

TEST_F(ProgramEntry, WrongRomOfTheRightSizeIsRefusedWithItsDigestAndABox) {
    const std::string zeros = SparseZeros();
    const std::string digest = Port_Sha1File(zeros);
    EXPECT_EXIT(std::exit(RunProgram({zeros})), testing::ExitedWithCode(1),
                "This build has no ROM digest, so it cannot check\n.*zeros.z64\nor any image: set "
                "KORVANE_ROM_SHA1.*\n*SHA-1 " +
                    digest + " \\(67108864 bytes\\)\n\\[box\\] Korvane: no ROM digest: ");
    // Nothing of the start-up ran: no settings, no log, no mapping database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mHome.Path()), {}), 1);
}

// Anything but a regular file is refused before any of it is held: a folder used to make up a size
// from which the whole "image" was allocated, and a named pipe waited for a writer.
TEST_F(ProgramEntry, OnlyARegularFileIsReadAsTheRom) {
    const std::filesystem::path folder = mHome / "folder.z64";
    std::filesystem::create_directory(folder);
    const std::filesystem::path pipe = mHome / "pipe.z64";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool fromCommandLine;
    };
    const Case cases[] = {
        {folder.string(), true}, {pipe.string(), true}, {"/dev/zero", true}, {folder.string(), false}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Port::ReadAndCheckRom(c.path, c.fromCommandLine));
        const std::string clause = c.path == folder.string() ? "is a folder" : "is not a regular file";
        const std::string text =
            "Could not read ROM '" + c.path + "': it " + clause + "." +
            (c.fromCommandLine ? "\nUsage: korvane [path to Zantrel Velodra 2 (USA) .z64]" : "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  text + "\n[box] Korvane: could not read ROM: " + text + "\n");
        EXPECT_EQ(Port_RomSize(), 0u) << c.path;
    }
}

// A file of another size than the release's is refused at once by its size: none of it is read into
// memory or hashed, however large (a sparse 2 GiB file took seconds to hash, a sparse 100 GiB one
// minutes, with no window and no word).
TEST_F(ProgramEntry, AFileOfAnotherSizeIsRefusedByItsSizeWithoutBeingRead) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uintmax_t size;
    };
    const Case cases[] = {{"empty.z64", "", 0},
                          {"small.z64", "abcde", 5},
                          {"piece.z64", std::string(1048577, 'p'), 1048577},
                          {"sparse.z64", "", 2ull << 30}};
    for (const Case& c : cases) {
        const std::filesystem::path path = mHome.Write(c.name, c.bytes);
        std::filesystem::resize_file(path, c.size);
        const std::uint64_t digests = Port::DigestsComputedForTests();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Port::ReadAndCheckRom(path.native(), true));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Port_RomSize(), 0u) << c.name;
        EXPECT_EQ(Port::DigestsComputedForTests(), digests) << c.name;
        const std::string text = Port_WrongRomText(path.native(), "", c.size);
        EXPECT_NE(text.find("\n\nsize " + std::to_string(c.size) +
                            " bytes\nexpected 67108864 bytes (64 MiB, .z64)\n\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(err, text + "\n[box] Korvane: wrong ROM: " + text + "\n") << c.name;
    }
}

// A good dump in another byte order is named as such, on the command line as in the launcher, by
// the same test of its first bytes: whether refused by its size or, at the release's size, by its
// digest.
TEST_F(ProgramEntry, AnImageInAnotherByteOrderIsToldToUseZ64) {
    struct Case {
        const char* what;
        std::uint8_t first;
        std::uint8_t second;
        const char* hint;
    };
    const Case cases[] = {
        {"big-endian", 0x80, 0x37, nullptr},
        {"byte-swapped", 0x37, 0x80, "\n\nByte-swapped (.v64): use .z64, the same dump in big-endian order.\n\n"},
        {"little-endian", 0x40, 0x12, "\n\nLittle-endian (.vantix): use .z64, the same dump in big-endian order.\n\n"},
        {"foreign", 0x12, 0x34, nullptr},
    };
    // A build that knows the release: the image of its size is refused by its digest.
    Port::SetAcceptedRomDigestsForTests({"0123456789abcdef0123456789abcdef01234567"});
    std::vector<std::uint8_t> image(Port::kExpectedRomSize, 0);
    for (const Case& c : cases) {
        const std::string small = mHome.Write(
            "small.rom", std::string{static_cast<char>(c.first), static_cast<char>(c.second), 'x'});
        image[0] = c.first;
        image[1] = c.second;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Port::ReadAndCheckRom(small, true)) << c.what;
        Port_SetRomImageForTests(image.data(), image.size());
        EXPECT_FALSE(Port_CheckRomIdentity("whole.rom")) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        const std::vector<std::string> refusals = {"size 3 bytes", "SHA-1 " + Port_Sha1(image.data(), image.size())};
        for (const std::string& refused : refusals) {
            const std::size_t at = err.find(refused);
            ASSERT_NE(at, std::string::npos) << c.what << ": " << err;
            const std::string paragraph = err.substr(at, err.find("A different revision", at) - at);
            if (c.hint != nullptr) {
                EXPECT_NE(paragraph.find(c.hint), std::string::npos) << c.what << ": " << paragraph;
            } else {
                EXPECT_EQ(paragraph.find("use .z64"), std::string::npos) << c.what << ": " << paragraph;
            }
        }
    }
}

// A data folder that is not a folder could never keep the settings, the layout or a save: the
// start stops before anything is written, whatever was asked for.
TEST_F(ProgramEntry, AKitHomeThatIsNotAFolderStopsTheStart) {
    const std::filesystem::path file = mHome.Write("file", "kept");
    const std::filesystem::path pipe = mHome / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string rom = SparseZeros();
    struct Case {
        std::string home;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {{file.native(), {}},
                          {pipe.native(), {"--launcher"}},
                          {"/dev/full", {rom}},
                          {(file / "inside").native(), {}}};
    // Without a display a start that went on would end at its window instead of waiting in one.
    ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    for (const Case& c : cases) {
        ScopedEnv home("KIT_HOME", c.home);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(c.arguments), 1) << c.home;
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = "KIT_HOME (" + c.home + ") is not a folder";
        EXPECT_EQ(err.rfind(line, 0), 0u) << err;
        EXPECT_NE(err.find("[box] Korvane: " + line), std::string::npos) << err;
    }
    EXPECT_EQ(mHome.Read("file"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mHome.Path()), {}), 3) << "nothing else written";
}

// A data folder that cannot be made or written keeps nothing: the start stops with the reason
// instead of running a launcher that could keep no setting or save.
TEST_F(ProgramEntry, AKitHomeThatCannotBeMadeOrWrittenStopsTheStart) {
    const std::filesystem::path dangling = mHome / "disk";
    std::filesystem::create_symlink(mHome / "unmounted" / "korvane", dangling);
    const std::filesystem::path loop = mHome / "loop";
    std::filesystem::create_symlink(loop, loop);
    struct Case {
        std::string home;
        std::string line;
    };
    const Case cases[] = {
        {"/proc/korvane-x", "KIT_HOME (/proc/korvane-x) cannot be made: "},
        {"/proc/korvane-x/deeper", "KIT_HOME (/proc/korvane-x/deeper) cannot be made: "},
        {dangling.native(), "KIT_HOME (" + dangling.native() + ") cannot be made: it is a link to " +
                                (mHome / "unmounted" / "korvane").native() + ", which does not exist"},
        {loop.native(), "KIT_HOME (" + loop.native() + ") cannot be made: Too many levels of symbolic links"},
        {"/proc", "KIT_HOME (/proc) cannot be written: "},
    };
    ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    // In a child each: a start that went on would end the process at its window.
    const auto quoted = [](const std::string& text) {
        std::string pattern;
        for (const char c : text) {
            pattern += std::string(std::strchr(".[]{}()\\*+?^$|", c) != nullptr ? "\\" : "") + c;
        }
        return pattern;
    };
    for (const Case& c : cases) {
        ScopedEnv home("KIT_HOME", c.home);
        EXPECT_EXIT(std::exit(RunProgram({"--launcher"})), testing::ExitedWithCode(1),
                    "^" + quoted(c.line) + ".*" +
                        quoted(". Name a folder you can write, or leave KIT_HOME unset.\n[box] Korvane: " + c.line))
            << c.home;
    }
    EXPECT_FALSE(std::filesystem::exists(mHome / "unmounted")) << "nothing made behind the link";
    // A folder that can be made is made, with its parents, and passes.
    ScopedEnv home("KIT_HOME", (mHome / "new" / "data").native());
    ScopedEnv hidden("PORT_HIDDEN_WINDOW", "1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram({(mHome / "missing.z64").native()}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Could not read ROM", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(mHome / "new" / "data")) << "the check leaves no file behind";
}

// PORT_ANY_ROM waives the digest, not the size: a file larger than the 64 MiB the game addresses is
// refused as the wrong ROM and none of it is read into memory.
TEST_F(ProgramEntry, AnyRomStillRefusesAFileLargerThanTheGameAddresses) {
    ScopedEnv any("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    const std::string huge = SparseZeros();
    std::filesystem::resize_file(huge, Port::kExpectedRomSize + 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Port::ReadAndCheckRom(huge, false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is not the original Zantrel Velodra 2 (USA) ROM."), std::string::npos) << err;
    EXPECT_EQ(Port_RomSize(), 0u);
    Port::SetAcceptedRomDigestsForTests({});
}

TEST_F(ProgramEntry, ARefusedImageOfTheRightSizeIsHashedOnce) {
    const std::string zeros = SparseZeros();
    const std::uint64_t before = Port::DigestsComputedForTests();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Port::ReadAndCheckRom(zeros, true));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Port::DigestsComputedForTests() - before, 1u);
}

// Nobody watches a hidden or headless window's run: the text goes to standard error only.
TEST_F(ProgramEntry, TheWrongRomBoxStaysAwayFromHiddenAndHeadlessRuns) {
    const std::string path = mHome.Write("small.z64", "abc").string();
    for (const char* variable : {"PORT_HIDDEN_WINDOW", "PORT_HEADLESS"}) {
        ScopedEnv hidden(variable, "1");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Port::ReadAndCheckRom(path, true));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is not the original Zantrel Velodra 2 (USA) ROM."), std::string::npos)
            << variable;
        EXPECT_EQ(err.find("[box]"), std::string::npos) << variable;
    }
}

TEST_F(ProgramEntry, WrongRomTextNamesTheAcceptedDigestOrTheSizeAndIsCut) {
    Port::SetAcceptedRomDigestsForTests({"0123456789abcdef0123456789abcdef01234567"});
    EXPECT_EQ(Port_WrongRomText("game.z64", "da39a3ee5e6b4b0d3255bfef95601890afd80709", 67108864),
              "game.z64 is not the original Zantrel Velodra 2 (USA) ROM.\n\n"
              "SHA-1 da39a3ee5e6b4b0d3255bfef95601890afd80709 (67108864 bytes)\n"
              "expected 0123456789abcdef0123456789abcdef01234567 (67108864 bytes, .z64)\n\n"
              "A different revision, a patched or translated ROM or a damaged dump does not work with the port.");
    EXPECT_EQ(Port_WrongRomText("game.v64", "", 5, Port::RomByteOrder::ByteSwapped),
              "game.v64 is not the original Zantrel Velodra 2 (USA) ROM.\n\n"
              "size 5 bytes\nexpected 67108864 bytes (64 MiB, .z64)\n\n"
              "Byte-swapped (.v64): use .z64, the same dump in big-endian order.\n\n"
              "A different revision, a patched or translated ROM or a damaged dump does not work with the port.");
    EXPECT_EQ(Port_WrongRomText(std::string(3000, 'p'), "x", 1).size(), 1023u);
}

// A build without a digest refuses every image of the release's size, the release too: the text says
// what to mend, as the launcher does, and never calls the image damaged. Another size is the image's
// fault, digest or not.
TEST_F(ProgramEntry, WithoutADigestTheTextLeadsWithTheBuildsLack) {
    Port::SetAcceptedRomDigestsForTests({});
    EXPECT_EQ(
        Port_WrongRomText("game.v64", "da39a3ee5e6b4b0d3255bfef95601890afd80709", 67108864,
                          Port::RomByteOrder::ByteSwapped),
        "This build has no ROM digest, so it cannot check\ngame.v64\nor any image: set KORVANE_ROM_SHA1 to "
        "the SHA-1 digest of Zantrel Velodra 2 (USA)\nand build again, as the README says.\n\n"
        "SHA-1 da39a3ee5e6b4b0d3255bfef95601890afd80709 (67108864 bytes)\n\n"
        "Byte-swapped (.v64): use .z64, the same dump in big-endian order.");
    EXPECT_EQ(
        Port_WrongRomText("game.z64", "", 5),
        "game.z64 is not the original Zantrel Velodra 2 (USA) ROM.\n\n"
        "size 5 bytes\nexpected 67108864 bytes (64 MiB, .z64)\n\n"
        "A different revision, a patched or translated ROM or a damaged dump does not work with the port.");
}

// The start by hand that the program's texts give keeps this start's data folder: the script that
// started the program, when it names itself, else the program with the folder as KIT_HOME.
TEST_F(ProgramEntry, TheStartCommandKeepsTheDataFolder) {
    for (const std::optional<std::string>& unnamed :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const ScopedEnv command("PORT_START_COMMAND", unnamed);
        const ScopedEnv elsewhere("HOME", "/home/player");
        EXPECT_EQ(Port::StartCommand(), "KIT_HOME=" + mHome.Path().string() + " korvane");
        // A folder under the home folder is given as ~/…, which keeps the command short.
        const ScopedEnv home("HOME", mHome.Path().parent_path().string());
        EXPECT_EQ(Port::StartCommand(), "KIT_HOME=~/" + mHome.Path().filename().string() + " korvane");
    }
    const ScopedEnv command("PORT_START_COMMAND", "../scripts/run");
    EXPECT_EQ(Port::StartCommand(), "../scripts/run");
}

// The system's box does not wrap its text: every text of the ROM check comes in lines of a width a
// screen shows, the path apart, whether the build has a digest or not.
TEST_F(ProgramEntry, TheRomTextsComeInLinesABoxShows) {
    const std::string path = "/games/" + std::string(120, 'p') + ".z64";
    const std::string digest = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    for (const bool known : {true, false}) {
        Port::SetAcceptedRomDigestsForTests(
            known ? std::vector<std::string>{"0123456789abcdef0123456789abcdef01234567"}
                  : std::vector<std::string>{});
        for (const std::string& text :
             {Port_WrongRomText(path, digest, 67108864, Port::RomByteOrder::ByteSwapped),
              Port_WrongRomText(path, "", 5, Port::RomByteOrder::LittleEndian)}) {
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (const std::size_t at = line.find(path); at != std::string::npos) {
                    line.erase(at, path.size());
                }
                EXPECT_LE(line.size(), 100u) << line << "\nin:\n" << text;
            }
        }
    }
}

// PORT_ANY_ROM starts an image in another byte order as it is; the command line says what it is.
TEST_F(ProgramEntry, AnyRomGivesTheByteOrderHintForAnImageInAnotherOrder) {
    ScopedEnv any("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        const char* hint;
    };
    const Case cases[] = {{0x37, 0x80, "Byte-swapped (.v64): use .z64"},
                          {0x40, 0x12, "Little-endian (.vantix): use .z64"},
                          {0x80, 0x37, nullptr}};
    for (const Case& c : cases) {
        const std::string image = mHome.Write(
            "image.rom", std::string{static_cast<char>(c.first), static_cast<char>(c.second), 'x', 'y'});
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Port::ReadAndCheckRom(image, true));
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.hint == nullptr) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(
                err, "[rom] " + image + ": " + c.hint +
                         ", the same dump in big-endian order. PORT_ANY_ROM starts it as it is, and the game "
                         "will not read it right.\n");
        }
    }
    Port::SetAcceptedRomDigestsForTests({});
}

TEST_F(ProgramEntry, AcceptedImageIdentityNeedsNoMessage) {
    std::vector<std::uint8_t> image(Port::kExpectedRomSize, 0x5A);
    Port::SetAcceptedRomDigestsForTests({Port_Sha1(image.data(), image.size())});
    Port_SetRomImageForTests(image.data(), image.size());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Port_CheckRomIdentity("game.z64"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A scripted main loop: a clock that each task run moves on, waits that report work as told, and
// a log of the calls.
struct ScriptedLoop {
    static inline std::string log;
    static inline std::int64_t now = 0;
    static inline int steps = 0;
    static inline int stepsBeforeClose = 0;
    static inline std::int64_t taskNs = 0;
    static inline bool workKeepsComing = false;

    static bool Step() {
        log += "S";
        return ++steps <= stepsBeforeClose;
    }
    static void RunTasks() {
        log += "r";
        now += taskNs;
    }
    static void HoldCheck() { log += "h"; }
    static bool WaitTasks(std::uint32_t ms) {
        EXPECT_EQ(ms, 1u);
        return workKeepsComing;
    }
    static std::int64_t Now() { return now; }

    static std::string Run(int stepsOpen, std::int64_t taskTime, bool work) {
        log.clear();
        now = 0;
        steps = 0;
        stepsBeforeClose = stepsOpen;
        taskNs = taskTime;
        workKeepsComing = work;
        Port::RunMainLoop({Step, RunTasks, HoldCheck, WaitTasks, Now});
        return log;
    }
};

TEST_F(ProgramEntry, MainLoopRunsTheTasksAgainForAtMostFourMillisecondsAfterEachStep) {
    struct Case {
        const char* name;
        int stepsOpen;
        std::int64_t taskNs;
        bool work;
        const char* calls;
    };
    const Case cases[] = {
        {"closed at once", 0, 0, false, "S"},
        {"no further work: one run a step", 2, 1000, false, "SrhSrhS"},
        // 1.5 ms a run: after the third run 4.5 ms have passed, so the step comes back.
        {"work keeps coming", 2, 1500000, true, "SrhrhrhSrhrhrhS"},
        {"a run longer than the turn", 1, 5000000, true, "SrhS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptedLoop::Run(c.stepsOpen, c.taskNs, c.work), c.calls) << c.name;
    }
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

// A bot or planner script that exits leaves a pipe without its reader: writing to it must fail
// with EPIPE, for the writer to handle, rather than end the program.
TEST_F(ProgramEntry, AWriteToAPipeWhoseReaderIsGoneFailsInsteadOfEndingTheProgram) {
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL); // as a shell starts the program
            Port::InstallSignalHandlers();
            int ends[2];
            if (::pipe(ends) != 0) {
                std::_Exit(3);
            }
            ::close(ends[0]);
            const bool failed = ::write(ends[1], "x", 1) < 0 && errno == EPIPE;
            std::_Exit(failed ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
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

// A box as SDL shows one on X11: a forked process draws it while the program waits for that
// process, the wait restarted after a signal. The box's process gives up by itself after 30 s, so a
// quit signal that does not end the wait fails the test instead of hanging it.
std::string sBoxProcessFile;

void BoxInItsOwnProcess(const char*, const char*) {
    const pid_t box = ::fork();
    if (box == 0) {
        std::FILE* file = std::fopen((sBoxProcessFile + ".part").c_str(), "w");
        std::fprintf(file, "%d", static_cast<int>(::getpid()));
        std::fclose(file);
        std::rename((sBoxProcessFile + ".part").c_str(), sBoxProcessFile.c_str());
        ::sleep(30);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
}

// Gone, or a zombie nobody reaps: either way no box on screen.
bool ProcessEnded(pid_t pid) {
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr) {
        return true;
    }
    char state = '?';
    const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
    std::fclose(stat);
    return read == 1 && (state == 'Z' || state == 'X');
}

TEST_F(ProgramEntry, AQuitSignalDuringABoxEndsTheProgramAndTheBox) {
    sBoxProcessFile = (mHome / "box.pid").string();
    EXPECT_EXIT(
        {
            Kit::SetMessageBoxFunction(BoxInItsOwnProcess);
            Port::InstallSignalHandlers();
            Port::MarkStartupDone();
            std::thread([] {
                while (!std::filesystem::exists(sBoxProcessFile)) {
                    std::this_thread::yield();
                }
                ::kill(::getpid(), SIGTERM);
            }).detach();
            Port::ShowErrorBox("Korvane", "waiting");
            std::_Exit(7);
        },
        testing::ExitedWithCode(0), "");
    const pid_t box = std::stoi(mHome.Read("box.pid"));
    // The box's process is ended with the program (a signal on its way): wait for it, briefly.
    for (int i = 0; i < 1000 && !ProcessEnded(box); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ProcessEnded(box));
    if (!ProcessEnded(box)) {
        ::kill(box, SIGKILL);
    }
}

TEST_F(ProgramEntry, AQuitSignalJustBeforeABoxEndsTheProgramInsteadOfShowingIt) {
    EXPECT_EXIT(
        {
            Port::InstallSignalHandlers();
            Port::MarkStartupDone();
            std::raise(SIGTERM);
            Port::ShowErrorBox("Korvane", "never shown");
            std::_Exit(7);
        },
        testing::ExitedWithCode(0), "^$");
}

void IgnoreTheSignal(int) {}

void BoxThatRaisesSigterm(const char*, const char*) {
    std::raise(SIGTERM);
}

// During start-up the kit's handler is in force, which only tells a loop that does not run yet: a
// box ends on a quit signal all the same, and the handler in force before it is back after it.
TEST_F(ProgramEntry, ABoxEndsOnAQuitSignalWhateverHandlerCameBeforeIt) {
    EXPECT_EXIT(
        {
            Port::InstallSignalHandlers();
            struct sigaction other {};
            other.sa_handler = IgnoreTheSignal;
            sigemptyset(&other.sa_mask);
            sigaction(SIGTERM, &other, nullptr);
            sigaction(SIGINT, &other, nullptr);
            Port::ShowErrorBox("Korvane", "closed at once");
            for (int signal : {SIGTERM, SIGINT}) {
                struct sigaction after {};
                sigaction(signal, nullptr, &after);
                if (after.sa_handler != IgnoreTheSignal) {
                    std::_Exit(3);
                }
            }
            Kit::SetMessageBoxFunction(BoxThatRaisesSigterm);
            Port::ShowErrorBox("Korvane", "waiting");
            std::_Exit(7);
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
