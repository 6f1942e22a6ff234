#include "support/LogCapture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace KorvaneTest {

LogCapture::LogCapture()
    : mStream(std::make_shared<std::ostringstream>()), mPrevious(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*mStream);
    auto logger = std::make_shared<spdlog::logger>("korvane-test-capture", std::move(sink));
    logger->set_level(spdlog::level::trace);
    logger->set_pattern("%l|%@|%!|%v");
    spdlog::set_default_logger(std::move(logger));
}

LogCapture::~LogCapture() {
    // The capture logger is released before the stream it writes into.
    spdlog::set_default_logger(mPrevious);
}

} // namespace KorvaneTest
