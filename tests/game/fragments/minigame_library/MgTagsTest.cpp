// The players' tags over a scene group and an image group of the test's own, with a card node of
// the test's own as the tag model: the set-up by player mask, following a parent and the hidden tag.

#include "MgScreenFixture.h"

#include "game/fragments/minigame_library/MgTags.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

// Owns the pictures and the group the tags are put in, and reads a tag's picture back from the
// commands it draws.
class MgTagTest : public MgScreenTest {
  protected:
    MgTagTest() {
        std::vector<SyntheticImage> images;
        for (int i = 0; i < 2 * MG_TAGS; ++i) {
            images.push_back(MakeImage(4, 4, 0, 2));
            // Row 0 gets pictures 0 to 3 and row 1 gets 4 to 7, so a picture number tells both the
            // player and which row the mask chose.
            gMgTagPictures[i / MG_TAGS][i % MG_TAGS] = static_cast<std::uint8_t>(i);
        }
        EXPECT_TRUE(InstallImageGroup(MG_TAG_GROUP, images));
        SceneGroup_Create(nullptr, &mGroup);
    }
    ~MgTagTest() override {
        // The draw state still points at a node of a test's own tag set, which is gone by now.
        gSceneDraw.object = nullptr;
        std::memset(gMgTagPictures, 0, sizeof gMgTagPictures);
    }
    // The picture the tag of the object draws, as its segment command names it.
    std::uintptr_t DrawnPicture(MgObj& obj) {
        gSceneDraw.object = &obj.node;
        Mark();
        EXPECT_EQ(MgTag_Draw(5, &obj.node.node), 1);
        const std::vector<DisplayCommand> written = Written();
        // Zero stands for a tag that drew nothing; otherwise the second command carries the
        // picture's address.
        return written.size() >= 2 ? written[1].w1 : 0;
    }
    static std::uintptr_t Picture(int n) {
        return reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_TAG_GROUP, n)));
    }

    SceneNode mGroup{};
};

TEST_F(MgTagTest, TheMaskChoosesEachPlayersPictureAndTheTagsStartWhiteAtNoParent) {
    struct Case {
        std::int32_t mask;
        int pictures[MG_TAGS];
    };
    // A set bit takes the player's picture from row 1. Mask 0b0101 has bits 0 and 2, so players 0
    // and 2 get 4 and 6 while 1 and 3 keep their own.
    for (const Case& c : {Case{0, {0, 1, 2, 3}}, Case{15, {4, 5, 6, 7}}, Case{0b0101, {4, 1, 6, 3}}}) {
        MgTagSet set;
        MgTag_InitIn(&mGroup, &set, c.mask);
        ASSERT_NE(set.tags, nullptr);
        EXPECT_EQ(set.pool.used, MG_TAGS);
        for (int i = 0; i < MG_TAGS; ++i) {
            MgObj& obj = set.slots[i];
            EXPECT_EQ(obj.extra, &set.tags[i]);
            EXPECT_EQ(set.tags[i].player, i);
            EXPECT_EQ(set.tags[i].parent, nullptr);
            EXPECT_NE(obj.node.node.byteA & 0x08, 0);
            EXPECT_EQ(DrawnPicture(obj), Picture(c.pictures[i])) << c.mask << " tag " << i;
            EXPECT_EQ(Written().at(2), (DisplayCommand{0xFB000000u, 0xFFFFFFFFu}));
        }
        // The group outlives each pass's set, so the pool must leave it before the next mask.
        MgObj_DestroyPoolFrom(&mGroup, &set.pool);
    }
}

TEST_F(MgTagTest, ATagFollowsItsParentBeforeEachDrawAndAHiddenOneStillFollowsButDrawsNothing) {
    MgTagSet set;
    MgTag_Init(&set, 0);
    SceneObject parent{};
    parent.position = Vec3f{10.0f, 20.0f, 30.0f};
    set.tags[0].parent = &parent.node;
    set.tags[0].offset = Vec3f{0.0f, 5.0f, 0.0f};
    // Tag 1 has no parent, so its offset is its position outright.
    set.tags[1].offset = Vec3f{1.0f, 2.0f, 3.0f};
    MgObj& follower = set.slots[0];
    MgObj& still = set.slots[1];
    // Callback reason 0 must leave the position alone; reason 2 adds the offset to the parent's
    // position, 20 + 5 = 25.
    EXPECT_EQ(follower.node.node.callback(0, &follower.node.node), 1);
    EXPECT_EQ(follower.node.position.y, 0.0f) << "placed only before the draw";
    for (float x : {10.0f, 40.0f}) {
        parent.position.x = x;
        follower.node.node.callback(2, &follower.node.node);
        still.node.node.callback(2, &still.node.node);
        EXPECT_EQ(follower.node.position.x, x);
        EXPECT_EQ(follower.node.position.y, 25.0f);
        EXPECT_EQ(still.node.position.z, 3.0f);
    }
    // Leaving hides the tag without stopping it: x still moves to 50.
    follower.flags |= MG_OBJ_LEAVING;
    parent.position.x = 50.0f;
    follower.node.node.callback(2, &follower.node.node);
    EXPECT_EQ(follower.node.position.x, 50.0f);
    EXPECT_EQ(DrawnPicture(follower), 0u);
    EXPECT_TRUE(Written().empty());
    // The set was made without naming a group, so it is taken out of the shared one.
    MgObj_DestroyPoolFrom(&MgSharedGroup, &set.pool);
}

} // namespace
} // namespace KorvaneTest
