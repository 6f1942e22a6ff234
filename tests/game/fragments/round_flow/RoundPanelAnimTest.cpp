// The round screen's panels animated frame by frame, with the cues they play: the slide in and the
// message box's growth, the arrival flash, the page's uncovering, the move and the slide out to
// either side, and the emblem's flight into its slot.

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Kept outside the fixture because the listener is a lambda without captures and can reach only
// static data. The fixture's constructor empties the list for each test.
std::vector<std::int32_t> sAnimCues;
std::int32_t sAnimMargin;

// Animates single panels directly, without a ROM or a running round flow. The global screen points
// at this fixture's state and record, so the destructor resets the round globals and removes the
// cue listener and any application a test installed.
class RoundPanelAnim : public ::testing::Test {
  protected:
    RoundPanelAnim() {
        Round_ResetForTests();
        sAnimCues.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { sAnimCues.push_back(cue); });
        mBlock.modeCode = 0;
        mState.block = &mBlock;
        gRoundScreen.state = &mState;
    }
    ~RoundPanelAnim() override {
        Sound_SetCueListenerForTests(nullptr);
        Game_InstallApplication(nullptr);
        Round_ResetForTests();
    }

    // The installed callback reads sAnimMargin when it is called, so a second call changes the
    // margin although the application object is built only once. Both are static because they must
    // outlast this function.
    static void Margin(std::int32_t pixels) {
        sAnimMargin = pixels;
        static GameApplication app{};
        app.Port_WideMarginPixels = [] { return sAnimMargin; };
        Game_InstallApplication(&app);
    }

    // A panel at rest, with no offset, no blend and no layout slot; tests change single fields
    // from here.
    static RoundPanel Shown(std::int32_t type, std::int32_t index = 0) {
        RoundPanel panel{};
        panel.type = static_cast<std::int16_t>(type);
        panel.index = static_cast<std::int16_t>(index);
        panel.life = ROUND_LIFE_SHOWN;
        panel.layoutSlot = -1;
        return panel;
    }

    // Steps the panel n times without looking at the frames between.
    static void Frames(RoundPanel& panel, int n) {
        for (int i = 0; i < n; ++i) {
            RoundPanel_Animate(&panel);
        }
    }

    RoundRecord mBlock{};
    RoundState mState{};
};

TEST_F(RoundPanelAnim, EachTypeLeavesToItsSideByTheWholeWidthAndTheMargins) {
    // Only whether the state has a table matters to these cases, so four zero bytes stand behind
    // the pointer.
    std::uint8_t tableBytes[4] = {};
    // The expected side depends on more than the type. A type 1 panel in slot 1 goes right, but
    // left once it has a current position; type 3 goes right from slot 3 and left from slot 2.
    // Type 6 with index 1 goes right without a table, left with one, and right again when the
    // panels leave together.
    struct Case {
        int type, index, slot, current, kind;
        bool table, together;
        bool right;
    } const cases[] = {
        {1, 0, 1, -1, 0, false, false, true},  {1, 0, 1, 2, 0, false, false, false}, {1, 1, 2, -1, 0, false, false, false},
        {1, 0, -1, -1, 1, false, false, false}, {2, 0, 1, -1, 0, false, false, true}, {2, 0, 1, -1, 1, false, false, false},
        {3, 0, 3, -1, 0, false, false, true},  {3, 0, 2, -1, 0, false, false, false}, {4, 1, -1, -1, 0, false, false, true},
        {4, 0, -1, -1, 0, false, false, false}, {5, 0, -1, -1, 0, true, false, true}, {9, 0, -1, -1, 1, true, false, true},
        {6, 1, -1, -1, 1, false, false, true}, {6, 1, -1, -1, 1, true, false, false}, {6, 1, -1, -1, 1, true, true, true},
        {6, 0, -1, -1, 1, false, false, false}, {7, 1, -1, -1, 1, true, false, true}, {8, 0, -1, -1, 1, true, false, false},
        {10, 0, -1, -1, 1, true, false, false}, {11, 0, -1, -1, 1, true, false, false},
    };
    for (const std::int32_t margin : {54, 0}) {
        Margin(margin);
        // The screen's 640 pixels plus four times the margin: 640 + 4 x 54 = 856. Without a margin
        // it is the bare width.
        const int distance = margin != 0 ? 856 : 640;
        for (const Case& c : cases) {
            gRoundScreen.kind = static_cast<std::uint16_t>(c.kind);
            gRoundScreen.flags = c.together ? ROUND_FLAG_LEAVE_TOGETHER : 0;
            mState.table = c.table ? reinterpret_cast<RoundTable*>(tableBytes) : nullptr;
            RoundPanel panel = Shown(c.type, c.index);
            panel.layoutSlot = static_cast<std::int16_t>(c.slot);
            panel.part.page.currentPosition = static_cast<std::int16_t>(c.current);
            RoundPanel_StartLeave(&panel);
            EXPECT_EQ(panel.life, ROUND_LIFE_LEAVING);
            EXPECT_EQ(panel.offsetDx, c.right ? distance : -distance) << "type " << c.type << " index " << c.index
                                                                       << " slot " << c.slot;
            EXPECT_EQ(panel.offsetDy, 0);
        }
    }
    // Another type leaves along the offset it has, or stays.
    RoundPanel odd = Shown(12);
    RoundPanel_StartLeave(&odd);
    // With both offsets at 0 there is no way out to take, so the panel stays shown until an offset
    // is set.
    EXPECT_EQ(odd.life, ROUND_LIFE_SHOWN);
    odd.offsetDy = 30;
    RoundPanel_StartLeave(&odd);
    EXPECT_EQ(odd.life, ROUND_LIFE_LEAVING);
    EXPECT_EQ(odd.offsetDy, 30);
}

