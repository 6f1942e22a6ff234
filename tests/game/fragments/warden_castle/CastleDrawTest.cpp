// The castle's drawing rules over values of the test's own: the background tint by the cursor's
// place, the badge blink phase, and the cursor marker's bounce through its node callback.

#include "game/fragments/warden_castle/Castle.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class CastleDraw : public ::testing::Test {
  protected:
    CastleDraw() {
        Castle_ResetForTests();
        std::memset(&gCastleDrawValues, 0, sizeof gCastleDrawValues);
        mColours.node.type = UI_NODE_TEXT;
        const std::uint8_t c1[4] = {200, 100, 50, 255};
        const std::uint8_t c2[4] = {10, 20, 255, 255};
        std::memcpy(mColours.colour1, c1, 4);
        std::memcpy(mColours.colour2, c2, 4);
    }
    ~CastleDraw() override {
        Castle_ResetForTests();
        std::memset(&gCastleDrawValues, 0, sizeof gCastleDrawValues);
    }
    UiTextNode mColours{};
};

TEST_F(CastleDraw, TheTintFollowsTheCursorPastTheBase) {
    struct Case {
        std::int32_t position, count, base;
        std::vector<int> out;
    };
    const Case cases[] = {
        {3, 10, -1, {0, 0, 0, 255, 0, 0, 0, 255}},        // no fade: black
        {1, 10, 4, {0, 0, 0, 255, 0, 0, 0, 255}},         // before the base
        {7, 10, 4, {120, 60, 30, 255, 6, 12, 153, 255}},  // 3 / 5 of the way
        {9, 10, 9, {200, 100, 50, 255, 10, 20, 255, 255}}, // the base on the last leader: full
    };
    gCastleState.colourNode = &mColours.node;
    for (const Case& c : cases) {
        std::uint8_t out[8];
        Castle_GetAreaTint(c.position, c.count, c.base, out);
        EXPECT_EQ(std::vector<int>(out, out + 8), c.out) << c.position << " " << c.base;
    }
    gCastleState.colourNode = nullptr;
    std::uint8_t out[8];
    Castle_GetAreaTint(7, 10, 4, out);
    EXPECT_EQ(std::vector<int>(out, out + 8), (std::vector<int>{0, 0, 0, 255, 0, 0, 0, 255})) << "no bg_c node";
}

TEST_F(CastleDraw, TheBlinkRisesHoldsFallsAndRests) {
    struct Case {
        std::uint32_t t;
        float phase;
        std::int32_t flash;
    };
    // Rise 4, hold 2, fall 4, off 2: a period of 12.
    for (const Case c : {Case{0, 0.0f, 0}, Case{2, 0.5f, 0}, Case{4, 1.0f, 1}, Case{5, 1.0f, 0}, Case{7, 0.75f, 0},
                         Case{10, 0.0f, 0}, Case{16, 1.0f, 1}, Case{0xFFFFFFFFu, 0.75f, 0}}) {
        std::int32_t flash = -1;
        EXPECT_FLOAT_EQ(Castle_BlinkPhase(c.t, 4, 2, 4, 2, &flash), c.phase) << c.t;
        EXPECT_EQ(flash, c.flash) << c.t;
    }
}

// The cursor's marker bounces 0..6..1 pixels over 12 frames; leader 0's marker steps the phase,
// not while the screen is frozen; away from the cursor it is hidden.
TEST_F(CastleDraw, TheMarkerBouncesAndFreezes) {
    UiImageNode marker{};
    marker.node.type = UI_NODE_IMAGE;
    marker.node.x = 100;
    marker.node.y = 40;
    marker.node.flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
    const UiNodeCallback callback = Castle_GetNodeCallback(0, CASTLE_NODE_MARKER);
    ASSERT_NE(callback, nullptr);
    marker.node.value = 0;
    callback(UI_EVENT_BOUND, &marker.node);
    gCastleState.inputLive = 1;
    std::vector<int> xs;
    for (int frame = 0; frame < 13; ++frame) {
        callback(UI_EVENT_DRAW, &marker.node);
        xs.push_back(marker.node.x - 100);
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}));
    gCastleState.frozen = 1;
    callback(UI_EVENT_DRAW, &marker.node);
    callback(UI_EVENT_DRAW, &marker.node);
    EXPECT_EQ(marker.node.x, 101);
    gCastleState.cursor = 1;
    callback(UI_EVENT_DRAW, &marker.node);
    EXPECT_EQ(marker.node.flags & UI_NODE_ACTIVE, 0);
}

std::vector<std::int32_t>* sDrawCues = nullptr;

