#pragma once

#include <exception>
#include <string>
#include <utility>

namespace prism {

// Parse and evaluation errors; the message usually names the offending text.
class SyntaxError : public std::exception {
  public:
    explicit SyntaxError(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

  private:
    std::string mMessage;
};

// Errors with a fixed text: missing input, a missing include loader, indexes out of range.
class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(const char* message) noexcept : mMessage(message) {}
    const char* what() const noexcept override { return mMessage; }

  private:
    const char* mMessage;
};

} // namespace prism
