// The battle scene's load over a heap of the test's own: what it builds, the order in which it sets
// up the actors, camera programs and visual driver, and a heap without room for it.

#include "../../GameFixtures.h"
#include "../../OrderedData.h"

#include "game/core/BattleVisuals.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/graphics/Objects.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Loads the battle scene on a four-megabyte heap and checks what it leaves in the globals:
// cameras, portraits, actors, camera programs and the visual driver. The fixture notes each camera
// command together with how far the first actor had got by then, so the order of the set-up can be
// compared as a list of strings. One test fills the heap beforehand to make the load fail; another
// feeds a hand-built stage layout through the stage load and follows its callback addresses into
// the tree. As the scene lives in globals, the fixture's destructor and the last test clear or
// restore what they touched.
constexpr std::int32_t kTag = GAME_TAG('S', 'C', 'N', 'T');

class SceneLoad : public ::testing::Test {
  protected:
    SceneLoad() {
        // What the actor module had done by each camera command.
        Game::Battle::SetCameraCommandListenerForTests([this](std::int32_t c) {
            // Actor 0 stands for both sides. An entry is "cameras 3" alone while its pointer is
            // null, gains " actors" once the actor exists, and " loaded" once its effectKind is
            // 255.
            const BattleActor* a = gBattleActors[0];
            mCommands.push_back("cameras " + std::to_string(c) + (a == nullptr ? "" : " actors") +
                                (a != nullptr && a->effectKind == 255 ? " loaded" : ""));
        });
        // Opens a tagged level on the heap that the destructor pops with the same tag, so the two
        // calls must stay paired.
        Heap_PushTag(kTag);
    }
    ~SceneLoad() override {
        Heap_PopTag(kTag);
        // The listener captured this fixture's address, so it has to go before the fixture does.
        Game::Battle::SetCameraCommandListenerForTests(nullptr);
        // Forgetting clears the global pointers to actors and nodes. It runs here because mHeap,
        // which held them, is destroyed right after this body, and the next test would otherwise
        // start with dangling pointers.
        BattleScene_Forget();
        gBattleScene = BattleScene{};
    }

    // As a member it exists before the constructor's body pushes the tag, and it outlives the
    // destructor's body that pops it.
    TestHeap mHeap{4 * 1024 * 1024};
    std::vector<std::string> mCommands;
    BattleEvent mShownEvent{};
    // The scene keeps this very pointer in its shown field, so the event has to live as long as
    // the scene does.
    BattleEvent* mShown = &mShownEvent;
};

TEST_F(SceneLoad, BuildsCamerasAndPortraitsThenSetsUpTheActorsAndProgramsInOrder) {
    // A leftover value, planted so that the 0 expected after the load proves the driver was reset.
    gVisualDriver.pending = 1;
    ASSERT_EQ(BattleScene_Load(nullptr, 7, mShown), 1);
    EXPECT_EQ(gBattleSceneActive, 1u);
    const BattleScene& s = gBattleScene;
    EXPECT_EQ(s.stage, 7);
    EXPECT_EQ(s.shown, mShown);
    // Comparing the whole list fixes the order and also rules out further commands: command 0
    // comes when the actors exist but are not yet loaded, command 3 only after that.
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
        // The x position labels a failing row; the first two rows share 0 and are told apart by
        // their other values.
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
    // The three channels are joined bit by bit, so a single channel of 254 would already turn the
    // result into 254.
    EXPECT_EQ(s.fadeColour[0] & s.fadeColour[1] & s.fadeColour[2], 255);
    EXPECT_NE(s.specialLoader, nullptr);

    // The actors' nodes hang in the scene root until the battle lets its scene go.
    EXPECT_NE(gSceneRoot.firstChild, nullptr);
    // All three links point at a live actor first, so that the nulls below can only come from
    // forgetting the scene.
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
    // Even the largest room, 400 KiB, is about a tenth of the heap on which the test above loads
    // successfully.
    for (const std::int32_t room : {0, 8 * 1024, 400 * 1024}) {
        SCOPED_TRACE(room);
        mCommands.clear();
        Heap_PushTag(GAME_TAG('F', 'I', 'L', 'L'));
        // The filler takes the free bytes less the room: for 8192, all but about 8 KiB of the heap
        // is gone before the load starts.
        Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 0);
        // Set beforehand, so the 0 expected below shows that a failing load clears it and does not
        // merely leave it alone.
        gBattleSceneActive = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(BattleScene_Load(nullptr, 2, mShown), 0);
        // This also ends the capture, which must happen before the next pass may start another.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBattleSceneActive, 0u);
        EXPECT_EQ(BattleScene_GetPortrait(0), nullptr);
        EXPECT_NE(said.find("[battle] no room for the scene's"), std::string::npos) << said;
        EXPECT_EQ(std::count(mCommands.begin(), mCommands.end(), "cameras 3 actors loaded"), 0) << "no actors placed";
        // Drops the level with the filler, so that the next pass measures its free bytes afresh.
        Heap_PopTag(GAME_TAG('F', 'I', 'L', 'L'));
    }
}

