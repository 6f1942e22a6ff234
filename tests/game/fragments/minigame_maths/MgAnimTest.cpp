// The animation player over a model header of the test's own: two looping animations (4 and 6
// frames), a one-shot one (3 frames) and one texture animation (2 frames), at one retrace a frame.

#include "game/fragments/minigame_maths/MgAnim.h"

#include "game/core/Screens.h"
#include "game/core/Video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// These tests run the animation player on a hand-built model whose entries are raw bytes, so each
// expected clock value can be worked out by hand. SetUp hangs a model part under an object, lets
// the part's header source lead to the shared header, adopts a screen and sets the rate before it
// initialises the player. At one retrace and 60 frames per second an update adds half a frame, so
// a 4-frame animation takes 8 updates. Tests then choose an animation or a sequence, advance it
// with Play and look at the clock, the sequence position and the ended and hold flags.
enum : int16_t { kLoopA = 0, kLoopB = 1, kOneShot = 2 };

// Builds the bytes of an entry the player reads: the loop flag in byte 1 and the frame count in
// bytes 10 and 11, high byte first. A length of 4 gives 0x00, 0x04, whatever the host's byte
// order.
std::array<std::uint8_t, 12> AnimTestEntry(bool loops, std::uint16_t frames) {
    std::array<std::uint8_t, 12> entry{};
    entry[1] = loops ? 0x01 : 0x00;
    entry[10] = static_cast<std::uint8_t>(frames >> 8);
    entry[11] = static_cast<std::uint8_t>(frames);
    return entry;
}

// The header reaches these arrays by address and AnimTestHeader takes no fixture pointer, so they
// live at file scope. SetUp refills them for each test.
std::array<std::uint8_t, 12> sAnimA, sAnimB, sAnimOneShot, sTexAnim;
std::uint64_t sAnimList[3], sTexAnimList[1];
ModelHeader sAnimHeader;

// The model part's headerSource holds this function's address, not the header's. Both arguments
// are ignored, so a lookup through the part ends at sAnimHeader.
void* AnimTestHeader(int32_t, int32_t) {
    return &sAnimHeader;
}

class MgAnimPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        sAnimA = AnimTestEntry(true, 4);
        sAnimB = AnimTestEntry(true, 6);
        sAnimOneShot = AnimTestEntry(false, 3);
        sTexAnim = AnimTestEntry(false, 2);
        // The lists hold addresses as 64-bit integers, in the order of the enum above, so that
        // kLoopA, kLoopB and kOneShot index them directly.
        sAnimList[0] = reinterpret_cast<std::uintptr_t>(sAnimA.data());
        sAnimList[1] = reinterpret_cast<std::uintptr_t>(sAnimB.data());
        sAnimList[2] = reinterpret_cast<std::uintptr_t>(sAnimOneShot.data());
        sTexAnimList[0] = reinterpret_cast<std::uintptr_t>(sTexAnim.data());
        sAnimHeader = ModelHeader{};
        sAnimHeader.animCount = 3;
        sAnimHeader.texAnimCount = 1;
        sAnimHeader.animations = sAnimList;
        sAnimHeader.texAnimations = sTexAnimList;
        SceneNode_InitHeader(&part.node, SCENE_MODEL_PART);
        part.headerSource = reinterpret_cast<std::uintptr_t>(&AnimTestHeader);
        // The header is looked up from the object through this child; an object without one counts
        // as having no animations, as the bare object in the first test shows.
        object.node.firstChild = &part.node;
        screen.framebufferCount = 1;
        Screen_Adopt(&screen);
        SetRate(1, 60);
        MgAnim_Init(&anim, &object, nullptr);
    }
    // The adopted screen is a member of this fixture and ends with it, and the frame rate is
    // global too, so both are reset before another test can meet them.
    void TearDown() override {
        Screen_ResetForTests();
        Video_SetFramesPerSecondForTests(0);
    }
    // The adopted screen is the member itself, so a new retrace count takes effect on the next
    // update without adopting it again.
    void SetRate(std::uint8_t retraces, std::int32_t fps) {
        screen.lastRetraces = retraces;
        Video_SetFramesPerSecondForTests(fps);
    }
    // The animation shown after each of the updates.
    std::vector<int> Play(int updates) {
        std::vector<int> shown;
        for (int i = 0; i < updates; ++i) {
            MgAnim_Update(&anim);
            shown.push_back(anim.animation);
        }
        return shown;
    }

    SceneModelPart part{};
    SceneObject object{};
    GameScreen screen{};
    MgAnim anim{};
};

