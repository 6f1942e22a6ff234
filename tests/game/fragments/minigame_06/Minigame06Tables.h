#pragma once

// Mini-game 6's game data as a test's table set gives it: a top speed of 720 units a second, the
// zones' travel directions, the island of |x| < 148, |z| < 92.5 with a face on each side (each
// giving the direction of the race beside it) and a post at each corner, the four steering
// directions, a chance of laying a trap in each zone, and the players' colours; and the game set up
// over them as its entry does.

struct MgSession;

namespace KorvaneTest {

constexpr float kMg06TopSpeedPerSecond = 720.0f;
constexpr float kMg06ZoneChance = 0.05f;

void InstallMg06Tables();
// Every table back to zeros.
void ClearMg06Tables();
// What the entry sets up for the session before its loop, without its screen, heap tag and text:
// the library's records of the run pattern, then the game's own set-up.
void SetUpMg06WithoutScreen(MgSession* session);

} // namespace KorvaneTest
