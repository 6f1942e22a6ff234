#pragma once

// Mini-game 3's game data as a test's table set gives it: four flat floors at height 0, each the
// quarter of the turned square between the centre, two side midpoints and a corner (two triangles
// each); five spots, at the centre and where the eggs drop (950 units left, right, up and down of it),
// selected by no direction, left, right, up and down, each kicking straight out over every goal's
// side; a kick
// reach of zero offsets; and per level four distinct computer skills.

#include "game/fragments/minigame_03/Minigame03.h"
#include "game/graphics/SceneGraph.h"

struct MgSession;

namespace KorvaneTest {

// The horizontal parts of the kick directions.
constexpr float kMg03Side = 0.70710678f;
// The spots' places and their selection masks.
constexpr float kMg03SpotX[MG03_SPOTS] = {0.0f, -950.0f, 950.0f, 0.0f, 0.0f};
constexpr float kMg03SpotZ[MG03_SPOTS] = {0.0f, 0.0f, 0.0f, -950.0f, 950.0f};
constexpr std::uint16_t kMg03SpotMasks[MG03_SPOTS] = {0x8000, 0x0200, 0x0100, 0x0800, 0x0400};
// The skills of level l are kMg03LevelSkills[l].
constexpr std::int32_t kMg03LevelSkills[MG03_LEVELS][MG03_PLAYERS] = {
    {0, 1, 2, 3}, {1, 2, 3, 0}, {3, 1, 2, 0}, {2, 3, 0, 1}};

void InstallMg03Tables();
// Every table back to zeros.
void ClearMg03Tables();
// The arena's scene as its lists would build it: a camera with the game's callback, a light group
// and a perspective layer holding the ground's list node and links to the main root, the eggs', the
// shadows' and the goal markers' groups and the shared group; the eggs, the shadow and the goal
// marker as list nodes (the shadow's and marker's with the game's draw callbacks). Install puts it
// in the game once it is set up and gives the goal markers their model.
struct Mg03Stage {
    SceneNode root{};
    SceneCamera camera{};
    SceneLightGroup lights{};
    SceneNode layer{};
    SceneList ground{};
    SceneLink links[5]{};
    SceneList egg{};
    SceneList shadow{};
    SceneList marker{};

    Mg03Stage();
    Mg03Stage(const Mg03Stage&) = delete;
    Mg03Stage& operator=(const Mg03Stage&) = delete;
    void Install();
};

// What the entry sets up for the session before its loop, without its screen, heap tag and text:
// the library's records of the run pattern, then the game's own set-up.
void SetUpMg03WithoutScreen(MgSession* session);

} // namespace KorvaneTest
