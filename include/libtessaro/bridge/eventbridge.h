#pragma once

/* The event registry for code that holds no component, the game's C code among it. Before the
 * start-up has handed over the registry, registering answers -1, adding a listener answers a listener
 * id with every bit set, and the other calls do nothing. A call the registry refuses (a listener for
 * an invalid event) is logged and answered the same way. */

#include <stdint.h>

/* A listener: called with the payload of the event being sent. */
typedef void (*EventsListenerCallback)(uintptr_t payload);

#ifdef __cplusplus
#include <memory>

namespace Kit {
class Events;
} // namespace Kit

/* Replaces the registry the functions below forward to. */
void EventsBridgeSetEvents(std::shared_ptr<Kit::Events> events);
std::shared_ptr<Kit::Events> EventsBridgeGetEvents();

extern "C" {
#endif

/* A new event id (-2, -3, ...); the name may be null and is kept, not copied. */
int32_t EventsRegisterEvent(const char* name);
/* Listeners run by ascending priority, then in the order they were added; the value and number are
 * kept with the listener. Ids 0 and above need no registration. */
uint64_t EventsAddListener(int32_t eventId, EventsListenerCallback callback, int32_t priority, uint64_t value,
                           int32_t number);
void EventsUnregisterEvent(int32_t eventId);
void EventsRemoveListener(int32_t eventId, uint64_t listenerId);
/* Runs the event's listeners with the payload; the three values travel with the event. */
void EventsSendEvent(int32_t eventId, uintptr_t payload, uint64_t secondValue, int32_t thirdValue,
                     uint64_t fourthValue);

#ifdef __cplusplus
}
#endif
