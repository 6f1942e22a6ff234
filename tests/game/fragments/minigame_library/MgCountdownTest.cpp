// The countdown's results at 20 and 25 frames a step, the card's pop-up and its leaving, a restart
// while the card shrinks away, and the draw hook, which draws nothing in the first step.

#include "MgScreenFixture.h"

#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class MgCountdownTest : public MgScreenTest {
  protected:
    MgCountdownTest() {
        // The values this library's own data would supply: one card per step, the start word at
        // step 0; degrees to 65536-per-turn angles; a card that narrows and stretches away.
        const std::int32_t images[MG_COUNT_STEPS] = {3, 0, 1, 2, 0};
        std::memcpy(gMgCountStepImages, images, sizeof images);
        gMgCountMotion = MgCountMotion{-0.25f, 0.25f, 0.05f, {182.04167f, 182.04167f, 182.04167f}, 0.25f};
    }
    ~MgCountdownTest() override {
        std::memset(gMgCountStepImages, 0, sizeof gMgCountStepImages);
        gMgCountMotion = MgCountMotion{};
        gMgCountRecord = MgCountState{};
        gMgCountState = nullptr;
    }
};

TEST_F(MgCountdownTest, ResultsComeOnTheLastFrameOfEachStepAndFinishedStaysReported) {
    for (std::int32_t n : {20, 25}) {
        SCOPED_TRACE(n);
        MgCount_Init();
        MgCount_SetStepFrames(n);
        EXPECT_EQ(MgCount_Update(), MG_COUNT_RUNNING) << "not started";
        EXPECT_EQ(gMgCountState->ticks, 100);
        MgCount_Start();
        for (std::int32_t u = 1; u <= 5 * n + 10; ++u) {
            std::int32_t want = MG_COUNT_RUNNING;
            if (u >= 5 * n) {
                want = MG_COUNT_FINISHED;
            } else if (u == 4 * n) {
                want = MG_COUNT_LAST_STEP;
            } else if (u % n == 0) {
                want = MG_COUNT_STEP;
            }
            ASSERT_EQ(MgCount_Update(), want) << "update " << u;
            EXPECT_EQ(MgCount_GetState(), want);
        }
        EXPECT_EQ(gMgCountState->step, 0);
    }
    MgCount_SetStepFrames(0);
    EXPECT_EQ(gMgCountState->framesPerStep, 1) << "a step is at least a frame";
}

TEST_F(MgCountdownTest, TheCardPopsUpWobblesAndShrinksAwayAfterTheLastStep) {
    MgCount_Init();
    MgCount_StartAt(12.0f, -3.0f);
    MgObj* card = &gMgCountState->slot;
    ASSERT_EQ(card->flags, MG_OBJ_ACTIVE);
    EXPECT_EQ(card->node.position.x, 12.0f);
    EXPECT_EQ(card->node.position.y, -3.0f);
    EXPECT_EQ(card->node.scale.x, 0.0f);
    EXPECT_EQ(card->node.scale.z, 1.0f);
    EXPECT_EQ(card->node.node.callbackArg, reinterpret_cast<std::uintptr_t>(card));
    // Update 10: half way through step 4. Full size; the wobble at 540 degrees (sine 0, cosine -1)
    // with the damping 1 - sin 45.
    for (int u = 0; u < 10; ++u) {
        MgCount_Update();
    }
    EXPECT_FLOAT_EQ(gMgCountState->fraction, 0.5f);
    EXPECT_NEAR(card->node.scale.x, 2.0f, 2e-3f);
    EXPECT_NEAR(card->node.scale.y, 2.0f * (1.0f - 0.25f * (1.0f - 0.70710678f)), 2e-3f);
    for (int u = 10; u < 100; ++u) {
        MgCount_Update();
    }
    EXPECT_EQ(card->flags, MG_OBJ_ACTIVE | MG_OBJ_LEAVING);
    // The card narrows by a quarter a frame until it is narrower than the vanishing width.
    float width = card->node.scale.x;
    int frames = 0;
    while (card->flags != 0 && frames < 100) {
        MgCount_Update();
        width *= 0.75f;
        ++frames;
        if (card->flags != 0) {
            EXPECT_FLOAT_EQ(card->node.scale.x, width);
        }
    }
    EXPECT_EQ(card->flags, 0u) << "freed";
    EXPECT_LT(width, 0.05f);
    EXPECT_EQ(gMgCountState->pool.used, 0);
    EXPECT_EQ(MgCount_Update(), MG_COUNT_FINISHED);
}

