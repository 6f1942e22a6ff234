/*
 * These tests drive the seed entry panel one frame at a time and check what it publishes, which
 * cues it plays and how it changes the game's rolls. Each frame feeds buttons to the typing code
 * and then publishes a snapshot, and the checks and the overlay read that snapshot, not the live
 * state. The entry state, the snapshots and the cue listener are global, so the fixture resets
 * them before and after each test. A typed seed affects rolls from the start of its cup's division
 * until that division ends.
 */
#include "port/enhancements/SeededCup.h"

#include "port/enhancements/OverlayCanvas.h"
#include "game/audio/SoundCues.h"
#include "port/enhancements/Exchange.h"

#include "OverlayCanvasProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KorvaneTest::ScopedEnv;

constexpr uint32_t kSeedA = 0x8000, kSeedB = 0x4000, kSeedZ = 0x2000;
constexpr uint32_t kSeedUp = 0x0800, kSeedDown = 0x0400, kSeedLeft = 0x0200, kSeedRight = 0x0100;

// The cue listener is a plain function with no access to the fixture, so its list sits at
// namespace scope and SetUp empties it for each test.
std::vector<int32_t> sSeedCues;
void RecordSeedCue(int32_t cue) {
    sSeedCues.push_back(cue);
}

class SeededCup : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::Enhancements::ResetSeededCupForTests();
        Port::Enhancements::ResetSnapshotsForTests();
        Sound_SetCueListenerForTests(RecordSeedCue);
        sSeedCues.clear();
    }
    void TearDown() override {
        Sound_SetCueListenerForTests(nullptr);
        Port::Enhancements::ResetSeededCupForTests();
        Port::Enhancements::ResetSnapshotsForTests();
    }
    // One frame of the division choice; a press counts as repeated too.
    static int32_t Frame(uint32_t pressed, uint32_t repeated = 0) {
        // Digit and cursor moves can be fed as repeats alone, while a fresh press has to be in
        // both masks.
        const int32_t took = Enh_SeededCupTyped(1, pressed, pressed | repeated);
        Enh_PublishSeedEntryState();
        return took;
    }
    static SeedEntryState Shown() {
        SeedEntryState state{};
        // Needs a published snapshot: without one the expectation fails and the zeroed state is
        // returned.
        EXPECT_TRUE(Enh_ReadSeedEntry(&state));
        return state;
    }

    // As a member it is set before SetUp runs and lasts until after TearDown, so both see the
    // setting on.
    ScopedEnv mOn{"PORT_SEEDED_CUP", "1"};
};

TEST_F(SeededCup, DigitsWrapWithoutCarryAndTheCursorWraps) {
    EXPECT_EQ(Frame(0), 0) << "the closed panel lets the screen have the buttons";
    EXPECT_EQ(Frame(kSeedZ), 1);
    EXPECT_EQ(Shown().shownSeed, 0u) << "no division yet: starts from 0";
    const struct {
        uint32_t repeated;
        uint32_t seed;
        int32_t cursor;
    } steps[] = {
        {kSeedDown, 0xF0000000, 0}, {kSeedUp, 0x00000000, 0}, {kSeedLeft, 0x00000000, 7}, {kSeedUp, 0x00000001, 7},
        {kSeedRight, 0x00000001, 0}, {kSeedDown, 0xF0000001, 0},
    };
    // Cursor 0 is the leftmost digit and 7 the rightmost: down at 0 turns 0 into F without
    // touching the other digits, and left from 0 lands on 7.
    for (const auto& step : steps) {
        EXPECT_EQ(Frame(0, step.repeated), 1);
        const SeedEntryState shown = Shown();
        EXPECT_EQ(shown.shownSeed, step.seed) << std::hex << step.repeated;
        EXPECT_EQ(shown.cursor, step.cursor);
    }
    EXPECT_EQ(Frame(kSeedA), 1);
    const SeedEntryState accepted = Shown();
    EXPECT_EQ(accepted.editing, 0);
    EXPECT_EQ(accepted.noPending, 0);
    EXPECT_EQ(accepted.shownSeed, 0xF0000001u);
    // One cue 1 for opening, six for the steps and 141 for accepting; the first idle frame on the
    // closed panel adds none.
    EXPECT_EQ(sSeedCues, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 141}));

    // Z on the closed panel opens it with the pending seed; Z inside asks for a random one.
    Frame(kSeedZ);
    EXPECT_EQ(Shown().shownSeed, 0xF0000001u);
    Frame(kSeedZ);
    EXPECT_EQ(Shown().noPending, 1);
    Frame(kSeedZ);
    Frame(kSeedB);
    EXPECT_EQ(Shown().editing, 0) << "B leaves";
}

