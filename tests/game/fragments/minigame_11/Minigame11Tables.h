#pragma once

// Mini-game 11's game data as a test's table set gives it, written through the overlay's data image
// by offset: the players on the ring (radius 130) at quarter turns, a radial speed of 3.75, the
// first throw's two previous classes none, the thrower about to throw, the player bits 1, 2, 4, 8,
// a camera and the spark values; and the game set up over them as its entry does.

#include <cstdint>

struct MgSession;

namespace KorvaneTest {

constexpr float kMg11RadialSpeed = 3.75f;
constexpr float kMg11Quarter = 1.5707964f;

void InstallMg11Tables();
// Every table back to zeros.
void ClearMg11Tables();
// What the entry sets up for the session before its loop, without its screen, heap tag and text:
// the library's records, then the game's own set-up.
void SetUpMg11WithoutScreen(MgSession* session);

} // namespace KorvaneTest