TEST_F(MgAnimPlayer, ReadsCountsLengthsAndLoopFlagsOfTheHeaderAndNothingOutsideIt) {
    EXPECT_EQ(MgAnim_GetModelHeader(&object), &sAnimHeader);
    EXPECT_EQ(MgAnim_GetAnimCount(&object), 3);
    EXPECT_EQ(MgAnim_GetTexAnimCount(&object), 1);
    const struct {
        int n, length, loops;
    } cases[] = {{kLoopA, 4, 1}, {kLoopB, 6, 1}, {kOneShot, 3, 0}, {-1, 0, 0}, {3, 0, 0}};
    // The last two cases, -1 and 3, lie just outside the three animations on either side; both
    // must give length 0 and no loop flag.
    for (const auto& c : cases) {
        EXPECT_EQ(MgAnim_GetAnimLength(&object, c.n), c.length) << c.n;
        EXPECT_EQ(MgAnim_IsLooping(&object, c.n), c.loops) << c.n;
    }
    EXPECT_EQ(MgAnim_GetTexAnimLength(&object, 0), 2);
    EXPECT_EQ(MgAnim_GetTexAnimEntry(&object, 1), nullptr);

    SceneObject bare{};
    EXPECT_EQ(MgAnim_GetAnimCount(&bare), 0);
    EXPECT_EQ(MgAnim_GetAnimEntry(&bare, 0), nullptr);
    EXPECT_EQ(MgAnim_GetTexAnimLength(&bare, 0), 0);
}

TEST_F(MgAnimPlayer, StepsHalfAFramePerSixtiethOfASecond) {
    const struct {
        std::uint8_t retraces;
        std::int32_t fps;
        float speed, step;
    } cases[] = {{1, 60, 1.0f, 0.5f}, {1, 50, 1.0f, 0.6f}, {2, 60, 1.0f, 1.0f}, {1, 60, 2.0f, 1.0f}};
    // The step is 30 * retraces / fps * speed: 30 / 60 = 0.5, 30 / 50 = 0.6, and two retraces or
    // double speed at 60 give 1.0. The forced SetIndex puts the clock back to 0 for each case, so
    // the time read afterwards is one step.
    for (const auto& c : cases) {
        SetRate(c.retraces, c.fps);
        MgAnim_SetIndex(&anim, kLoopB, 1);
        MgAnim_SetSpeed(&anim, c.speed);
        MgAnim_Update(&anim);
        EXPECT_FLOAT_EQ(anim.time, c.step) << int(c.retraces) << " retraces at " << c.fps << " Hz";
    }
}

