// The Lab's widget windows: slots, layouts, the open and close animation with its cues and
// callbacks, the drawing by layer and the message box.

#include "LabFixture.h"

#include "game/core/ModeHandlers.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::EnvColors;
using KorvaneTest::LabTest;
using KorvaneTest::OfOp;
using KorvaneTest::OwnImage;
using KorvaneTest::TexRect;
using KorvaneTest::TexRects;

// What the callbacks saw, in order.
std::vector<std::string> sCalls;
// The widget library takes plain function pointers with no context argument, so the callbacks can
// only report through a file-level list. Each one adds its own name, which lets a test check both
// how often and in what order they ran.
void Update0() { sCalls.push_back("update0"); }
void Update1() { sCalls.push_back("update1"); }
void Draw0() { sCalls.push_back("draw0"); }
void Draw1() { sCalls.push_back("draw1"); }
void Opened() { sCalls.push_back("opened"); }
void Closed() { sCalls.push_back("closed"); }

// Counts the exact matches in sCalls since it was last cleared, so a test that wants a count for
// one phase clears the list at the start of it.
int Count(const std::string& call) {
    int n = 0;
    for (const std::string& c : sCalls) {
        n += c == call ? 1 : 0;
    }
    return n;
}

constexpr std::uint8_t kSetTextureImage = 0xFD;

// Empties the shared call list before and after each test, and starts on screen 7. Opening cues,
// closing cues, menu sizes and the rounded gradient all depend on the screen, so tests that need
// another one set it themselves.
class LabWidgets : public LabTest {
  protected:
    LabWidgets() {
        sCalls.clear();
        GameFlow_SetLabScreen(7);
    }
    ~LabWidgets() override { sCalls.clear(); }

    // A caller-sized window of style 1 at (100, 100), 200 x 100.
    static std::uint8_t PushSized(std::uint8_t delay, std::uint32_t style = LAB_STYLE_GRADIENT, std::uint8_t r = 10,
                                  std::uint8_t g = 20, std::uint8_t b = 30, std::uint8_t layer = 0,
                                  std::uint16_t w = 200, std::uint16_t h = 100) {
        // LAB_WIDGET_SIZED gets no layout from the library, so its target size stays 0 until the
        // caller writes it. That must happen before the first update, as the animation runs
        // towards the target.
        const std::uint8_t slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 100, 100, 0, style, r, g, b,
                                                    &Update0, &Draw0, &Opened, &Closed, delay, layer);
        // With all slots busy the push returns LAB_WIDGET_NONE, which is no index into
        // gLabWidgets. Without this check the size would be written past the array.
        if (slot < LAB_WIDGET_SLOTS) {
            gLabWidgets[slot].target.w = w;
            gLabWidgets[slot].target.h = h;
        }
        return slot;
    }

    // Updates until the slot is open.
    static void OpenNow(std::uint8_t slot) {
        // The bound turns a window that never opens into a failed check instead of an endless
        // loop. The longest delay is 255 updates and the longest opening here takes 8 more, so 300
        // is enough. Each pass updates all slots, so other windows advance too.
        for (int i = 0; i < 300 && gLabWidgets[slot].state != LAB_WIDGET_OPEN; ++i) {
            LabLib_UpdateWidgets();
        }
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_EQ(gLabWidgets[slot].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
    }
};

// ---- Slots ---------------------------------------------------------------------------------------

TEST_F(LabWidgets, InitialisingFreesTheSlotsAndHidesTheMessageBoxAtEitherRate) {
    for (const int fps : {60, 50}) {
        Video_SetFramesPerSecondForTests(fps);
        // Slot and message box are dirtied first, so the checks below show that initialising
        // resets them and not that they happened to be clear.
        gLabWidgets[3].state = LAB_WIDGET_OPEN;
        gLabMessageBox = {2, 5, 1, 1};
        LabLib_InitWidgets();
        // The step count follows the frame rate to keep the duration close: 8 steps at 60 frames a
        // second last about 0.13 s, 6 steps at 50 last 0.12 s.
        EXPECT_EQ(gLabWidgetSteps, fps == 60 ? 8 : 6);
        for (int i = 0; i < LAB_WIDGET_SLOTS; ++i) {
            EXPECT_EQ(gLabWidgets[i].index, i);
            EXPECT_EQ(gLabWidgets[i].state, 0u);
        }
        EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
        EXPECT_EQ(gLabMessageBox.number, 0);
        EXPECT_EQ(gLabMessageBox.centreX, 320);
        EXPECT_EQ(gLabMessageBox.centreY, 240);
    }
}

