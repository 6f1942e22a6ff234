// The screen elements: finding one, its slides and fades (delays, reversal, hiding at the end, the
// side's ready byte), the place, step, colour, shake and flash commands, and the battle's start.

#include "BattleFixture.h"

#include "game/fragments/battle/BattleElements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace Game::Battle;

// The fixture's records and layouts (kind k at (10 k, 5 k), 40 x 20; slides of 4 frames with the
// easing 100, 60, 30, 10, 0), set up as at the battle's start: every element out and hidden.
class BattleScreen : public BattleTest {
  protected:
    BattleScreen() {
        PrepareSides();
        InitState();
        LayOutElements();
        Element_SetUpAll();
        mLog.clear();
    }

    ScreenElement& Get(std::int32_t kind, std::int32_t side = 0, std::int32_t sub = 0) {
        return *Element_Get(kind, side, sub);
    }

    // The element's x in each of n frames.
    std::vector<int> Xs(ScreenElement& e, int n) {
        std::vector<int> xs;
        for (int i = 0; i < n; ++i) {
            Element_UpdateAll();
            xs.push_back(e.x);
        }
        return xs;
    }
};

TEST_F(BattleScreen, ElementsAreFoundByKindSideAndForTheHalvesBySubIndex) {
    EXPECT_EQ(Element_Get(kElementPanel, 1, 0), &gBattleElements[22 + 1]);
    EXPECT_EQ(Element_Get(kElementPartySmall, 1, 1), &gBattleElements[22 + 16]);
    EXPECT_EQ(Element_Get(kElementMemberHighlight, 0, 1), &gBattleElements[17]);
    EXPECT_EQ(Element_Get(kElementPanel, 0, 1), &gBattleElements[1]) << "other kinds ignore the sub-index";
    // The trainer line is found whatever side it speaks for.
    Element_Command(kElementLine, 0, 0, kSetSide, 1);
    EXPECT_EQ(Element_Get(kElementLine, 0, 0), Element_Get(kElementLine, 1, 0));
    Element_Command(kElementLine, 0, 0, kSetValue, 9);
    EXPECT_EQ(Element_GetValue(kElementLine, 1, 0), 9);

    // A kind the screen does not have: ignored, hidden, 0.
    Element_Command(kElementWipe, 0, 0, kClearFlags, ELEMENT_HIDDEN);
    EXPECT_EQ(Element_Get(kElementWipe, 0, 0), nullptr);
    EXPECT_EQ(Element_IsHidden(kElementWipe, 0, 0), 1);
    EXPECT_EQ(Element_GetValue(kElementWipe, 0, 0), 0);
}

// A panel slides in from its side's edge by the easing table and is shown at the end; the other
// side's comes from the other edge. While it slides it holds its side's ready byte.
TEST_F(BattleScreen, ASlideInFollowsTheEasingFromTheSidesEdge) {
    for (const std::int32_t s : {0, 1}) {
        SCOPED_TRACE(s);
        ScreenElement& panel = Get(kElementPanel, s);
        Element_Command(kElementPanel, s, 0, kSlideIn, 0);
        Element_Command(kElementPanel, s, 0, kSetFlags, ELEMENT_HOLDS_READY);
        const int d = s == 0 ? -1 : 1;
        std::vector<int> ready;
        std::vector<int> xs;
        for (int i = 0; i < 5; ++i) {
            Element_UpdateAll();
            xs.push_back(panel.x);
            ready.push_back(gBattle.input[s].ready);
            EXPECT_EQ(gBattle.input[1 - s].ready, 1);
        }
        EXPECT_EQ(xs, (std::vector<int>{10 + 60 * d, 10 + 30 * d, 10 + 10 * d, 10, 10}));
        EXPECT_EQ(ready, (std::vector<int>{0, 0, 0, 0, 1}));
        EXPECT_EQ(panel.flags & (ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS), 0);
        EXPECT_EQ(panel.running, 0);
    }
}

