/*
 * Fills the game's global tables with one small track, zeroes them again, and sets up a game over
 * them. The tables have to be installed before the set-up, which derives values such as topSpeed
 * from them. Corners, faces, posts and presets refer to each other by index, so they change
 * together: the face {1, 2, 2} runs from corner 1 to corner 2 and takes preset 2, right.
 */
#include "Minigame06Tables.h"

#include "../minigame_library/MgRunSetUp.h"

#include "game/fragments/minigame_06/Minigame06.h"

#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

// Half the square root of two, so that a diagonal (x, z) pair has length 1 like the straight ones.
constexpr float kDiagonal = 0.70710678f;
// The corners diagonally, the straights down, up, left and right.
constexpr float kZoneDirections[MG06_ZONES][2] = {
    {-kDiagonal, kDiagonal}, {kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal},
    {0.0f, 1.0f},            {0.0f, -1.0f},          {-1.0f, 0.0f},           {1.0f, 0.0f},
};
// Top-left, bottom-left, bottom-right, top-right.
constexpr float kCorners[4][2] = {{-148.0f, -92.5f}, {-148.0f, 92.5f}, {148.0f, 92.5f}, {148.0f, -92.5f}};
// Left side down, lower side right, right side up, upper side left.
constexpr Mg06Face kFaces[4] = {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 0, 0}};
// A corner's index, then a unit vector pointing away from the island there: up and left at the
// top-left corner.
constexpr Mg06Post kPosts[4] = {
    {0, -kDiagonal, -kDiagonal}, {1, -kDiagonal, kDiagonal}, {2, kDiagonal, kDiagonal}, {3, kDiagonal, -kDiagonal}};
// Left, down, right, up as (dx, dz) with the yaw whose sine and cosine they are.
constexpr Mg06Preset kPresets[4] = {{-1.0f, 0.0f, 0xC000}, {0.0f, 1.0f, 0x0000}, {1.0f, 0.0f, 0x4000}, {0.0f, -1.0f, 0x8000}};
constexpr std::uint8_t kColours[MG06_RUNNERS][8] = {
    {200, 40, 40, 0, 250, 150, 150, 0}, {40, 40, 200, 0, 150, 150, 250, 0},
    {40, 200, 40, 0, 150, 250, 150, 0}, {200, 200, 40, 0, 250, 250, 150, 0}};

} // namespace

void InstallMg06Tables() {
    gMg06TopSpeed = kMg06TopSpeedPerSecond;
    // The copies take their size from the game's arrays, so each source table must have the same
    // layout and be at least as large.
    std::memcpy(gMg06ZoneDirections, kZoneDirections, sizeof gMg06ZoneDirections);
    std::memcpy(gMg06IslandCorners, kCorners, sizeof gMg06IslandCorners);
    std::memcpy(gMg06IslandFaces, kFaces, sizeof gMg06IslandFaces);
    std::memcpy(gMg06IslandPosts, kPosts, sizeof gMg06IslandPosts);
    std::memcpy(gMg06Presets, kPresets, sizeof gMg06Presets);
    for (float& chance : gMg06ZoneChances) {
        chance = kMg06ZoneChance;
    }
    std::memcpy(gMg06PlayerColours, kColours, sizeof gMg06PlayerColours);
    for (int i = 0; i < 16; ++i) {
        gMg06TrapFrames[i] = static_cast<std::uint8_t>(i % 4);
    }
    for (int i = 0; i < 8; ++i) {
        gMg06DustFrames[i] = static_cast<std::uint8_t>(i % 2);
    }
}

// Has to cover each table InstallMg06Tables fills, or a test that wants the data absent would
// still find part of it.
void ClearMg06Tables() {
    gMg06TopSpeed = 0.0f;
    std::memset(gMg06ZoneDirections, 0, sizeof gMg06ZoneDirections);
    std::memset(gMg06IslandCorners, 0, sizeof gMg06IslandCorners);
    std::memset(gMg06IslandFaces, 0, sizeof gMg06IslandFaces);
    std::memset(gMg06IslandPosts, 0, sizeof gMg06IslandPosts);
    std::memset(gMg06Presets, 0, sizeof gMg06Presets);
    std::memset(gMg06ZoneChances, 0, sizeof gMg06ZoneChances);
    std::memset(gMg06PlayerColours, 0, sizeof gMg06PlayerColours);
    std::memset(gMg06TrapFrames, 0, sizeof gMg06TrapFrames);
    std::memset(gMg06DustFrames, 0, sizeof gMg06DustFrames);
}

void SetUpMg06WithoutScreen(MgSession* session) {
    // Starts from zeros so that Begin can be called again within a test and nothing of the race
    // before survives.
    std::memset(&gMg06, 0, sizeof gMg06);
    SetUpRunWithoutScreen(&gMg06.run, &gMg06Game, session);
}

} // namespace KorvaneTest
