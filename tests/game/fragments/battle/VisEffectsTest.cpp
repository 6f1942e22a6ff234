// The effect records and shapes over host-order definitions of the test's own: the pools, the
// tracks, retirement, the clears and releases, and the widened shapes.

#include "../../GameFixtures.h"

#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test places effect records in the global pool through Spawn, with no emitter involved, then
// drives them by whole frames or by single calls and reads the result from the record, its shape
// or the driver's lights. Frame ticks first and updates second, and the expected ages count on one
// of each per frame. Pools, lights and the shown event are global, so the constructor sets up the
// pools and the event before each test and the destructor drops what a test installed.
class VisEffects : public ::testing::Test {
  protected:
    VisEffects() {
        // Members are constructed before this body runs, so mHeap already exists here although it
        // is declared at the end of the class.
        EXPECT_EQ(VisEffect_InitPool(), 1);
        VisShape_InitPool();
        // The global points into the fixture, so a test changes what the effect code sees by
        // writing to mShown.
        gBattleShownEvent = &mShown;
    }
    ~VisEffects() override {
        // The widescreen test installs an application from its own stack, which is gone by now;
        // the pointer must not outlive it.
        Game_InstallApplication(nullptr);
        BattleScene_Forget();
        for (VisShape& s : gVisShapes) {
            s = VisShape{};
        }
        std::memset(gEffectModelTable, 0, sizeof gEffectModelTable);
    }
    // A record of the kind over the definition, as an emitter would leave it.
    static VisEffect* Spawn(std::uint8_t kind, const void* def) {
        // Needs a free slot, because a full pool answers null and the next line writes through the
        // result.
        VisEffect* r = VisEffect_Alloc();
        r->kind = kind;
        // Only the pointer is stored, so the definition must live as long as the record is
        // stepped.
        r->def = def;
        r->growth = 100;
        return r;
    }
    static void FreeAll() {
        for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
            VisEffect_Free(&gVisEffects.records[i]);
        }
    }
    static void Frame() {
        VisEffect_TickAll();
        VisEffect_UpdateAll();
    }

    TestHeap mHeap{1024 * 1024};
    BattleEvent mShown{};
};

TEST_F(VisEffects, AFullPoolAnswersNullAndKeepsItsCursor) {
    for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
        ASSERT_NE(VisEffect_Alloc(), nullptr) << i;
    }
    EXPECT_EQ(gVisEffects.cursor, 0) << "wrapped after 299";
    // An arbitrary place away from 0, so that a failed search that moved the cursor would show.
    gVisEffects.cursor = 123;
    EXPECT_EQ(VisEffect_Alloc(), nullptr);
    EXPECT_EQ(gVisEffects.cursor, 123);
    // A freed slot is found from the cursor on, round the ring.
    VisEffect_Free(&gVisEffects.records[7]);
    // The search starts at 123, passes 299, goes on at 0 and stops at 7; the cursor is then left
    // one past the slot found.
    EXPECT_EQ(VisEffect_Alloc(), &gVisEffects.records[7]);
    EXPECT_EQ(gVisEffects.cursor, 8);
    // A slot that is used again comes back with its defaults, here full scale and a fourth primary
    // component of 255.
    EXPECT_FLOAT_EQ(gVisEffects.records[7].scale, 1.0f);
    EXPECT_EQ(gVisEffects.records[7].primary[3], 255);
}

