// The evolution panel run frame by frame with the real Lab library over a fake model view and a
// scripted Cartlink: the state sequences of learning, replacing and giving up a move, evolving and
// cancelling, the timings by video rate and the target's
// first animation from its model entry.

#include "../lab_library/LabFixture.h"

#include "game/core/GameMath.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace KorvaneTest {
namespace {

// A test opens the panel for one kind of event and then steps it through the widget update,
// waiting for a numbered state, pressing a button there and checking which state follows. The
// panel reaches the model only through a table of functions, whose fakes here record the calls and
// hand out whatever entry and picture the test has stored. Its changes land in the fixture's own
// creature record, and closing it runs a callback that counts. The creature lists are global
// pointers into the fixture's storage, so they are cleared before that storage goes.
constexpr std::uint16_t kPanelA = 0x8000;
constexpr std::uint16_t kPanelB = 0x4000;
constexpr std::uint16_t kPanelDown = 0x0400;

std::vector<std::uint8_t> sPanelEntry;
std::vector<std::int32_t> sPanelAnimations;
std::int32_t sPanelShown;
std::vector<std::uint16_t> sPanelPicture;

// The picture and the entry are served from the vectors above, and an empty vector stands for data
// that is absent: the function then returns null. The entry's size is written in either case.
const EvoView kFakeView{
    [](const MonRecord*) { ++sPanelShown; },
    []() -> void* { return sPanelPicture.empty() ? nullptr : sPanelPicture.data(); },
    [](std::int32_t n) { sPanelAnimations.push_back(n); },
    []() { return 1; },
    [](std::int32_t) {},
    [](std::uint32_t, std::uint32_t* size) -> const std::uint8_t* {
        *size = static_cast<std::uint32_t>(sPanelEntry.size());
        return sPanelEntry.empty() ? nullptr : sPanelEntry.data();
    },
};

// Answers with game 5, while the second function returns 1 and leaves its output unwritten, as a
// clock that cannot be read.
const EvoCartlink kPanelCartlink{
    [](std::int32_t) { return 5; },
    [](std::int32_t, std::uint8_t*) { return 1; },
};

std::int32_t sPanelFinished;

class EvolutionPanel : public LabTest {
  protected:
    EvolutionPanel() {
        UseText();
        LabLib_InitWidgets();
        Evo_SetCartlinkForTests(&kPanelCartlink);
        EvoPanel_SetViewForTests(&kFakeView);
        gLabCartridgeCard.gameId = 5;
        sPanelEntry.clear();
        sPanelAnimations.clear();
        sPanelShown = 0;
        sPanelPicture.clear();
        sPanelFinished = 0;
        mMon.species = 10;
        mMon.level = 20;
        mMon.moves[0] = 1;
    }
    // A panel that a test left open is freed while the fake view is still installed. The species
    // lines are emptied here because they point into mLists, which is destroyed right after this
    // body.
    ~EvolutionPanel() override {
        if (gEvoPanel != nullptr) {
            EvoPanel_Free();
        }
        EvoPanel_SetViewForTests(nullptr);
        Evo_SetCartlinkForTests(nullptr);
        gSpeciesLines[10] = SpeciesLines{};
        gSpeciesLines[11] = SpeciesLines{};
        gLabCartridgeCard = LabCartridgeCard{};
    }
    // Evolutions come in groups of method, parameter and species, level-up moves in groups of
    // level, move and edition bits; the 0 added to each ends the list. The deque matters: adding
    // the second list would invalidate the reference to the first if this were a vector.
    void Lists(std::int32_t species, std::vector<std::uint8_t> evolutions,
               std::vector<std::uint8_t> levelUp) {
        auto& e = mLists.emplace_back(std::move(evolutions));
        e.push_back(0);
        auto& l = mLists.emplace_back(std::move(levelUp));
        l.push_back(0);
        gSpeciesLines[species].evolutions = e.data();
        gSpeciesLines[species].levelUpMoves = l.data();
    }
    // Kind 0 is an exchange, 1 a level up and 2 an item. Each call initialises a new panel, so a
    // test that opens twice frees the first one in between.
    void Open(std::uint32_t kind) {
        // A panel freed before leaves its window behind.
        LabLib_InitWidgets();
        EvoPanel_Init();
        ASSERT_NE(gEvoPanel, nullptr);
        EvoPanel_Open(
            kind, &mMon, 0, 0, LabLib_NoOp, LabLib_NoOp, [] { ++sPanelFinished; }, 0);
    }
    // The buttons replace those of the frame before, so a plain call also lets go of what was
    // held.
    static void Frame(std::uint16_t buttons = 0) {
        Hold(buttons);
        LabLib_UpdateWidgets();
    }
    // Frames without buttons until the panel is in the state (false after the limit).
    static bool RunTo(std::uint32_t state, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (gEvoPanel->state == state) {
                return true;
            }
            Frame();
        }
        // Checks once more, because the last frame of the loop may have reached the state.
        return gEvoPanel->state == state;
    }
    // Presses the button once the panel waits for input in the state.
    static void Press(std::uint32_t state, std::uint16_t button) {
        ASSERT_TRUE(RunTo(state)) << "state " << gEvoPanel->state << " instead of " << state;
        // Past the state's own wait and any box's opening.
        for (int i = 0; i < 70; ++i) {
            Frame();
        }
        // The state must still be the same after the wait; otherwise the button would go to
        // another one.
        ASSERT_EQ(gEvoPanel->state, state);
        Frame(button);
        // A frame without buttons releases the press, so the next one counts as new.
        Frame();
    }

