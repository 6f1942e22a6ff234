/*
 * Feeds wheel movement through the fake window into the deck's wheel handler and checks what
 * button and stick mappings make of it. A button mapping follows the movement of the latest
 * update, while a stick mapping follows a buffer the handler keeps for each axis. Movement adds to
 * that buffer, up to 3 either way, and an update without movement on the axis brings it one step
 * nearer to zero. The handler has to be updated before the mappings are read, since both the new
 * movement and the decay arrive with the update.
 */
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"

#include "MappingTestSupport.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using Kit::StickDirection;
using Kit::StickId;
using Kit::WheelDirection;

// This order is the index shared by the mapping arrays and the expected arrays of a Frame: 0 Left,
// 1 Right, 2 Up, 3 Down. Reordering it would also break the tests that use index 2 for Up.
constexpr WheelDirection kMoves[] = {WheelDirection::Left, WheelDirection::Right, WheelDirection::Up,
                                     WheelDirection::Down};

// One pad write: the wheel movement the window reports, then what the mappings of the four
// directions give (in the order Left, Right, Up, Down).
struct Frame {
    float x;
    float y;
    // Amounts are not signed: a vertical buffer of -2 reads as 2 under Down and 0 under Up.
    std::array<float, 4> buffered;
    std::array<bool, 4> buttons;
};

class MouseWheelMapping : public KorvaneTest::MappingTest {
  protected:
    MouseWheelMapping() {
        // The four sticks all push Up on the left stick; what differs is the wheel direction that
        // drives them. The mask can be any nonzero one, because ButtonPressed tests only for
        // nonzero.
        for (std::size_t i = 0; i < 4; ++i) {
            mButtons[i] = std::make_shared<Kit::MouseWheelToButtonMapping>(0, 0x0001, kMoves[i], mDeck,
                                                                           mConsoleVariables);
            mSticks[i] = std::make_shared<Kit::MouseWheelToAxisDirectionMapping>(
                0, StickId::Left, StickDirection::Up, kMoves[i], mDeck, mConsoleVariables);
        }
    }

    // What the deck does once per pad write, before any mapping is asked.
    void PadWrite(float x, float y) {
        // The movement must be in the window before Update, which is where the handler picks it
        // up.
        mWindow->mMouseWheel = {x, y};
        mDeck->GetWheelHandler()->Update();
    }
    bool ButtonPressed(std::size_t i) {
        std::uint16_t buttons = 0;
        mButtons[i]->ApplyToButtons(buttons);
        return buttons != 0;
    }

    void Run(const std::vector<Frame>& frames) {
        int index = 0;
        for (const Frame& frame : frames) {
            // The two traces put the frame's index and the wheel direction into a failure message,
            // as the expectations below are shared by all frames.
            SCOPED_TRACE(index++);
            PadWrite(frame.x, frame.y);
            for (std::size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(Kit::GetWheelDirectionName(kMoves[i]));
                // Exact float comparison works here because the amounts used, whole numbers and
                // 0.5, have exact binary forms.
                EXPECT_EQ(mDeck->GetWheelHandler()->GetBufferedDirectionValue(kMoves[i]), frame.buffered[i]);
                EXPECT_EQ(ButtonPressed(i), frame.buttons[i]);
                // The stick is all or nothing: a buffer of 0.5 gives the same 85 as a buffer of 3.
                EXPECT_EQ(mSticks[i]->GetDirectionValue(), frame.buffered[i] > 0.0f ? 85.0f : 0.0f);
            }
        }
    }

    std::array<std::shared_ptr<Kit::MouseWheelToButtonMapping>, 4> mButtons;
    std::array<std::shared_ptr<Kit::MouseWheelToAxisDirectionMapping>, 4> mSticks;
};

constexpr std::array<float, 4> kNoBuffer{0, 0, 0, 0};
constexpr std::array<bool, 4> kNoButton{false, false, false, false};

} // namespace

TEST_F(MouseWheelMapping, OneNotchPressesForOneUpdate) {
    Run({{0, 1, {0, 0, 1, 0}, {false, false, true, false}},
         {0, 0, kNoBuffer, kNoButton},
         {0, 0, kNoBuffer, kNoButton}});
}

TEST_F(MouseWheelMapping, AFlickHoldsTheStickForAtMostThreeUpdates) {
    // Five notches down are cut to 3, then decay through 2 and 1 to 0, so the stick is held for
    // three updates but the button for one.
    Run({{0, -5, {0, 0, 0, 3}, {false, false, false, true}},
         {0, 0, {0, 0, 0, 2}, kNoButton},
         {0, 0, {0, 0, 0, 1}, kNoButton},
         {0, 0, kNoBuffer, kNoButton}});
}

TEST_F(MouseWheelMapping, MovementAddsToTheBufferWhileTheButtonsFollowThisUpdatesMovement) {
    // Buffered -2, then one notch up: the buffer says down (-1), the button says up.
    Run({{0, -2, {0, 0, 0, 2}, {false, false, false, true}},
         {0, 1, {0, 0, 0, 1}, {false, false, true, false}},
         {0, 0, kNoBuffer, kNoButton}});
}

