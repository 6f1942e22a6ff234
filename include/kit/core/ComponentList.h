#pragma once

#include "kit/core/Part.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class Component;

namespace Detail {

// How a list reads its entries: a shared list owns them, a weak list only refers to them.
template <typename P>
struct PartEntry;

template <typename T>
struct PartEntry<std::shared_ptr<T>> {
    static std::shared_ptr<T> Lock(const std::shared_ptr<T>& entry) { return entry; }
    static bool IsLive(const std::shared_ptr<T>& entry) { return entry != nullptr; }
};

template <typename T>
struct PartEntry<std::weak_ptr<T>> {
    static std::shared_ptr<T> Lock(const std::weak_ptr<T>& entry) { return entry.lock(); }
    static bool IsLive(const std::weak_ptr<T>& entry) { return !entry.expired(); }
};

} // namespace Detail

// An ordered list of parts, held by shared pointers or weak references (P), at most one live entry
// per part id. Dead entries (null, or no longer lockable) are dropped on every use. A virtual check
// runs before each change and a virtual notification after it; Add and Remove report by result code
// and never let a notification's exception out:
//   -4 null part, or the notification threw (the change is undone)
//   -3 Remove: no such entry (RemoveAll: the list was empty)
//   -2 the check refused and the change was not forced
//    0 Add: an entry with that id is already there
//    1 done
//    2 done although the check refused (forced)
// Nothing here locks: a list must not be changed from two threads at once.
template <typename T, typename P>
class PartList : public Part {
  public:
    using PartPtr = std::shared_ptr<T>;
    using Snapshot = std::shared_ptr<std::vector<PartPtr>>;

    PartList() = default;
    ~PartList() override = default;

    int Add(const PartPtr& part, bool force = false);
    int Remove(const PartPtr& part, bool force = false);
    int RemoveAll(bool force = false);

    bool Has(const PartPtr& part) const;
    PartPtr GetById(std::uint64_t id) const;
    // A new vector of the live entries in list order; later changes of the list leave it alone.
    Snapshot Get() const;
    void Prune() const;
    // Erases the first live entry with the id, handing it out when asked.
    bool RemoveById(std::uint64_t id, PartPtr* removed = nullptr);

  protected:
    virtual bool CanAdd(PartPtr part);
    virtual bool CanRemove(PartPtr part);
    virtual void Added(PartPtr part, bool forced);
    virtual void Removed(PartPtr part, bool forced);

    static PartPtr Lock(const P& entry) { return Detail::PartEntry<P>::Lock(entry); }
    // Position of the first live entry with the id, or mParts.size().
    std::size_t Find(std::uint64_t id) const;

    // Dropping dead entries changes nothing a caller can see, so the read operations may do it too.
    mutable std::vector<P> mParts;
};

template <typename T, typename P>
int PartList<T, P>::Add(const PartPtr& part, bool force) {
    if (!part) {
        return -4;
    }
    const bool allowed = CanAdd(part);
    if (!allowed && !force) {
        return -2;
    }
    const std::uint64_t id = part->GetId();
    Prune();
    if (Find(id) != mParts.size()) {
        return 0;
    }
    mParts.push_back(P(part));
    const bool forced = force && !allowed;
    try {
        Added(part, forced);
        part->OnAdded(forced);
    } catch (...) {
        Prune();
        RemoveById(id);
        return -4;
    }
    return forced ? 2 : 1;
}

template <typename T, typename P>
int PartList<T, P>::Remove(const PartPtr& part, bool force) {
    if (!part) {
        return -4;
    }
    const bool allowed = CanRemove(part);
    if (!allowed && !force) {
        return -2;
    }
    const std::uint64_t id = part->GetId();
    Prune();
    PartPtr removed;
    if (!RemoveById(id, &removed)) {
        return -3;
    }
    const bool forced = force && !allowed;
    try {
        Removed(removed, forced);
        removed->OnRemoved(forced);
    } catch (...) {
        // Put it back, at the end: its old place is not remembered.
        Prune();
        if (Find(id) == mParts.size()) {
            mParts.push_back(P(removed));
        }
        return -4;
    }
    return forced ? 2 : 1;
}

template <typename T, typename P>
int PartList<T, P>::RemoveAll(bool force) {
    Prune();
    if (mParts.empty()) {
        return -3;
    }
    // Walk a copy: the notifications may change this list.
    const Snapshot entries = Get();
    int result = -3;
    for (const PartPtr& entry : *entries) {
        const int code = Remove(entry, force);
        if (code < 0 || code > result) {
            result = code;
        }
    }
    return result;
}

