// The ceremony's pieces: the save update by cup kind on a flash of the test's own, the row choice,
// the trophy's rest, the background clear, the sparkles' draws and respawn, the banners' arrival
// and colours, and the name title's tracks.

#include "../../DisplayListReader.h"
#include "../../save/SaveFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/sequence/SeqCeremony.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Packs a case into the record the ceremony reads: the cup kind goes into mode, the level into
// room and the side into flag0. The other fields stay zero.
CreditsRecord Record(std::uint16_t kind, std::uint16_t level, std::int16_t side = 0) {
    CreditsRecord r{};
    r.mode = kind;
    r.room = level;
    r.flag0 = side;
    return r;
}

class CeremonySave : public SaveTest {
  protected:
    // The checks here are EXPECT, since gtest's ASSERT macros return from the function and can't
    // be used in a constructor. Bank 3 has to be loaded before the test body reads or writes
    // player entries.
    CeremonySave() {
        Format();
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    }
    // The global keeps a pointer to a record that lived inside the test's loop, so it is cleared
    // before another test can follow it.
    ~CeremonySave() override { gSeqCeremony = SeqCeremony{}; }
};

TEST_F(CeremonySave, TheWinSetsTheKindsBitsAndKindTwoMovesItsCountToTheBanner) {
    struct Case {
        std::uint16_t kind, level;
        std::int16_t side;
        std::size_t byte;
        std::uint8_t bits;
    };
    // The byte is 6 plus the kind. Kinds 0 and 3 set all four low bits whatever the level, while
    // kinds 1 and 2 set bit level - 1: kind 1 at level 4 gives 1 << 3 = 0x08 in byte 7.
    const Case cases[] = {
        {0, 0, 0, 6, 0x0F}, {1, 1, 0, 7, 0x01}, {1, 4, 1, 7, 0x08}, {2, 3, 0, 8, 0x04}, {3, 2, 1, 9, 0x0F},
        {1, 5, 0, 7, 0x00}, // a level outside 1..4 sets nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.level << "/" << c.side);
        // The entry starts from zero, so the bits read back later can only come from this one
        // update. Byte 18 holds the count that kind 2 moves; 42 is simply easy to recognise.
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        entry[18] = 42;
        Save_SetPlayerEntry(entry, c.side != 0);
        // Read after the entry has been set up, so a write made by the setup can't pass for the
        // update's own.
        const int writes = mFlash.fileWrites;
        const CreditsRecord record = Record(c.kind, c.level, c.side);
        // Clearing the state for each case makes number start at 0, so a 42 found there was moved
        // during this pass.
        gSeqCeremony = SeqCeremony{};
        gSeqCeremony.record = &record;
        SeqCeremony_UpdateSave(&gSeqCeremony);
        EXPECT_GT(mFlash.fileWrites, writes) << "sealed and written";
        Save_GetPlayerEntry(entry, c.side != 0);
        EXPECT_EQ(entry[c.byte], c.bits);
        if (c.kind == 2) {
            EXPECT_EQ(gSeqCeremony.number, 42);
            EXPECT_EQ(entry[18], 0) << "moved out";
        } else {
            EXPECT_EQ(entry[18], 42);
        }
    }
}

TEST(SeqCeremony, TheRowComesFromKindAndLevelOrStaysAsItWas) {
    struct Case {
        std::uint16_t kind, level;
        std::int32_t row;
    };
    // Kinds 0 and 3 have one row each, 0 and 1, and ignore the level. Kinds 1 and 2 have four rows
    // each, at 2 + 4 * (kind - 1) + (level - 1): kind 2 at level 4 gives 2 + 4 + 3 = 9. A level
    // outside 1..4 for these two, or kind 4, gives -1.
    const Case cases[] = {{0, 3, 0}, {3, 0, 1}, {1, 1, 2}, {1, 4, 5}, {2, 1, 6}, {2, 4, 9},
                          {1, 0, -1}, {2, 5, -1}, {4, 1, -1}};
    for (const Case& c : cases) {
        const CreditsRecord r = Record(c.kind, c.level);
        EXPECT_EQ(SeqCeremony_RowOf(&r), c.row) << c.kind << "/" << c.level;
    }
}

