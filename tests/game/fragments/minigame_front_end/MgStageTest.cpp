// The series winner's stage over stage entries of the test's own and a synchronous loader of the
// test's own: the phases' lengths and progress, an exit request in and outside the shown phase,
// confetti wrapping at the bottom, the creatures taking turns on every visit of the hidden phase
// (cartridge creatures in their own colours, default ones in the slot's), a highlighted slot
// alternating its two animations while a normal one loops, and a roster without a qualifying slot.

#include "FrontEndScreenFixture.h"

#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgStage.h"
#include "game/fragments/minigame_library/MgOrbit.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// A host-order animation record head of n frames, as the animation code reads it.
struct StageAnimHead {
    std::uint16_t words[10] = {};
    explicit StageAnimHead(std::uint16_t frames) { words[5] = frames; }
};

StageAnimHead sStageAnim{10};
SceneModelPart sStageModel;

// Answers at once with the model above; records the requests (+species for a cartridge creature,
// -species for a default one, with the colour) and the animations started.
struct StageLoading {
    static inline std::vector<std::pair<std::int32_t, std::int32_t>> requests;
    static inline std::vector<std::int32_t> animations;
    static inline ModelLoader loader{};
    static const MgPreviewLoading kLoading;
};

int32_t StartStageAnimation(ModelLoader*, SceneObject* object, int32_t n) {
    StageLoading::animations.push_back(n);
    object->animIndex = static_cast<std::int16_t>(n);
    object->animRecord = sStageAnim.words;
    object->animTime = 0;
    object->animSpeed = 0x10000;
    return 1;
}

const MgPreviewLoading StageLoading::kLoading = {
    [] {},
    [](int32_t) { return &loader; },
    [](ModelLoader*, int32_t species, int32_t colour) {
        requests.emplace_back(-species, colour);
        return 1;
    },
    [](ModelLoader*) { return 1; },
    [](const ModelLoader*) { return &sStageModel.node; },
    StartStageAnimation,
    [](ModelLoader*, int32_t species, int32_t colour, int32_t) {
        requests.emplace_back(species, colour);
        return 1;
    },
};

class MgStageTest : public MgFrontEndScreenTest {
  protected:
    MgStageTest() {
        MgGameSelect_UseLoading(&StageLoading::kLoading);
        StageLoading::requests.clear();
        StageLoading::animations.clear();
        for (int k = 0; k < 3; ++k) {
            MgStageEntry& e = gMgStageEntries[k];
            e.species = static_cast<std::uint32_t>(10 + k);
            e.animation = 1;
            e.highlightAnimation = 2;
            e.scale = 1.0f;
            gMgStageCameraDistances[k] = 500.0f + 100.0f * k;
        }
    }
    ~MgStageTest() override {
        MgGameSelect_UseLoading(nullptr);
        std::memset(gMgStageEntries, 0, sizeof gMgStageEntries);
        std::memset(gMgStageCameraDistances, 0, sizeof gMgStageCameraDistances);
    }
    // Roster entry k of player 0 shows species s, from the cartridge when slot is not 0.
    void Slot(int k, std::uint8_t species, std::uint8_t slot, bool highlighted, bool present) {
        MgRosterEntry& entry = mSession->players[0].roster[k];
        entry.mon.species = species;
        entry.slot = slot;
        MgStage_SetSlot(mStage.get(), 0, k, &entry, highlighted ? 1 : 0, present ? 1 : 0);
    }
    // The phases after each of n updates, as runs of (phase, length).
    std::vector<std::pair<int, int>> Runs(int n) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < n; ++i) {
            MgStage_Update(mStage.get());
            if (runs.empty() || runs.back().first != mStage->phase) {
                runs.emplace_back(mStage->phase, 0);
            }
            ++runs.back().second;
        }
        return runs;
    }
    MgObj* Creature() const { return mStage->creaturePool.head; }

    std::unique_ptr<MgStage> mStage = std::make_unique<MgStage>();
};

