/*
 * Pins down the result codes, the order of notifications and the rollback of part lists, then the
 * way components link to each other as parents and children. The codes read 1 for done, 2 for done
 * only thanks to force, 0 for already there, -2 for refused, -3 for nothing to remove and -4 for a
 * null part or an exception after the check. List and parts write to one shared journal, so a test
 * sees who was told first. The component tests check that a change on one side appears on the
 * other and that the context reaches the descendants.
 */
#include "TestComponents.h"

#include "kit/core/Component.h"
#include "kit/core/ComponentList.h"
#include "kit/core/Context.h"
#include "kit/utils/StringHelper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using KorvaneTest::FancyWindowProbe;
using KorvaneTest::ProbeComponent;
using KorvaneTest::WindowProbe;

namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

// A plain part whose hooks can be told to throw.
struct Item : Kit::Part {
    explicit Item(std::string itemName, Journal j) : name(std::move(itemName)), journal(std::move(j)) {}
    void OnAdded(bool forced) override {
        journal->push_back(name + ".OnAdded(" + (forced ? "true" : "false") + ")");
        // The entry is written before the throw, so the journal shows that the hook was called
        // even when it fails.
        if (throwInHook) {
            throw std::runtime_error("hook");
        }
    }
    void OnRemoved(bool forced) override {
        journal->push_back(name + ".OnRemoved(" + (forced ? "true" : "false") + ")");
        // The list has to answer -4 for this as well. Catching std::exception alone would let the
        // int escape to the caller.
        if (throwInHook) {
            throw 42; // not even an exception class
        }
    }
    std::string name;
    Journal journal;
    bool throwInHook = false;
};

using ItemPtr = std::shared_ptr<Item>;

// A list whose check answers as told and whose notifications record and optionally throw.
template <typename P>
class ProbeList : public Kit::PartList<Item, P> {
  public:
    // P is the pointer type the list stores: with shared pointers the list keeps its parts alive,
    // with weak ones it does not.
    explicit ProbeList(Journal j) : journal(std::move(j)) {}
    bool allow = true;
    bool throwInNotification = false;
    Journal journal;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The snapshot is kept in a local because a loop over the dereferenced result could
        // outlive the vector it walks. The prefix this-> is needed since the base class depends on
        // a template parameter.
        const auto snapshot = this->Get();
        for (const ItemPtr& item : *snapshot) {
            names.push_back(item->name);
        }
        return names;
    }

  protected:
    bool CanAdd(ItemPtr) override { return allow; }
    bool CanRemove(ItemPtr) override { return allow; }
    void Added(ItemPtr part, bool forced) override { Note("Added", *part, forced); }
    void Removed(ItemPtr part, bool forced) override { Note("Removed", *part, forced); }

  private:
    // Both notifications pass through here, so one flag makes either of them fail, after the entry
    // is written.
    void Note(const char* what, const Item& part, bool forced) {
        journal->push_back(std::string(what) + "(" + part.name + "," + (forced ? "true" : "false") + ")");
        if (throwInNotification) {
            throw std::runtime_error("notification");
        }
    }
};

using SharedList = ProbeList<ItemPtr>;
using WeakList = ProbeList<std::weak_ptr<Item>>;

std::vector<std::string> Names(const std::shared_ptr<std::vector<std::shared_ptr<Kit::Component>>>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : *entries) {
        names.push_back(entry->GetName());
    }
    return names;
}

} // namespace

