// The shared model overlay's node callbacks on synthetic node arguments.

#include "OverlayFixture.h"

#include "../../DisplayListReader.h"

#include "game/core/EffectPhases.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Geometry.h"
#include "game/graphics/ModelFx.h"
#include "game/graphics/ModelOverlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace KorvaneTest;

namespace {

// Lists the host cannot resolve come back as their own words.
constexpr std::uint32_t kListA = 0x0E000100u;
constexpr std::uint32_t kListB = 0x0E000200u;

std::uint64_t Resolved(std::uint64_t list) {
    return reinterpret_cast<std::uintptr_t>(Port_ResolveDisplayList(list));
}

// The phases are derived from the clock, so a new clock reaches them only through the update.
void SetEffectClock(std::uint16_t clock) {
    gEffectClock = clock;
    Gfx_UpdateEffectPhases();
}

// Each node starts with a table of ten words as its argument: two lists, then images whose low
// digit is their word index. Run calls a callback on the node and returns the list it left there.
class ModelFx : public ::testing::Test {
  protected:
    ModelFx() {
        SceneNode_InitHeader(&mNode.node, SCENE_LIST);
        std::vector<std::uint32_t> words = {kListA, kListB};
        for (std::uint32_t i = 2; i < 10; ++i) {
            words.push_back(0x0A000000u + i); // image word i
        }
        mNode.node.callbackArg = mBlob.WordList(words);
    }

    std::vector<DisplayCommand> Run(int32_t (*callback)(int32_t, SceneNode*)) {
        mNode.list = 0;
        callback(2, &mNode.node);
        return ListOf(mNode.list);
    }

    OverlayScene mScene;
    BigEndianBlob mBlob;
    SceneList mNode{};
};

} // namespace

TEST_F(ModelFx, FlipbookI8LoadsTheImageOfTheClocksStep) {
    SetEffectClock(13);
    const std::vector<DisplayCommand> list = Run(ModelFx_OnDrawFlipbookI8);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], (DisplayCommand{0xDE000000u, Resolved(kListA)}));
    EXPECT_EQ(list[1], (DisplayCommand{0xFD900000u, 0x0A000007u})) << "2 + (13 & 7)";
    // 1,024 texels of 16 bits are 2,048 bytes, which is 32 by 64 at one byte each; the tile size
    // below says the same, with 31 << 2 = 0x7C and 63 << 2 = 0xFC.
    EXPECT_EQ(list[4], (DisplayCommand{0xF3000000u, 0x073FF200u}));
    EXPECT_EQ(list[7], (DisplayCommand{0xF2000000u, 0x0007C0FCu}));
    EXPECT_EQ(list[8], (DisplayCommand{0xDE000000u, Resolved(kListB)}));
    EXPECT_EQ(list[9], (DisplayCommand{0xDF000000u, 0}));
    EXPECT_EQ(Run(ModelFx_OnDrawTwoLists).size(), 3u);
}

TEST_F(ModelFx, FlipbookRgba16FollowsTheFrameOfSpecies88) {
    struct Case {
        std::int16_t species, anim;
        std::int32_t frame;
        std::uint16_t clock;
        std::uint32_t image;
    } cases[] = {
        {88, 1, 70, 3, 0x0A000005u}, // word 1 + (70 - 66)
        {88, 1, 74, 3, kListB},      // word 1 + 0
        {88, 2, 70, 3, kListB},
        {5, 1, 70, 3, 0x0A000004u}, // the clock's step
    };
    // Images start at word 1 here, so kListB serves as the first. Species 88 in animation 1 picks
    // by frame: 70 gives word 5, while 74 would be eight words on and falls back to word 1.
    // Species 5 follows the clock: 1 + 3 = word 4.
    for (const Case& c : cases) {
        SetEffectClock(c.clock);
        mScene.Object().species = c.species;
        mScene.Object().animIndex = c.anim;
        mScene.Object().animTime = c.frame << 16;
        const std::vector<DisplayCommand> list = Run(ModelFx_OnDrawFlipbookRgba16);
        ASSERT_EQ(list.size(), 8u);
        EXPECT_EQ(list[0], (DisplayCommand{0xFD100000u, c.image}))
            << c.species << "/" << c.anim << "/" << c.frame;
    }
}

