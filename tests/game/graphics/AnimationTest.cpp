// Joint and texture animation: frame sequences of the step at several speeds, sampled, packed and
// curve channels, the two-level evaluation stacks, and starting entries of a model header. Every
// record is built twice, in console order inside a blob and in host order.

#include "game/graphics/Animation.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"
#include "../OrderedData.h"

#include "port/runtime/DisplayListTranslation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ByteOrder;
using KorvaneTest::OrderedData;

constexpr std::size_t kChannels = 0x40;
constexpr std::size_t kScales = 0x100;
constexpr std::size_t kRotations = 0x200;
constexpr std::size_t kTranslations = 0x300;

// A joint animation record at offset 0 with its four tables.
class AnimData {
  public:
    explicit AnimData(ByteOrder order) : mData(order) {}

    void Record(std::uint16_t flags, std::uint16_t first, std::uint16_t loop, std::uint16_t channels,
                std::uint16_t frames) {
        mData.Put16(0, flags);
        mData.Put16(4, first);
        mData.Put16(6, loop);
        mData.Put16(8, channels);
        mData.Put16(10, frames);
        mData.Put32(12, mData.Address(kChannels));
        mData.Put32(16, mData.Address(kScales));
        mData.Put32(20, mData.Address(kRotations));
        mData.Put32(24, mData.Address(kTranslations));
    }
    // Counts and indexes as {scale, rotation, translation}.
    void Channel(int n, std::vector<std::uint8_t> counts, std::vector<std::uint16_t> indexes,
                 std::uint8_t curveFlags = 0) {
        const std::size_t at = kChannels + 10 * static_cast<std::size_t>(n);
        for (int i = 0; i < 3; ++i) {
            mData.Put8(at + i, counts[i]);
            mData.Put16(at + 4 + 2 * i, indexes[i]);
        }
        mData.Put8(at + 3, curveFlags);
    }
    void Shorts(std::size_t offset, const std::vector<int>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            mData.Put16(offset + 2 * i, static_cast<std::uint16_t>(values[i]));
        }
    }
    // Signed 12-bit fields packed most significant bit first into 16-bit units.
    void Packed12(std::size_t offset, const std::vector<int>& fields) {
        std::vector<std::uint16_t> units((fields.size() * 12 + 15) / 16 + 1, 0);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const auto v = static_cast<std::uint32_t>(fields[k]) & 0xFFFu;
            for (int b = 0; b < 12; ++b) {
                if ((v >> (11 - b)) & 1u) {
                    const std::size_t bit = 12 * k + static_cast<std::size_t>(b);
                    units[bit / 16] |= static_cast<std::uint16_t>(0x8000u >> (bit % 16));
                }
            }
        }
        for (std::size_t i = 0; i < units.size(); ++i) {
            mData.Put16(offset + 2 * i, units[i]);
        }
    }
    std::uint64_t Host() { return mData.HostWord(0); }
    OrderedData& Data() { return mData; }

  private:
    OrderedData mData;
};

SceneObject NewObject() {
    SceneObject object{};
    const Vec3f zero{0, 0, 0}, one{1, 1, 1};
    const Vec3s none{0, 0, 0};
    SceneNode_CreateObject(nullptr, &object, -1, &zero, &none, &one);
    object.animIndex = -1;
    object.texAnimIndex = -1;
    object.animLastTick = -1;
    object.texAnimLastTick = -1;
    return object;
}

struct Pose {
    Vec3f t{-1, -1, -1};
    Vec3s r{-1, -1, -1};
    Vec3f s{-1, -1, -1};
};

Pose Eval(int firstChannel) {
    Pose p;
    Anim_EvalJoint(&p.t, &p.r, &p.s, firstChannel);
    return p;
}

class Animation : public ::testing::TestWithParam<ByteOrder> {
  protected:
    Animation() {
        Anim_ResetStack();
        TexAnim_ResetStack();
    }
    ~Animation() override {
        Anim_ResetStack();
        TexAnim_ResetStack();
        Port::ResetVblobsForTests();
    }
};

INSTANTIATE_TEST_SUITE_P(BothOrders, Animation, ::testing::Values(ByteOrder::Console, ByteOrder::Host),
                         KorvaneTest::OrderName());

struct FrameCase {
    const char* name;
    std::uint16_t flags;
    std::uint16_t first, loop, frames;
    std::int32_t speed;
    std::vector<int> shown;
};

