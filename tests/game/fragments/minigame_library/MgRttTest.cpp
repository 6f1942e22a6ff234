// Render-to-texture objects on a heap of the test's own: a full pool, each object's picture drawn
// into its own image in list order with and without a render callback, and the screen's framebuffer
// as the target afterwards; the rounded box's four corner pieces of a group of the test's own.

#include "MgScreenFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint64_t Word(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

std::vector<const MgRttExtra*> gRendered;
std::vector<const FrameImage*> gTargets;

void Record(MgRttExtra* extra) {
    gRendered.push_back(extra);
    gTargets.push_back(Gfx_GetRenderTarget());
}

class MgRttTest : public MgScreenTest {
  protected:
    MgRttTest() {
        gRendered.clear();
        gTargets.clear();
    }
    ~MgRttTest() override {
        MgObj_DestroyPool(&mPool.pool);
        gRendered.clear();
        gTargets.clear();
    }

    MgRttPool mPool{};
};

// Each object gets a 16-bit image of its size without a depth image and a sprite list; with every
// slot in use a spawn builds nothing at all.
TEST_F(MgRttTest, AFullPoolSpawnsNothing) {
    MgRtt_InitPool(&mPool, 2);
    int user = 0;
    MgObj* a = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 16, 8, &Record, &user);
    MgObj* b = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 8, 4, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto* extra = static_cast<const MgRttExtra*>(a->extra);
    ASSERT_NE(extra->image, nullptr);
    EXPECT_EQ(extra->image->sizeCode, FRAME_IMAGE_16BIT);
    EXPECT_EQ(extra->image->width, 16);
    EXPECT_EQ(extra->image->height, 8);
    EXPECT_EQ(extra->image->depth, nullptr);
    EXPECT_NE(extra->sprite, nullptr);
    EXPECT_EQ(extra->user, &user);
    const std::int32_t free = Heap_GetFreeBytes();
    EXPECT_EQ(MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 16, 8, &Record, nullptr), nullptr);
    EXPECT_EQ(Heap_GetFreeBytes(), free);
}

// In list order each image is the target, the callback runs while it is; an object without one is
// still made the target and keeps its picture; then the screen's framebuffer is the target again.
TEST_F(MgRttTest, RenderAllTargetsEachImageAndReturnsToTheScreen) {
    FrameImage framebuffer{0, FRAME_IMAGE_16BIT, 320, 240, mFrame.Start(), nullptr};
    GameScreen* screen = Screen_GetCurrent();
    screen->framebuffers[0] = &framebuffer;
    screen->currentFramebuffer = 0;
    MgRtt_InitPool(&mPool, 3);
    MgObj* first = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 8, 8, &Record, nullptr);
    MgObj* second = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 8, 8, nullptr, nullptr);
    MgObj* third = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 8, 8, &Record, nullptr);
    MgObj_Free(&mPool.pool, first);
    first = MgRtt_Spawn(&mPool, nullptr, MG_SPRITE_SEGMENT_TEXTURE, 8, 8, &Record, nullptr);
    Mark();
    MgRtt_RenderAll(&mPool);
    auto image = [](const MgObj* o) { return static_cast<const MgRttExtra*>(o->extra)->image; };
    EXPECT_EQ(gRendered, (std::vector<const MgRttExtra*>{static_cast<MgRttExtra*>(third->extra),
                                                          static_cast<MgRttExtra*>(first->extra)}));
    EXPECT_EQ(gTargets, (std::vector<const FrameImage*>{image(third), image(first)}));
    std::vector<std::uint64_t> colourImages;
    for (const DisplayCommand& c : OpsOf(Written(), 0xFF)) {
        colourImages.push_back(c.w1);
    }
    EXPECT_EQ(colourImages, (std::vector<std::uint64_t>{
                                Word(image(second)->pixels), Word(image(third)->pixels),
                                Word(image(first)->pixels), Word(framebuffer.pixels)}));
    EXPECT_EQ(Gfx_GetRenderTarget(), &framebuffer);
    screen->framebuffers[0] = nullptr;
}

// Four pieces of 6 x 4 in a box of 12 x 8 meet without a stretched part; in a wider, taller box
// the first three pieces stretch (their texture clamps) and the fourth never does.
TEST_F(MgRttTest, TheBoxDrawsItsFourCornerPieces) {
    ASSERT_TRUE(InstallImageGroup(MG_BOX_GROUP, {MakeImage(6, 4, 0, 2), MakeImage(6, 4, 0, 2), MakeImage(6, 4, 0, 2),
                                                 MakeImage(6, 4, 0, 2)}));
    MgBox_LoadImages();
    struct Case {
        std::int16_t w, h;
        std::vector<DrawnRect> rects;
    };
    const Case cases[] = {
        {12, 8, {{0, 0, 6, 4, 1024, 1024}, {6, 0, 12, 4, 1024, 1024}, {0, 4, 6, 8, 1024, 1024}, {6, 4, 12, 8, 1024, 1024}}},
        {40, 20, {{0, 0, 34, 16, 1024, 1024}, {34, 0, 40, 16, 1024, 1024}, {0, 16, 34, 20, 1024, 1024},
                  {34, 16, 40, 20, 1024, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        MgBox box{};
        MgBox_Set(&box, c.w, c.h, 0x11223344u);
        EXPECT_EQ(box.r, 0x11);
        EXPECT_EQ(box.a, 0x44);
        Mark();
        MgBox_Draw(&box);
        EXPECT_EQ(TexRectsOf(Written()), c.rects);
        const std::vector<DisplayCommand> env = OpsOf(Written(), 0xFB);
        ASSERT_EQ(env.size(), 1u);
        EXPECT_EQ(env[0].w1, 0x11223344u);
    }
}

} // namespace
} // namespace KorvaneTest
