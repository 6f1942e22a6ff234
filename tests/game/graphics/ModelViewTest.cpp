// Model views without a loader: their defaults, turning by the first controller with the automatic
// spin held after release, the spin's acceleration, the tuning modes and the background commands
// of a frame.

#include "game/graphics/ModelViews.h"

#include "game/graphics/CreatureDisplay.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/graphics/Objects.h"
#include "game/core/Pads.h"
#include "port/runtime/GameRecords.h"
#include "../GameFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::TestHeap;

// Drives model views one frame at a time by writing the first controller's held buttons and
// calling ModelView_Update, then reads the turn, position and scale off a scene object. The
// fixture owns the heap and the object, and a view gets that object by hand because nothing is
// loaded here. The pad state and the view module's state are global, so the fixture resets both
// after each test. The last test compares the display commands of two draws instead.
constexpr std::uint16_t kCUp = 0x0008;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kDpadUp = 0x0800;
constexpr std::uint16_t kDpadRight = 0x0100;

class ModelViews : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the heap already exists when the object is
    // created. It starts at the origin, unturned and at scale 1, which lets the tests check
    // rotations as absolute values.
    ModelViews() {
        const Vec3f zero{0, 0, 0};
        const Vec3s none{0, 0, 0};
        const Vec3f one{1, 1, 1};
        SceneNode_CreateObject(nullptr, &mObject, -1, &zero, &none, &one);
    }
    // Buttons left held would turn the model in the next test. This body runs before mHeap is
    // destroyed, so the view module is reset while its heap is still there.
    ~ModelViews() override {
        gPadStates[0] = PadState{};
        ModelView_ResetForTests();
    }

    // Gives the view the fixture's object, on which ModelView_Update acts. The result is null when
    // the view could not be created, so callers assert on it first.
    ModelView* NewView() {
        ModelView* view = ModelView_Create(nullptr, 40, 30);
        if (view != nullptr) {
            view->object = &mObject;
        }
        return view;
    }

    // Replaces the whole button mask rather than adding to it. The buttons stay held over later
    // updates until the next call, and Hold(0) releases them.
    static void Hold(std::uint16_t buttons) { gPadStates[0].held = buttons; }

    TestHeap mHeap{1024 * 1024};
    SceneObject mObject{};
};

TEST_F(ModelViews, ANewViewHasItsDefaultsAndImagesOfItsSize) {
    ModelView* view = ModelView_Create(nullptr, 40, 30);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewFlags, MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN);
    EXPECT_EQ(view->waitFlag, 1);
    EXPECT_EQ(view->clearColour, 0x0001);
    EXPECT_FLOAT_EQ(view->scale, 1.0f);
    ASSERT_NE(view->colourImage, nullptr);
    EXPECT_EQ(view->colourImage->width, 40);
    EXPECT_EQ(view->colourImage->height, 30);
    EXPECT_EQ(view->colourImage->depth, view->depthImage);
    EXPECT_EQ(ModelView_SetClearColor(nullptr, 5), 0);
    EXPECT_EQ(ModelView_SetClearColor(view, 5), 1);
    EXPECT_EQ(view->clearColour, 5);
    EXPECT_EQ(ModelView_SetDrawCallback(nullptr, nullptr), 0);
}

// A request without waiting leaves the view pending (a waiting one attaches at once), keeps its
// wait flag, and answers 0 when the loader refuses.
TEST_F(ModelViews, ARequestWithoutWaitingLeavesTheViewPending) {
    ModelView* view = NewView();
    ASSERT_NE(view, nullptr);
    MonRecord record{};
    record.species = 25;
    // The request takes its record as a 64-bit word, here the address of a local that has to
    // outlive the calls below.
    const auto word = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&record));
    EXPECT_EQ(ModelView_RequestCreature(view, 1, word, 0), 0) << "nothing requested";
    EXPECT_EQ(view->state, MODEL_VIEW_CREATURE | MODEL_VIEW_PENDING);
    EXPECT_EQ(view->waitFlag, 1);
    // Same arguments as the request above, yet the pending bit goes and only the creature bit
    // stays.
    ModelView_ShowCreatureEx(view, 1, word, 0);
    EXPECT_EQ(view->state, MODEL_VIEW_CREATURE) << "the waiting call attaches";
    EXPECT_EQ(ModelView_RequestCreature(view, 1, word, 1), 0) << "no loader";
    EXPECT_EQ(ModelView_RequestCreature(nullptr, 1, word, 1), 0);
}