TEST_F(RoundPanelAnim, ALeavingPanelSlidesOutAndHides) {
    Margin(54);
    // Four frames split 856 into steps of 214.
    gRoundLeaveFrames = 4;
    RoundPanel panel = Shown(ROUND_PANEL_MESSAGE);
    // A leftover highlight, there to prove that hiding the panel clears it.
    panel.blend = 90;
    RoundPanel_StartLeave(&panel);
    std::vector<int> dx;
    for (int i = 0; i < 4; ++i) {
        RoundPanel_Animate(&panel);
        dx.push_back(panel.dx);
    }
    // The fourth frame does not report 856: on it the panel hides and its displacement goes back
    // to 0, ready for the next use.
    EXPECT_EQ(dx, (std::vector<int>{214, 428, 642, 0}));
    EXPECT_EQ(panel.life, ROUND_LIFE_HIDDEN);
    EXPECT_EQ(panel.blend, 0);

    // Null, and panels in the wrong state, are left alone.
    RoundPanel_StartLeave(nullptr);
    RoundPanel_Show(nullptr);
    RoundPanel_StartMove(nullptr, 0);
    RoundPanel_ShowGrowing(nullptr, 0, 0, 0);
    // The panel is hidden by now, and leaving or moving starts only from the shown state. The
    // calls must not bring it back to life.
    RoundPanel_StartLeave(&panel);
    RoundPanel_StartMove(&panel, 0);
    EXPECT_EQ(panel.life, ROUND_LIFE_HIDDEN);
    RoundPanel shown = Shown(ROUND_PANEL_TEAM);
    RoundPanel_Show(&shown);
    // The reverse case: a panel already shown does not start its entrance again, so no cue is
    // played either.
    RoundPanel_ShowGrowing(&shown, 1, 2, 3);
    EXPECT_EQ(shown.life, ROUND_LIFE_SHOWN);
    EXPECT_TRUE(sAnimCues.empty());
}

