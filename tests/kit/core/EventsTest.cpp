/*
 * Exercises the event registry: how ids are handed out, the order in which listeners run, what
 * SendEvent answers, and what is left after removal, nesting or an exception. A test registers an
 * event, adds plain-function listeners, sends a Payload by address and then compares the shared
 * journal with the expected call order. The journal is global and outlives a test, so it has to be
 * emptied before use, by the fixture or by the test itself. The last two tests work on
 * ListenerAction directly, without the fixture, to check its placement in a list and its
 * conditions for running.
 */
#include "kit/core/Events.h"
#include "kit/core/EventAction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Callbacks are plain functions, so what they see goes into one journal, cleared by each test.
std::vector<std::string> sJournal;

// Travels through SendEvent as a bare address. Sending is synchronous, so a payload on the test's
// stack lives long enough, but a listener must not keep the address after it returns.
struct Payload {
    const char* tag;
    Kit::Events* registry = nullptr;
    int innerEvent = 0;
    const Payload* inner = nullptr;
};

std::uintptr_t AsPayload(const Payload& payload) {
    return reinterpret_cast<std::uintptr_t>(&payload);
}

// The integer carries no type, so this cast is valid only for values made by AsPayload. Listeners
// that use it must not be attached to events sent with any other kind of payload.
const Payload& FromPayload(std::uintptr_t payload) {
    return *reinterpret_cast<const Payload*>(payload);
}

// Each N produces a separate function with its own address. A plain function pointer cannot carry
// captured state, so the number in the name is what tells listeners apart: Listener<1> with tag
// "p" writes "1:p".
template <int N>
void Listener(std::uintptr_t payload) {
    sJournal.push_back(std::to_string(N) + ":" + FromPayload(payload).tag);
}

// Sends the payload's inner event from inside a listener.
void Sender(std::uintptr_t payload) {
    const Payload& outer = FromPayload(payload);
    sJournal.push_back(std::string("sender:") + outer.tag);
    // Runs the inner event to its end before returning, while the outer one is still being
    // delivered. The registry therefore has to keep both, and the next line asks for the current
    // event again to see that the outer one is back on top.
    outer.registry->SendEvent(outer.innerEvent, AsPayload(*outer.inner), 0, 0, 0);
    sJournal.push_back(std::string("sender sees:") +
                       FromPayload(outer.registry->GetCurrentEvent()->Payload).tag);
}

void Thrower(std::uintptr_t) {
    sJournal.push_back("thrower");
    throw std::runtime_error("listener failed");
}

class EventsTest : public testing::Test {
  protected:
    void SetUp() override { sJournal.clear(); }
    std::shared_ptr<Kit::Events> events = Kit::TickableComponent::Create<Kit::Events>();
};

// Lists the actions of one event as (priority, sequence) pairs in the order they are stored. The
// event must already have an action, since the result of the lookup is dereferenced unchecked.
// Actions that are not listeners show up as (-100, 0), so no listener in these tests may use
// priority -100.
std::vector<std::pair<int, std::uint64_t>> IndexOrder(const Kit::EventActionList& list, int eventId) {
    std::vector<std::pair<int, std::uint64_t>> order;
    for (const auto& action : *list.GetEventActions(eventId)) {
        if (const auto* listener = dynamic_cast<const Kit::ListenerAction*>(action.get())) {
            order.emplace_back(listener->GetPriority(), listener->GetSequence());
        } else {
            order.emplace_back(-100, 0);
        }
    }
    return order;
}

// Passes the sequence number twice, so the listener id and the sequence agree. The registry is
// null, which is enough for checking positions but means these listeners could not be run.
std::shared_ptr<Kit::ListenerAction> MakeListener(int priority, std::uint64_t sequence) {
    return std::make_shared<Kit::ListenerAction>(1, sequence, priority, sequence, nullptr, nullptr,
                                                 &Listener<0>, Kit::ListenerData{});
}

} // namespace

TEST_F(EventsTest, IsAnInitialisedStartedComponentNamedEvents) {
    EXPECT_EQ(events->GetName(), "Events");
    EXPECT_TRUE(events->IsInitialized());
    EXPECT_TRUE(events->IsStarted());
    EXPECT_EQ(events->GetCurrentEvent(), nullptr);
}