TEST_F(MgAnimPlayer, SingleAnimationsWrapOrHoldTheirLastFrame) {
    MgAnim_SetIndex(&anim, kLoopA, 0);
    Play(7);
    EXPECT_FLOAT_EQ(anim.time, 3.5f);
    EXPECT_EQ(anim.ended, 0);
    // The first of these two updates takes 3.5 to 4.0, which wraps to 0, and the second gives 0.5.
    // The ended flag is therefore read one update after the wrap.
    Play(2);
    EXPECT_FLOAT_EQ(anim.time, 0.5f) << "wrapped at 4 frames";
    EXPECT_EQ(anim.ended, 1) << "stays set after the wrap";

    MgAnim_SetIndex(&anim, kOneShot, 0);
    EXPECT_EQ(anim.ended, 0);
    // Six half steps reach 3.0, the length, and a one-shot animation is then set back to length -
    // 1 = 2.0.
    Play(6);
    EXPECT_FLOAT_EQ(anim.time, 2.0f) << "its last frame";
    EXPECT_EQ(anim.hold, 1);
    EXPECT_EQ(anim.ended, 1);
    for (int i = 0; i < 6; ++i) {
        MgAnim_Update(&anim);
        // The fraction is dropped because only the frame shown matters here: the clock may move
        // within frame 2, but must not reach 3.
        EXPECT_EQ(static_cast<int>(anim.time), 2) << "the frame shown stays the last, update " << i;
    }

    // Out of the model's range: no length, so it ends at once and holds at -1.
    MgAnim_SetIndex(&anim, 7, 0);
    MgAnim_Update(&anim);
    EXPECT_EQ(anim.ended, 1);
    EXPECT_FLOAT_EQ(anim.time, -1.0f);
    EXPECT_EQ(anim.hold, 1);

    // Choosing -1 does not clear the hold left by the case before, and an update does not either.
    MgAnim_SetIndex(&anim, -1, 0);
    EXPECT_EQ(anim.hold, 1);
    MgAnim_Update(&anim);
    EXPECT_EQ(anim.hold, 1);
}

TEST_F(MgAnimPlayer, SetIndexKeepsTheClockOnlyForTheSameAnimationUnforced) {
    MgAnim_SetIndex(&anim, kLoopB, 0);
    Play(3);
    MgAnim_SetIndex(&anim, kLoopB, 0);
    EXPECT_FLOAT_EQ(anim.time, 1.5f);
    MgAnim_SetIndex(&anim, kLoopB, 1);
    EXPECT_FLOAT_EQ(anim.time, 0.0f);
    Play(2);
    // Two updates after the forced restart leave the clock at 1.0, and the change to another
    // animation must carry that value over.
    MgAnim_SetIndexKeepTime(&anim, kLoopA);
    EXPECT_EQ(MgAnim_GetIndex(&anim), kLoopA);
    EXPECT_FLOAT_EQ(anim.time, 1.0f);
}

TEST_F(MgAnimPlayer, ALoopingSequenceJumpsBackToItsStart) {
    // A mark of -3 jumps to entry 0, -4 to entry 1 and so on down: the target is -3 minus the
    // mark.
    static const int16_t sequence[] = {kLoopA, kLoopB, -3};
    MgAnim_SetSequence(&anim, sequence, 0);
    // Each entry is recorded after its update, so the update that completes an animation already
    // shows the next one: a fills 7 places at first and 8 later, b 12. Since 8 + 12 + 8 + 12 = 40,
    // the last update has just jumped back to a with the clock at 0.
    const std::vector<int> shown = Play(40);
    // a's 8th update moves on to b, b's 12th back to a, each carrying the clock over.
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 7), std::vector<int>(7, kLoopA));
    EXPECT_EQ(std::vector<int>(shown.begin() + 7, shown.begin() + 19), std::vector<int>(12, kLoopB));
    EXPECT_EQ(std::vector<int>(shown.begin() + 19, shown.begin() + 27), std::vector<int>(8, kLoopA));
    EXPECT_EQ(std::vector<int>(shown.begin() + 27, shown.begin() + 39), std::vector<int>(12, kLoopB));
    EXPECT_EQ(shown[39], kLoopA);
    EXPECT_EQ(anim.position, 0);
    EXPECT_FLOAT_EQ(anim.time, 0.0f);
}

TEST_F(MgAnimPlayer, AnEndMarkHoldsTheLastAnimation) {
    static const int16_t looping[] = {kLoopA, MG_ANIM_SEQUENCE_END};
    MgAnim_SetSequence(&anim, looping, 0);
    // Eight half steps bring the clock to exactly 4.0, the update on which the end mark is met.
    // Unlike a single looping animation, this one does not wrap.
    Play(8);
    EXPECT_EQ(anim.hold, 1);
    Play(5);
    EXPECT_EQ(anim.animation, kLoopA);
    EXPECT_EQ(anim.hold, 1) << "set on every update";
    EXPECT_FLOAT_EQ(anim.time, 4.0f) << "left at the length";

    static const int16_t oneShot[] = {kOneShot, MG_ANIM_SEQUENCE_END};
    MgAnim_SetSequence(&anim, oneShot, 1);
    // Setting a sequence, even forced, leaves the flags alone, so hold is cleared by hand;
    // otherwise the check below would pass on the value left by the first sequence.
    anim.hold = 0;
    Play(6);
    EXPECT_EQ(anim.animation, kOneShot);
    EXPECT_FLOAT_EQ(anim.time, 2.0f);
    EXPECT_EQ(anim.hold, 1);
}

