// The parade's script runner, cut scheduler, camera presets, spline paths, actor matrices and
// name labels over tables in a segment image of the test's own, with callbacks registered by
// console address.

#include "../../GameFixtures.h"

#include "game/core/Video.h"
#include "game/fragments/sequence/SeqEnding.h"
#include "game/fragments/sequence/Sequence.h"

#include "port/runtime/RomImage.h"

#include "support/GameRomBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Script callbacks take no arguments and return nothing, so they record their order in this
// global; the fixture empties it before each test.
std::vector<std::string> gCalls;

void CallA() {
    gCalls.push_back("A");
}
void CallB() {
    gCalls.push_back("B");
}
// Runs once a cut: it gives its own entry the no-op.
void Once() {
    gCalls.push_back("once");
    SeqEnding_ReplaceSelf();
}
// Sends the runner past the rest of the array.
void Jump() {
    gCalls.push_back("jump");
    // The runner adds one after a callback returns, so 3 becomes 4 and the four-entry array is
    // finished.
    gSeqEnding.runner = 3;
}
// Unlike a silent no-op it leaves a mark, so a test can see that a replaced entry was still
// called.
void Empty() {
    gCalls.push_back("noop");
}

// Made-up addresses that serve only as keys into the fixture's function table; they need to differ
// from one another.
constexpr std::uint32_t kA = 0x82910000u, kB = 0x82910010u, kOnce = 0x82910020u, kJump = 0x82910030u,
                        kNoOp = 0x82910040u;

// Tests first write their tables into the zeroed segment image with the Put helpers, then call
// Install, and only then run code that looks up rows or callbacks.
class Parade : public ::testing::Test {
  protected:
    Parade() {
        mRom.Put(SEQ_ROM_START, Bytes(0x17600, 0));
        mFunctions = {{kA, 0, reinterpret_cast<void*>(&CallA)},
                      {kB, 0, reinterpret_cast<void*>(&CallB)},
                      {kOnce, 0, reinterpret_cast<void*>(&Once)},
                      {kJump, 0, reinterpret_cast<void*>(&Jump)},
                      {kNoOp, 0, reinterpret_cast<void*>(&Empty)}};
        // The address SeqEnding_ReplaceSelf writes over an entry. It must be one the function
        // table knows, or the replaced entry would do nothing visible.
        gSeqEndingNoOp = kNoOp;
        gSeqEnding = SeqEnding{};
        gCalls.clear();
    }
    ~Parade() override {
        Port_InstallGameTables(nullptr);
        Port::ResetSegmentImagesForTests();
        Port::SetRomImageForTests({});
        Video_SetFramesPerSecondForTests(0);
        gSeqEnding = SeqEnding{};
        gSeqEndingNoOp = 0;
        std::fill(std::begin(gSeqEndingOrder), std::end(gSeqEndingOrder), 0);
        std::fill(std::begin(gSeqEndingDurations), std::end(gSeqEndingDurations), 0);
        SeqLabels_Reset();
    }
    // Offsets count from the start of the segment, and the high byte goes first as on the console.
    void Put16(std::uint32_t offset, std::uint16_t v) {
        Bytes& image = mRom.Image();
        image[SEQ_ROM_START + offset] = static_cast<std::uint8_t>(v >> 8);
        image[SEQ_ROM_START + offset + 1] = static_cast<std::uint8_t>(v);
    }
    void Put32(std::uint32_t offset, std::uint32_t v) {
        Put16(offset, static_cast<std::uint16_t>(v >> 16));
        Put16(offset + 2, static_cast<std::uint16_t>(v));
    }
    // A row is four 32-bit addresses, 16 bytes: entry 3 of row 2 lies at 32 + 12 = 44. The vector
    // must hold at least four addresses.
    void ScriptRow(std::uint32_t table, int row, std::vector<std::uint32_t> addresses) {
        for (int i = 0; i < 4; ++i) Put32(table + 16 * row + 4 * i, addresses[i]);
    }
    // A cut has 17 halfwords, 34 bytes. The first ones name the species to label, and entries 15
    // and 16 choose its rows in script tables A and B.
    void CutEntry(int cut, int n, std::uint16_t v) { Put16(SEQ_ENDING_CUT_TABLE + 34 * cut + 2 * n, v); }
    // Drops segment images left from an earlier load before the tables go in, so that lookups see
    // the bytes this test has written.
    void Install() {
        mRom.Install();
        mTables.segments = mSegments;
        mTables.segmentCount = 3;
        mTables.functions = mFunctions.data();
        mTables.functionCount = static_cast<std::uint32_t>(mFunctions.size());
        mTables.displayCommandType = -1;
        Port::ResetSegmentImagesForTests();
        Port_InstallGameTables(&mTables);
    }

