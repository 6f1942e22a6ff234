// The clock scene's state steps over a synthetic screen record, and its face drawn over hand images
// and weekday names of the test's own, read back with the display-list reader.

#include "../ui_library/UiDrawingFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/clock_scene/ClockScene.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// A full turn in radians. The fixture gives it to each hand as its factor, so a hand that has run
// a fraction f of its dial turns by f x 2 pi.
constexpr float kTurn = 6.2831855f;

// One text call as it reached the print callback. The defaulted comparison lets a test match a
// whole vector of calls, order included.
struct Printed {
    std::int32_t x;
    std::int32_t y;
    std::int32_t align;
    std::int32_t font;
    std::string text;
    bool operator==(const Printed&) const = default;
};
// The print callback is not told the font, so the font callback leaves its latest value here and
// each print copies it. The fixture clears the printed list but not this value.
std::int32_t sClockFont = 0;
std::vector<Printed> sClockPrinted;

// Lambdas without captures convert to plain function pointers, which is why what they record has
// to live in namespace variables and not in the fixture.
const WidgetLibTextCalls kClockText{
    [] {},
    [] {},
    [](std::int32_t font, std::int32_t) { sClockFont = font; },
    [](std::int32_t) {},
    [](std::int32_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {},
    [](std::int32_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {},
    [](std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
        sClockPrinted.push_back({x, y, align, sClockFont, text});
    },
};

void LoadClockGroups() {
    Image_LoadGroup(337);
    Message_LoadGroup(61);
}

class ClockScene : public UiDrawingTest {
  protected:
    ClockScene() {
        WidgetLib_ResetForTests();
        WidgetLib_SetTextCallsForTests(&kClockText);
        sClockPrinted.clear();
        UiLib_SetRect(&gWidgetLibViewports[0], 0, 0, 640, 480);
        // Hand i takes image i of group 337, the group LoadClockGroups loads, so a test has to
        // call Load before it draws the face.
        for (std::uint16_t i = 0; i < 3; ++i) {
            gClockHandImages[i] = {337, i};
            gClockHandFactors[i] = kTurn;
        }
    }
    // The screen, hand images and factors are globals that outlive the fixture, so they go back to
    // zero here and the next test starts without this one's hands.
    ~ClockScene() override {
        WidgetLib_ResetForTests();
        Pad_ResetForTests();
        gClockScreen = ClockScreen{};
        for (ClockHandImage& h : gClockHandImages) {
            h = ClockHandImage{};
        }
        for (float& f : gClockHandFactors) {
            f = 0.0f;
        }
    }

    // The four corners of each hand's quad, in drawing order.
    static std::vector<std::vector<std::pair<int, int>>> Hands(const std::vector<DisplayCommand>& drawn) {
        std::vector<std::vector<std::pair<int, int>>> hands;
        for (const DisplayCommand& c : drawn) {
            // A matching command holds the address of the hand's vertices in w1. They are read
            // through that address, so Hands has to run while the drawn frame's memory is still
            // valid.
            if (c.w0 == 0x01004008u) {
                const auto* v = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(c.w1));
                hands.push_back({{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}, {v[3].x, v[3].y}});
            }
        }
        return hands;
    }
};

TEST_F(ClockScene, TheFaceDrawsThreeHandsAboutItsPivotAndTheWeekday) {
    Load(LoadClockGroups);
    ClockScreen clock{};
    clock.hour = 3;
    clock.minute = 30;
    clock.second = 0;
    clock.weekday = 9;
    Widget face{};
    face.defaultState.layout = WidgetLib_LerpStateRect;
    const UiRect rect{100, 200, 150, 130};
    Clock_DrawFace(&face, &clock.screen, &rect);
    const std::vector<DisplayCommand> drawn = Drawn();
    // Each quad pivots on the middle of its image's bottom edge, moved to (172, 252): the second
    // hand (2 x 60) straight up, the minute hand (6 x 50) half a turn on, the hour hand (8 x 40)
    // 3.5 / 12 of a turn; corners truncated.
    const std::vector<std::vector<std::pair<int, int>>> hands = Hands(drawn);
    // An ASSERT, because the checks below index hands[0] to hands[2].
    ASSERT_EQ(hands.size(), 3u);
    // At second 0 there is no rotation, so the corners are exact: x is 172 - 1 and 172 + 1, y is
    // 252 - 60 at the top and 252 at the pivot.
    EXPECT_EQ(hands[2], (std::vector<std::pair<int, int>>{{171, 192}, {173, 192}, {171, 252}, {173, 252}}));
    // The minutes carry the hour hand on: 3 + 30 / 60 = 3.5 of 12 hours. The minute hand stands at
    // 30 / 60, which is pi.
    const double angles[2] = {3.5 / 12.0 * 2.0 * M_PI, M_PI};
    // The hour and the minute hand: half width, height.
    const double sizes[2][2] = {{4, 40}, {3, 50}};
    for (int h = 0; h < 2; ++h) {
        const double w = sizes[h][0];
        // Corners relative to the pivot, with y growing downwards, in the order Hands returns
        // them: top left, top right, bottom left, bottom right.
        const double corners[4][2] = {{-w, -sizes[h][1]}, {w, -sizes[h][1]}, {-w, 0}, {w, 0}};
        for (int k = 0; k < 4; ++k) {
            // Rotation about the pivot, then the move to it. For the minute hand's top left corner
            // (-3, -50) at pi this gives (3, 50), so (175, 302) on screen.
            const double x = corners[k][0] * std::cos(angles[h]) - corners[k][1] * std::sin(angles[h]) + 172;
            const double y = corners[k][0] * std::sin(angles[h]) + corners[k][1] * std::cos(angles[h]) + 252;
            // The drawn corners are truncated to whole pixels while x and y are not, so they may
            // differ by up to one.
            EXPECT_NEAR(hands[h][k].first, x, 1.0) << "hand " << h << " corner " << k;
            EXPECT_NEAR(hands[h][k].second, y, 1.0) << "hand " << h << " corner " << k;
        }
    }
    // Each hand's words, from the pipe sync to the triangles.
    std::vector<std::uint64_t> envs;
    int triangles = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].w0 == 0xFB000000u) {
            envs.push_back(drawn[i].w1);
        }
        if (drawn[i].w0 == 0x06000406u && drawn[i].w1 == 0x00000602u) {
            ++triangles;
            // The checks look back as far as i - 6, and i is unsigned, so a smaller index would
            // wrap round.
            ASSERT_GE(i, 6u);
            EXPECT_EQ(drawn[i - 2], (DisplayCommand{0xE200001Cu, 0x00504240u}));
            EXPECT_EQ(drawn[i - 3], (DisplayCommand{0xFC30FE61u, 0x55FEF379u}));
            EXPECT_EQ(drawn[i - 4], (DisplayCommand{0xD9FDFFFEu, 0}));
            EXPECT_EQ(drawn[i - 6], (DisplayCommand{0xFA0000FFu, 0xFFFFFFFFu}));
        }
    }
    EXPECT_EQ(triangles, 3);
    // These words are gathered from the whole list and not tied to a triangle: four are expected
    // for three hands, in this order.
    EXPECT_EQ(envs, (std::vector<std::uint64_t>{0x0F176400u, 0x0F176400u, 0, 0xBEBED200u}));
    // Weekday 9 shows weekday 2's name, centred.
    EXPECT_EQ(sClockPrinted, (std::vector<Printed>{{173, 311, 1, 4, "Tue"}}));
}

