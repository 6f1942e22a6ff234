/*
 * Builds a front end small enough to test one screen at a time, and takes it down again. The
 * constructor fills the global state block, scene groups and menu tables, then hooks listeners
 * that append sounds to two file-level vectors. Tests write presses into the pads and read back
 * the recorded sounds and the guide's request. Since all of this is global, the destructor has to
 * undo it or the next test would inherit it.
 */
#include "FrontEndScreenFixture.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

// At file level because the capture-free listeners below cannot reach a fixture object.
std::vector<std::int32_t> sEffects;
std::vector<std::int32_t> sCues;

} // namespace

MgFrontEndScreenTest::MgFrontEndScreenTest() : MgScreenTest(0x80000) {
    std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
    gMgSelect = &gMgSelectState;
    gMgSelectState.session = mSession.get();
    MgInput_Init(&gMgSelectState.input, mSession.get());
    mSession->humans = 0x1;
    mSession->level = 1;
    gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.25f, 0.5f};
    // A fixed seed makes the random draws repeat from run to run.
    Random_SetSeed(7);
    Scene_InitRoots();
    for (SceneNode& group : gMgSelectGroups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgPointer_Init(&gMgSelectState.pointer);
    MgGuide& guide = gMgSelectState.guide;
    // Zero is a speaker and a frame used in the tables below, so -1 marks that nothing has been
    // requested yet.
    guide.speaker = guide.panel = guide.frame = -1;
    gMgGuide = &guide;
    for (int i = 0; i < MG_MODE_PANELS; ++i) {
        gMgModeMenuStartPositions[i] = Vec3f{0.0f, 200.0f, 0.0f};
        // Two columns: panels 0 and 1 rest at x -60, later ones at 60, with even panels at y 30
        // and odd ones at -30.
        gMgModeMenuRestPositions[i] = Vec3f{i < 2 ? -60.0f : 60.0f, i % 2 == 0 ? 30.0f : -30.0f, 0.0f};
        gMgModeMenuGuide[i] = MgGuideTriple{0, 10 + i, i};
    }
    for (int k = 0; k < MG_ENTRY_PANELS; ++k) {
        gMgPlayerEntryStartPositions[k] = Vec3f{0.0f, -200.0f, 0.0f};
        gMgPlayerEntryRestPositions[k] = Vec3f{0.0f, k == 0 ? 40.0f : -40.0f, 0.0f};
        gMgPlayerEntryConfirmPositions[k] = Vec3f{0.0f, 300.0f, 0.0f};
        // Each guide table starts its panel numbers elsewhere (10, 20, 30, 35, and 25 for nobody),
        // so a failed comparison shows which table was read.
        gMgPlayerEntryGuide[k] = MgGuideTriple{0, 20 + k, k};
        gMgPlayerEntryGuidePairs[k] = MgGuideTriple{1, 30 + k, k};
    }
    gMgPlayerEntryGuideNobody = MgGuideTriple{1, 25, 2};
    for (int k = 0; k < 2 * MG_LEVEL_PANELS; ++k) {
        // Heights run 60, 30, 0, -30 and then repeat for the second set. For k = 5 the place is y
        // 30 and the guide entry [1][1] is {0, 40, 1}.
        gMgLevelMenuRestPositions[k] = Vec3f{0.0f, 60.0f - 30.0f * static_cast<float>(k % 4), 0.0f};
        gMgLevelMenuGuide[k / 4][k % 4] = MgGuideTriple{0, 35 + k, k % 4};
    }
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { sEffects.push_back(id); });
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
}

