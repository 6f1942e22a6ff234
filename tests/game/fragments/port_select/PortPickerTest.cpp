// The port picker over cartridge states put straight into the four Cartlink slots, one retrace a
// frame at 60 Hz and the cues recorded: the status texts, the starting port, the choice and its
// limits, the motion and the result; and the port map's tints.

#include "game/fragments/port_select/PortSelect.h"

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::int32_t> gCues;

class PortChoice : public ::testing::Test {
  protected:
    PortChoice() {
        PortSelect_ResetForTests();
        UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
        Sound_SetCueListenerForTests([](std::int32_t cue) { gCues.push_back(cue); });
        gCues.clear();
        for (CartlinkSlot& slot : gCartlinkSlots) slot = CartlinkSlot{};
        // No cartridge anywhere until a test plugs one.
        for (int port = 0; port < 4; ++port) gCartlinkSlots[port].loadState = 1;
    }
    ~PortChoice() override {
        for (CartlinkSlot& slot : gCartlinkSlots) slot = CartlinkSlot{};
        Sound_SetCueListenerForTests(nullptr);
        UiLib_ResetForTests();
        PortSelect_ResetForTests();
    }
    static void Plug(int port, std::uint8_t gameId, std::uint8_t loadState = 0) {
        CartlinkSlot& slot = gCartlinkSlots[port];
        slot.gameId = gameId;
        slot.loadState = loadState;
        slot.trainerId = static_cast<std::uint16_t>(1000 + port);
        std::strcpy(slot.trainerName, "ROSA");
    }
    // Set up, then frames until the picker takes input.
    void Open(int initial, std::uint32_t options = 0) {
        PortPicker_Setup(&mPicker, initial, options, 0);
        for (int i = 0; i < 20 && mPicker.state != 2; ++i) PortPicker_Update(&mPicker, 0);
        ASSERT_EQ(mPicker.state, 2);
        gCues.clear();
    }
    void Press(std::uint16_t buttons) { PortPicker_Update(&mPicker, buttons); }
    static std::vector<std::int32_t> TakeCues() { return std::exchange(gCues, {}); }

    PortPicker mPicker{};
};

TEST_F(PortChoice, EachStatusGetsItsTextAndCard) {
    struct Case {
        std::uint8_t load, gameId;
        std::int32_t ready, text;
        std::uint8_t status;
        std::int32_t textId, id;
    };
    const Case cases[] = {
        {1, 5, 0, 0, 2, -1, -1},                          // empty port: no text, no card
        {2, 5, 0, 0, 3, 1, -1},                           // not read yet
        {3, 5, UI_CART_CHECK_READABLE, 0, 6, 3, -2},      // unreadable: the message line
        {0, 1, UI_CART_CHECK_NOT_GEN1, 0, 4, 2, 1000},    // first generation refused
        {0, 5, UI_CART_CHECK_QUARTZEL, 0, 5, 2, 1000},    // not the third edition
        {0, 7, 0, UI_CART_CHECK_QUARTZEL, 0, -1, 1000},   // available, second test passed
        {0, 5, 0, UI_CART_CHECK_QUARTZEL, 0, 2, 1000},    // available, the second test's text
        {3, 5, 0, 0, 0, -1, -2},                          // available but being read: no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "load " << int{c.load} << " game " << int{c.gameId} << " ready " << c.ready);
        Plug(0, c.gameId, c.load);
        mPicker = PortPicker{};
        PortPicker_Refresh(&mPicker, c.ready, c.text, 1);
        EXPECT_EQ(mPicker.status[0], c.status);
        EXPECT_EQ(mPicker.texts[0], c.textId);
        EXPECT_EQ(mPicker.ids[0], c.id);
        EXPECT_STREQ(mPicker.names[0], c.id >= 0 ? "ROSA" : "");
    }
    EXPECT_EQ(PortSelect_StatusText(1), 17);
    EXPECT_EQ(PortSelect_AvailableText(2), 8);
    EXPECT_EQ(PortSelect_StatusText(10), 4);
    EXPECT_EQ(PortSelect_StatusText(11), -1);
}

// A port of status 1 keeps it on the frames' refresh; the others follow their cartridge.
TEST_F(PortChoice, TheFramesRefreshLeavesStatusOneAloneAndDropsTheClockTest) {
    Plug(1, 5);
    Plug(2, 5);
    mPicker.status[1] = 1;
    PortPicker_Refresh(&mPicker, 0, 0, 0);
    EXPECT_EQ(mPicker.status[1], 1);
    EXPECT_EQ(mPicker.status[2], 0);
    EXPECT_EQ(mPicker.allUnavailable, 0);
    // The clock test (bit 7) would read an absent game clock and fail; set-up only.
    PortPicker_Setup(&mPicker, -1, UI_CART_CHECK_CLOCK, 0);
    EXPECT_EQ(mPicker.status[2], 1);
    mPicker.status[2] = 0;
    PortPicker_Update(&mPicker, 0);
    EXPECT_EQ(mPicker.status[2], 0);
}

TEST_F(PortChoice, TheCursorStartsOnTheInitialPortOnlyWhenItIsAvailable) {
    Plug(1, 5);
    Plug(3, 5);
    const std::pair<int, int> cases[] = {{3, 3}, {2, 1}, {-1, 1}, {7, 1}};
    for (const auto& [initial, current] : cases) {
        PortPicker_Setup(&mPicker, initial, 0, 0);
        EXPECT_EQ(mPicker.current, current) << "initial " << initial;
        EXPECT_EQ(mPicker.cursor, static_cast<float>(current));
        EXPECT_EQ(mPicker.state, 1);
    }
}

