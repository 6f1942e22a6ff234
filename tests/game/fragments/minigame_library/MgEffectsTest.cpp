// The effect billboards over pools on the test's heap with a card node of the test's own as every
// model: the spawn values, one move per effect-clock value, the flash's life arch and its circling,
// the puff's pictures, the drift's fade, full pools and a full frame.

#include "MgScreenFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <numbers>

namespace KorvaneTest {
namespace {

// Spawns flashes, puffs and drifts from small pools and steps them by calling their node callbacks
// directly, without drawing a scene. A flash moves once per value of gEffectClock, so Frame
// advances the clock before the callback, and a repeat at the same value must change nothing. The
// constructor installs the pictures and fills the tables and tuning globals with simple numbers
// from which the expected values follow. The draw functions find their object through gSceneDraw;
// the destructor clears it, as it would otherwise point into a finished test.
class MgFxTest : public MgScreenTest {
  protected:
    MgFxTest() {
        for (int group : {MG_FX_FLASH_GROUP, MG_FX_PUFF_GROUP, MG_FX_PUFF_ALT_GROUP, MG_FX_DRIFT_GROUP}) {
            std::vector<SyntheticImage> images;
            for (int i = 0; i < MG_FX_PICTURES; ++i) {
                images.push_back(MakeImage(4, 4, 0, 2));
            }
            EXPECT_TRUE(InstallImageGroup(group, images));
        }
        // The two puff styles run in opposite directions, so reading the wrong table shows: place
        // 2 holds picture 2 in the first and 5 in the second.
        for (int i = 0; i < MG_FX_PICTURES; ++i) {
            gMgFxPuffPictures[0][i] = static_cast<std::uint8_t>(i);
            gMgFxPuffPictures[1][i] = static_cast<std::uint8_t>(7 - i);
            gMgFxDriftPictures[i] = static_cast<std::uint8_t>(i);
        }
        // Half a turn: a flash's size follows sin(pi x age / duration), up to full size at half
        // its life and back to nothing.
        gMgFxFlashLifeAngle = std::numbers::pi_v<float>;
        // A different factor for each kind, so the shrinking tells which was read; the drift test
        // spawns kind 1 and expects 0.25.
        gMgFxDriftDrag[0] = 0.5f;
        gMgFxDriftDrag[1] = 0.25f;
        gEffectClock = 100;
        SceneGroup_Create(nullptr, &mCard);
    }
    ~MgFxTest() override {
        gSceneDraw.object = nullptr;
        gSceneDraw.camera = nullptr;
        gMgFxFlashLifeAngle = 0.0f;
        gMgFxDriftDrag[0] = gMgFxDriftDrag[1] = 0.0f;
        std::memset(gMgFxPuffPictures, 0, sizeof gMgFxPuffPictures);
        std::memset(gMgFxDriftPictures, 0, sizeof gMgFxDriftPictures);
        gEffectClock = 0;
    }
    // Each test calls this after the pool's Init and before its first spawn, so that the spawned
    // objects use the test's card.
    void Ready(MgFxPool& pool) { pool.model = &mCard; }
    // One frame of a drawn scene: the clock moves on and the node's callback sees the update event.
    static void Frame(MgObj* obj) {
        // The sum is an int; the cast brings it back to 16 bits, so 65535 is followed by 0. The
        // clock has to move before the callback, or a flash takes the call for a repeat and stands
        // still.
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        obj->node.node.callback(2, &obj->node.node);
    }
    // The object's words are integers; word1 carries the y speed as the bits of a float.
    static float VelocityY(const MgObj* obj) { return std::bit_cast<float>(obj->word1); }

