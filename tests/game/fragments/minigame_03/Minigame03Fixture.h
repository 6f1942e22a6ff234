#pragma once

// Mini-game 3 over the library's screens: the table set of Minigame03Tables.h, the pause and
// after-game menus' layouts, the game's set-up run as the run pattern runs it (without its screen),
// a creature model of the test's own with short animations, and frames stepped as the loop steps
// them with the creatures' animations advanced as the scene's drawing advances them.

#include "game/core/DisplayBuffers.h"

#include "../minigame_library/MgScreenFixture.h"
#include "Minigame03Tables.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_03/Minigame03.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneGraph.h"

#include <array>
#include <cstdint>
#include <memory>

namespace KorvaneTest {

// The frame counts of the creature model's animations 0..6 (appear, idle, kick, cheer, sulk, leave,
// arrive).
constexpr std::array<std::uint16_t, 7> kMg03AnimFrames = {4, 10, 40, 80, 120, 4, 4};

class Mg03Test : public MgScreenTest {
  protected:
    Mg03Test();
    ~Mg03Test() override;

    // The set-up for a session of these humans, kind and level.
    void Begin(std::uint8_t humans = 0x0F, std::uint8_t kind = 0, std::uint8_t level = 0);
    // Every player's play and results model is the test's.
    void GiveModels();
    // Behind the opening screen's cover: the figures gone, the creatures on their spots.
    static void Place();
    // The creatures' animations one drawn frame on.
    void Animate();
    // A frame of play with the controllers given, then the animations.
    std::int32_t Play(std::array<std::uint16_t, 4> held = {}, std::uint16_t pressedA = 0);
    // Sub-steps of the creatures' callbacks until none is appearing any more (animations advanced).
    void SettleCreatures();
    // An egg of the value at p with velocity v; null when none could be dropped.
    static MgObj* AddEgg(std::int32_t value, Vec3f p, Vec3f v = {0, 0, 0});
    static MgObj* Creature(int p) { return gMg03.creatureObjs[p]; }

    AnimRecord mAnims[7]{};
    std::uint64_t mAnimList[7]{};
    ModelHeader mHeader{};
    SceneModelPart mModel{};
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    std::uint16_t mTick = 0;
};

} // namespace KorvaneTest
