/*
 * Checks the logger component from Init to shutdown: which spdlog logger it installs, what reaches
 * the terminal and the file, and what happens when the file or the name cannot be used. Init makes
 * its logger the process-wide default, which the KIT_LOG macros write to, so the tests share that
 * state and end their logger before they finish. Lines are queued and written asynchronously; a
 * test therefore resets or shuts down the logger before it reads the file or the captured output.
 */
#include "kit/log/Logger.h"
#include "kit/log/Log.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A closing newline adds no empty entry, so back() is the last logged line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "[2024-05-01 12:34:56.789] [tests/kit/log/LoggerTest.cpp:42] [warning] message"
bool IsPatternLine(const std::string& line, const std::string& level, const std::string& message) {
    // A 'd' stands for one digit and other characters must match as they are. This works because
    // the path in the stamp has no 'd' of its own.
    const std::string stamp = "[dddd-dd-dd dd:dd:dd.ddd] [tests/kit/log/LoggerTest.cpp:";
    if (line.size() < stamp.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        if (stamp[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) == 0 : line[i] != stamp[i]) {
            return false;
        }
    }
    std::size_t end = stamp.size();
    // The source line number may have any length but needs at least one digit, so edits to this
    // file do not break the check.
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) {
        ++end;
    }
    // The rest is compared whole, so extra text after the message fails too.
    return end > stamp.size() && line.substr(end) == "] [" + level + "] " + message;
}

int sEvaluations = 0;
// The count shows whether a log macro evaluated its argument.
int Counted() {
    return ++sEvaluations;
}

} // namespace

TEST(Logger, IsSetUpAsTheAsynchronousDefaultLogger) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "logs/korvane.log").string();
    auto logger = std::make_shared<Kit::Logger>("Korvane", path);
    EXPECT_EQ(logger->GetName(), "Logger");
    // There is no logger until Init has run.
    EXPECT_EQ(logger->GetLogger(), nullptr);
    logger->Init(nlohmann::json::object());

    const std::shared_ptr<spdlog::logger> log = logger->GetLogger();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(spdlog::default_logger(), log);
    EXPECT_EQ(spdlog::get("Korvane"), log);
    EXPECT_NE(std::dynamic_pointer_cast<spdlog::async_logger>(log), nullptr);
    EXPECT_EQ(log->name(), "Korvane");
    EXPECT_EQ(log->level(), spdlog::level::info);
    EXPECT_EQ(log->flush_level(), spdlog::level::info);
    // The terminal comes first and takes warnings and above, the file second and takes information
    // too.
    ASSERT_EQ(log->sinks().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<spdlog::sinks::stdout_color_sink_mt>(log->sinks()[0]), nullptr);
    EXPECT_EQ(log->sinks()[0]->level(), spdlog::level::warn);
    auto file = std::dynamic_pointer_cast<spdlog::sinks::rotating_file_sink_mt>(log->sinks()[1]);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filename(), path);
    EXPECT_EQ(file->level(), spdlog::level::info);

    logger.reset();
    // Ending the component also removes the default logger, although the local log still holds the
    // object.
    EXPECT_EQ(spdlog::default_logger_raw(), nullptr);
    KIT_LOG_ERROR("after shutdown {}", 1); // no default logger: nothing happens
}

