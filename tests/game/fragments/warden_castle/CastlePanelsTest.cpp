// The castle's panels over frame counts of the test's own (linear curves): the pool's limits and
// look-ups, the card colours, the manager's unfold, fold and slide-out with their cues, and the
// zero frame counts that end an animation at once.

#include "game/fragments/warden_castle/Castle.h"

#include "game/audio/SoundCues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t>* sCues = nullptr;

class CastlePanels : public ::testing::Test {
  protected:
    CastlePanels() {
        sCues = &mCues;
        Sound_SetCueListenerForTests([](std::int32_t cue) { sCues->push_back(cue); });
        std::memset(&gCastlePanelTimings, 0, sizeof gCastlePanelTimings);
        Castle_ResetPanels();
        const std::int16_t pos[2] = {100, 50};
        const std::int16_t zero[2] = {0, 0};
        Castle_SetPanelLayout(pos, 200, 40, 160, zero, zero, zero, 0, 0);
    }
    ~CastlePanels() override {
        Sound_SetCueListenerForTests(nullptr);
        sCues = nullptr;
        std::memset(&gCastlePanelTimings, 0, sizeof gCastlePanelTimings);
        Castle_ResetPanels();
    }

    static void Timings(std::int16_t n) {
        for (auto& f : gCastlePanelTimings.frames) f = n;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Castle_UpdatePanels();
    }
    // Shown and resting.
    void Show() {
        Castle_ShowPanels();
        Frames(40);
        ASSERT_EQ(Castle_PanelsResting(), 1);
        mCues.clear();
    }

    std::vector<std::int32_t> mCues;
    const std::uint8_t mColour[4] = {10, 240, 100, 200};
};

TEST_F(CastlePanels, APoolOfSixteenFoundInRecordOrder) {
    for (int i = 0; i < CASTLE_PANELS; ++i) Castle_AddMainPanel(i % 2, mColour, i, -1, nullptr);
    EXPECT_EQ(Castle_AllocPanel(), nullptr);
    Castle_AddTrainerCard(0, 1, 0, 0, nullptr);
    EXPECT_EQ(gCastlePanelManager.cardCount, 0) << "no record was free";
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 1), &gCastlePanels[1]);
    EXPECT_EQ(gCastlePanels[1].order, 60);
}

// A card's colour is the name panel's raised by 25 a card from the last, capped at 255.
TEST_F(CastlePanels, CardsBrightenTowardsTheFirst) {
    Castle_AddMainPanel(0, mColour, 3, -1, nullptr);
    Castle_AddTrainerCard(0, 3, 0, 0, nullptr);
    Castle_AddTrainerCard(2, 3, 0, 0, nullptr);
    const CastlePanel* first = Castle_FindPanel(CASTLE_PANEL_CARD, 0);
    const CastlePanel* third = Castle_FindPanel(CASTLE_PANEL_CARD, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::vector<int>(first->colour, first->colour + 4), (std::vector<int>{85, 255, 175, 200}));
    EXPECT_EQ(std::vector<int>(third->colour, third->colour + 4), (std::vector<int>{35, 255, 125, 200}));
    EXPECT_EQ(first->width, 160);
    EXPECT_EQ(third->order, 3);
}

