#pragma once

#include <spdlog/spdlog.h>

namespace Kit::Detail {

// Source locations read relative to the project (src/kit/...). The build's prefix map takes the
// machine's folder off absolute paths; a compiler cache with a base folder hands the compiler paths
// relative to the build tree instead, whose leading "../" steps are skipped here.
constexpr const char* ProjectRelativeFile(const char* file) {
    for (;;) {
        if (file[0] == '.' && file[1] == '/') {
            file += 2;
        } else if (file[0] == '.' && file[1] == '.' && file[2] == '/') {
            file += 3;
        } else {
            return file;
        }
    }
}

} // namespace Kit::Detail

// Every log call of the kit goes to the default logger with its level and source location (for the
// "%@" of the pattern). The level is checked before the arguments are evaluated or anything is
// formatted, and a call made while there is no default logger (after shutdown) does nothing.
#define KIT_LOG_AT(level, ...)                                                                               \
    do {                                                                                                     \
        if (::spdlog::logger* kitLogger_ = ::spdlog::default_logger_raw();                                   \
            kitLogger_ != nullptr && kitLogger_->should_log(level)) {                                        \
            kitLogger_->log(::spdlog::source_loc{::Kit::Detail::ProjectRelativeFile(__FILE__), __LINE__,     \
                                                 static_cast<const char*>(__FUNCTION__)},                    \
                            level, __VA_ARGS__);                                                             \
        }                                                                                                    \
    } while (false)

#define KIT_LOG_TRACE(...) KIT_LOG_AT(::spdlog::level::trace, __VA_ARGS__)
#define KIT_LOG_DEBUG(...) KIT_LOG_AT(::spdlog::level::debug, __VA_ARGS__)
#define KIT_LOG_INFO(...) KIT_LOG_AT(::spdlog::level::info, __VA_ARGS__)
#define KIT_LOG_WARN(...) KIT_LOG_AT(::spdlog::level::warn, __VA_ARGS__)
#define KIT_LOG_ERROR(...) KIT_LOG_AT(::spdlog::level::err, __VA_ARGS__)
#define KIT_LOG_CRITICAL(...) KIT_LOG_AT(::spdlog::level::critical, __VA_ARGS__)
