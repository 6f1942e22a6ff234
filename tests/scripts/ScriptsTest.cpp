// scripts/run and the configure's digest check, on copies of the scripts whose set-up only says
// that it ran: nothing is installed, configured or built.

#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KorvaneTest::CommandRun;
using KorvaneTest::RunCommand;
using KorvaneTest::TempDir;

constexpr char kDigest[] = "0123456789abcdef0123456789ABCDEF01234567";
constexpr char kLowerDigest[] = "0123456789abcdef0123456789abcdef01234567";

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The text with each run of white space made one space: CMake wraps the lines of its messages.
std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space || squeezed.empty() || squeezed.back() != ' ') {
            squeezed += space ? ' ' : c;
        }
    }
    return squeezed;
}

// An environment without any of the folders the scripts derive their own from.
constexpr char kNoHome[] = "-u HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u KIT_HOME -u KORVANE_DEPS_DIR";

// Digest values that are no list of digests, and what stops the run or the configure on each: two
// digests in one piece, or the lines of `sha1sum a b`, gave the first alone.
struct RefusedDigests {
    std::string value;
    std::string said;
};
std::vector<RefusedDigests> RefusedDigestValues() {
    const std::string digest = kDigest;
    return {
        {digest.substr(0, 39), "\"" + digest.substr(0, 39) + "\" is 39 hexadecimal digits, not the 40"},
        {digest + "0", "is 41 hexadecimal digits"},
        {"x" + digest, "\"x" + digest + "\" is not a SHA-1 digest (40 hexadecimal digits)"},
        {digest + ",", "an empty piece between commas"},
        {digest + ";" + digest, "holds a semicolon"},
        {digest + ",big.z64", "\"big.z64\" is not a SHA-1 digest"},
        {digest + " " + digest,
         "\"" + digest + " " + digest + "\" holds two digests: separate them by a comma."},
        {digest + "  " + digest, "holds two digests: separate them by a comma."},
        {digest + "\t" + digest + "  big.z64", "holds two digests: separate them by a comma."},
        {digest + "  a.z64\n" + digest + "  b.z64",
         "b.z64\" holds a line break, as sha1sum's output for several "
         "files does: give each digest once, separated by commas."},
        {digest + " big.z64",
         "big.z64\" is not a SHA-1 digest (40 hexadecimal digits), nor a line as sha1sum "
         "prints it"},
        {digest + "\tbig.z64", "nor a line as sha1sum prints it"},
        {digest + " *", "nor a line as sha1sum prints it"},
    };
}

// A clone's scripts folder with the real run and common.sh and a set-up that stops at once.
class Scripts : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(mClone / "scripts");
        for (const char* name : {"run", "common.sh"}) {
            fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / "scripts" / name, mClone / "scripts" / name);
        }
        mClone.Write("scripts/setup", "#!/bin/sh\necho 'setup ran' >&2\nexit 3\n");
        fs::permissions(mClone / "scripts/setup", fs::perms::owner_all, fs::perm_options::add);
    }

    CommandRun Run(const std::string& environment, const std::string& arguments,
                   const std::string& script = "run") const {
        return RunCommand("env " + environment + " bash " + Quoted((mClone / "scripts" / script).native()) +
                          " " + arguments + " 2>&1 </dev/null");
    }

    // A release tree configured before, a set-up that has nothing to do and a stand-in cmake whose
    // build makes a program that prints the variable; the PATH that finds the stand-in.
    std::string StandInBuild(const std::string& variable) {
        mClone.Write("scripts/setup", "#!/bin/sh\nexit 0\n");
        mClone.Write("build/release/build.ninja", "");
        mClone.Write("build/release/CMakeCache.txt", "");
        mClone.Write("bin/cmake", "#!/bin/sh\n[ \"$1\" = --build ] && printf '#!/bin/sh\\necho \"" + variable + "=$" +
                                      variable + "\"\\n' >\"$2/korvane\" && chmod +x \"$2/korvane\"\nexit 0\n");
        fs::permissions(mClone / "bin/cmake", fs::perms::owner_all, fs::perm_options::add);
        return "PATH=" + Quoted((mClone / "bin").native() + ":/usr/bin:/bin");
    }

    // The real script in place of the clone's copy or stand-in.
    void CopyScript(const char* name) const {
        fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / "scripts" / name, mClone / "scripts" / name,
                      fs::copy_options::overwrite_existing);
    }

    TempDir mClone;
};