// Unfolding with cards plays the resize cues and 273 and stacks the cards above the name panel;
// with none (a one-trainer leader) only the resize runs and no 273; folding removes them (274).
TEST_F(CastlePanels, UnfoldAndFold) {
    Timings(4);
    for (const int cards : {2, 0}) {
        SCOPED_TRACE(cards);
        Castle_ResetPanels();
        const std::int16_t pos[2] = {100, 50};
        const std::int16_t zero[2] = {0, 0};
        Castle_SetPanelLayout(pos, 200, 40, 160, zero, zero, zero, 0, 0);
        Castle_AddMainPanel(0, mColour, 3, -1, nullptr);
        for (int j = 0; j < cards; ++j) Castle_AddTrainerCard(j, cards, j, j, nullptr);
        Show();
        Castle_UnfoldCards(49, 7);
        Frames(40);
        ASSERT_EQ(Castle_CardsShown(), 1);
        const CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
        EXPECT_EQ(name->width, 160);
        EXPECT_EQ(name->text, 7);
        if (cards == 2) {
            EXPECT_EQ(mCues, (std::vector<std::int32_t>{6, 275, 273}));
            EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_CARD, 0)->y, 50 - 2 * 40);
            EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_CARD, 1)->y, 50 - 40);
        } else {
            EXPECT_EQ(mCues, (std::vector<std::int32_t>{6, 275}));
        }
        mCues.clear();
        Castle_FoldCards();
        Frames(40);
        EXPECT_EQ(Castle_PanelsResting(), 1);
        EXPECT_EQ(name->width, 200);
        EXPECT_EQ(name->text, 3) << "back to its own text";
        EXPECT_EQ(gCastlePanelManager.cardCount, 0);
        EXPECT_EQ(mCues, cards == 2 ? (std::vector<std::int32_t>{4, 274, 272}) : (std::vector<std::int32_t>{4, 272}));
    }
}

TEST_F(CastlePanels, AResizeToTheSameWidthPlaysNoCue) {
    Timings(3);
    Castle_AddMainPanel(0, mColour, 3, -1, nullptr);
    Show();
    CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
    Castle_PanelResize(name, 200);
    EXPECT_EQ(name->state, CASTLE_PANEL_RESIZING);
    Frames(5);
    EXPECT_EQ(name->state, CASTLE_PANEL_RESTING);
    EXPECT_TRUE(mCues.empty());
}

// A panel still moving when the slide-out starts is not caught; the manager waits until it has
// come to rest and been sent out too.
TEST_F(CastlePanels, ASlideOutWaitsForAMovingPanel) {
    Timings(10);
    Castle_AddMainPanel(0, mColour, 3, -1, nullptr);
    Show();
    CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
    const std::int16_t to[2] = {0, 0};
    Castle_PanelMoveTo(name, to);
    Castle_HidePanels(0);
    Frames(5);
    EXPECT_EQ(name->state, CASTLE_PANEL_MOVING);
    Frames(30);
    EXPECT_EQ(name->state, CASTLE_PANEL_HIDDEN);
    EXPECT_EQ(name->offsetX, -640) << "kind 0 leaves to the other side";
    EXPECT_EQ(Castle_PanelsIdle(), 1);
}

// Counts of 0 end every animation at once, and a stagger of 0 sends every card out together.
TEST_F(CastlePanels, ZeroCountsEndAtOnce) {
    gCastlePanelTimings.frames[5] = 0;
    Castle_AddMainPanel(0, mColour, 3, -1, nullptr);
    for (int j = 0; j < 3; ++j) Castle_AddTrainerCard(j, 3, j, j, nullptr);
    Castle_ShowPanels();
    Frames(2);
    EXPECT_EQ(Castle_PanelsResting(), 1);
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    Castle_SetPanelContent(0, blue, 3, 49, 9, 1, nullptr);
    Frames(1);
    const CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
    EXPECT_EQ(name->contentTimer, -1);
    EXPECT_EQ(name->colour[2], 255);
    EXPECT_EQ(name->text, 9);
    for (int j = 0; j < 3; ++j) gCastlePanels[1 + j].state = CASTLE_PANEL_RESTING;
    Castle_HidePanels(1);
    Frames(1);
    EXPECT_EQ(Castle_PanelsIdle(), 0);
    for (const CastlePanel& p : gCastlePanels) {
        if (p.group != CASTLE_PANEL_FREE) {
            EXPECT_EQ(p.state, CASTLE_PANEL_HIDDEN) << p.group << " " << p.id;
        }
    }
    Frames(1);
    EXPECT_EQ(Castle_PanelsIdle(), 1);
}

} // namespace
} // namespace KorvaneTest
