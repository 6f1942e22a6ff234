// The series' die over corner and face tables of the test's own: its substeps at 60 and 50 frames a
// second while held and rolling, a computer's throw window, a human's throw with A, the shot turned
// off, the face read from the axes, a whole roll coming to rest on a face, a die without its tables,
// and its tuning items.

#include "FrontEndScreenFixture.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_front_end/MgDie8.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kResultSound = 53002;

class MgDie8Test : public MgFrontEndScreenTest {
  protected:
    ~MgDie8Test() override {
        std::memset(gMgDie8RestCorners, 0, sizeof gMgDie8RestCorners);
        std::memset(gMgDie8Faces, 0, sizeof gMgDie8Faces);
        gMgDie8HeldSteps = 0;
        gMgDie8 = nullptr;
    }
    // A cube of side 100: corner k has x, y, z from bits 0, 1, 2; faces -x, +x, -y, +y, -z, +z.
    static void UseCube() {
        for (int k = 0; k < MG_DIE8_CORNERS; ++k) {
            gMgDie8RestCorners[k] = Vec3f{k & 1 ? 50.0f : -50.0f, k & 2 ? 50.0f : -50.0f, k & 4 ? 50.0f : -50.0f};
        }
        const std::int32_t faces[MG_DIE8_FACES][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                                       {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
        std::memcpy(gMgDie8Faces, faces, sizeof faces);
    }
    void Begin(std::uint8_t humans, std::int32_t player) {
        mSession->humans = humans;
        MgDie8_Init(mDie.get(), mSession.get());
        MgDie8_Start(mDie.get(), player);
    }
    // Updates until the state leaves held; the update that threw.
    int ThrowFrame(int limit = 100) {
        for (int f = 1; f <= limit; ++f) {
            MgDie8_Update(mDie.get());
            if (mDie->state != MG_DIE8_HELD) {
                EXPECT_EQ(MgDie8_WasThrown(mDie.get()), 1);
                return f;
            }
        }
        return limit + 1;
    }
    Vec3f Centre() const {
        const auto& m = mDie->body.matrix.m;
        return Vec3f{m[3][0], m[3][1], m[3][2]};
    }

    std::unique_ptr<MgDie8> mDie = std::make_unique<MgDie8>();
};

// A held die takes round(60 / fps x 8) substeps a frame and a rolling one round(60 / fps x 20): with
// all corners at the centre, no spring and no decay, a rolling frame's corners fall n x gravity.
TEST_F(MgDie8Test, TheSubstepsFollowTheFrameRate) {
    const struct {
        std::int32_t fps;
        std::uint32_t held;
        float fall;
    } cases[] = {{60, 8, -2.0f}, {50, 10, -2.4f}};
    for (const auto& c : cases) {
        SetFramesPerSecond(c.fps);
        Begin(0x1, 0);
        mDie->tuning = MgDie8Tuning{-0.1f, 1.0f, 0.0f, 0.0f};
        const std::uint32_t before = gMgDie8HeldSteps;
        MgDie8_Update(mDie.get());
        EXPECT_EQ(gMgDie8HeldSteps - before, c.held) << c.fps;
        gPadStates[0].pressed = 0x8000;
        MgDie8_Update(mDie.get());
        gPadStates[0].pressed = 0;
        EXPECT_EQ(mDie->state, MG_DIE8_THROWN);
        MgDie8_Update(mDie.get());
        EXPECT_EQ(mDie->state, MG_DIE8_ROLLING);
        MgDie8_Update(mDie.get());
        EXPECT_NEAR(mDie->body.corners[0].velocity.y, c.fall, 1e-4) << c.fps;
        EXPECT_EQ(mDie->body.corners[5].velocity.x, 0.0f);
    }
}

// A computer never throws before 16 frames and always by 46.
TEST_F(MgDie8Test, AComputerThrowsBetweenFrames16And46) {
    int earliest = 100, latest = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Random_SetSeed(seed * 2654435761u);
        Begin(0x0, 2);
        const int f = ThrowFrame();
        earliest = std::min(earliest, f);
        latest = std::max(latest, f);
    }
    EXPECT_GE(earliest, 16);
    EXPECT_LE(latest, 46);
    EXPECT_LT(earliest, 18) << "some throws come early";
}

// A human throws with A on his own controller only, however long he waits.
TEST_F(MgDie8Test, AHumanThrowsWithA) {
    Begin(0x2, 1);
    for (int f = 0; f < 120; ++f) {
        gPadStates[0].pressed = 0x8000;
        MgDie8_Update(mDie.get());
    }
    EXPECT_EQ(mDie->state, MG_DIE8_HELD);
    gPadStates[0].pressed = 0;
    gPadStates[1].pressed = 0x8000;
    EXPECT_EQ(ThrowFrame(1), 1);
}

// The shot kicks the corners up and sideways; without it the die drops straight from height 600.
TEST_F(MgDie8Test, WithoutTheShotTheDieDrops) {
    UseCube();
    for (const float shot : {0.0f, 1.09f}) {
        Begin(0x0, 0);
        mDie->tuning.shot = shot;
        ThrowFrame();
        MgDie8_Update(mDie.get());
        MgDie8_Update(mDie.get());
        const Vec3f c = Centre();
        if (shot == 0.0f) {
            EXPECT_LT(c.y, 600.0f);
            EXPECT_NEAR(c.x, 0.0f, 1e-3);
            EXPECT_NEAR(c.z, 0.0f, 1e-3);
        } else {
            EXPECT_GT(c.y, 600.0f);
            EXPECT_GT(c.x, 1.0f);
            EXPECT_LT(c.z, -0.1f);
        }
    }
}

// The face up comes from the axis whose height is beyond 0.99; none on an edge.
TEST(MgDie8Faces, TheFaceUpComesFromTheAxes) {
    const float h = std::sqrt(0.5f);
    const struct {
        float y0, y1, y2;
        std::int32_t face;
    } cases[] = {{1.0f, 0.0f, 0.0f, 3}, {-1.0f, 0.0f, 0.0f, 2}, {0.0f, 1.0f, 0.0f, 0}, {0.0f, -1.0f, 0.0f, 5},
                 {0.0f, 0.0f, 1.0f, 1},  {0.0f, 0.0f, -1.0f, 4}, {h, h, 0.0f, -1},      {0.0f, 0.985f, 0.0f, -1}};
    for (const auto& c : cases) {
        Mtxf m{};
        m.m[0][1] = c.y0;
        m.m[1][1] = c.y1;
        m.m[2][1] = c.y2;
        EXPECT_EQ(MgDie8_TopFace(&m), c.face) << c.y0 << " " << c.y1 << " " << c.y2;
    }
}

// A thrown die bounces, settles on a face, shows it for a third of a second and is done.
TEST_F(MgDie8Test, AThrownDieComesToRestOnAFace) {
    UseCube();
    for (std::uint32_t seed : {3u, 77u, 1234u}) {
        Random_SetSeed(seed);
        Begin(0x0, 3);
        TakeEffects();
        int frames = 0;
        while (MgDie8_Update(mDie.get()) == 0) {
            ASSERT_LT(++frames, 1200) << "still rolling, speed " << mDie->body.speed << " seed " << seed;
        }
        ASSERT_LT(mDie->result, MG_DIE8_FACES);
        EXPECT_EQ(MgDie8_TopFace(&mDie->body.matrix), mDie->result);
        EXPECT_GT(Centre().y, 40.0f) << "on the floor, not through it";
        EXPECT_LT(Centre().y, 60.0f);
        const std::vector<std::int32_t> effects = TakeEffects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), kResultSound), 1);
    }
}

