#include "Minigame06Fixture.h"
#include "Minigame06Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

std::vector<Effect> sEffects;
std::vector<std::int32_t> sSongs;

} // namespace

Mg06Test::Mg06Test() : MgScreenTest(0x100000), mEffects(sEffects), mSongs(sSongs) {
    InstallMgMenuLayouts();
    InstallMg06Tables();
    sEffects.clear();
    sSongs.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t arg) { sEffects.emplace_back(id, arg); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.push_back(song); });
}

Mg06Test::~Mg06Test() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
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
    std::vector<std::int32_t> ids;
    for (const Effect& e : mEffects) {
        if (among.size() == 0 || std::find(among.begin(), among.end(), e.first) != among.end()) {
            ids.push_back(e.first);
        }
    }
    return ids;
}

} // namespace KorvaneTest
