#pragma once

#include <string>

namespace Kit {

// What the GUI host asks of the command console's window, found in its window table under the
// name "Console": run a line as if the user had typed it, its result shown in the console.
class IConsoleWindow {
  public:
    virtual ~IConsoleWindow() = default;

    virtual void RunCommandLine(const std::string& commandLine) = 0;
};

} // namespace Kit