// Badges of leader 1 during the pause after a battle, with a blink that flashes on its first
// frame: the flash cue (271) tells a drawn badge. Mode 2 draws only lit badges; mode 1 blinks the
// cursor's and shows other lit ones steadily (no flash); mode 0 also counts the pings (cue 1 at 2).
TEST_F(CastleDraw, BadgeModes) {
    std::vector<std::int32_t> cues;
    sDrawCues = &cues;
    Sound_SetCueListenerForTests([](std::int32_t cue) { sDrawCues->push_back(cue); });
    CastleAreaTable table{};
    gCastleState.areaTable = &table;
    gCastleState.count = 2;
    gCastleState.pauseTimer = 1;
    for (auto& times : {gCastleDrawValues.litTimes, gCastleDrawValues.cursorTimes}) {
        times[0] = 0;
        times[1] = 2;
    }
    UiImageNode badge{};
    badge.node.type = UI_NODE_IMAGE;
    badge.node.value = 1;
    const UiNodeCallback callback = Castle_GetNodeCallback(0, CASTLE_NODE_BADGE);
    callback(UI_EVENT_BOUND, &badge.node);
    struct Case {
        std::int16_t mode, lit, cursor;
        std::vector<std::int32_t> cues;
    };
    const Case cases[] = {{2, 0, 1, {}},   {2, 1, 0, {271}}, {1, 1, 0, {}},
                          {1, 0, 1, {271}}, {0, 1, 1, {271}}, {0, 1, 1, {1, 271}}};
    for (const Case& c : cases) {
        table.badgeMode = c.mode;
        gCastleSlots[1].lit = c.lit;
        gCastleState.cursor = c.cursor;
        cues.clear();
        callback(UI_EVENT_DRAW, &badge.node);
        EXPECT_EQ(cues, c.cues) << c.mode << " " << c.lit << " " << c.cursor;
    }
    EXPECT_EQ(gCastleState.pingCount, 2);
    EXPECT_EQ(gCastleDrawValues.blinkClock, 0) << "only leader 0's badges step the clock";
    Sound_SetCueListenerForTests(nullptr);
    sDrawCues = nullptr;
}

// In the cup format the marker and the blinking badge go to every leader of the cursor's cup: the
// cups here are rooms 5..7 and 8..10.
TEST_F(CastleDraw, TheCupFormatMarksEveryLeaderOfTheCursorsCup) {
    GameApplication app{};
    app.Enh_IsWdcCupMode = [] { return 1; };
    app.Enh_WdcCupSameCup = [](std::int32_t a, std::int32_t b) { return (a - 5) / 3 == (b - 5) / 3 ? 1 : 0; };
    Game_InstallApplication(&app);
    CastleLeader leaders[3]{};
    leaders[0].room = 5;
    leaders[1].room = 7;
    leaders[2].room = 8;
    CastleAreaTable table{};
    table.leaders = leaders;
    table.count = 3;
    table.badgeMode = 1;
    gCastleState.areaTable = &table;
    gCastleState.count = 3;
    gCastleState.inputLive = 1;
    gCastleState.pauseTimer = 1;
    gCastleDrawValues.cursorTimes[1] = 2;
    std::vector<std::int32_t> cues;
    sDrawCues = &cues;
    Sound_SetCueListenerForTests([](std::int32_t cue) { sDrawCues->push_back(cue); });
    const UiNodeCallback marker = Castle_GetNodeCallback(0, CASTLE_NODE_MARKER);
    const UiNodeCallback badge = Castle_GetNodeCallback(0, CASTLE_NODE_BADGE);
    for (std::uint32_t leader : {1u, 2u}) {
        UiImageNode m{};
        m.node.type = UI_NODE_IMAGE;
        m.node.value = leader;
        marker(UI_EVENT_BOUND, &m.node);
        marker(UI_EVENT_DRAW, &m.node);
        UiImageNode b{};
        b.node.type = UI_NODE_IMAGE;
        b.node.value = leader;
        badge(UI_EVENT_BOUND, &b.node);
        cues.clear();
        badge(UI_EVENT_DRAW, &b.node);
        const bool inCup = leader == 1;
        EXPECT_EQ((m.node.flags & UI_NODE_ACTIVE) != 0, inCup) << leader;
        EXPECT_EQ(cues, inCup ? std::vector<std::int32_t>{271} : std::vector<std::int32_t>{}) << leader;
    }
    Sound_SetCueListenerForTests(nullptr);
    sDrawCues = nullptr;
    Game_InstallApplication(nullptr);
}

} // namespace
} // namespace KorvaneTest
