/*
 * Carries event registration, listeners and sending from C code to the one event registry held for
 * the process. The id from EventsRegisterEvent is what the other calls take, and a listener is
 * removed by that id together with the one EventsAddListener gave.
 */
#include "libtessaro/bridge/eventbridge.h"

#include "BridgeHolder.h"

#include "kit/core/Events.h"

#include <type_traits>
#include <utility>

// Callbacks are handed over without a cast, so the build stops here if the two function types
// drift apart.
static_assert(std::is_same_v<EventsListenerCallback, Kit::ListenerCallback>,
              "the bridge passes listeners to the registry as they come");

namespace {

using HeldEvents = KVT::Detail::HeldComponent<Kit::Events>;

constexpr std::int32_t kNoEvent = -1;
// All 64 bits set, so the failure answer is the largest listener id, not 0.
constexpr std::uint64_t kNoListener = ~std::uint64_t{0};

} // namespace

void EventsBridgeSetEvents(std::shared_ptr<Kit::Events> events) {
    HeldEvents::Store(std::move(events));
}

std::shared_ptr<Kit::Events> EventsBridgeGetEvents() {
    return HeldEvents::Load();
}

extern "C" {

int32_t EventsRegisterEvent(const char* name) {
    return HeldEvents::Forward(KVT_ENTRY_POINT, kNoEvent,
                               [&](Kit::Events& events) { return events.RegisterEvent(name); });
}

uint64_t EventsAddListener(int32_t eventId, EventsListenerCallback callback, int32_t priority, uint64_t value,
                           int32_t number) {
    // The registry throws for an invalid event; the game's code gets the answer of no registry.
    return HeldEvents::Forward(KVT_ENTRY_POINT, kNoListener, [&](Kit::Events& events) {
        return events.AddListener(eventId, callback, priority, value, number);
    });
}

void EventsUnregisterEvent(int32_t eventId) {
    HeldEvents::Forward(KVT_ENTRY_POINT, [&](Kit::Events& events) { events.UnregisterEvent(eventId); });
}

void EventsRemoveListener(int32_t eventId, uint64_t listenerId) {
    HeldEvents::Forward(KVT_ENTRY_POINT,
                        [&](Kit::Events& events) { events.RemoveListener(eventId, listenerId); });
}

void EventsSendEvent(int32_t eventId, uintptr_t payload, uint64_t secondValue, int32_t thirdValue,
                     uint64_t fourthValue) {
    // The holder's lock is already released while the event is sent, so a listener can call this
    // bridge in turn without deadlocking on it.
    HeldEvents::Forward(KVT_ENTRY_POINT, [&](Kit::Events& events) {
        (void)events.SendEvent(eventId, payload, secondValue, thirdValue, fourthValue);
    });
}

} // extern "C"