    GameRomBuilder mRom;
    SegmentTableEntry mSegments[3] = {{"resident", 0x80000400, 0}, {"absolute", 0, 0}, {SEQ_NAME, SEQ_CONSOLE_BASE, SEQ_ROM_START}};
    std::vector<GameAddressEntry> mFunctions;
    GameTables mTables{};
};

TEST_F(Parade, TheRunnerFollowsRedirectionsAndASelfReplacingCallbackRunsOncePerCut) {
    ScriptRow(SEQ_ENDING_SCRIPT_A, 2, {kOnce, kA, kJump, kB});
    ScriptRow(SEQ_ENDING_SCRIPT_B, 1, {kA, 0x82912345u, kB, kA}); // an address nothing answers to
    Install();
    SeqEnding_LoadGroupA(2);
    SeqEnding_LoadGroupB(1);
    SeqEnding_RunArray(gSeqEnding.a);
    SeqEnding_RunArray(gSeqEnding.a);
    // The first run logs once, A and jump. Once has replaced entry 0 by then, so the second run
    // logs noop, A and jump. B in entry 3 is jumped over both times.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"once", "A", "jump", "noop", "A", "jump"}))
        << "the jump skips the last entry; the replaced entry runs the no-op";
    gCalls.clear();
    SeqEnding_RunArray(gSeqEnding.b);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A", "B", "A"})) << "the unknown address does nothing";
    // A row past its table, or one the segment cannot give, is no-ops only.
    gCalls.clear();
    SeqEnding_LoadGroupB(13);
    SeqEnding_RunArray(gSeqEnding.b);
    // The fixture's own no-op would have logged "noop", so the empty list shows that not even that
    // one was called.
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(Parade, CutsFadeOutAtTheirDurationAndSwitchTwelveFramesLaterAtEitherRate) {
    gSeqEndingOrder[0] = 5;
    gSeqEndingOrder[1] = 9;
    gSeqEndingDurations[5] = 100;
    // Cut 9 takes row 2 of table A and row 1 of table B, the two rows filled just below.
    CutEntry(9, 15, 2);
    CutEntry(9, 16, 1);
    ScriptRow(SEQ_ENDING_SCRIPT_A, 2, {kA, kA, kA, kA});
    ScriptRow(SEQ_ENDING_SCRIPT_B, 1, {kB, kB, kB, kB});
    Install();
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        // The pass before this one ended in cut 9 at position 1, so the start state is set again
        // for each rate.
        gSeqEnding.cut = 5;
        gSeqEnding.position = 0;
        gSeqEnding.closingImage = 1;
        // Durations are stored for 60 frames a second; at 50 they shrink by 5/6, and 100 * 5 / 6 =
        // 83.3 is cut to 83. The switch therefore comes at frame 112 or 95.
        const int d = fps == 60 ? 100 : 83;
        int switched = -1;
        for (int frame = 0; frame < 200 && switched < 0; ++frame) {
            // The test plays the main loop's part and supplies the frame number itself before each
            // step.
            gSeqEnding.frame = static_cast<std::int16_t>(frame);
            SeqEnding_StepCut();
            if (gSeqEnding.cut == 9) switched = frame;
        }
        EXPECT_EQ(switched, d + 12);
        EXPECT_EQ(gSeqEnding.position, 1);
        EXPECT_EQ(gSeqEnding.closingImage, 0) << "a cut change clears the closing image";
        gCalls.clear();
        SeqEnding_RunArray(gSeqEnding.a);
        SeqEnding_RunArray(gSeqEnding.b);
        EXPECT_EQ(gCalls, (std::vector<std::string>{"A", "A", "A", "A", "B", "B", "B", "B"})) << "the new cut's rows";
    }
    // Past the order's last entry the parade ends.
    gSeqEnding.position = SEQ_ENDING_CUTS - 1;
    gSeqEnding.cut = 5;
    gSeqEnding.running = 1;
    // The rate is still 50 from the last pass of the loop, so this is again the frame on which cut
    // 5 would switch.
    gSeqEnding.frame = 83 + 12;
    SeqEnding_StepCut();
    EXPECT_EQ(gSeqEnding.running, 0);
    EXPECT_EQ(gSeqEnding.position, SEQ_ENDING_CUTS - 1);
}

