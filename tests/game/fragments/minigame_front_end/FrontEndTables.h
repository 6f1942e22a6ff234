#pragma once

// The front end's data as a table set gives it, for the tests that run its screens on the engine:
// the library's angle factors (degrees) and panel places of the test's own, each panel elsewhere
// so that the pointer glides between them. Cleared again at the end.

#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <cstring>

namespace KorvaneTest {

class FrontEndTables {
  public:
    FrontEndTables() {
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.25f, 0.5f};
        for (int i = 0; i < MG_MODE_PANELS; ++i) {
            gMgModeMenuStartPositions[i] = Vec3f{0.0f, 300.0f, 0.0f};
            gMgModeMenuRestPositions[i] = Vec3f{i < 2 ? -60.0f : 60.0f, i % 2 == 0 ? 30.0f : -30.0f, 0.0f};
        }
        for (int k = 0; k < MG_ENTRY_PANELS; ++k) {
            gMgPlayerEntryRestPositions[k] = Vec3f{0.0f, k == 0 ? 40.0f : -40.0f, 0.0f};
        }
        for (int k = 0; k < 2 * MG_LEVEL_PANELS; ++k) {
            gMgLevelMenuRestPositions[k] = Vec3f{0.0f, 60.0f - 30.0f * static_cast<float>(k % 4), 0.0f};
        }
    }
    ~FrontEndTables() {
        gMgTweenConstants = MgTweenConstants{};
        std::memset(gMgModeMenuStartPositions, 0, sizeof gMgModeMenuStartPositions);
        std::memset(gMgModeMenuRestPositions, 0, sizeof gMgModeMenuRestPositions);
        std::memset(gMgPlayerEntryRestPositions, 0, sizeof gMgPlayerEntryRestPositions);
        std::memset(gMgLevelMenuRestPositions, 0, sizeof gMgLevelMenuRestPositions);
    }
    FrontEndTables(const FrontEndTables&) = delete;
    FrontEndTables& operator=(const FrontEndTables&) = delete;
};

} // namespace KorvaneTest
