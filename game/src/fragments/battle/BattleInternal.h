#pragma once

// What the battle's own files share beside their headers.

#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleState.h"

#include <cstdint>

namespace Game::Battle {

// The element kinds of a side that take its commanding controller's number and colour.
constexpr std::int32_t kControllerElements[] = {1, 0, 2, 10, 14, 15, 28};

// An element flag: it holds its side's ready byte while it animates.
constexpr std::int32_t kHoldsReady = 4;

// Requested menus.
constexpr std::uint8_t kMenuSendOut = 5;
constexpr std::uint8_t kMenuNone = 12;
// A side is still choosing while its menu state is at most this.
constexpr std::uint8_t kLastChoosingState = 10;

inline bool Choosing(std::int32_t side) {
    return gBattle.input[side].menuState <= kLastChoosingState;
}

inline bool BothReady() {
    return gBattle.input[0].ready != 0 && gBattle.input[1].ready != 0;
}

inline bool EitherRequested(std::uint8_t menu) {
    return gBattle.input[0].requestedMenu == menu || gBattle.input[1].requestedMenu == menu;
}

inline bool QueueEmpty() {
    return gBattle.events.readIndex == gBattle.events.writeIndex;
}

inline std::uint8_t NextIndex(std::uint8_t index) {
    return static_cast<std::uint8_t>((index + 1) % BATTLE_EVENT_RING);
}

} // namespace Game::Battle
