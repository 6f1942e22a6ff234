/*
 * Checks when an action starts, stops and runs, how a list orders the actions it holds, and where
 * an event action sends its event. Entering a list tries to start an action and leaving it stops
 * it, so the list tests also rely on the start and stop rules tested first. An event action calls
 * its handler if it has one, and otherwise asks the component behind its tickable.
 */
#include "kit/core/Action.h"
#include "kit/core/EventAction.h"
#include "kit/core/Tickable.h"
#include "kit/core/TickableComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A plain action whose check answers as told and whose hooks record the force they were given.
class ProbeAction : public Kit::Action {
  public:
    explicit ProbeAction(const std::shared_ptr<Kit::Tickable>& tickable = nullptr) : Kit::Action(tickable) {}
    bool CanStart() override { return allow; }
    bool CanStop() override { return allow; }
    bool Run() override {
        ++runs;
        return true;
    }
    // One switch answers both checks, so while it is false starting and stopping alike succeed
    // only with force.
    bool allow = true;
    int runs = 0;
    std::vector<std::string> hooks;

  protected:
    void OnStart(bool force) override {
        hooks.push_back(std::string("OnStart(") + (force ? "true)" : "false)"));
    }
    void OnStop(bool force) override {
        hooks.push_back(std::string("OnStop(") + (force ? "true)" : "false)"));
    }
};

// Answers false on purpose: an event action with nothing to call answers true, so a false result
// proves that the event was forwarded. The -100 stands for no event received yet.
class AnsweringComponent : public Kit::TickableComponent {
  public:
    AnsweringComponent() : Kit::TickableComponent("Answering", nullptr, 0, 0, std::vector<int>{}) {}
    bool OnEvent(int eventId) override {
        lastEvent = eventId;
        return false;
    }
    int lastEvent = -100;
};

// Actions that are not event actions appear as -999, so one vector shows both the sorting by id
// and the place of the plain actions.
std::vector<int> EventIdsInListOrder(const Kit::EventActionList& list) {
    std::vector<int> ids;
    const auto entries = list.Get();
    for (const auto& entry : *entries) {
        const auto* eventAction = dynamic_cast<const Kit::EventAction*>(entry.get());
        ids.push_back(eventAction != nullptr ? eventAction->GetEventId() : -999);
    }
    return ids;
}

bool sPointerCalled = false;
// A plain function pointer cannot capture anything, so the call is reported through a flag at file
// level that a test must reset first. The result is true only for event 7 with user data 99, which
// proves that both arguments arrived.
bool PointerHandler(int eventId, std::uint64_t userData) {
    sPointerCalled = true;
    return eventId == 7 && userData == 99;
}

} // namespace

TEST(Action, StartAndStopPassTheForceToTheirHooksAndLogNothing) {
    KorvaneTest::LogCapture log;
    ProbeAction action;
    EXPECT_FALSE(action.IsStarted());
    action.allow = false;
    EXPECT_FALSE(action.Start(false));
    EXPECT_TRUE(action.Start(true));
    // An action that is already started answers true even though the check would refuse, and its
    // hook does not run again.
    EXPECT_TRUE(action.Start(false)) << "already started";
    EXPECT_FALSE(action.Stop(false));
    EXPECT_TRUE(action.Stop(true));
    action.allow = true;
    // The check would allow this start, yet the hook still gets true: an action passes on the
    // force as requested. A part list differs, as it reports force only where it overrode a
    // refusal.
    EXPECT_TRUE(action.Start(true));
    // Of the six start and stop calls above, only the three that changed the state left an entry.
    EXPECT_EQ(action.hooks, (std::vector<std::string>{"OnStart(true)", "OnStop(true)", "OnStart(true)"}));
    EXPECT_EQ(log.Text(), "");

    EXPECT_TRUE(action.RunIfStarted());
    action.Stop();
    EXPECT_FALSE(action.RunIfStarted());
    // The second RunIfStarted came after the stop and must not have reached Run.
    EXPECT_EQ(action.runs, 1);
}

TEST(Action, HoldsItsTickableWeakly) {
    auto tickable = std::make_shared<Kit::Tickable>(true);
    ProbeAction action(tickable);
    EXPECT_EQ(action.GetTickable(), tickable);
    // This was the only owner, so the tickable dies here unless the action keeps it alive.
    tickable.reset();
    EXPECT_EQ(action.GetTickable(), nullptr);
}

TEST(EventActionList, KeepsEventActionsFirstByIdAndIndexesThemInArrivalOrder) {
    Kit::EventActionList list;
    auto plain = std::make_shared<ProbeAction>();
    auto fourA = std::make_shared<Kit::EventAction>(4, nullptr);
    auto two = std::make_shared<Kit::EventAction>(2, nullptr);
    auto fourB = std::make_shared<Kit::EventAction>(4, nullptr);
    for (const std::shared_ptr<Kit::Action>& action :
         std::vector<std::shared_ptr<Kit::Action>>{plain, fourA, two, fourB}) {
        ASSERT_EQ(list.Add(action), 1);
        EXPECT_TRUE(action->IsStarted()) << "entering the list starts an action";
    }
    // The actions arrived as plain, 4, 2, 4. Event actions are sorted by id and the plain one
    // moves behind them, although it came first.
    EXPECT_EQ(EventIdsInListOrder(list), (std::vector<int>{2, 4, 4, -999}));
    // Equal ids keep their order of arrival, so fourA stands before fourB.
    EXPECT_EQ(list.Get()->at(1), fourA);
    ASSERT_NE(list.GetEventActions(4), nullptr);
    EXPECT_EQ(*list.GetEventActions(4), (Kit::EventActionList::ActionVector{fourA, fourB}));

    EXPECT_EQ(list.Remove(fourA), 1);
    EXPECT_FALSE(fourA->IsStarted()) << "leaving the list stops it";
    EXPECT_EQ(*list.GetEventActions(4), (Kit::EventActionList::ActionVector{fourB}));
    list.Remove(two);
    // The lookup answers null here, not an empty vector, so a caller has to check the pointer
    // before using it.
    EXPECT_EQ(list.GetEventActions(2), nullptr) << "the last of an event takes its entry with it";
    EXPECT_EQ(list.Add(nullptr), -4);
}