    MonRecord mMon{};
    std::deque<std::vector<std::uint8_t>> mLists;
};

TEST_F(EvolutionPanel, TimingsFollowTheVideoRate) {
    struct Case {
        std::int32_t fps;
        std::int16_t morph, firstLeg, pause;
        std::uint16_t phase;
    };
    // The lengths are the same in seconds at both rates: 10 for the morph, 1 for the first leg and
    // 5 for the pause. The phase speed goes the other way, 4096 * 60 / 50 = 4915 rounded down, to
    // keep the wave's pace with fewer frames.
    for (const Case c : {Case{60, 600, 60, 300, 4096}, Case{50, 500, 50, 250, 4915}}) {
        Video_SetFramesPerSecondForTests(c.fps);
        EvoPanel_Init();
        EXPECT_EQ(gEvoPanel->morphFrames, c.morph);
        EXPECT_EQ(gEvoPanel->firstLeg, c.firstLeg);
        EXPECT_EQ(gEvoPanel->pauseFrames, c.pause);
        EXPECT_EQ(gEvoPanel->glowFrames, c.firstLeg);
        EXPECT_EQ(gEvoPanel->phaseSpeed, c.phase);
        EvoPanel_Free();
    }
}

TEST_F(EvolutionPanel, TargetAnimationOnlyFromALongEnoughModelEntry) {
    Lists(10, {1, 20, 11}, {});
    EvoPanel_Init();
    struct Case {
        std::size_t size;
        std::uint8_t want;
    };
    // 5041 bytes is the shortest entry that yields an animation; one byte less gives 0, as does a
    // missing entry.
    for (const Case c : {Case{5041, 7}, Case{5040, 0}, Case{0, 0}}) {
        // Every byte is 7, so this tests the length limit and not which byte is read.
        sPanelEntry.assign(c.size, 7);
        gEvoPanel->target = 0;
        gEvoPanel->targetAnim = 0;
        Evo_FindTarget(1, &mMon, 0);
        EXPECT_EQ(gEvoPanel->target, 11);
        EXPECT_EQ(gEvoPanel->targetAnim, c.want) << "entry of " << c.size << " bytes";
    }
    // An item kind that does not apply keeps the target found before.
    Evo_FindTarget(2, &mMon, 0);
    EXPECT_EQ(gEvoPanel->target, 11);
}

