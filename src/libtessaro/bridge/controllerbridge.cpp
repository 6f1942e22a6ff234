#include "libtessaro/bridge/controllerbridge.h"

#include "BridgeHolder.h"

#include "kit/controller/controldeck/ControlDeck.h"

#include <utility>

namespace {

using Held = KVT::Detail::HeldComponent<Kit::ControlDeck>;

} // namespace

void ControllerBridgeSetControlDeck(std::shared_ptr<Kit::ControlDeck> controlDeck) {
    Held::Store(std::move(controlDeck));
}

std::shared_ptr<Kit::ControlDeck> ControllerBridgeGetControlDeck() {
    return Held::Load();
}

extern "C" {

void ControllerBlockGameInput(uint16_t blockId) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ControlDeck& deck) { deck.BlockGameInput(blockId); });
}

void ControllerUnblockGameInput(uint16_t blockId) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ControlDeck& deck) { deck.UnblockGameInput(blockId); });
}

} // extern "C"