TEST_F(LabWidgets, PushesTakeTheLowestFreeSlotAndASeventhChangesNothing) {
    LabLib_InitWidgets();
    for (int i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        EXPECT_EQ(PushSized(static_cast<std::uint8_t>(i)), i);
    }
    // A delay is stored as a negative counter that runs up to 0 before the window starts to grow,
    // so delay 4 in slot 4 gives -4.
    EXPECT_EQ(gLabWidgets[4].counter, -4);
    EXPECT_EQ(gLabWidgets[4].state, 1u);
    // The bitwise AND is 1 only if all three flags have their lowest bit set, so a fresh window
    // updates, draws its content and is visible.
    EXPECT_EQ(gLabWidgets[4].updateOn & gLabWidgets[4].contentOn & gLabWidgets[4].visible, 1u);
    LabWidgetSlot before[LAB_WIDGET_SLOTS];
    // A copy of the raw bytes lets memcmp catch a change to any field of any slot, without naming
    // the fields.
    std::memcpy(before, gLabWidgets, sizeof before);
    EXPECT_EQ(PushSized(0), LAB_WIDGET_NONE);
    EXPECT_EQ(std::memcmp(before, gLabWidgets, sizeof before), 0);
    EXPECT_EQ(LabLib_CountBusyWidgets(), 6);

    // A freed slot is the next one taken; a busy slot refuses PushWidgetAt.
    gLabWidgets[2].state = LAB_WIDGET_FREE;
    // Slots 2 and 4 are both free now. The next push must take 2, the lower one, which leaves 4
    // for the second PushWidgetAt.
    gLabWidgets[4].state = LAB_WIDGET_FREE;
    EXPECT_EQ(PushSized(9), 2);
    LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, 7, 8, 0, 2, 0, 0, 0, nullptr, nullptr, &Opened, &Closed, 0, 3, 3);
    // Slot 3 is still busy, so its window keeps the x of 100 from PushSized and the 7 is dropped.
    EXPECT_NE(gLabWidgets[3].target.x, 7);
    LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, 7, 8, 0, 2, 0, 0, 0, nullptr, nullptr, &Opened, &Closed, 0, 3, 4);
    EXPECT_EQ(gLabWidgets[4].target.x, 7);
    EXPECT_EQ(gLabWidgets[4].layer, 3);
    // Slot 4 is the only window pushed on layer 3; the others went to layer 0, so layer 2 has
    // none.
    EXPECT_EQ(LabLib_IsLayerBusy(3), 1);
    EXPECT_EQ(LabLib_IsLayerBusy(2), 0);
}

TEST_F(LabWidgets, SlotNumbersPastTheSixSlotsAreFreeSlots) {
    LabLib_InitWidgets();
    for (int i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        PushSized(0);
    }
    // The full table supplies the out-of-range number itself: a caller that ignores a failed push
    // would hand exactly this value to the calls below.
    const std::uint8_t full = PushSized(0);
    ASSERT_EQ(full, LAB_WIDGET_NONE);
    LabWidgetSlot before[LAB_WIDGET_SLOTS];
    std::memcpy(before, gLabWidgets, sizeof before);
    // For such a number the close returns slot 0's address rather than null, yet leaves that slot
    // as it was. The returned pointer is therefore no proof that anything is closing.
    EXPECT_EQ(LabLib_CloseWidget(full, 0), &gLabWidgets[0]);
    LabLib_StepClosingWidget(full);
    LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, 0, 0, 0, 1, 0, 0, 0, nullptr, nullptr, &Opened, &Closed, 0, 0,
                        full);
    EXPECT_EQ(std::memcmp(before, gLabWidgets, sizeof before), 0);
}

TEST_F(LabWidgets, AnchorsNameAPointOfTheBox) {
    struct Case {
        std::uint32_t anchor;
        int x, y;
    };
    // For a 40 x 10 box, the anchor modulo 3 picks the column and the anchor divided by 3 the row.
    // The middle takes off half the size, 100 - 20 = 80. The far edge takes off the size less one,
    // 100 - 39 = 61 and 50 - 9 = 41, because the point is the box's last pixel. Anchor 9 is out of
    // range and moves nothing.
    const Case cases[] = {{0, 100, 50}, {1, 80, 50}, {2, 61, 50}, {3, 100, 45}, {4, 80, 45},
                          {5, 61, 45},  {6, 100, 41}, {7, 80, 41}, {8, 61, 41}, {9, 100, 50}};
    for (const Case& c : cases) {
        std::int16_t x = 100, y = 50;
        LabLib_AnchorRect(c.anchor, 40, 10, &x, &y);
        EXPECT_EQ(x, c.x) << c.anchor;
        EXPECT_EQ(y, c.y) << c.anchor;
    }
}