// Seed 00000000 typed is used as typed; every round and side gets its own roll of it.
TEST_F(SeededCup, ATypedZeroSeedRollsFixedTeams) {
    Frame(kSeedZ);
    Frame(kSeedA);
    Enh_SeededCupStartDivision(1);
    EXPECT_EQ(Enh_SeededCupRoll(1234, 0, 0), 0x92CA2F0Eu);
    EXPECT_EQ(Enh_SeededCupRoll(1234, 0, 1), 0x3CD6E3F3u);
    EXPECT_NE(Enh_SeededCupRoll(1234, 1, 0), 0x92CA2F0Eu);
    EXPECT_EQ(Enh_SeededCupRoll(1234, 0, 1), 0x3CD6E3F3u) << "the same every time";
    Enh_PublishSeedEntryState();
    Frame(0);
    EXPECT_EQ(Shown().showLast, 1);

    Enh_SeededCupEndDivision();
    EXPECT_EQ(Enh_SeededCupRoll(1234, 0, 1), 1234u) << "no division: the game's value";
}

TEST_F(SeededCup, WithTheSettingOffTheGameKeepsItsValuesAndNothingIsShown) {
    Frame(kSeedZ);
    Frame(kSeedA);
    Enh_SeededCupStartDivision(1);
    // The division began with the setting on, so the plain 1234 below shows that the setting is
    // looked at on each roll, not just at the start.
    ScopedEnv off("PORT_SEEDED_CUP", "0");
    EXPECT_EQ(Enh_SeededCupRoll(1234, 0, 1), 1234u);
    // Drops the snapshot left by the earlier frames, so that the failed read below can only mean
    // that the frame with the setting off published nothing.
    Port::Enhancements::ResetSnapshotsForTests();
    EXPECT_EQ(Frame(kSeedZ), 0);
    SeedEntryState state{};
    EXPECT_FALSE(Enh_ReadSeedEntry(&state));
    // Another cup's division discards a typed seed.
    ScopedEnv on("PORT_SEEDED_CUP", "1");
    Frame(kSeedZ);
    Frame(kSeedA);
    // Frame types for cup 1, so a division of cup 0 does not match the typed seed.
    Enh_SeededCupStartDivision(0);
    Frame(0);
    EXPECT_EQ(Shown().noPending, 1);
}

TEST_F(SeededCup, TheWindowShowsTheHintThenTheGrowingPanel) {
    KorvaneTest::OverlayCanvasProbe probe;
    const auto drawn = [&] { return probe.Drawn(Port::Enhancements::DrawSeedEntryOverlay); };
    EXPECT_EQ(drawn(), 0) << "nothing published";
    Frame(0);
    const int hint = drawn();
    EXPECT_GT(hint, 0);
    Frame(kSeedZ);
    Frame(0);
    const int growing = drawn();
    EXPECT_GT(growing, 0);
    // The panel opens over several frames; eight idle ones bring it to full size.
    for (int i = 0; i < 8; ++i) {
        Frame(0);
    }
    EXPECT_GT(drawn(), growing) << "fully open: digits, triangles and texts";
}

} // namespace
