#pragma once

#include "kit/core/EventAction.h"
#include "kit/core/TickableComponent.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kit {

class Events;
class ListenerAction;

// A listener: called with the payload of the event being sent.
using ListenerCallback = void (*)(std::uintptr_t payload);

// Given at registration and only handed back; the last value is always 0.
struct ListenerData {
    std::uint64_t Value = 0;
    std::int32_t Number = 0;
    std::uint64_t Reserved = 0;
};

// One event type.
struct EventRecord {
    // Kept as given, not copied: "Unknown" for a registration without a name, "UserDefined" for an
    // id of 0 and above that came into being on first use.
    const char* Name = nullptr;
    std::uint64_t NextListenerId = 0;
    std::uint64_t NextSequence = 0;
    std::unordered_map<std::uint64_t, std::shared_ptr<ListenerAction>> Listeners;
};

// An event while it is being sent. Only the payload means anything to the registry.
struct SentEvent {
    std::int32_t EventId = -1;
    std::uintptr_t Payload = 0;
    std::uint64_t SecondValue = 0;
    std::int32_t ThirdValue = 0;
    std::uint64_t FourthValue = 0;
};

// The application's event registry. Event ids: -1 is never valid, -2 and below are handed out by
// RegisterEvent, 0 and above need no registration. Each listener is an event action of the
// registry's own action list, so sending an event dispatches its id to the registry itself; the
// listeners run by ascending priority, then in the order they were added. Single-threaded.
class Events : public TickableComponent {
  public:
    // Named "Events", initialised and started from the beginning.
    Events();
    ~Events() override;

    // The record of the id, created for an id of 0 and above; null for -1 and unknown negative ids.
    EventRecord* GetEvent(int eventId);
    // -2, -3, ...; ids are never reused. The name may be null.
    int RegisterEvent(const char* name);
    // The listener's id, counted from 0 per event. Throws std::runtime_error for an invalid event.
    std::uint64_t AddListener(int eventId, ListenerCallback callback, int priority, std::uint64_t value,
                              int number);
    void RemoveListener(int eventId, std::uint64_t listenerId);
    // Drops the event and its listeners. A negative id stays invalid afterwards.
    void UnregisterEvent(int eventId);
    // Whether any listener ran its callback (or had none). Listeners may send events in turn.
    bool SendEvent(int eventId, std::uintptr_t payload, std::uint64_t secondValue, int thirdValue,
                   std::uint64_t fourthValue);
    // The innermost event being sent, or null.
    const SentEvent* GetCurrentEvent() const;

  private:
    std::unordered_map<int, EventRecord> mEvents;
    int mNextRegisteredId = -2;
    std::vector<SentEvent> mEventStack;
};

// The event action of one listener. It orders itself among the listeners of its event by priority
// and sequence when the registry's action list takes it in.
class ListenerAction : public EventAction {
  public:
    ListenerAction(int eventId, std::uint64_t listenerId, int priority, std::uint64_t sequence,
                   Events* registry, const std::shared_ptr<Tickable>& tickable, ListenerCallback callback,
                   const ListenerData& listenerData);
    ~ListenerAction() override;

    std::uint64_t GetListenerId() const { return mListenerId; }
    int GetPriority() const { return mPriority; }
    std::uint64_t GetSequence() const { return mSequence; }
    const ListenerData& GetListenerData() const { return mListenerData; }

    // Lower priority first, then lower sequence.
    bool OrdersBefore(const ListenerAction& other) const;

    // Calls the callback with the current event's payload when that event is this listener's and the
    // payload is not null. A listener without a callback answers true.
    bool Run() override;

  private:
    Events* mRegistry;
    std::uint64_t mListenerId;
    int mPriority;
    std::uint64_t mSequence;
    ListenerCallback mCallback;
    ListenerData mListenerData;
};

} // namespace Kit