TEST_F(VisEffects, RecordsRetireAtAge255UnlessPersistentAndBelowTheGroundWhenLimited) {
    const VisEffectDef def{};
    VisEffect* plain = Spawn(3, &def);
    VisEffect* kept = Spawn(3, &def);
    kept->flags = VIS_PERSISTENT;
    // These frames bring the age to 254, the last one at which the plain record is still in use.
    for (int frame = 0; frame < 254; ++frame) {
        Frame();
    }
    EXPECT_EQ(plain->inUse, 1);
    Frame();
    EXPECT_EQ(plain->inUse, 0) << "retired in the frame its age reached 255";
    EXPECT_EQ(kept->inUse, 1);
    Frame();
    // This is frame 256: the age went from 255 to 0 instead of ending the record.
    EXPECT_EQ(kept->age, 0) << "the persistent one's age wraps";

    VisEffect* grounded = Spawn(3, &def);
    grounded->flags = VIS_GROUND_LIMIT;
    grounded->position.y = 0.5f;
    Frame();
    EXPECT_EQ(grounded->inUse, 1);
    // Height 0 itself already retires the record; it does not have to go below it.
    grounded->position.y = 0.0f;
    Frame();
    EXPECT_EQ(grounded->inUse, 0);
}

TEST_F(VisEffects, ClearsKeepAttachedRecordsAndPersistentOnesOnlyWhenNotAll) {
    const VisEffectDef def{};
    for (const std::int32_t all : {0, 1}) {
        // Records that survive the first pass would otherwise be counted again in the second.
        FreeAll();
        VisEffect* attached = Spawn(3, &def);
        attached->flags = VIS_ATTACHED;
        Spawn(3, &def)->flags = VIS_PERSISTENT;
        Spawn(3, &def);
        // Any value other than 255 will do, since the clear must put the light back to 255 in both
        // passes.
        gVisualDriver.lights[1][2] = 9;
        VisEffect_ClearAll(all);
        // With 0 the attached and the persistent record remain, which makes 2; with 1 only the
        // attached one does.
        EXPECT_EQ(VisEffect_CountActive(), all == 0 ? 2 : 1) << all;
        EXPECT_EQ(attached->inUse, 1);
        EXPECT_EQ(gVisualDriver.lights[1][2], 255);
    }
    // The moves that end with the whole picture cleared clear it all whatever they ask.
    FreeAll();
    Spawn(3, &def)->flags = VIS_PERSISTENT;
    // Without this move the same call with 0 would keep the persistent record, as the first pass
    // above shows.
    mShown.move = 134;
    VisEffect_ClearAll(0);
    EXPECT_EQ(VisEffect_CountActive(), 0);
}

