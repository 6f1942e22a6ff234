/*
 * Fills the game's global tables with small known values and sets them back to zeros, the two
 * calls standing around a test. The pattern table receives pointers to the constant lists here,
 * while the mode words and pictures are copied.
 */
#include "Minigame00Tables.h"

#include <cstring>

namespace KorvaneTest {

// An entry's time is a share of 255 of a pattern 1000 long: 51 falls due at 200 and 102 at 400.
// The end entry closes the list, so it must stay last.
const Mg00PatternEntry kMg00PatternA[4] = {
    {0, 128, MG00_SPAWN_ENEMY, 0}, {51, 128, MG00_SPAWN_ITEM, 0}, {102, 64, MG00_SPAWN_ENEMY_LEVEL2, 0},
    {0, 0, MG00_SPAWN_END, 0}};
const Mg00PatternEntry kMg00PatternB[3] = {
    {25, 200, MG00_SPAWN_ENEMY_LEVEL1, 0}, {153, 100, MG00_SPAWN_ITEM, 0}, {0, 0, MG00_SPAWN_END, 0}};

const std::uint32_t kMg00RankModes[3][4] = {
    {MG00_MODE_CHASE_FAR | MG00_MODE_LOOK_FAR, MG00_MODE_LOOK_MID, MG00_MODE_WANDER_AVOID, MG00_MODE_WANDER},
    {MG00_MODE_HARASS | MG00_MODE_PRECISE, MG00_MODE_DOUBLE_CLUSTER, MG00_MODE_DOUBLE_DANGER, MG00_MODE_WANDER},
    {MG00_MODE_CHASE_NEAR | MG00_MODE_PRECISE, MG00_MODE_PRECISE | MG00_MODE_LOOK_FAR,
     MG00_MODE_NO_LEFT_BIAS | MG00_MODE_ANY_ITEM, MG00_MODE_PRECISE},
};

void InstallMg00Tables() {
    std::memcpy(gMg00RankModes, kMg00RankModes, sizeof gMg00RankModes);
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
