#pragma once

// Mini-game 0's game data as a test's table set gives it: two spawn patterns taking turns through
// the table (an enemy, an item, a level-2 enemy; a level-1 enemy and an item), each level's mode
// words by rank, items that slow by 0.95 a frame between a ceiling and a floor, and the three tile
// pictures.

#include "game/fragments/minigame_00/Minigame00.h"

#include <cstdint>

namespace KorvaneTest {

constexpr float kMg00Friction = 0.95f;
constexpr float kMg00ItemCeiling = 150.0f;
constexpr float kMg00ItemFloor = -150.0f;

extern const Mg00PatternEntry kMg00PatternA[4];
extern const Mg00PatternEntry kMg00PatternB[3];
// By level 1..3 and rank: the leader hunts, the others seek items their own way.
extern const std::uint32_t kMg00RankModes[3][4];

void InstallMg00Tables();
// Every table back to zeros.
void ClearMg00Tables();

} // namespace KorvaneTest