TEST_F(ModelFx, ScrollPairMovesBothTilesWithTheClock) {
    struct Case {
        std::uint16_t clock;
        DisplayCommand tile0, tile1;
    } cases[] = {
        {0, {0xF2000000u, 0x0001F01Fu}, {0xF2000000u, 0x0100001Fu}},
        {1, {0xF2FFF001u, 0x0001E020u}, {0xF2001002u, 0x01001021u}},
    };
    // Tile corners are 12-bit fields. At clock 1 tile 0 moves by (-1, 1), the -1 wrapping to
    // 0xFFF, and tile 1 by (1, 2). The near and far corners shift alike, so the size holds.
    for (const Case& c : cases) {
        SetEffectClock(c.clock);
        const std::vector<DisplayCommand> list = Run(ModelFx_OnDrawScrollPair);
        // One call of the overlay's own list, eight commands for each tile and the end: 1 + 8 + 8
        // + 1.
        ASSERT_EQ(list.size(), 18u);
        EXPECT_EQ(list[0], (DisplayCommand{0xDE000000u, Resolved(gModelOverlayDisplayList)}));
        EXPECT_EQ(list[1], (DisplayCommand{0xFD10001Fu, kListA}));
        EXPECT_EQ(list[8], c.tile0) << c.clock;
        EXPECT_EQ(list[9], (DisplayCommand{0xFD10001Fu, kListB}));
        EXPECT_EQ(list[16], c.tile1) << c.clock;
    }
}

TEST_F(ModelFx, RenderEffectSwitchesListsOff) {
    SetEffectClock(2);
    mScene.Object().renderEffect = 0;
    EXPECT_EQ(Run(ModelFx_OnDrawListUnlessEffect).size(), 2u);
    EXPECT_EQ(Run(ModelFx_OnDrawTwoListsUnlessEffect).size(), 3u);
    EXPECT_EQ(Run(ModelFx_OnDrawScrollFlipbook).size(), 9u);

    mScene.Object().renderEffect = 1;
    // A switched-off callback still gives the node a list, holding just the end command.
    const std::vector<DisplayCommand> end = {{0xDF000000u, 0}};
    EXPECT_EQ(Run(ModelFx_OnDrawListUnlessEffect), end);
    EXPECT_EQ(Run(ModelFx_OnDrawScrollPair), end);
    EXPECT_EQ(Run(ModelFx_OnDrawScrollFlipbook), end);
    const std::vector<DisplayCommand> second = {{0xDE000000u, Resolved(kListB)}, {0xDF000000u, 0}};
    EXPECT_EQ(Run(ModelFx_OnDrawTwoListsUnlessEffect), second);
}

TEST_F(ModelFx, ScrollFlipbookTileSize) {
    // v = 2 in the upper half of word 0; clock 3: u = 0x4000 - 6.
    mNode.node.callbackArg = mBlob.Words({Pair16(2, 0), 0x0B000000u, 0x0B000001u, 0x0B000002u, 0x0B000003u,
                                          0x0B000004u, 0x0B000005u, 0x0B000006u, 0x0B000007u});
    SetEffectClock(3);
    const std::vector<DisplayCommand> list = Run(ModelFx_OnDrawScrollFlipbook);
    ASSERT_EQ(list.size(), 9u);
    // Word 0 is the scroll value, so the images start at word 1 and clock 3 reads word 4.
    EXPECT_EQ(list[0], (DisplayCommand{0xFD100000u, 0x0B000003u}));
    // 0x3FFA & 0xFFF = 0xFFA for the near edge. The far edge is (0x3FFA + 63) << 2 = 0x100E4, cut
    // to 0x0E4, so the masks keep both within 12 bits.
    const std::uint32_t u = 0x4000 - 6;
    EXPECT_EQ(list[7],
              (DisplayCommand{0xF2000000u | (u & 0xFFF) << 12, (((u + 63) << 2) & 0xFFC) << 12 | 0x7C}));
}

TEST_F(ModelFx, NoRoomLeavesTheNodesList) {
    // 88 bytes left: 48 can still be taken (the top stays above the cursor and the two slots that
    // close the list), 160 no longer.
    ASSERT_NE(Gfx_AllocDynamic(Gfx_GetDynamicFree() - 88), nullptr);
    // A marker that survives as long as no list is stored. At 16 bytes a command, the flipbook's
    // 10 commands take 160 bytes and the two lists' 3 take 48.
    mNode.list = 0x1234;
    ModelFx_OnDrawFlipbookI8(2, &mNode.node);
    ModelFx_OnDrawScrollPair(2, &mNode.node);
    EXPECT_EQ(mNode.list, 0x1234u);
    ModelFx_OnDrawTwoLists(2, &mNode.node);
    EXPECT_NE(mNode.list, 0x1234u) << "48 bytes still fit";
}