// ---- Layouts -------------------------------------------------------------------------------------

TEST_F(LabWidgets, MenusSizeAroundTheirLabelsAndKeepOnScreen) {
    UseText();
    LabLib_InitWidgets();
    // The second label holds a line break, so two labels make three lines. The height has to be
    // counted in lines, not labels.
    static const char* const kLabels[] = {"AB", "A\nA"};
    const int widest = Text_Measure(1, 2, "AB");
    ASSERT_GT(widest, 0);
    struct Case {
        std::uint32_t alignment, clamp, anchor;
        std::int16_t x, y;
        int outX, outY, textX;
    };
    const int w = widest + 3 + 5;
    // 3 lines of 10 and 2 gaps of 4, padding 7 and 9.
    const int h = 7 + 9 + 30 + 8;
    // Clamp 1 holds the right edge at 592, and clamp 2 the bottom at 427: with h = 54, y = 400
    // would end at 454 and becomes 373. At x = 10 the menu already fits and stays put. textX is
    // the left edge, the centre or the last pixel of the label column, by alignment.
    const Case cases[] = {
        {0, 0, 0, 100, 100, 100, 100, 103},
        {1, 0, 4, 100, 100, 100 - w / 2, 100 - h / 2, 100 - w / 2 + 3 + widest / 2},
        {2, 0, 0, 100, 100, 100, 100, 103 + widest - 1},
        {0, 1, 0, 580, 400, 592 - w, 400, 592 - w + 3},
        {0, 2, 0, 580, 400, 580, 427 - h, 583},
        {0, 1, 0, 10, 400, 10, 400, 13},
    };
    for (const Case& c : cases) {
        LabOptionSelector sel;
        // The 1 and 2 after the label count are the same values Text_Measure received above, so
        // both measure alike. The 4 is the gap between lines, and 3, 5, 7 and 9 are the left,
        // right, top and bottom padding.
        LabLib_OptionInit(&sel, c.alignment, kLabels, 2, 1, 2, 4, 3, 5, 7, 9, c.clamp, 0, nullptr);
        LabWidgetSlot record{};
        LabLib_InitWidgetRecord(&sel, LAB_WIDGET_MENU, c.x, c.y, c.anchor, 1, 0, 0, 0, nullptr, nullptr, &Opened,
                                &Closed, 0, 0, &record);
        EXPECT_EQ(sel.widestLabel, widest);
        EXPECT_EQ(record.target.w, w);
        EXPECT_EQ(record.target.h, h);
        EXPECT_EQ(record.target.x, c.outX) << c.alignment << c.clamp;
        EXPECT_EQ(record.target.y, c.outY) << c.alignment << c.clamp;
        EXPECT_EQ(sel.textX, c.textX) << c.alignment << c.clamp;
        EXPECT_EQ(sel.textY, c.outY + 7);
    }
    EXPECT_EQ(LabLib_CountBusyWidgets(), 0) << "a record of the caller's takes no slot";
}

TEST_F(LabWidgets, TwoListMenusFitTheLongerListAndTheFrontScreenIsLarger) {
    UseText();
    static const char* const kA[] = {"A", "A"};
    static const char* const kB[] = {"A", "A", "A\nA"};
    static const char* const kWide[] = {"ABABABAB"};
    const int wideWidth = Text_Measure(2, 0, "ABABABAB");
    // A column is at least 40 wide. The long label has to exceed that, or the last case could not
    // tell a fitted column from the minimum.
    ASSERT_GT(wideWidth, 40);
    struct Case {
        std::int32_t screen;
        std::uint32_t wide;
        const char* const* labelsA;
        std::uint16_t countA;
        int column, w, h;
    };
    // List B has 4 lines of 12 with 3 gaps of 2.
    const Case cases[] = {
        {0, 0, kA, 2, 40, 40 + 52 + 38, 54 + 25},
        {7, 0, kA, 2, 40, 40 + 52 + 38 + 4, 54 + 36},
        {0, 1, kA, 2, 40, 40 + 74 + 38, 54 + 25},
        {0, 0, kWide, 1, wideWidth, wideWidth + 52 + 38, 54 + 25},
    };
    // List A has 2 lines and list B 4, so B sets the height: 4 * 12 + 3 * 2 = 54. Screen 0 adds 25
    // for a box of 130 x 79 with narrow columns, while screen 7 adds 36 and 4 more in width for
    // 134 x 90. Anchor 4 then centres the box on (300, 200), so 130 x 79 starts at (235, 161).
    for (const Case& c : cases) {
        GameFlow_SetLabScreen(c.screen);
        LabTwoListMenu menu{};
        menu.wide = c.wide;
        menu.listA = {c.labelsA, c.countA, 0, {}};
        menu.listB = {kB, 3, 0, {}};
        menu.font = 2;
        menu.lineGap = 2;
        LabWidgetSlot record{};
        LabLib_InitWidgetRecord(&menu, LAB_WIDGET_TWO_LIST_MENU, 300, 200, 4, 1, 0, 0, 0, nullptr, nullptr, &Opened,
                                &Closed, 0, 0, &record);
        EXPECT_EQ(menu.columnWidth, c.column);
        EXPECT_EQ(menu.innerWidth, c.column + (c.wide != 0 ? 74 : 52));
        EXPECT_EQ(record.target.w, c.w);
        EXPECT_EQ(record.target.h, c.h);
        EXPECT_EQ(record.target.x, 300 - c.w / 2);
        EXPECT_EQ(record.target.y, 200 - c.h / 2);
    }
}

