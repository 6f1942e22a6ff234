#pragma once

// What the computer opponent's files share: the view's members by side, their condition bytes by
// the Battler byte they copy, the profile and tuning bytes.

#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/StatStages.h"

#include "MoveInternal.h"

#include <cstdint>

namespace Game::Battle::Ai {

inline AiSide& ViewSide(std::int32_t side) {
    return gAiState.sides[side & 1];
}
inline AiBattler& View(std::int32_t side) {
    return gAiState.sides[side & 1].battler;
}
inline std::int32_t Own() {
    return gAiState.ownSide;
}
inline std::int32_t Other() {
    return gAiState.otherSide;
}

// Byte n of a side's view header (3 is the copy of BattleSide byte 11).
inline std::uint8_t Header(std::int32_t side, std::int32_t n) {
    return reinterpret_cast<const std::uint8_t*>(&ViewSide(side))[n];
}

// Condition byte n: the image's copy of Battler byte n (13..27, 38, 39).
inline std::uint8_t Cond(const AiBattler& b, std::int32_t n) {
    if (n >= 13 && n <= 26) {
        return b.conditions[n - 13];
    }
    switch (n) {
    case 27:
        return b.copy27;
    case 38:
        return b.lastMove;
    case 39:
        return b.copy39;
    default:
        return 0;
    }
}
inline bool CondBit(const AiBattler& b, std::int32_t n, std::int32_t bit) {
    return ((Cond(b, n) >> bit) & 1) != 0;
}
inline std::uint8_t& CondRef(AiBattler& b, std::int32_t n) {
    return b.conditions[n - 13];
}
inline bool Asleep(const AiBattler& b) {
    return (b.status & 7) != 0;
}
inline bool StatusBit(const AiBattler& b, std::int32_t bit) {
    return ((b.status >> bit) & 1) != 0;
}

// Profile byte n of the side.
inline std::uint8_t Profile(std::int32_t side, std::int32_t n) {
    return SideOf(side).profile[n];
}
inline std::uint8_t Tuning(std::int32_t n) {
    return gAiTuning.scorers[n];
}

inline AiTurn* TurnOf(AiCandidate& c, std::int32_t k) {
    return &c.turns[k];
}

inline std::uint16_t& Amount(AiTurn& t, std::int32_t kind, std::int32_t side) {
    return t.amounts[kind + side];
}

// The value kept to the u16 of a turn's amounts: held at 65535 rather than wrapped, so that a sum of
// hits past it stays a certain knock-out instead of turning small.
inline std::uint16_t U16(std::int64_t v) {
    return static_cast<std::uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

} // namespace Game::Battle::Ai