// A stage layout names its callbacks by console address: once the overlay's addresses are bound
// and its slot mapped, the stage load's tree holds the routines themselves; before, none at all.
TEST_F(SceneLoad, TheStageLayoutsCallbackAddressesReachTheTreesRoutines) {
    constexpr std::uint32_t kRom = 0x4F2A00u;
    constexpr std::uint32_t kSlot = 0x2F; // the link addresses 0x83Fxxxxx
    constexpr std::int32_t kStage = 5;
    // Entry i belongs to address[i] below. The layout relies on the same numbering: 0 is the draw
    // node, 1 the first light and 4 the layer switch.
    const GameFunction routines[BATTLE_SCENE_CALLBACKS] = {
        reinterpret_cast<GameFunction>(&BattleScene_NodeDraw),
        reinterpret_cast<GameFunction>(&StageLight_Light1Callback),
        reinterpret_cast<GameFunction>(&StageLight_Light2Callback),
        reinterpret_cast<GameFunction>(&StageLight_AmbientCallback),
        reinterpret_cast<GameFunction>(&BattleVis_SetDrawLayer3),
        reinterpret_cast<GameFunction>(&BattleVis_SetDrawLayer0),
        reinterpret_cast<GameFunction>(&BattleVis_DrawLayerNoOp),
        reinterpret_cast<GameFunction>(&BattleVis_OnDrawPortraitStrip),
    };
    std::uint32_t address[BATTLE_SCENE_CALLBACKS];
    for (int i = 0; i < BATTLE_SCENE_CALLBACKS; ++i) {
        // Descending on purpose: the table is sorted once bound.
        address[i] = 0x83F01000u - 0x40u * static_cast<std::uint32_t>(i);
    }
    std::uint8_t savedLights[12];
    // The light table is global, so the stage's row is kept here and written back at the end.
    std::memcpy(savedLights, gStageLightTable[kStage], sizeof savedLights);
    const std::uint8_t lights[12] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    std::memcpy(gStageLightTable[kStage], lights, sizeof lights);

    // A light with light 1's callback, then groups for the driver's sub-code 3 and the layer-3 switch.
    OrderedData data{ByteOrder::Console};
    // A callback command is followed by the address and then the argument: the 3 after address[0]
    // is what comes back as the draw node's callbackArg.
    data.PutWords(0, {0x09000000u, 0x05000000u,                        // group, open
                      0x14000000u, 0x00000000u, 0xFFFFFF00u,           // light
                      0x08000000u, address[1], 0,                      // its callback
                      0x09000000u, 0x08000000u, address[0], 3,         // group, the scene's draw node
                      0x09000000u, 0x08000000u, address[4], 0,         // group, the draw layer 3
                      0x06000000u, 0x02000000u, 0});                   // close, end
    gBattleSceneLists.stage[0] = data.Address(0);

    // The pointers lead into the tree in the arena, so they are good only while the arena given to
    // build exists.
    struct Built {
        const SceneLight* light;
        const SceneNode* draw;
        const SceneNode* layer;
    };
    auto build = [&](TestArena& arena) {
        BattleScene_LoadStage(kStage, nullptr, arena.Get());
        const SceneNode* root = gBattleScene.mainTree;
        EXPECT_NE(root, nullptr);
        // A lambda that returns a value cannot use a fatal assertion, so a failed build returns
        // null pointers and the caller's check of layer stops the test.
        if (root == nullptr || root->firstChild == nullptr) {
            return Built{};
        }
        const SceneNode* first = root->firstChild;
        // The three children are linked in the layout's order: light, draw group, layer group. The
        // cast relies on a light beginning with its node.
        return Built{reinterpret_cast<const SceneLight*>(first), first->next, first->next->next};
    };

    GameTables tables{};
    tables.codeAddresses = gBattleSceneCodeAddresses;
    tables.codeAddressCount = gBattleSceneCodeAddressCount;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    Port_FragmentAssignSlot(kSlot, kRom);

    {
        // The slot is already mapped here; only the binding has no addresses to work with. The
        // tree still gets its three nodes, but their callbacks are null.
        SCOPED_TRACE("not lifted");
        BattleScene_BindCodeAddresses();
        TestArena arena{0x2000};
        const Built b = build(arena);
        ASSERT_NE(b.layer, nullptr);
        EXPECT_EQ(b.light->node.callback, nullptr);
        EXPECT_EQ(b.draw->callback, nullptr);
        EXPECT_EQ(b.layer->callback, nullptr);
    }
    {
        SCOPED_TRACE("lifted");
        gBattleOverlayRomStart = kRom;
        std::memcpy(gBattleSceneCallbackAddresses, address, sizeof address);
        BattleScene_BindCodeAddresses();
        // All the addresses are looked up, not just the three the layout uses.
        for (int i = 0; i < BATTLE_SCENE_CALLBACKS; ++i) {
            EXPECT_EQ(Port_CodeAddressToHost(address[i]), reinterpret_cast<std::uintptr_t>(routines[i])) << i;
        }
        TestArena arena{0x2000};
        const Built b = build(arena);
        ASSERT_NE(b.layer, nullptr);
        EXPECT_EQ(b.light->node.callback, &StageLight_Light1Callback);
        // The first light's bytes 10, 20, 30 are 0x0A, 0x14 and 0x1E, packed from the top byte
        // down with a zero last byte.
        EXPECT_EQ(b.light->color, 0x0A141E00u) << "its event 0 took the stage's light 1";
        EXPECT_EQ(b.draw->callback, &BattleScene_NodeDraw);
        EXPECT_EQ(b.draw->callbackArg, 3u);
        EXPECT_EQ(b.layer->callback, &BattleVis_SetDrawLayer3);
    }

    gBattleSceneLists = BattleSceneLists{};
    std::memcpy(gStageLightTable[kStage], savedLights, sizeof savedLights);
    // The installed tables are a local of this test, so they are taken out before it returns.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    gBattleOverlayRomStart = 0;
    std::memset(gBattleSceneCallbackAddresses, 0, sizeof gBattleSceneCallbackAddresses);
    // Binding comes last, after the start and the addresses are zeroed, so that the address table
    // no longer carries this test's entries.
    BattleScene_BindCodeAddresses();
}

} // namespace
} // namespace KorvaneTest