TEST(PartList, AddResultCodes) {
    // Force shows only where it was needed. On a list that allows the part, a forced add gives 1
    // and the hooks see false; on one that refuses, it gives 2 and they see true. The list's
    // notification runs before the part's hook, so if it throws the hook is never reached and the
    // journal ends with "Added(x,false)".
    struct Case {
        const char* name;
        bool nullPart;
        bool alreadyThere;
        bool allow;
        bool force;
        bool throwInNotification;
        bool throwInHook;
        int code;
        bool inList;
        const char* journal;
    };
    // name, null part, already there, allow, force, notification throws, hook throws -> code, in list, hooks
    const Case cases[] = {
        {"null part", true, false, true, false, false, false, -4, false, ""},
        {"added", false, false, true, false, false, false, 1, true, "Added(x,false) x.OnAdded(false)"},
        {"needless force", false, false, true, true, false, false, 1, true,
         "Added(x,false) x.OnAdded(false)"},
        {"already there", false, true, true, false, false, false, 0, true, ""},
        {"refused", false, false, false, false, false, false, -2, false, ""},
        {"forced", false, false, false, true, false, false, 2, true, "Added(x,true) x.OnAdded(true)"},
        {"notification throws", false, false, true, false, true, false, -4, false, "Added(x,false)"},
        {"hook throws", false, false, true, false, false, true, -4, false, "Added(x,false) x.OnAdded(false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto journal = std::make_shared<std::vector<std::string>>();
        SharedList list(journal);
        auto x = std::make_shared<Item>("x", journal);
        if (c.alreadyThere) {
            // The part is put in while the list still has its default switches, and the journal is
            // emptied afterwards, so only the call under test is judged.
            ASSERT_EQ(list.Add(x), 1);
            journal->clear();
        }
        list.allow = c.allow;
        list.throwInNotification = c.throwInNotification;
        x->throwInHook = c.throwInHook;
        EXPECT_EQ(list.Add(c.nullPart ? nullptr : x, c.force), c.code);
        // After a throw the part must be out of the list again, even though it was already in when
        // the notification ran.
        EXPECT_EQ(list.Has(x), c.inList);
        EXPECT_EQ(Kit::Join(*journal, " "), c.journal);
    }
}

TEST(PartList, RemoveResultCodesAndRollBackToTheEnd) {
    struct Case {
        const char* name;
        bool nullPart;
        bool present;
        bool allow;
        bool force;
        bool throwInNotification;
        bool throwInHook;
        int code;
        // Tells an untouched list from one that was rolled back. A refusal leaves "x y z", while a
        // throw comes after the part was taken out, and putting it back appends it: "y z x".
        const char* order;
        const char* journal;
    };
    // name, null part, present, allow, force, notification throws, hook throws -> code, order after, hooks
    const Case cases[] = {
        {"null part", true, true, true, false, false, false, -4, "x y z", ""},
        {"not there", false, false, true, false, false, false, -3, "y z", ""},
        {"removed", false, true, true, false, false, false, 1, "y z", "Removed(x,false) x.OnRemoved(false)"},
        {"refused", false, true, false, false, false, false, -2, "x y z", ""},
        {"forced", false, true, false, true, false, false, 2, "y z", "Removed(x,true) x.OnRemoved(true)"},
        {"notification throws", false, true, true, false, true, false, -4, "y z x", "Removed(x,false)"},
        {"hook throws", false, true, true, false, false, true, -4, "y z x",
         "Removed(x,false) x.OnRemoved(false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto journal = std::make_shared<std::vector<std::string>>();
        SharedList list(journal);
        auto x = std::make_shared<Item>("x", journal);
        // The part goes in first, so a return to the end is visible in the order. In the case
        // where it is absent the list starts as "y z", and the -3 must leave it that way.
        if (c.present) {
            list.Add(x);
        }
        list.Add(std::make_shared<Item>("y", journal));
        list.Add(std::make_shared<Item>("z", journal));
        journal->clear();
        // The switches are set only after the list is filled, since the same allow flag answers
        // for adding and would otherwise keep the parts out.
        list.allow = c.allow;
        list.throwInNotification = c.throwInNotification;
        x->throwInHook = c.throwInHook;
        EXPECT_EQ(list.Remove(c.nullPart ? nullptr : x, c.force), c.code);
        EXPECT_EQ(Kit::Join(list.Names(), " "), c.order);
        EXPECT_EQ(Kit::Join(*journal, " "), c.journal);
    }
}

TEST(PartList, CanAddExceptionsReachTheCaller) {
    struct ThrowingCheck : Kit::PartList<Item, ItemPtr> {
        bool CanAdd(ItemPtr) override { throw std::logic_error("check"); }
    };
    ThrowingCheck list;
    // An exception from the check reaches the caller, unlike one from a notification or a hook,
    // which becomes -4.
    EXPECT_THROW(list.Add(std::make_shared<Item>("x", std::make_shared<std::vector<std::string>>())),
                 std::logic_error);
}

TEST(PartList, RemoveAllCodes) {
    auto journal = std::make_shared<std::vector<std::string>>();
    SharedList empty(journal);
    EXPECT_EQ(empty.RemoveAll(false), -3);

    WeakList onlyDead(journal);
    onlyDead.Add(std::make_shared<Item>("gone", journal)); // the only owner is the temporary
    // A dead entry counts as nothing to remove, so the answer is the same as for the empty list
    // above.
    EXPECT_EQ(onlyDead.RemoveAll(false), -3);

    SharedList two(journal);
    two.Add(std::make_shared<Item>("a", journal));
    two.Add(std::make_shared<Item>("b", journal));
    EXPECT_EQ(two.RemoveAll(false), 1);
    EXPECT_TRUE(two.Get()->empty());

    SharedList refused(journal);
    refused.Add(std::make_shared<Item>("a", journal));
    refused.allow = false;
    EXPECT_EQ(refused.RemoveAll(false), -2);
    // The refused call left the part in place, so the forced one still finds something to remove
    // and answers 2, not -3.
    EXPECT_EQ(refused.RemoveAll(true), 2);
    EXPECT_TRUE(refused.Get()->empty());
}

TEST(PartList, WeakListDropsDeadEntriesAndSnapshotsStayAsTaken) {
    auto journal = std::make_shared<std::vector<std::string>>();
    WeakList list(journal);
    auto a = std::make_shared<Item>("a", journal);
    auto b = std::make_shared<Item>("b", journal);
    list.Add(a);
    list.Add(b);
    // The snapshot holds shared pointers, so it keeps its parts alive for as long as it exists,
    // even those from a weak list.
    const auto snapshot = list.Get();

    // The id is read now because b is null after the reset and the lookup below still needs it.
    const std::uint64_t bId = b->GetId();
    b.reset(); // the snapshot still holds b
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "b"}));
    // This releases the last owner of b. The list's own entries are not touched, but its next
    // snapshot leaves the dead one out.
    snapshot->clear();
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(list.GetById(bId), nullptr);
    EXPECT_EQ(list.GetById(a->GetId()), a);

    // The temporary is the only owner of c, so the part is dead by the end of this statement and
    // never shows up in a snapshot.
    list.Add(std::make_shared<Item>("c", journal));
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"a"}));
}

