// The player markers over a palette, an image group and a scene group of the test's own: the colour
// cycle and its pause, the 2D sprite of a player who reached the goal, the pool of four marker
// objects, the follow callback and the model's render callback.

#include "MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The set keeps pointers to the session and to the scene nodes, so all of them are members that
// live as long as the test does.
class MgMarkerTest : public MgScreenTest {
  protected:
    MgMarkerTest() {
        EXPECT_TRUE(InstallImageGroup(MG_MARKER_GROUP, {MakeImage(8, 6, 0, 2)}));
        // Entry i is (8i, 255 - 8i, 0 or 101), so entry 0 is 00FF00 and entry 1 is 08F765. The
        // alpha of 7 differs from the FF the tests expect, which shows that the cycle does not
        // take its alpha from the palette.
        for (int i = 0; i < MG_PALETTE_ENTRIES; ++i) {
            gMgColourPalette[i][0] = static_cast<std::uint8_t>(8 * i);
            gMgColourPalette[i][1] = static_cast<std::uint8_t>(255 - 8 * i);
            gMgColourPalette[i][2] = static_cast<std::uint8_t>(i % 2 != 0 ? 101 : 0);
            gMgColourPalette[i][3] = 7;
        }
        SceneGroup_Create(nullptr, &mGroup);
        SceneGroup_Create(nullptr, &mModel);
    }
    ~MgMarkerTest() override {
        std::memset(gMgColourPalette, 0, sizeof gMgColourPalette);
        // These globals can still point at members of this test or at state set up from them, so
        // they are cleared before the next test runs.
        gSceneDraw.object = nullptr;
        gMgPauseState = nullptr;
        gPadStates[0] = PadState{};
    }
    // Set up over the scene group, with the test's own node as the marker model.
    void InitInScene() {
        MgMarker_Init(&mSet, mSession.get(), &mGroup);
        ASSERT_NE(mSet.sprite, nullptr);
        // Attaching needs a model, and the render callback is later called with this same node.
        mSet.model = &mModel;
    }
    // Packs the four bytes with red highest, the layout of the colour words in the display list,
    // so that both can be compared directly.
    std::uint32_t Colour() const {
        const std::uint8_t* c = mSet.cycle.colour;
        return std::uint32_t{c[0]} << 24 | std::uint32_t{c[1]} << 16 | std::uint32_t{c[2]} << 8 | c[3];
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgMarkerSet mSet{};
    SceneNode mGroup{};
    SceneNode mModel{};
};

TEST_F(MgMarkerTest, TheColourHoldsEachEntryEightFramesAndStopsWhileThePauseMenuIsOpen) {
    InitInScene();
    EXPECT_EQ(Colour(), 0x00FF00FFu) << "entry 0, opaque";
    // Four of the eight frames give the middle of entries 0 and 1: red 4, green 251 (FB), and blue
    // 50.5, which rounds up to 51 (33).
    for (int u = 1; u <= 4; ++u) {
        MgMarker_Update(&mSet);
    }
    EXPECT_EQ(Colour(), 0x04FB33FFu) << "half way to entry 1, rounded";
    for (int u = 5; u <= 8; ++u) {
        MgMarker_Update(&mSet);
    }
    EXPECT_EQ(Colour(), 0x08F765FFu);
    // Jumps to the last frame of the cycle instead of running all of it; one more update must come
    // round to entry 0.
    mSet.cycle.counter = 255;
    MgMarker_Update(&mSet);
    EXPECT_EQ(Colour(), 0x00FF00FFu) << "a whole cycle is 256 frames";

    // Paused: the colour holds, the marker objects still update.
    MgMarker_Attach(&mSet, 0, nullptr);
    ASSERT_NE(mSet.pool.head, nullptr);
    // The kind must not be demo play, where the pause menu does not open and the colour would go
    // on changing.
    mSession->kind = 0;
    MgPause_Init(mSession.get());
    gPadStates[0].pressed = 0x1000;
    ASSERT_EQ(MgPause_Update(), MG_PAUSE_OPEN);
    const std::uint32_t held = Colour();
    // The age shows that the five paused updates still reach the marker objects, although the
    // colour stands still.
    const std::int32_t age = mSet.pool.head->age;
    for (int u = 0; u < 5; ++u) {
        MgMarker_Update(&mSet);
    }
    EXPECT_EQ(Colour(), held);
    EXPECT_EQ(mSet.pool.head->age, age + 5);
}

TEST_F(MgMarkerTest, TheSpriteIsDrawnScaledOnlyForAPlayerWhoReachedTheGoal) {
    MgMarker_Init(&mSet, mSession.get(), nullptr);
    EXPECT_EQ(mSet.model, nullptr);
    EXPECT_EQ(mSet.sprite, nullptr);
    // 0xDF sets every bit of the byte but 0x20. Drawing nothing here and one rectangle with the
    // goal flag alone proves that no other flag counts.
    mSession->entries[1].flags = 0xDF;
    Mark();
    MgMarker_Draw(&mSet, 1, 100, 50, 1.5f, 2.0f);
    EXPECT_TRUE(Written().empty()) << "every flag but the goal's";
    mSession->entries[1].flags = MG_SCORE_GOAL_REACHED;
    MgMarker_Draw(&mSet, 1, 100, 50, 1.5f, 2.0f);
    const std::vector<DisplayCommand> written = Written();
    const std::vector<DrawnRect> rects = TexRectsOf(written);
    ASSERT_EQ(rects.size(), 1u);
    // The 8 by 6 image scaled by 1.5 and 2.0 covers 12 by 12 pixels, from (91, 42) to (103, 54),
    // so it is not centred on the point passed in.
    EXPECT_EQ(rects[0].x0, 100 - 9);
    EXPECT_EQ(rects[0].y0, 50 - 8);
    EXPECT_EQ(rects[0].x1 - rects[0].x0, 12);
    EXPECT_EQ(rects[0].y1 - rects[0].y0, 12);
    // The texture steps are the inverse scales with 1024 as one texel a pixel: 1024 / 1.5 is
    // 682.7, rounded to 683, and 1024 / 2.0 is 512.
    EXPECT_EQ(rects[0].dsdx, 683);
    EXPECT_EQ(rects[0].dtdy, 512);
    EXPECT_EQ(OpsOf(written, 0xFB).at(0).w1, Colour());
    EXPECT_EQ(OpsOf(written, 0xE2).at(0).w1, 0x00504340u);
}

TEST_F(MgMarkerTest, AttachingNeedsTheModelAndAFreeSlot) {
    // Without a scene group the set has no model, so attaching must leave the pool untouched.
    MgMarker_Init(&mSet, mSession.get(), nullptr);
    SceneObject creature{};
    MgMarker_Attach(&mSet, 0, &creature);
    EXPECT_EQ(mSet.pool.used, 0);
    InitInScene();
    for (int k = 0; k < MG_MARKERS; ++k) {
        MgMarker_Attach(&mSet, k, &creature);
    }
    EXPECT_EQ(mSet.pool.used, MG_MARKERS);
    // The pool is full by now, and the extra call must neither take a slot nor raise the count,
    // even for a player who already has a marker.
    MgMarker_Attach(&mSet, 0, &creature);
    EXPECT_EQ(mSet.pool.used, MG_MARKERS) << "a fifth";
}

TEST_F(MgMarkerTest, AMarkerFollowsItsCreatureAndItsModelShowsOnlyForAPlayerWhoReachedTheGoal) {
    InitInScene();
    // One update moves the colour off entry 0, so the check of primColor below compares with a
    // colour in mid-change and not with the starting one.
    MgMarker_Update(&mSet);
    SceneObject creature{};
    creature.position = Vec3f{1.0f, 2.0f, 3.0f};
    creature.rotation = Vec3s{10, 20, 30};
    creature.scale = Vec3f{0.5f, 0.5f, 2.0f};
    creature.node.byteA = OBJ_FLAG_ALT_ROTATION;
    MgMarker_Attach(&mSet, 2, &creature);
    ASSERT_NE(mSet.pool.head, nullptr);
    SceneObject& marker = mSet.pool.head->node;
    ASSERT_EQ(marker.node.callback, &MgMarker_FollowCallback);
    // The callback argument is an integer that carries the address of the marker's extra data,
    // through which the callback gets back to the player and the set.
    const auto* extra = reinterpret_cast<const MgMarkerExtra*>(static_cast<std::uintptr_t>(marker.node.callbackArg));
    EXPECT_EQ(extra->player, 2);
    EXPECT_EQ(extra->set, &mSet);

    // Event 5 comes first, while the marker still stands at zero, so a callback that ignored its
    // event number would show up here.
    marker.node.callback(5, &marker.node);
    EXPECT_EQ(marker.position.x, 0.0f) << "only the update event follows";
    marker.node.callback(2, &marker.node);
    EXPECT_EQ(marker.position.z, 3.0f);
    EXPECT_EQ(marker.rotation.y, 20);
    EXPECT_EQ(marker.scale.z, 2.0f);
    EXPECT_NE(marker.node.byteA & OBJ_FLAG_ALT_ROTATION, 0);
    EXPECT_EQ(marker.primColor, Colour());

    // The render callback gets only the model node, which all markers share; it learns whose
    // marker is being drawn from the object in gSceneDraw, so this must be set before the call.
    gSceneDraw.object = &marker;
    Mark();
    EXPECT_EQ(MgMarker_RenderCallback(5, &mModel), 0);
    EXPECT_TRUE(Written().empty()) << "the goal not reached";
    mSession->entries[2].flags = MG_SCORE_GOAL_REACHED;
    MgMarker_RenderCallback(2, &mModel);
    EXPECT_TRUE(Written().empty()) << "not the render event";
    MgMarker_RenderCallback(5, &mModel);
    const std::vector<DisplayCommand> written = Written();
    // The count is asserted before the checks index up to written[3]; commands after the fourth
    // are left open.
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written[0], (DisplayCommand{0xFCFF9BFFu, 0xFFFEFE38u}));
    EXPECT_EQ(written[1], (DisplayCommand{0xFB000000u, Colour()}));
    EXPECT_EQ(written[2].w0, 0xDB06003Cu);
    EXPECT_EQ(written[2].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_MARKER_GROUP, 0))));
    EXPECT_EQ(written[3].w0 >> 24, 0xDEu);
    // Under any other object the callback draws nothing.
    SceneObject other{};
    // The other object has the marker's argument but not its follow callback, so a matching
    // argument alone must not make it pass for a marker.
    other.node.callbackArg = marker.node.callbackArg;
    gSceneDraw.object = &other;
    Mark();
    MgMarker_RenderCallback(5, &mModel);
    EXPECT_TRUE(Written().empty());
}

} // namespace
} // namespace KorvaneTest