// Without its corner tables the die has no shape to land on (a point would bounce for ever): it
// still gives a face.
TEST_F(MgDie8Test, WithoutItsTablesTheDieStillGivesAFace) {
    Begin(0x0, 1);
    int frames = 0;
    while (MgDie8_Update(mDie.get()) == 0) {
        ASSERT_LT(++frames, 100);
    }
    EXPECT_LT(mDie->result, MG_DIE8_FACES);
}

// The four constants are items of the tuning menu's first page, with their defaults.
TEST_F(MgDie8Test, TheTuningItemsAreOnTheFirstPage) {
    MgDie8_Init(mDie.get(), mSession.get());
    const char* labels[] = {"GRAVITY", "VL DEC ", "SPRING ", "SHOT   "};
    const float* values[] = {&mDie->tuning.gravity, &mDie->tuning.decay, &mDie->tuning.spring, &mDie->tuning.shot};
    for (int row = 0; row < 4; ++row) {
        const MgDebugItem* found = nullptr;
        for (const MgDebugItem& item : gMgDebugMenu.items[0]) {
            if (item.label != nullptr && std::string(item.label) == labels[row]) {
                found = &item;
            }
        }
        ASSERT_NE(found, nullptr) << labels[row];
        const MgDebugItem& item = *found;
        EXPECT_EQ(item.value, values[row]);
        EXPECT_EQ(item.kind, MG_DEBUG_F32);
        EXPECT_EQ(item.labelRow, row);
        EXPECT_EQ(item.valueCol, 12);
    }
    EXPECT_EQ(mDie->tuning.gravity, -0.1f);
    EXPECT_EQ(mDie->tuning.decay, 0.9999f);
    EXPECT_EQ(mDie->tuning.shot, 1.09f);
}

} // namespace
} // namespace KorvaneTest
