/*
 * Gives the tests a known set of start data and brings the game up over it. Write looks up the
 * host memory behind a data offset and copies a value's bytes there, and skips an offset that has
 * none. InstallMg11Tables fills the image this way and ClearMg11Tables zeroes every entry of it.
 * SetUpMg11WithoutScreen zeroes the work and the variables before CatchGame_Setup, so the tables
 * have to be installed first.
 */
#include "Minigame11Tables.h"

#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/minigame_library/MgMarkers.h"

#include <cstring>

namespace KorvaneTest {
namespace {

template <typename T>
void Write(std::uint32_t offset, const T& value) {
    void* host = CatchData_At(offset, sizeof value);
    if (host != nullptr) {
        std::memcpy(host, &value, sizeof value);
    }
}

} // namespace

void InstallMg11Tables() {
    const float camera[4] = {620.0f, 0.6f, 30.0f, 40.0f};
    Write(CATCH_DATA_CAMERA, camera);
    Write(CATCH_DATA_SPARK_SCALE, 9.0f);
    Write(CATCH_DATA_SPARK_RADIUS, 1.0f);
    Write(CATCH_DATA_RADIAL_SPEED, kMg11RadialSpeed);
    Write(CATCH_DATA_RADIAL_FACTOR, 1.0f);
    const float bases[CATCH_PLAYERS] = {0.0f, kMg11Quarter, 2.0f * kMg11Quarter, 3.0f * kMg11Quarter};
    Write(CATCH_DATA_BASE_ANGLES, bases);
    const std::uint32_t bits[CATCH_PLAYERS] = {1, 2, 4, 8};
    Write(CATCH_DATA_PLAYER_BITS, bits);
    // The braces zero the whole record, so just the start values other than zero follow. Each
    // angle equals its player's base angle, a quarter turn apart.
    CatchVars v{};
    v.classBeforeLast = -1;
    v.lastClass = -1;
    v.throwerState = CATCH_THROWER_THROW;
    v.level = 1;
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        v.radius[p] = CATCH_RING_RADIUS;
        v.angle[p] = bases[p];
        v.state[p] = CATCH_STATE_RIDE;
    }
    Write(CATCH_DATA_VARS, v);
}

void ClearMg11Tables() {
    for (const CatchDataEntry& e : gCatchDataImage) {
        std::memset(e.host, 0, e.bytes);
    }
}

void SetUpMg11WithoutScreen(MgSession* session) {
    std::memset(&gCatchWork, 0, sizeof gCatchWork);
    std::memset(&gCatchVars, 0, sizeof gCatchVars);
    CatchWork& w = gCatchWork;
    w.session = session;
    MgIntro_Init(CATCH_LAYOUT, &w.intro, session);
    MgResult_Init(&w.panel, session);
    MgMarker_Init(&w.markers, session, nullptr);
    CatchGame_Setup();
}

} // namespace KorvaneTest