TEST_F(EvolutionPanel, LevelUpTeachesThenEvolvesThenOffersTheNewSpeciesMove) {
    Lists(10, {1, 20, 11}, {20, 2, 0x0F});
    Lists(11, {}, {20, 3, 0x0F});
    // Puts the experience at species 11's own threshold for level 20, so that the level expected
    // after the evolution is still 20.
    mMon.experience = Mon_ExpForLevel(11, 20);
    Open(1);
    // Only one move is known, so the new one goes straight to the learned message. With four known
    // the panel starts at state 7 instead.
    EXPECT_EQ(gEvoPanel->next, 6u);
    SetMessage(69, 10, "A");
    ASSERT_TRUE(RunTo(6));
    EXPECT_EQ(mMon.moves[1], 2) << "taught on entering the learned message";
    Frame();
    Mark();
    LabLib_DrawWidgets();
    EXPECT_FALSE(Written().empty()) << "the lower panel and its message";
    Press(6, kPanelA);
    ASSERT_TRUE(RunTo(2)) << "no move left: the evolution starts";
    Press(2, kPanelA);
    ASSERT_TRUE(RunTo(4));
    Frame();
    EXPECT_EQ(mMon.species, 11);
    EXPECT_EQ(mMon.level, 20);
    // Both flags must be set; a test for a nonzero result would pass with either one.
    EXPECT_EQ(gEvoPanel->flags & (EVO_EVOLVED | EVO_ANIM_ENDED), EVO_EVOLVED | EVO_ANIM_ENDED);
    EXPECT_EQ(gEvoPanel->moveToLearn, 3);
    Press(4, kPanelA);
    ASSERT_TRUE(RunTo(6));
    // The third slot, as the first two hold the old move and the one taught before the evolution.
    EXPECT_EQ(mMon.moves[2], 3);
    Press(6, kPanelA);
    EXPECT_EQ(sPanelFinished, 1);
}

TEST_F(EvolutionPanel, OnlyALevelUpCanBeCancelledAndTheMorphRunsBack) {
    Lists(10, {1, 20, 11}, {});
    Open(1);
    Press(2, kPanelB);
    EXPECT_EQ(gEvoPanel->state, 1u);
    // The timer normally counts down during the morph; a step of -1 turns it round, so it now
    // climbs.
    EXPECT_EQ(gEvoPanel->step, -1);
    std::int16_t highest = 0;
    while (gEvoPanel->state == 1) {
        // Read before each frame, so the last value seen still belongs to the morph.
        highest = std::max(highest, gEvoPanel->timer);
        Frame();
    }
    EXPECT_EQ(gEvoPanel->state, 4u);
    EXPECT_EQ(highest, gEvoPanel->morphFrames - 1) << "climbs back to the start";
    EXPECT_NE(gEvoPanel->flags & EVO_CANCELLED, 0);
    EXPECT_EQ(mMon.species, 10);
    Press(4, kPanelB);
    EXPECT_EQ(sPanelFinished, 1);
    // The panel is freed here because opening the next one initialises it anew.
    EvoPanel_Free();

    // Species 30 has its target, 31, in the item kind's own table, so it needs no evolution list.
    mMon.species = 30;
    Open(2);
    EXPECT_EQ(gEvoPanel->target, 31);
    Press(2, kPanelB);
    EXPECT_EQ(gEvoPanel->state, 2u) << "an item evolution ignores B";
    ASSERT_TRUE(RunTo(4));
    EXPECT_EQ(mMon.species, 31);
}

