#pragma once

// What the battle's own files share beside their headers.

#include "game/fragments/battle/BattleState.h"

#include <cstdint>

namespace Game::Battle {

// Screen element kinds the battle's flow commands.
enum ElementKind : std::int32_t {
    kElementPanel = 1,
    kElementBattleClock = 21,
    kElementCommandClock = 22,
    kElementTurnBanner = 23,
    kElementFrame = 24,
    kElementReplayMarker = 25,
    kElementDemoMarker = 26,
    kElementWipe = 29,
};

// Element commands.
enum ElementCommand : std::int32_t {
    kRefreshLayout = 2,
    kColour = 3,
    kSetFlags = 4,
    kClearFlags = 5,
    kSetValue = 7,
    kSetSub = 8,
    kSlideIn = 10,
    kSlideOut = 11,
    kStepInward = 15,
};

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