MgFrontEndScreenTest::~MgFrontEndScreenTest() {
    // Unhooked before the vectors are emptied, so sounds played during the rest of the teardown
    // are not recorded for the next test.
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetCueListenerForTests(nullptr);
    sEffects.clear();
    sCues.clear();
    // The pool's record lies inside gMgSelectState, so this must come before the memset below
    // wipes it.
    MgObj_DestroyPoolFrom(&gMgPointerGroup, &gMgSelectState.pointer.pool);
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    for (SceneNode& group : gMgSelectGroups) {
        group = SceneNode{};
    }
    // Also drops the block's pointer to mSession, which is freed once this destructor body ends.
    std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
    gMgSelect = nullptr;
    gMgPointer = nullptr;
    gMgGuide = nullptr;
    gMgTweenConstants = MgTweenConstants{};
    std::memset(gMgModeMenuStartPositions, 0, sizeof gMgModeMenuStartPositions);
    std::memset(gMgModeMenuRestPositions, 0, sizeof gMgModeMenuRestPositions);
    std::memset(gMgModeMenuGuide, 0, sizeof gMgModeMenuGuide);
    std::memset(&gMgModeMenuFrames, 0, sizeof gMgModeMenuFrames);
    std::memset(gMgPlayerEntryStartPositions, 0, sizeof gMgPlayerEntryStartPositions);
    std::memset(gMgPlayerEntryRestPositions, 0, sizeof gMgPlayerEntryRestPositions);
    std::memset(gMgPlayerEntryConfirmPositions, 0, sizeof gMgPlayerEntryConfirmPositions);
    std::memset(gMgPlayerEntryGuide, 0, sizeof gMgPlayerEntryGuide);
    std::memset(gMgPlayerEntryGuidePairs, 0, sizeof gMgPlayerEntryGuidePairs);
    gMgPlayerEntryGuideNobody = MgGuideTriple{};
    std::memset(gMgLevelMenuGuide, 0, sizeof gMgLevelMenuGuide);
    std::memset(gMgLevelMenuRestPositions, 0, sizeof gMgLevelMenuRestPositions);
    std::memset(gMgLevelMenuPictures, 0, sizeof gMgLevelMenuPictures);
    Pad_ResetForTests();
}

// Writes only the pressed field; everything else in the pad states stays as it was.
void MgFrontEndScreenTest::Press(const Pads& pressed) {
    for (int p = 0; p < 4; ++p) {
        gPadStates[p].pressed = pressed[p];
    }
}

std::vector<std::int32_t> MgFrontEndScreenTest::TakeEffects() {
    return std::exchange(sEffects, {});
}

// Drains the whole recording, not just the cursor sounds. A test that also checks other effects
// should call TakeEffects once and count for itself.
long MgFrontEndScreenTest::CursorSounds() {
    const std::vector<std::int32_t> effects = TakeEffects();
    return std::count(effects.begin(), effects.end(), kCursorSound);
}

// Unlike the effects, cues are not drained by reading: the reference is to the live list, which
// grows until the fixture is destroyed.
const std::vector<std::int32_t>& MgFrontEndScreenTest::Cues() {
    return sCues;
}

MgGuideTriple MgFrontEndScreenTest::Guide() {
    const MgGuide& g = gMgSelectState.guide;
    return MgGuideTriple{g.speaker, g.panel, g.frame};
}

void MgFrontEndScreenTest::ExpectGuide(const MgGuideTriple& want) {
    const MgGuideTriple got = Guide();
    EXPECT_EQ(got.speaker, want.speaker);
    EXPECT_EQ(got.panel, want.panel);
    EXPECT_EQ(got.frame, want.frame);
}

void MgFrontEndScreenTest::ScriptNextDraw(std::uint32_t value) {
    // The generator's step x * 1664525 + 1013904223 undone: its factor is odd, so it has an inverse
    // modulo 2^32 (Newton's iteration doubles the correct low bits each time).
    constexpr std::uint32_t kFactor = 1664525u;
    // An odd number is its own inverse modulo 8, so the start has 3 correct bits; the rounds give
    // 6, 12, 24, 48, and the fifth is spare.
    std::uint32_t inverse = kFactor;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - kFactor * inverse;
    }
    // Unsigned wrap-around does the modulo. For value 1013904223 the seed is 0, and one step from
    // 0 gives that value back.
    Random_SetSeed((value - 1013904223u) * inverse);
}

} // namespace KorvaneTest