// Hidden 15 frames from the start, then each phase its length and the frame of the change: fade in
// 20, shown 150, fade out 30, hidden again 15; the progress runs to 1 in the fades.
TEST_F(MgStageTest, ThePhasesCycleAtTheirLengths) {
    MgStage_Init(mStage.get(), mSession.get());
    EXPECT_EQ(Runs(15 + 21 + 151 + 31 + 16 + 1),
              (std::vector<std::pair<int, int>>{{0, 15}, {1, 21}, {2, 151}, {3, 31}, {0, 16}, {1, 1}}));
}

// A request in the shown phase ends it at once; in another phase it waits for that phase's end.
// The exit's progress runs 0.1 .. 1.0, and the stage is gone with the counter kept at 10.
TEST_F(MgStageTest, AnExitRequestEndsTheShownPhaseAtOnce) {
    MgStage_Init(mStage.get(), mSession.get());
    Runs(15 + 21 + 5);
    ASSERT_EQ(mStage->phase, MG_STAGE_SHOWN);
    MgStage_RequestExit(mStage.get());
    MgStage_Update(mStage.get());
    EXPECT_EQ(mStage->phase, MG_STAGE_EXIT);
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        MgStage_Update(mStage.get());
        progress.push_back(mStage->progress);
    }
    EXPECT_FLOAT_EQ(progress.front(), 0.1f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(mStage->phase, MG_STAGE_EXIT);
    MgStage_Update(mStage.get());
    EXPECT_EQ(mStage->phase, MG_STAGE_GONE);
    EXPECT_EQ(mStage->counter, 10);
    EXPECT_EQ(Runs(20), (std::vector<std::pair<int, int>>{{MG_STAGE_GONE, 20}}));

    MgStage_Init(mStage.get(), mSession.get());
    Runs(15 + 3);
    MgStage_RequestExit(mStage.get());
    EXPECT_EQ(Runs(19), (std::vector<std::pair<int, int>>{{MG_STAGE_FADE_IN, 18}, {MG_STAGE_EXIT, 1}}));
}

// A piece of confetti crossing y = -200 comes back at y = 200 with the same x.
TEST_F(MgStageTest, ConfettiComesBackAtTheTop) {
    MgStage_Init(mStage.get(), mSession.get());
    MgStage_Start(mStage.get(), 0);
    ASSERT_EQ(mStage->confettiPool.used, MG_STAGE_CONFETTI_PIECES);
    MgObj* piece = mStage->confettiPool.head;
    auto* record = static_cast<MgConfettiRecord*>(piece->extra);
    record->sway = 0.0f;
    record->drift = 0.0f;
    record->fall = -1.5f;
    piece->node.position = Vec3f{42.0f, -199.0f, 0.0f};
    MgStage_Update(mStage.get());
    EXPECT_EQ(piece->node.position.x, 42.0f);
    EXPECT_EQ(piece->node.position.y, 200.0f);
}

// On every visit of the hidden phase the next present slot whose species has a stage entry comes on:
// a cartridge creature in its own colours, a default one in the slot's; the camera heads for the
// slot's distance.
TEST_F(MgStageTest, TheCreaturesTakeTurns) {
    MgStage_Init(mStage.get(), mSession.get());
    Slot(0, 10, 3, false, true);
    Slot(1, 11, 0, false, false);
    Slot(2, 12, 0, false, true);
    Slot(3, 99, 0, false, true);
    MgStage_Start(mStage.get(), 0);
    ASSERT_NE(Creature(), nullptr);
    EXPECT_EQ(gMgStageCamera.toDistance, 500.0f);
    Runs(15 + 21 + 151 + 31 + 16 + 21 + 151 + 31 + 1);
    const std::int32_t colour2 = mStage->slots[2].colour;
    ASSERT_EQ(StageLoading::requests.size(), 4u);
    EXPECT_EQ(StageLoading::requests[0].first, 10);
    EXPECT_EQ(StageLoading::requests[1], std::make_pair(-12, colour2)) << "the first visit, at the start";
    EXPECT_EQ(StageLoading::requests[2].first, 10);
    EXPECT_EQ(StageLoading::requests[3], std::make_pair(-12, colour2));
    EXPECT_EQ(gMgStageCamera.toDistance, 700.0f);
    EXPECT_EQ(Creature()->node.node.firstChild, &sStageModel.node);
}

