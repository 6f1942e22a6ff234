#pragma once

#include "kit/core/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Kit {

using EventHandlerFunction = std::function<bool(int eventId, std::uint64_t userData)>;
using EventHandlerPointer = bool (*)(int eventId, std::uint64_t userData);
// Nothing, a function object, or a plain function pointer.
using EventHandler = std::variant<std::monostate, EventHandlerFunction, EventHandlerPointer>;

// An action bound to one event id. It runs its handler with the event id and its user data, or,
// without a handler, forwards the event to its tickable component's OnEvent.
class EventAction : public Action {
  public:
    EventAction(int eventId, const std::shared_ptr<Tickable>& tickable);
    EventAction(int eventId, const std::shared_ptr<Tickable>& tickable, EventHandlerFunction handler,
                std::uint64_t userData);
    EventAction(int eventId, const std::shared_ptr<Tickable>& tickable, EventHandlerPointer handler,
                std::uint64_t userData);
    ~EventAction() override;

    int GetEventId() const { return mEventId; }

    // An empty function or a null pointer clears the handler; clearing always resets the user data to 0.
    void SetHandler(EventHandlerFunction handler, std::uint64_t userData = 0);
    void SetHandler(EventHandlerPointer handler, std::uint64_t userData = 0);
    // Throws std::bad_variant_access for a value that holds no alternative at all.
    void SetHandler(const EventHandler& handler, std::uint64_t userData);
    void ClearHandler();

    bool HasHandler() const { return !std::holds_alternative<std::monostate>(mHandler); }
    bool HasFunctionHandler() const { return std::holds_alternative<EventHandlerFunction>(mHandler); }
    bool HasPointerHandler() const;
    const EventHandler& GetHandler() const { return mHandler; }
    std::uint64_t GetUserData() const { return mUserData; }
    EventAction& SetUserData(std::uint64_t userData);

    // A function handler that holds no target throws std::bad_function_call. Without a handler:
    // the tickable component's OnEvent, or true when the tickable is gone or is no component.
    bool Run() override;

  private:
    int mEventId;
    EventHandler mHandler;
    std::uint64_t mUserData = 0;
};

// The action list of a tickable, with an index from event id to the event actions of that id in the
// order they run. An action starts when it enters the list and stops when it leaves. The list itself
// keeps event actions first, ascending by event id, and everything else after them in arrival order.
class EventActionList : public ActionList {
  public:
    using ActionVector = std::vector<std::shared_ptr<Action>>;

    EventActionList() = default;
    ~EventActionList() override = default;

    // The actions of one event in running order, or null when the id has none.
    const ActionVector* GetEventActions(int eventId) const;
    const std::unordered_map<int, ActionVector>& GetIndex() const { return mIndex; }

  protected:
    void Added(PartPtr part, bool forced) override;
    void Removed(PartPtr part, bool forced) override;

  private:
    std::unordered_map<int, ActionVector> mIndex;
};

} // namespace Kit