// Each tick draws the object once; its x translation shows the frame (sample f is 100 + f).
TEST_P(Animation, FramesFollowTheSpeedTheLoopFrameAndTheClampBit) {
    const FrameCase cases[] = {
        {"forward loops to the loop frame",
         0,
         0,
         4,
         16,
         0x10000,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4, 5}},
        {"forward clamps on the last frame",
         ANIM_FLAG_CLAMP,
         0,
         4,
         16,
         0x10000,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15}},
        {"half speed shows every frame twice", 0, 0, 0, 4, 0x8000, {0, 0, 1, 1, 2, 2, 3, 3, 0, 0}},
        {"backwards wraps to the last frame", 0, 5, 2, 8, -0x10000, {5, 4, 3, 2, 7, 6}},
        {"backwards holds at the loop frame", ANIM_FLAG_CLAMP, 5, 2, 8, -0x10000, {5, 4, 3, 2, 2, 2}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimData data(GetParam());
        data.Record(static_cast<std::uint16_t>(c.flags | ANIM_FLAG_WIDE_TRANSLATION), c.first, c.loop, 3,
                    c.frames);
        data.Channel(0, {1, 1, static_cast<std::uint8_t>(c.frames)}, {1000, 0, 0});
        std::vector<int> samples;
        for (int f = 0; f < c.frames; ++f) {
            samples.push_back(100 + f);
        }
        data.Shorts(kTranslations, samples);
        SceneObject object = NewObject();
        Obj_PlayAnimRecord(&object, 0, data.Host(), c.speed);
        std::vector<int> shown;
        for (std::size_t tick = 1; tick <= c.shown.size(); ++tick) {
            Anim_PushObject(&object, static_cast<std::uint16_t>(tick), true);
            shown.push_back(static_cast<int>(Eval(0).t.x) - 100);
            Anim_PopObject();
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_P(Animation, AnObjectStepsOncePerTickAndWillReachAFrameOnOneTickOfAPass) {
    AnimData data(GetParam());
    data.Record(0, 0, 0, 3, 4);
    SceneObject object = NewObject();
    Obj_PlayAnimRecord(&object, 2, data.Host(), 0x8000);
    int reaching = 0;
    for (std::uint16_t tick = 1; tick <= 8; ++tick) {
        const bool willReach = Obj_WillReachFrame(&object, 2);
        reaching += willReach ? 1 : 0;
        // Drawn twice in the tick: the second draw does not step.
        for (int draw = 0; draw < 2; ++draw) {
            Anim_PushObject(&object, tick, true);
            Anim_PopObject();
        }
        if (willReach) {
            EXPECT_EQ(object.animTime >> 16, 2);
        }
    }
    EXPECT_EQ(reaching, 1);
    EXPECT_EQ(object.animTime, 0x38000); // eight half frames from frame 0

    // Playing the same record under the same index keeps the time; another index starts afresh.
    EXPECT_EQ(Obj_PlayAnimRecord(&object, 2, data.Host(), 0x10000), 3);
    EXPECT_EQ(object.animTime, 0x38000);
    Obj_PlayAnimRecord(&object, 3, data.Host(), 0x10000);
    EXPECT_EQ(object.animTime, -0x10000);
    EXPECT_EQ(Obj_GetNextAnimFrame(&object), 0);
}

// Frame 9 of a record with constants and four-sample channels: the last sample holds.
TEST_P(Animation, SampledChannelsGiveConstantsSamplesAndPackedFields) {
    AnimData data(GetParam());
    data.Record(0, 0, 0, 3, 16);
    data.Channel(0, {1, 1, 1}, {1500, 0x0400, 0x0FFF});
    data.Channel(1, {4, 4, 4}, {0, 2, 1});
    data.Channel(2, {0, 0, 0}, {0, 0, 0});
    data.Shorts(kScales, {1000, 2000, 3000, -500});
    data.Packed12(kRotations, {0, 0, 0x100, 0x200, 0x7FF, -0x800});
    data.Packed12(kTranslations, {0, 5, -6, 7, -2048});
    SceneObject object = NewObject();
    Obj_PlayAnimRecord(&object, 0, data.Host(), 0x10000);
    Obj_SetAnimFrame(&object, 9);
    Anim_PushObject(&object, 1, true);
    const Pose p = Eval(0);
    EXPECT_FLOAT_EQ(p.s.x, 1.5f);
    EXPECT_EQ(static_cast<std::uint16_t>(p.r.x), 0x4000);
    EXPECT_EQ(p.t.x, -1.0f); // the sign-extended low 12 bits of the index
    EXPECT_FLOAT_EQ(p.s.y, -0.5f);
    EXPECT_EQ(static_cast<std::uint16_t>(p.r.y), 0x8000);
    EXPECT_EQ(p.t.y, -2048.0f);
    // A component without samples keeps the rest value.
    EXPECT_EQ(p.t.z, -1.0f);
    EXPECT_EQ(p.r.z, -1);
    EXPECT_EQ(p.s.z, -1.0f);
}

TEST_P(Animation, CurvesPassThroughTheirKeysAndEaseBetweenThem) {
    AnimData data(GetParam());
    data.Record(ANIM_FLAG_CURVES, 0, 0, 6, 40);
    // x: translation through three keys of one slope; rotation -90 degrees; scale two keys with
    // separate slopes.
    data.Channel(0, {2, 1, 3}, {0, static_cast<std::uint16_t>(-900), 0}, 0x04);
    data.Shorts(kTranslations, {0, 100, 0, 10, 200, 0, 20, -50, 0});
    data.Shorts(kScales, {0, 100, 0, 0, 10, 300, 0, 0});
    // y: translation keys with in and out slopes, the unused ones far off.
    data.Channel(1, {1, 1, 2}, {100, 0, 9}, 0x01);
    data.Shorts(kTranslations + 18, {0, 0, 999, 30, 30, 0, -30, 999});
    struct Sample {
        int frame;
        float tx, sx, ty;
    };
    const Sample samples[] = {
        {0, 100.0f, 1.0f, 0.0f},            // the first key
        {5, 150.0f, 2.0f, 900.0f / 216.0f}, // halfway between keys of zero slope
        {10, 200.0f, 3.0f, 180.0f / 27.0f}, // a key in the middle
        {15, 75.0f, 3.0f, 7.5f},            // the out slope of the first key and the in slope of the next
        {30, -50.0f, 3.0f, 0.0f},           // past the last key
    };
    SceneObject object = NewObject();
    Obj_PlayAnimRecord(&object, 0, data.Host(), 0x10000);
    std::uint16_t tick = 1;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        Obj_SetAnimFrame(&object, s.frame);
        Anim_PushObject(&object, tick++, true);
        const Pose p = Eval(0);
        EXPECT_FLOAT_EQ(p.t.x, s.tx);
        EXPECT_FLOAT_EQ(p.s.x, s.sx);
        EXPECT_EQ(static_cast<std::uint16_t>(p.r.x), 0xC000);
        EXPECT_NEAR(p.t.y, s.ty, 1e-4);
        EXPECT_FLOAT_EQ(p.s.y, 1.0f); // the constant 100 hundredths
        Anim_PopObject();
    }
}

TEST_P(Animation, OnlyTheTwoOutermostObjectsAndChannelsInRangeAreEvaluated) {
    AnimData data(GetParam());
    data.Record(ANIM_FLAG_WIDE_TRANSLATION, 0, 0, 3, 2);
    data.Channel(0, {1, 1, 1}, {1000, 0, 7});
    SceneObject outer = NewObject(), inner = NewObject(), deepest = NewObject(), still = NewObject();
    Obj_PlayAnimRecord(&outer, 0, data.Host(), 0x10000);
    Obj_PlayAnimRecord(&inner, 0, data.Host(), 0x10000);
    Obj_PlayAnimRecord(&deepest, 0, data.Host(), 0x10000);

    Anim_PushObject(&outer, 1, true);
    EXPECT_EQ(Eval(0).t.x, 7.0f);
    EXPECT_EQ(Eval(1).t.x, -1.0f); // channels 3..5 do not exist
    EXPECT_EQ(Eval(-3).t.x, -1.0f);
    Anim_PushObject(&still, 1, true); // no record: inactive
    EXPECT_EQ(Eval(0).t.x, -1.0f);
    Anim_PopObject();
    Anim_PushObject(&inner, 1, true);
    EXPECT_EQ(Eval(0).t.x, 7.0f);
    Anim_PushObject(&deepest, 1, true);
    EXPECT_EQ(Anim_StackDepth(), 2);
    EXPECT_EQ(Eval(0).t.x, -1.0f);         // rest pose below two animated levels
    EXPECT_EQ(deepest.animTime, -0x10000); // and not stepped
    Anim_PopObject();
    EXPECT_EQ(Eval(0).t.x, 7.0f);
    Anim_PopObject();
    Anim_PopObject();
    Anim_PopObject();
    EXPECT_EQ(Anim_StackDepth(), -1);
}

// A texture animation at offset 0: two tracks over four frame bytes.
TEST_P(Animation, TextureTracksStepOneFramePerTickAndPickTheirCommand) {
    for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{ANIM_FLAG_CLAMP}}) {
        SCOPED_TRACE(flags);
        OrderedData data(GetParam());
        data.Put16(0, flags);
        data.Put16(4, 1);
        data.Put16(6, 0);
        data.Put16(8, 2);
        data.Put16(10, 3);
        data.Put32(12, data.Address(0x40));
        data.Put32(16, data.Address(0x80));
        data.Put16(0x40, 3);
        data.Put16(0x42, 0);
        data.Put16(0x44, 1);
        data.Put16(0x46, 3);
        for (std::uint8_t i = 0; i < 4; ++i) {
            data.Put8(0x80 + i, static_cast<std::uint8_t>(i == 3 ? 5 : 2 - i));
        }
        DisplayCommand table[8]{};
        const auto tableWord = reinterpret_cast<std::uintptr_t>(table);
        SceneObject object = NewObject();
        EXPECT_EQ(Obj_PlayTexAnimRecord(&object, 0, data.HostWord(0)), 0);
        auto picked = [&](int track) {
            std::uint64_t entry = 0;
            TexAnim_EvalTrack(&entry, tableWord, track);
            return entry == 0 ? -1 : static_cast<int>((entry - tableWord) / sizeof(DisplayCommand));
        };
        std::vector<int> track0, track1;
        for (std::uint16_t tick = 1; tick <= 4; ++tick) {
            TexAnim_PushObject(&object, tick, true);
            track0.push_back(picked(0));
            track1.push_back(picked(1));
            EXPECT_EQ(picked(2), -1); // beyond the track count the caller's entry stays
            TexAnim_PopObject();
        }
        // Frames 1, 2, then the loop frame 0 or the last frame 2.
        EXPECT_EQ(track0, flags != 0 ? (std::vector<int>{1, 0, 0, 0}) : (std::vector<int>{1, 0, 2, 1}));
        EXPECT_EQ(track1, (std::vector<int>{5, 5, 5, 5}));

        Obj_SetTexAnimFrame(&object, 1);
        Obj_LockTexAnim(&object);
        TexAnim_PushObject(&object, 5, true);
        EXPECT_EQ(object.texAnimFrame, 0); // locked: not stepped
        TexAnim_PopObject();
        Obj_UnlockTexAnim(&object);
        TexAnim_PushObject(&object, 5, true);
        EXPECT_EQ(object.texAnimFrame, 0); // the tick was taken while locked
        TexAnim_PopObject();
        TexAnim_PushObject(&object, 6, true);
        EXPECT_TRUE(Obj_IsTexAnimFrame(&object, 2));
        EXPECT_TRUE(Obj_IsTexAnimNearEnd(&object));
        TexAnim_PopObject();
        EXPECT_EQ(TexAnim_StackDepth(), -1);
    }
}