TEST_F(LabWidgets, PromptsPlaceTheirMessageHighlightAndChoices) {
    UseText();
    static const char* const kChoices[] = {"A", "AB"};
    const int widest = Text_Measure(1, 0, "AB");
    for (const std::uint32_t alignment : {0u, 1u, 2u}) {
        for (const char* message : {"A\nA", "ABABABABABABABABABAB"}) {
            const int messageWidth = Text_Measure(2, 0, message);
            LabPrompt prompt{};
            prompt.message = message;
            prompt.messageFont = 2;
            prompt.messageLineGap = 3;
            prompt.choices = kChoices;
            prompt.choiceCount = 2;
            prompt.choicesFont = 1;
            prompt.choicesLineGap = 1;
            prompt.choicesAlignment = alignment;
            LabWidgetSlot record{};
            LabLib_InitWidgetRecord(&prompt, LAB_WIDGET_PROMPT, 50, 60, 0, 1, 0, 0, 0, nullptr, nullptr, &Opened,
                                    &Closed, 0, 0, &record);
            // "A\nA" has 2 lines and so 2 * 12 + 3 = 27. That makes the box 27 + 21 + 43 = 91
            // high, with the highlight at y = 104 and the choices at y = 114.
            const int messageHeight = Text_CountLines(message) * 12 + (Text_CountLines(message) - 1) * 3;
            // Whichever is wider sets the width: the message, or the widest choice with 8 added.
            // The highlight spans the same inner width, so it covers the choices even under a
            // short message.
            const int w = std::max(messageWidth, widest + 8) + 25;
            EXPECT_EQ(prompt.widestChoice, widest);
            EXPECT_EQ(record.target.w, w) << message;
            EXPECT_EQ(record.target.h, messageHeight + 21 + 43);
            EXPECT_EQ(prompt.messageX, 61);
            EXPECT_EQ(prompt.messageY, 71);
            EXPECT_EQ(prompt.highlightX, 61);
            EXPECT_EQ(prompt.highlightY, 60 + messageHeight + 17);
            EXPECT_EQ(prompt.highlightWidth, w - 25);
            EXPECT_EQ(prompt.choicesY, 60 + messageHeight + 27);
            // Left, centre and right of the choice column, which begins 15 inside the box. The
            // right-aligned value is its last pixel, 65 + widest - 1.
            const int x[] = {65, 50 + widest / 2 + 15, 50 + widest + 14};
            EXPECT_EQ(prompt.choicesX, x[alignment]);
        }
    }
}

TEST_F(LabWidgets, CallerSizedWindowsAreNotLaidOutOrAnchored) {
    LabLib_InitWidgets();
    // Anchor 8 is passed on purpose, yet the position stays as given. A caller of this kind gives
    // the top-left corner whatever the anchor.
    const std::uint8_t slot =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 100, 90, 8, 1, 0, 0, 0, nullptr, nullptr, &Opened, &Closed, 0, 0);
    EXPECT_EQ(gLabWidgets[slot].target.x, 100);
    EXPECT_EQ(gLabWidgets[slot].target.y, 90);
    EXPECT_EQ(gLabWidgets[slot].target.w, 0);
}

// ---- Animation -----------------------------------------------------------------------------------

struct Frame {
    // The drawn size expected after one update.
    int w, h;
};

// The parameter is the frame rate. A separate class gives the parameterised tests a suite of their
// own, as they can't share LabWidgets with plain TEST_F tests.
class LabWidgetFrames : public LabWidgets, public ::testing::WithParamInterface<int> {};

