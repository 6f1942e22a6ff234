/*
 * Guards an action's start and stop hooks so that each runs only on a real change of state.
 */
#include "kit/core/Action.h"

namespace Kit {

Action::Action(const std::shared_ptr<Tickable>& tickable) : mTickable(tickable) {}

Action::~Action() = default;

bool Action::Start(bool force) {
    if (mStarted) {
        return true;
    }
    if (!CanStart() && !force) {
        return false;
    }
    // Set before the hook, so a nested Start inside OnStart returns at once.
    mStarted = true;
    OnStart(force);
    return true;
}

bool Action::Stop(bool force) {
    if (!mStarted) {
        return true;
    }
    if (!CanStop() && !force) {
        return false;
    }
    mStarted = false;
    OnStop(force);
    return true;
}

bool Action::RunIfStarted() {
    return mStarted ? Run() : false;
}

} // namespace Kit
