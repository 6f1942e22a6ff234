#pragma once

// Mini-game 2's tables as a table set of the test's own gives them: the rounds, the carriers'
// rise, the points by frames off the target, the waits and the computer levels' caps.

#include "game/fragments/minigame_02/Minigame02.h"

#include <cstdint>
#include <cstring>

namespace KorvaneTest {

inline void UseMg02Tables(std::int32_t rounds) {
    Mg02Data& d = gMg02Data;
    d = Mg02Data{};
    d.rounds = rounds;
    d.mode = 3;
    d.gravity = 4.9f;
    d.animSpeed = 0x10000;
    d.effectScale = 1.0f;
    d.nativeBarLength = 389.0f;
    const std::int32_t points[16] = {20, 15, 10, 6, 3, 1};
    std::memcpy(d.points, points, sizeof points);
    const std::int32_t waits[5] = {10, 20, 30, 40, 50};
    std::memcpy(d.waits, waits, sizeof waits);
    for (std::int32_t& cap : d.levelCaps) {
        cap = 1000;
    }
}

} // namespace KorvaneTest
