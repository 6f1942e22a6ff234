/*
 * Swaps spdlog's default logger for one that writes into a string stream, and puts the previous
 * one back on destruction. In between, HasLine searches the captured text by level and message.
 */
#include "support/LogCapture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace KorvaneTest {

LogCapture::LogCapture()
    : mStream(std::make_shared<std::ostringstream>()), mPrevious(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*mStream);
    auto logger = std::make_shared<spdlog::logger>("korvane-test-capture", std::move(sink));
    // A new spdlog logger starts at info, which would drop debug and trace lines.
    logger->set_level(spdlog::level::trace);
    logger->set_pattern("%l|%@|%!|%v");
    spdlog::set_default_logger(std::move(logger));
}

bool LogCapture::HasLine(const std::string& level, const std::string& text) const {
    // Lines are "<level>|<file>:<line>|<function>|<message>"; a message may span lines.
    const std::string all = Text();
    const std::string start = level + "|";
    for (std::size_t at = 0; at < all.size();) {
        std::size_t next = all.find('\n', at);
        next = next == std::string::npos ? all.size() : next + 1;
        if (all.compare(at, start.size(), start) == 0) {
            // The two bars after the level close the location and the function: in
            // "info|a.cpp:3|Run|ready" this finds the bar before "ready". The search stops at
            // next, so it doesn't cover a message's later lines.
            const std::size_t message = all.find('|', all.find('|', at + start.size()) + 1);
            if (message < next &&
                all.substr(message + 1, next - message - 1).find(text) != std::string::npos) {
                return true;
            }
        }
        at = next;
    }
    return false;
}

LogCapture::~LogCapture() {
    // The capture logger is released before the stream it writes into.
    spdlog::set_default_logger(mPrevious);
}

} // namespace KorvaneTest