TEST(SeqCeremony, TheTrophyTurnsAboutFourTimesAndRestsExactlyFacingTheViewerOnTheFloor) {
    SeqCeremony c{};
    // The cast gives -0x8000, the lowest 16-bit angle, one unit round from the resting 0x7FFF. The
    // angle alone therefore can't tell a finished trophy from one about to start, which is why the
    // loop also looks at the height and the turns.
    c.trophy.rotation.y = static_cast<std::int16_t>(0x8000);
    c.trophy.position.y = 200.0f;
    int frames = 0;
    // The three conditions must hold in the same frame, because the angle or the height could
    // reach its final value before the other. The cap of 2000 turns a trophy that never settles
    // into a failure instead of a hang.
    for (; frames < 2000 && !(c.trophy.rotation.y == 0x7FFF && c.trophy.position.y == 0.0f && c.turns > 3); ++frames) {
        SeqCeremony_StepTrophy(&c);
    }
    EXPECT_LT(frames, 2000);
    EXPECT_EQ(c.turns, 4);
    // Further steps must leave the trophy where it is, so rest is a lasting state and not a value
    // it happens to pass through.
    for (int i = 0; i < 5; ++i) SeqCeremony_StepTrophy(&c);
    EXPECT_EQ(c.trophy.rotation.y, 0x7FFF) << "at rest";
    EXPECT_EQ(c.trophy.position.y, 0.0f);
}

// Points the display list at a 320x240 image before each test and puts the scissor and the stage
// colours back afterwards, as these are globals shared with other tests.
class StageDraw : public ::testing::Test {
  protected:
    StageDraw() {
        FrameImage_Init(&mTarget, 0, 2, 320, 240, mPixels.data());
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    }
    ~StageDraw() override {
        Gfx_ResetScissor();
        gSeqStageBackground = 0;
        std::memset(gSeqStageBlend, 0, sizeof gSeqStageBlend);
    }
    FrameList mFrame{0x8000};
    // Four 16-bit pixels fit in a 64-bit word, so the image takes 320 * 240 / 4 = 19200 words;
    // eight more are spare.
    std::vector<std::uint64_t> mPixels = std::vector<std::uint64_t>(320 * 240 / 4 + 8);
    FrameImage mTarget{};
};