TEST(Logger, WritesWarningsToConsoleAndAppendsInformationToo) {
    KorvaneTest::TempDir dir;
    // The old line must still be there afterwards, which shows that the file is appended to.
    dir.Write("logs/korvane.log", "from the last run\n");
    auto logger = std::make_shared<Kit::Logger>("Korvane", (dir / "logs/korvane.log").string());
    logger->Init(nlohmann::json::object());

    testing::internal::CaptureStdout();
    KIT_LOG_INFO("noted {}", 1);
    KIT_LOG_WARN("hello {}", 42);
    KIT_LOG_ERROR("failed: {}", "disk");
    KIT_LOG_DEBUG("not written");
    logger.reset(); // shutdown writes what is queued
    const std::string console = testing::internal::GetCapturedStdout();

    const std::vector<std::string> file = Lines(dir.Read("logs/korvane.log"));
    // One old line and three new ones; the debug line is below the logger's level.
    ASSERT_EQ(file.size(), 4u) << dir.Read("logs/korvane.log");
    EXPECT_EQ(file[0], "from the last run");
    EXPECT_TRUE(IsPatternLine(file[1], "info", "noted 1")) << file[1];
    EXPECT_TRUE(IsPatternLine(file[2], "warning", "hello 42")) << file[2];
    EXPECT_TRUE(IsPatternLine(file[3], "error", "failed: disk")) << file[3];
    // The terminal gets the same formatted text as the file, without the information line.
    EXPECT_EQ(Lines(console), (std::vector<std::string>{file[2], file[3]}));
}