// A window of delay 5 waits 5 frames, then widens from a 14 x 12 bar and grows to its height, centred.
TEST_P(LabWidgetFrames, ADelayedWindowWaitsThenWidensThenGrows) {
    const int fps = GetParam();
    Video_SetFramesPerSecondForTests(fps);
    LabLib_InitWidgets();
    // Half the steps widen and half heighten. At 60 the width gains (200 - 14) / 4 = 46.5 a step,
    // so 60.5 rounds up to 61, and the height gains 88 / 4 = 22. At 50 there are 3 steps of each:
    // 62 in width, and 29.33 in height, which gives 41, 71 and 100.
    const std::vector<Frame> frames60 = {{61, 12}, {107, 12}, {154, 12}, {200, 12},
                                         {200, 34}, {200, 56}, {200, 78}, {200, 100}};
    const std::vector<Frame> frames50 = {{76, 12}, {138, 12}, {200, 12}, {200, 41}, {200, 71}, {200, 100}};
    const std::vector<Frame>& frames = fps == 60 ? frames60 : frames50;
    const std::uint8_t slot = PushSized(5);
    // A reference to the live slot, so the checks see each update without fetching it again.
    const LabWidgetSlot& s = gLabWidgets[slot];
    for (int i = 0; i < 5; ++i) {
        LabLib_UpdateWidgets();
        EXPECT_EQ(s.drawn.w, 0) << "waiting, frame " << i;
        EXPECT_EQ(s.state, 1u);
    }
    // No cue may sound during the delay. The check also empties the list, so the one at the end
    // covers the growth alone.
    EXPECT_TRUE(TakeCues().empty());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        LabLib_UpdateWidgets();
        EXPECT_EQ(s.drawn.w, frames[i].w) << "frame " << i;
        EXPECT_EQ(s.drawn.h, frames[i].h) << "frame " << i;
        // The target's centre is (200, 150), and halves are cut to whole numbers: width 61 starts
        // at 200 - 30 = 170.
        EXPECT_EQ(s.drawn.x, 200 - frames[i].w / 2);
        EXPECT_EQ(s.drawn.y, 150 - frames[i].h / 2);
        // The state turns to open and the callback runs in the same update that reaches full size,
        // not one later.
        EXPECT_EQ(s.state, i + 1 < frames.size() ? 1u : 2u);
        EXPECT_EQ(Count("opened"), i + 1 < frames.size() ? 0 : 1);
        EXPECT_EQ(LabLib_CountAnimatingWidgets(), i + 1 < frames.size() ? 1 : 0);
    }
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{4}) << "the tick of the front screen's opening";
    EXPECT_EQ(Count("update0"), 0) << "the update runs only while open";
}

INSTANTIATE_TEST_SUITE_P(Rates, LabWidgetFrames, ::testing::Values(60, 50));

TEST_F(LabWidgets, RoundedWindowsOpenInFourStepsFrom32) {
    Video_SetFramesPerSecondForTests(50);
    LabLib_InitWidgets();
    const std::uint8_t slot = PushSized(0, LAB_STYLE_ROUNDED);
    // Width and height grow together here, from 32 x 32 in quarters: 168 / 4 = 42 and 68 / 4 = 17
    // a step. The 4 steps hold even though this rate gives other windows 6.
    const std::vector<Frame> frames = {{74, 49}, {116, 66}, {158, 83}, {200, 100}};
    for (const Frame& f : frames) {
        LabLib_UpdateWidgets();
        EXPECT_EQ(gLabWidgets[slot].drawn.w, f.w);
        EXPECT_EQ(gLabWidgets[slot].drawn.h, f.h);
    }
    EXPECT_EQ(gLabWidgets[slot].state, 2u);
}

TEST_F(LabWidgets, ClosingWaitsTheExtraFramesThenShrinksAndFreesTheSlot) {
    for (const std::uint8_t extra : {0, 3}) {
        sCalls.clear();
        GameFlow_SetLabScreen(0);
        LabLib_InitWidgets();
        const std::uint8_t slot = PushSized(0);
        OpenNow(slot);
        TakeCues();
        // Drops the calls made while opening, so the counts below start from the close request.
        sCalls.clear();
        EXPECT_EQ(LabLib_CloseWidget(slot, extra), &gLabWidgets[slot]);
        for (int i = 0; i < extra; ++i) {
            LabLib_UpdateWidgets();
            EXPECT_EQ(gLabWidgets[slot].state, 2u) << "still open";
        }
        LabLib_UpdateWidgets();
        EXPECT_EQ(gLabWidgets[slot].state, 3u);
        // Closing runs the opening frames backwards, so its first step shows the height of step 7
        // of 8, which is 78.
        EXPECT_EQ(gLabWidgets[slot].drawn.h, 78);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{91});
        // Six more updates pass 56, 34, the 200 x 12 bar, 154 and 107 and end at width 61. The
        // eighth closing update frees the slot and reports it closed.
        for (int i = 0; i < 6; ++i) {
            LabLib_UpdateWidgets();
        }
        EXPECT_EQ(gLabWidgets[slot].drawn.w, 61);
        EXPECT_EQ(Count("closed"), 0);
        LabLib_UpdateWidgets();
        EXPECT_EQ(gLabWidgets[slot].state, 0u);
        EXPECT_EQ(Count("closed"), 1);
        EXPECT_EQ(LabLib_CountBusyWidgets(), 0);
        // Updates ran while it was open; the one of the closing frame came first.
        EXPECT_EQ(Count("update0"), extra + 1);
    }
    // Elsewhere the close cue is 6.
    GameFlow_SetLabScreen(5);
    const std::uint8_t slot = PushSized(0);
    OpenNow(slot);
    TakeCues();
    LabLib_CloseWidget(slot, 0);
    LabLib_UpdateWidgets();
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{6});
}

