/*
 * Pins down parts and components: id numbering, weak context links, one-time initialisation,
 * finding an owning pointer to oneself, tree dumps, context propagation and dependency checks.
 * Most tests build small graphs of ProbeComponent objects through Make and read back the probe's
 * counters or the text a call returns. Ids come from one process-wide counter, so a test either
 * builds its expected text from GetId or, where absolute numbers matter, runs in a process of its
 * own. The log tests need their LogCapture to exist before the component does, because
 * construction itself writes a line.
 */
#include "TestComponents.h"

#include "kit/core/Component.h"
#include "kit/core/Context.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <typeinfo>

using KorvaneTest::ProbeComponent;
using KorvaneTest::WindowProbe;

namespace {

std::shared_ptr<ProbeComponent> Make(const std::string& name) {
    return std::make_shared<ProbeComponent>(name);
}

} // namespace

// Ids start at 0 in a new process, so this runs in a fresh copy of the test binary.
TEST(PartDeathTest, IdsFollowConstructionOrderFromZero) {
    // The "fast" style only forks the running process, so ids already taken by earlier tests would
    // carry over into the child and the numbers below would shift.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A component takes three ids in a row: 1 for itself, 2 for its parent list and 3 for its
    // child list. That is why the part built after it gets 4 and not 2. The child reports over
    // stderr, the stream that EXPECT_EXIT matches against.
    EXPECT_EXIT(
        {
            Kit::Part first;
            Kit::Component component("C");
            Kit::Part after;
            std::fprintf(stderr, "ids %llu %llu %llu %llu %llu\n",
                         static_cast<unsigned long long>(first.GetId()),
                         static_cast<unsigned long long>(component.GetId()),
                         static_cast<unsigned long long>(component.GetParents().GetId()),
                         static_cast<unsigned long long>(component.GetChildren().GetId()),
                         static_cast<unsigned long long>(after.GetId()));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "ids 0 1 2 3 4");
}

TEST(Part, EqualityAndContextFollowIdAndWeakReference) {
    Kit::Part a;
    Kit::Part b;
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);

    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    Kit::Part withContext(context);
    EXPECT_EQ(withContext.GetContext(), context);
    EXPECT_EQ(context->GetContext(), context);
    EXPECT_EQ(context->GetShortName(), "korvane");
    // Drops the only strong reference. The part holds its context weakly, so it neither keeps the
    // context alive nor is left with a dangling pointer: GetContext turns to null.
    context.reset();
    EXPECT_EQ(withContext.GetContext(), nullptr);
}

TEST(Component, InitRunsOnInitOnceAndRetriesAfterAThrow) {
    auto component = Make("C");
    // The probe counts the run and stores the JSON before it throws, so the failed attempt still
    // adds one to initRuns.
    component->throwOnInit = true;
    EXPECT_THROW(component->Init(nlohmann::json::object()), std::runtime_error);
    EXPECT_FALSE(component->IsInitialized());

    component->throwOnInit = false;
    component->Init(nlohmann::json{{"key", 1}});
    EXPECT_TRUE(component->IsInitialized());
    EXPECT_EQ(component->lastInit["key"], 1);
    component->Init(nlohmann::json::object());
    // Three calls to Init give two runs: the one that threw, the one that succeeded, and none for
    // the third, which finds the component already initialised and returns without calling OnInit.
    EXPECT_EQ(component->initRuns, 2);

    auto marked = Make("M");
    // Sets the flag without going through OnInit, so the later Init has nothing left to do and the
    // run count stays at 0.
    marked->MarkInitialized();
    marked->Init(nlohmann::json::object());
    EXPECT_TRUE(marked->IsInitialized());
    EXPECT_EQ(marked->initRuns, 0);
}

// Other threads (pool workers, game threads) ask whether a component is ready while Init runs; one
// that sees true must see what OnInit set up. The thread sanitizer's run checks this.
TEST(Component, AnotherThreadThatSeesItInitialisedSeesWhatOnInitSetUp) {
    const auto component = Make("C");
    std::thread reader([&] {
        while (!component->IsInitialized()) {
            std::this_thread::yield();
        }
        // This read of lastInit takes no lock. It relies on Init raising the flag only after
        // OnInit has returned, and on the flag's write and read ordering the memory around them
        // between the two threads.
        EXPECT_EQ(component->lastInit.value("value", 0), 7);
    });
    component->Init({{"value", 7}});
    reader.join();
}

TEST(Component, SharedSelfOfAnOwnedComponentSharesTheOwnership) {
    auto component = Make("C");
    const std::shared_ptr<Kit::Component> self = component->GetSharedSelf();
    EXPECT_EQ(self.get(), component.get());
    // A count of 2 shows that self joined the existing control block. A second, independent owner
    // of the same object would leave this count at 1 and later delete the object twice.
    EXPECT_EQ(component.use_count(), 2);
    EXPECT_EQ(component->SharedFromThis(), self);
}

TEST(Component, SharedSelfOfAnUnownedComponentIsEmpty) {
    ProbeComponent loose("Loose");
    // An object on the stack has no control block to share. GetSharedSelf reports that with an
    // empty pointer, SharedFromThis with an exception, so callers choose by whether they can go on
    // without an owner.
    EXPECT_EQ(loose.GetSharedSelf(), nullptr);
    EXPECT_THROW(loose.SharedFromThis(), std::bad_weak_ptr);
}