    SceneNode mGroup{};
    SceneNode mCard{};
};

TEST_F(MgFxTest, AFlashTakesItsKindsSpawnValuesAndSwellsAndShrinksOverItsLifeThenFreesItself) {
    MgFxPool pool;
    SceneGroup_Create(nullptr, &mGroup);
    MgFx_InitFlashPoolFrom(&mGroup, &pool, 4);
    Ready(pool);
    struct Case {
        std::uint8_t kind;
        std::uint16_t spin;
        float vy;
    };
    // The four cases fill the pool of 4 exactly. Kind 1 alone gets a vertical speed; the circling
    // kinds 2 and 3 spin at 767 instead of 511. The radius of 256 is 128 times the size of 2; at
    // size 1 the next test sees 128.
    for (const Case c : {Case{0, 511, 0.0f}, Case{1, 511, -2.0f}, Case{2, 767, 0.0f}, Case{3, 767, 0.0f}}) {
        MgObj* obj = MgFx_SpawnFlash(&pool, c.kind, 4, 1.0f, 2.0f, 3.0f, 2.0f);
        ASSERT_NE(obj, nullptr);
        const auto* flash = static_cast<const MgFlash*>(obj->extra);
        EXPECT_EQ(flash->spin, c.spin) << int{c.kind};
        EXPECT_EQ(VelocityY(obj), c.vy) << int{c.kind};
        EXPECT_EQ(flash->radius, 256.0f);
        EXPECT_EQ(flash->owner, &pool);
        EXPECT_EQ(obj->node.scale.x, 2.0f);
        EXPECT_NE(obj->node.node.byteA & 0x10, 0);
    }
    MgFx_ClearFlashes(&pool);
    EXPECT_EQ(pool.pool.used, 0);

    MgObj* obj = MgFx_SpawnFlash(&pool, 0, 4, 0.0f, 0.0f, 0.0f, 2.0f);
    // word0 is the x speed, again as float bits. At 1.0 the flash moves one unit an update, so
    // position.x counts its moves.
    obj->word0 = std::bit_cast<std::int32_t>(1.0f);
    obj->node.node.callback(2, &obj->node.node);
    EXPECT_EQ(obj->age, 0) << "spawned this frame: stamped already";
    // The sine at ages 1 to 4 of 4. Times the size of 2 this gives about 1.41, 2, 1.41 and 0.
    const float arch[] = {std::sin(std::numbers::pi_v<float> / 4), 1.0f, std::sin(3 * std::numbers::pi_v<float> / 4),
                          0.0f};
    for (int u = 0; u < 4; ++u) {
        Frame(obj);
        EXPECT_NEAR(obj->node.scale.y, 2.0f * arch[u], 1e-5f) << u;
        EXPECT_EQ(obj->node.rotation.z, static_cast<std::int16_t>(2 * 511 * (u + 1))) << "free flight spins twice";
        EXPECT_EQ(obj->node.position.x, static_cast<float>(u + 1));
        EXPECT_EQ(obj->node.matrix.m[3][0], obj->node.position.x);
        // The same frame's scene drawn again moves nothing.
        obj->node.node.callback(2, &obj->node.node);
        EXPECT_EQ(obj->age, u + 1);
    }
    EXPECT_EQ(pool.pool.used, 1);
    // At age 4 the flash has shrunk to nothing but still holds its place in the pool; the fifth
    // move gives it back, and obj must not be read after that.
    Frame(obj);
    EXPECT_EQ(pool.pool.used, 0) << "freed after its duration";
}

TEST_F(MgFxTest, CirclingFlashesFollowTheirParentAndWithoutOneStayButStillSwellAndSpin) {
    MgFxPool pool;
    MgFx_InitFlashPool(&pool, 3);
    Ready(pool);
    SceneObject parent{};
    parent.position = Vec3f{100.0f, 50.0f, 10.0f};
    MgObj* alone = MgFx_SpawnFlash(&pool, 2, 10, 5.0f, 6.0f, 7.0f, 1.0f);
    MgObj* flat = MgFx_SpawnFlash(&pool, 3, 10, 0.0f, 0.0f, 0.0f, 1.0f);
    // Spawning takes no parent for a flash, so it is set afterwards in the extra data, before the
    // first move.
    static_cast<MgFlash*>(flat->extra)->parent = &parent.node;
    Frame(alone);
    Frame(flat);
    EXPECT_EQ(alone->node.position.x, 5.0f);
    EXPECT_EQ(alone->node.position.z, 7.0f);
    EXPECT_EQ(alone->node.rotation.z, 767);
    EXPECT_GT(alone->node.scale.x, 0.0f);
    // One update turns the flash by 767 of 65536 parts, about 4.2 degrees. At radius 128 that puts
    // it near x 227.65 and z 0.6, while y stays the parent's: the circle lies flat in x and z.
    const float a = 767.0f / 65536.0f * 2.0f * std::numbers::pi_v<float>;
    EXPECT_NEAR(flat->node.position.x, 100.0f + 128.0f * std::cos(a), 0.5f);
    EXPECT_EQ(flat->node.position.y, 50.0f);
    EXPECT_NEAR(flat->node.position.z, 10.0f - 128.0f * std::sin(a), 0.5f);
    // A full pool: null, nothing changed.
    ASSERT_NE(MgFx_SpawnFlash(&pool, 0, 1, 0, 0, 0, 1), nullptr);
    // The spawn above took the third and last place, so this one has to fail and leave the count
    // at 3.
    EXPECT_EQ(MgFx_SpawnFlash(&pool, 0, 1, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(pool.pool.used, 3);
    MgObj_DestroyPool(&pool.pool);
}

TEST_F(MgFxTest, APuffFollowsItsParentAndShowsEachOfItsStylesPicturesForTwoUpdates) {
    MgFxPool pool;
    MgFx_InitPuffPool(&pool, 2);
    Ready(pool);
    SceneObject parent{};
    parent.position = Vec3f{10.0f, 0.0f, 0.0f};
    // Style 0 with a parent beside style 1 without one. The spawn position is an offset from the
    // parent: 10 + 1 = 11, then 20 + 1 = 21 once the parent has moved. Style 0 also turns by 127
    // an update from its starting angle of 1000; style 1 keeps its angle.
    MgObj* spin = MgFx_SpawnPuff(&pool, 0, &parent.node, 1000, 20, 1.0f, 2.0f, 3.0f, 1.0f);
    MgObj* still = MgFx_SpawnPuff(&pool, 1, nullptr, 1000, 20, 1.0f, 2.0f, 3.0f, 1.0f);
    EXPECT_EQ(spin->node.position.x, 11.0f);
    parent.position.x = 20.0f;
    Frame(spin);
    Frame(still);
    EXPECT_EQ(spin->node.position.x, 21.0f);
    EXPECT_EQ(spin->node.rotation.z, 1127);
    EXPECT_EQ(still->node.rotation.z, 1000);
    for (int u = 1; u < 5; ++u) {
        Frame(still);
    }
    // Five updates: frame 5, picture (5 / 2) of the second style's table.
    gSceneDraw.object = &still->node;
    Mark();
    MgFx_DrawPuff(5, &mCard);
    const std::vector<DisplayCommand> written = Written();
    ASSERT_GE(written.size(), 4u);
    // 0xFB sets the environment colour, here white, and 0xFA the primitive colour, here opaque
    // yellow.
    EXPECT_EQ(written[1], (DisplayCommand{0xFB000000u, 0xFFFFFFFFu}));
    EXPECT_EQ(written[2], (DisplayCommand{0xFA000000u, 0xFFFF00FFu}));
    // 5 / 2 is 2 in whole numbers, and place 2 of the second table holds 7 - 2 = 5, looked up in
    // the second style's own image group.
    EXPECT_EQ(written[3].w1,
              reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_FX_PUFF_ALT_GROUP, 7 - 2))));
    MgFx_ClearPuffs(&pool);
    MgObj_DestroyPool(&pool.pool);
}

TEST_F(MgFxTest, ADriftOfTenUpdatesIsOpaqueForFiveThenFadesAndAFullFrameSkipsItsDraw) {
    MgFxPool pool;
    MgFx_InitDriftPool(&pool, 1);
    Ready(pool);
    MgObj* obj = MgFx_SpawnDrift(&pool, 1, 10, 0.0f, 0.0f, 0.0f, 4.0f);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(VelocityY(obj), 4.0f);
    EXPECT_EQ(static_cast<const MgDrift*>(obj->extra)->spin, 255);
    gSceneDraw.object = &obj->node;
    // Full up to age 5, half the duration, then 255 x (10 - age) / 5: age 6 gives 204, age 9 gives
    // 51 and age 10 gives 0.
    const std::uint8_t alphas[] = {255, 255, 255, 255, 255, 204, 153, 102, 51, 0};
    for (int u = 0; u < 10; ++u) {
        Frame(obj);
        Mark();
        MgFx_DrawDrift(5, &mCard);
        const std::vector<DisplayCommand> written = Written();
        ASSERT_GE(written.size(), 2u);
        EXPECT_NEAR(static_cast<int>(written[1].w1 & 0xFF), alphas[u], 1) << u;
        EXPECT_EQ(written[2].w1 & 0xFF, 0xFFu);
    }
    // Ten moves at a speed of 4 make 40. The size is multiplied by 0.25 on each of them and ends
    // near 0.0000038, hence the tight tolerance.
    EXPECT_EQ(obj->node.position.y, 40.0f);
    EXPECT_NEAR(obj->node.scale.x, 4.0f * std::pow(0.25f, 10.0f), 1e-9f);

    // Uses up the frame's dynamic memory until no block of 0x100 fits; the draw must then write no
    // command at all.
    while (Gfx_AllocDynamic(0x100) != nullptr) {
    }
    Mark();
    MgFx_DrawDrift(5, &mCard);
    EXPECT_TRUE(Written().empty());
    MgObj_DestroyPool(&pool.pool);
}

TEST_F(MgFxTest, TheBillboardUndoesTheViewsTurnThenTurnsByItsOwnAngles) {
    Mtxf view;
    // The one-element array only supplies a pointer to a temporary, which lives until the end of
    // this statement.
    MgFx_RotationMatrix(&view, std::array<Vec3s, 1>{Vec3s{0x1000, 0x2000, 0x0800}}.data());
    const Vec3f at{1.0f, 2.0f, 3.0f};
    const Vec3s none{0, 0, 0};
    Mtxf out;
    MgFx_BillboardMatrix(&out, &view, &at, &none);
    Mtxf product;
    // With no angles of its own the billboard's 3 x 3 part is the inverse of the view's, so their
    // product is the identity. The last row is left out because it holds the position.
    Mtxf_Multiply(&product, &out, &view);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f) << r << c;
        }
    }
    EXPECT_EQ(out.m[3][2], 3.0f);
    EXPECT_EQ(out.m[3][3], 1.0f);
    // A quarter turn about z alone.
    const Vec3s quarter{0, 0, 0x4000};
    MgFx_RotationMatrix(&out, &quarter);
    // 0x4000 is a quarter of 65536. With vectors as rows, x turns to y and y to -x, so swapping
    // rows and columns would flip both signs.
    EXPECT_NEAR(out.m[0][1], 1.0f, 1e-5f);
    EXPECT_NEAR(out.m[1][0], -1.0f, 1e-5f);
}

} // namespace
} // namespace KorvaneTest
