// The handheld navigation on a GUI host without platform, driven by keys and by SDL's virtual
// gamepads, with the repeat timing from a clock the test sets.

#include "LauncherHarness.h"

#include "support/VirtualGamepads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::OpenLauncher;

// The time in nanoseconds that the navigation reads through TestClock. It stands still between
// calls of FrameAt, so a plain Harness.Frame or a Click passes no time for the repeat. The value
// outlives a test, which is why the fixture sets it back to 0.
std::int64_t sNowNs = 0;
std::int64_t TestClock() {
    return sNowNs;
}

constexpr std::int64_t kMs = 1'000'000;

// A row of six buttons and two below its first two; item 1 is the default.
class LauncherNavigation : public KorvaneTest::LauncherFixture {
  protected:
    // The body stands in for the launcher's own pages and keeps their order of calls: NavStep
    // before the first button, NavFinish after the last, and mNavBack read between the two. Items
    // 0 to 5 start at x 40, 190, 340, 490, 640 and 790; items 6 and 7 lie at 40 and 190 in the row
    // below, so 7 is straight under 1.
    LauncherNavigation() {
        L::SetHandheldModeForTests(true);
        L::SetNavClockForTests(TestClock);
        sNowNs = 0;
        Launcher->body = [this](OpenLauncher& launcher) {
            launcher.NavStep();
            launcher.mNavDefault = 1;
            for (int i = 0; i < 8; ++i) {
                const float x = 40.0f + static_cast<float>(i % 6) * 150.0f;
                const float y = i < 6 ? 100.0f : 200.0f;
                const std::string label = "item " + std::to_string(i);
                if (launcher.Button(label.c_str(), nullptr, x, y, 100.0f, 40.0f)) {
                    activated.push_back(i);
                }
            }
            backs += launcher.mNavBack ? 1 : 0;
            launcher.NavFinish();
        };
    }
    // Clock and handheld mode are set outside the fixture, so both overrides are taken back here,
    // or they would reach into the next test.
    ~LauncherNavigation() override {
        L::SetNavClockForTests(nullptr);
        L::SetHandheldModeForTests(std::nullopt);
    }

    // Takes a point in time, not a step: FrameAt(410) after FrameAt(409) lets one millisecond
    // pass.
    void FrameAt(std::int64_t ms) {
        sNowNs = ms * kMs;
        Harness.Frame();
    }
    int Focus() const { return Launcher->mNavFocus; }

    std::vector<int> activated;
    int backs = 0;
};

TEST_F(LauncherNavigation, AHeldDirectionMovesAtOnceAfter400MsThenEvery130Ms) {
    FrameAt(0);
    EXPECT_EQ(Focus(), 1) << "the default once the page has items";
    Harness.HoldKey(ImGuiKey_RightArrow, true);
    // The first move comes at 10 ms, so the first repeat is due at 10 + 400 = 410 and the next at
    // 540 and 670. Frames at 409 and 539 pin the last moment before a move. At 800 another is due,
    // but item 5 ends its row and the focus neither wraps nor drops to the row below.
    const struct {
        std::int64_t ms;
        int focus;
    } steps[] = {{10, 2}, {100, 2}, {409, 2}, {410, 3}, {539, 3}, {540, 4}, {670, 5}, {800, 5}};
    for (const auto& step : steps) {
        FrameAt(step.ms);
        EXPECT_EQ(Focus(), step.focus) << step.ms << " ms";
    }
    Harness.HoldKey(ImGuiKey_RightArrow, false);
    Harness.HoldKey(ImGuiKey_LeftArrow, true);
    FrameAt(810);
    EXPECT_EQ(Focus(), 4) << "a new direction moves at once";
    // Left and right together: left.
    Harness.HoldKey(ImGuiKey_RightArrow, true);
    // 490 ms after the move at 810 the left repeat is due. The focus goes one item, from 4 to 3;
    // had right won, it would be 5.
    FrameAt(1300);
    EXPECT_EQ(Focus(), 3);
    Harness.HoldKey(ImGuiKey_RightArrow, false);
    Harness.HoldKey(ImGuiKey_LeftArrow, false);
    FrameAt(1310);
    FrameAt(1320);
    EXPECT_EQ(Focus(), 3) << "nothing held, nothing moves";
}

TEST_F(LauncherNavigation, ActivateAndBackAreEdgesAndAKeyHeldAtTheStartGivesNoPress) {
    Harness.HoldKey(ImGuiKey_Enter, true);
    FrameAt(0);
    FrameAt(10);
    FrameAt(20);
    EXPECT_TRUE(activated.empty()) << "held since the launcher opened";
    Harness.HoldKey(ImGuiKey_Enter, false);
    FrameAt(30);
    Harness.Frame({ImGuiKey_Space});
    Harness.Frame();
    EXPECT_EQ(activated, std::vector<int>{1});
    Harness.Frame({ImGuiKey_Escape});
    Harness.Frame();
    EXPECT_EQ(backs, 1);

    // While a control is being bound nothing activates and the focus stays.
    Launcher->mCaptureIndex = 0;
    // Down stays held through the capture and beyond it, so the frame at 1000 moves the focus
    // without a new key press.
    Harness.HoldKey(ImGuiKey_DownArrow, true);
    Harness.Frame({ImGuiKey_Enter});
    Harness.Frame({ImGuiKey_Escape});
    EXPECT_EQ(Focus(), 1);
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_EQ(backs, 1);
    Launcher->mCaptureIndex = -1;
    FrameAt(1000);
    EXPECT_EQ(Focus(), 7) << "down from item 1; up wins over down";
    Harness.HoldKey(ImGuiKey_UpArrow, true);
    FrameAt(1010);
    EXPECT_EQ(Focus(), 1);
}

