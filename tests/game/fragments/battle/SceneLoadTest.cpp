// The battle scene's load over a heap of the test's own: what it builds, the order in which it sets
// up the actors, camera programs and visual driver, and a heap without room for it.

#include "../../GameFixtures.h"

#include "game/core/BattleVisuals.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kTag = GAME_TAG('S', 'C', 'N', 'T');

class SceneLoad : public ::testing::Test {
  protected:
    SceneLoad() {
        // What the actor module had done by each camera command.
        Game::Battle::SetCameraCommandListenerForTests([this](std::int32_t c) {
            const BattleActor* a = gBattleActors[0];
            mCommands.push_back("cameras " + std::to_string(c) + (a == nullptr ? "" : " actors") +
                                (a != nullptr && a->effectKind == 255 ? " loaded" : ""));
        });
        Heap_PushTag(kTag);
    }
    ~SceneLoad() override {
        Heap_PopTag(kTag);
        Game::Battle::SetCameraCommandListenerForTests(nullptr);
        BattleScene_Forget();
        gBattleScene = BattleScene{};
    }

    TestHeap mHeap{4 * 1024 * 1024};
    std::vector<std::string> mCommands;
    BattleEvent mShownEvent{};
    BattleEvent* mShown = &mShownEvent;
};

TEST_F(SceneLoad, BuildsCamerasAndPortraitsThenSetsUpTheActorsAndProgramsInOrder) {
    gVisualDriver.pending = 1;
    ASSERT_EQ(BattleScene_Load(nullptr, 7, mShown), 1);
    EXPECT_EQ(gBattleSceneActive, 1u);
    const BattleScene& s = gBattleScene;
    EXPECT_EQ(s.stage, 7);
    EXPECT_EQ(s.shown, mShown);
    EXPECT_EQ(mCommands, (std::vector<std::string>{"cameras 0 actors", "cameras 3 actors loaded"}));
    for (int side = 0; side < 2; ++side) {
        ASSERT_NE(gBattleActors[side], nullptr);
        EXPECT_EQ(gBattleActors[side]->loader, s.actorLoader[side]);
    }
    EXPECT_EQ(gVisualDriver.pending, 0) << "the driver started afresh";
    ASSERT_NE(gCameraPrograms[0], nullptr);
    EXPECT_EQ(gCameraPrograms[0]->view, s.mainCamera);
    EXPECT_EQ(gCameraPrograms[1]->view, s.secondCamera);

    struct Camera {
        const SceneCamera* camera;
        std::int16_t x, y, width, height;
        float fov, nearZ, farZ;
        bool active;
    };
    const Camera cameras[] = {
        {s.mainCamera, 0, 0, 320, 240, 45, 20, 6400, true},
        {s.secondCamera, 0, 120, 320, 100, 45, 20, 6400, false},
        {s.smallCamera[0], 30, -80, 32, 32, 10, 10, 1280, true},
        {s.smallCamera[1], 260, -80, 32, 32, 10, 10, 1280, true},
    };
    for (const Camera& c : cameras) {
        ASSERT_NE(c.camera, nullptr);
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.camera->x, c.x);
        EXPECT_EQ(c.camera->y, c.y);
        EXPECT_EQ(c.camera->width, c.width);
        EXPECT_EQ(c.camera->height, c.height);
        EXPECT_FLOAT_EQ(c.camera->persp.fov, c.fov);
        EXPECT_FLOAT_EQ(c.camera->persp.nearZ, c.nearZ);
        EXPECT_FLOAT_EQ(c.camera->persp.farZ, c.farZ);
        EXPECT_EQ((c.camera->node.flags & BATTLE_CAMERA_ACTIVE) != 0, c.active);
    }

    // Side 0's member draws into A, every other side into B; both share one depth image.
    FrameImage* a = BattleScene_GetPortrait(0);
    FrameImage* b = BattleScene_GetPortrait(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(BattleScene_GetPortrait(2), b);
    EXPECT_EQ(a->width, 32);
    EXPECT_EQ(a->height, 32);
    EXPECT_EQ(a->sizeCode, FRAME_IMAGE_16BIT);
    EXPECT_NE(a->depth, nullptr);
    EXPECT_EQ(a->depth, b->depth);

    // A stage without data clears only depth, faded by nothing towards white.
    EXPECT_EQ(s.background, 0u);
    EXPECT_EQ(s.fadeAmount, 0);
    EXPECT_EQ(s.fadeColour[0] & s.fadeColour[1] & s.fadeColour[2], 255);
    EXPECT_NE(s.specialLoader, nullptr);

    // The actors' nodes hang in the scene root until the battle lets its scene go.
    EXPECT_NE(gSceneRoot.firstChild, nullptr);
    gVisualDriver.current = gVisualDriver.attacker = gVisualDriver.target = gBattleActors[0];
    BattleScene_Forget();
    EXPECT_EQ(gSceneRoot.firstChild, nullptr);
    EXPECT_EQ(gBattleActors[0], nullptr);
    EXPECT_EQ(gVisualDriver.current, nullptr);
    EXPECT_EQ(gVisualDriver.attacker, nullptr);
    EXPECT_EQ(gVisualDriver.target, nullptr);
    EXPECT_EQ(gCameraPrograms[0], nullptr) << "the programs went with the battle's heap";
}

// A block the heap cannot give leaves the scene inactive, without portraits, and says so once.
TEST_F(SceneLoad, WithoutRoomTheSceneStaysInactive) {
    for (const std::int32_t room : {0, 8 * 1024, 400 * 1024}) {
        SCOPED_TRACE(room);
        mCommands.clear();
        Heap_PushTag(GAME_TAG('F', 'I', 'L', 'L'));
        Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 0);
        gBattleSceneActive = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(BattleScene_Load(nullptr, 2, mShown), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBattleSceneActive, 0u);
        EXPECT_EQ(BattleScene_GetPortrait(0), nullptr);
        EXPECT_NE(said.find("[battle] no room for the scene's"), std::string::npos) << said;
        EXPECT_EQ(std::count(mCommands.begin(), mCommands.end(), "cameras 3 actors loaded"), 0) << "no actors placed";
        Heap_PopTag(GAME_TAG('F', 'I', 'L', 'L'));
    }
}

} // namespace
} // namespace KorvaneTest
