/*
 * Publishes the game's function table through an atomic pointer; an empty table replaces null, so
 * Port_Game() can always be dereferenced.
 */
#include "port/runtime/GameInterface.h"

#include <cstdint>
#include <atomic>

namespace {

const GameInterface kNoGame{};
std::atomic<const GameInterface*> sGame{&kNoGame};

} // namespace

extern "C" {

void Port_InstallGameInterface(const GameInterface* game) {
    // Release pairs with the acquire in Port_Game, making a table filled beforehand visible to
    // readers.
    sGame.store(game != nullptr ? game : &kNoGame, std::memory_order_release);
}

const GameInterface* Port_Game(void) {
    return sGame.load(std::memory_order_acquire);
}

std::int32_t Port_HasGameCode(void) {
    const GameInterface* g = Port_Game();
    return g->Pool_InitSystem != nullptr && g->GameFlow_MainThread != nullptr ? 1 : 0;
}

} // extern "C"