// A sequence of game data may aim a jump anywhere: past its own entries, at itself, at another
// mark. Such a jump ends the sequence on the animation before it, and nothing past it is read.
TEST_F(MgAnimPlayer, AJumpThatLandsOutsideTheSequencesAnimationsEndsItAsTheEndMarkDoes) {
    // By the rule of -3 minus the mark, -12 aims at entry 9, past the end; -4 at entry 1 and -5 at
    // entry 2 are where those jumps themselves stand.
    static const int16_t pastTheEnd[] = {kLoopA, kLoopB, -12};
    static const int16_t ontoItself[] = {kLoopA, -4};
    static const int16_t ontoAMark[] = {kOneShot, kLoopB, -5};
    const struct {
        const int16_t* sequence;
        int16_t last, jumpAt;
    } cases[] = {{pastTheEnd, kLoopB, 2}, {ontoItself, kLoopA, 1}, {ontoAMark, kLoopB, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jumpAt);
        MgAnim_SetSequence(&anim, c.sequence, 1);
        Play(40);
        EXPECT_EQ(anim.animation, c.last);
        EXPECT_EQ(anim.position, c.jumpAt);
        EXPECT_EQ(anim.hold, 1);
        // Stepping by hand from the parked position must also return 0 and stay there, rather than
        // follow the jump again.
        EXPECT_EQ(MgAnim_NextInSequence(&anim), 0);
        EXPECT_EQ(anim.position, c.jumpAt) << "parked on the jump";
    }
}

TEST_F(MgAnimPlayer, AOneShotAnimationHandsItsClockToTheNextEntry) {
    static const int16_t sequence[] = {kOneShot, kLoopB, MG_ANIM_SEQUENCE_END};
    MgAnim_SetSequence(&anim, sequence, 0);
    Play(6);
    EXPECT_EQ(anim.animation, kLoopB);
    // The one-shot animation reaches its length of 3 on the sixth update and the next entry starts
    // from 3.0, not from 0. A looping entry takes its length off first, which is why b starts at 0
    // in the looping sequence above.
    EXPECT_FLOAT_EQ(anim.time, 3.0f);
    EXPECT_EQ(anim.ended, 1);
}

TEST_F(MgAnimPlayer, TheSameSequenceUnforcedChangesNothing) {
    static const int16_t sequence[] = {kOneShot, MG_ANIM_SEQUENCE_END};
    MgAnim_SetSequence(&anim, sequence, 0);
    Play(6);
    // The same pointer without force must not restart the sequence, so callers can set it on every
    // frame; forcing it resets only the clock among the values checked here.
    MgAnim_SetSequence(&anim, sequence, 0);
    EXPECT_FLOAT_EQ(anim.time, 2.0f);
    EXPECT_EQ(anim.hold, 1);
    MgAnim_SetSequence(&anim, sequence, 1);
    EXPECT_FLOAT_EQ(anim.time, 0.0f);
    EXPECT_EQ(anim.hold, 1) << "flags are left alone";
    EXPECT_EQ(anim.ended, 1);

    MgAnim_SetSequence(&anim, nullptr, 0);
    EXPECT_EQ(anim.animation, -1);
    EXPECT_EQ(anim.texActive, 0);
}

