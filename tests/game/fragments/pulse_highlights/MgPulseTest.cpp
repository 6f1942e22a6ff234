// The pulse highlights over an image group of the test's own with a node of the test's own as the
// highlight model: the beat, the common phase, stopping, the render colours and the debug lines.

#include "../minigame_library/MgScreenFixture.h"

#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

// The fixture works on global state: an image in MG_PULSE_GROUP, seven colour bytes for each
// player, and mModel as the highlight model.
class MgPulseTest : public MgScreenTest {
  protected:
    MgPulseTest() {
        EXPECT_TRUE(InstallImageGroup(MG_PULSE_GROUP, {MakeImage(8, 8, 0, 2)}));
        for (int p = 0; p < MG_PULSE_PLAYERS; ++p) {
            for (int k = 0; k < 7; ++k) {
                // The high hex digit is the player and the low one the byte's place, so player 3
                // holds 0x30 to 0x36.
                gMgPulseColours[p][k] = static_cast<std::uint8_t>(16 * p + k);
            }
        }
        SceneGroup_Create(nullptr, &mModel);
        MgPulse_Init();
        // Set after MgPulse_Init, so the test's node stands whatever Init puts there.
        gMgPulse.model = &mModel;
    }
    ~MgPulseTest() override {
        // These globals outlive the fixture. The draw object may point at a test's local and
        // gMgPulse.model at mModel, so both are cleared before mModel goes.
        gSceneDraw.object = nullptr;
        std::memset(gMgPulseColours, 0, sizeof gMgPulseColours);
        gMgPulse = MgPulseState{};
    }
    SceneNode mModel{};
};

TEST_F(MgPulseTest, AnAmplitudeOfTwoBeatsBetweenOneAndTwoIn16FramesAndAStartRestartsTheCommonPhase) {
    MgPulse_Start(1, 10.0f, 20.0f, 2.0f);
    const SceneObject& one = gMgPulse.nodes[1];
    EXPECT_EQ(one.position.x, 10.0f);
    EXPECT_EQ(one.id, 1);
    EXPECT_EQ(one.scale.x, 0.0f);
    float low = 9.0f, high = 0.0f;
    // Sixteen updates move the phase by 0x8000, on average 0x800 a frame, taking |sin| from 0
    // through its peak and back.
    for (int f = 0; f < 16; ++f) {
        MgPulse_Update();
        low = std::min(low, one.scale.x);
        high = std::max(high, one.scale.y);
        EXPECT_GE(one.scale.x, 1.0f - 1e-5f);
        EXPECT_LE(one.scale.x, 2.0f + 1e-5f);
    }
    EXPECT_NEAR(low, 1.0f, 1e-5f);
    EXPECT_NEAR(high, 2.0f, 1e-5f);
    EXPECT_EQ(gMgPulse.phase, 0x8000) << "a beat of |sin| is half a turn";
    MgPulse_Update();
    MgPulse_Start(2, 0.0f, 0.0f, 2.0f);
    EXPECT_EQ(gMgPulse.phase, 0);
    MgPulse_Update();
    // Node 1 started 17 updates earlier, yet the scales match: both nodes follow one phase with
    // equal amplitudes.
    EXPECT_EQ(gMgPulse.nodes[1].scale.x, gMgPulse.nodes[2].scale.x);

    MgPulse_StopAll();
    const float held = gMgPulse.nodes[1].scale.x;
    MgPulse_Update();
    EXPECT_EQ(gMgPulse.nodes[1].scale.x, held);
    EXPECT_EQ(gMgPulse.shown[1], 0);
}

TEST_F(MgPulseTest, TheHighlightTakesItsPlayersColoursAndOtherObjectsDrawNothing) {
    MgPulse_Start(3, 0.0f, 0.0f, 1.0f);
    gSceneDraw.object = &gMgPulse.nodes[3];
    Mark();
    // The object is already the right one, so the first argument alone decides: 2 writes nothing,
    // 5 draws.
    MgPulse_RenderCallback(2, &mModel);
    EXPECT_TRUE(Written().empty());
    MgPulse_RenderCallback(5, &mModel);
    std::vector<DisplayCommand> written = Written();
    ASSERT_GE(written.size(), 5u);
    EXPECT_EQ(written[1], (DisplayCommand{0xFA000000u, 0x30313233u}));
    // The second colour takes bytes 4 to 6, then byte 3 again as its last.
    EXPECT_EQ(written[2], (DisplayCommand{0xFB000000u, 0x34353633u}));
    EXPECT_EQ(written[3], (DisplayCommand{0xFC30B3FFu, 0x5FFEFE38u}));
    EXPECT_EQ(written[4].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_PULSE_GROUP, 0))));
    SceneObject other{};
    gSceneDraw.object = &other;
    Mark();
    MgPulse_RenderCallback(5, &mModel);
    EXPECT_TRUE(Written().empty());
}

} // namespace
} // namespace KorvaneTest