TEST_F(ModelFx, ShowAndHideTheSiblingByFrameRange) {
    SceneNode group{};
    SceneGroup_Create(nullptr, &group);
    SceneNode controlled{};
    SceneNode_InitHeader(&controlled, SCENE_LIST);
    SceneGroup_AddNode(&group, &controlled);
    // The callback is given just its own node and reaches the other through the group, so both are
    // added before it runs.
    SceneGroup_AddNode(&group, &mNode.node);
    // Animation index, first frame and last frame, with both ends included: 10 and 20 match, 9 and
    // 21 don't.
    mNode.node.callbackArg = mBlob.Halves({3, 10, 20});
    struct Case {
        std::int16_t anim;
        std::int32_t frame;
        bool inRange;
    } cases[] = {{3, 20, true}, {3, 10, true}, {3, 21, false}, {3, 9, false}, {2, 15, false}};
    for (const Case& c : cases) {
        mScene.Object().animIndex = c.anim;
        mScene.Object().animTime = c.frame << 16;
        ModelFx_OnDrawShowInRange(2, &mNode.node);
        EXPECT_EQ((controlled.flags & SCENE_NODE_ACTIVE) != 0, c.inRange) << c.anim << "/" << c.frame;
        // Hide runs on the flag that Show has just written, so in each case it has to turn it
        // over.
        ModelFx_OnDrawHideInRange(2, &mNode.node);
        EXPECT_EQ((controlled.flags & SCENE_NODE_ACTIVE) != 0, !c.inRange) << c.anim << "/" << c.frame;
    }
    // The last Hide left the flag set, so finding it cleared proves that the call below wrote it.
    mNode.node.callbackArg = 0;
    mScene.Object().animIndex = -1;
    ModelFx_OnDrawShowInRange(2, &mNode.node);
    EXPECT_EQ(controlled.flags & SCENE_NODE_ACTIVE, 0) << "index -1 never matches";
}

namespace {
// Kept at namespace scope because the header callback takes just two integers and cannot reach a
// test's locals.
ModelHeader sPatternHeader{};
void* PatternHeader(int32_t, int32_t) {
    return &sPatternHeader;
}
} // namespace

TEST_F(ModelFx, PatternTextureTakesTheFrameByteOfThePattern) {
    // A pair per track, the second number being where its frames start: track 1 starts at byte 2
    // of the frames, which holds 7.
    const std::uint32_t tracks = mBlob.Halves({4, 0, 4, 2});
    const std::uint32_t frames = mBlob.Bytes({9, 8, 7, 6, 5, 4});
    const std::uint32_t record = mBlob.Words({0, 0, Pair16(2, 4), tracks, frames});
    std::uint64_t animations[1] = {record};
    sPatternHeader = ModelHeader{};
    sPatternHeader.texAnimCount = 1;
    sPatternHeader.texAnimations = animations;
    SceneModelPart part{};
    SceneNode_InitHeader(&part.node, SCENE_MODEL_PART);
    Model_SetHeaderSource(&part.node, reinterpret_cast<std::uintptr_t>(&PatternHeader));
    // A global pointing at a local, so it is set back to null at the end of the test.
    gSceneDraw.modelPart = &part;

    SceneTextureSwap swap{};
    SceneNode_InitHeader(&swap.node, SCENE_TEXTURE_SWAP);
    // Call 0 copies this argument into track; call 2 then picks the texture and leaves 0xFFFF in
    // its place.
    swap.node.callbackArg = 1;
    ModelFx_OnDrawPatternTexture(0, &swap.node);
    EXPECT_EQ(swap.track, 1u);
    mScene.Object().pattern = 0x85;
    ModelFx_OnDrawPatternTexture(2, &swap.node);
    EXPECT_EQ(swap.track, 0xFFFFu) << "the node's own animation no longer chooses";
    EXPECT_EQ(swap.textureEntry, 7u) << "pattern 0 of track 1 starts at frame byte 2";
    gSceneDraw.modelPart = nullptr;
}

