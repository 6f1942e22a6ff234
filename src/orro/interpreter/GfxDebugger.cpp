/*
 * Keeps a break's recorded list, its flags and the call path to compare against; beginning a break
 * cuts the path to that one list, and resuming leaves the path as it was.
 */
#include "orro/interpreter/GfxDebugger.h"

namespace Orro {

GfxDebugger::GfxDebugger() : Kit::Component("GfxDebugger") {
    // Nothing to set up: usable as soon as it exists.
    MarkInitialized();
}

GfxDebugger::~GfxDebugger() = default;

void GfxDebugger::Resume() {
    mBreakActive = false;
    mBreakRequested = false;
    mRecordedList = nullptr;
}

void GfxDebugger::SetBreakPath(const CallPath& path) {
    mBreakPath = path;
}

void GfxDebugger::BeginBreak(const DisplayCommand* list) {
    mRecordedList = list;
    mBreakActive = true;
    mBreakRequested = false;
    mBreakPath.assign(1, list);
}

bool GfxDebugger::MatchesBreakPath(const CallPath& path) const {
    // Two empty paths match; a path that is only a prefix of the other does not.
    if (path.size() != mBreakPath.size()) {
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != mBreakPath[i]) {
            return false;
        }
    }
    return true;
}

} // namespace Orro
