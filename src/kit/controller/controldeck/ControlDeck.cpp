#include "kit/controller/controldeck/ControlDeck.h"

#include "kit/controller/controldevice/controller/Controller.h"

namespace Kit {

ControlDeck::ControlDeck() : Component("ControlDeck") {}

ControlDeck::~ControlDeck() = default;

void ControlDeck::Init(std::uint8_t* controllerBits) {
    mControllerBits = controllerBits;
    *mControllerBits |= 1;
}

void ControlDeck::BlockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers[blockId] = true;
}

void ControlDeck::UnblockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers.erase(blockId);
}

bool ControlDeck::IsBlockingGameInput() const {
    std::lock_guard lock(mBlockersMutex);
    return !mGameInputBlockers.empty();
}

} // namespace Kit