TEST(ComponentList, GetByTypeReturnsTheFirstMatchIncludingDerivedTypes) {
    auto owner = std::make_shared<ProbeComponent>("Owner");
    auto plain = std::make_shared<ProbeComponent>("Plain");
    auto fancy = std::make_shared<FancyWindowProbe>("Window");
    auto window = std::make_shared<WindowProbe>("Window");
    auto& children = owner->GetChildren();
    children.Add(plain);
    EXPECT_EQ(children.Get<WindowProbe>(), nullptr);

    children.Add(fancy);
    children.Add(window);
    const std::shared_ptr<WindowProbe> found = children.Get<WindowProbe>();
    // The order in the list decides, not the closeness of the type: fancy was added before window,
    // so it wins although window has the exact type asked for.
    EXPECT_EQ(found, fancy);
    // Equal counts show that the returned pointer shares ownership with the original.
    EXPECT_EQ(found.use_count(), fancy.use_count());
    EXPECT_EQ(children.Get<FancyWindowProbe>(), fancy);
    EXPECT_EQ(children.Get<ProbeComponent>(), plain);
}

TEST(ComponentList, LookupByNameIsExact) {
    auto owner = std::make_shared<ProbeComponent>("Owner");
    auto& children = owner->GetChildren();
    // Two equal names and one that differs only in case show that duplicates are allowed and that
    // the lookup does not fold case.
    for (const char* name : {"Window", "Config", "window", "Window"}) {
        children.Add(std::make_shared<ProbeComponent>(name));
    }
    EXPECT_TRUE(children.Has("Config"));
    EXPECT_FALSE(children.Has("Conf"));
    EXPECT_EQ(Names(children.Get("Window")), (std::vector<std::string>{"Window", "Window"}));
    // The result follows the order of the list, not that of the request: "window" is asked for
    // first, yet "Config" comes first because it was added earlier.
    EXPECT_EQ(Names(children.Get(std::vector<std::string>{"window", "Config"})),
              (std::vector<std::string>{"Config", "window"}));
    // With no match the result is an empty vector and not null, so it can be dereferenced without
    // a check.
    EXPECT_TRUE(children.Get("Audio")->empty());
}