TEST_F(LabWidgets, OpeningCuesFollowTheScreenTheColourAndTheStyle) {
    struct Case {
        std::int32_t screen;
        std::uint32_t style;
        std::uint8_t r, g, b;
        std::vector<std::int32_t> cues;
    };
    // Colour can add a second cue after the opening one: (255, 170, 140) adds 97 on screen 2 and 5
    // on screen 7, but sounds 5 alone on screen 4. (219, 220, 180) adds 80 with style 2 on screen
    // 3, and nothing with style 3 on screen 1.
    const std::vector<Case> cases = {
        {0, 1, 10, 20, 30, {74}},
        {3, 2, 219, 220, 180, {74, 80}},
        {1, 3, 219, 220, 180, {74}},
        {2, 1, 255, 170, 140, {74, 97}},
        {4, 1, 255, 170, 140, {5}},
        {5, 1, 10, 20, 30, {4}},
        {7, 3, 255, 170, 140, {4, 5}},
        {6, 1, 219, 220, 180, {4}},
    };
    for (const Case& c : cases) {
        GameFlow_SetLabScreen(c.screen);
        LabLib_InitWidgets();
        // Throws away anything left from the previous round, so the comparison sees this window's
        // cues only.
        TakeCues();
        OpenNow(PushSized(2, c.style, c.r, c.g, c.b));
        EXPECT_EQ(TakeCues(), c.cues) << "screen " << c.screen << " style " << c.style;
    }
}

TEST_F(LabWidgets, UpdatesRunForOpenSlotsWithTheirFlagBeforeTheAnimation) {
    LabLib_InitWidgets();
    const std::uint8_t a = PushSized(0);
    OpenNow(a);
    const std::uint8_t b =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 0, 0, 0, 1, 0, 0, 0, &Update1, &Draw1, &Opened, &Closed, 0, 0);
    gLabWidgets[b].target = {0, 0, 100, 100};
    OpenNow(b);
    // Window a was open while b was opening, so update0 has run several times by now.
    sCalls.clear();
    LabLib_UpdateWidgets();
    EXPECT_EQ(sCalls, (std::vector<std::string>{"update0", "update1"}));
    // Two separate ways to stop an update: the flag is cleared on a, the pointer is null on b.
    // Both windows stay open.
    gLabWidgets[a].updateOn = 0;
    gLabWidgets[b].update = nullptr;
    sCalls.clear();
    LabLib_UpdateWidgets();
    EXPECT_TRUE(sCalls.empty());
}

// ---- Drawing -------------------------------------------------------------------------------------

class LabWidgetDrawing : public LabWidgets {
  protected:
    // The image members are constructed before this body runs, so their records exist when
    // gLabImages is pointed at them.
    LabWidgetDrawing() {
        gLabImages.windowBackground = mBackground.Get();
        gLabImages.frameTile = mTile.Get();
        LabLib_InitWidgets();
    }

    // Returns with the window fully open. The updates it takes also advance the windows pushed
    // earlier, which matters to a test that keeps one waiting.
    std::uint8_t PushOpen(std::uint8_t layer, std::uint8_t r, std::int16_t x, std::uint16_t w, void (*draw)(),
                          std::uint32_t style = LAB_STYLE_GRADIENT) {
        const std::uint8_t slot =
            LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, x, 50, 0, style, r, 0, 0, nullptr, draw, &Opened, &Closed, 0, layer);
        gLabWidgets[slot].target.w = w;
        gLabWidgets[slot].target.h = 60;
        OpenNow(slot);
        return slot;
    }

    // The texture loads among the commands: whose pixels.
    std::vector<std::uint64_t> Loads() const {
        std::vector<std::uint64_t> loads;
        // The second word of such a command is the image address, so comparing it with Host tells
        // which picture was loaded.
        for (const DisplayCommand& c : OfOp(Written(), kSetTextureImage)) {
            loads.push_back(c.w1);
        }
        return loads;
    }

    // The pixels begin 8 bytes into the record, after its header, and that is the address the
    // command carries.
    std::uint64_t Host(const ImageRecord* image) const {
        return reinterpret_cast<std::uintptr_t>(reinterpret_cast<const std::uint8_t*>(image) + 8);
    }

    OwnImage mBackground{32, 4};
    OwnImage mTile{32, 8};
};