TEST_F(EvolutionPanel, ReplacingAMoveAndGivingUp) {
    std::memcpy(mMon.moves, "\x01\x02\x03\x04", 4);
    Lists(10, {}, {20, 9, 0x0F});
    Open(1);
    EXPECT_EQ(gEvoPanel->next, 7u);
    Press(7, kPanelA);
    Press(8, kPanelA);
    Press(9, kPanelA);
    ASSERT_TRUE(RunTo(13));
    // The empty frames between the two presses make them count separately, which moves the choice
    // from slot 0 to slot 2.
    Frame(kPanelDown);
    Frame();
    Frame(kPanelDown);
    Frame();
    Frame(kPanelA);
    ASSERT_TRUE(RunTo(14));
    EXPECT_EQ(gLabPcMoveIndex, 2);
    Press(14, kPanelA);
    ASSERT_TRUE(RunTo(6));
    EXPECT_EQ(mMon.moves[2], 9);
    EvoPanel_Free();

    // The first half replaced move 3 with 9, so the four moves are put back before giving up is
    // tried.
    std::memcpy(mMon.moves, "\x01\x02\x03\x04", 4);
    Open(1);
    Press(7, kPanelA);
    Press(8, kPanelA);
    Press(9, kPanelB);
    Press(11, kPanelA);
    ASSERT_TRUE(RunTo(10));
    EXPECT_EQ(0, std::memcmp(mMon.moves, "\x01\x02\x03\x04", 4)) << "giving up leaves the moves";
    Press(10, kPanelA);
    // The first half stopped at the learned message without closing, so this one count belongs to
    // the second panel.
    EXPECT_EQ(sPanelFinished, 1);
}

TEST_F(EvolutionPanel, MorphDrawsWavingRowsTowardsWhite) {
    sPanelPicture.assign(208 * 141, 0x1234);
    // The waves are read from this shared table, which the test fills with one full turn in 4096
    // steps and zeroes again at the end.
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 4096));
    }
    mMon.species = 30;
    Open(2);
    ASSERT_TRUE(RunTo(1));
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    ASSERT_EQ(gEvoPanel->state, 1u);
    Mark();
    EvoPanel_Draw();
    const std::vector<DisplayCommand> written = Written();
    const std::vector<DisplayCommand> prim = OfOp(written, 0xFA);
    ASSERT_FALSE(prim.empty());
    // White grows as the timer runs down from 600: at 570 it is 30 * 255 / 600 = 12 rounded down.
    // The same value goes into red, green and blue, with full alpha.
    const auto w = static_cast<std::uint32_t>((600 - gEvoPanel->timer) * 255 / 600);
    EXPECT_EQ(prim.back().w1 & 0xFFFFFFFFu, w << 24 | w << 16 | w << 8 | 0xFF);
    // The picture's rows come last, after the panels.
    std::vector<TexRect> rows = TexRects(written);
    ASSERT_GE(rows.size(), 141u);
    rows.erase(rows.begin(), rows.end() - 141);
    // The 141 strips have 140 gaps between them, and each must equal the first on average,
    // whatever scale the picture is drawn at.
    EXPECT_EQ(rows.back().y0 - rows.front().y0, 140 * (rows[1].y0 - rows[0].y0)) << "one strip per row";
    std::vector<int> lefts;
    for (const TexRect& r : rows) {
        lefts.push_back(r.x0);
    }
    EXPECT_NE(*std::min_element(lefts.begin(), lefts.end()), *std::max_element(lefts.begin(), lefts.end()))
        << "the rows wave";
    std::memset(gSineTable, 0, sizeof gSineTable);
}

TEST_F(EvolutionPanel, ExchangeArrivalWithoutTargetShowsTheArrival) {
    Open(0);
    EXPECT_EQ(gEvoPanel->target, 0);
    EXPECT_EQ(gEvoPanel->ox, -26);
    ASSERT_TRUE(RunTo(5));
    // Drops the cues made so far, so that the one found below must come from closing the panel.
    TakeCues();
    Press(5, kPanelA);
    EXPECT_EQ(sPanelFinished, 1);
    const std::vector<std::int32_t> cues = TakeCues();
    EXPECT_NE(std::find(cues.begin(), cues.end(), 2), cues.end()) << "the exchange screen's cue";
}

} // namespace
} // namespace KorvaneTest
