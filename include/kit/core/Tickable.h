#pragma once

#include "kit/core/EventAction.h"

#include <memory>
#include <vector>

namespace Kit {

// Something that can be started and stopped and that owns actions keyed by event id. Dispatching
// an event id to a started tickable runs the started actions registered for that id.
class Tickable : public std::enable_shared_from_this<Tickable> {
  public:
    explicit Tickable(bool started);
    // The actions are added in order, unforced; the list starts each one it accepts.
    Tickable(bool started, const std::vector<std::shared_ptr<Action>>& actions);
    virtual ~Tickable();

    Tickable(const Tickable&) = delete;
    Tickable& operator=(const Tickable&) = delete;

    // True when the state already holds or the change is made; false when the check refused and the
    // call was not forced. Forcing over a refusal is logged as a warning and tells the hook so.
    bool Start(bool force = false);
    bool Stop(bool force = false);
    bool IsStarted() const { return mStarted; }

    EventActionList& GetActions() { return mActions; }
    const EventActionList& GetActions() const { return mActions; }

    // Runs every started action of the event, even after one answered true, and answers whether any
    // did. A stopped tickable answers false and runs nothing. The walk is over a copy, so actions
    // added meanwhile wait for the next dispatch and removed ones (stopped by the removal) are skipped.
    bool HandleEvent(int eventId);
    // As HandleEvent for the actions of all the ids together; an id given twice counts once.
    bool HandleEvents(const std::vector<int>& eventIds);

    virtual bool CanStart() { return true; }
    virtual bool CanStop() { return true; }

  protected:
    // `forced` is true only when the change overrides a refusal of the check.
    virtual void OnStart(bool /*forced*/) {}
    virtual void OnStop(bool /*forced*/) {}

  private:
    void WarnForced(const char* what) const;
    // Takes its own copy: the actions may change the index while they run.
    static bool RunAll(std::vector<std::shared_ptr<Action>> actions);

    bool mStarted;
    EventActionList mActions;
};

} // namespace Kit