TEST_F(MgAnimPlayer, StepsThroughASequenceByHandAndSetsItsProgress) {
    static const int16_t sequence[] = {kLoopA, kOneShot, kLoopB, -4};
    EXPECT_EQ(MgAnim_NextInSequence(&anim), 0) << "no sequence";
    MgAnim_SetSequence(&anim, sequence, 0);
    Play(3);
    // The third step meets the -4 mark after entry 2 and goes to entry 1, so a jump is followed
    // within one call, which still returns 1.
    const struct {
        int result, animation, position;
    } steps[] = {{1, kOneShot, 1}, {1, kLoopB, 2}, {1, kOneShot, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(MgAnim_NextInSequence(&anim), s.result);
        EXPECT_EQ(anim.animation, s.animation);
        EXPECT_EQ(anim.position, s.position);
    }
    EXPECT_FLOAT_EQ(anim.time, 1.5f) << "the clock is not touched";

    static const int16_t ending[] = {kLoopA, MG_ANIM_SEQUENCE_END};
    MgAnim_SetSequence(&anim, ending, 0);
    EXPECT_EQ(MgAnim_NextInSequence(&anim), 0);
    EXPECT_EQ(anim.hold, 1);
    EXPECT_EQ(MgAnim_NextInSequence(&anim), 0) << "already at the end mark";

    // The first fraction picks the entry: 0, 0.5 and 1 give entries 0, 1 and 2 of three. The
    // second times the entry's length gives the clock, limited to its last frame: 0.25 * 4 = 1.0,
    // 0.5 * 3 = 1.5, and 1 * 6 = 6 is cut to 5.
    const struct {
        float f, g;
        int animation, position;
        float time;
    } progress[] = {
        {1.0f, 1.0f, kLoopB, 2, 5.0f}, {0.5f, 0.5f, kOneShot, 1, 1.5f}, {0.0f, 0.25f, kLoopA, 0, 1.0f}};
    MgAnim_SetSequence(&anim, sequence, 0);
    for (const auto& p : progress) {
        MgAnim_SetSequenceProgress(&anim, p.f, p.g);
        EXPECT_EQ(anim.animation, p.animation) << p.f;
        EXPECT_EQ(anim.position, p.position) << p.f;
        EXPECT_FLOAT_EQ(anim.time, p.time) << p.f << ", " << p.g;
    }
    // The closing jump is not counted, so four stored values make a length of 3.
    EXPECT_EQ(MgAnim_SequenceLength(sequence), 3);
    EXPECT_EQ(MgAnim_SequenceLength(nullptr), 0);
}

TEST_F(MgAnimPlayer, TextureAnimationsRunByChanceAndRestartAtTheirEnd) {
    // The table is indexed by the body animation: each row names a texture animation first and
    // ends with the chance that it runs.
    MgAnimTexEntry chances[3] = {};
    chances[kLoopA] = {0, {}, 0, 1.0f};   // always
    chances[kLoopB] = {0, {}, 0, -1.0f};  // never
    chances[kOneShot] = {5, {}, 1, 1.0f}; // a texture animation the model lacks
    MgAnim_Init(&anim, &object, chances);

    MgAnim_SetIndex(&anim, kLoopB, 0);
    EXPECT_EQ(anim.texActive, 0);
    MgAnim_SetIndex(&anim, kLoopA, 0);
    EXPECT_EQ(anim.texActive, 1);
    // The fourth half step reaches the length of 2 and sets the clock to 0. The chance is drawn
    // again there, and since it is 1.0 the texture animation stays active.
    const float texTimes[] = {0.5f, 1.0f, 1.5f, 0.0f, 0.5f};
    for (float t : texTimes) {
        MgAnim_Update(&anim);
        EXPECT_FLOAT_EQ(anim.texTime, t) << "redrawn at its 2 frames";
        EXPECT_EQ(anim.texActive, 1);
    }

    MgAnim_SetIndex(&anim, kOneShot, 0);
    for (int i = 0; i < 2; ++i) {
        MgAnim_Update(&anim);
        EXPECT_FLOAT_EQ(anim.texTime, 0.0f) << "no length: redrawn on every update";
        EXPECT_EQ(anim.texActive, 1);
    }
}

} // namespace
