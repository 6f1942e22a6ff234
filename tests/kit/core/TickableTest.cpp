/*
 * Covers what runs each frame or on an event: starting and stopping, dispatch to actions, the
 * sorted tickable list, and how components join and leave a Context. Probes record hook calls and
 * action names, usually in a journal shared between objects, so one comparison checks both what
 * ran and in which order. A component enters its Context's tickable list when it gains a parent or
 * registers, and registering also creates or adds its actions and starts it. Registering needs a
 * shared pointer to the component itself, so tests using plain make_shared attach it to a parent
 * first, while Create makes that step unnecessary.
 */
#include "kit/core/Tickable.h"
#include "kit/core/Action.h"
#include "kit/core/Context.h"
#include "kit/core/EventAction.h"
#include "kit/core/TickableComponent.h"
#include "kit/core/TickableList.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Shared ownership lets several actions and components write to one journal and keeps it alive as
// long as any of them holds it.
Journal NewJournal() {
    return std::make_shared<std::vector<std::string>>();
}

// A tickable whose checks answer as told and whose hooks record what they were given.
class ProbeTickable : public Kit::Tickable {
  public:
    explicit ProbeTickable(bool started = false) : Kit::Tickable(started) {}
    // Counts into the same field as CanStop, so a test can tell that a start or stop was settled
    // without asking at all.
    bool CanStart() override {
        ++checks;
        return allow;
    }
    bool CanStop() override {
        ++checks;
        return allow;
    }
    bool allow = true;
    int checks = 0;
    std::vector<std::string> hooks;

  protected:
    // Records the flag as received. It says whether a refusal was overridden, which is not the
    // same as whether the caller asked for forcing.
    void OnStart(bool forced) override {
        hooks.push_back(std::string("OnStart(") + (forced ? "true)" : "false)"));
    }
    void OnStop(bool forced) override {
        hooks.push_back(std::string("OnStop(") + (forced ? "true)" : "false)"));
    }
};

// An action that runs a test's function and notes its name.
class ScriptedAction : public Kit::EventAction {
  public:
    // The answer given here is what Run returns, which lets a test set up how the results of
    // several actions combine.
    ScriptedAction(int eventId, std::string actionName, Journal j, bool answer = false)
        : Kit::EventAction(eventId, nullptr), name(std::move(actionName)), journal(std::move(j)),
          result(answer) {}
    bool Run() override {
        // Noted before the body runs, so an action whose body throws still shows up in the
        // journal.
        journal->push_back(name);
        if (body) {
            body();
        }
        return result;
    }
    std::string name;
    Journal journal;
    bool result;
    std::function<void()> body;
};

// A tickable component that notes every event it is told about.
class ProbeTickableComponent : public Kit::TickableComponent {
  public:
    // With event ids the component gets one forwarding action per id when it registers, and each
    // of those ends up in OnEvent.
    ProbeTickableComponent(const std::string& name, const std::shared_ptr<Kit::Context>& context,
                           int priority, int order, std::vector<int> eventIds = {}, Journal j = nullptr)
        : Kit::TickableComponent(name, context, priority, order, eventIds), journal(std::move(j)) {}
    // Takes ready-made actions in place of event ids, to be added on registration. No journal is
    // set, so OnEvent stays silent.
    ProbeTickableComponent(const std::string& name, const std::vector<std::shared_ptr<Kit::Action>>& actions)
        : Kit::TickableComponent(name, nullptr, 0, 0, actions) {}
    bool OnEvent(int eventId) override {
        if (journal) {
            journal->push_back(GetName() + ":" + std::to_string(eventId));
        }
        return eventAnswer;
    }
    bool CanStart() override { return allowStart; }
    bool allowStart = true;
    bool eventAnswer = true;
    Journal journal;
};

std::vector<std::string> Names(const Kit::TickableList& list) {
    std::vector<std::string> names;
    const auto entries = list.Get();
    for (const auto& entry : *entries) {
        names.push_back(entry->GetName());
    }
    return names;
}

} // namespace

