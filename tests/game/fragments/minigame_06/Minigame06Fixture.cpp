/*
 * Installs the menu layouts and the game's tables before each test, and zeroes the game state and
 * the tables after it. Place runs the game's own placement on what Begin set up, so Begin has to
 * come first.
 */
#include "Minigame06Fixture.h"
#include "Minigame06Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

Mg06Test::Mg06Test() : MgScreenTest(0x100000) {
    InstallMgMenuLayouts();
    InstallMg06Tables();
}

Mg06Test::~Mg06Test() {
    std::memset(&gMg06, 0, sizeof gMg06);
    ClearMg06Tables();
}

void Mg06Test::Begin() {
    SetUpMg06WithoutScreen(mSession.get());
}

void Mg06Test::Place() {
    gMg06Game.placePlayers(&gMg06.run);
}

std::vector<std::int32_t> Mg06Test::Effects(std::initializer_list<std::int32_t> among) const {
    return mSounds.EffectIds(among);
}

} // namespace KorvaneTest
