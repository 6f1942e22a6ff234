#pragma once

// The screen's 52 elements as a battle has them, in record order: each side's HUD, menus, halves'
// layouts and clocks, then the shared ones. add(kind, side, sub) is called once per record.

#include "game/fragments/battle/BattleElements.h"

#include <cstdint>

template <typename Add>
void ForEachBattleElement(const Add& add) {
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t kind = 0; kind <= 15; ++kind) {
            add(kind, s, 0);
        }
        add(Game::Battle::kElementPartySmall, s, 1);
        add(Game::Battle::kElementMemberHighlight, s, 1);
        for (const std::int32_t kind : {19, 20, 22, 28}) {
            add(kind, s, 0);
        }
    }
    for (const std::int32_t kind : {16, 17, 18, 21, 23, 24, 25, 26}) {
        add(kind, 0, 0);
    }
}
