#pragma once

#include "orro/interpreter/DisplayCommand.h"

#include <utility>
#include <vector>

namespace Orro {

// The commands that opened each level of the running list, then the current command.
using CallPath = std::vector<const DisplayCommand*>;

// The graphics debugger's state, shared by the render window, the interpreter and the debugger
// window. The run loop asks it about every command it accepts.
class GfxDebugger {
  public:
    bool IsDebugging() const { return mDebugging; }
    void SetDebugging(bool debugging) { mDebugging = debugging; }

    // True when the path equals the stored breakpoint element by element; two empty paths are equal.
    bool HasBreakpoint(const CallPath& path) const { return path == mBreakpoint; }
    void SetBreakpoint(CallPath path) { mBreakpoint = std::move(path); }
    const CallPath& GetBreakpoint() const { return mBreakpoint; }

  private:
    bool mDebugging = false;
    CallPath mBreakpoint;
};

} // namespace Orro