// Left and right skip unavailable ports and stop at the ends; a cartridge pulled while open changes
// its status but not the cursor, and A there is refused.
TEST_F(PortChoice, TheDPadMovesBetweenAvailablePortsWithoutWrapping) {
    Plug(0, 5);
    Plug(2, 5);
    Plug(3, 5);
    Open(0);
    Press(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mPicker.current, 2);
    Press(PAD_BUTTON_D_RIGHT);
    Press(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mPicker.current, 3);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1})) << "no cue at the end";
    Press(PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mPicker.current, 2);
    TakeCues();

    gCartlinkSlots[2].loadState = 1;
    Press(0);
    EXPECT_EQ(mPicker.status[2], 2);
    EXPECT_EQ(mPicker.current, 2);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{5});
    EXPECT_EQ(mPicker.state, 2);
    Press(PAD_BUTTON_D_LEFT);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(mPicker.current, 0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 15}));
    EXPECT_EQ(mPicker.state, 3);
    EXPECT_EQ(PortPicker_GetResult(&mPicker), PORT_SELECT_RESULT_BUSY);
    for (int i = 0; i < 12; ++i) Press(0);
    EXPECT_EQ(mPicker.state, 0);
    EXPECT_EQ(PortPicker_GetResult(&mPicker), 0);
}

// With nothing usable the cursor stays, A is refused or confirms 7 as the request says, B backs out.
TEST_F(PortChoice, WithNoUsablePortAConfirmsOnlyWhenAllowedAndBStillBacksOut) {
    struct Case {
        std::uint32_t options;
        std::uint16_t button;
        std::vector<std::int32_t> cues;
        std::int32_t result;
    };
    const Case cases[] = {
        {0, PAD_BUTTON_A, {5}, PORT_SELECT_RESULT_BUSY},
        {PORT_OPT_CONFIRM_NONE, PAD_BUTTON_A, {15}, PORT_SELECT_RESULT_NONE},
        {0, PAD_BUTTON_B, {3}, PORT_SELECT_RESULT_BACK},
        {PORT_OPT_CONFIRM_NONE, PAD_BUTTON_B, {3}, PORT_SELECT_RESULT_BACK},
        {0, PAD_BUTTON_D_RIGHT, {}, PORT_SELECT_RESULT_BUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.options << " button " << c.button);
        Open(-1, c.options);
        EXPECT_EQ(mPicker.allUnavailable, 1);
        Press(c.button);
        EXPECT_EQ(mPicker.current, c.button == PAD_BUTTON_B ? -1 : 0);
        EXPECT_EQ(mPicker.toggle, 0);
        EXPECT_EQ(TakeCues(), c.cues);
        for (int i = 0; i < 12; ++i) Press(0);
        EXPECT_EQ(PortPicker_GetResult(&mPicker), c.result);
    }
}

// The current port's highlight pulses between 0.1 and 0.5 while choosing and rises to 1 once
// closing; the others fall to 0; the cursor runs toward the current port at 1/20 a frame.
TEST_F(PortChoice, HighlightsAndCursorMoveByAtMostTheirStep) {
    Plug(0, 5);
    Plug(3, 5);
    Open(0);
    mPicker.highlight[3] = 1.0f;
    Press(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mPicker.current, 3);
    EXPECT_FLOAT_EQ(mPicker.cursor, 0.05f);
    EXPECT_FLOAT_EQ(mPicker.highlight[3], 0.9f);
    for (int i = 0; i < 100; ++i) {
        Press(0);
        EXPECT_GE(mPicker.highlight[3], 0.1f - 1e-5f);
        EXPECT_LE(mPicker.highlight[3], 0.9f);
    }
    EXPECT_FLOAT_EQ(mPicker.cursor, 3.0f);
    EXPECT_FLOAT_EQ(mPicker.highlight[0], 0.0f);
    Press(PAD_BUTTON_A);
    for (int i = 0; i < 12; ++i) Press(0);
    EXPECT_FLOAT_EQ(mPicker.highlight[3], 1.0f);
}

} // namespace

namespace KorvaneTest {
namespace {

// The port map tints each plug by its port's status (green usable, red refused, none otherwise),
// then lights the four highlights in the map's blue, then draws the cursor dot.
TEST(PortSelectDraw, ThePortMapTintsThePlugsByStatus) {
    PortSelect_ResetForTests();
    FrameList frame;
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    PortSelectScreen& s = gPortSelect;
    s.picker.options = PORT_OPT_PORT_MAP;
    const std::uint8_t statuses[4] = {0, 4, 2, 9};
    std::memcpy(s.picker.status, statuses, 4);
    s.picker.highlight[1] = 1.0f;
    const DisplayCommand* mark = gDlCursor;
    PortSelect_Draw(&s);
    std::vector<std::uint64_t> env;
    for (const DisplayCommand& c : DisplayListReader::Run(mark, gDlCursor)) {
        if (c.w0 >> 24 == 0xFB && env.size() < 8) env.push_back(c.w1);
    }
    const std::vector<std::uint64_t> expected = {0x0A400A00u, 0x400A0A00u, 0x400A0A00u, 0x50D2F000u,
                                                 0x50D2F000u, 0x50D2F000u, 0x50D2F000u, 0};
    EXPECT_EQ(env, expected);
    Gfx_ResetScissor();
    PortSelect_ResetForTests();
}

} // namespace
} // namespace KorvaneTest
