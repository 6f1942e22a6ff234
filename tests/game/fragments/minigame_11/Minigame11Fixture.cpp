/*
 * Puts the game into a known state with no screen and steps it one loop turn at a time. The
 * constructor installs the images, menu layouts, tables and the shared card. A test then calls
 * Begin for the set-up, and after it ToPlay or RideInPlace to pick the moment to start from. Frame
 * and RunUntil drive the game from there. Its state sits in the globals gCatchWork and gCatchVars,
 * which the destructor zeroes so that the next test starts from nothing.
 */
#include "Minigame11Fixture.h"
#include "Minigame11Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kMenuImages = 60;
constexpr int kAnimations = 15;

// The card's animations: four frames, the bounce 18, animations 1 and 2 (the thrower's throw and
// presentation) 8; each stops on its last frame.
AnimRecord sRecords[kAnimations];
std::uint64_t sAnimationList[kAnimations];
ModelHeader sHeader{};

void* CardHeader(int32_t, int32_t) {
    return &sHeader;
}

// A function of its own because ASSERT_TRUE returns on failure, which a constructor cannot
// compile. A failure leaves only this function, and the constructor carries on.
void Layout(std::uint32_t n, const std::vector<const char*>& names) {
    ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, MgPartsLayout(MgMenuParts(names, kMenuImages))));
}

} // namespace

Mg11Test::Mg11Test() : MgScreenTest(0x200000) {
    EXPECT_TRUE(InstallImageGroup(kMenuImages, {MakeImage(16, 8, 0, 2)}));
    Layout(MG_PAUSE_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM1", "PKM4", "PKM2"});
    Layout(MG_END_MENU_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM3", "PKM4", "PKM2"});
    InstallMg11Tables();
    for (int i = 0; i < kAnimations; ++i) {
        sRecords[i] = AnimRecord{};
        sRecords[i].flags = ANIM_FLAG_CLAMP;
        sRecords[i].frameCount = i == 8 ? 18 : i == 1 || i == 2 ? 8 : 4;
        sAnimationList[i] = reinterpret_cast<std::uintptr_t>(&sRecords[i]);
    }
    sHeader = ModelHeader{};
    sHeader.animCount = kAnimations;
    sHeader.animations = sAnimationList;
    SceneModelPart_Create(nullptr, &mCard, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    Model_SetHeaderSource(&mCard.node, reinterpret_cast<std::uintptr_t>(&CardHeader));
    Random_LibSetSeed(0x1234567);
    mSession->level = 1;
    mSession->humans = 0;
}

// Runs before the members are destroyed, so the globals drop their pointers to the card and the
// session while both still exist.
Mg11Test::~Mg11Test() {
    std::memset(&gCatchWork, 0, sizeof gCatchWork);
    std::memset(&gCatchVars, 0, sizeof gCatchVars);
    ClearMg11Tables();
    Random_LibSetSeed(0);
}

void Mg11Test::Begin(bool withModels) {
    SetUpMg11WithoutScreen(mSession.get());
    CatchWork& w = gCatchWork;
    if (withModels) {
        for (SceneNode*& model : w.playerModels) {
            model = &mCard.node;
        }
        w.throwerModel = &mCard.node;
    }
}

void Mg11Test::ToPlay() {
    gCatchWork.phase = CATCH_PHASE_TO_GAME;
    Screen_SetFadeState(1);
    CatchGame_ToPlayStep();
    Screen_SetFadeState(0);
}

void Mg11Test::Frame(std::array<std::uint16_t, 4> pressed) {
    // All four pads are written every turn, so a press lasts one frame and the default argument
    // clears the one before.
    for (int p = 0; p < 4; ++p) {
        gPadStates[p].pressed = pressed[p];
    }
    CatchGame_Update();
    CatchGame_DrawFrame();
    Gfx_SwapDynamicBuffers();
}

// The condition is tested before each frame, so one that already holds runs no frame, and once
// more after the nth.
bool Mg11Test::RunUntil(const std::function<bool()>& condition, int n) {
    for (int i = 0; i < n; ++i) {
        if (condition()) {
            return true;
        }
        Frame();
    }
    return condition();
}

std::vector<std::int32_t> Mg11Test::Effects(std::initializer_list<std::int32_t> among) const {
    return mSounds.EffectIds(among);
}

void Mg11Test::ThrowerFrame() {
    Gfx_TickEffectClock();
    CatchThrower_NodeUpdate(2, &gCatchWork.thrower.node);
    Anim_Step(&gCatchWork.thrower, gEffectClock);
}

// Call it after Begin, whose models and session it leaves alone. Ring angle and offsets are both
// 0, so nobody has to catch up, and -1 in a plan means nothing planned.
void Mg11Test::RideInPlace(std::int32_t throwFrame) {
    CatchVars& v = gCatchVars;
    gCatchWork.phase = CATCH_PHASE_THROW;
    v.clock = 0;
    v.throwFrame = throwFrame;
    v.feints = 0;
    v.resolved = 0;
    v.itemInFlight = 0;
    v.ringAngle = 0.0f;
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        v.state[p] = CATCH_STATE_RIDE;
        v.previousState[p] = CATCH_STATE_RIDE;
        v.radius[p] = CATCH_RING_RADIUS;
        v.offset[p] = 0.0f;
        v.angle[p] = gCatchBaseAngles[p];
        v.nextState[p] = CATCH_STATE_RETURN;
        v.plans[p] = CatchPlan{{-1, -1, -1, -1}, {-1, -1, -1, -1}, -1, -1};
    }
}

} // namespace KorvaneTest
