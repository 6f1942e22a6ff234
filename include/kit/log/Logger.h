#pragma once

#include "kit/core/Component.h"

#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace Kit {

// Sets up the process's logging: one asynchronous logger named after the application, writing
// warnings and errors to the console and everything from info up to a rotating log file, installed
// as the default logger. Log through the macros of kit/log/Log.h. Destroying the component shuts
// logging down for the process, so the Context releases it after every other component.
class Logger : public Component {
  public:
    Logger(const std::string& appName, const std::string& logFilePath);
    ~Logger() override;

    // Empty until OnInit has succeeded, and again after Shutdown.
    std::shared_ptr<spdlog::logger> GetLogger() const { return mLogger; }

    // Writes every queued line, ends the worker and shuts logging down for the process, as the
    // destructor does; for a process that ends without destructors. Nothing when this logger did
    // not set logging up.
    void Shutdown();

  protected:
    void OnInit(const nlohmann::json& initJson) override;

  private:
    std::string mAppName;
    std::string mLogFilePath;
    std::shared_ptr<spdlog::logger> mLogger;
};

} // namespace Kit
