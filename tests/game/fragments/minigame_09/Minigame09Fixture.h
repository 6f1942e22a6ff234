#pragma once

// Mini-game 9 over the library's screens: a table set of the test's own (Minigame09Tables.h, and
// the arctangent table), the pause and after-game menus' layouts, the game's set-up run as the run
// pattern runs it (without its screen), and every sound effect and song it asks for recorded.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_09/Minigame09.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace KorvaneTest {

class HaulTest : public MgScreenTest {
  protected:
    HaulTest();
    ~HaulTest() override;

    // The entry's set-up for the session, without its screen: the library's records, then the game's.
    void Begin();
    // Every player put at a place of the field, standing still, facing the far edge.
    static void PlaceAll(std::initializer_list<HaulVec2> places);
    // The players across the field's near half, out of each other's and the items' way.
    static void PlaceAway();
    // An item of the kind on the field at (x, z), as the spawn leaves it.
    static MgObj* AddItem(std::int32_t kind, float x, float z);
    // The ids of the effects recorded, or of those among the given ones.
    std::vector<std::int32_t> Effects(std::initializer_list<std::int32_t> among = {}) const;

    SyntheticAtanTable mAtans;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    std::vector<std::int32_t>& mEffects;
    std::vector<std::int32_t>& mSongs;
};

} // namespace KorvaneTest
