#pragma once

// Mini-game 4's game data as a test's table set gives it: a diamond field of 180 with a wall at
// each of its four tips (two edges each) and a post at one end of every wall, the four players'
// tracks in front of its sides, the ball constants and the strength rows.

#include <array>

namespace KorvaneTest {

// The table set; scatter 0, so that every bounce is a plain reflection.
void InstallMg04Field();
// Every table of the game back to zeros.
void ClearMg04Field();

// Player n's unit vectors along its track and toward the centre.
std::array<float, 2> Mg04TrackDir(int n);
std::array<float, 2> Mg04Inward(int n);

} // namespace KorvaneTest
