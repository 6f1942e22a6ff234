/*
 * Puts the tables, sound listeners and random seed in place before a test, and clears the tables,
 * listeners and game state after it. A test calls Begin to build gHaul from the session and the
 * tables, then moves players and adds items straight in gHaul, so whatever it placed there before
 * Begin is lost.
 */
#include "Minigame09Fixture.h"
#include "Minigame09Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

// The listeners capture nothing and write here. mEffects and mSongs refer to these same vectors,
// which outlive a test and so are emptied in the constructor.
std::vector<std::int32_t> sEffects;
std::vector<std::int32_t> sSongs;

} // namespace

HaulTest::HaulTest() : MgScreenTest(0x100000), mEffects(sEffects), mSongs(sSongs) {
    InstallMgMenuLayouts();
    InstallHaulTables();
    sEffects.clear();
    sSongs.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { sEffects.push_back(id); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.push_back(song); });
    Random_LibSetSeed(0x1234567u);
}

HaulTest::~HaulTest() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    std::memset(&gHaul, 0, sizeof gHaul);
    ClearHaulTables();
}

void HaulTest::Begin() {
    SetUpHaulWithoutScreen(mSession.get());
}

// Places go to players from 0 upwards, so the list may hold no more entries than there are
// players; a shorter list leaves the later players where they were.
void HaulTest::PlaceAll(std::initializer_list<HaulVec2> places) {
    HaulState& s = gHaul.state;
    std::int32_t p = 0;
    for (const HaulVec2& at : places) {
        s.pos[p] = at;
        s.vel[p] = HaulVec2{0.0f, 0.0f};
        s.facing[p] = s.target[p] = s.loadAngle[p] = 0;
        ++p;
    }
}

void HaulTest::PlaceAway() {
    PlaceAll({{-150.0f, -60.0f}, {-100.0f, -60.0f}, {100.0f, -60.0f}, {150.0f, -60.0f}});
}

MgObj* HaulTest::AddItem(std::int32_t kind, float x, float z) {
    HaulRecord* rec = Haul_TakeRecord();
    MgObj* obj = MgObj_Alloc(&gHaul.itemPool, &HaulItem_Update);
    if (rec == nullptr || obj == nullptr) {
        ADD_FAILURE() << "no record or object left";
        return nullptr;
    }
    *rec = HaulRecord{-1, kind, static_cast<std::int32_t>(x) + 170, 0, x, 0.0f, 135.0f, 1};
    // Tests read the record back through extra.
    obj->extra = rec;
    obj->node.position = Vec3f{x, 50.0f / 9.0f, z};
    // Counted by hand here, because an absorbed item is taken off this count again.
    gHaul.state.itemsOnField += 1;
    return obj;
}

std::vector<std::int32_t> HaulTest::Effects(std::initializer_list<std::int32_t> among) const {
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : mEffects) {
        if (among.size() == 0 || std::find(among.begin(), among.end(), id) != among.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace KorvaneTest
