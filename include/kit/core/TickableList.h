#pragma once

#include "kit/core/ComponentList.h"
#include "kit/core/TickableComponent.h"

#include <memory>

namespace Kit {

// The Context's tickables, kept sorted by their sort key. The sort is stable, so among equal keys
// the one added earlier comes first.
class TickableList : public PartList<TickableComponent, std::shared_ptr<TickableComponent>> {
  public:
    TickableList() = default;
    ~TickableList() override = default;

  protected:
    void Added(PartPtr part, bool forced) override;
};

} // namespace Kit
