#pragma once

// Mini-game 6 over the library's screens: a table set of the test's own (Minigame06Tables.h, and
// the arctangent table), the pause and after-game menus' layouts, the game's set-up run as the
// run pattern runs it (without its screen), and every sound effect and song it asks for recorded.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_06/Minigame06.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {

// An effect's id and its argument.
using Effect = std::pair<std::int32_t, std::int32_t>;

class Mg06Test : public MgScreenTest {
  protected:
    Mg06Test();
    ~Mg06Test() override;

    // The entry's set-up for the session, without its screen: the library's records, then the game's.
    void Begin();
    // The runners on their grid, as the opening screen's Start leaves them.
    static void Place();
    // The ids of the effects recorded, or of those among the given ones.
    std::vector<std::int32_t> Effects(std::initializer_list<std::int32_t> among = {}) const;

    SyntheticAtanTable mAtans;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgSoundLog mSounds;
    std::vector<Effect>& mEffects = mSounds.effects;
    std::vector<std::int32_t>& mSongs = mSounds.songs;
};

} // namespace KorvaneTest
