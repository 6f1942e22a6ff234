#pragma once

#include "kit/core/Component.h"
#include "orro/interpreter/DisplayCommand.h"

#include <vector>

namespace Orro {

// The commands that opened each level of the running list, then the current command.
using CallPath = std::vector<const DisplayCommand*>;

// The break state shared by the render window, the interpreter and the debugger window. While a
// break is active the interpreter stops every frame before the command at the break path, so the
// picture shows the frame as it stood just before it. Main thread only.
class GfxDebugger : public Kit::Component {
  public:
    GfxDebugger();
    ~GfxDebugger() override;

    // Back to whole frames; the break path is kept for the next break.
    void Resume();
    const DisplayCommand* GetRecordedList() const { return mRecordedList; }
    const CallPath& GetBreakPath() const { return mBreakPath; }
    void SetBreakPath(const CallPath& path);
    void RequestBreak() { mBreakRequested = true; }
    bool IsBreakActive() const { return mBreakActive; }
    bool IsBreakRequested() const { return mBreakRequested; }
    // Starts the break on the list about to run, with the break point on its first command.
    void BeginBreak(const DisplayCommand* list);
    // Same length and the same address at every position; two empty paths match. Stops at the
    // first difference, as it runs once per command during a break.
    bool MatchesBreakPath(const CallPath& path) const;

  private:
    bool mBreakActive = false;
    bool mBreakRequested = false;
    const DisplayCommand* mRecordedList = nullptr;
    CallPath mBreakPath;
};

} // namespace Orro