TEST_F(LabWidgetDrawing, LayersAreDrawnInOrderWithOneTextureLoadEach) {
    // The layer 1 window takes slot 0. Drawing by slot number alone would put it first, so the
    // expected order can only come from the layers.
    PushOpen(1, 11, 300, 100, &Draw1);
    PushOpen(0, 22, 10, 100, &Draw0);
    PushOpen(0, 33, 150, 40, &Draw0);
    sCalls.clear();
    Mark();
    LabLib_DrawWidgets();
    EXPECT_EQ(sCalls, (std::vector<std::string>{"draw0", "draw0", "draw1"}));
    const std::uint64_t bg = Host(mBackground.Get()), tile = Host(mTile.Get());
    // Two windows share layer 0 but cause one load of each texture: all backgrounds of a layer are
    // drawn before its frames.
    EXPECT_EQ(Loads(), (std::vector<std::uint64_t>{bg, tile, bg, tile}));
    // Backgrounds then frames, per layer in slot order.
    const auto env = [](std::uint8_t r) { return static_cast<std::uint32_t>(r) << 24 | 0xFF; };
    EXPECT_EQ(EnvColors(Written()),
              (std::vector<std::uint32_t>{env(22), env(33), env(22), env(33), env(11), env(11)}));
    // The stretched backgrounds: tile 0 over the inside, its first row repeated.
    std::vector<TexRect> backgrounds;
    for (const TexRect& r : TexRects(Written())) {
        if (r.tile == 0) {
            backgrounds.push_back(r);
        }
    }
    // The inside runs from 5 past the left and top to 8 short of the right and bottom. A window
    // 100 wide at x = 10 covers 15 to 102, which is 87. The step stretches the 32-pixel image over
    // it: 32 * 1024 / 87 rounds to 377, and 32 * 1024 / 27 to 1214.
    EXPECT_EQ(backgrounds, (std::vector<TexRect>{{0, 15, 55, 15 + 87, 55 + 47, 0, 0, 377, 0},
                                                 {0, 155, 55, 155 + 27, 55 + 47, 0, 0, 1214, 0},
                                                 {0, 305, 55, 305 + 87, 55 + 47, 0, 0, 377, 0}}));
}

TEST_F(LabWidgetDrawing, AWindowNarrowerThanItsFrameHasNoBackground) {
    // The frame takes 13 of the width, so these leave an inside of 0 and of -3. Both sides of the
    // limit must skip the background instead of dividing by the width.
    for (const std::uint16_t w : {13, 10}) {
        LabLib_InitWidgets();
        PushOpen(0, 1, 10, w, nullptr);
        Mark();
        LabLib_DrawWidgets();
        EXPECT_EQ(Loads(), std::vector<std::uint64_t>{Host(mTile.Get())}) << w;
        EXPECT_TRUE(TexRects(Written()).empty()) << w;
    }
}

TEST_F(LabWidgetDrawing, OnlyOpenWindowsDrawContentAndHiddenOnesNoFrame) {
    const std::uint8_t open = PushOpen(0, 1, 10, 100, &Draw0);
    gLabWidgets[open].contentOn = 0;
    // Delay 9 is longer than the 8 updates the next push can need, so this window is still waiting
    // when drawn. It shares Draw1 with the hidden window, so a single "draw1" shows that only one
    // of them drew.
    const std::uint8_t waiting = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 0, 0, 0, 1, 2, 0, 0, nullptr, &Draw1,
                                                   &Opened, &Closed, 9, 0);
    const std::uint8_t hidden = PushOpen(0, 3, 200, 100, &Draw1, LAB_STYLE_SHADOW_ONLY);
    gLabWidgets[hidden].visible = 0;
    sCalls.clear();
    Mark();
    LabLib_DrawWidgets();
    EXPECT_EQ(sCalls, std::vector<std::string>{"draw1"}) << "the hidden window's content only";
    // The open window's background and frame, the waiting one's frame colour; nothing of the hidden one.
    EXPECT_EQ(EnvColors(Written()), (std::vector<std::uint32_t>{0x010000FFu, 0x010000FFu, 0x020000FFu}));
    EXPECT_EQ(gLabWidgets[waiting].state, 1u);
}