TEST_F(RoundPanelAnim, PanelsSlideInForEightFramesAndTheMessageBoxGrows) {
    RoundPanel team = Shown(ROUND_PANEL_TEAM);
    team.life = ROUND_LIFE_HIDDEN;
    // The slide starts a whole screen height above the resting place, and eight frames take it
    // down by 480 / 8 = 60 each.
    team.offsetDy = -480;
    RoundPanel_Show(&team);
    std::vector<int> dy;
    for (int i = 0; i < 8; ++i) {
        RoundPanel_Animate(&team);
        dy.push_back(team.dy);
    }
    // The first frame still draws the full offset, so the eighth stands at -60 and it takes a
    // ninth to land.
    EXPECT_EQ(dy, (std::vector<int>{-480, -420, -360, -300, -240, -180, -120, -60}));
    EXPECT_TRUE(sAnimCues.empty());
    RoundPanel_Animate(&team);
    EXPECT_EQ(team.life, ROUND_LIFE_SHOWN);
    EXPECT_EQ(team.dy, 0);
    // The arrival cue comes on the landing frame, not when the slide starts.
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{102}));

    RoundPanel page{};
    page.type = ROUND_PANEL_PAGE;
    RoundPanel_Show(&page);
    Frames(page, 9);
    // The negative count is a delay: the page has to count up from -8 before its first cover
    // starts to fade.
    EXPECT_EQ(page.stepFrames, -8) << "a page stands a little longer before it uncovers";

    sAnimCues.clear();
    RoundPanel box{};
    box.type = ROUND_PANEL_MESSAGE;
    // The first four numbers are the narrow and full widths, 128 and 228, and the low and full
    // heights, 16 and 56.
    box.part.message = RoundMessagePart{128, 228, 16, 56, 16, 24, 0, nullptr};
    // The box goes from x 100 to x 200 at a fixed y of 300. Unlike a sliding panel it plays its
    // cue at once, before the first frame.
    RoundPanel_ShowGrowing(&box, 100, 200, 300);
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{109}));
    struct Size {
        int x, width, height;
        bool operator==(const Size&) const = default;
    };
    std::vector<Size> sizes;
    for (int i = 0; i < 8; ++i) {
        RoundPanel_Animate(&box);
        sizes.push_back({box.x, box.width, box.height});
        EXPECT_EQ(box.y, 300);
    }
    // Growth has two halves of four frames. First x and width move together by 100 / 4 = 25 a
    // frame at the low height, then the height grows by (56 - 16) / 4 = 10 with x and width at
    // rest. As in the slide, the first frame shows the start values and the ninth the final ones.
    EXPECT_EQ(sizes, (std::vector<Size>{{100, 128, 16}, {125, 153, 16}, {150, 178, 16}, {175, 203, 16}, {200, 228, 16},
                                        {200, 228, 26}, {200, 228, 36}, {200, 228, 46}}));
    RoundPanel_Animate(&box);
    EXPECT_EQ(box.life, ROUND_LIFE_SHOWN);
    EXPECT_EQ(box.height, 56);
    // The text fades in only after the box has its full size, and is opaque within these seven
    // frames.
    Frames(box, 7);
    EXPECT_EQ(box.part.message.textAlpha, 255);
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{109})) << "no arrival cue for the box";
}

// The blend rises by 255 / 5 = 51 for five frames, then falls by 255 / 15 = 17 for fifteen. Frame
// 19 therefore shows 17 and frame 20 shows 0.
TEST_F(RoundPanelAnim, TheArrivalFlashPeaksOnItsFifthFrameAndEndsOnItsTwentieth) {
    RoundPanel panel = Shown(ROUND_PANEL_RECORD);
    panel.flags = ROUND_PANEL_FLASH | ROUND_PANEL_SERIES;
    std::vector<int> blend;
    for (int i = 0; i < 21; ++i) {
        RoundPanel_Animate(&panel);
        blend.push_back(panel.blend);
    }
    EXPECT_EQ(std::vector<int>(blend.begin(), blend.begin() + 6), (std::vector<int>{51, 102, 153, 204, 255, 238}));
    EXPECT_EQ(blend[18], 17);
    EXPECT_EQ(blend[19], 0);
    EXPECT_EQ(blend[20], 0);
    // The end of the flash clears its own flag only; the other flag on the panel must survive.
    EXPECT_EQ(panel.flags, ROUND_PANEL_SERIES);
}

