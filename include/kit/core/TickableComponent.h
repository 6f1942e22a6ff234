#pragma once

#include "kit/core/Component.h"
#include "kit/core/Tickable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kit {

class Context;

// A component that is also a tickable. It can enter its Context's tickable list, which orders its
// entries by (priority, order); it joins that list when it gains its first parent while it knows
// its Context, and leaves it when it loses its last.
//
// std::make_shared hooks up none of the three shared-from-this bases here (they are ambiguous to
// it): make tickable components with Create, which gives the new component its own shared pointer.
// One made otherwise finds itself only through its parents or the Context's tickable list.
class TickableComponent : public Tickable,
                          public Component,
                          public std::enable_shared_from_this<TickableComponent> {
  public:
    template <typename T, typename... Args>
    static std::shared_ptr<T> Create(Args&&... args) {
        static_assert(std::is_base_of_v<TickableComponent, T>, "Create makes tickable components");
        std::shared_ptr<T> component = std::make_shared<T>(std::forward<Args>(args)...);
        component->AdoptSharedSelf(std::static_pointer_cast<Component>(component));
        return component;
    }

    TickableComponent(const std::string& name, const std::shared_ptr<Context>& context, int priority,
                      int order, const std::vector<int>& eventIds);
    TickableComponent(const std::string& name, const std::shared_ptr<Context>& context, int priority,
                      int order, const std::vector<std::shared_ptr<Action>>& actions);
    ~TickableComponent() override;

    int GetPriority() const { return mPriority; }
    int GetOrder() const { return mOrder; }
    // A list that already holds the component is re-sorted only by its next addition.
    TickableComponent& SetPriority(int priority);
    TickableComponent& SetOrder(int order);
    // Priority in the upper half, order in the lower, both read as unsigned: negative numbers sort
    // after every non-negative one.
    std::uint64_t GetSortKey() const;

    // What an event action without a handler forwards to.
    virtual bool OnEvent(int eventId);

    // Creates an event action for each of the component's event ids, adds the initial actions,
    // starts when there was anything to add, and enters the Context's tickable list. False (with a
    // warning) when the component has no shared pointer to itself. A second call doubles only the
    // event actions.
    bool RegisterWithContext();
    void UnregisterWithContext();
    // Moves the component from the old Context's tickable list to the new one's.
    TickableComponent& SetContext(const std::shared_ptr<Context>& context);

  protected:
    std::shared_ptr<Component> GetSharedSelfFromOtherBases() noexcept override;
    std::shared_ptr<Component> FindRegisteredSelf() override;
    void ParentsChanged(bool added) override;

  private:
    std::shared_ptr<TickableComponent> GetSharedTickableSelf();

    int mPriority;
    int mOrder;
    std::vector<int> mEventIds;
    std::vector<std::shared_ptr<Action>> mInitialActions;
};

} // namespace Kit
