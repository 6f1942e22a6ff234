#include "Minigame00Tables.h"

#include <cstring>

namespace KorvaneTest {

const Mg00PatternEntry kMg00PatternA[4] = {
    {0, 128, MG00_SPAWN_ENEMY, 0}, {51, 128, MG00_SPAWN_ITEM, 0}, {102, 64, MG00_SPAWN_ENEMY_LEVEL2, 0},
    {0, 0, MG00_SPAWN_END, 0}};
const Mg00PatternEntry kMg00PatternB[3] = {
    {25, 200, MG00_SPAWN_ENEMY_LEVEL1, 0}, {153, 100, MG00_SPAWN_ITEM, 0}, {0, 0, MG00_SPAWN_END, 0}};

void InstallMg00Tables() {
    for (int i = 0; i < MG00_PATTERN_TABLE; ++i) {
        gMg00Patterns[i] = i % 2 == 0 ? kMg00PatternA : kMg00PatternB;
    }
    gMg00ItemFriction = kMg00Friction;
    gMg00ItemCeiling = kMg00ItemCeiling;
    gMg00ItemFloor = kMg00ItemFloor;
    const std::uint8_t pictures[3] = {1, 2, 3};
    std::memcpy(gMg00TilePictures, pictures, sizeof pictures);
}

void ClearMg00Tables() {
    std::memset(gMg00Patterns, 0, sizeof gMg00Patterns);
    std::memset(gMg00RankModes, 0, sizeof gMg00RankModes);
    std::memset(gMg00TilePictures, 0, sizeof gMg00TilePictures);
    gMg00ItemFriction = 0.0f;
    gMg00ItemCeiling = 0.0f;
    gMg00ItemFloor = 0.0f;
}

} // namespace KorvaneTest
