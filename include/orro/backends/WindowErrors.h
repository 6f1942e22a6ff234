#pragma once

#include <stdexcept>

namespace Orro {

// The window could not be opened at all (no display, no video driver): nothing can be drawn, so the
// program's start-up ends with the reason, which is the window system's own text.
class WindowOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace Orro
