#pragma once

#include "kit/core/ComponentList.h"
#include "kit/core/Part.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace Kit {

class Context;

// A named node of the application's object tree. It owns its children and only refers to its
// parents; both lists are kept reciprocal (see BasicComponentList). Components are created with
// std::make_shared; Init runs the one-time OnInit.
class Component : public Part, public std::enable_shared_from_this<Component> {
  public:
    using ChildrenList = BasicComponentList<std::shared_ptr<Component>>;
    using ParentsList = BasicComponentList<std::weak_ptr<Component>>;

    explicit Component(const std::string& name, const std::shared_ptr<Context>& context = nullptr);
    ~Component() override;

    const std::string& GetName() const { return mName; }

    ParentsList& GetParents() { return mParents; }
    const ParentsList& GetParents() const { return mParents; }
    ChildrenList& GetChildren() { return mChildren; }
    const ChildrenList& GetChildren() const { return mChildren; }

    // Runs OnInit once. If OnInit throws, the exception leaves Init, the component stays
    // uninitialised and a later Init tries again. Add the component to its parent first, so that
    // OnInit already sees the Context.
    void Init(const nlohmann::json& initJson);
    // Read by other threads (pool workers, game threads) while Init may run: what OnInit set up is
    // visible to a thread that sees true.
    bool IsInitialized() const { return mIsInitialized.load(std::memory_order_acquire); }

    // A shared pointer to this component, or empty when nothing owns it (or it is being destroyed).
    // Looks at the cached pointer, then the shared-from-this base, then the subclass's further
    // sources, then the parents' children lists; every find but the first is cached.
    virtual std::shared_ptr<Component> GetSharedSelf() noexcept;
    // As GetSharedSelf, but throws std::bad_weak_ptr when nothing owns the component.
    virtual std::shared_ptr<Component> SharedFromThis();

    // "<id>-<name>-<run-time type name>".
    std::string ToString() const;
    // One line per component, two spaces of indent per depth; a component reachable along two
    // paths is written twice, its subtree only under its first occurrence.
    std::string DumpTree(int depth = 0) const;
    // Gives the Context to this component and every descendant, each once.
    void SetContextRecursively(const std::shared_ptr<Context>& context);

    // Returns the dependency, or throws std::runtime_error naming this component and the
    // dependency when it is missing or not initialised yet.
    template <typename T>
    std::shared_ptr<T> RequireDependency(const std::shared_ptr<T>& dependency,
                                         const std::string& dependencyName) const;

  protected:
    virtual void OnInit(const nlohmann::json& initJson);

    // For components that need no separate initialisation step, or that decide themselves when
    // their set-up has succeeded.
    void MarkInitialized() { mIsInitialized.store(true, std::memory_order_release); }

    // Fills the self cache with the owner the component was created under, for classes whose
    // shared-from-this bases std::make_shared cannot hook up.
    void AdoptSharedSelf(const std::shared_ptr<Component>& self) noexcept { mSelf = self; }

    // Extension points for subclasses that are reached through more than one owning base.
    // Further owners of this object, tried by GetSharedSelf after its own shared-from-this base.
    virtual std::shared_ptr<Component> GetSharedSelfFromOtherBases() noexcept { return nullptr; }
    // Last place a parents list looks for an owner reference to this component.
    virtual std::shared_ptr<Component> FindRegisteredSelf() { return nullptr; }
    // Runs after this component's parents list gained or lost an entry and the other side was synced.
    virtual void ParentsChanged(bool /*added*/) {}

  private:
    template <typename P>
    friend class BasicComponentList;

    void DumpTreeInto(std::string& out, int depth, std::unordered_set<std::uint64_t>& visited) const;
    void SetContextInto(const std::shared_ptr<Context>& context, std::unordered_set<std::uint64_t>& visited);
    [[noreturn]] void ThrowDependencyError(const std::string& dependencyName, const char* problem) const;

    std::string mName;
    std::weak_ptr<Component> mSelf;
    std::atomic<bool> mIsInitialized = false;
    ParentsList mParents;
    ChildrenList mChildren;
};

template <typename T>
std::shared_ptr<T> Component::RequireDependency(const std::shared_ptr<T>& dependency,
                                                const std::string& dependencyName) const {
    if (!dependency) {
        ThrowDependencyError(dependencyName, "' to exist before use");
    }
    if (!dependency->IsInitialized()) {
        ThrowDependencyError(dependencyName, "' to be initialized before use");
    }
    return dependency;
}

} // namespace Kit