TEST(Tickable, StartAndStopFollowTheirChecksAndForcing) {
    struct Case {
        bool startedBefore;
        bool allow;
        bool force;
        bool expectResult;
        bool expectStarted;
        std::vector<std::string> expectHooks;
        int expectChecks;
        bool expectWarning;
    };
    // A tickable that is already started answers true without a check or a hook. Otherwise the
    // check runs once, even when forcing. Force changes the outcome only where the check refuses:
    // the hook then gets true and a warning is logged. Where the check agrees, as in the last row,
    // the start counts as an ordinary one and the hook gets false.
    const Case starts[] = {
        {true, false, false, true, true, {}, 0, false},
        {false, true, false, true, true, {"OnStart(false)"}, 1, false},
        {false, false, false, false, false, {}, 1, false},
        {false, false, true, true, true, {"OnStart(true)"}, 1, true},
        {false, true, true, true, true, {"OnStart(false)"}, 1, false},
    };
    for (const Case& c : starts) {
        KorvaneTest::LogCapture log;
        ProbeTickable tickable(c.startedBefore);
        tickable.allow = c.allow;
        EXPECT_EQ(tickable.Start(c.force), c.expectResult);
        EXPECT_EQ(tickable.IsStarted(), c.expectStarted);
        EXPECT_EQ(tickable.hooks, c.expectHooks);
        EXPECT_EQ(tickable.checks, c.expectChecks);
        EXPECT_EQ(log.HasLine("warning", "Forcing Start on unnamed Tickable"), c.expectWarning);
    }
    // Stop mirrors it.
    for (const Case& c : starts) {
        KorvaneTest::LogCapture log;
        // The starting state is inverted, so the row "already started" becomes "already stopped"
        // and the same table serves both directions.
        ProbeTickable tickable(!c.startedBefore);
        tickable.allow = c.allow;
        EXPECT_EQ(tickable.Stop(c.force), c.expectResult);
        EXPECT_EQ(tickable.IsStarted(), !c.expectStarted);
        std::vector<std::string> hooks = c.expectHooks;
        for (std::string& hook : hooks) {
            // Replaces the seven characters of "OnStart" and leaves the argument, so
            // "OnStart(true)" becomes "OnStop(true)".
            hook.replace(0, 7, "OnStop");
        }
        EXPECT_EQ(tickable.hooks, hooks);
        EXPECT_EQ(log.HasLine("warning", "Forcing Stop on unnamed Tickable"), c.expectWarning);
    }
}

TEST(Tickable, ForcingAComponentNamesIt) {
    KorvaneTest::LogCapture log;
    auto component = std::make_shared<ProbeTickableComponent>("Events", nullptr, 0, 0);
    component->allowStart = false;
    EXPECT_FALSE(component->Start(false));
    EXPECT_TRUE(component->Start(true));
    // The log line uses the component's full ToString, id and type included, where a bare tickable
    // can only be called unnamed.
    EXPECT_TRUE(log.HasLine("warning", "Forcing Start on Component " + component->ToString()));
    EXPECT_NE(component->ToString().find("-Events-"), std::string::npos);
    EXPECT_TRUE(log.Contains("|Start|")) << log.Text();
}

