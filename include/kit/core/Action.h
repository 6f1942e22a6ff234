#pragma once

#include "kit/core/ComponentList.h"
#include "kit/core/Part.h"

#include <memory>

namespace Kit {

class Tickable;

// A unit of work that belongs to a tickable and runs when the tickable dispatches an event to it.
// It has its own start/stop state: only a started action runs. It refers to its tickable weakly,
// so a tickable is never kept alive by its own actions.
class Action : public Part {
  public:
    // The tickable may be empty.
    explicit Action(const std::shared_ptr<Tickable>& tickable);
    ~Action() override;

    // Both return true when the state already holds or the change is made; false only when the check
    // refused and the call was not forced. The hooks receive `force` as given.
    bool Start(bool force = false);
    bool Stop(bool force = false);
    bool IsStarted() const { return mStarted; }

    // Run when started, otherwise false without running.
    bool RunIfStarted();
    // Empty once the tickable is gone.
    std::shared_ptr<Tickable> GetTickable() const { return mTickable.lock(); }

    virtual bool CanStart() { return true; }
    virtual bool CanStop() { return true; }
    virtual bool Run() = 0;

  protected:
    virtual void OnStart(bool /*force*/) {}
    virtual void OnStop(bool /*force*/) {}

  private:
    std::weak_ptr<Tickable> mTickable;
    bool mStarted = false;
};

// The actions a tickable owns. Nothing beyond the part list itself.
class ActionList : public PartList<Action, std::shared_ptr<Action>> {
  public:
    ActionList() = default;
    ~ActionList() override = default;
};

} // namespace Kit
