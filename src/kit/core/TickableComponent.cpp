/*
 * Joins a Component with a Tickable and keeps it listed in its context's TickableList.
 * RegisterWithContext turns the constructor's event ids and actions into live actions, starts the
 * component if there were some, and lists it. SetContext moves it between lists, and
 * ParentsChanged follows its first and last parent. These steps need a shared pointer to the
 * component itself, so it must be owned by one.
 */
#include "kit/core/TickableComponent.h"

#include "kit/core/Context.h"
#include "kit/log/Log.h"

namespace Kit {

TickableComponent::TickableComponent(const std::string& name, const std::shared_ptr<Context>& context,
                                     int priority, int order, const std::vector<int>& eventIds)
    : Tickable(false), Component(name, context), mPriority(priority), mOrder(order), mEventIds(eventIds) {}

TickableComponent::TickableComponent(const std::string& name, const std::shared_ptr<Context>& context,
                                     int priority, int order,
                                     const std::vector<std::shared_ptr<Action>>& actions)
    : Tickable(false), Component(name, context), mPriority(priority), mOrder(order),
      mInitialActions(actions) {}

TickableComponent::~TickableComponent() = default;

// Changes only the sort key; TickableList sorts by it when a part is added.
TickableComponent& TickableComponent::SetPriority(int priority) {
    mPriority = priority;
    return *this;
}

TickableComponent& TickableComponent::SetOrder(int order) {
    mOrder = order;
    return *this;
}

std::uint64_t TickableComponent::GetSortKey() const {
    // Priority fills the high 32 bits and order the low ones, so order only breaks ties: priority
    // 1, order 2 gives 0x0000000100000002. The casts through uint32_t stop a negative order from
    // spilling into the priority half; negative values compare as large unsigned ones.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(mPriority)) << 32) |
           static_cast<std::uint32_t>(mOrder);
}

// Default answer for events without a handler: handled.
bool TickableComponent::OnEvent(int) {
    return true;
}

std::shared_ptr<TickableComponent> TickableComponent::GetSharedTickableSelf() {
    return std::dynamic_pointer_cast<TickableComponent>(GetSharedSelf());
}

bool TickableComponent::RegisterWithContext() {
    const std::shared_ptr<TickableComponent> self = GetSharedTickableSelf();
    if (!self) {
        KIT_LOG_WARN("RegisterWithContext failed for {}: shared self unavailable", ToString());
        return false;
    }
    for (const int eventId : mEventIds) {
        // These actions get no handler, so EventAction::Run ends up in this component's OnEvent.
        GetActions().Add(std::make_shared<EventAction>(eventId, std::static_pointer_cast<Tickable>(self)),
                         false);
    }
    for (const std::shared_ptr<Action>& action : mInitialActions) {
        GetActions().Add(action, false);
    }
    // Without event ids or initial actions the component is listed but not started here.
    if (!mEventIds.empty() || !mInitialActions.empty()) {
        Start(false);
    }
    if (const std::shared_ptr<Context> context = GetContext()) {
        context->GetTickableList().Add(self, false);
    }
    return true;
}

void TickableComponent::UnregisterWithContext() {
    const std::shared_ptr<TickableComponent> self = GetSharedTickableSelf();
    const std::shared_ptr<Context> context = GetContext();
    if (self && context) {
        context->GetTickableList().Remove(self, false);
    }
}

TickableComponent& TickableComponent::SetContext(const std::shared_ptr<Context>& context) {
    const std::shared_ptr<TickableComponent> self = GetSharedTickableSelf();
    if (const std::shared_ptr<Context> old = GetContext(); self && old) {
        // Must precede Component::SetContext, after which GetContext no longer leads to the old
        // list.
        old->GetTickableList().Remove(self, false);
    }
    Component::SetContext(context);
    if (context && self) {
        context->GetTickableList().Add(self, false);
    }
    return *this;
}

std::shared_ptr<Component> TickableComponent::GetSharedSelfFromOtherBases() noexcept {
    // Locking the weak pointer yields null when no shared_ptr owns the object, where
    // shared_from_this would throw. Each base has its own weak pointer, so both are tried.
    if (std::shared_ptr<TickableComponent> self =
            std::enable_shared_from_this<TickableComponent>::weak_from_this().lock()) {
        return self;
    }
    if (std::shared_ptr<Tickable> tickable =
            std::enable_shared_from_this<Tickable>::weak_from_this().lock()) {
        return std::dynamic_pointer_cast<Component>(tickable);
    }
    return nullptr;
}

// Finds the owning pointer by id in the context's list, which works only while the component is
// listed there.
std::shared_ptr<Component> TickableComponent::FindRegisteredSelf() {
    if (const std::shared_ptr<Context> context = GetContext()) {
        return context->GetTickableList().GetById(GetId());
    }
    return nullptr;
}

void TickableComponent::ParentsChanged(bool added) {
    const std::size_t parents = GetParents().Get()->size();
    const std::shared_ptr<Context> context = GetContext();
    if (!context) {
        return;
    }
    TickableList& list = context->GetTickableList();
    // Only the step to one parent lists the component and only the step to none removes it. A
    // second parent, or losing one of two, changes nothing.
    if (added && parents == 1) {
        // The component may already be listed, for instance by RegisterWithContext.
        if (list.GetById(GetId()) == nullptr) {
            if (const std::shared_ptr<TickableComponent> self = GetSharedTickableSelf()) {
                list.Add(self, false);
            }
        }
    } else if (!added && parents == 0) {
        // The local shared_ptr keeps the component alive until the removal has finished.
        if (const std::shared_ptr<TickableComponent> entry = list.GetById(GetId())) {
            list.Remove(entry, false);
        }
    }
}

} // namespace Kit
