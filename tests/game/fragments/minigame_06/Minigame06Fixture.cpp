#include "Minigame06Fixture.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kMenuImages = 60;
// Travel directions by zone: the corners diagonally, the straights down, up, left and right.
constexpr float kDiagonal = 0.70710678f;
constexpr float kZoneDirections[MG06_ZONES][2] = {
    {-kDiagonal, kDiagonal}, {kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal},
    {0.0f, 1.0f},            {0.0f, -1.0f},          {-1.0f, 0.0f},           {1.0f, 0.0f},
};

std::vector<Effect> sEffects;
std::vector<std::int32_t> sSongs;

void Layout(std::uint32_t n, const std::vector<const char*>& names) {
    ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, MgPartsLayout(MgMenuParts(names, kMenuImages))));
}

} // namespace

Mg06Test::Mg06Test() : MgScreenTest(0x100000), mEffects(sEffects), mSongs(sSongs) {
    EXPECT_TRUE(InstallImageGroup(kMenuImages, {MakeImage(16, 8, 0, 2)}));
    Layout(MG_PAUSE_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM1", "PKM4", "PKM2"});
    Layout(MG_END_MENU_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM3", "PKM4", "PKM2"});
    gMg06TopSpeed = kTopSpeedPerSecond;
    std::memcpy(gMg06ZoneDirections, kZoneDirections, sizeof gMg06ZoneDirections);
    sEffects.clear();
    sSongs.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t arg) { sEffects.emplace_back(id, arg); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.push_back(song); });
}

Mg06Test::~Mg06Test() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg06, 0, sizeof gMg06);
    gMg06TopSpeed = 0.0f;
    std::memset(gMg06ZoneDirections, 0, sizeof gMg06ZoneDirections);
}

void Mg06Test::Begin() {
    std::memset(&gMg06, 0, sizeof gMg06);
    MgRun& run = gMg06.run;
    MgSession* s = mSession.get();
    run.game = &gMg06Game;
    run.session = s;
    run.outcome = MG_OUTCOME_UNSET;
    MgResult_Init(&run.panel, s);
    MgIntro_Init(MG06_LAYOUT, &run.intro, s);
    MgDemo_Init(&run.demo);
    MgPause_Init(s);
    MgEndMenu_Init(s);
    MgCount_Init();
    MgTimer_Init();
    MgMarker_Init(&run.markers, s, nullptr);
    Minigame06_Setup(&run);
}

void Mg06Test::Place() {
    gMg06Game.placePlayers(&gMg06.run);
}

std::vector<std::int32_t> Mg06Test::Effects() const {
    std::vector<std::int32_t> ids;
    for (const Effect& e : mEffects) {
        ids.push_back(e.first);
    }
    return ids;
}

} // namespace KorvaneTest
