#pragma once

#include <memory>
#include <sstream>
#include <string>

namespace spdlog {
class logger;
}

namespace KorvaneTest {

// Installs a synchronous default logger that records every level in memory, one line per message
// as "<level>|<file>:<line>|<function>|<message>", and puts the previous default logger back on
// destruction.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return mStream->str(); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    // Whether a message of the level ("trace", "warning", "error", ...) contains the text.
    bool HasLine(const std::string& level, const std::string& text) const;

  private:
    std::shared_ptr<std::ostringstream> mStream;
    std::shared_ptr<spdlog::logger> mPrevious;
};

} // namespace KorvaneTest