TEST_F(ClockScene, StartEndsTheSceneOnlyOnceTheWidgetsRestThenTheFadeOutRuns) {
    Widget moving{};
    moving.defaultState.layout = WidgetLib_LerpStateRect;
    moving.defaultState.rect = {100, 100, 50, 50};
    WidgetState second = moving.defaultState;
    second.rect = {300, 100, 50, 50};
    // Entry 1 is the state that requested = 1 asks for below, a slide from x 100 to x 300 at the
    // same size. The entry with -1 has no state and closes the array.
    const WidgetStateEntry entries[2] = {{1, {}, &second}, {-1, {}, nullptr}};
    moving.states = entries;
    Widget* widgets[2] = {&moving, nullptr};
    ClockScreen clock{};
    WidgetLib_InitScreen(&clock.screen, 0, 2, widgets, nullptr);
    // One activity still running keeps the scene in its run state, so the loop below can only be
    // ended by START.
    clock.activity[2] = 1;

    EXPECT_EQ(Clock_Step(&clock, CLOCK_STATE_START_FADE), CLOCK_STATE_FADE_IN);
    EXPECT_EQ(Clock_Step(&clock, CLOCK_STATE_FADE_IN), CLOCK_STATE_RUN) << "no screen: clear";
    clock.screen.requested = 1;
    EXPECT_EQ(Clock_Step(&clock, CLOCK_STATE_RUN), CLOCK_STATE_RUN);
    // START stays pressed through the whole loop, so the widgets alone decide which step lets the
    // scene go.
    PadStatePtrs[0]->pressed = PAD_BUTTON_START;
    int steps = 0;
    while (Clock_Step(&clock, CLOCK_STATE_RUN) == CLOCK_STATE_RUN) {
        ASSERT_NE(clock.screen.phase, WIDGET_PHASE_REST) << "START waits for the widgets";
        ASSERT_LT(++steps, 100);
    }
    EXPECT_EQ(clock.screen.shown, 1);
    // The count leaves out the step made before START and the one that ends the loop, so the bound
    // lies a little under 2 x 16 = 32.
    EXPECT_GT(steps, 30) << "two slide phases of 16 updates";

    PadStatePtrs[0]->pressed = 0;
    clock.activity[2] = 0;
    // Clock_Step is handed its state by the caller, so the run state can be entered again here,
    // this time with no press and no activity left.
    EXPECT_EQ(Clock_Step(&clock, CLOCK_STATE_RUN), CLOCK_STATE_FADE_OUT) << "all activity over";
    EXPECT_EQ(Clock_Step(&clock, CLOCK_STATE_FADE_OUT), CLOCK_STATE_FADE_OUT) << "not covered";
}

} // namespace
} // namespace KorvaneTest