// The usage comes at once, before the set-up (apt as root) and the build, and names the digest,
// the arguments and the data folder.
TEST_F(Scripts, HelpPrintsTheUsageWithoutSettingUpOrBuilding) {
    for (const char* argument : {"--help", "-h"}) {
        const CommandRun run = Run("KIT_HOME=/chosen/data", argument);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("Usage: scripts/run [ROM path | --launcher | --safe-mode | --help]\n", 0), 0u)
            << run.output;
        EXPECT_NE(run.output.find("KORVANE_ROM_SHA1=<digest>"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("the data folder: settings, logs and saves (now: /chosen/data)"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("setup ran"), std::string::npos) << run.output;
    }
    const CommandRun defaulted = Run("-u KIT_HOME XDG_DATA_HOME=/xdg", "--help");
    EXPECT_NE(defaulted.output.find("(now: /xdg/korvane)"), std::string::npos) << defaulted.output;
    const CommandRun home = Run("-u KIT_HOME -u XDG_DATA_HOME HOME=/home/player", "-h");
    EXPECT_NE(home.output.find("(now: /home/player/.local/share/korvane)"), std::string::npos) << home.output;
}

// A piece of the digest list that is no digest stops the script before the set-up, naming it; a
// line as sha1sum prints it for one file gives its digest, and the script says so.
TEST_F(Scripts, AMalformedDigestStopsTheRunBeforeTheSetUp) {
    const std::string digest = kDigest;
    for (const RefusedDigests& c : RefusedDigestValues()) {
        const CommandRun run = Run("KORVANE_ROM_SHA1=" + Quoted(c.value), "image.z64");
        EXPECT_EQ(run.status, 1) << c.value << ":\n" << run.output;
        EXPECT_NE(run.output.find("[run] error: KORVANE_ROM_SHA1"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.value << ":\n" << run.output;
        EXPECT_EQ(run.output.find("setup ran"), std::string::npos) << run.output;
    }
    for (const std::string& taken :
         {digest, digest + "  big.z64", digest + " *big.z64", " " + digest + " , " + digest, std::string()}) {
        const CommandRun run = Run("KORVANE_ROM_SHA1=" + Quoted(taken), "image.z64");
        EXPECT_EQ(run.status, 3) << taken << ":\n" << run.output;
        EXPECT_NE(run.output.find("setup ran"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("took the digest") != std::string::npos, taken.ends_with("big.z64")) << run.output;
    }
}

// The configure holds the same rule: a build by hand stops on the same pieces, in the same words,
// and hands the program the digests in lower case.
TEST(RomDigestConfigure, TheConfigureStopsOnAPieceThatIsNoDigest) {
    const std::string digest = kDigest;
    const std::string script = Quoted(std::string(KORVANE_SOURCE_DIR) + "/cmake/KorvaneRomDigests.cmake");
    const auto configure = [&](const std::string& option, const std::string& value) {
        return RunCommand("cmake -D" + option + "=" + Quoted(value) + " -P " + script + " 2>&1");
    };
    for (const RefusedDigests& c : RefusedDigestValues()) {
        const CommandRun run = configure("KORVANE_ROM_SHA1", c.value);
        EXPECT_NE(run.status, 0) << c.value << ":\n" << run.output;
        EXPECT_NE(Squeezed(run.output).find("KORVANE_ROM_SHA1: "), std::string::npos) << run.output;
        EXPECT_NE(Squeezed(run.output).find(Squeezed(c.said)), std::string::npos) << c.value << ":\n"
                                                                                  << run.output;
    }
    const CommandRun line = configure("KORVANE_ROM_SHA1", digest + "  big.z64, " + digest + " *big.z64");
    EXPECT_EQ(line.status, 0) << line.output;
    EXPECT_NE(line.output.find("took the digest " + digest), std::string::npos) << line.output;
    EXPECT_NE(line.output.find(std::string(kLowerDigest) + "," + kLowerDigest + "\n"), std::string::npos)
        << line.output;
    for (const std::string& value :
         {"xx=" + digest, "es=" + digest.substr(1), std::string("es"), "es=" + digest + " " + digest}) {
        const CommandRun run = configure("KORVANE_LANGUAGE_ROM_SHA1", value);
        EXPECT_NE(run.status, 0) << value << ":\n" << run.output;
        EXPECT_NE(run.output.find("KORVANE_LANGUAGE_ROM_SHA1"), std::string::npos) << run.output;
    }
    const CommandRun pairs = configure("KORVANE_LANGUAGE_ROM_SHA1", "es=" + digest + ", jp=" + digest);
    EXPECT_EQ(pairs.status, 0) << pairs.output;
    EXPECT_NE(pairs.output.find("es=" + std::string(kLowerDigest) + ",jp=" + kLowerDigest), std::string::npos)
        << pairs.output;
}

// Without HOME (a service, a container, env -i) scripts/run says what to set in its own lines, all
// of them before the set-up, and its usage still comes; the shell's "HOME: unbound variable" ended
// it before either.
TEST_F(Scripts, WithoutHomeTheRunSaysWhatToSet) {
    const std::string dataLine =
        "[run] error: neither HOME nor XDG_DATA_HOME is set: set KIT_HOME to the folder "
        "for the settings and saves.\n";
    const std::string depsLine =
        "[setup] error: neither HOME nor XDG_CACHE_HOME is set: set KORVANE_DEPS_DIR to "
        "the folder for SDL3 and Dear ImGui.\n";
    const CommandRun help = Run(kNoHome, "--help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_EQ(help.output.rfind("Usage: scripts/run", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("(now: none: set KIT_HOME)"), std::string::npos) << help.output;

    const struct {
        std::string environment;
        int status;
        std::string output;
    } cases[] = {
        {kNoHome, 1, dataLine + depsLine},
        {std::string(kNoHome) + " KIT_HOME=/chosen/data", 1, depsLine},
        {std::string(kNoHome) + " KORVANE_DEPS_DIR=/chosen/deps", 1, dataLine},
        {std::string(kNoHome) + " KIT_HOME=/chosen/data KORVANE_DEPS_DIR=/chosen/deps", 3, "setup ran\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Run(c.environment, "image.z64");
        EXPECT_EQ(run.status, c.status) << c.environment << ":\n" << run.output;
        EXPECT_EQ(run.output, c.output) << c.environment;
    }
}

// The other scripts get past their shared start without HOME too: each prints its usage for --help,
// the set-up names the variable it lacks before it installs anything, and the rest reach the set-up.
TEST_F(Scripts, WithoutHomeEveryScriptStartsOrSaysWhatToSet) {
    for (const char* name : {"test", "bench", "fuzz"}) {
        CopyScript(name);
    }
    mClone.Write("tests/fuzz/CMakeLists.txt", "");
    const struct {
        const char* script;
        const char* usage;
    } helps[] = {
        {"run", "Usage: scripts/run"},
        {"test", "Sets everything up, builds the test tree"},
        {"bench", "Builds the release tree and runs every benchmark."},
        {"fuzz", "Builds the fuzz tree"},
    };
    for (const auto& c : helps) {
        for (const char* argument : {"--help", "-h"}) {
            const CommandRun run = Run(kNoHome, argument, c.script);
            EXPECT_EQ(run.status, 0) << c.script << ":\n" << run.output;
            EXPECT_EQ(run.output.rfind(c.usage, 0), 0u) << c.script << ":\n" << run.output;
            EXPECT_EQ(run.output.find("setup ran"), std::string::npos) << c.script << ":\n" << run.output;
        }
    }
    for (const char* name : {"test", "bench", "fuzz"}) {
        const CommandRun run = Run(kNoHome, "", name);
        EXPECT_EQ(run.output, "setup ran\n") << name;
        EXPECT_EQ(run.status, 3) << name;
    }

    // The real set-up, with no command at hand but those its start needs: should it go on past its
    // start, it installs nothing.
    CopyScript("setup");
    fs::create_directories(mClone / "bare");
    for (const char* command : {"bash", "dirname", "sed"}) {
        fs::create_symlink(fs::path("/usr/bin") / command, mClone / "bare" / command);
    }
    const std::string bare = std::string(kNoHome) + " PATH=" + Quoted((mClone / "bare").native());
    const CommandRun help = Run(bare, "--help", "setup");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_EQ(help.output.rfind("Installs what Korvane builds with, once.", 0), 0u) << help.output;
    const CommandRun setup = Run(bare, "", "setup");
    EXPECT_EQ(setup.status, 1) << setup.output;
    EXPECT_EQ(setup.output,
              "[setup] error: neither HOME nor XDG_CACHE_HOME is set: set KORVANE_DEPS_DIR to the "
              "folder for SDL3 and Dear ImGui.\n");
}

// The program run by scripts/run keeps its data outside the clone: without KIT_HOME in the
// user's data folder, with an earlier run's saves brought in from the build tree; a KIT_HOME the
// user set is the program's as it stands. A stand-in cmake "builds" a program that prints its
// KIT_HOME.
TEST_F(Scripts, TheProgramGetsADataFolderOutsideTheClone) {
    const std::string path = StandInBuild("KIT_HOME");
    mClone.Write("build/release/saves/korvane.flash", "an earlier run's");
    TempDir home;

    const CommandRun first = Run("-u KIT_HOME -u XDG_DATA_HOME " + path + " HOME=" + Quoted(home.Path().native()), "");
    const fs::path data = home / ".local/share/korvane";
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("[run] Copied saves from " + (mClone / "build/release").native()), std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("\nKIT_HOME=" + data.native() + "\n"), std::string::npos) << first.output;
    EXPECT_EQ(home.Read(".local/share/korvane/saves/korvane.flash"), "an earlier run's");

    TempDir chosen;
    const CommandRun given = Run(path + " KIT_HOME=" + Quoted(chosen.Path().native()), "");
    EXPECT_EQ(given.output, "KIT_HOME=" + chosen.Path().native() + "\n");
    EXPECT_TRUE(fs::is_empty(chosen.Path())) << "the user's folder takes nothing";
}

// The program learns the command that started it, as it was typed and with the KIT_HOME the user
// gave, for the texts that tell the user to start it by hand (a launcher without a file chooser): a
// bare "korvane" would keep the settings and saves of that start in the build tree.
TEST_F(Scripts, TheProgramIsToldTheScriptStartedIt) {
    const std::string path = StandInBuild("PORT_START_COMMAND");
    TempDir home;
    const CommandRun relative = RunCommand("cd " + Quoted(mClone.Path().native()) + " && env -u KIT_HOME " +
                                           "-u XDG_DATA_HOME HOME=" + Quoted(home.Path().native()) + " " +
                                           path + " bash scripts/run image.z64 2>&1");
    EXPECT_EQ(relative.output, "PORT_START_COMMAND=scripts/run\n");
    const fs::path data = home / "chosen data";
    const CommandRun given = Run(path + " KIT_HOME=" + Quoted(data.native()), "image.z64");
    EXPECT_EQ(given.output, "PORT_START_COMMAND=KIT_HOME=" + (home / "chosen\\ data").native() + " " +
                                (mClone / "scripts/run").native() + "\n");
}

// What an earlier run kept in the build tree comes into the data folder once, with its times, and
// the originals stay; a data folder with saves of its own is left alone.
TEST_F(Scripts, TheBuildTreesSavesAreCarriedIntoTheDataFolderOnce) {
    TempDir old;
    old.Write("saves/korvane.flash", "flash");
    old.Write("saves/korvane.flash.backups/1-0.bak", "older");
    old.Write("korvane.cfg.json", "{}");
    old.Write("imgui.ini", "[Window]");
    old.Write("shaders.txt", "rebuilt by the program");
    const fs::file_time_type played = fs::file_time_type::clock::now() - std::chrono::hours(24 * 90);
    fs::last_write_time(old / "saves/korvane.flash", played);
    TempDir data;
    const fs::path home = data / "korvane";
    const std::string carry = "bash -c '. \"$0\"; carry_over_data_folder \"$1\" \"$2\"' " +
                              Quoted((mClone / "scripts/common.sh").native()) + " " + Quoted(old.Path().native()) +
                              " " + Quoted(home.native()) + " 2>&1";

    const CommandRun first = RunCommand(carry);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output, "[run] Copied korvane.cfg.json imgui.ini saves from " + old.Path().native() +
                                ", where an earlier run kept them, into the data folder " + home.native() +
                                "; the originals stay where they were (removing the build tree removes them).\n");
    EXPECT_EQ(data.Read("korvane/saves/korvane.flash"), "flash");
    EXPECT_EQ(data.Read("korvane/saves/korvane.flash.backups/1-0.bak"), "older");
    EXPECT_EQ(data.Read("korvane/korvane.cfg.json"), "{}");
    EXPECT_EQ(fs::last_write_time(home / "saves/korvane.flash"), played);
    EXPECT_FALSE(fs::exists(home / "shaders.txt")) << "only what the player would miss";
    EXPECT_EQ(old.Read("saves/korvane.flash"), "flash") << "the original stays";

    // Once: a save the player removed since is not brought back from the old place.
    fs::remove_all(home / "saves");
    const CommandRun second = RunCommand(carry);
    EXPECT_EQ(second.output, "");
    EXPECT_FALSE(fs::exists(home / "saves"));

    // A data folder with saves of its own takes nothing, even on its first carry-over.
    TempDir other;
    other.Write("saves/korvane.flash", "its own");
    const CommandRun kept = RunCommand("bash -c '. \"$0\"; carry_over_data_folder \"$1\" \"$2\"' " +
                                       Quoted((mClone / "scripts/common.sh").native()) + " " +
                                       Quoted(old.Path().native()) + " " + Quoted(other.Path().native()) + " 2>&1");
    EXPECT_EQ(kept.output, "");
    EXPECT_EQ(other.Read("saves/korvane.flash"), "its own");

    // An empty saves folder, which a start of the launcher makes, takes the old saves all the same.
    TempDir fresh;
    fs::create_directories(fresh / "saves/korvane.flash.backups");
    const CommandRun empty = RunCommand("bash -c '. \"$0\"; carry_over_data_folder \"$1\" \"$2\"' " +
                                        Quoted((mClone / "scripts/common.sh").native()) + " " +
                                        Quoted(old.Path().native()) + " " + Quoted(fresh.Path().native()) + " 2>&1");
    EXPECT_EQ(empty.status, 0) << empty.output;
    EXPECT_EQ(fresh.Read("saves/korvane.flash"), "flash") << empty.output;
    EXPECT_FALSE(fs::exists(other / "korvane.cfg.json"));
}

} // namespace
