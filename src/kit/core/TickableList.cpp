/*
 * Re-sorts tickables by ascending sort key after each addition; the stable sort keeps equal keys
 * in their existing order.
 */
#include "kit/core/TickableList.h"

#include <algorithm>

namespace Kit {

void TickableList::Added(PartPtr, bool) {
    std::stable_sort(
        mParts.begin(), mParts.end(),
        [](const std::shared_ptr<TickableComponent>& a, const std::shared_ptr<TickableComponent>& b) {
            return a->GetSortKey() < b->GetSortKey();
        });
}

} // namespace Kit