TEST_F(VisEffects, KeyTracksStepOrInterpolateAndHoldTheirLastKey) {
    const std::int16_t times[] = {0, 10, 20};
    const std::int16_t values[] = {0, 100, 40};
    const VisKeyTrack interpolating{1, 1, 30, 3, times};
    const VisKeyTrack stepped{0, 0, 3, 3, times};
    struct Case {
        const VisKeyTrack* track;
        std::int32_t age, value;
    };
    // Interpolated, age 5 is halfway from 0 to 100 and age 15 halfway from 100 to 40, giving 50
    // and 70; past time 20 the 40 holds. The stepped track takes the age as the key's index and
    // ignores the times, so age 1 gives 100 and age 5 the last key. No track gives 0.
    const Case cases[] = {{&interpolating, 0, 0},  {&interpolating, 5, 50},  {&interpolating, 10, 100},
                          {&interpolating, 15, 70}, {&interpolating, 25, 40}, {&interpolating, 99, 40},
                          {&stepped, 1, 100},       {&stepped, 5, 40},        {nullptr, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(VisTrack_Value(c.track, values, c.age), c.value) << c.age;
    }
}

TEST_F(VisEffects, AnApproachingAngleTrackArrivesAndStays) {
    const VisAngleTrack yaw{0, 0, 0, 0x1000, 0, 0x800};
    // The track sits in the middle of the three angle slots and so drives angles[1].
    const VisMotionProgram program{nullptr, {nullptr, &yaw, nullptr}, {}, nullptr};
    const VisMotionRecord motion{nullptr, nullptr, nullptr, &program, nullptr};
    VisEffectDef def{};
    def.motion = &motion;
    VisEffect* r = Spawn(1, &def);
    // From 0x7000 down to 0x1000 is 0x6000, which at 0x800 a step takes 12 steps.
    r->angles[1] = 0x7000;
    std::vector<int> frames;
    for (int frame = 1; frame <= 20; ++frame) {
        VisEffect_Step(r);
        // The step is called without a tick, so the test advances the age itself.
        ++r->age;
        if (r->angles[1] == 0x1000) {
            frames.push_back(frame);
        }
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 12);
    // Frames 12 to 20 make 9; a track that overshot or moved on after arriving would give fewer.
    EXPECT_EQ(frames.size(), 9u) << "and stays";
}

TEST_F(VisEffects, ScaleKeysShrinkToTheirTargetAndAStepOfZeroChangesNothing) {
    // Values are in thousandths: the first key goes from 1.0 to 0.5 by 0.2 a step. The second also
    // has a target below its start, but a step of 0.
    const VisScaleKey keys[] = {{1000, 500, 200, 0}, {1000, 0, 0, 0}};
    const VisInstanceTable instances{0, keys, nullptr, nullptr, nullptr};
    VisEffectDef def{};
    def.instances = &instances;
    VisEffect* shrinking = Spawn(1, &def);
    VisEffect* still = Spawn(1, &def);
    still->scaleKey = 1;
    std::vector<float> scales;
    for (int frame = 0; frame < 4; ++frame) {
        VisEffect_Step(shrinking);
        VisEffect_Step(still);
        scales.push_back(shrinking->baseScale);
    }
    EXPECT_FLOAT_EQ(scales[0], 0.8f);
    EXPECT_FLOAT_EQ(scales[1], 0.6f);
    // A third full step would give 0.4, so the scale is held at the target instead.
    EXPECT_FLOAT_EQ(scales[2], 0.5f);
    EXPECT_FLOAT_EQ(scales[3], 0.5f);
    EXPECT_FLOAT_EQ(still->baseScale, 1.0f);
}

// Period 10 without wrap: the lights hold the last key, the colour kinds end at age 10.
TEST_F(VisEffects, ColourTracksEndOrHoldByKind) {
    const std::int16_t times[] = {0, 9};
    // Two keys of four bytes each, the second starting at 90; component 1 of the last key is
    // therefore 180 and component 2 is 250.
    const std::uint8_t colours[] = {0, 0, 0, 0, 90, 180, 250, 255};
    const VisKeyTrack track{1, 1, 10, 2, times};
    const VisColourTracks tracks{&track, colours, colours};
    // Only the first of the three track slots is filled, so the light record writes lights[0] and
    // has nothing left to run once that track ends.
    const VisColourDef def{0, 0, {&tracks, nullptr, nullptr}};
    VisEffect* light = Spawn(6, &def);
    VisEffect* fade = Spawn(2, &def);
    VisEffect* env = Spawn(8, &def);
    for (int frame = 0; frame < 9; ++frame) {
        Frame();
    }
    EXPECT_EQ(light->age, 9);
    EXPECT_EQ(gVisualDriver.lights[0][1], 180);
    EXPECT_EQ(fade->inUse, 1);
    Frame(); // age 10
    EXPECT_EQ(fade->inUse, 0);
    EXPECT_EQ(env->inUse, 0);
    EXPECT_EQ(light->inUse, 0) << "its only track has run out";
    // Retiring does not put the light back to 255; VisEffect_ClearAll does that.
    EXPECT_EQ(gVisualDriver.lights[0][2], 250) << "the last key held";
}

TEST_F(VisEffects, WideScreensWidenCameraLockedShapesAndModel316) {
    GameApplication app{};
    // A factor other than 1 tells a widened axis from one left alone.
    app.Port_WideScaleBattleF = [](float x) { return x * 1.45f; };
    Game_InstallApplication(&app);
    VisShapeRecord wide{316, 0, 0, 0, nullptr, nullptr};
    VisShapeRecord plain{5, 0, 0, 0, nullptr, nullptr};
    VisEffectDef wideDef{};
    wideDef.shape = &wide;
    VisEffectDef plainDef{};
    plainDef.shape = &plain;
    // Copied from the plain definition so that the flag alone accounts for the different scale.
    VisEffectDef lockedDef = plainDef;
    lockedDef.flagsA = VIS_A_CAMERA_ANCHOR;
    struct Case {
        const VisEffectDef* def;
        Vec3f scale;
    };
    // Model 316 widens in x and y, the camera-anchored shape in x and z, and the plain one not at
    // all.
    const Case cases[] = {{&wideDef, {1.45f, 1.45f, 1.0f}}, {&plainDef, {1, 1, 1}}, {&lockedDef, {1.45f, 1.0f, 1.45f}}};
    for (const Case& c : cases) {
        VisEffect* r = Spawn(1, c.def);
        // The scale is read from the record's shape, so the shape has to exist before the update.
        ASSERT_NE(VisShape_AllocForEffect(nullptr, r, 0), nullptr);
        VisEffect_UpdateAll();
        EXPECT_FLOAT_EQ(r->shape->node.scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(r->shape->node.scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(r->shape->node.scale.z, c.scale.z);
    }
}

TEST_F(VisEffects, ShapesRunOutQuietlyAndAForeignNodeIsNotFreed) {
    // Capture starts before the pool is filled, so a message from running out or from the foreign
    // free would fail the test.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int i = 0; i < VIS_SHAPES; ++i) {
        ASSERT_NE(VisShape_Alloc(), nullptr);
    }
    EXPECT_EQ(VisShape_Alloc(), nullptr);
    // Lies outside gVisShapes but is marked in use, so only its place can tell the free to leave
    // it alone.
    VisShape foreign{};
    foreign.inUse = 1;
    VisShape_Free(&foreign);
    EXPECT_EQ(foreign.inUse, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    VisShape_Free(&gVisShapes[4]);
    // Slot 4 is the one free slot in a full pool, so no other answer is possible.
    EXPECT_EQ(VisShape_Alloc(), &gVisShapes[4]);
}

// A release spares the status shapes its side still shows; a record hidden on release dies.
TEST_F(VisEffects, ReleasingAnActorKeepsTheShapesItsStatusNeeds) {
    // Serves as an identity only; the heap object is no actor, so the calls below must not read
    // fields through it.
    BattleActor* actor = reinterpret_cast<BattleActor*>(&mHeap); // only compared
    const VisShapeRecord rest{18, 0, 0, 0, nullptr, nullptr};
    const VisShapeRecord other{5, 0, 0, 0, nullptr, nullptr};
    VisEffectDef restDef{};
    restDef.shape = &rest;
    VisEffectDef otherDef{};
    otherDef.shape = &other;
    // This status is what still needs shape 18; shape 5 has no such claim and is let go.
    mShown.snapshots[1].status = 2;
    VisEffect* kept = Spawn(1, &restDef);
    VisEffect* released = Spawn(1, &otherDef);
    for (VisEffect* r : {kept, released}) {
        r->actor = actor;
        r->flags = VIS_ATTACHED | VIS_FROZEN | VIS_HIDE_ON_RELEASE;
    }
    // The checked release looks at the shown status first; the plain one further down detaches the
    // spared record too.
    VisEffect_ReleaseForActorChecked(actor);
    EXPECT_EQ(kept->flags & VIS_ATTACHED, static_cast<std::uint32_t>(VIS_ATTACHED));
    EXPECT_EQ(released->flags & (VIS_ATTACHED | VIS_FROZEN), 0u);
    EXPECT_EQ(released->alive, 0);
    VisEffect_ReleaseForActor(actor);
    EXPECT_EQ(kept->flags & VIS_ATTACHED, 0u);

    // The record is no longer attached by now, yet hiding and showing by status still find it.
    VisEffect_HideStatusShape(actor, 2);
    EXPECT_NE(kept->flags & VIS_HIDDEN, 0u);
    VisEffect_ShowStatusShape(actor, 2);
    EXPECT_EQ(kept->flags & VIS_HIDDEN, 0u);
}

} // namespace
} // namespace KorvaneTest
