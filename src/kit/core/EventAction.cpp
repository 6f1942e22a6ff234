/*
 * Runs work bound to an event id and keeps such actions indexed by that id. EventAction::Run
 * prefers a function pointer, then a std::function, and with neither falls back to OnEvent of its
 * TickableComponent. EventActionList updates its index as parts come and go, starting them on the
 * way in and stopping them on the way out. Tickable::HandleEvent reads that index through
 * GetEventActions to find what to run.
 */
#include "kit/core/EventAction.h"

#include "kit/core/Events.h"
#include "kit/core/TickableComponent.h"

#include <algorithm>

namespace Kit {

EventAction::EventAction(int eventId, const std::shared_ptr<Tickable>& tickable)
    : Action(tickable), mEventId(eventId) {}

EventAction::EventAction(int eventId, const std::shared_ptr<Tickable>& tickable, EventHandlerFunction handler,
                         std::uint64_t userData)
    : Action(tickable), mEventId(eventId) {
    SetHandler(std::move(handler), userData);
}

EventAction::EventAction(int eventId, const std::shared_ptr<Tickable>& tickable, EventHandlerPointer handler,
                         std::uint64_t userData)
    : Action(tickable), mEventId(eventId) {
    SetHandler(handler, userData);
}

EventAction::~EventAction() = default;

// An empty function counts as no handler. Storing it would make Run call it and throw instead of
// falling back to OnEvent.
void EventAction::SetHandler(EventHandlerFunction handler, std::uint64_t userData) {
    if (!handler) {
        ClearHandler();
        return;
    }
    mHandler = std::move(handler);
    mUserData = userData;
}

void EventAction::SetHandler(EventHandlerPointer handler, std::uint64_t userData) {
    if (handler == nullptr) {
        ClearHandler();
        return;
    }
    mHandler = handler;
    mUserData = userData;
}

void EventAction::SetHandler(const EventHandler& handler, std::uint64_t userData) {
    // The index follows the order of the variant's alternatives: 0 is std::monostate, 2 the
    // function pointer. Reordering them in the type would break this switch.
    switch (handler.index()) {
    case 0:
        ClearHandler();
        break;
    case 2:
        SetHandler(std::get<EventHandlerPointer>(handler), userData);
        break;
    default:
        // Also the value that holds nothing at all: std::get throws std::bad_variant_access for it.
        SetHandler(std::get<EventHandlerFunction>(handler), userData);
        break;
    }
}

// Also drops the user data, so a value set earlier with SetUserData does not survive into the next
// handler.
void EventAction::ClearHandler() {
    mHandler = std::monostate{};
    mUserData = 0;
}

bool EventAction::HasPointerHandler() const {
    // get_if yields the address of the stored pointer, so both levels are tested: the alternative
    // held and the pointer itself.
    const EventHandlerPointer* pointer = std::get_if<EventHandlerPointer>(&mHandler);
    return pointer != nullptr && *pointer != nullptr;
}

EventAction& EventAction::SetUserData(std::uint64_t userData) {
    mUserData = userData;
    return *this;
}

bool EventAction::Run() {
    if (const EventHandlerPointer* pointer = std::get_if<EventHandlerPointer>(&mHandler);
        pointer != nullptr && *pointer != nullptr) {
        return (*pointer)(mEventId, mUserData);
    }
    if (const EventHandlerFunction* function = std::get_if<EventHandlerFunction>(&mHandler)) {
        // Throws std::bad_function_call when it holds no target.
        return (*function)(mEventId, mUserData);
    }
    // The local shared_ptr keeps the target alive while OnEvent runs.
    const std::shared_ptr<Tickable> tickable = GetTickable();
    if (auto* component = dynamic_cast<TickableComponent*>(tickable.get())) {
        return component->OnEvent(mEventId);
    }
    // With no handler and no component to ask, the event counts as handled.
    return true;
}

// Null means no action is indexed for the id. The result points into the index and dangles once
// Removed drops the last action of that event.
const EventActionList::ActionVector* EventActionList::GetEventActions(int eventId) const {
    const auto found = mIndex.find(eventId);
    return found != mIndex.end() ? &found->second : nullptr;
}

void EventActionList::Added(PartPtr part, bool) {
    if (part) {
        part->Start(false);
    }
    if (auto* eventAction = dynamic_cast<EventAction*>(part.get())) {
        ActionVector& actions = mIndex[eventAction->GetEventId()];
        auto at = actions.end();
        // A listener goes before the first listener it orders before; anything else goes last.
        if (const auto* listener = dynamic_cast<const ListenerAction*>(eventAction)) {
            // Example: with listeners (priority 0, sequence 0) and (5, 1) present, a new (0, 2)
            // does not order before the first but does before the second, so it goes between them.
            at = std::find_if(
                actions.begin(), actions.end(), [listener](const std::shared_ptr<Action>& other) {
                    const auto* otherListener = dynamic_cast<const ListenerAction*>(other.get());
                    return otherListener != nullptr && listener->OrdersBefore(*otherListener);
                });
        }
        actions.insert(at, part);
    }
    // Event actions come first by ascending id, the rest after them in their existing order: ids
    // 7, none, 3 become 3, 7, none. Dispatch order comes from the index, not from this sort.
    std::stable_sort(mParts.begin(), mParts.end(),
                     [](const std::shared_ptr<Action>& x, const std::shared_ptr<Action>& y) {
                         const auto* ex = dynamic_cast<const EventAction*>(x.get());
                         const auto* ey = dynamic_cast<const EventAction*>(y.get());
                         // Two parts that are not event actions must compare as equal, or the
                         // ordering would not be a valid one for the sort.
                         if (ex == nullptr) {
                             return false;
                         }
                         return ey == nullptr || ex->GetEventId() < ey->GetEventId();
                     });
}

void EventActionList::Removed(PartPtr part, bool) {
    if (auto* eventAction = dynamic_cast<EventAction*>(part.get())) {
        if (auto found = mIndex.find(eventAction->GetEventId()); found != mIndex.end()) {
            const std::uint64_t id = part->GetId();
            std::erase_if(found->second, [id](const std::shared_ptr<Action>& action) {
                return action && action->GetId() == id;
            });
            // An empty entry is dropped so that GetEventActions gives null rather than an empty
            // vector.
            if (found->second.empty()) {
                mIndex.erase(found);
            }
        }
    }
    if (part) {
        part->Stop(false);
    }
}

} // namespace Kit