TEST_F(RoundPanelAnim, APageUncoversItsRoundsOneByOneWithTheOpponentsOwnCue) {
    RoundPanel page = Shown(ROUND_PANEL_PAGE, 0);
    // Starts the page as its arrival would leave it, with the delay still to run.
    page.stepFrames = -8;
    RoundPagePart& part = page.part.page;
    part.reveal = 1;
    part.entries = 3;
    // Two of the three entries are to be uncovered, and position 1, the second of them, is the
    // current opponent.
    part.toReveal = 2;
    part.currentPosition = 1;
    for (int i = 0; i < 3; ++i) {
        part.cover[i] = 255;
    }
    Frames(page, 9);
    // Eight frames use up the delay and the ninth takes the first sixth off the cover: 255 - 42 =
    // 213. The second entry has not begun.
    EXPECT_EQ(part.cover[0], 255 - 255 / 6);
    EXPECT_EQ(part.cover[1], 255);
    Frames(page, 3);
    // The second entry starts three frames after the first, while the first is still fading, as a
    // cover takes six frames to go.
    EXPECT_EQ(part.cover[1], 255 - 255 / 6);
    Frames(page, 10);
    EXPECT_EQ(part.cover[0], 0);
    EXPECT_EQ(part.cover[1], 0);
    EXPECT_EQ(part.cover[2], 255) << "the rounds still to come stay covered";
    // An entry cues once as it starts to uncover: 103 for an ordinary one, 104 for the one at the
    // current position.
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{103, 104}));
}

TEST_F(RoundPanelAnim, AMovedPanelCentresRaisedAndTheOpponentsPageCues) {
    gRoundMoveFrames = 2;
    RoundPanel page = Shown(ROUND_PANEL_PAGE);
    page.part.page.currentPosition = 0;
    page.x = 111;
    page.y = 41;
    page.height = 100;
    // The target is the vertical centre less the 30 pixels raised: (480 - 100) / 2 - 30 = 160.
    // Only y moves.
    RoundPanel_StartMove(&page, 30);
    RoundPanel_Animate(&page);
    // Halfway through two frames: 41 + 119 / 2 = 100 in whole numbers. The cue waits for the
    // landing.
    EXPECT_EQ(page.y, 41 + (160 - 41) / 2);
    EXPECT_TRUE(sAnimCues.empty());
    RoundPanel_Animate(&page);
    EXPECT_EQ(page.life, ROUND_LIFE_SHOWN);
    EXPECT_EQ(page.y, (480 - 100) / 2 - 30);
    EXPECT_EQ(page.x, 111);
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{108}));
}

TEST_F(RoundPanelAnim, TheEmblemSpinsOneCuePerTurnAndStopsAtATurnsStartAfterTheHold) {
    // Short phase lengths keep the trace small. They are the frames of states 1 to 5 in order, the
    // fourth being a least time and not an exact one.
    const std::int16_t frames[ROUND_FLIGHT_PHASES] = {2, 1, 2, 3, 2};
    std::memcpy(gRoundFlightFrames, frames, sizeof frames);
    // The flight looks for its target among the screen's panels, so the emblem row has to stand
    // there and not in a local variable.
    RoundPanel* row = &gRoundScreen.panels[3];
    *row = Shown(ROUND_PANEL_EMBLEMS, 1);
    row->x = 44;
    row->y = 242;
    EmblemFlight& flight = gRoundScreen.flight;
    EmblemFlight_Init(&flight, 5);
    EmblemFlight_Step(&flight);
    EXPECT_EQ(flight.spinPhase, 0) << "nothing before the start";
    EmblemFlight_Start(&flight);
    std::vector<int> states;
    // The state is noted after each step, so a phase's last frame already shows the next state.
    for (int i = 0; i < 21; ++i) {
        EmblemFlight_Step(&flight);
        states.push_back(flight.state);
    }
    // State 4 asks for three frames but lasts fourteen: once the hold is over it still waits for
    // the spin to reach the start of a turn, so that the emblem flies off facing front.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 6}));
    // One 120 for each turn begun, then a single 121 for the flight.
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{120, 120, 120, 120, 120, 121}));
    // The emblem ends at 206, 270, measured from the row's corner at 44, 242.
    EXPECT_EQ(flight.x, 44 + 27 + 135);
    EXPECT_EQ(flight.y, 242 + 28);
    EXPECT_LT(flight.spinPhase, 1 << 16);
    EXPECT_EQ(flight.finished, 1);
    EXPECT_EQ(flight.alpha, 0);

    // Without the row of its emblem the flight stays where it is.
    EmblemFlight_Init(&flight, 0);
    // The only row on the screen is the one emblem 5 flew to. Emblem 0 finds none, yet its phases
    // still advance.
    EmblemFlight_Start(&flight);
    for (int i = 0; i < 5; ++i) {
        EmblemFlight_Step(&flight);
    }
    EXPECT_EQ(flight.state, 4);
    EXPECT_EQ(flight.x, 272);
    EXPECT_EQ(flight.y, 192);
}