TEST(EventActionList, ARefusedActionIsKeptButNeverRuns) {
    auto tickable = std::make_shared<Kit::Tickable>(true);
    auto refused = std::make_shared<ProbeAction>();
    refused->allow = false;
    // The list starts its actions without force, so the check refuses this one. The refusal does
    // not undo the adding, which still returns 1.
    ASSERT_EQ(tickable->GetActions().Add(refused), 1);
    EXPECT_TRUE(tickable->GetActions().Has(refused));
    EXPECT_FALSE(refused->IsStarted());

    auto handled = std::make_shared<Kit::EventAction>(1, tickable);
    // The handler passes on the answer of the refused action, so the false from RunIfStarted
    // travels through the handler and becomes the result of HandleEvent.
    handled->SetHandler([&](int, std::uint64_t) { return refused->RunIfStarted(); });
    tickable->GetActions().Add(handled);
    EXPECT_FALSE(tickable->HandleEvent(1));
    EXPECT_EQ(refused->runs, 0);
}

TEST(EventAction, RunsItsHandlerOrForwardsToItsTickableComponent) {
    // A pointer gets the event id and the user data.
    sPointerCalled = false;
    Kit::EventAction byPointer(7, nullptr, &PointerHandler, 99);
    EXPECT_TRUE(byPointer.HasPointerHandler());
    EXPECT_TRUE(byPointer.Run());
    EXPECT_TRUE(sPointerCalled);

    std::vector<std::pair<int, std::uint64_t>> calls;
    Kit::EventAction byFunction(
        3, nullptr,
        [&](int eventId, std::uint64_t userData) {
            calls.emplace_back(eventId, userData);
            return false;
        },
        5);
    EXPECT_TRUE(byFunction.HasFunctionHandler());
    EXPECT_FALSE(byFunction.Run());
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::uint64_t>>{{3, 5}}));

    // Without a handler: the component's OnEvent, true for a plain tickable or none.
    auto component = std::make_shared<AnsweringComponent>();
    // The action is handed a pointer to the base type only, so it has to recognise the component
    // at run time.
    Kit::EventAction toComponent(11, std::static_pointer_cast<Kit::Tickable>(component));
    EXPECT_FALSE(toComponent.Run());
    EXPECT_EQ(component->lastEvent, 11);
    auto plain = std::make_shared<Kit::Tickable>(true);
    EXPECT_TRUE(Kit::EventAction(1, plain).Run());
    EXPECT_TRUE(Kit::EventAction(1, nullptr).Run());
    // A null handler pointer counts as no handler, and user data alone does not change the default
    // answer.
    EXPECT_TRUE(Kit::EventAction(1, nullptr, static_cast<Kit::EventHandlerPointer>(nullptr), 8).Run());
}

TEST(EventAction, ClearingAHandlerDestroysItAndResetsTheUserData) {
    auto witness = std::make_shared<int>(0);
    Kit::EventAction action(
        1, nullptr, [witness](int, std::uint64_t) { return true; }, 42);
    // One reference is the test's own and one sits in the stored handler. The count therefore
    // shows below whether clearing destroys the function or merely stops using it.
    EXPECT_EQ(witness.use_count(), 2);
    EXPECT_EQ(action.GetUserData(), 42u);

    action.SetHandler(static_cast<Kit::EventHandlerPointer>(nullptr), 17);
    EXPECT_EQ(witness.use_count(), 1);
    EXPECT_FALSE(action.HasHandler());
    // The 17 passed along with the null handler is dropped: without a handler the user data reads
    // 0.
    EXPECT_EQ(action.GetUserData(), 0u);

    action.SetHandler(&PointerHandler, 3);
    // SetUserData returns the action, which allows the chained call.
    EXPECT_EQ(action.SetUserData(4).GetUserData(), 4u);
    action.SetHandler(Kit::EventHandlerFunction{}, 9);
    EXPECT_FALSE(action.HasHandler()) << "an empty function clears too";
    EXPECT_EQ(action.GetUserData(), 0u);

    // The handler value form copies what it holds.
    const Kit::EventHandler copied = Kit::EventHandlerFunction([](int, std::uint64_t) { return false; });
    action.SetHandler(copied, 6);
    EXPECT_TRUE(action.HasFunctionHandler());
    EXPECT_EQ(action.GetUserData(), 6u);
    action.SetHandler(Kit::EventHandler{}, 6);
    EXPECT_FALSE(action.HasHandler());
    action.SetHandler(Kit::EventHandler{&PointerHandler}, 2);
    EXPECT_TRUE(action.HasPointerHandler());
    action.ClearHandler();
    EXPECT_FALSE(action.HasHandler());
    EXPECT_EQ(action.GetUserData(), 0u);
}