TEST_F(ModelFx, LightColourFollowsTheTrackAndTheObject) {
    const std::uint32_t times = mBlob.Halves({0, 10});
    // Two colour keys, black at time 0 and (100, 50, 20) at time 10. Half way gives 50, 25, 10,
    // which is 0x32190A; the low byte 0xAA is the light's own and stays.
    const std::uint32_t env = mBlob.Bytes({0, 0, 0, 0, 100, 50, 20, 0});
    const std::uint32_t track = mBlob.Words({Pair16(1, 10), Pair16(2, 0), times, 0, env});
    SceneLight light{};
    SceneNode_InitHeader(&light.node, SCENE_LIGHT);
    light.color = 0x112233AAu;
    light.node.callbackArg = track;
    mScene.Object().rotation = Vec3s{0x100, 0x200, 0};
    SetEffectClock(15); // 15 mod 10 = 5: half way
    ModelFx_OnDrawLightColor(2, &light.node);
    EXPECT_EQ(light.color, 0x32190AAAu);
    EXPECT_EQ(light.pitch, 0xE900u);
    EXPECT_EQ(light.yaw, 0x2200u);

    light.node.callbackArg = mBlob.Words({Pair16(1, 0), Pair16(2, 0), times, 0, env});
    light.color = 0x01020304u;
    ModelFx_OnDrawLightColor(2, &light.node);
    EXPECT_EQ(light.color, 0x01020304u) << "a track of length 0 leaves the light";
}

TEST_F(ModelFx, VertexAlphaWritesAFadedCopyThroughSegment15) {
    const std::uint32_t vertices = mBlob.Bytes({0, 1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5,  10, 20, 30, 200,
                                                0, 6, 0, 7, 0, 8, 0, 0, 0, 9, 0, 10, 1,  2,  3,  255});
    SceneModelPart part{};
    part.thirdTable = mBlob.Host(vertices);
    part.value = 2;
    gSceneDraw.modelPart = &part;
    // The actor is reached through the object node's argument. Its alpha of 128 scales each vertex
    // alpha: 200 * 128 / 255 = 100, and 255 gives 128.
    ActorRecord actor{};
    actor.primColor[3] = 128;
    mScene.Object().node.callbackArg = reinterpret_cast<std::uintptr_t>(&actor);

    // This callback writes into the running display list and not into the node's, so its output is
    // what follows the mark.
    DisplayCommand* mark = gDlCursor;
    ModelFx_OnDrawVertexAlpha(5, &mNode.node);
    const std::vector<DisplayCommand> list = mScene.Since(mark);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].w0, 0xDB06003Cu);
    const auto* copy = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(list[0].w1));
    EXPECT_EQ(copy[0].x, 1);
    EXPECT_EQ(copy[0].t, 5);
    EXPECT_EQ(copy[0].b, 30);
    EXPECT_EQ(copy[0].a, 200 * 128 / 255);
    EXPECT_EQ(copy[1].z, 8);
    EXPECT_EQ(copy[1].a, 128);

    // 24 bytes left: no room for the 32-byte copy.
    ASSERT_NE(Gfx_AllocDynamic(Gfx_GetDynamicFree() - 24), nullptr);
    mark = gDlCursor;
    ModelFx_OnDrawVertexAlpha(5, &mNode.node);
    EXPECT_EQ(gDlCursor, mark) << "no room: neither copy nor segment";
    gSceneDraw.modelPart = nullptr;
}

TEST_F(ModelFx, ScaleTintAndCapture) {
    gSharedModelScale = 2.5f;
    const std::uint8_t tint[4] = {1, 2, 3, 4};
    std::memcpy(gSharedModelTint, tint, 4);
    SceneObject other{};
    other.node.type = SCENE_OBJECT;
    ModelFx_OnDrawScaleTint(2, &other.node);
    EXPECT_EQ(other.scale.x, 2.5f);
    EXPECT_EQ(other.scale.z, 2.5f);
    // The expected colour goes through the object's own setter, so the test doesn't fix how the
    // four bytes are packed.
    SceneObject expected{};
    Obj_SetPrimColorAlt(&expected, 1, 2, 3, 4);
    EXPECT_EQ(other.primColor, expected.primColor);
    gSharedModelScale = 0;
    std::memset(gSharedModelTint, 0, 4);

    gGeoSpareNode = nullptr;
    SceneNode second{};
    // The first node captured is kept: a further call 0 with another node doesn't replace it, and
    // neither does call 2. The spare node is cleared above so that there is room for the first.
    ModelFx_CaptureNode(0, &mNode.node);
    ModelFx_CaptureNode(0, &second);
    ModelFx_CaptureNode(2, &second);
    EXPECT_EQ(gGeoSpareNode, &mNode.node);
    gGeoSpareNode = nullptr;
}
