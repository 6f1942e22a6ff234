/*
 * Holds the port, stick, stick direction and shared control deck that the concrete stick mappings
 * have in common, and gives them one checked way to reach that deck.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"

#include "kit/controller/controldeck/ControlDeck.h"

#include <stdexcept>

namespace Kit {

ControllerAxisDirectionMapping::ControllerAxisDirectionMapping(DeviceKind deviceKind, std::uint8_t port,
                                                               StickId stick, StickDirection direction,
                                                               std::shared_ptr<ControlDeck> controlDeck)
    : ControllerInputMapping(deviceKind), mPort(port), mStick(stick), mDirection(direction),
      mControlDeck(std::move(controlDeck)) {}

ControllerAxisDirectionMapping::~ControllerAxisDirectionMapping() = default;

MappingSource ControllerAxisDirectionMapping::GetSource() {
    return MappingSource::Unknown;
}

// The constructor stores a null or uninitialized deck without complaint, so both are tested at
// each call. The null test comes first because the second test calls through the pointer. The
// caller gets its own share of the deck's ownership.
std::shared_ptr<ControlDeck> ControllerAxisDirectionMapping::RequireControlDeck() const {
    if (!mControlDeck) {
        throw std::runtime_error("ControllerAxisDirectionMapping requires ControlDeck dependency");
    }
    if (!mControlDeck->IsInitialized()) {
        throw std::runtime_error("ControllerAxisDirectionMapping requires ControlDeck to be initialized");
    }
    return mControlDeck;
}

} // namespace Kit