TEST_F(MgCountdownTest, ARestartWhileTheCardShrinksReplacesItAtOnce) {
    MgCount_Init();
    MgCount_Start();
    for (int u = 0; u < 102; ++u) {
        MgCount_Update();
    }
    MgObj* card = &gMgCountState->slot;
    ASSERT_NE(card->flags & MG_OBJ_LEAVING, 0u);
    MgCount_StartAt(1.0f, 2.0f);
    EXPECT_EQ(card->flags, MG_OBJ_ACTIVE);
    EXPECT_EQ(card->node.scale.x, 0.0f);
    EXPECT_EQ(card->node.position.x, 1.0f);
    EXPECT_EQ(gMgCountState->pool.used, 1);
    EXPECT_EQ(gMgCountState->step, MG_COUNT_STEPS);
    EXPECT_EQ(MgCount_Update(), MG_COUNT_RUNNING);
    EXPECT_EQ(gMgCountState->ticks, 99);
}

TEST_F(MgCountdownTest, TheDrawHookDrawsTheStepsPictureFromStepThreeOn) {
    ASSERT_TRUE(InstallImageGroup(MG_COUNT_IMAGE_GROUP, {MakeImage(32, 32, 0, 2), MakeImage(32, 32, 0, 2),
                                             MakeImage(32, 32, 0, 2), MakeImage(64, 32, 0, 2)}));
    MgCount_Init();
    ASSERT_NE(gMgCountState->cards[0], nullptr);
    ASSERT_NE(gMgCountState->cards[1], nullptr);
    MgCount_Start();
    auto drawAfter = [&](int updates) {
        for (int u = 0; u < updates; ++u) {
            MgCount_Update();
        }
        Mark();
        MgCount_DrawCard(5, &gMgCountState->slot.node.node);
        return Written();
    };
    std::vector<DisplayCommand> step4 = drawAfter(5);
    EXPECT_TRUE(OpsOf(step4, 0xDE).empty()) << "no card in step 4";
    EXPECT_TRUE(OpsOf(step4, 0xDB).empty());

    // Step 3 (update 21) draws picture 2 through the number card; step 0 picture 3 through the
    // start word's card.
    const struct {
        int updates;
        int image;
        int card;
    } cases[] = {{16, 2, 0}, {60, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const std::vector<DisplayCommand> drawn = drawAfter(c.updates);
        ASSERT_GE(drawn.size(), 6u);
        EXPECT_EQ(drawn[0].w0, 0xE7000000u);
        EXPECT_EQ(drawn[1].w0, 0xFA000000u);
        EXPECT_EQ(drawn[1].w1, 0xFF96F0FFu);
        EXPECT_EQ(drawn[2].w1, 0x1E0019FFu);
        EXPECT_EQ(drawn[3].w0, 0xFC30FFFFu);
        EXPECT_EQ(drawn[3].w1, 0x5FFEF238u);
        EXPECT_EQ(drawn[4].w0, 0xDB06003Cu);
        EXPECT_EQ(drawn[4].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(360, c.image))));
        EXPECT_EQ(drawn[5].w0 >> 24, 0xDEu);
        EXPECT_EQ(drawn[5].w1, reinterpret_cast<std::uintptr_t>(gMgCountState->cards[c.card]));
    }
    Mark();
    MgCount_DrawCard(2, &gMgCountState->slot.node.node);
    EXPECT_TRUE(Written().empty()) << "only the display event draws";
}

} // namespace
} // namespace KorvaneTest