TEST_F(EventsTest, RegisteredIdsCountDownFromMinusTwoAndOthersAppearOnUse) {
    const char* name = "Opened";
    EXPECT_EQ(events->RegisterEvent(name), -2);
    EXPECT_EQ(events->RegisterEvent(nullptr), -3);
    // Compares the two pointers, not the characters. The record refers to the caller's string, so
    // a name passed to RegisterEvent has to outlive the record; a literal does.
    EXPECT_EQ(events->GetEvent(-2)->Name, name) << "the name is kept, not copied";
    EXPECT_STREQ(events->GetEvent(-3)->Name, "Unknown");
    EXPECT_EQ(events->GetEvent(-1), nullptr);
    EXPECT_EQ(events->GetEvent(-4), nullptr);

    // Non-negative ids need no registration: the first use creates the record, under the name
    // "UserDefined".
    EXPECT_EQ(events->AddListener(5, &Listener<1>, 0, 0, 0), 0u);
    // Adding the same callback again is not treated as a duplicate. It becomes a second listener
    // with its own id.
    EXPECT_EQ(events->AddListener(5, &Listener<1>, 0, 0, 0), 1u);
    EXPECT_STREQ(events->GetEvent(5)->Name, "UserDefined");
    EXPECT_EQ(events->AddListener(-2, &Listener<1>, 0, 0, 0), 0u) << "listener ids count per event";

    // The countdown starts below -1, so that id is never handed out, and -7 has not been reached
    // with only -2 and -3 registered. Negative ids are not created on use, unlike the 5 above.
    for (const int invalid : {-1, -7}) {
        try {
            events->AddListener(invalid, &Listener<1>, 0, 0, 0);
            ADD_FAILURE() << "no exception for " << invalid;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Trying to register listener for an invalid or unregistered event");
        }
    }
}

TEST_F(EventsTest, ListenersRunByPriorityThenArrival) {
    struct Case {
        std::vector<int> priorities;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{10, 0, 10}, {"1:p", "0:p", "2:p"}},
        {{5, 5, 5}, {"0:p", "1:p", "2:p"}},
        {{3, -2, 1}, {"1:p", "2:p", "0:p"}},
    };
    // A callback's number is its arrival position. For priorities {10, 0, 10} the second callback
    // has the lowest number and runs first, then the two tens in the order they were added: 1, 0,
    // 2. The case with -2 shows that priorities are compared as signed numbers.
    const Kit::ListenerCallback callbacks[] = {&Listener<0>, &Listener<1>, &Listener<2>};
    for (const Case& c : cases) {
        sJournal.clear();
        // A new id for each case keeps the listeners of the earlier cases out of this one's order.
        const int id = events->RegisterEvent("ordered");
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            events->AddListener(id, callbacks[i], c.priorities[i], 0, 0);
        }
        const Payload payload{"p"};
        EXPECT_TRUE(events->SendEvent(id, AsPayload(payload), 0, 0, 0));
        EXPECT_EQ(sJournal, c.expected);
    }
}

TEST_F(EventsTest, SendAnswersWhetherAnyListenerRan) {
    const Payload payload{"p"};
    const int id = events->RegisterEvent("e");
    EXPECT_FALSE(events->SendEvent(id, AsPayload(payload), 0, 0, 0)) << "no listeners";
    EXPECT_FALSE(events->SendEvent(-1, AsPayload(payload), 0, 0, 0));
    EXPECT_FALSE(events->SendEvent(-9, AsPayload(payload), 0, 0, 0));
    // Negative ids that are not registered are refused outright, while 12 is accepted as a user
    // event that happens to have no listeners. Both answer false, but only the latter leaves a
    // record behind.
    EXPECT_FALSE(events->SendEvent(12, AsPayload(payload), 0, 0, 0));
    EXPECT_STREQ(events->GetEvent(12)->Name, "UserDefined") << "sending creates the record";

    events->AddListener(id, &Listener<1>, 0, 0, 0);
    // The one listener has a callback, but a payload of 0 keeps it from being called, and a
    // listener that was not called does not count towards the answer.
    EXPECT_FALSE(events->SendEvent(id, 0, 0, 0, 0)) << "a null payload calls nothing";
    EXPECT_TRUE(sJournal.empty());
    events->AddListener(id, nullptr, 0, 0, 0);
    // The answer turns true because of the listener without a callback alone. Listener<1> is still
    // held back by the null payload, which the empty journal confirms.
    EXPECT_TRUE(events->SendEvent(id, 0, 0, 0, 0)) << "a listener without a callback counts as run";
    EXPECT_TRUE(sJournal.empty());
}