TEST_F(Parade, PresetsPlaceTheEyeAndTheClosingPresetDependsOnTheCut) {
    SyntheticSineTable sines;
    struct Case {
        int preset, cut;
        float height;
        std::int16_t pitch, yaw, distance;
    };
    // The order matters: preset 14 in cut 20 changes nothing, so its expected values are those the
    // preset 13 case has just stored. 0xF800 as a signed angle is -0x800, or -11.25 degrees when
    // 0x10000 is a full turn.
    const Case cases[] = {
        {1, 0, 30, 0, 0, 190},
        {12, 0, 0, 0, 0, 270},
        {13, 0, 15, 0, 0, 150},
        {14, 20, 15, 0, 0, 150}, // other cuts keep what is stored (preset 13's)
        {14, 37, 30, static_cast<std::int16_t>(0xF800), 0x4500, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        gSeqEnding.cut = static_cast<std::int16_t>(c.cut);
        SeqEnding_Preset(c.preset);
        EXPECT_EQ(gSeqEnding.target.y, c.height);
        EXPECT_EQ(gSeqEnding.pitch, c.pitch);
        EXPECT_EQ(gSeqEnding.yaw, c.yaw);
        EXPECT_EQ(gSeqEnding.distance, c.distance);
        const float dx = gSeqEnding.eye.x - gSeqEnding.target.x, dy = gSeqEnding.eye.y - gSeqEnding.target.y,
                    dz = gSeqEnding.eye.z - gSeqEnding.target.z;
        // Whatever the angles, the eye must lie on a sphere of the preset's distance around the
        // target. The tolerance covers rounding in the sines.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.distance, 0.01f);
    }
}

TEST_F(Parade, LabelsAppearAtTheirFrameAtEitherRateSkipBitFifteenAndHoldInCutThirtyNine) {
    CutEntry(3, 0, 25);
    // The same species as entry 0, so bit 15 is the only reason why this one gets no label.
    CutEntry(3, 1, 0x8000 | 25);
    CutEntry(39, 0, 25);
    // The table has four bytes per species and starts at species 1, so species 25 is at index 24.
    Put16(SEQ_ENDING_LABEL_TABLE + 4 * 24, 21); // species 25 appears at frame 21
    Install();
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        SeqLabels_Reset();
        gSeqEnding.cut = 3;
        // Labels scale by 0.8, not by the 5/6 that cut durations use: 21 * 0.8 = 16.8 is cut to
        // 16, whereas 5/6 would give 17.
        const int appear = fps == 60 ? 21 : 16; // trunc(21 * 0.8)
        int shown = -1, hidden = -1;
        for (int frame = 0; frame < 100; ++frame) {
            gSeqEnding.frame = static_cast<std::int16_t>(frame);
            SeqLabels_Step();
            if (shown < 0 && gSeqLabels[0].state == 1) shown = frame;
            // State 0 also holds before the label appears, so a hidden frame counts only once it
            // has been shown.
            if (shown >= 0 && hidden < 0 && gSeqLabels[0].state == 0) hidden = frame;
            EXPECT_EQ(gSeqLabels[1].state, 0) << "bit 15 set: no label";
        }
        EXPECT_EQ(shown, appear);
        EXPECT_EQ(hidden, appear + 30) << "thirty steps";
    }
    Video_SetFramesPerSecondForTests(60);
    SeqLabels_Reset();
    gSeqEnding.cut = 39;
    // In this cut the label waits at step 24. Its usual thirty steps plus a wait of 90 frames make
    // 120, so it is still at 24 after 110 frames and at its last step, 29, after 119.
    for (int frame = 0; frame <= 21 + 120; ++frame) {
        gSeqEnding.frame = static_cast<std::int16_t>(frame);
        SeqLabels_Step();
        if (frame == 21 + 110) EXPECT_EQ(gSeqLabels[0].step, 24);
        if (frame == 21 + 119) {
            EXPECT_EQ(gSeqLabels[0].step, 29);
            EXPECT_EQ(gSeqLabels[0].state, 1);
        }
    }
    EXPECT_EQ(gSeqLabels[0].state, 0) << "out at the appear frame + 120";
}

