/*
 * Steps the trainer memory screen frame by frame on a clock the test controls, and checks its
 * buttons, timing, published snapshot and drawing. Each frame puts pad bits in gPadStates,
 * advances the clock and calls Enh_ShowMemoryScreen, which takes the buttons it needs and
 * publishes a snapshot for the window to draw. Trainer keys come from the session and the trainer
 * table, so SetUp installs both before it fills the memory. The session, heap and clock are
 * reached through globals and are undone after a test.
 */
#include "port/enhancements/MemoryScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/OverlayCanvas.h"
#include "port/enhancements/TrainerMemory.h"
#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/CodeAddresses.h"

#include "OverlayCanvasProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

std::vector<int32_t> sMemoryCues;
void RecordMemoryCue(int32_t cue) {
    sMemoryCues.push_back(cue);
}

std::uint64_t sTicks = 0;
// Unlike a real clock this stands still until a test adds ticks, so the opening and the idle limit
// can be hit exactly.
std::uint64_t FakeTicks() {
    return sTicks;
}

// A castle round of three trainers: the first met with its team seen, the second met only, the
// third not met.
class MemoryScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The portraits' message groups are loaded under a heap tag.
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        Port::ResetTrainerMemoryForTests();
        Port::Enhancements::ResetMemoryScreenForTests();
        Port::Enhancements::ResetSnapshotsForTests();
        Port::Enhancements::SetMemoryScreenClockForTests(FakeTicks);
        std::memset(&mSession, 0, sizeof mSession);
        mSession.mode = 0x0600;
        Port::Enhancements::SetTrackerSessionForTests(&mSession);
        // Three different text groups stand for the three trainers of the round.
        const std::uint8_t groups[3] = {1, 2, 3};
        Port::Enhancements::SetMemoryScreenTableForTests(3, groups);
        Sound_SetCueListenerForTests(RecordMemoryCue);
        sMemoryCues.clear();
        sTicks = 0;
        std::memset(gPadStates, 0, sizeof gPadStates);

        TrainerMemoryStore* store = TrainerMemory_Get();
        const TrainerMemoryTeamEntry team[2] = {{25, 50, {33, 45, 0, 0}}, {7, 48, {0}}};
        TrainerMemoryStore_SetTeam(store, Key(0), team, 2);
        // Species 25 holds moves 33 and 45, but 33 alone is noted as used, so the snapshot must
        // hide 45.
        TrainerMemoryStore_NoteMove(store, Key(0), 25, 33);
        TrainerMemoryStore_SetName(store, Key(1), "LYRA");
        // Sets the met flag directly and leaves the team out, which gives a trainer met but
        // without a seen team.
        TrainerMemoryStore_Find(store, Key(1))->flags = 1;
    }
    void TearDown() override {
        Sound_SetCueListenerForTests(nullptr);
        Port::Enhancements::SetTrackerSessionForTests(nullptr);
        Port::Enhancements::ResetMemoryScreenForTests();
        Port::Enhancements::ResetSnapshotsForTests();
        Port::ResetTrainerMemoryForTests();
        // The heap lies in mHeap, which is freed after this, so the allocator must let go of it
        // here.
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::ResetVblobsForTests();
    }

    // Works once the session and the table are set. A failure is reported at this point instead of
    // as an empty team later.
    static TrainerMemoryKey Key(int trainer) {
        TrainerMemoryKey key = 0;
        EXPECT_EQ(Enh_MemoryKeyFor(&key, trainer), 1);
        return key;
    }
    // One frame of the entry choice screen on port 0, 1/60 s of console time later.
    static int32_t Frame(uint16_t pressed = 0, uint16_t repeated = 0) {
        gPadStates[0].pressed = pressed;
        // A new press also counts as a repeat, so navigation that reads the repeated bits reacts
        // in the same frame.
        gPadStates[0].repeated = pressed | repeated;
        sTicks += 781'250;
        return Enh_ShowMemoryScreen(0);
    }
    static MemoryScreenSnapshot Shown() {
        static MemoryScreenSnapshot snapshot;
        EXPECT_TRUE(Enh_ReadMemoryScreen(&snapshot));
        return snapshot;
    }
    // One press and 13 further frames are enough for the content to reach full opacity.
    static void OpenFully() {
        Frame(PAD_BUTTON_C_UP);
        for (int i = 0; i < 13; ++i) {
            Frame();
        }
    }

    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(256 * 1024);
    TempDir mDir;
    ScopedEnv mFlash{"PORT_FLASH_FILE", (mDir / "game.flash").string()};
    ScopedEnv mOn{"PORT_TRAINER_MEMORY", "1"};
    MatchSession mSession{};
};