TEST(Tickable, HandleEventRunsEveryStartedActionOfTheId) {
    const Journal journal = NewJournal();
    auto tickable = std::make_shared<ProbeTickable>(false);
    auto first = std::make_shared<ScriptedAction>(3, "first", journal, true);
    auto second = std::make_shared<ScriptedAction>(3, "second", journal, false);
    auto other = std::make_shared<ScriptedAction>(1, "other", journal, false);
    for (const auto& action : {first, second, other}) {
        ASSERT_EQ(tickable->GetActions().Add(action), 1);
    }

    // The tickable's own state is looked at before its actions, so nothing is run and the answer
    // is false even though "first" would return true.
    EXPECT_FALSE(tickable->HandleEvent(3)) << "a stopped tickable runs nothing";
    EXPECT_TRUE(journal->empty());

    tickable->Start();
    EXPECT_FALSE(tickable->HandleEvent(9));
    EXPECT_EQ(tickable->GetActions().GetEventActions(9), nullptr) << "a lookup adds no entry";
    // The first action answers true and the second still runs: the results are combined, not used
    // to stop early. One true is enough for the whole call to answer true.
    EXPECT_TRUE(tickable->HandleEvent(3));
    EXPECT_EQ(*journal, (std::vector<std::string>{"first", "second"}));

    journal->clear();
    // The repeated 3 is handled once, so "first" and "second" appear a single time. Ids keep the
    // order they were given in, with 3 before 1, and the true from "first" carries the whole call.
    EXPECT_TRUE(tickable->HandleEvents({3, 3, 1}));
    EXPECT_EQ(*journal, (std::vector<std::string>{"first", "second", "other"}));

    journal->clear();
    // A stopped action stays in the list but is passed over. With "first" now answering false, no
    // action is left to make the result true.
    second->Stop();
    first->result = false;
    EXPECT_FALSE(tickable->HandleEvent(3));
    EXPECT_EQ(*journal, (std::vector<std::string>{"first"}));
}

TEST(Tickable, DispatchWalksACopyOfTheActions) {
    const Journal journal = NewJournal();
    auto tickable = std::make_shared<ProbeTickable>(true);
    auto first = std::make_shared<ScriptedAction>(1, "first", journal);
    auto second = std::make_shared<ScriptedAction>(1, "second", journal);
    auto late = std::make_shared<ScriptedAction>(1, "late", journal);
    tickable->GetActions().Add(first);
    tickable->GetActions().Add(second);
    // Changes the list from inside the dispatch that is walking it. Iterating over the live
    // container here could leave the loop with an invalid iterator.
    first->body = [&] {
        tickable->GetActions().Add(late);
        tickable->GetActions().Remove(second);
    };

    tickable->HandleEvent(1);
    // "late" is missing from the copy made at the start, so it has to wait. "second" is in that
    // copy, so being in it is not enough to run: an action taken out meanwhile must be recognised
    // and skipped.
    EXPECT_EQ(*journal, (std::vector<std::string>{"first"})) << "added waits, removed is skipped";
    journal->clear();
    // Without this, the second dispatch would run the body again and change the list once more.
    first->body = nullptr;
    tickable->HandleEvent(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"first", "late"}));
}

TEST(Tickable, AnActionsExceptionLeavesTheDispatch) {
    const Journal journal = NewJournal();
    auto tickable = std::make_shared<ProbeTickable>(true);
    auto thrower = std::make_shared<ScriptedAction>(1, "thrower", journal);
    thrower->body = [] { throw std::runtime_error("boom"); };
    tickable->GetActions().Add(thrower);
    tickable->GetActions().Add(std::make_shared<ScriptedAction>(1, "after", journal));
    // Dispatch does not catch on behalf of its actions. The rest of the event's actions are
    // skipped, so "after" never runs, but the tickable itself stays started and can handle the
    // next event.
    EXPECT_THROW(tickable->HandleEvent(1), std::runtime_error);
    EXPECT_EQ(*journal, (std::vector<std::string>{"thrower"}));
    EXPECT_TRUE(tickable->IsStarted());
}

TEST(Tickable, ConstructorAddsAndStartsTheGivenActions) {
    const Journal journal = NewJournal();
    auto action = std::make_shared<ScriptedAction>(2, "given", journal, true);
    Kit::Tickable tickable(true, {action, nullptr});
    EXPECT_TRUE(action->IsStarted());
    // The null entry is dropped, so callers may pass a list with gaps.
    EXPECT_EQ(tickable.GetActions().Get()->size(), 1u);
    EXPECT_TRUE(tickable.HandleEvent(2));
}