// The frame that ends a segment already shows the next one at t 0, so after the first segment each
// takes nine frames of its own: eleven segments in 100 frames.
TEST(SeqPaths, AFourteenPointPathRunsElevenSegmentsAndThenStays) {
    // With x = 10 * i a position on the path shows directly which points were blended.
    for (int i = 0; i < SEQ_ENDING_PATH_POINTS; ++i) gSeqPaths[0][i] = Vec3f{float(i * 10), float(i * i), 0.0f};
    SeqPath_Reset();
    Vec3f p{};
    SeqPath_Step(&p, 0);
    // Segment 1 at t 0: the first point's weight alone.
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    int frames = 1;
    Vec3f last = p;
    // A segment needs points up to segment + 3. With 14 points segment 11 still fits, as 11 + 3 =
    // 14, and segment 12 ends the path.
    while (gSeqPathStates[0].points >= gSeqPathStates[0].segment + 3 && frames < 500) {
        SeqPath_Step(&p, 0);
        last = p;
        ++frames;
    }
    EXPECT_EQ(frames, 10 + 10 * 9);
    EXPECT_EQ(gSeqPathStates[0].segment, 12);
    SeqPath_Step(&p, 0);
    EXPECT_EQ(p.x, last.x) << "ended: the position stays";
    // Uniform weights at t 0 of segment 3 and later: (1/6, 2/3, 1/6, 0).
    SeqPath_Reset();
    // Only the segment is changed; the reset has left the path at t 0. Segment 5 blends from index
    // 4 on, so x is (40 + 4 * 50 + 60) / 6 = 50.
    gSeqPathStates[0].segment = 5;
    SeqPath_Step(&p, 0);
    EXPECT_NEAR(p.x, (40 + 4 * 50 + 60) / 6.0f, 1e-4f);
    std::fill(&gSeqPaths[0][0], &gSeqPaths[0][0] + SEQ_ENDING_PATH_POINTS, Vec3f{});
}