TEST(Component, SharedSelfIsFoundThroughAParentAndThenCached) {
    // Owned only through an aliasing pointer, which leaves shared-from-this unset.
    struct Holder {
        ProbeComponent child{"Child"};
    };
    auto holder = std::make_shared<Holder>();
    // Points at the child but shares the Holder's control block, so it keeps the whole Holder
    // alive. This form of the shared_ptr constructor never fills in enable_shared_from_this.
    const std::shared_ptr<Kit::Component> alias(holder, &holder->child);
    auto parent = Make("Parent");
    ASSERT_EQ(parent->GetChildren().Add(alias), 1);
    EXPECT_TRUE(holder->child.weak_from_this().expired());

    // With weak_from_this expired, the parent's child list is where a shared pointer to this
    // object can be found. The lookup must happen before the removal below, since it is what fills
    // the cache.
    EXPECT_EQ(holder->child.GetSharedSelf(), alias);
    ASSERT_EQ(parent->GetChildren().Remove(alias), 1);
    EXPECT_EQ(holder->child.GetSharedSelf(), alias); // from the cache: no parent holds it any more
}

TEST(Component, ToStringIsIdNameAndReadableRunTimeType) {
    KorvaneTest::LogCapture log;
    auto window = std::make_shared<WindowProbe>("Window");
    // Taken while the window is alive, because the expected destructor message is compared after
    // the object is gone.
    const std::string id = std::to_string(window->GetId());
    EXPECT_EQ(window->ToString(), id + "-Window-KorvaneTest::WindowProbe");

    // While the base is being built or torn down the object is only a Kit::Component.
    const std::string baseForm = id + "-Window-Kit::Component";
    EXPECT_TRUE(log.Contains("info|src/kit/core/Component.cpp:")) << log.Text();
    EXPECT_TRUE(log.Contains("|Component|Constructing component " + baseForm)) << log.Text();
    window.reset();
    EXPECT_TRUE(log.Contains("|~Component|Destructing component " + baseForm)) << log.Text();
}

TEST(Component, DumpTreeIndentsByDepthAndVisitsASharedChildOnce) {
    auto root = Make("R");
    auto p = Make("P");
    auto q = Make("Q");
    auto s = Make("S");
    root->GetChildren().Add(p);
    root->GetChildren().Add(q);
    q->GetChildren().Add(s);
    EXPECT_EQ(root->DumpTree(0), "R\n  P\n  Q\n    S\n");
    // The argument is a starting depth, not a number of spaces: depth 2 puts Q behind four spaces
    // and its child S, one level down, behind six.
    EXPECT_EQ(q->DumpTree(2), "    Q\n      S\n");

    // S under P as well: written twice, its own child only the first time.
    auto t = Make("T");
    s->GetChildren().Add(t);
    p->GetChildren().Add(s);
    // Children are walked in insertion order and depth first, so S is met under P first and
    // expanded there with T. Under Q it gets its own line but no subtree.
    EXPECT_EQ(root->DumpTree(), "R\n  P\n    S\n      T\n  Q\n    S\n");

    // A cycle ends after one repetition.
    t->GetChildren().Add(root);
    // The walk goes T, R, P, S and meets T again, which is written but not expanded. Q then
    // follows as R's second child, and its S was expanded before, so it too is a single line.
    EXPECT_EQ(t->DumpTree(), "T\n  R\n    P\n      S\n        T\n    Q\n      S\n");
    // Opens the cycle again before the test's own pointers go out of scope.
    t->GetChildren().Remove(root);
}

TEST(Component, SetContextRecursivelyReachesEveryDescendantAndEndsOnCycles) {
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto a = Make("A");
    auto b = Make("B");
    auto shared = Make("Shared");
    a->GetChildren().Add(b);
    a->GetChildren().Add(shared);
    // Gives Shared two parents, so the walk arrives at it along two paths as well as running into
    // the cycle made next. It ends only if components already visited are not entered again.
    b->GetChildren().Add(shared);
    shared->GetChildren().Add(a); // cycle

    a->SetContextRecursively(context);
    for (const auto& component : {a, b, shared}) {
        EXPECT_EQ(component->GetContext(), context) << component->GetName();
    }
    shared->GetChildren().Remove(a);
}

TEST(Component, RequireDependencyNamesBothSides) {
    auto gui = Make("Gui");
    std::shared_ptr<WindowProbe> missing;
    auto uninitialised = std::make_shared<WindowProbe>("Window");
    auto ready = std::make_shared<WindowProbe>("Window");
    ready->MarkInitialized();

    struct Case {
        std::shared_ptr<WindowProbe> dependency;
        const char* message;
    };
    const Case cases[] = {
        {missing, "Component 'Gui' requires dependency 'Window' to exist before use"},
        {uninitialised, "Component 'Gui' requires dependency 'Window' to be initialized before use"},
    };
    for (const Case& c : cases) {
        try {
            // Caught by hand rather than with EXPECT_THROW, because the text matters: it has to
            // name the asking component and the dependency, and tell a missing dependency from one
            // that exists but is not ready. The ADD_FAILURE catches a call that returns normally.
            gui->RequireDependency(c.dependency, "Window");
            ADD_FAILURE() << "no exception for: " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // On success the same pointer comes back, so a caller can check and store a dependency in one
    // expression.
    EXPECT_EQ(gui->RequireDependency(ready, "Window"), ready);

    // The Context is checked the same way.
    EXPECT_THROW(gui->RequireDependency(gui->GetContext(), "Context"), std::runtime_error);
}
