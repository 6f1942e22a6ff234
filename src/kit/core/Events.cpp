/*
 * Keeps a registry of events and delivers sent events to their listeners. AddListener stores a
 * ListenerAction both in the event's record and in the component's action list, and the two must
 * stay in step. SendEvent pushes the event's data on a stack and calls HandleEvent, which passes
 * on only the id. ListenerAction::Run therefore fetches the payload back from the registry through
 * GetCurrentEvent.
 */
#include "kit/core/Events.h"

#include <limits>
#include <stdexcept>

namespace Kit {
namespace {

constexpr int kNoEvent = -1;

// Pops the sent event however the dispatch ends.
class EventStackEntry {
  public:
    EventStackEntry(std::vector<SentEvent>& stack, const SentEvent& event) : mStack(stack) {
        mStack.push_back(event);
    }
    // Runs during unwinding too, so a callback that throws leaves the stack as it was before the
    // send.
    ~EventStackEntry() { mStack.pop_back(); }
    // A copy would pop the same stack a second time.
    EventStackEntry(const EventStackEntry&) = delete;
    EventStackEntry& operator=(const EventStackEntry&) = delete;

  private:
    std::vector<SentEvent>& mStack;
};

} // namespace

Events::Events() : TickableComponent("Events", nullptr, 0, 0, std::vector<int>{}) {
    MarkInitialized();
    // HandleEvent refuses events until the component is started, so the registry starts itself
    // here.
    Start(false);
}

Events::~Events() = default;

EventRecord* Events::GetEvent(int eventId) {
    if (eventId == kNoEvent) {
        return nullptr;
    }
    if (auto found = mEvents.find(eventId); found != mEvents.end()) {
        return &found->second;
    }
    // Negative ids exist only if already registered, which the lookup above has settled. Other
    // unknown ids get a record on first use.
    if (eventId < 0) {
        return nullptr;
    }
    EventRecord& record = mEvents[eventId];
    record.Name = "UserDefined";
    return &record;
}

int Events::RegisterEvent(const char* name) {
    // Ids are handed out in descending order.
    const int eventId = mNextRegisteredId--;
    EventRecord& record = mEvents[eventId];
    record = EventRecord{};
    record.Name = name != nullptr ? name : "Unknown";
    return eventId;
}

std::uint64_t Events::AddListener(int eventId, ListenerCallback callback, int priority, std::uint64_t value,
                                  int number) {
    EventRecord* record = GetEvent(eventId);
    if (record == nullptr) {
        throw std::runtime_error("Trying to register listener for an invalid or unregistered event");
    }
    // Listener ids count per event, so one identifies a listener only together with its event id.
    const std::uint64_t listenerId = record->NextListenerId++;
    const std::uint64_t sequence = record->NextSequence++;
    const std::shared_ptr<Tickable> self = std::dynamic_pointer_cast<Tickable>(GetSharedSelf());
    auto listener = std::make_shared<ListenerAction>(eventId, listenerId, priority, sequence, this, self,
                                                     callback, ListenerData{value, number, 0});
    record->Listeners[listenerId] = listener;
    GetActions().Add(listener, false);
    return listenerId;
}

void Events::RemoveListener(int eventId, std::uint64_t listenerId) {
    if (eventId == kNoEvent || listenerId == std::numeric_limits<std::uint64_t>::max()) {
        return;
    }
    const auto record = mEvents.find(eventId);
    if (record == mEvents.end()) {
        return;
    }
    const auto listener = record->second.Listeners.find(listenerId);
    if (listener == record->second.Listeners.end()) {
        return;
    }
    // The action list goes first: erasing the record's entry destroys the shared_ptr that is
    // passed here.
    GetActions().Remove(listener->second, false);
    record->second.Listeners.erase(listener);
}

void Events::UnregisterEvent(int eventId) {
    const auto record = mEvents.find(eventId);
    if (record == mEvents.end()) {
        return;
    }
    // Removal works from a copy, so the loop does not depend on the record's map staying unchanged
    // while parts are stopped and removed.
    std::vector<std::shared_ptr<ListenerAction>> listeners;
    listeners.reserve(record->second.Listeners.size());
    for (const auto& [listenerId, listener] : record->second.Listeners) {
        listeners.push_back(listener);
    }
    for (const std::shared_ptr<ListenerAction>& listener : listeners) {
        GetActions().Remove(listener, false);
    }
    mEvents.erase(eventId);
}

bool Events::SendEvent(int eventId, std::uintptr_t payload, std::uint64_t secondValue, int thirdValue,
                       std::uint64_t fourthValue) {
    if (GetEvent(eventId) == nullptr) {
        return false;
    }
    // Must be a named local: a temporary would be destroyed, and the event popped, before
    // HandleEvent runs.
    const EventStackEntry entry(mEventStack,
                                SentEvent{eventId, payload, secondValue, thirdValue, fourthValue});
    return HandleEvent(eventId);
}

// Gives the innermost send when a listener sends another event from its callback. The pointer is
// into a vector, so it must not be kept across a further SendEvent.
const SentEvent* Events::GetCurrentEvent() const {
    return mEventStack.empty() ? nullptr : &mEventStack.back();
}

ListenerAction::ListenerAction(int eventId, std::uint64_t listenerId, int priority, std::uint64_t sequence,
                               Events* registry, const std::shared_ptr<Tickable>& tickable,
                               ListenerCallback callback, const ListenerData& listenerData)
    : EventAction(eventId, tickable), mRegistry(registry), mListenerId(listenerId), mPriority(priority),
      mSequence(sequence), mCallback(callback), mListenerData(listenerData) {}

ListenerAction::~ListenerAction() = default;

// Lower priority numbers run first and equal ones in order of registration: priority 1, sequence 9
// precedes priority 2, sequence 0.
bool ListenerAction::OrdersBefore(const ListenerAction& other) const {
    return mPriority < other.mPriority || (mPriority == other.mPriority && mSequence < other.mSequence);
}

bool ListenerAction::Run() {
    if (mCallback == nullptr) {
        return true;
    }
    if (mRegistry == nullptr) {
        return false;
    }
    const SentEvent* current = mRegistry->GetCurrentEvent();
    // The callback runs only inside a dispatch of its own event with a nonzero payload; otherwise
    // the listener reports the event as not handled.
    if (current == nullptr || current->Payload == 0 || current->EventId != GetEventId()) {
        return false;
    }
    // The payload is passed by value, so a nested send that reallocates the stack does not affect
    // the running callback.
    mCallback(current->Payload);
    return true;
}

} // namespace Kit