TEST(SeqEndingStage, TheLightsTakeTheCutsRowAndTurnWithTheCameraOnlyWhenDrawn) {
    SyntheticSineTable sines;
    gSeqEnding = SeqEnding{};
    gSeqEnding.cut = 2;
    gSeqEnding.target = {0.0f, 0.0f, 0.0f};
    // Off the target on all three axes, so neither pitch nor yaw comes out as zero and a missing
    // base angle would show.
    gSeqEnding.eye = {30.0f, 40.0f, 100.0f};
    std::uint8_t* row = gSeqEndingLights[2];
    const std::uint8_t colours[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(row, colours, sizeof colours);
    const std::int16_t offsets[4] = {0x100, 0x200, 0x300, 0x400};
    // A row holds three colours of three bytes, one unused byte, then four 16-bit offsets from
    // byte 10: pitch and yaw for the first light, then for the second. They are copied in the
    // host's byte order.
    std::memcpy(row + 10, offsets, sizeof offsets);
    float d = 0.0f;
    std::int16_t p = 0, y = 0;
    Vec3f_GetDistAndAngles(&gSeqEnding.target, &gSeqEnding.eye, &d, &p, &y);
    SceneLight one{}, two{};
    SceneAmbient ambient{};
    // Event 0 must leave the light untouched; event 2, used below, is the draw that fills it in.
    EXPECT_EQ(SeqEnding_Light1(0, &one.node), 0);
    EXPECT_EQ(one.color, 0u) << "only the draw event";
    SeqEnding_Light1(2, &one.node);
    SeqEnding_Light2(2, &two.node);
    SeqEnding_Ambient(2, &ambient.node);
    EXPECT_EQ(one.color, 0x01020300u);
    EXPECT_EQ(two.color, 0x04050600u);
    // The cast keeps the sum to 16 bits, so an angle that passes a full turn wraps as the stored
    // one does.
    EXPECT_EQ(one.pitch, static_cast<std::uint16_t>(p + 0x100));
    EXPECT_EQ(one.yaw, static_cast<std::uint16_t>(y + 0x200));
    EXPECT_EQ(two.pitch, static_cast<std::uint16_t>(p + 0x300));
    EXPECT_EQ(two.yaw, static_cast<std::uint16_t>(y + 0x400));
    EXPECT_EQ(ambient.r, 7);
    EXPECT_EQ(ambient.b, 9);
    std::memset(gSeqEndingLights, 0, sizeof gSeqEndingLights);
    gSeqEnding = SeqEnding{};
}

TEST(SeqEndingStage, TheClosingImageOnlyInCutsThirtySixToThirtyEightWithItsFlag) {
    FrameList frame;
    struct Case {
        int cut;
        std::uint8_t flag;
        bool drawn;
    };
    // Cuts 35 and 39 lie just outside the range and have the flag set, so the cut alone keeps them
    // from drawing; cut 37 fails on the flag alone.
    const Case cases[] = {{36, 1, true}, {38, 1, true}, {37, 0, false}, {35, 1, false}, {39, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        gSeqEnding = SeqEnding{};
        gSeqEnding.cut = static_cast<std::int16_t>(c.cut);
        gSeqEnding.closingImage = c.flag;
        // Drawing means adding commands, so a cursor that has moved is the sign that the image was
        // drawn.
        const DisplayCommand* mark = gDlCursor;
        SeqEnding_DrawClosingImage();
        EXPECT_EQ(gDlCursor != mark, c.drawn);
    }
    gSeqEnding = SeqEnding{};
}

TEST(SeqActors, TheMatrixTurnsByTheAnglesAndStandsAtThePosition) {
    SyntheticSineTable sines;
    SeqActor actor{};
    actor.node.species = -1;
    actor.position = {10.0f, 20.0f, 30.0f};
    actor.angles = {0, 0x4000, 0}; // a quarter turn of yaw
    actor.heightOffset = 2.0f;
    SeqActor_UpdateMatrix(&actor);
    const auto& m = actor.node.matrix.m;
    EXPECT_NEAR(m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(m[0][2], -1.0f, 1e-5f) << "row 0: (cy cz, cy sz, -sy)";
    EXPECT_NEAR(m[2][0], 1.0f, 1e-5f) << "row 2: (cx sy cz + sx sz, ...)";
    EXPECT_NEAR(m[1][1], 1.0f, 1e-5f);
    // The offset (0, -2, 0) turned leaves y, then the position lifted by it.
    EXPECT_NEAR(m[3][0], 10.0f, 1e-4f);
    // A turn about the vertical axis leaves the offset (0, -2, 0) as it is, so it cancels against
    // the lifted position: -2 + (20 + 2) = 20.
    EXPECT_NEAR(m[3][1], -2.0f + 22.0f, 1e-4f);
    EXPECT_NEAR(m[3][2], 30.0f, 1e-4f);
    EXPECT_EQ(m[3][3], 1.0f);
}

} // namespace
} // namespace KorvaneTest