// A process that ends with _exit runs no destructor: Shutdown is its way to have every line written.
TEST(LoggerDeathTest, ShutdownWritesTheLastLinesBeforeAnExitWithoutDestructors) {
    // The child forks without running the test again, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "korvane.log").string();
    EXPECT_EXIT(
        {
            auto logger = std::make_shared<Kit::Logger>("Korvane", path);
            logger->Init(nlohmann::json::object());
            for (int i = 0; i < 200; ++i) {
                // Many queued lines make it show if some are lost at the exit: 200 here and one
                // error give the 201 expected below.
                KIT_LOG_INFO("line {}", i);
            }
            KIT_LOG_ERROR("last words");
            logger->Shutdown();
            // Logging is shut down for the process.
            ::_exit(spdlog::default_logger_raw() == nullptr && logger->GetLogger() == nullptr ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    const std::vector<std::string> file = Lines(dir.Read("korvane.log"));
    ASSERT_EQ(file.size(), 201u);
    EXPECT_TRUE(IsPatternLine(file.back(), "error", "last words")) << file.back();
}

TEST(Logger, DroppedLevelsAreNotFormatted) {
    KorvaneTest::TempDir dir;
    auto logger = std::make_shared<Kit::Logger>("Korvane", (dir / "korvane.log").string());
    logger->Init(nlohmann::json::object());
    sEvaluations = 0;
    // Both calls lie below the info level, so the macro must not even evaluate the argument.
    KIT_LOG_DEBUG("{}", Counted());
    KIT_LOG_TRACE("{}", Counted());
    EXPECT_EQ(sEvaluations, 0);
    testing::internal::CaptureStdout();
    KIT_LOG_WARN("{}", Counted());
    logger.reset();
    testing::internal::GetCapturedStdout();
    // Exactly one: the warning evaluates its argument, and does so once.
    EXPECT_EQ(sEvaluations, 1);
}

TEST(Logger, AFileThatCannotBeOpenedFailsInit) {
    KorvaneTest::TempDir dir;
    // A regular file stands where a parent folder is needed, so the log's folder cannot be
    // created.
    dir.Write("blocker", "a file where the log folder should be");
    auto logger = std::make_shared<Kit::Logger>("Korvane", (dir / "blocker/logs/korvane.log").string());
    // Earlier tests may have left no default logger, so the pointer is compared with this one and
    // not with a fixed value.
    spdlog::logger* before = spdlog::default_logger_raw();

    testing::internal::CaptureStdout();
    EXPECT_THROW(logger->Init(nlohmann::json::object()), spdlog::spdlog_ex);
    const std::string console = testing::internal::GetCapturedStdout();
    // The reason is printed to the terminal as well as thrown.
    EXPECT_EQ(console.rfind("Log initialization failed: ", 0), 0u) << console;
    EXPECT_EQ(console.back(), '\n');
    EXPECT_FALSE(logger->IsInitialized());
    EXPECT_EQ(logger->GetLogger(), nullptr);
    EXPECT_EQ(spdlog::default_logger_raw(), before);

    // A component whose Init failed owns no logging, so its end must leave the default logger as
    // it was.
    logger.reset();
    EXPECT_EQ(spdlog::default_logger_raw(), before);
}

// A FIFO (which the logging library would wait on for ever), a link to a device, a folder, or what
// cannot be opened at all (a loop of links, a link into a missing folder, a file the user may not
// write, on which the library would throw) where the log file belongs is said in one line and left
// as it is; the log goes on, to the terminal.
TEST(Logger, ALogFileThatIsNoFileIsRefusedAtOnceAndTheLogGoesToTheTerminal) {
    using KorvaneTest::Hostile;
    const KorvaneTest::HostileStartFile row = KorvaneTest::StartFile("logs/korvane.log");
    for (const Hostile kind : KorvaneTest::HostileKindsFor(row)) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        // A new folder for each kind, so nothing is left over from the previous one.
        KorvaneTest::TempDir dir;
        std::filesystem::create_directories(dir / "logs");
        const std::filesystem::path path = dir / row.file;
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, row.bound);
        auto logger = std::make_shared<Kit::Logger>("Korvane", path.string());
        testing::internal::CaptureStdout();
        // Unlike a folder that cannot be created, these cases do not make Init throw.
        logger->Init(nlohmann::json::object());
        KIT_LOG_WARN("still logging");
        logger.reset();
        const std::string console = testing::internal::GetCapturedStdout();
        const std::vector<std::string> lines = Lines(console);
        ASSERT_FALSE(lines.empty());
        // The error matters for the last form of the message alone. A dangling link, for example,
        // gives ENOENT and so "cannot be opened (" with strerror's text for it.
        const int error = kind == Hostile::LinkLoop ? ELOOP : kind == Hostile::DanglingLink ? ENOENT : EACCES;
        const std::string found = kind == Hostile::Folder ? "is a folder"
                                  : kind == Hostile::Fifo || kind == Hostile::LinkToDevice
                                      ? "is not a regular file"
                                      : std::string("cannot be opened (") + std::strerror(error) + ")";
        // The refusal has to be the first line printed, before the warning.
        EXPECT_EQ(lines.front(), "The log file " + path.string() + " " + found +
                                     ": the log goes to the terminal only until it is moved away");
        EXPECT_NE(console.find("still logging"), std::string::npos) << console;
        // Looks at the path again: it must still be the same kind of obstacle, neither replaced
        // nor removed.
        EXPECT_EQ(KorvaneTest::HostileFound(path, row.bound), KorvaneTest::HostileName(kind));
    }
}

TEST(Logger, ASecondLoggerOfTheSameNameFailsWithoutHarmingTheFirst) {
    KorvaneTest::TempDir dir;
    auto first = std::make_shared<Kit::Logger>("Korvane", (dir / "first.log").string());
    first->Init(nlohmann::json::object());

    // The name is already registered with spdlog, so this Init throws even though the file is a
    // different one.
    auto second = std::make_shared<Kit::Logger>("Korvane", (dir / "second.log").string());
    testing::internal::CaptureStdout();
    EXPECT_THROW(second->Init(nlohmann::json::object()), spdlog::spdlog_ex);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Log initialization failed: "), std::string::npos);
    EXPECT_NE(console.find("already exists"), std::string::npos) << console;
    // Ending the failed second logger must not shut down logging, as the first one still uses it.
    second.reset();

    testing::internal::CaptureStdout();
    KIT_LOG_WARN("still here");
    // Writes what is queued, so the file can be read below.
    first.reset();
    testing::internal::GetCapturedStdout();
    // Before it, the second logger's own construction and destruction lines.
    const std::vector<std::string> lines = Lines(dir.Read("first.log"));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(IsPatternLine(lines.back(), "warning", "still here")) << lines.back();
}