// While open or moving, the screen clears the pad bits so the entry choice screen below does not
// react as well. While closed it leaves them, except for the C button that opens it.
TEST_F(MemoryScreen, AC_ButtonOpensItAndItKeepsTheButtonsFromTheScreen) {
    EXPECT_EQ(Frame(PAD_BUTTON_A), 0) << "closed: the screen's own buttons";
    EXPECT_EQ(gPadStates[0].pressed, PAD_BUTTON_A);
    EXPECT_EQ(Frame(PAD_BUTTON_C_LEFT), 1);
    EXPECT_EQ(gPadStates[0].pressed, 0) << "cleared";
    EXPECT_EQ(Frame(PAD_BUTTON_B), 1) << "B while opening does nothing but is taken";
    EXPECT_EQ(Shown().open, 1);
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(Shown().contentAlpha, 1.0f);
    // The selection wraps over three trainers: up from 0 gives 2, down from there gives 0, and
    // down again 1.
    const struct {
        uint16_t repeated;
        int32_t selected;
    } moves[] = {{PAD_BUTTON_C_UP, 2}, {PAD_BUTTON_D_DOWN, 0}, {PAD_BUTTON_C_DOWN, 1}};
    for (const auto& m : moves) {
        Frame(0, m.repeated);
        EXPECT_EQ(Shown().selected, m.selected) << std::hex << m.repeated;
    }
    // B starts the closing, and the C button two frames later must turn it round before it ends.
    Frame(PAD_BUTTON_B);
    Frame();
    Frame(PAD_BUTTON_C_RIGHT);
    EXPECT_EQ(gPadStates[0].pressed, 0);
    for (int i = 0; i < 13; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(Shown().contentAlpha, 1.0f) << "a C button while closing opens it again";
    // Cue 2 for opening, 1 for each of the three moves, 3 for closing and 2 for opening again. The
    // B pressed during the opening made no sound.
    EXPECT_EQ(sMemoryCues, (std::vector<int32_t>{2, 1, 1, 1, 3, 2}));
}

TEST_F(MemoryScreen, TheSnapshotShowsWhatWasLearned) {
    OpenFully();
    MemoryScreenSnapshot s = Shown();
    EXPECT_EQ(s.trainerCount, 3);
    EXPECT_EQ(std::vector<int>(s.trainerMet, s.trainerMet + 3), (std::vector<int>{1, 1, 0}));
    EXPECT_STREQ(s.trainerNames[2], "") << "a trainer not met has no name";
    ASSERT_EQ(s.teamCount, 2);
    EXPECT_EQ(s.team[0].species, 25);
    EXPECT_EQ(s.team[0].level, 50);
    EXPECT_STRNE(s.team[0].moveNames[0], "-") << "seen";
    EXPECT_STREQ(s.team[0].moveNames[1], "-") << "held but not seen";
    EXPECT_STREQ(s.team[0].moveNames[2], "") << "an empty slot";
    // A held move that was not seen hides its type too: 18 goes with the name "-".
    EXPECT_EQ(s.team[0].moveTypes[1], 18);
    EXPECT_EQ(s.team[0].iconId, -1) << "no icon archives";

    Frame(0, PAD_BUTTON_D_DOWN);
    s = Shown();
    EXPECT_STREQ(s.trainerNames[1], "LYRA");
    EXPECT_EQ(s.teamCount, 0) << "met, team not seen";
}

// Twelve frames of 781,250 ticks are 9,375,000, a fifth of a second; one tick more passes the
// limit. Frame is not used for the last call, as it would add its own ticks.
TEST_F(MemoryScreen, LeavingTheScreenForMoreThanAFifthOfASecondStartsAgain) {
    OpenFully();
    Frame(0, PAD_BUTTON_D_DOWN);
    sTicks += 9'375'001;
    Enh_ShowMemoryScreen(0);
    const MemoryScreenSnapshot s = Shown();
    EXPECT_EQ(s.open, 0);
    EXPECT_EQ(s.selected, 0);
}

TEST_F(MemoryScreen, OffOrABadPortPublishesNothing) {
    for (const int32_t port : {4, -1}) {
        EXPECT_EQ(Enh_ShowMemoryScreen(port), 0);
    }
    // Overrides the fixture's variable for the rest of the test. With the memory off, even the
    // opening button is not taken.
    ScopedEnv off("PORT_TRAINER_MEMORY", "0");
    gPadStates[0].pressed = PAD_BUTTON_C_UP;
    EXPECT_EQ(Enh_ShowMemoryScreen(0), 0);
    MemoryScreenSnapshot s{};
    // Neither the bad ports nor the switched-off call left a snapshot behind.
    EXPECT_FALSE(Enh_ReadMemoryScreen(&s));
}

TEST(MemoryScreenPictures, PortraitsAreConvertedAndBadHeadersRefused) {
    // 4 x 2: row 0 red, green, blue, white; row 1 the same texels, stored in swapped pairs.
    const std::uint8_t texels[16] = {0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F, 0xFF, 0xFF,
                                     0x00, 0x3F, 0xFF, 0xFF, 0xF8, 0x01, 0x07, 0xC1};
    std::vector<std::uint8_t> rgba;
    // Texels are 16 bits, high byte first, with 5 bits a colour and 1 for alpha: 0xF801 has 31 in
    // red and alpha set, which widens to 255, 0, 0, 255.
    ASSERT_TRUE(MemoryScreen_ConvertPicture(texels, sizeof texels, 4, 2, true, rgba));
    const std::vector<std::uint8_t> row0(rgba.begin(), rgba.begin() + 16);
    const std::vector<std::uint8_t> row1(rgba.begin() + 16, rgba.end());
    EXPECT_EQ(row0, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(row1, row0) << "odd rows read x XOR 2";
    ASSERT_TRUE(MemoryScreen_ConvertPicture(texels, sizeof texels, 4, 2, false, rgba));
    // Read straight, row 1 begins with the stored blue texel, so its red byte is 0.
    EXPECT_EQ(rgba[16], 0) << "icons are not interleaved";

    // No width, a width over 64, a height over 64, and a size one byte short of the 64 * 64 * 2 =
    // 8192 needed. The second and third have enough bytes, so the dimension alone refuses them.
    const struct {
        int32_t width, height;
        std::size_t size;
    } refused[] = {{0, 2, 16}, {65, 1, 200}, {4, 65, 8192}, {64, 64, 8191}};
    for (const auto& r : refused) {
        // texels holds 16 bytes, less than three of the sizes claim, so the refusal has to come
        // before a texel is read.
        EXPECT_FALSE(MemoryScreen_ConvertPicture(texels, r.size, r.width, r.height, true, rgba))
            << r.width << "x" << r.height;
    }
}

TEST_F(MemoryScreen, TheWindowDrawsTheHintOrThePanel) {
    KorvaneTest::OverlayCanvasProbe probe;
    const auto drawn = [&] { return probe.Drawn(Port::Enhancements::DrawMemoryScreenOverlay); };
    // No frame has run yet, so there is no snapshot to draw.
    EXPECT_EQ(drawn(), 0);
    Frame();
    const int hint = drawn();
    // The closed screen draws a small hint, whose count is the measure for the open panel below.
    EXPECT_GT(hint, 0);
    OpenFully();
    EXPECT_GT(drawn(), hint * 4) << "the list, the team and its moves";
    EXPECT_FLOAT_EQ(probe.Canvas.alpha, 1.0f);
}

} // namespace
