#pragma once

// Mini-game 9's game data as a test's table set gives it: a state template with the four players
// standing 80 apart across the field's middle, nine item kinds (the first three with their own
// points, sizes and slots, the rest copies of them), a bin behind each player, the 24 orders of the
// four players, an absorbing table, four lanes, a hit mask per player, the loads' points, the
// computers' nine directions per set, the HUD's places and scales, the tag heights and the camera;
// and the game set up over them as its entry does.

#include "game/fragments/minigame_09/Minigame09.h"

#include <cstdint>

struct MgSession;

namespace KorvaneTest {

// Where the players start, and the bins' places (x, y, z at 1/9 of the table's values).
constexpr float kHaulStartX[HAUL_PLAYERS] = {-120.0f, -40.0f, 40.0f, 120.0f};
constexpr float kHaulStartZ = 0.0f;
constexpr float kHaulBinZ = -200.0f;
// The lanes' z.
constexpr float kHaulLaneZ[HAUL_LANES] = {-90.0f, -30.0f, 30.0f, 90.0f};
// Every candidate set of the direction table: home first, sideways and back last, a standing
// candidate at the end; the target sets' first entry is the computer's own.
constexpr float kHaulDirectionSet[HAUL_CANDIDATES][2] = {
    {0.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f},
    {1.0f, 1.0f},  {-1.0f, 1.0f}, {0.0f, 1.0f},   {0.0f, 0.0f}};
// The HUD slots, 70 apart along the top.
constexpr std::int32_t kHaulHudX = 20, kHaulHudStep = 70, kHaulHudY = 20;
// Kind k's points: 10 (k mod 3 = 0), 20, 30, each plus 100 x (k / 3).
std::int32_t HaulPoints(std::int32_t kind);

void InstallHaulTables();
// Every table back to zeros.
void ClearHaulTables();
// What the entry sets up for the session before its loop, without its screen, heap tag and text:
// the library's records of the run pattern, then the game's own set-up.
void SetUpHaulWithoutScreen(MgSession* session);

} // namespace KorvaneTest