TEST(ComponentList, AddingAChildLinksBothSidesAndHandsTheContextDown) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto owner = std::make_shared<ProbeComponent>("O", journal);
    auto child = std::make_shared<ProbeComponent>("P", journal);
    auto grandchild = std::make_shared<ProbeComponent>("S", journal);
    ASSERT_EQ(context->GetChildren().Add(owner), 1);
    // The grandchild is linked before its parent has a context, so the context must later travel
    // down two levels when the child is added.
    child->GetChildren().Add(grandchild);
    journal->clear();

    EXPECT_EQ(owner->GetChildren().Add(child), 1);
    // The second add answers 0 and must leave no trace: the journal keeps its two entries, and
    // both lists checked below keep one.
    EXPECT_EQ(owner->GetChildren().Add(child), 0);
    // The owner hears of the change before the child does, and the same order holds for the
    // removal further down.
    EXPECT_EQ(*journal, (std::vector<std::string>{"O.OnAdded(false)", "P.OnAdded(false)"}));
    EXPECT_EQ(owner->GetChildren().Get()->size(), 1u);
    EXPECT_EQ(child->GetParents().Get()->size(), 1u);
    EXPECT_TRUE(child->GetParents().Has(owner));
    EXPECT_EQ(child->GetContext(), context);
    EXPECT_EQ(grandchild->GetContext(), context);

    journal->clear();
    EXPECT_EQ(owner->GetChildren().Remove(child), 1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"O.OnRemoved(false)", "P.OnRemoved(false)"}));
    EXPECT_TRUE(child->GetParents().Get()->empty());
    // Removing the child undoes the links but does not take its context away.
    EXPECT_EQ(child->GetContext(), context);
}

TEST(ComponentList, AddingAParentLinksBothSidesAndTakesItsContext) {
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto parent = std::make_shared<ProbeComponent>("Q");
    auto component = std::make_shared<ProbeComponent>("R");
    auto below = std::make_shared<ProbeComponent>("Below");
    context->GetChildren().Add(parent);
    // The child is attached while there is no context yet, so the check further down shows that a
    // context gained through a parent is handed on.
    component->GetChildren().Add(below);

    EXPECT_EQ(component->GetParents().Add(parent), 1);
    EXPECT_TRUE(parent->GetChildren().Has(component));
    // Adding the parent also updates the parent's child list. A size of one shows that the two
    // lists do not answer each other with a second entry.
    EXPECT_EQ(parent->GetChildren().Get()->size(), 1u);
    EXPECT_TRUE(component->GetParents().Has(parent));
    EXPECT_EQ(component->GetContext(), context);
    EXPECT_EQ(below->GetContext(), context);

    EXPECT_EQ(component->GetParents().Remove(parent), 1);
    EXPECT_FALSE(parent->GetChildren().Has(component));
    EXPECT_TRUE(component->GetParents().Get()->empty());
}

TEST(ComponentList, ADestroyedParentLeavesNoEntry) {
    auto child = std::make_shared<ProbeComponent>("Child");
    auto parent = std::make_shared<ProbeComponent>("Parent");
    parent->GetChildren().Add(child);
    ASSERT_TRUE(child->GetParents().Has(parent));
    // If the child's entry owned the parent, the parent would live on after this reset and still
    // be listed.
    parent.reset();
    EXPECT_TRUE(child->GetParents().Get()->empty());
}

TEST(ComponentList, AnUnownedOwnerChangesOnlyItsOwnList) {
    KorvaneTest::LogCapture log;
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    // The owner lives on the stack and no shared pointer manages it, so there is none that the
    // child's parent list could store.
    ProbeComponent owner("Unowned", nullptr);
    // The owner is given a context so that the null context of the child below means something:
    // handing it down is skipped together with the link.
    owner.SetContext(context);
    auto child = std::make_shared<ProbeComponent>("Child");

    EXPECT_EQ(owner.GetChildren().Add(child), 1);
    EXPECT_TRUE(owner.GetChildren().Has(child));
    EXPECT_TRUE(child->GetParents().Get()->empty());
    EXPECT_EQ(child->GetContext(), nullptr);
    EXPECT_TRUE(log.Contains("trace|src/kit/core/ComponentList.cpp:")) << log.Text();
    EXPECT_TRUE(log.Contains("|Added|Skipping Added() reciprocal sync for owner id " +
                             std::to_string(owner.GetId()) + " during teardown"))
        << log.Text();

    // The removal is just as one-sided, and it still answers 1 because the owner's own list did
    // change.
    EXPECT_EQ(owner.GetChildren().Remove(child), 1);
    EXPECT_TRUE(log.Contains("|Removed|Skipping Removed() reciprocal sync for owner id " +
                             std::to_string(owner.GetId()) + " during teardown"))
        << log.Text();
}