TEST_F(LauncherNavigation, AResetOrAFocusOutOfRangeFallsBackToTheDefault) {
    FrameAt(0);
    // The body draws items 0 to 7, so 40 names none of them.
    Launcher->mNavFocus = 40;
    FrameAt(10);
    EXPECT_EQ(Focus(), 1);
    // Moves the focus off the default first; otherwise the reset below would show no change.
    Harness.HoldKey(ImGuiKey_RightArrow, true);
    FrameAt(20);
    Harness.HoldKey(ImGuiKey_RightArrow, false);
    EXPECT_EQ(Focus(), 2);
    Launcher->mNavReset = true;
    FrameAt(30);
    EXPECT_EQ(Focus(), 1) << "forgotten in the step, the default again at the finish";
}

TEST_F(LauncherNavigation, PadsMoveActivateGoBackAndCancelAutomaticPlay) {
    KorvaneTest::VirtualGamepads pads;
    const SDL_JoystickID first = pads.Attach();
    const SDL_JoystickID second = pads.Attach();
    FrameAt(0);
    Launcher->mAutoPlayDeadline = 5.0;
    FrameAt(10);
    EXPECT_EQ(Launcher->mAutoPlayDeadline, 5.0) << "nothing pressed yet";

    // Each row starts from the focus the row before left behind, so their order matters. Both
    // signs have the same limit: 20000 and -20000 do nothing, 20001 and -20001 move.
    const struct {
        const char* what;
        int axis;
        Sint16 value;
        int focus;
    } sticks[] = {
        {"the threshold itself is not a press", SDL_GAMEPAD_AXIS_LEFTX, 20000, 1},
        {"beyond it is", SDL_GAMEPAD_AXIS_LEFTX, 20001, 2},
        {"left", SDL_GAMEPAD_AXIS_LEFTX, -20001, 1},
        {"down", SDL_GAMEPAD_AXIS_LEFTY, 20001, 7},
        {"up, not quite", SDL_GAMEPAD_AXIS_LEFTY, -20000, 7},
    };
    std::int64_t ms = 20;
    for (const auto& c : sticks) {
        // A frame with the stick centred ends the previous direction. Without it, a direction held
        // on would have to wait out the 400 ms delay, and the frames here are only 10 ms apart.
        pads.SetAxis(second, SDL_GAMEPAD_AXIS_LEFTX, 0);
        pads.SetAxis(second, SDL_GAMEPAD_AXIS_LEFTY, 0);
        FrameAt(ms += 10);
        pads.SetAxis(second, c.axis, c.value);
        FrameAt(ms += 10);
        EXPECT_EQ(Focus(), c.focus) << c.what;
    }
    EXPECT_EQ(Launcher->mAutoPlayDeadline, 0.0) << "a direction cancels the countdown";
    pads.SetAxis(second, SDL_GAMEPAD_AXIS_LEFTY, 0);

    pads.SetButton(first, SDL_GAMEPAD_BUTTON_DPAD_UP, true);
    FrameAt(ms += 10);
    EXPECT_EQ(Focus(), 1);
    pads.SetButton(first, SDL_GAMEPAD_BUTTON_DPAD_UP, false);
    FrameAt(ms += 10);
    pads.SetButton(first, SDL_GAMEPAD_BUTTON_SOUTH, true);
    FrameAt(ms += 10);
    // A second frame with the button still down must not add another press; the list checked below
    // would then hold three entries.
    FrameAt(ms += 10);
    pads.SetButton(first, SDL_GAMEPAD_BUTTON_SOUTH, false);
    FrameAt(ms += 10);
    pads.SetButton(second, SDL_GAMEPAD_BUTTON_START, true);
    FrameAt(ms += 10);
    pads.SetButton(second, SDL_GAMEPAD_BUTTON_START, false);
    pads.SetButton(second, SDL_GAMEPAD_BUTTON_EAST, true);
    FrameAt(ms += 10);
    EXPECT_EQ(activated, (std::vector<int>{1, 1})) << "south, then start on the other pad: two presses";
    EXPECT_EQ(backs, 1);
    pads.SetButton(second, SDL_GAMEPAD_BUTTON_EAST, false);
    // The pads the navigation opened are let go when they leave.
    pads.Detach(first);
    pads.Detach(second);
    FrameAt(ms += 10);
}

TEST_F(LauncherNavigation, TheMouseCancelsAutomaticPlayAndTheDesktopHasNoNavigation) {
    FrameAt(0);
    Launcher->mAutoPlayDeadline = 3.0;
    // The buttons reach no further than x 890 and y 240, so this click hits none of them: the
    // mouse press alone ends the countdown.
    Click(900.0f, 500.0f);
    EXPECT_EQ(Launcher->mAutoPlayDeadline, 0.0);

    L::SetHandheldModeForTests(false);
    // With -1 set by hand, a fallback to the default would show as 1. The body still calls NavStep
    // and NavFinish, so it is those calls that must do nothing in desktop mode.
    Launcher->mNavFocus = -1;
    Harness.Frame({ImGuiKey_Enter});
    Harness.HoldKey(ImGuiKey_RightArrow, true);
    FrameAt(100);
    FrameAt(200);
    EXPECT_EQ(Focus(), -1) << "no step, no items, no focus";
    EXPECT_TRUE(activated.empty());
}

} // namespace