TEST_F(LabWidgetDrawing, AWindowSetClosingByItsScreenStepsOnceWhenDrawn) {
    GameFlow_SetLabScreen(0);
    const std::uint8_t slot = PushOpen(0, 1, 10, 100, nullptr);
    TakeCues();
    gLabWidgets[slot].state = LAB_WIDGET_CLOSING;
    // The closing state is written directly, without LabLib_CloseWidget, with the counter at the
    // full 8 steps. Drawing takes the first step itself: 12 + 48 * 3 / 4 = 48 high. At 7 it leaves
    // the counter alone, so a draw between updates does not speed up the closing.
    gLabWidgets[slot].counter = 8;
    LabLib_DrawWidgets();
    EXPECT_EQ(gLabWidgets[slot].counter, 7);
    EXPECT_EQ(gLabWidgets[slot].drawn.h, 48);
    LabLib_DrawWidgets();
    EXPECT_EQ(gLabWidgets[slot].counter, 7) << "only at the step count";
}

TEST_F(LabWidgetDrawing, RoundedWindowsGetTheirGradientOnlyOnTheFrontScreen) {
    for (const std::int32_t screen : {7, 5}) {
        GameFlow_SetLabScreen(screen);
        LabLib_InitWidgets();
        PushOpen(0, 1, 10, 100, nullptr, LAB_STYLE_ROUNDED);
        Mark();
        LabLib_DrawWidgets();
        // The gradient is two triangles over its own vertices.
        EXPECT_EQ(OfOp(Written(), 0x01).size(), screen == 7 ? 1u : 0u) << screen;
        EXPECT_TRUE(Loads().empty()) << "no window texture for the rounded style";
    }
}

TEST_F(LabWidgetDrawing, NothingIsDrawnWithoutWindowsOrMessageBox) {
    Mark();
    LabLib_DrawWidgets();
    EXPECT_TRUE(Written().empty());
}

// ---- Message box ---------------------------------------------------------------------------------

TEST_F(LabWidgetDrawing, TheMessageBoxShowsItsModesTextsCentred) {
    UseText();
    SetMessage(39, 9, "A");
    SetMessage(39, 10, "A\nA");
    SetMessage(39, 11, "ABABAB");
    SetMessage(39, 12, "B");
    gLabMessageBox = {0, 4, 320, 240};
    // The widest of the four texts sets the width in all modes, and the height has room for 4
    // rows, so the box does not change size with its mode.
    const int width = Text_Measure(8, 1, "ABABAB") + 33;
    // Rows: the two of B, one of D and one more.
    const int height = 4 * 26 + 23;
    const int left = 320 - width / 2, top = 240 - height / 2;
    struct Case {
        std::uint8_t mode;
        std::vector<int> rows;
    };
    // With height 127 the top is 240 - 63 = 177, and the rows lie 26 apart at 190, 216, 242 and
    // 268. Mode 2 fills the second row because its text has two lines. No mode here uses the
    // third.
    const Case cases[] = {{0, {top + 13}}, {1, {top + 13 + 3 * 26}}, {2, {top + 13, top + 39, top + 13 + 3 * 26}},
                          {3, {top + 13, top + 13 + 3 * 26}}};
    for (const Case& c : cases) {
        gLabMessageBox.mode = c.mode;
        Mark();
        LabLib_DrawWidgets();
        const std::vector<TexRect> rects = TexRects(Written());
        // Rectangles 0 to 6 belong to the box and the text starts at 7. Stopping here keeps the
        // fixed indices below within the list.
        ASSERT_GE(rects.size(), 7u);
        EXPECT_EQ(rects[0], (TexRect{0, left + 5, top + 5, left + width - 8, top + 5 + 4 * 26 + 10, 0, 0,
                                     static_cast<int>(std::lround(32.0 * 1024 / (width - 13))), 0}));
        // The shadow frame's top-left piece at the box's corner.
        EXPECT_EQ(rects[2].x0, left);
        EXPECT_EQ(rects[2].y0, top);
        std::vector<int> rows;
        // Characters of one line share their top edge, so a run of equal y0 values counts as one
        // row.
        for (std::size_t i = 7; i < rects.size(); ++i) {
            if (rows.empty() || rows.back() != rects[i].y0) {
                rows.push_back(rects[i].y0);
            }
        }
        EXPECT_EQ(rows, c.rows) << "mode " << int{c.mode};
    }
    gLabMessageBox.mode = LAB_MESSAGE_BOX_HIDDEN;
    Mark();
    LabLib_DrawWidgets();
    EXPECT_TRUE(Written().empty());
}

} // namespace