TEST_F(StageDraw, TheBackgroundClearFollowsTheStageCodesColour) {
    struct Case {
        std::uint32_t background;
        std::array<std::uint8_t, 4> blend;
        int fill; // -1: no colour fill
    };
    // Colours are 5-5-5-1, and the fill has its lowest bit set: 0x8420 becomes 0x8421. The fourth
    // blend byte is the weight of the blend colour: 0xF800 has red 31, and 128 of 255 toward black
    // leaves 15, hence 15 << 11 | 1. A weight of 255 replaces the background altogether.
    const Case cases[] = {
        {0xFFFFFFFFu, {255, 255, 255, 0}, 1},
        {0x00012345u, {255, 255, 255, 0}, 1}, // above 16 bits: as the black clear
        {0, {255, 255, 255, 0}, -1},          // only the depth
        {0x8420, {255, 255, 255, 0}, 0x8421},
        {0xF800, {0, 0, 0, 128}, 15 << 11 | 1},
        {0x0002, {255, 255, 255, 255}, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        gSeqStageBackground = c.background;
        std::memcpy(gSeqStageBlend, c.blend.data(), 4);
        // The list keeps growing from case to case, so only the commands after this mark belong to
        // the current clear.
        const DisplayCommand* mark = gDlCursor;
        SeqStage_ClearBackground();
        std::vector<DisplayCommand> fills;
        for (const DisplayCommand& d : mFrame.Since(mark)) {
            // 0xF7 in the top byte is the RDP's set fill colour command.
            if ((d.w0 >> 24) == 0xF7) fills.push_back(d);
        }
        if (c.fill < 0) {
            EXPECT_TRUE(fills.empty());
        } else {
            // ASSERT leaves the test here when no fill was found, so fills[0] below is not read
            // from an empty vector.
            ASSERT_EQ(fills.size(), 1u);
            // A fill colour word holds two 16-bit pixels, so the colour appears in both halves:
            // 0x8421 * 0x10001 = 0x84218421.
            EXPECT_EQ(fills[0].w1, static_cast<std::uint64_t>(c.fill) * 0x10001u);
        }
    }
}

// Supplies the constants the sparkle code reads from globals. The divisor of 65536 maps a 16-bit
// draw to 0 up to but not including 1, and it must be set before a respawn divides by it.
class Sparkles : public ::testing::Test {
  protected:
    Sparkles() {
        gSeqSparkleDivisor = 65536.0;
        gSeqSparkleSizeStep = 2.0f;
        gSeqSparkleSizeBase = 5.0f;
    }
    ~Sparkles() override {
        gSeqSparkleDivisor = 0;
        gSeqSparkleSizeStep = gSeqSparkleSizeBase = 0.0f;
        std::memset(gSeqSparkles, 0, sizeof gSeqSparkles);
    }
};

TEST_F(Sparkles, ARespawnTakesItsEightDrawsInOrder) {
    Random_LibSetSeed(777);
    // The eight draws are taken here first, then the same seed is set again, so the respawn meets
    // the same numbers in the same order. One draw more, fewer or swapped would shift the values
    // below.
    std::array<double, 8> r{};
    for (double& v : r) v = Random_NextU16() / 65536.0;
    Random_LibSetSeed(777);
    SeqSparkle s{};
    const Vec3f p = {10.0f, 20.0f, 30.0f};
    SeqSparkles_Respawn(&s, &p);
    // The inner int cast drops the fraction before the offset is added, so z lands on whole steps
    // from 30 - 100 = -70 up to 129. The x below keeps its fraction.
    EXPECT_EQ(s.position.z, 30.0f + static_cast<float>(static_cast<int>(r[0] * 200)) - 100.0f);
    EXPECT_EQ(s.position.y, 20.0f + static_cast<float>(static_cast<int>(r[1] * 120)) + 60.0f);
    EXPECT_EQ(s.position.x, 10.0f - 50.0f - 50.0f * static_cast<float>(r[2]));
    EXPECT_EQ(s.targetSpin, static_cast<int>(r[3] * 546) + 728);
    EXPECT_EQ(s.tint, static_cast<int>(r[5] * 155) + 99) << "the fifth draw is dropped";
    EXPECT_EQ(s.rollSpeed, static_cast<int>(r[6] * 2) * 182 + 728);
    EXPECT_EQ(s.size, static_cast<float>(static_cast<int>(r[7] * 6)) * 2.0f + 5.0f);
    EXPECT_EQ(s.flip, 0xC000);
    EXPECT_EQ(s.spin, 0);
}

TEST_F(Sparkles, EveryFifthSparkleGetsTheWiderSpinAndOneReachingTheEdgeIsPlacedAnew) {
    Random_LibSetSeed(5);
    const Vec3f p = {0.0f, 0.0f, 0.0f};
    SeqSparkles_Init(&p);
    bool wide = false;
    for (int i = 0; i < SEQ_SPARKLES; ++i) {
        EXPECT_GE(gSeqSparkles[i].targetSpin, 10);
        // The narrow range is 10..737. Indices divisible by five are exempt because they may go
        // higher, though a given one need not, so the test only asks that some sparkle did.
        if (i % 5 != 0) EXPECT_LT(gSeqSparkles[i].targetSpin, 738) << i;
        wide = wide || gSeqSparkles[i].targetSpin >= 738;
    }
    EXPECT_TRUE(wide) << "some of every fifth reach past the narrow range";
    SeqSparkle& s = gSeqSparkles[3];
    // The flip falls by the spin each step: 0x4100 - 400 = 0x3F70, just past the edge at 0x4000.
    // Spin and target are equal, so the spin doesn't change on the way.
    s.flip = 0x4100;
    s.spin = 400;
    s.targetSpin = 400;
    const Vec3f far = {1000.0f, 0.0f, 0.0f};
    SeqSparkles_Step(&far);
    EXPECT_EQ(s.flip, 0xC000) << "respawned in the same frame";
    // The respawn puts x between 50 and 100 to the left of the new centre, so about 900 to 950
    // here. The centre of 1000 differs from the 0 given to SeqSparkles_Init, which shows that the
    // step's own position is used.
    EXPECT_LT(s.position.x, 951.0f);
    EXPECT_GT(s.position.x, 899.0f);
    // A sparkle passing -0x8000 wraps round.
    SeqSparkle& t = gSeqSparkles[4];
    t.flip = 0x8100;
    t.spin = t.targetSpin = 0x200;
    SeqSparkles_Step(&far);
    EXPECT_EQ(t.flip, 0x7F00);
}

// Prepares row 2, the row that kind 1 at level 1 selects, and the trail accelerations, then resets
// the banners with both in place.
class Banners : public ::testing::Test {
  protected:
    Banners() {
        gSeqCeremonyRowIndex = 2;
        gSeqCeremonyRows[2] = SeqCeremonyRow{0, 0, 0, 0, 0, 0, 0, 1, {}};
        const float accels[4] = {3.0f, 2.5f, 2.0f, 1.5f};
        std::memcpy(gSeqBannerTrailAccels, accels, sizeof accels);
        SeqBanners_Reset();
    }
    ~Banners() override {
        gSeqCeremonyRowIndex = 0;
        gSeqCeremonyRows[2] = SeqCeremonyRow{};
        std::memset(gSeqBannerTrailAccels, 0, sizeof gSeqBannerTrailAccels);
        std::memset(gSeqBanners, 0, sizeof gSeqBanners);
    }
};

TEST_F(Banners, AnInvisibleMiddleRowStillSlidesAndCountsForTheArrival) {
    for (const std::int16_t side : {0, 1}) {
        SCOPED_TRACE(side);
        SeqBanners_Reset();
        const CreditsRecord record = Record(1, 1, side);
        SeqCeremony c{};
        c.record = &record;
        c.state = SEQ_CEREMONY_SLIDE;
        int frames = 0;
        // Steps until the slide itself moves the state on; the limit of 500 frames only keeps a
        // stuck slide from looping for ever.
        while (c.state == SEQ_CEREMONY_SLIDE && frames < 500) {
            SeqBanners_StepSlide(&c);
            ++frames;
        }
        EXPECT_EQ(c.state, SEQ_CEREMONY_COLOURS);
        // The first twelve banners are three rows of four, starting at 0, 4 and 8, and the title
        // follows at 12. Every one of the twelve must stand at 160, the hidden row's too. Bit 0 of
        // the flags is visibility.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(gSeqBanners[i].x, 160.0f) << i;
        EXPECT_EQ(gSeqBanners[4].flags & 1, 0) << "the middle row hidden";
        EXPECT_EQ(gSeqBanners[0].flags & 1, 1);
        EXPECT_EQ(gSeqBanners[12].flags & 1, side != 0 ? 1 : 0) << "the title only for a player side";
    }
}

// The count follows from the step: twelve steps of 20 reach 240 and the thirteenth is cut off at
// 255. The record pointer stays null here, so the test relies on SeqBanners_StepColours not
// reading it.
TEST_F(Banners, ColoursArriveByTwentyAndSettleWhenAllThreeRowsHaveToggled) {
    SeqCeremony c{};
    c.state = SEQ_CEREMONY_COLOURS;
    int frames = 0;
    while (c.state == SEQ_CEREMONY_COLOURS && frames < 100) {
        SeqBanners_StepColours(&c);
        ++frames;
    }
    // The bottom row's 255 steps of blue take 13 frames.
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(gSeqBanners[8].env[0], 255);
    EXPECT_EQ(gSeqBanners[0].env[1], 200);
    EXPECT_EQ(gSeqBanners[1].flags & 1, 0) << "the trails hidden";
    // Settled, the bottom row swings back toward blue.
    SeqBanners_StepPulse();
    EXPECT_EQ(gSeqBanners[8].env[0], 235);
}

// Each key gets a value of its own, 10 and 200 in the second table and 0, 50 and 100 in the first,
// so a colour read later tells which key the track has reached.
class NameTitle : public ::testing::Test {
  protected:
    NameTitle() {
        for (int k = 0; k < 2; ++k) {
            for (int ch = 0; ch < 4; ++ch) gSeqTitleKeys2[k][ch] = k == 0 ? 10.0f : 200.0f;
        }
        for (int k = 0; k < 3; ++k) {
            for (int ch = 0; ch < 3; ++ch) gSeqTitleKeys1[k][ch] = 50.0f * k;
        }
    }
    ~NameTitle() override {
        std::memset(gSeqTitleKeys1, 0, sizeof gSeqTitleKeys1);
        std::memset(gSeqTitleKeys2, 0, sizeof gSeqTitleKeys2);
        gSeqNameTitle = SeqNameTitle{};
    }
};

TEST_F(NameTitle, TracksReachTheirFinalColoursAtFrameFortyFourWhileTheOffsetsGrowToTheirLimits) {
    SeqNameTitle_Step(); // phase 0: the keys 0
    EXPECT_EQ(gSeqNameTitle.t2[0], 10.0f);
    for (int k = 1; k <= 3; ++k) SeqNameTitle_Step();
    EXPECT_EQ(gSeqNameTitle.t2[0], 200.0f) << "key 1 over frames 1-3";
    for (int k = 4; k <= 38; ++k) SeqNameTitle_Step();
    EXPECT_EQ(gSeqNameTitle.t2[0], 200.0f);
    for (int k = 39; k <= 44; ++k) SeqNameTitle_Step();
    EXPECT_EQ(gSeqNameTitle.t2[3], 10.0f) << "back at key 0";
    EXPECT_EQ(gSeqNameTitle.t1[2], 100.0f) << "T1 at key 2 since frame 39";
    EXPECT_EQ(gSeqNameTitle.offset1, 36.0f);
    EXPECT_EQ(gSeqNameTitle.offset2, 18.0f);
    // These calls bring the total to 62, yet phase reads 2, and the second track still shows key
    // 0's 10.
    for (int k = 45; k <= 61; ++k) SeqNameTitle_Step();
    EXPECT_EQ(gSeqNameTitle.phase, 2);
    EXPECT_EQ(gSeqNameTitle.t2[0], 10.0f);
}

} // namespace
} // namespace KorvaneTest
