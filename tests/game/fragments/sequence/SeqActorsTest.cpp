// The parade's movement callbacks on actors of the test's own, called by the console addresses the
// script names them by: speeds at both rates, exits by kind, and a model without animation.

#include "../../GameFixtures.h"

#include "game/core/Video.h"
#include "game/fragments/sequence/SeqEnding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

// Runs the parade's movement callbacks one step at a time and checks where the actors end up. Call
// finds a callback in gSeqActorCodeAddresses by its console address, and an address that is not
// listed fails the test. The callbacks take no arguments and work on the globals gSeqActors and
// gSeqEnding, so a test sets up actors with Active, chooses the frame rate, calls, and reads the
// same actors back. The fixture clears those globals before and after.
void Call(std::uint32_t address) {
    for (std::uint32_t i = 0; i < gSeqActorCodeAddressCount; ++i) {
        if (gSeqActorCodeAddresses[i].consoleAddress == address) {
            reinterpret_cast<void (*)()>(gSeqActorCodeAddresses[i].function)();
            return;
        }
    }
    ADD_FAILURE() << "no callback at " << std::hex << address;
}

class Actors : public ::testing::Test {
  protected:
    Actors() {
        for (SeqActor& a : gSeqActors) a = SeqActor{};
        gSeqEnding = SeqEnding{};
        // Frame 0 is special to the gathering callback, which lines up the animation loop on it,
        // so tests start from 1.
        gSeqEnding.frame = 1;
    }
    ~Actors() override {
        for (SeqActor& a : gSeqActors) a = SeqActor{};
        gSeqEnding = SeqEnding{};
        for (SeqParadeDirection& d : gSeqParadeDirections) d = SeqParadeDirection{};
        Video_SetFramesPerSecondForTests(0);
    }
    SeqActor& Active(int i, Vec3f at) {
        SeqActor& a = gSeqActors[i];
        a.active = 1;
        a.node.species = -1;
        a.position = at;
        return a;
    }
    SyntheticSineTable mSines;
};

TEST_F(Actors, MovesUseTheirFiftyHertzSpeedsAndLeaveAtTheirExits) {
    struct Case {
        std::uint32_t callback;
        Vec3f start;
        float dx60, dx50; // along the axis that moves
        int axis;
        bool leaves;
    };
    // The 50 Hz step is 6/5 of the 60 Hz one, so 1.5 becomes 1.8 and both cover 90 units a second.
    // Leaving cases start just short of their exit: -78.6 goes to -80.1 or -80.4.
    const Case cases[] = {
        {0x8290B5A4u, {-78.6f, 0, 0}, -1.5f, -1.8f, 0, true},
        {0x8290B76Cu, {0, 0, 0}, 1.5f, 1.8f, 0, false},
        {0x8290B934u, {68.9f, 0, 0}, 1.2f, 1.44f, 0, true},
        {0x8290C0F4u, {0, 10, 0}, 2.0f, 2.4f, 1, false},
        {0x8290C2A8u, {0, -68.5f, 0}, -2.0f, -2.4f, 1, true},
        {0x8290C45Cu, {0, 0, 77.5f}, 3.0f, 3.6f, 2, true},
    };
    for (const int fps : {60, 50}) {
        Video_SetFramesPerSecondForTests(fps);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.callback << std::dec << " at " << fps);
            SeqActor& a = Active(0, c.start);
            Call(c.callback);
            // Axis 0, 1 or 2 picks x, y or z by counting on from x, which relies on the three
            // floats lying in that order.
            const float* before = &c.start.x;
            const float* after = &a.position.x;
            EXPECT_NEAR(after[c.axis] - before[c.axis], fps == 60 ? c.dx60 : c.dx50, 1e-4f);
            EXPECT_EQ(a.active, c.leaves ? 0 : 1);
        }
    }
}

TEST_F(Actors, ParadeActorsLeaveByTheirKindAndOnesPastTheDirectionsNever) {
    // Direction 0 straight along +y, 1 along -y (the angle turns sine into x and cosine into y).
    gSeqParadeDirections[0].angle = 0x4000; // +x
    // A full turn is 0x10000, so 0xC000 is three quarters of one: its sine is -1 and its cosine 0.
    gSeqParadeDirections[1].angle = 0xC000; // -x
    gSeqParadeDirections[4].angle = 0x8000; // -y
    gSeqParadeDirections[12].angle = 0;     // +y
    struct Case {
        std::uint8_t kind;
        Vec3f start;
        bool leaves;
    };
    // A step is 6 units, so kind 0 goes from 126 to 132 and leaves, but from 120 only to 126 and
    // stays.
    const Case cases[] = {
        {0, {126, 0, 0}, true},  {0, {120, 0, 0}, false}, {1, {-126, 0, 0}, true},
        {4, {0, -116, 0}, true}, {12, {0, 116, 0}, true}, {16, {1000, 0, 0}, false},
        {200, {1000, 0, 0}, false},
    };
    Video_SetFramesPerSecondForTests(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        SeqActor& a = Active(1, c.start);
        a.kind = c.kind;
        Call(0x8290D42Cu);
        EXPECT_EQ(a.active, c.leaves ? 0 : 1);
        if (c.kind > 15) EXPECT_NEAR(a.position.x, 1006.0f, 1e-3f) << "walks along direction 0";
    }
}

TEST_F(Actors, GatheringMovesEvenAndOddActorsApartAndLeavesAModelWithoutAnimationAlone) {
    Video_SetFramesPerSecondForTests(60);
    SeqActor& even = Active(0, {0, 0, 0});
    SeqActor& odd = Active(1, {0, 0, 0});
    gSeqEnding.frame = 0; // the frame that lines up the loop
    even.node.animTime = 0x50000;
    Call(0x8290BCF0u);
    EXPECT_EQ(even.node.animTime, 0x50000) << "no animation: no phase";
    EXPECT_EQ(even.position.x, -3.0f);
    EXPECT_EQ(odd.position.x, 3.0f);
    // 41 is the first frame past the limit, so the position from the earlier call must stand.
    gSeqEnding.frame = 41;
    Call(0x8290BEECu);
    EXPECT_EQ(even.position.x, -3.0f) << "past frame 40 nobody moves";
}

} // namespace
} // namespace KorvaneTest