TEST(TickableList, SortsStablyByUnsignedPriorityThenOrder) {
    struct Entry {
        const char* name;
        int priority;
        int order;
    };
    const Entry entries[] = {{"p1o0", 1, 0}, {"p0o5a", 0, 5},     {"p0o5b", 0, 5},
                             {"p0o2", 0, 2}, {"negative", -1, 0}, {"p7", 7, 0}};
    Kit::TickableList list;
    // Keeps the components reachable by their position in entries: held[3] is "p0o2" and held[4]
    // is "negative".
    std::vector<std::shared_ptr<ProbeTickableComponent>> held;
    for (const Entry& e : entries) {
        held.push_back(std::make_shared<ProbeTickableComponent>(e.name, nullptr, e.priority, e.order));
        ASSERT_EQ(list.Add(held.back()), 1);
    }
    // The two entries with priority 0 and order 5 have equal keys and keep the order in which they
    // were added.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"p0o2", "p0o5a", "p0o5b", "p1o0", "p7", "negative"}));
    // The key holds the priority in its upper 32 bits and the order in the lower 32. Priority -1
    // read as unsigned is 0xFFFFFFFF, so a negative priority sorts behind every positive one.
    // Event listeners differ here: they compare priorities as signed.
    EXPECT_EQ(held[4]->GetSortKey(), 0xFFFFFFFF00000000ull);

    // A changed number waits for the next addition.
    held[3]->SetPriority(9).SetOrder(0);
    EXPECT_EQ(Names(list).front(), "p0o2");
    list.Add(std::make_shared<ProbeTickableComponent>("p3", nullptr, 3, 0));
    // Adding "p3" sorts the whole list anew, not just the new entry. "p0o2" now has priority 9 and
    // moves from the front to between 7 and the negative one.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"p0o5a", "p0o5b", "p1o0", "p3", "p7", "p0o2", "negative"}));
}

TEST(Context, TickRunsEachPhaseOverEveryTickableBeforeTheNext) {
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    EXPECT_EQ(context->GetElapsedSeconds(), 0.0);
    context->Tick();
    // The clock is read even when there is nothing to tick, so the first Tick moves the elapsed
    // time away from its initial zero.
    EXPECT_GT(context->GetElapsedSeconds(), 0.0) << "an empty list only updates the time";

    const Journal journal = NewJournal();
    auto late =
        std::make_shared<ProbeTickableComponent>("late", nullptr, 1, 0, std::vector<int>{0, 1, 2}, journal);
    auto early =
        std::make_shared<ProbeTickableComponent>("early", nullptr, 0, 0, std::vector<int>{0, 2}, journal);
    // "late" is added first on purpose, so that the order seen below can only come from the
    // priorities. Each component joins the children before registering, because registering needs
    // an owner through which it can find itself.
    for (const auto& component : {late, early}) {
        context->GetChildren().Add(component);
        ASSERT_TRUE(component->RegisterWithContext());
    }
    const double before = context->GetElapsedSeconds();
    context->Tick();
    EXPECT_GE(context->GetElapsedSeconds(), before);
    // Phases 0, 1 and 2 arrive as events with those ids. Both components finish phase 0 before
    // either sees phase 1, which only "late" listens to, and phase 2 comes last. Within a phase,
    // priority 0 goes before 1.
    EXPECT_EQ(*journal, (std::vector<std::string>{"early:0", "late:0", "late:1", "early:2", "late:2"}));
}

