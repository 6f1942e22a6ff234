/*
 * Holds the started state of a tickable and runs its actions for events. Start and Stop ask
 * CanStart or CanStop first and can be forced past a refusal. HandleEvent and HandleEvents do
 * nothing unless started; they collect actions from the index and hand them to RunAll.
 */
#include "kit/core/Tickable.h"

#include "kit/core/Component.h"
#include "kit/log/Log.h"

#include <algorithm>
#include <utility>

namespace Kit {

Tickable::Tickable(bool started) : mStarted(started) {}

Tickable::Tickable(bool started, const std::vector<std::shared_ptr<Action>>& actions) : mStarted(started) {
    for (const std::shared_ptr<Action>& action : actions) {
        mActions.Add(action, false);
    }
}

Tickable::~Tickable() = default;

bool Tickable::Start(bool force) {
    if (mStarted) {
        return true;
    }
    const bool allowed = CanStart();
    if (!allowed && !force) {
        return false;
    }
    // Forced means that a refusal was overridden. Start(true) with CanStart agreeing is an
    // ordinary start and logs no warning.
    const bool forced = force && !allowed;
    // Set before OnStart, so a nested Start returns at once and events are already accepted inside
    // the hook.
    mStarted = true;
    OnStart(forced);
    if (forced) {
        WarnForced("Start");
    }
    return true;
}

bool Tickable::Stop(bool force) {
    if (!mStarted) {
        return true;
    }
    const bool allowed = CanStop();
    if (!allowed && !force) {
        return false;
    }
    const bool forced = force && !allowed;
    // Cleared before OnStop, so HandleEvent already turns events away while the hook runs.
    mStarted = false;
    OnStop(forced);
    if (forced) {
        WarnForced("Stop");
    }
    return true;
}

void Tickable::WarnForced(const char* what) const {
    // The log location names the operation that was forced, not this helper.
    const spdlog::source_loc location{Detail::ProjectRelativeFile(__FILE__), __LINE__, what};
    spdlog::logger* logger = spdlog::default_logger_raw();
    if (logger == nullptr || !logger->should_log(spdlog::level::warn)) {
        return;
    }
    if (const auto* component = dynamic_cast<const Component*>(this)) {
        logger->log(location, spdlog::level::warn, "Forcing {} on Component {}", what, component->ToString());
    } else {
        logger->log(location, spdlog::level::warn, "Forcing {} on unnamed Tickable", what);
    }
}

bool Tickable::HandleEvent(int eventId) {
    if (!mStarted) {
        return false;
    }
    const EventActionList::ActionVector* indexed = mActions.GetEventActions(eventId);
    if (indexed == nullptr) {
        return false;
    }
    return RunAll(*indexed);
}

bool Tickable::HandleEvents(const std::vector<int>& eventIds) {
    if (!mStarted) {
        return false;
    }
    std::vector<std::shared_ptr<Action>> actions;
    for (auto it = eventIds.begin(); it != eventIds.end(); ++it) {
        // Looks for the same id earlier in the list and skips repeats: {3, 5, 3} runs the actions
        // of 3, then those of 5, once each.
        if (std::find(eventIds.begin(), it, *it) != it) {
            continue;
        }
        if (const EventActionList::ActionVector* indexed = mActions.GetEventActions(*it)) {
            actions.insert(actions.end(), indexed->begin(), indexed->end());
        }
    }
    return RunAll(std::move(actions));
}

// Takes the vector by value, so actions may add or remove others while it is walked. It does not
// stop at the first success; the answer is true if at least one action returned true.
bool Tickable::RunAll(std::vector<std::shared_ptr<Action>> actions) {
    bool answer = false;
    for (const std::shared_ptr<Action>& action : actions) {
        if (action && action->RunIfStarted()) {
            answer = true;
        }
    }
    return answer;
}

} // namespace Kit
