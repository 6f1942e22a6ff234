// The cleared-castle scene as the program's own entry of "fragment1", run whole by the castle
// handler's dialog on the engine core: the short form's gate lands, stays and fades out.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/BattleModeHandlers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/castle_clear_scene/CastleClearScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class CastleSceneRun : public ModeTest {
  protected:
    CastleSceneRun() {
        mOverlays.Link(CASTLE_SCENE_NAME, gCastleClearSceneFragment.entry);
        CastleSceneState& s = gCastleSceneData.initial;
        s = CastleSceneState{};
        s.scale = 1.0f;
        s.pieceAX = 150;
        s.pieceBY = 100;
        s.pieceCY = 300;
        s.speeds[0] = s.speeds[1] = s.speeds[2] = 2.0f;
        s.pieceCTargets[0] = s.pieceCTargets[1] = 280.0f;
    }
    ~CastleSceneRun() override {
        gCastleSceneData = CastleSceneData{};
        gCastleScene = CastleSceneState{};
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(CastleSceneRun, TheCastleDialogRunsTheShortFormToItsEnd) {
    EXPECT_EQ(gCastleClearSceneFragment.romOffset, 0xA8A80u);
    EXPECT_EQ(gCastleClearSceneFragment.consoleBase, 0x83500000u);
    ScriptedPads pads(std::vector<PadFrame>(4, Port1(0)));
    std::int32_t result = 9;
    OnGameThread([&] {
        Pad_Init();
        // The castle mode's own mark holds the overlays the dialog maps.
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        result = GameFlow_RunCastleDialog(nullptr);
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
    });
    EXPECT_EQ(result, 1) << "no cartridge ready";
    EXPECT_EQ(gCastleScene.state, CASTLE_SCENE_DONE);
    EXPECT_EQ(gCastleScene.phase, 4);
    EXPECT_EQ(gCastleScene.showMode, 2);
    EXPECT_EQ(gCastleScene.phaseCounter, 6) << "the closing frames";
    EXPECT_EQ(gCastleScene.pieceCY, 248);
}

} // namespace
} // namespace KorvaneTest