TEST(TickableComponent, JoinsTheTickableListWithItsFirstParentAndLeavesWithItsLast) {
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    // The Context is known from construction, but the component is not ticked yet: it enters the
    // list when it gains a parent.
    auto component = std::make_shared<ProbeTickableComponent>("T", context, 0, 0);
    auto otherParent = std::make_shared<Kit::Component>("Other");

    context->GetChildren().Add(component);
    EXPECT_EQ(Names(context->GetTickableList()), std::vector<std::string>{"T"});
    otherParent->GetChildren().Add(component);
    // A second parent adds no second entry; otherwise the component would be ticked twice per
    // frame.
    EXPECT_EQ(context->GetTickableList().Get()->size(), 1u);

    context->GetChildren().Remove(component);
    // Membership depends on having any parent at all, not on being a child of the Context, so
    // leaving the Context's children is not enough to leave the list.
    EXPECT_EQ(context->GetTickableList().Get()->size(), 1u) << "one parent is left";
    otherParent->GetChildren().Remove(component);
    EXPECT_TRUE(context->GetTickableList().Get()->empty());

    // Without a Context, gaining a parent enters no list.
    auto loose = std::make_shared<ProbeTickableComponent>("Loose", nullptr, 0, 0);
    otherParent->GetChildren().Add(loose);
    EXPECT_TRUE(context->GetTickableList().Get()->empty());
}

TEST(TickableComponent, TheTickableListServesAsItsOwnerReference) {
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto component = std::make_shared<ProbeTickableComponent>("T", context, 0, 0);
    auto parent = std::make_shared<Kit::Component>("Parent");
    ASSERT_EQ(component->GetSharedSelf(), nullptr) << "make_shared hooks up none of its bases";
    // Puts an owning pointer where the component can find it through its Context, before it has
    // any parent.
    context->GetTickableList().Add(component);

    // Linking from the child's side also has to enter the child in the parent's list, and that
    // takes a shared pointer to the child. The one in the tickable list supplies it.
    component->GetParents().Add(parent);
    EXPECT_TRUE(parent->GetChildren().Has(std::static_pointer_cast<Kit::Component>(component)));
    EXPECT_EQ(component->GetSharedSelf(), component);
}

TEST(TickableComponent, RegisterWithContextCreatesForwardingActionsAndEntersTheList) {
    KorvaneTest::LogCapture log;
    const Journal journal = NewJournal();
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto component =
        std::make_shared<ProbeTickableComponent>("T", context, 0, 0, std::vector<int>{4, 5}, journal);

    // Nothing owns it where it could find itself yet.
    EXPECT_FALSE(component->RegisterWithContext());
    EXPECT_TRUE(log.HasLine("warning", "RegisterWithContext failed for " + component->ToString() +
                                           ": shared self unavailable"));
    // The failure comes before any action is created, so the component can be registered later
    // without leftovers from this attempt.
    EXPECT_TRUE(component->GetActions().Get()->empty());

    auto parent = std::make_shared<Kit::Component>("Parent");
    parent->GetChildren().Add(component);
    // The parent's child list now supplies the shared pointer that was unavailable before.
    // Registering then creates an action each for 4 and 5, starts the component and makes sure it
    // is in the Context's list.
    ASSERT_TRUE(component->RegisterWithContext());
    EXPECT_TRUE(component->IsStarted());
    EXPECT_EQ(Names(context->GetTickableList()), std::vector<std::string>{"T"});
    component->eventAnswer = false;
    // The answer of OnEvent travels back through the forwarding action to the caller. Event 4 is
    // still noted in the journal below, so false here means "answered no", not "was not called".
    EXPECT_FALSE(component->HandleEvent(4));
    component->eventAnswer = true;
    EXPECT_TRUE(component->HandleEvent(5));
    EXPECT_EQ(*journal, (std::vector<std::string>{"T:4", "T:5"}));

    ASSERT_TRUE(component->RegisterWithContext());
    // Two ids registered twice give 2 + 2 = 4 actions, while the tickable list keeps a single
    // entry. Registering is therefore not free to repeat for a component with event ids.
    EXPECT_EQ(component->GetActions().Get()->size(), 4u) << "only the event actions double";
    EXPECT_EQ(context->GetTickableList().Get()->size(), 1u);

    component->UnregisterWithContext();
    EXPECT_TRUE(context->GetTickableList().Get()->empty());
}

