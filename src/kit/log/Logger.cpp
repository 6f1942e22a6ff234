#include "kit/log/Logger.h"

#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Kit {
namespace {

constexpr std::size_t kQueueSize = 8192;
constexpr std::size_t kWorkerThreads = 1;
constexpr std::size_t kMaxFileSize = 10 * 1024 * 1024;
constexpr std::size_t kMaxFiles = 10;
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%@] [%l] %v";

// The logging library opens its file by name and would wait there on a FIFO without a reader; a
// device or a folder is no log either, nor what stands there and cannot be opened at all (a loop of
// links, a link into a folder that is not there, a file the user may not write), on which the
// library would only throw. Such a thing is said in one line and left as it is, and the log goes to
// the terminal only. Where nothing stands yet, the library makes the file and its folder or says
// why it cannot.
bool LogFileUsable(const std::string& path) {
    RegularFileRead found;
    const int fd = OpenRegularFileForWriting(path, /*truncate=*/false, found);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    struct stat status {};
    if (found.status == RegularFileStatus::CannotOpen && ::lstat(path.c_str(), &status) != 0) {
        return true;
    }
    std::cout << "The log file " << path << " " << found.Clause()
              << ": the log goes to the terminal only until it is moved away" << std::endl;
    return false;
}

} // namespace

Logger::Logger(const std::string& appName, const std::string& logFilePath)
    : Component("Logger", nullptr), mAppName(appName), mLogFilePath(logFilePath) {}

Logger::~Logger() {
    KIT_LOG_TRACE("destruct logger");
    Shutdown();
}

void Logger::Shutdown() {
    // Only the logger that set logging up takes it down: one that never got that far (its file
    // could not be opened, or its name was taken) must not end another logger's output.
    if (mLogger && spdlog::default_logger_raw() != nullptr) {
        // Drops every logger and releases the worker pool; the worker writes what is queued first
        // and is joined, so every line is in the file when this returns.
        spdlog::shutdown();
    }
    mLogger.reset();
}

void Logger::OnInit(const nlohmann::json&) {
    try {
        // Everything is built and registered before the global worker pool is replaced, so a
        // failure leaves a logger that is already running untouched.
        auto pool = std::make_shared<spdlog::details::thread_pool>(kQueueSize, kWorkerThreads);
        // The terminal gets what the user must see; the file also what happened on the way.
        auto consoleSink =
            std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic);
        consoleSink->set_level(spdlog::level::warn);
        std::vector<spdlog::sink_ptr> sinks{consoleSink};
        if (LogFileUsable(mLogFilePath)) {
            auto fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(mLogFilePath, kMaxFileSize,
                                                                                   kMaxFiles, false);
            fileSink->set_level(spdlog::level::info);
            sinks.push_back(std::move(fileSink));
        }
        auto logger = std::make_shared<spdlog::async_logger>(mAppName, sinks.begin(), sinks.end(), pool,
                                                             spdlog::async_overflow_policy::block);
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
        logger->set_pattern(kPattern, spdlog::pattern_time_type::local);
        spdlog::register_logger(logger);
        spdlog::details::registry::instance().set_tp(std::move(pool));
        spdlog::set_default_logger(logger);
        mLogger = std::move(logger);
    } catch (const spdlog::spdlog_ex& e) {
        std::cout << "Log initialization failed: " << e.what() << std::endl;
        throw;
    }
}

} // namespace Kit
