/*
 * Looks components up by name and keeps parent and child lists in agreement. When an entry joins
 * or leaves one list, Added or Removed makes the matching change in the other component's opposite
 * list, then reports the parent change or passes on the Context. Lookups work on the snapshot
 * returned by Get. A list made without an owner has kind None and does no such syncing.
 */
#include "kit/core/ComponentList.h"

#include "kit/core/Component.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"

#include <algorithm>

namespace Kit {

template <typename P>
BasicComponentList<P>::BasicComponentList(Component* owner, ComponentListKind kind)
    : mOwner(owner), mKind(kind) {}

template <typename P>
BasicComponentList<P>::BasicComponentList(std::size_t initialCapacity)
    : mOwner(nullptr), mKind(ComponentListKind::None) {
    this->mParts.reserve(initialCapacity);
}

template <typename P>
bool BasicComponentList<P>::Has(const std::string& name) const {
    const Snapshot entries = Get();
    return std::any_of(entries->begin(), entries->end(),
                       [&](const PartPtr& entry) { return entry->GetName() == name; });
}

template <typename P>
typename BasicComponentList<P>::Snapshot BasicComponentList<P>::Get(const std::string& name) const {
    const Snapshot entries = Get();
    auto found = std::make_shared<std::vector<PartPtr>>();
    for (const PartPtr& entry : *entries) {
        if (entry->GetName() == name) {
            found->push_back(entry);
        }
    }
    return found;
}

// Results follow the order of the list, not of names: entries A, B, C asked for C and A give A, C.
// A name listed twice does not give its entry twice, and no match gives an empty vector, not null.
template <typename P>
typename BasicComponentList<P>::Snapshot
BasicComponentList<P>::Get(const std::vector<std::string>& names) const {
    const Snapshot entries = Get();
    auto found = std::make_shared<std::vector<PartPtr>>();
    for (const PartPtr& entry : *entries) {
        if (std::find(names.begin(), names.end(), entry->GetName()) != names.end()) {
            found->push_back(entry);
        }
    }
    return found;
}

// Finds a shared pointer to the list's owner, which the opposite list needs as its entry. Null
// means the owner is no longer held, or not yet.
template <typename P>
std::shared_ptr<Component> BasicComponentList<P>::FindOwnerReference(const PartPtr& part) const {
    if (mKind == ComponentListKind::Parents) {
        // The new parent may already hold the owner, and is then the surest owner to ask.
        if (std::shared_ptr<Component> owner = part->GetChildren().GetById(mOwner->GetId())) {
            return owner;
        }
        if (std::shared_ptr<Component> owner = mOwner->GetSharedSelf()) {
            return owner;
        }
        return mOwner->FindRegisteredSelf();
    }
    return mOwner->GetSharedSelf();
}

// Adding a child makes the child's parent list add the owner, which leads back here for the other
// side. The Has tests end that exchange: once both lists hold the link, neither adds again.
template <typename P>
void BasicComponentList<P>::Added(PartPtr part, bool forced) {
    if (!part || mOwner == nullptr) {
        return;
    }
    const std::shared_ptr<Component> owner = FindOwnerReference(part);
    if (!owner) {
        KIT_LOG_TRACE("Skipping Added() reciprocal sync for owner id {} during teardown", mOwner->GetId());
        return;
    }
    switch (mKind) {
    case ComponentListKind::Parents:
        if (!part->GetChildren().Has(owner)) {
            part->GetChildren().Add(owner, forced);
        }
        // Comes after the parent's list is updated, so the owner hears of a parent that already
        // knows it.
        mOwner->ParentsChanged(true);
        break;
    case ComponentListKind::Children:
        if (!part->GetParents().Has(owner)) {
            part->GetParents().Add(owner, forced);
        }
        // Also when the owner was already a parent: the subtree must end up with the owner's Context.
        if (std::shared_ptr<Context> context = mOwner->GetContext()) {
            part->SetContextRecursively(context);
        }
        break;
    case ComponentListKind::None:
        break;
    }
}

// Mirrors Added: the Has tests again stop the two lists from calling each other without end. If
// the owner cannot be found, as while it is being destroyed, the other side is left untouched.
template <typename P>
void BasicComponentList<P>::Removed(PartPtr part, bool forced) {
    if (!part || mOwner == nullptr) {
        return;
    }
    const std::shared_ptr<Component> owner = FindOwnerReference(part);
    if (!owner) {
        KIT_LOG_TRACE("Skipping Removed() reciprocal sync for owner id {} during teardown", mOwner->GetId());
        return;
    }
    switch (mKind) {
    case ComponentListKind::Parents:
        if (part->GetChildren().Has(owner)) {
            part->GetChildren().Remove(owner, forced);
        }
        mOwner->ParentsChanged(false);
        break;
    case ComponentListKind::Children:
        // The child keeps its Context.
        if (part->GetParents().Has(owner)) {
            part->GetParents().Remove(owner, forced);
        }
        break;
    case ComponentListKind::None:
        break;
    }
}

// The member templates are defined in a .cpp, so only the types instantiated here will link
// elsewhere. These lines must stay below the definitions, since an explicit instantiation covers
// only members already defined.
template class PartList<Component, std::shared_ptr<Component>>;
template class PartList<Component, std::weak_ptr<Component>>;
template class BasicComponentList<std::shared_ptr<Component>>;
template class BasicComponentList<std::weak_ptr<Component>>;

} // namespace Kit
