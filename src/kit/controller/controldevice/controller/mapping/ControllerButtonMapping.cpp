/*
 * Holds the port, button bits and shared control deck that the concrete button mappings have in
 * common, with a checked accessor for the deck.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"

#include "kit/controller/controldeck/ControlDeck.h"

#include <stdexcept>

namespace Kit {

ControllerButtonMapping::ControllerButtonMapping(DeviceKind deviceKind, std::uint8_t port,
                                                 std::uint16_t buttonBits,
                                                 std::shared_ptr<ControlDeck> controlDeck)
    : ControllerInputMapping(deviceKind), mPort(port), mButtonBits(buttonBits),
      mControlDeck(std::move(controlDeck)) {}

ControllerButtonMapping::~ControllerButtonMapping() = default;

MappingSource ControllerButtonMapping::GetSource() {
    return MappingSource::Unknown;
}

// Throws std::runtime_error when the deck is null or not initialized, so a returned pointer can be
// used at once. Checking here instead of in the constructor lets a mapping be built before the
// deck is initialized.
std::shared_ptr<ControlDeck> ControllerButtonMapping::RequireControlDeck() const {
    if (!mControlDeck) {
        throw std::runtime_error("ControllerButtonMapping requires ControlDeck dependency");
    }
    if (!mControlDeck->IsInitialized()) {
        throw std::runtime_error("ControllerButtonMapping requires ControlDeck to be initialized");
    }
    return mControlDeck;
}

} // namespace Kit