TEST_F(RoundPanelAnim, TheColourHelpersBlendTheirPairsAndRows) {
    using Rgb = std::vector<int>;
    const auto rgb = [](const std::uint8_t* c) { return Rgb{c[0], c[1], c[2]}; };
    const auto set = [](RoundRgb& c, int r, int g, int b) {
        c[0] = static_cast<std::uint8_t>(r);
        c[1] = static_cast<std::uint8_t>(g);
        c[2] = static_cast<std::uint8_t>(b);
    };
    set(gRoundFrameNormal[0], 0, 0, 0);
    set(gRoundFrameNormal[1], 200, 200, 200);
    set(gRoundFrameAlternate[0], 100, 0, 0);
    set(gRoundFrameContinue[0], 0, 100, 0);
    set(gRoundFrameHighlight[0], 255, 255, 255);
    set(gRoundFrameHighlight[1], 0, 0, 0);
    std::uint8_t a[3], b[3];
    // 51 of 255 is a fifth of the way to the highlight pair: 0 rises to 51 while 200 falls to 160.
    RoundColour_FramePair(ROUND_PANEL_TEAM, a, b, 51, 0);
    EXPECT_EQ(rgb(a), (Rgb{51, 51, 51}));
    EXPECT_EQ(rgb(b), (Rgb{160, 160, 160}));
    RoundColour_FramePair(ROUND_PANEL_TEAM, a, b, 0, 1);
    EXPECT_EQ(rgb(a), (Rgb{100, 0, 0}));
    // The alternate argument is 1 here too, but the continue panel takes its own pair in place of
    // the alternate one.
    RoundColour_FramePair(ROUND_PANEL_CONTINUE, a, b, 255, 1);
    EXPECT_EQ(rgb(a), (Rgb{255, 255, 255})) << "the continue panel's own pair, fully highlighted";
    RoundColour_FramePair(ROUND_PANEL_CONTINUE, a, b, 0, 1);
    EXPECT_EQ(rgb(a), (Rgb{0, 100, 0}));

    set(gRoundBasePair[0], 10, 10, 10);
    const std::uint8_t p[3] = {10, 20, 255}, q[3] = {0, 0, 0};
    // At full weight nothing of the base pair is left in the result.
    RoundColour_ToPair(a, b, p, q, 255);
    EXPECT_EQ(rgb(a), (Rgb{10, 20, 255}));
    set(gRoundBlendFrom[1], 0, 0, 100);
    set(gRoundBlendTo[1], 0, 0, 200);
    // 128 is about half of the range, so blue lands midway between 100 and 200.
    RoundColour_FixedBlend(a, b, 128);
    EXPECT_EQ(rgb(b), (Rgb{0, 0, 150}));

    set(gRoundFixedPrim, 1, 2, 3);
    set(gRoundColourRows[2][1], 30, 60, 90);
    set(gRoundColourRows[2][2], 90, 90, 90);
    std::uint8_t record[3], row[9], out[3];
    // The row buffer takes three colours of three bytes each, so the second one starts at byte 3.
    RoundColour_SetPair(record, row, 2);
    EXPECT_EQ(rgb(record), (Rgb{1, 2, 3}));
    EXPECT_EQ(rgb(row + 3), (Rgb{30, 60, 90}));
    struct Step {
        int step;
        Rgb colour;
    } const steps[] = {{0, {0, 0, 0}}, {1, {10, 20, 30}}, {3, {30, 60, 90}}, {6, {60, 75, 90}}, {9, {90, 90, 90}}};
    // Steps 0 to 3 run from the row's first colour to its second, steps 3 to 9 from the second to
    // the third. Step 1 is a third of the first stretch, and step 6 half of the second: (30 + 90)
    // / 2 = 60, (60 + 90) / 2 = 75.
    for (const Step& s : steps) {
        RoundColour_Gradient(record, out, 2, s.step);
        EXPECT_EQ(rgb(out), s.colour) << s.step;
    }
}

} // namespace
} // namespace KorvaneTest