// A slide-out started while a slide-in runs continues from where the element is, and hides it at
// its end; sliding out an element that is out moves nothing.
TEST_F(BattleScreen, AReversedSlideContinuesFromWhereTheElementIs) {
    ScreenElement& panel = Get(kElementPanel);
    Element_Command(kElementPanel, 0, 0, kSlideIn, 0);
    EXPECT_EQ(Xs(panel, 2), (std::vector<int>{-50, -20}));
    Element_Command(kElementPanel, 0, 0, kSlideOut, 0);
    EXPECT_EQ(panel.framesLeft, 2);
    EXPECT_EQ(Xs(panel, 3), (std::vector<int>{-50, -90, -90}));
    EXPECT_NE(panel.flags & ELEMENT_HIDDEN, 0);
    EXPECT_EQ(panel.flags & ELEMENT_HIDE_AT_END, 0);

    Element_Command(kElementPanel, 0, 0, kSlideOut, 0);
    EXPECT_EQ(Xs(panel, 4), (std::vector<int>{-90, -90, -90, -90}));
    EXPECT_NE(panel.flags & ELEMENT_HIDDEN, 0);
}

// The frames an animation lasts by type: a delay before the slide; the menu types' in-length plus
// one, at most their length; the turn banner's wipe; the frame element's 32.
TEST_F(BattleScreen, TheFramesOfAnAnimationByType) {
    gBattleElementData.menuInFrames = 6;
    gBattleElementData.menuOutFrames = 3;
    gBattleElementData.wipeFrames = 9;
    struct Case {
        std::int32_t kind;
        std::int32_t command;
        std::int32_t delay;
        std::uint8_t frames;
    };
    const Case cases[] = {
        {kElementPanel, kSlideIn, 3, 7},      {kElementMoveInfo2, kSlideOut, 0, 4}, {kElementNotice, kSlideIn, 0, 6},
        {kElementNotice, kSlideOut, 0, 3},    {kElementNotice, kSlideIn, 5, 6},     {kElementTurnBanner, kSlideIn, 2, 11},
        {kElementFrame, kSlideIn, 50, 32},    {kElementReplayMarker, kSlideIn, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Element_SetUpAll();
        Element_Command(c.kind, 0, 0, c.command, c.delay);
        EXPECT_EQ(Get(c.kind).framesLeft, c.frames);
        EXPECT_EQ(Get(c.kind).running, c.command);
    }
    // The delay: the panel waits 3 frames out, then slides.
    Element_SetUpAll();
    ScreenElement& panel = Get(kElementPanel);
    Element_Command(kElementPanel, 0, 0, kSlideIn, 3);
    EXPECT_EQ(Xs(panel, 7), (std::vector<int>{-90, -90, -90, -50, -20, 0, 10}));
}

// The top menu's buttons move up from below and fade in; fading out takes them down again.
TEST_F(BattleScreen, MenuButtonsMoveAlongYAndFade) {
    ScreenElement& button = Get(kElementMovesButton);
    Element_Command(kElementMovesButton, 0, 0, kSlideIn, 0);
    std::vector<int> ys;
    std::vector<int> alphas;
    for (int i = 0; i < 4; ++i) {
        Element_UpdateAll();
        ys.push_back(button.y);
        alphas.push_back(button.colour[3]);
    }
    EXPECT_EQ(ys, (std::vector<int>{20 + 38, 20 + 25, 20 + 13, 20}));
    EXPECT_EQ(alphas, (std::vector<int>{64, 128, 191, 255}));
    Element_Command(kElementMovesButton, 0, 0, kFadeOut, 0);
    Element_UpdateAll();
    EXPECT_EQ(button.y, 20 + 13);
    EXPECT_EQ(button.colour[3], 191);
}

TEST_F(BattleScreen, PlaceStepAndLayoutRows) {
    BattleElementLayout& forced = gBattleElementData.layouts[kElementSubFrame][1];
    forced.x = 77;
    forced.words[3] = 5;
    Element_Command(kElementSubFrame, 0, 0, kResetLayout, 1);
    EXPECT_EQ(Get(kElementSubFrame).x, 77) << "a reset with an argument takes the second row";
    EXPECT_EQ(Get(kElementSubFrame).words[3], 5);
    gBattleElementData.layouts[kElementPanel][2].x = 300;
    Element_Command(kElementPanel, 1, 0, kRefreshLayout, 0);
    EXPECT_EQ(Get(kElementPanel, 1).x, 300) << "side 1's row";
    Element_Command(kElementMovesButton, 0, 0, kRefreshLayout, 0);
    Element_Command(kElementMovesButton, 0, 0, kStepOutward, 0);
    EXPECT_EQ(Get(kElementMovesButton).y, 20 + 50) << "a refresh only moves types 1, 16 and 17";
    Element_Command(kElementPanel, 1, 0, kStepOutward, 0);
    EXPECT_EQ(Get(kElementPanel, 1).x, 400) << "toward side 1's edge";
    Element_Command(kElementPanel, 0, 0, kStepInward, 0);
    EXPECT_EQ(Get(kElementPanel).x, 110);
    // A slide lands where the steps have put the place.
    Element_Command(kElementPanel, 0, 0, kSlideIn, 0);
    EXPECT_EQ(Xs(Get(kElementPanel), 4).back(), 110);
}

TEST_F(BattleScreen, ColoursByTypeControllerAndWarningLevel) {
    BattleElementData& d = gBattleElementData;
    for (std::uint8_t p = 0; p < 4; ++p) {
        d.portColours[p][0] = static_cast<std::uint8_t>(100 + p);
    }
    d.clockColours[2][0] = 202;
    d.typeColours[kElementFace][0] = 18;
    mSetup->sides[1].ports[1] = 3;
    gBattle.input[1].ports[1] = 3;
    Element_Command(kElementPanel, 1, 0, kSetSub, 1);
    Element_Command(kElementPanel, 1, 0, kColour, 0);
    EXPECT_EQ(Get(kElementPanel, 1).colour[0], 103) << "side 1's second controller";
    Element_Command(kElementMessageBox, 0, 0, kSetSub, 2);
    Element_Command(kElementMessageBox, 0, 0, kColour, 0);
    EXPECT_EQ(Get(kElementMessageBox).colour[0], 102) << "the message box takes its port";
    Element_Command(kElementCommandClock, 0, 0, kColour, 2);
    EXPECT_EQ(Get(kElementCommandClock).colour[0], 202);
    Element_Command(kElementFace, 0, 0, kColour, 0);
    EXPECT_EQ(Get(kElementFace).colour[0], 18);
    EXPECT_EQ(Get(kElementFace).colour[3], 255);
}

// A shake moves the panel to either side of its place, less each frame, for at most 7 frames; a
// flash switches to the flash colour while bit 2 of the frames left is set.
TEST_F(BattleScreen, ShakeAndFlash) {
    Element_Command(kElementPanel, 0, 0, kRefreshLayout, 0);
    Element_Command(kElementPanel, 0, 0, kShake, 20);
    EXPECT_EQ(Xs(Get(kElementPanel), 8), (std::vector<int>{16, 5, 14, 7, 12, 9, 10, 10}));

    gBattleElementData.flashColour[0] = 255;
    gBattleElementData.portColours[1][0] = 1;
    Element_Command(kElementPanel, 1, 0, kFlash, 0);
    std::vector<int> colours;
    for (int i = 0; i < 9; ++i) {
        Element_UpdateAll();
        colours.push_back(Get(kElementPanel, 1).colour[0]);
    }
    EXPECT_EQ(colours, (std::vector<int>{1, 255, 255, 255, 255, 1, 1, 1, 1}));
    EXPECT_EQ(Get(kElementPanel, 1).running, 0);
}

// The battle's start stops whatever a battle before left running and hides every element.
TEST_F(BattleScreen, TheStartStopsAndHidesEveryElement) {
    Element_Command(kElementPanel, 0, 0, kSlideIn, 0);
    Element_Command(kElementPanel, 0, 0, kSetFlags, ELEMENT_HOLDS_READY);
    Element_UpdateAll();
    Element_SetUpAll();
    Element_UpdateAll();
    EXPECT_EQ(gBattle.input[0].ready, 1);
    EXPECT_NE(Get(kElementPanel).flags & ELEMENT_HIDDEN, 0);
    EXPECT_EQ(Get(kElementPanel).x, 10);
    for (const ScreenElement& e : gBattleElements) {
        EXPECT_EQ(e.flags & (ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS), ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS);
        EXPECT_EQ(e.framesLeft, 0);
    }
}

} // namespace
} // namespace KorvaneTest
