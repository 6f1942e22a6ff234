#pragma once

// What the battle's own files share beside their headers.

#include "game/fragments/battle/BattleState.h"

#include <cstdint>

namespace Game::Battle {

// Screen element kinds the battle's flow commands.
enum ElementKind : std::int32_t {
    kElementNameBlock = 0,
    kElementPanel = 1,
    kElementPortrait = 2,
    kElementPartyBalls = 3,
    kElementMovesButton = 4,
    kElementPartyButton = 5,
    kElementGiveUpButton = 6,
    kElementTopFrame = 7,
    kElementSubFrame = 8,
    kElementMoveInfo = 9,
    kElementMoveHighlight = 10,
    kElementPartySmall = 11,
    kElementPartyLarge = 12,
    kElementMemberHighlight = 13,
    kElementGiveUp = 14,
    kElementNotice = 15,
    kElementMessageBox = 16,
    kElementLine = 17,
    kElementFace = 18,
    kElementMoveInfo2 = 19,
    kElementMemberInfo = 20,
    kElementBattleClock = 21,
    kElementCommandClock = 22,
    kElementTurnBanner = 23,
    kElementFrame = 24,
    kElementReplayMarker = 25,
    kElementDemoMarker = 26,
    kElementDemoNotice = 27,
    kElementSideMarker = 28,
    kElementWipe = 29,
};

// Element commands.
enum ElementCommand : std::int32_t {
    kResetLayout = 1,
    kRefreshLayout = 2,
    kColour = 3,
    kSetFlags = 4,
    kClearFlags = 5,
    kSetSide = 6,
    kSetValue = 7,
    kSetSub = 8,
    kStop = 9,
    kSlideIn = 10,
    kSlideOut = 11,
    kFadeOut = 12,
    kFadeIn = 13,
    kStepOutward = 14,
    kStepInward = 15,
    kShake = 16,
    kFlash = 17,
};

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
