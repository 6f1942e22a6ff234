/*
 * Builds the mini-game's world for each test and tears it down again. The constructor fills the
 * global tables and wires one model to a header whose animations have only frame counts; Begin
 * then runs the set-up, which needs those tables. After that a test drives play through Play or
 * SettleCreatures, both of which advance the animations through Animate. State lives in globals,
 * so the destructor zeroes it for the next test.
 */
#include "Minigame03Fixture.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

ModelHeader* sHeader = nullptr;

// Ignores its arguments, so whatever animation bank is asked for, the answer is the current
// fixture's header.
void* HeaderOfModel(int32_t, int32_t) {
    return sHeader;
}

} // namespace

Mg03Test::Mg03Test() : MgScreenTest(0x100000) {
    InstallMgMenuLayouts();
    InstallMg03Tables();
    for (std::size_t i = 0; i < kMg03AnimFrames.size(); ++i) {
        mAnims[i].frameCount = kMg03AnimFrames[i];
        mAnimList[i] = reinterpret_cast<std::uintptr_t>(&mAnims[i]);
    }
    mHeader.animCount = static_cast<std::uint8_t>(kMg03AnimFrames.size());
    mHeader.animations = mAnimList;
    sHeader = &mHeader;
    SceneModelPart_Create(nullptr, &mModel, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    Model_SetHeaderSource(&mModel.node, reinterpret_cast<std::uintptr_t>(&HeaderOfModel));
}

Mg03Test::~Mg03Test() {
    std::memset(&gMg03, 0, sizeof gMg03);
    ClearMg03Tables();
    sHeader = nullptr;
    ModelHeaderCache_ResetForTests();
}

void Mg03Test::Begin(std::uint8_t humans, std::uint8_t kind, std::uint8_t level) {
    mSession->humans = humans;
    mSession->kind = kind;
    mSession->level = level;
    SetUpMg03WithoutScreen(mSession.get());
}

void Mg03Test::GiveModels() {
    for (int p = 0; p < MG03_PLAYERS; ++p) {
        gMg03.playModels[p] = gMg03.resultModels[p] = &mModel.node;
    }
}

void Mg03Test::Place() {
    gMg03Game.placePlayers(&gMg03.run);
}

void Mg03Test::Animate() {
    // One tick serves all creatures in a drawn frame; the cast wraps it from 65535 to 0.
    mTick = static_cast<std::uint16_t>(mTick + 1);
    for (MgObj* c : gMg03.creatureObjs) {
        if (c != nullptr) {
            Anim_Step(&c->node, mTick);
        }
    }
}

std::int32_t Mg03Test::Play(std::array<std::uint16_t, 4> held, std::uint16_t pressedA) {
    for (int p = 0; p < 4; ++p) {
        gPadStates[p].held = held[p];
        // Bit p of pressedA presses 0x8000 on pad p: 0x5 presses it on pads 0 and 2.
        gPadStates[p].pressed = (pressedA >> p & 1) != 0 ? 0x8000 : 0;
    }
    const std::int32_t ended = Mg03_PlayStep();
    Animate();
    return ended;
}

void Mg03Test::SettleCreatures() {
    for (int i = 0; i < 200; ++i) {
        bool appearing = false;
        for (MgObj* c : gMg03.creatureObjs) {
            appearing = appearing || (c != nullptr && (c->flags & MG03_CREATURE_APPEARING) != 0);
        }
        // Checked before stepping, so creatures that have already settled are not advanced at all.
        if (!appearing) {
            return;
        }
        MgObj_UpdateAll(&gMg03.creaturePool);
        Animate();
    }
    FAIL() << "the creatures never stopped appearing";
}

MgObj* Mg03Test::AddEgg(std::int32_t value, Vec3f p, Vec3f v) {
    const std::int32_t limit = gMg03.eggLimit.value;
    // The limit is raised for this one spawn and then restored, so a limit chosen by the test
    // still holds afterwards.
    gMg03.eggLimit.value = MG03_EGGS;
    Mg03_SpawnEgg(value);
    gMg03.eggLimit.value = limit;
    MgObj* egg = gMg03.eggPool.tail;
    if (egg == nullptr) {
        return nullptr;
    }
    Mg03Egg& e = *static_cast<Mg03Egg*>(egg->extra);
    // The previous and frame-start positions move too; otherwise the floor's pass-through check
    // would sweep from the spawn point to p.
    egg->node.position = e.previous = e.frameStart = p;
    Mg03_SetVelocity(egg, v);
    return egg;
}

} // namespace KorvaneTest
