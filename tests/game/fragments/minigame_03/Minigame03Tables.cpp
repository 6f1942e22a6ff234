#include "Minigame03Tables.h"

#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <cstring>

namespace KorvaneTest {
namespace {

// Each quadrant's corners: the centre, a side's midpoint, the square's corner, the other midpoint.
constexpr float kFloors[MG03_MESHES][4][3] = {
    {{0, 0, 0}, {-600, 0, 600}, {-1200, 0, 0}, {-600, 0, -600}},
    {{0, 0, 0}, {600, 0, -600}, {0, 0, -1200}, {-600, 0, -600}},
    {{0, 0, 0}, {600, 0, 600}, {0, 0, 1200}, {-600, 0, 600}},
    {{0, 0, 0}, {600, 0, 600}, {1200, 0, 0}, {600, 0, -600}},
};
constexpr Mg03GroundTri kFloorTriangles[2] = {{0, 1, 0, 0, {0, 1, 2}, 0}, {0, 1, 0, 0, {0, 2, 3}, 0}};

} // namespace

void InstallMg03Tables() {
    for (int m = 0; m < MG03_MESHES; ++m) {
        gMg03GroundMeshes[m] = {kFloors[m], kFloorTriangles, 2, 4};
    }
    // Out over goal 0 (x + z = -1200), 1 (x - z = 1200), 2 (z - x = 1200) and 3 (x + z = 1200).
    const float out[MG03_PLAYERS][3] = {{-kMg03Side, 0, -kMg03Side}, {kMg03Side, 0, -kMg03Side}, {-kMg03Side, 0, kMg03Side}, {kMg03Side, 0, kMg03Side}};
    for (int s = 0; s < MG03_SPOTS; ++s) {
        Mg03Spot& spot = gMg03Spots[s];
        spot = Mg03Spot{};
        spot.x = kMg03SpotX[s];
        spot.z = kMg03SpotZ[s];
        std::memcpy(spot.kick, out, sizeof spot.kick);
        spot.mask = kMg03SpotMasks[s];
    }
    std::memset(gMg03KickReach, 0, sizeof gMg03KickReach);
    std::memcpy(gMg03Skills, kMg03LevelSkills, sizeof gMg03Skills);
}

void ClearMg03Tables() {
    std::memset(gMg03GroundMeshes, 0, sizeof gMg03GroundMeshes);
    std::memset(gMg03Spots, 0, sizeof gMg03Spots);
    std::memset(gMg03KickReach, 0, sizeof gMg03KickReach);
    std::memset(gMg03Skills, 0, sizeof gMg03Skills);
}

void SetUpMg03WithoutScreen(MgSession* session) {
    std::memset(&gMg03, 0, sizeof gMg03);
    MgRun& run = gMg03.run;
    run.game = &gMg03Game;
    run.session = session;
    run.outcome = MG_OUTCOME_UNSET;
    MgResult_Init(&run.panel, session);
    MgIntro_Init(MG03_LAYOUT, &run.intro, session);
    MgDemo_Init(&run.demo);
    MgPause_Init(session);
    MgEndMenu_Init(session);
    MgCount_Init();
    MgTimer_Init();
    MgMarker_Init(&run.markers, session, nullptr);
    Minigame03_Setup(&run);
}

} // namespace KorvaneTest