// The camera starts above the creature (pitch 60985, -25 degrees) and every switch moves it to a
// pitch of -25..-5 and a yaw of -30..30 degrees: it stays above the creature's centre and turns the
// short way, a fraction of a degree a frame, whatever the yaw it comes from.
TEST_F(MgStageTest, TheCameraMovesAboveTheCreatureTheShortWayRound) {
    gMgOrbitConstants = MgOrbitConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 100.0f};
    MgStage_Init(mStage.get(), mSession.get());
    Slot(0, 10, 3, false, true);
    Slot(2, 12, 0, false, true);
    MgStage_Start(mStage.get(), 0);
    const auto degrees = [](std::uint16_t angle) {
        return static_cast<float>(static_cast<std::int16_t>(angle)) * 360.0f / 65536.0f;
    };
    float below = -1.0e9f, steepest = 0.0f, fastest = 0.0f;
    std::uint16_t yaw = gMgStageCamera.yaw;
    for (int frame = 0; frame < 4 * (15 + 21 + 151 + 31); ++frame) {
        MgStage_Update(mStage.get());
        below = std::max(below, gMgStageCamera.centre.y - gMgStageCamera.eye.y);
        steepest = std::max(steepest, std::fabs(degrees(gMgStageCamera.pitch) + 15.0f));
        fastest = std::max(fastest, std::fabs(degrees(static_cast<std::uint16_t>(gMgStageCamera.yaw - yaw))));
        yaw = gMgStageCamera.yaw;
    }
    gMgOrbitConstants = MgOrbitConstants{};
    EXPECT_LT(below, 0.0f) << "the eye above the centre";
    EXPECT_LE(steepest, 10.01f) << "pitches of -25..-5 only";
    EXPECT_LT(fastest, 1.0f) << "degrees a frame";
}

// At the end of its animation a normal slot's creature starts it again at frame 0; a highlighted
// slot's alternates between its normal and its highlighted animation.
TEST_F(MgStageTest, AHighlightedSlotAlternatesItsAnimations) {
    for (const bool highlighted : {false, true}) {
        MgStage_Init(mStage.get(), mSession.get());
        Slot(0, 10, 1, highlighted, true);
        MgStage_Start(mStage.get(), 0);
        Runs(15 + 5);
        StageLoading::animations.clear();
        for (int end = 0; end < 3; ++end) {
            Creature()->node.animTime = 9 * 0x10000;
            MgStage_Update(mStage.get());
        }
        const std::vector<std::int32_t> want = highlighted ? std::vector<std::int32_t>{2, 1, 2}
                                                           : std::vector<std::int32_t>{};
        EXPECT_EQ(StageLoading::animations, want) << highlighted;
        if (!highlighted) {
            EXPECT_FALSE(Obj_IsAnimAtEnd(&Creature()->node)) << "back at frame 0";
        }
    }
}

// Without a qualifying slot nothing is loaded and the phases go on.
TEST_F(MgStageTest, ARosterWithoutAQualifyingSlotShowsNothing) {
    MgStage_Init(mStage.get(), mSession.get());
    Slot(0, 99, 0, false, true);
    Slot(1, 11, 0, false, false);
    MgStage_Start(mStage.get(), 9);
    EXPECT_EQ(mStage->ringPool.pool.used, 9);
    const auto runs = Runs(300);
    EXPECT_GE(runs.size(), 5u);
    EXPECT_TRUE(StageLoading::requests.empty());
    EXPECT_EQ(Creature()->node.node.firstChild, nullptr);
}

} // namespace
} // namespace KorvaneTest
