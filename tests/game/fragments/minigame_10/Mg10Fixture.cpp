/*
 * Puts the game into a known state for each test, drives it frame by frame and records the sounds
 * it asks for. The constructor loads the tables and hooks the sound listeners; a test then calls
 * Begin or BeginPlay, and Frame or StepPlayer after that. The game state is global, so the
 * destructor unhooks the listeners and clears it.
 */
#include "Mg10Fixture.h"
#include "Mg10Tables.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

// At file scope because the listeners capture nothing; the fixture's members are references to
// these, and ClearSounds empties what an earlier test left.
std::vector<std::int32_t> sEffects;
std::vector<std::int32_t> sCues;
std::vector<std::int32_t> sSongs;

} // namespace

Mg10Test::Mg10Test() : MgScreenTest(0x200000), mEffects(sEffects), mCues(sCues), mSongs(sSongs) {
    InstallMgMenuLayouts();
    UseMg10Tables(6);
    mSession->humans = 0x0F;
    ClearSounds();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { sEffects.push_back(id); });
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.push_back(song); });
}

Mg10Test::~Mg10Test() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetCueListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    std::memset(&gMg10, 0, sizeof gMg10);
    ClearMg10Tables();
}

void Mg10Test::Begin() {
    Minigame10_InitState(mSession.get());
    MgResult_Init(&gMg10.panel, mSession.get());
    MgIntro_Init(MG10_LAYOUT, &gMg10.intro, mSession.get());
    MgCount_Init();
    MgEndMenu_Init(mSession.get());
    Minigame10_Setup();
}

// Sets the play state directly, so no countdown frames have to be run.
void Mg10Test::BeginPlay() {
    Begin();
    Mg10_PlacePlayers();
    gMg10.state = MG10_STATE_PLAY;
}

void Mg10Test::Frame(std::array<std::uint16_t, 4> held, std::array<std::uint16_t, 4> pressed) {
    for (int p = 0; p < 4; ++p) {
        gPadStates[p].held = held[p];
        gPadStates[p].pressed = pressed[p];
    }
    Minigame10_DrawScene();
    Minigame10_Update();
}

// Presses the buttons anew on every frame. A result equal to the limit can mean the state was
// never left; 0 means it was not the current one.
int Mg10Test::FramesWhile(std::int32_t state, std::array<std::uint16_t, 4> pressed, int limit) {
    int n = 0;
    while (gMg10.state == state && n < limit) {
        Frame({}, pressed);
        ++n;
    }
    return n;
}

void Mg10Test::PutDrop(std::int32_t slot, std::int32_t kind, std::int32_t code, float y) {
    Mg10Game& g = gMg10;
    for (int p = 0; p < 4; ++p) {
        Mg10Drop& drop = g.drops[p][slot];
        drop = Mg10Drop{};
        drop.kind = kind;
        drop.laneCode = code;
        drop.startHeight = MG10_DROP_START;
        drop.active = 1;
        drop.acceleration = g.acceleration;
        // Solves y = 550 - dt x acceleration x time² for time, less the step the next fall adds:
        // with dt x acceleration at 4.4, y = 110 gives 10 - 0.25 = 9.75. Needs y at most 550 and
        // an acceleration already set.
        drop.time = std::sqrt((550.0f - y) / (g.dt * g.acceleration)) - g.tune.fallTimeStep;
        const float offset = code == MG10_POSE_LEFT ? -50.0f : code == MG10_POSE_RIGHT ? 50.0f : 0.0f;
        g.dropObjs[p][slot].position = Vec3f{Mg10_ColumnX(p) + offset, 550.0f, 43.9f};
    }
}

void Mg10Test::StepPlayer(std::int32_t player) {
    Mg10_UpdatePlayer(2, &gMg10.creatures[player].node);
}

// An empty list means no filter; order and repeats are kept.
std::vector<std::int32_t> Mg10Test::Effects(std::initializer_list<std::int32_t> among) const {
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : mEffects) {
        if (among.size() == 0 || std::find(among.begin(), among.end(), id) != among.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

void Mg10Test::ClearSounds() {
    sEffects.clear();
    sCues.clear();
    sSongs.clear();
}

} // namespace KorvaneTest
