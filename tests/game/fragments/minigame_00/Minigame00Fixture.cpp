/*
 * Sets up mini-game 0 for its tests and takes a race straight to play without going through the
 * opening. The constructor installs the tables and collects sound effects and songs in two lists,
 * which Effects and Songs hand over and empty. Begin must come before Race, which places the
 * players of the run that Begin set up. Step runs one frame with the given buttons on the first
 * pad.
 */
#include "Minigame00Fixture.h"
#include "Minigame00Tables.h"
#include "../minigame_library/MgRunSetUp.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sEffects;
std::vector<std::int32_t> sSongs;

} // namespace

Mg00Test::Mg00Test() : MgScreenTest(0x200000) {
    InstallMg00Tables();
    sEffects.clear();
    sSongs.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { sEffects.push_back(id); });
    Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.push_back(song); });
}

Mg00Test::~Mg00Test() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    std::memset(&gMg00, 0, sizeof gMg00);
    ClearMg00Tables();
}

void Mg00Test::Begin(std::uint8_t humans, std::uint8_t level, std::uint8_t kind) {
    MgSession* s = mSession.get();
    s->humans = humans;
    s->level = level;
    s->kind = kind;
    // The level is filled in after the clearing, which would otherwise wipe it.
    std::memset(&gMg00, 0, sizeof gMg00);
    gMg00.level = Mg00_LevelOf(s);
    SetUpRunWithoutScreen(&gMg00.run, &gMg00Game, s);
}

void Mg00Test::Race() {
    gMg00Game.placePlayers(&gMg00.run);
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        Mg00_PlacePlayer(entry.object);
    }
    gMg00.run.state = MG_RUN_PLAY;
}

void Mg00Test::Step(std::uint16_t pressed) {
    gPadStates[0].pressed = pressed;
    gPadStates[0].held = pressed;
    MgRun_Step(&gMg00.run);
    // The buttons are released again, so a later direct call does not see them.
    gPadStates[0].pressed = 0;
    gPadStates[0].held = 0;
}

MgObj* Mg00Test::Player(int p) {
    return gMg00.players[p].object;
}

Mg00Body& Mg00Test::Body(const MgObj* obj) {
    return *Mg00_BodyOf(obj);
}

Vec3f& Mg00Test::Position(MgObj* obj) {
    return obj->node.position;
}

std::vector<std::int32_t> Mg00Test::Effects(std::initializer_list<std::int32_t> among) {
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : sEffects) {
        // No ids given means that every effect is returned; those filtered out are dropped with
        // the rest.
        if (among.size() == 0 || std::find(among.begin(), among.end(), id) != among.end()) {
            ids.push_back(id);
        }
    }
    sEffects.clear();
    return ids;
}

std::vector<std::int32_t> Mg00Test::Songs() {
    std::vector<std::int32_t> songs;
    songs.swap(sSongs);
    return songs;
}

} // namespace KorvaneTest
