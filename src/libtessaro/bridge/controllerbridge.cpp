/*
 * Gives C code two calls that block and unblock game input, under an id the caller supplies, on
 * the control deck held for the process.
 */
#include "libtessaro/bridge/controllerbridge.h"

#include "BridgeHolder.h"

#include "kit/controller/controldeck/ControlDeck.h"

#include <utility>

namespace {

using HeldDeck = KVT::Detail::HeldComponent<Kit::ControlDeck>;

} // namespace

void ControllerBridgeSetControlDeck(std::shared_ptr<Kit::ControlDeck> controlDeck) {
    HeldDeck::Store(std::move(controlDeck));
}

std::shared_ptr<Kit::ControlDeck> ControllerBridgeGetControlDeck() {
    return HeldDeck::Load();
}

extern "C" {

// A block asked for while no deck is held is dropped, not repeated on a deck stored later.
void ControllerBlockGameInput(uint16_t blockId) {
    HeldDeck::Forward(KVT_ENTRY_POINT, [&](Kit::ControlDeck& deck) { deck.BlockGameInput(blockId); });
}

void ControllerUnblockGameInput(uint16_t blockId) {
    HeldDeck::Forward(KVT_ENTRY_POINT, [&](Kit::ControlDeck& deck) { deck.UnblockGameInput(blockId); });
}

} // extern "C"
