/*
 * Drives the mouse state manager by hand, one call per frame, and reads the results from a fake
 * window that records visibility and capture changes. The manager compares the pointer position
 * with the last one it saw: movement restarts a countdown, stillness runs it down until the
 * pointer is hidden. Init of the window ties the two together, so it has to run before any of
 * these calls can have an effect. Capture is decided separately, from the stored request and from
 * whether a menu is shown.
 */
#include "kit/window/MouseStateManager.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace {

using KorvaneTest::FakeWindow;

// Measures the hide delay in seconds at a frame rate, as the render window's manager does.
class SecondsMouseStateManager : public Kit::MouseStateManager {
  public:
    // The delay has to be set before the base reset, which loads the countdown from it. At 144
    // frames per second it becomes 144 * 3 = 432.
    void ResetCursorHideCountdown() override {
        SetCursorHideDelay(mFramesPerSecond * 3);
        MouseStateManager::ResetCursorHideCountdown();
    }
    std::int32_t mFramesPerSecond = 60;
};

// Draws nothing, since the capture test needs just its shown or hidden state.
class MenuWindow : public Kit::GuiWindow {
  public:
    MenuWindow() : GuiWindow("", "Menu") {}
    void DrawElement() override {}
    void UpdateElement() override {}
};

// Ties a manager of the chosen type to an initialised fake window; both stay reachable so that a
// test can move the pointer and read the countdown.
template <typename Manager = Kit::MouseStateManager>
struct Bound {
    Bound()
        : Mouse(std::make_shared<Manager>()),
          Window(std::make_shared<FakeWindow>(std::make_shared<Kit::Gui>(), Mouse, nullptr)) {
        Window->Init(nlohmann::json::object());
    }
    // Calls until the pointer is hidden; -1 when it is not within the limit.
    int CallsUntilHidden(int limit) {
        // Counting starts at 1, so the result includes the call that hides the pointer.
        for (int call = 1; call <= limit; ++call) {
            Mouse->UpdateCursorVisibility();
            if (!Window->mCursorVisible) {
                return call;
            }
        }
        return -1;
    }
    std::shared_ptr<Manager> Mouse;
    std::shared_ptr<FakeWindow> Window;
};

} // namespace

TEST(MouseStateManager, HidesThePointerAfterTheStillFramesAndShowsItWhenItMoves) {
    Bound<> bound;
    bound.Window->mMousePos = {5, 7};
    bound.Mouse->UpdateCursorVisibility(); // moved away from the start position (0, 0)
    EXPECT_EQ(bound.Window->mCursorVisibilityCalls, std::vector<bool>{true});
    EXPECT_EQ(bound.CallsUntilHidden(400), 181); // 180 decrements, then the hide
    // The value -1 marks a pointer that is already hidden. The 300 further calls therefore add no
    // second hide to the record.
    EXPECT_EQ(bound.Mouse->GetCursorHideCountdown(), -1);
    for (int call = 0; call < 300; ++call) {
        bound.Mouse->UpdateCursorVisibility();
    }
    EXPECT_EQ(bound.Window->mCursorVisibilityCalls, (std::vector<bool>{true, false}));

    bound.Window->mMousePos = {5, 8}; // one pixel in one coordinate is a movement
    bound.Mouse->UpdateCursorVisibility();
    EXPECT_TRUE(bound.Window->mCursorVisible);
    EXPECT_EQ(bound.Mouse->GetCursorHideCountdown(), 180);
}

TEST(MouseStateManager, APointerAtTheStartPositionCountsAsStill) {
    Bound<> bound;
    // The fake pointer also starts at (0, 0), so no movement is seen: there is no show call, and
    // the count is again 180 + 1.
    EXPECT_EQ(bound.CallsUntilHidden(400), 181);
    EXPECT_EQ(bound.Window->mCursorVisibilityCalls, std::vector<bool>{false});
}

TEST(MouseStateManager, CaptureAndSuppressionStopTheCountdown) {
    Bound<> bound;
    bound.Window->mMouseCaptured = true;
    for (int call = 0; call < 500; ++call) {
        bound.Mouse->UpdateCursorVisibility();
    }
    // 500 calls would have used up the delay of 180 nearly three times, so the full value shows
    // that capture holds the countdown.
    EXPECT_EQ(bound.Mouse->GetCursorHideCountdown(), 180);
    EXPECT_TRUE(bound.Window->mCursorVisibilityCalls.empty());

    bound.Window->SetCursorAutoHideSuppressed(true);
    bound.Window->mMouseCaptured = false;
    // Under suppression even a real movement leads to no show call.
    bound.Window->mMousePos = {40, 40};
    for (int call = 0; call < 500; ++call) {
        bound.Mouse->UpdateCursorVisibility();
    }
    EXPECT_TRUE(bound.Window->mCursorVisibilityCalls.empty());
}

TEST(MouseStateManager, ASubclassRecomputesTheDelayAtEveryReset) {
    Bound<SecondsMouseStateManager> bound;
    bound.Mouse->mFramesPerSecond = 144;
    // The movement forces a reset, and that is when the new frame rate enters the delay.
    bound.Window->mMousePos = {1, 1};
    EXPECT_EQ(bound.CallsUntilHidden(1000), 1 + 433); // the moving call, 432 still frames, the hide
}

TEST(MouseStateManager, CaptureFollowsTheRequestWhileNoMenuIsShown) {
    Bound<> bound;
    auto menu = std::make_shared<MenuWindow>();
    bound.Window->GetGui()->SetMenu(menu);
    bound.Window->SetMouseCaptureRequested(true);

    menu->Show();
    // A delay unlike the default makes the reset visible: a countdown of 5 can come only from
    // UpdateMouseCapture reloading it.
    bound.Mouse->SetCursorHideDelay(5);
    bound.Mouse->UpdateMouseCapture();
    EXPECT_FALSE(bound.Window->mMouseCaptured);
    EXPECT_EQ(bound.Mouse->GetCursorHideCountdown(), 5);

    menu->Hide();
    bound.Mouse->UpdateMouseCapture();
    EXPECT_TRUE(bound.Window->mMouseCaptured);
    // The toggle inverts the current capture and does not consult the request, which is still
    // true.
    bound.Mouse->ToggleMouseCapture();
    EXPECT_EQ(bound.Window->mMouseCaptureCalls, (std::vector<bool>{false, true, false}));
}

TEST(MouseStateManager, WithoutAWindowNothingHappens) {
    Kit::MouseStateManager mouse;
    mouse.UpdateCursorVisibility();
    mouse.UpdateMouseCapture();
    mouse.ToggleMouseCapture();
    EXPECT_EQ(mouse.GetCursorHideCountdown(), 180);
}