TEST_F(MouseWheelMapping, BothAxesCountInOneUpdate) {
    // The axes are buffered separately. In the second frame x goes from -1 to -1 + 2 = 1, which
    // turns Left into Right, while y has no movement and decays from 1 to 0.
    Run({{-1, 1, {1, 0, 1, 0}, {true, false, true, false}},
         {2, 0, {0, 1, 0, 0}, {false, true, false, false}},
         {0, 0, kNoBuffer, kNoButton}});
}

TEST_F(MouseWheelMapping, AFractionOfANotchLastsOneUpdate) {
    // Decay stops at zero: 0.5 less a full step would be -0.5 and would show up as Left.
    Run({{0.5f, 0, {0, 0.5f, 0, 0}, {false, true, false, false}}, {0, 0, kNoBuffer, kNoButton}});
}

TEST_F(MouseWheelMapping, AMovementThatIsNotANumberIsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN acts like no movement: the buffer decays from 2 to 1 instead of turning into NaN, and no
    // button is pressed.
    Run({{0, 2, {0, 0, 2, 0}, {false, false, true, false}}, {nan, nan, {0, 0, 1, 0}, kNoButton}});
}

TEST_F(MouseWheelMapping, WhileTheMouseIsBlockedNothingCountsButTheBufferStillDecays) {
    mDeck->mMouseBlocked = true;
    PadWrite(0, 3);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(ButtonPressed(i));
        EXPECT_EQ(mSticks[i]->GetDirectionValue(), 0.0f);
    }
    // The buffer took the 3 notches despite the block, and this update lowers it to 2. That is why
    // the stick reads 85 once the mouse is free, while the button stays up for lack of new
    // movement.
    PadWrite(0, 0);
    mDeck->mMouseBlocked = false;
    EXPECT_EQ(mSticks[2]->GetDirectionValue(), 85.0f);
    EXPECT_FALSE(ButtonPressed(2));
    PadWrite(0, 0);
    PadWrite(0, 0);
    EXPECT_EQ(mSticks[2]->GetDirectionValue(), 0.0f);
}

TEST_F(MouseWheelMapping, NoDirectionAndUnknownOnesNeverPress) {
    // Without movement both axes report None; a mapping read from a hand-edited file must not take
    // that for a press.
    for (const std::int32_t direction : {0, 5, 6, -1}) {
        SCOPED_TRACE(direction);
        const auto button = std::make_shared<Kit::MouseWheelToButtonMapping>(
            0, 0x0001, static_cast<WheelDirection>(direction), mDeck, mConsoleVariables);
        const auto stick = std::make_shared<Kit::MouseWheelToAxisDirectionMapping>(
            0, StickId::Left, StickDirection::Up, static_cast<WheelDirection>(direction), mDeck,
            mConsoleVariables);
        // Covers standing still and both vertical directions, so an odd direction value can match
        // neither real movement nor its absence.
        for (const float y : {0.0f, 2.0f, -2.0f}) {
            PadWrite(0, y);
            std::uint16_t buttons = 0;
            button->ApplyToButtons(buttons);
            EXPECT_EQ(buttons, 0);
            EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
        }
    }
}

TEST_F(MouseWheelMapping, LabelsComeFromTheNameTableAndNeverReadPastIt) {
    struct Case {
        std::int32_t direction;
        const char* label;
    };
    // Unlike the mouse-button table, this one has no named count entry, so 5 already gives the
    // fallback label.
    for (const Case& c : {Case{0, "KVT_WHEEL_NONE"}, Case{1, "WheelLeft"}, Case{2, "WheelRight"},
                          Case{3, "WheelUp"}, Case{4, "WheelDown"}, Case{5, "KVT_WHEEL_UNKNOWN"},
                          Case{6, "KVT_WHEEL_UNKNOWN"}, Case{-3, "KVT_WHEEL_UNKNOWN"}}) {
        SCOPED_TRACE(c.direction);
        const auto mapping = std::make_shared<Kit::MouseWheelToButtonMapping>(
            0, 0x0001, static_cast<WheelDirection>(c.direction), mDeck, mConsoleVariables);
        EXPECT_EQ(mapping->GetInputLabel(), c.label);
        EXPECT_EQ(mapping->GetDeviceLabel(), "Mouse");
    }
}

TEST_F(MouseWheelMapping, TheHandlerNeedsAWindowAndTheMappingsADeckThatHasAHandler) {
    // The message is compared as well as the type, hence try and catch instead of EXPECT_THROW.
    // FAIL leaves the test at once if nothing was thrown.
    try {
        Kit::WheelHandler handler(nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "WheelHandler requires Window dependency");
    }

    // A deck without a window makes no handler; the mappings let its error pass.
    const auto deck = std::make_shared<KorvaneTest::FakeControlDeck>();
    deck->InitForTest();
    // With the mouse free, the zero a blocked mouse gives cannot hide the expected error.
    deck->mMouseBlocked = false;
    const auto button =
        std::make_shared<Kit::MouseWheelToButtonMapping>(0, 1, WheelDirection::Up, deck, nullptr);
    const auto stick = std::make_shared<Kit::MouseWheelToAxisDirectionMapping>(
        0, StickId::Left, StickDirection::Up, WheelDirection::Up, deck, nullptr);
    std::uint16_t buttons = 0;
    try {
        button->ApplyToButtons(buttons);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ControlDeck requires WheelHandler to be initialized");
    }
    EXPECT_THROW(stick->GetDirectionValue(), std::runtime_error);
}