// Entries that do not fit give no set, and the set record taken before them is given back.
TEST_F(ModelViews, APortraitSetWhoseEntriesDoNotFitLeavesTheHeapAsItWas) {
    const std::int32_t before = Heap_GetFreeBytes();
    // 0xFFFF entries of 40 by 30 come to 78,642,000 pixels, far beyond the 1 MiB heap even at one
    // byte each.
    EXPECT_EQ(PortraitSet_Create(nullptr, 0xFFFF, 40, 30), nullptr);
    EXPECT_EQ(Heap_GetFreeBytes(), before);
}

// Held C-up turns the pitch by 0x400 a frame; after release the spin waits 120 frames, then turns
// the yaw by 16, 32, ... up to 256 a frame.
TEST_F(ModelViews, TheCButtonsTurnTheModelAndHoldTheSpinFor120FramesAfterRelease) {
    ModelView* view = NewView();
    ASSERT_NE(view, nullptr);
    // Added to the default flags, so manual turning and the spin both stay on.
    view->viewFlags |= MODEL_VIEW_C_BUTTONS;
    Hold(kCUp);
    for (int frame = 1; frame <= 3; ++frame) {
        ModelView_Update(view);
        EXPECT_EQ(mObject.rotation.x, 0x400 * frame);
        EXPECT_EQ(mObject.rotation.y, 0);
    }
    Hold(kDpadUp); // the d-pad is not read with the C buttons selected
    // C-up is no longer held, so this frame counts as the first of the release and takes one off
    // the delay.
    ModelView_Update(view);
    EXPECT_EQ(mObject.rotation.x, 0x400 * 3);
    EXPECT_EQ(view->spinDelay, MODEL_VIEW_HOLD_FRAMES - 1) << "counting down already";
    Hold(0);
    // Starts at 2 because the d-pad frame above was the first of the hold.
    for (int frame = 2; frame <= MODEL_VIEW_HOLD_FRAMES; ++frame) {
        ModelView_Update(view);
    }
    EXPECT_EQ(mObject.rotation.y, 0) << "held for 120 frames";
    std::vector<std::int16_t> speeds;
    std::int32_t yaw = 0;
    // The speed after update n, counted from 0, is 16 * (n + 1) capped at 256: index 14 gives 240,
    // index 15 gives 256. The yaw adds up to 2176 over the first 16 frames and 1024 over the last
    // 4, 3200 in all.
    for (int frame = 0; frame < 20; ++frame) {
        ModelView_Update(view);
        speeds.push_back(view->spinSpeed);
        yaw += view->spinSpeed;
    }
    EXPECT_EQ(speeds.front(), 16);
    EXPECT_EQ(speeds[14], 240);
    EXPECT_EQ(speeds[15], 256);
    EXPECT_EQ(speeds.back(), 256) << "settles at 256";
    // Compared as 16-bit values because the rotation is a 16-bit angle while the sum is kept in 32
    // bits.
    EXPECT_EQ(static_cast<std::uint16_t>(mObject.rotation.y), static_cast<std::uint16_t>(yaw));
    EXPECT_GT(mObject.rotation.x, 0);
    EXPECT_LT(mObject.rotation.x, 0x400 * 3) << "the pitch levels out while spinning";
    // The pitch must reach exactly 0 and stay there, not swing past it.
    for (int frame = 0; frame < 100; ++frame) {
        ModelView_Update(view);
    }
    EXPECT_EQ(mObject.rotation.x, 0);
}