template <typename T, typename P>
bool PartList<T, P>::Has(const PartPtr& part) const {
    if (!part) {
        return false;
    }
    Prune();
    return Find(part->GetId()) != mParts.size();
}

template <typename T, typename P>
typename PartList<T, P>::PartPtr PartList<T, P>::GetById(std::uint64_t id) const {
    Prune();
    for (const P& entry : mParts) {
        if (PartPtr part = Lock(entry); part && part->GetId() == id) {
            return part;
        }
    }
    return nullptr;
}

template <typename T, typename P>
typename PartList<T, P>::Snapshot PartList<T, P>::Get() const {
    Prune();
    auto snapshot = std::make_shared<std::vector<PartPtr>>();
    snapshot->reserve(mParts.size());
    for (const P& entry : mParts) {
        if (PartPtr part = Lock(entry)) {
            snapshot->push_back(std::move(part));
        }
    }
    return snapshot;
}

template <typename T, typename P>
void PartList<T, P>::Prune() const {
    std::erase_if(mParts, [](const P& entry) { return !Detail::PartEntry<P>::IsLive(entry); });
}

template <typename T, typename P>
bool PartList<T, P>::RemoveById(std::uint64_t id, PartPtr* removed) {
    for (auto it = mParts.begin(); it != mParts.end(); ++it) {
        PartPtr part = Lock(*it);
        if (part && part->GetId() == id) {
            mParts.erase(it);
            if (removed != nullptr) {
                *removed = std::move(part);
            }
            return true;
        }
    }
    return false;
}

template <typename T, typename P>
bool PartList<T, P>::CanAdd(PartPtr) {
    return true;
}

template <typename T, typename P>
bool PartList<T, P>::CanRemove(PartPtr) {
    return true;
}

template <typename T, typename P>
void PartList<T, P>::Added(PartPtr, bool) {}

template <typename T, typename P>
void PartList<T, P>::Removed(PartPtr, bool) {}

template <typename T, typename P>
std::size_t PartList<T, P>::Find(std::uint64_t id) const {
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        if (PartPtr part = Lock(mParts[i]); part && part->GetId() == id) {
            return i;
        }
    }
    return mParts.size();
}

// What a component's list holds for its owner.
enum class ComponentListKind : std::int32_t {
    None = 0,     // no reciprocal bookkeeping
    Children = 1, // the owner's children
    Parents = 2,  // the owner's parents
};

// The part list of components. A component's children list (shared) and parents list (weak) keep
// each other in step: adding a child enters the owner into the child's parents and hands the owner's
// Context down the child's subtree; adding a parent enters the owner into the parent's children;
// removal mirrors both. The exchange needs a shared pointer to the owner; while none can be found
// (before the owner is owned, or during its teardown) only this side changes.
template <typename P>
class BasicComponentList : public PartList<Component, P> {
    using Base = PartList<Component, P>;

  public:
    using typename Base::PartPtr;
    using typename Base::Snapshot;

    BasicComponentList(Component* owner, ComponentListKind kind);
    // An unowned list without bookkeeping.
    explicit BasicComponentList(std::size_t initialCapacity);

    using Base::Get;
    using Base::Has;

    // Names compare exactly (case-sensitive).
    bool Has(const std::string& name) const;
    Snapshot Get(const std::string& name) const;
    Snapshot Get(const std::vector<std::string>& names) const;

    // The first live entry whose dynamic type is U or derives from U, sharing the entry's ownership.
    template <typename U>
    std::shared_ptr<U> Get() const;

  protected:
    void Added(PartPtr part, bool forced) override;
    void Removed(PartPtr part, bool forced) override;

  private:
    std::shared_ptr<Component> FindOwnerReference(const PartPtr& part) const;

    Component* mOwner;
    ComponentListKind mKind;
};

template <typename P>
template <typename U>
std::shared_ptr<U> BasicComponentList<P>::Get() const {
    this->Prune();
    for (const P& entry : this->mParts) {
        if (PartPtr part = Base::Lock(entry)) {
            if (auto* cast = dynamic_cast<U*>(part.get())) {
                return std::shared_ptr<U>(std::move(part), cast);
            }
        }
    }
    return nullptr;
}

extern template class PartList<Component, std::shared_ptr<Component>>;
extern template class PartList<Component, std::weak_ptr<Component>>;
extern template class BasicComponentList<std::shared_ptr<Component>>;
extern template class BasicComponentList<std::weak_ptr<Component>>;

} // namespace Kit