TEST(TickableComponent, ACreatedComponentFindsItselfAndRegistersAtOnce) {
    const Journal journal = NewJournal();
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto component = Kit::TickableComponent::Create<ProbeTickableComponent>("T", context, 0, 0,
                                                                            std::vector<int>{4}, journal);
    // Create sets up the self reference that make_shared leaves empty for this type, so no parent
    // is needed before registering.
    EXPECT_EQ(component->GetSharedSelf(), component);
    EXPECT_EQ(component->SharedFromThis(), component);
    ASSERT_TRUE(component->RegisterWithContext());
    EXPECT_EQ(Names(context->GetTickableList()), std::vector<std::string>{"T"});
    EXPECT_TRUE(component->HandleEvent(4));
    EXPECT_EQ(*journal, std::vector<std::string>{"T:4"});

    // The self reference does not keep it alive.
    const std::weak_ptr<ProbeTickableComponent> weak = component;
    // The tickable list owns its entries, so the component has to leave it before dropping the
    // last outside pointer can destroy it. The forwarding action, still in the component's own
    // list, must not hold it strongly either.
    component->UnregisterWithContext();
    component.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(TickableComponent, RegisterWithContextAddsTheInitialActionsOnce) {
    const Journal journal = NewJournal();
    auto action = std::make_shared<ScriptedAction>(1, "initial", journal, true);
    auto component =
        std::make_shared<ProbeTickableComponent>("T", std::vector<std::shared_ptr<Kit::Action>>{action});
    auto parent = std::make_shared<Kit::Component>("Parent");
    parent->GetChildren().Add(component);
    EXPECT_FALSE(component->IsStarted());
    ASSERT_TRUE(component->RegisterWithContext());
    // Repeated on purpose: unlike forwarding actions, which are made anew on each call, the
    // initial action is the same object, and the count below stays at 1.
    ASSERT_TRUE(component->RegisterWithContext());
    EXPECT_TRUE(component->IsStarted());
    EXPECT_EQ(component->GetActions().Get()->size(), 1u);
    EXPECT_TRUE(component->HandleEvent(1));

    // Nothing to register: it stays stopped.
    auto empty = std::make_shared<ProbeTickableComponent>("Empty", nullptr, 0, 0);
    parent->GetChildren().Add(empty);
    // Succeeds without a Context and without actions. The true result says that the component
    // could find itself, not that it was started.
    ASSERT_TRUE(empty->RegisterWithContext());
    EXPECT_FALSE(empty->IsStarted());
}

TEST(TickableComponent, SetContextMovesItBetweenTickableLists) {
    auto first = Kit::Context::CreateInstance("First", "first");
    auto second = Kit::Context::CreateInstance("Second", "second");
    auto component = std::make_shared<ProbeTickableComponent>("T", first, 0, 0);
    auto parent = std::make_shared<Kit::Component>("Parent");
    parent->GetChildren().Add(component);
    // Gaining the parent entered it here, so there is an entry for SetContext to move.
    ASSERT_EQ(first->GetTickableList().Get()->size(), 1u);

    // Returns the component itself, so calls can be chained. Leaving the old list and entering the
    // new one belong together: a component left in both would be ticked by two Contexts.
    EXPECT_EQ(&component->SetContext(second), component.get());
    EXPECT_TRUE(first->GetTickableList().Get()->empty());
    EXPECT_EQ(second->GetTickableList().Get()->size(), 1u);
    EXPECT_EQ(component->GetContext(), second);

    // A null Context is a valid target and takes the component out of the list without putting it
    // into another, although it still has its parent.
    component->SetContext(nullptr);
    EXPECT_TRUE(second->GetTickableList().Get()->empty());
    EXPECT_EQ(component->GetContext(), nullptr);
}