TEST_F(ModelViews, TheDpadTurnsWithoutTheCButtonsAndNothingTurnsWithoutManualRotation) {
    ModelView* view = NewView();
    ASSERT_NE(view, nullptr);
    Hold(kDpadRight | kCLeft);
    ModelView_Update(view);
    EXPECT_EQ(mObject.rotation.y, -0x400) << "d-pad right, C-left ignored";
    EXPECT_EQ(view->spinSpeed, 0);
    // Clears manual turning and the spin together while d-pad right is still held. The update
    // still copies the view's scale to the object.
    view->viewFlags = 0;
    ModelView_Update(view);
    EXPECT_EQ(mObject.rotation.y, -0x400);
    EXPECT_FLOAT_EQ(mObject.scale.x, view->scale);
}

TEST_F(ModelViews, TuningModesMoveScaleAndTurnTheModelAndStopTheSpin) {
    ModelView* view = NewView();
    ASSERT_NE(view, nullptr);
    // The change one frame of d-pad right makes in each mode; fields left at 0 must not move.
    struct Case {
        std::int32_t mode;
        float dx, dy, dz, dScale;
        std::int16_t dYaw;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0.1f, 0}, {3, 0, 0, 1, 0, 0}, {4, 0, 0, 0, 0, 64}, {5, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Only the spin flag is set, so its clearing can be seen and manual turning adds nothing
        // to the yaw.
        view->viewFlags = MODEL_VIEW_SPIN;
        // A pitch other than 0 shows that tuning levels the model.
        mObject.rotation = Vec3s{0x100, 0, 0};
        // Position and scale carry over from case to case, so each is checked as a difference from
        // here.
        const Vec3f before = mObject.position;
        const float scaleBefore = view->scale;
        ModelView_SetTuneMode(c.mode);
        Hold(kDpadRight);
        ModelView_Update(view);
        EXPECT_EQ(view->viewFlags & MODEL_VIEW_SPIN, 0);
        EXPECT_EQ(mObject.rotation.x, 0);
        EXPECT_EQ(mObject.node.byteA & OBJ_FLAG_ANIMATE, 0);
        EXPECT_FLOAT_EQ(mObject.position.x - before.x, c.dx);
        EXPECT_FLOAT_EQ(mObject.position.y - before.y, c.dy);
        EXPECT_FLOAT_EQ(mObject.position.z - before.z, c.dz);
        // Adding 0.1f to a float scale rounds, hence the tolerance.
        EXPECT_NEAR(view->scale - scaleBefore, c.dScale, 1e-5);
        EXPECT_EQ(mObject.rotation.y, c.dYaw);
        mObject.rotation.y = 0;
    }
    // 5 is the mode of the last case above.
    ModelView_SetTuneMode(9);
    EXPECT_EQ(ModelView_GetTuneMode(), 5) << "other values are ignored";
}

// Adds no commands of its own, so what a draw with it gains comes from the view. It also checks
// that the middle argument is 0.
void DrawNothing(ModelView*, std::int32_t zero, DisplayCommand**) {
    EXPECT_EQ(zero, 0);
}

TEST_F(ModelViews, ABackgroundCallbackIsFollowedByItsTwoCommandsAndADepthClear) {
    FrameList frame;
    ModelView* view = NewView();
    ASSERT_NE(view, nullptr);
    // Each draw is cut out of the frame's list from a cursor saved just before it, so the two can
    // be compared.
    const DisplayCommand* mark = gDlCursor;
    EXPECT_EQ(ModelView_Draw(view), view->colourImage->pixels);
    const std::vector<DisplayCommand> plain = frame.Since(mark);
    ModelView_SetDrawCallback(view, DrawNothing);
    mark = gDlCursor;
    ModelView_Draw(view);
    const std::vector<DisplayCommand> drawn = frame.Since(mark);
    // Finds a command by both of its words anywhere in the list; the order of commands is not
    // checked.
    const auto has = [](const std::vector<DisplayCommand>& list, std::uint64_t w0, std::uint64_t w1) {
        for (const DisplayCommand& c : list) {
            if (c.w0 == w0 && c.w1 == w1) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(drawn, 0xE7000000u, 0));
    EXPECT_TRUE(has(drawn, 0xE3000C00u, 0x80000));
    // Without a callback this command is absent, which ties it to the callback and not to every
    // draw.
    EXPECT_FALSE(has(plain, 0xE3000C00u, 0x80000));
    EXPECT_EQ(Gfx_GetRenderTarget(), view->colourImage);
}

} // namespace