// The model header a header function hands out, with one animation and one texture animation.
ModelHeader sHeader{};
std::uint64_t sAnimations[1];
std::uint64_t sTexAnimations[1];

void* HeaderFunction(int32_t, int32_t) {
    return &sHeader;
}

TEST_P(Animation, HeaderEntriesStartStopAndRefuseOutOfRange) {
    AnimData data(GetParam());
    data.Record(0, 3, 0, 3, 8);
    sAnimations[0] = data.Host();
    sTexAnimations[0] = data.Host() + 0x400;
    sHeader = ModelHeader{};
    sHeader.modelId = 0x123;
    sHeader.buffer = 1;
    sHeader.animCount = 1;
    sHeader.texAnimCount = 1;
    sHeader.animations = sAnimations;
    sHeader.texAnimations = sTexAnimations;
    SceneModelPart part{};
    SceneModelPart_Create(nullptr, &part, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    Model_SetHeaderSource(&part.node, reinterpret_cast<std::uintptr_t>(&HeaderFunction));
    SceneObject object = NewObject();

    EXPECT_EQ(Obj_SetAnimation(&object, 0), 0); // no model yet
    object.node.firstChild = &part.node;
    EXPECT_EQ(Obj_SetAnimation(&object, 0), 1);
    EXPECT_EQ(object.animRecord, reinterpret_cast<void*>(data.Host()));
    EXPECT_EQ(Obj_GetNextAnimFrame(&object), 3);
    EXPECT_EQ(Anim_GetFrameCount(static_cast<const AnimRecord*>(object.animRecord)), 8);
    EXPECT_EQ(Obj_SetAnimation(&object, 1), 0);
    EXPECT_EQ(object.animIndex, 0);
    EXPECT_EQ(Obj_SetAnimation(&object, -1), 0);
    EXPECT_EQ(object.animRecord, nullptr);
    EXPECT_EQ(Obj_SetTexAnimation(&object, 0), 1);
    EXPECT_EQ(object.texAnimIndex, 0);
    EXPECT_EQ(Obj_SetTexAnimation(&object, 1), 0);

    // With no curve to be had the loader refuses and says why; an entry beyond the list is quiet.
    ModelLoader loader{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Obj_LoadAnimation(&loader, &object, 0), 0);
    EXPECT_EQ(Obj_LoadAnimation(&loader, &object, 4), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[animation-load] rejected model=291 animation=0 format=1 flags=0 pending=0 modelSize=0 "
              "capacity=0 curveCapacity=0\n");
}

} // namespace