TEST_F(EventsTest, RemovedListenersAndEventsAreGone) {
    const Payload payload{"p"};
    const int id = events->RegisterEvent("e");
    const std::uint64_t first = events->AddListener(id, &Listener<0>, 0, 0, 0);
    events->AddListener(id, &Listener<1>, 0, 0, 0);
    events->RemoveListener(id, first);
    // Unknown listener ids, an invalid event and an event never used are all ignored without an
    // exception, so a caller may remove a listener without first checking that it is still there.
    events->RemoveListener(id, 77);
    events->RemoveListener(-1, 0);
    events->RemoveListener(40, 0);
    events->RemoveListener(id, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(events->SendEvent(id, AsPayload(payload), 0, 0, 0));
    EXPECT_EQ(sJournal, std::vector<std::string>{"1:p"});
    EXPECT_EQ(events->GetEvent(id)->Listeners.size(), 1u);

    events->UnregisterEvent(id);
    // Listeners are held in two places, the event's own map and the registry's action list.
    // Unregistering has to clear both, or a listener could still be dispatched for an event that
    // no longer exists.
    EXPECT_TRUE(events->GetActions().Get()->empty()) << "the listeners leave the action list";
    EXPECT_EQ(events->GetEvent(id), nullptr);
    EXPECT_THROW(events->AddListener(id, &Listener<0>, 0, 0, 0), std::runtime_error);
    events->UnregisterEvent(-50);

    events->AddListener(5, &Listener<0>, 0, 0, 0);
    events->AddListener(5, &Listener<0>, 0, 0, 0);
    events->UnregisterEvent(5);
    // Unlike the negative id above, 5 comes back on use. Its counter restarts, so a listener id
    // kept from before UnregisterEvent may now name a different listener.
    EXPECT_EQ(events->AddListener(5, &Listener<0>, 0, 0, 0), 0u) << "recreated with fresh counters";
    EXPECT_EQ(events->GetActions().Get()->size(), 1u);
}

TEST_F(EventsTest, NestedSendsSeeTheirOwnPayload) {
    const int outerId = events->RegisterEvent("outer");
    const int innerId = events->RegisterEvent("inner");
    const Payload inner{"inner"};
    // Carries all that Sender needs to send the second event, since a plain function has no other
    // way to reach the registry.
    const Payload outer{"outer", events.get(), innerId, &inner};
    events->AddListener(outerId, &Sender, 0, 0, 0);
    events->AddListener(outerId, &Listener<2>, 1, 0, 0);
    events->AddListener(innerId, &Listener<3>, 0, 0, 0);

    EXPECT_TRUE(events->SendEvent(outerId, AsPayload(outer), 0, 0, 0));
    // Sender has priority 0 and runs first. The inner event's listener finishes in the middle of
    // it, Sender then finds the outer payload current again, and only after that does the outer
    // event's listener of priority 1 run.
    EXPECT_EQ(sJournal,
              (std::vector<std::string>{"sender:outer", "3:inner", "sender sees:outer", "2:outer"}));
    EXPECT_EQ(events->GetCurrentEvent(), nullptr);
}

TEST_F(EventsTest, AThrowingListenerEndsTheSendAndPopsItsEvent) {
    const Payload payload{"p"};
    const int id = events->RegisterEvent("e");
    events->AddListener(id, &Thrower, 0, 0, 0);
    events->AddListener(id, &Listener<1>, 1, 0, 0);
    EXPECT_THROW(events->SendEvent(id, AsPayload(payload), 4, 5, 6), std::runtime_error);
    // The throwing listener has the lower priority number and runs first, so the second one is
    // never reached. The exception passes through SendEvent to the caller.
    EXPECT_EQ(sJournal, std::vector<std::string>{"thrower"});
    // The event must leave the stack during unwinding too. If it stayed, later calls outside any
    // send would still see a current event.
    EXPECT_EQ(events->GetCurrentEvent(), nullptr);
}

TEST_F(EventsTest, TheCurrentEventCarriesEverythingSent) {
    static Kit::SentEvent seen;
    static Kit::Events* registry;
    // A lambda without captures can reach only static storage, hence the two statics. The pointer
    // is assigned on every run because the fixture builds a new registry each time.
    registry = events.get();
    const int id = events->RegisterEvent("e");
    events->AddListener(
        id, [](std::uintptr_t) { seen = *registry->GetCurrentEvent(); }, 0, 0, 0);
    const Payload payload{"p"};
    events->SendEvent(id, AsPayload(payload), 4, 5, 6);
    // Reads the copy made inside the listener. The registry's own entry is gone once SendEvent
    // returns.
    EXPECT_EQ(seen.EventId, id);
    EXPECT_EQ(seen.Payload, AsPayload(payload));
    EXPECT_EQ(seen.SecondValue, 4u);
    EXPECT_EQ(seen.ThirdValue, 5);
    EXPECT_EQ(seen.FourthValue, 6u);
}

TEST_F(EventsTest, ListenerActionsKeepTheirRegistrationData) {
    const int id = events->RegisterEvent("e");
    events->AddListener(id, &Listener<0>, 0, 0, 0);
    const std::uint64_t second = events->AddListener(id, &Listener<1>, 8, 123, -4);
    const std::shared_ptr<Kit::ListenerAction> listener = events->GetEvent(id)->Listeners.at(second);
    // Both the listener id and the sequence are 1 because this is the second listener of its
    // event; both counts start at 0.
    EXPECT_EQ(listener->GetListenerId(), 1u);
    EXPECT_EQ(listener->GetPriority(), 8);
    EXPECT_EQ(listener->GetSequence(), 1u);
    EXPECT_EQ(listener->GetEventId(), id);
    EXPECT_EQ(listener->GetListenerData().Value, 123u);
    EXPECT_EQ(listener->GetListenerData().Number, -4);
    EXPECT_EQ(listener->GetListenerData().Reserved, 0u);
    EXPECT_TRUE(listener->IsStarted());
}

TEST(ListenerAction, TakesItsPlaceAmongTheListenersOfItsEvent) {
    Kit::EventActionList list;
    list.Add(MakeListener(5, 0));
    list.Add(MakeListener(1, 1));
    list.Add(MakeListener(5, 2));
    EXPECT_EQ(IndexOrder(list, 1), (std::vector<std::pair<int, std::uint64_t>>{{1, 1}, {5, 0}, {5, 2}}));

    // Other event actions go last, and never end a listener's search.
    Kit::EventActionList mixed;
    mixed.Add(MakeListener(3, 0));
    mixed.Add(MakeListener(4, 1));
    mixed.Add(std::make_shared<Kit::EventAction>(1, nullptr));
    mixed.Add(MakeListener(0, 2));
    mixed.Add(MakeListener(9, 3));
    // A new listener goes in front of the first listener with a higher priority, looking past the
    // plain action on its way. Priority 0 therefore lands at the front, while 9 finds none higher
    // and goes to the very end, behind the plain action at (-100, 0).
    EXPECT_EQ(IndexOrder(mixed, 1),
              (std::vector<std::pair<int, std::uint64_t>>{{0, 2}, {3, 0}, {4, 1}, {-100, 0}, {9, 3}}));
}

TEST(ListenerAction, RunsOnlyForTheCurrentEventOfItsRegistry) {
    sJournal.clear();
    // The missing callback is settled before the registry is looked at. This is what makes a
    // listener without a callback count as run in SendEvent, even for a null payload.
    Kit::ListenerAction noCallback(1, 0, 0, 0, nullptr, nullptr, nullptr, {});
    EXPECT_TRUE(noCallback.Run()) << "no registry needed";
    Kit::ListenerAction noRegistry(1, 0, 0, 0, nullptr, nullptr, &Listener<0>, {});
    EXPECT_FALSE(noRegistry.Run());

    Kit::Events events;
    Kit::ListenerAction idle(1, 0, 0, 0, &events, nullptr, &Listener<0>, {});
    EXPECT_FALSE(idle.Run()) << "nothing is being sent";

    // While another event is sent, a listener of event 1 answers false.
    static Kit::ListenerAction* sOther;
    static bool sAnswer;
    Kit::ListenerAction other(1, 0, 0, 0, &events, nullptr, &Listener<0>, {});
    // Statics again, because the lambda below cannot capture the action or the answer.
    sOther = &other;
    events.AddListener(
        2, [](std::uintptr_t) { sAnswer = sOther->Run(); }, 0, 0, 0);
    const Payload payload{"p"};
    // Starts as true so that a false afterwards proves the lambda ran and Run refused, rather than
    // that nothing happened.
    sAnswer = true;
    events.SendEvent(2, AsPayload(payload), 0, 0, 0);
    EXPECT_FALSE(sAnswer);
    EXPECT_TRUE(sJournal.empty());
}
